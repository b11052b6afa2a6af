// SPDX-License-Identifier: GPL-3.0-or-later
// The parents' window over a made-up record, to look at:
//   keisan-parents-preview [empty|year|decade] [--problem] [--points N] [--report FILE.png]
// The day is fixed (2026-12-24), so that every run shows the same.
#include "records/module/ParentsWindow.h"
#include "records/module/ReportPage.h"
#include "records/module/SampleSummaries.h"
#include "ui/Look.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

using namespace keisan;
using namespace keisan::records;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    setUpApplication();
    const QStringList args = app.arguments();
    if (const qsizetype at = args.indexOf(QStringLiteral("--points")); at >= 0 && at + 1 < args.size())
        QApplication::setFont(japaneseFont({args[at + 1].toDouble()}));
    const SampleRecord record = args.contains(QStringLiteral("decade")) ? SampleRecord::TenYears
                                : args.contains(QStringLiteral("year")) ? SampleRecord::OneYear
                                                                        : SampleRecord::Empty;
    SampleBook book(record);
    if (args.contains(QStringLiteral("--problem")))
        book.problem_ = {Fault::MovedAside, QStringLiteral("records-damaged-2026-12-24-081500.sqlite")};
    const QDate today(2026, 12, 24);
    book.answers.insert(book.currentChild(), sampleAttempts(record, today));
    // After a year of practice, the 2の段 to the 5の段 passed in every order, one a day.
    if (record != SampleRecord::Empty) {
        QList<CheckStamp>& stamps = book.stamps[book.currentChild()];
        for (int dan = 2; dan <= 5; ++dan)
            for (const CheckOrder order : {CheckOrder::Agari, CheckOrder::Sagari, CheckOrder::Bara})
                stamps.append({{dan, order}, today.addDays(-3 * (5 - dan) - int(order)), 20000 + dan * 1000});
    }
    if (const qsizetype at = args.indexOf(QStringLiteral("--report")); at >= 0 && at + 1 < args.size()) {
        // An A4 page at 150 dots an inch, margins of 15 mm.
        QImage page(1240, 1754, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        paintReport(painter, QRectF(89, 89, 1240 - 178, 1754 - 178), book.summary(book.currentChild(), today),
                    reportSchedule(book, book.currentChild(), today));
        painter.end();
        return page.save(args[at + 1]) ? 0 : 1;
    }
    ParentsWindow window(book);
    window.setToday(today);
    window.setPrintReport([](QWidget*, const ChildSummary&) {});
    window.setServices(
        {.sheetPrinter = nullptr, .openSheet = [] { return nullptr; }, .openPractice = [](PracticeWindow) {}});
    window.show();
    app.setQuitOnLastWindowClosed(true);
    return app.exec();
}
