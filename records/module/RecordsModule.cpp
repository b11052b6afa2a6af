// SPDX-License-Identifier: GPL-3.0-or-later
// The records module: the record file behind the RecordModule interface, the parents'
// window over it, and the question who is practising.
#include "records/RecordModule.h"
#include "records/module/ChildChooser.h"
#include "records/module/ParentsWindow.h"
#include "records/module/ProblemText.h"
#include "records/module/ReportPage.h"
#include "records/store/RecordFile.h"
#include "ui/ClickGuard.h"
#include "ui/PrintArea.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace keisan::records {
namespace {

// The report on one page: inside the printer's margins and at least 15 mm from the edge.
bool paintReportPage(QPagedPaintDevice& device, const ChildSummary& summary, const QList<review::FactState>& schedule) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    paintReport(painter, printArea(device), summary, schedule);
    return painter.end();
}

// The window outlives the sheet window it was opened over, which a navigation deletes.
QWidget* makeWindow(RecordBook& book, const ParentsServices& services, QWidget*) {
    auto* window = new ParentsWindow(book);
    window->setServices(services);
    if (SheetPrinter* printer = services.sheetPrinter) {
        window->setPrintReport([printer, &book](QWidget* over, const ChildSummary& summary) {
            const QDate day = summary.today.isValid() ? summary.today : QDate::currentDate();
            const QList<review::FactState> schedule = reportSchedule(book, summary.child, day);
            const QString title = QStringLiteral("おうちの人へ %1 %2").arg(summary.child, day.toString(u"yyyy-MM-dd"));
            printer->printPages(
                over, title,
                [summary, schedule](QPagedPaintDevice& device) { return paintReportPage(device, summary, schedule); },
                PrintRequest::Preview);
        });
    }
    return window;
}
void refresh(QWidget* window) { static_cast<ParentsWindow*>(window)->refresh(); }

class RecordsModule final : public QObject, public RecordModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KEISAN_RECORD_MODULE_IID)
    Q_INTERFACES(keisan::records::RecordModule)

public:
    std::unique_ptr<RecordStore> openStore(const QString& file) override { return std::make_unique<RecordFile>(file); }

    void openParentsWindow(RecordBook& book, const ParentsServices& services, QWidget* over) override {
        if (!window_)
            window_ = makeWindow(book, services, over);
        else
            refresh(window_);
        window_->showNormal();
        window_->raise();
        window_->activateWindow();
    }

    void askWhoPractises(RecordBook& book, QWidget* over) override {
        // Kept for the run: the burst of a click that closed the window goes on after it.
        if (!guard_) guard_ = new ClickGuard(this);
        auto* chooser = new ChildChooser(book, guard_, over);
        chooser->show();
        chooser->raise();
        chooser->activateWindow();
    }

    bool askToWait(const RecordStore& store, QWidget* over) override {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("けいさん"),
                        QStringLiteral("まだ記録できていないプリントが %1まい あります。").arg(store.waitingSheets()),
                        QMessageBox::NoButton, over);
        box.setInformativeText(problemText(store.problem()));
        QPushButton* wait = box.addButton(QStringLiteral("待つ"), QMessageBox::RejectRole);
        box.addButton(QStringLiteral("記録しないで終わる"), QMessageBox::DestructiveRole);
        box.setDefaultButton(wait);
        box.setEscapeButton(wait);
        box.exec();
        return box.clickedButton() == wait;
    }

private:
    QPointer<QWidget> window_;
    ClickGuard* guard_ = nullptr;
};

}  // namespace
}  // namespace keisan::records

#include "RecordsModule.moc"
