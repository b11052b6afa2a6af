// SPDX-License-Identifier: GPL-3.0-or-later
#include "InProcess.h"

#include "Figures.h"
#include "app/Program.h"
#include "support/Program.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <functional>
#include <vector>

namespace bench {

namespace {

using keisan::Sheet;

using keisan::support::Program;

// Lets what a click or an opening left behind run, and closed windows go.
void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void open(Program& program, Sheet s) {
    program.openDirect(s);
    settle();
}

void mouse(QWidget* w, QEvent::Type type) {
    QMouseEvent e(type, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void handlers(Program& program, Figures& figures) {
    double worst = 0;
    QString worstName;
    const auto time = [&](const QString& name, const std::function<void()>& handler) {
        std::vector<double> us;
        for (int run = 0; run < 200; ++run) {
            QElapsedTimer t;
            t.start();
            handler();
            us.push_back(t.nsecsElapsed() / 1e3);
        }
        const double p = percentile95(us);
        if (p > worst) {
            worst = p;
            worstName = name;
        }
    };
    const QStringList leaving{QStringLiteral("終わる"), QStringLiteral("ホームページ"), QStringLiteral("九九"),
                              QStringLiteral("かけ算にもどる")};
    for (Sheet s : {Sheet::Subtraction, Sheet::Addition, Sheet::Multiplication, Sheet::Division, Sheet::TimesTable}) {
        open(program, s);
        QWidget* w = program.windows.sheet();
        for (QPushButton* b : w->findChildren<QPushButton*>()) {
            if (leaving.contains(b->text()) || b->text().endsWith(QStringLiteral("に行く"))) continue;
            const QString name = w->objectName() + u' ' + b->objectName() + u' ' + b->text();
            if (b->objectName() == QLatin1String("Command2")) {
                b->setEnabled(true);
                time(name + QStringLiteral(" press"), [b] { mouse(b, QEvent::MouseButtonPress); });
                time(name + QStringLiteral(" release"), [b] { mouse(b, QEvent::MouseButtonRelease); });
            } else {
                time(name, [b] { b->click(); });
            }
        }
        if (auto* box = w->findChild<QLineEdit*>(QStringLiteral("Text5")))
            time(w->objectName() + QStringLiteral(" Text5 click"), [box] { mouse(box, QEvent::MouseButtonPress); });
        settle();
    }
    figures.add(QStringLiteral("offscreen: slowest sheet-window handler (95th pct of 200)"),
                QStringLiteral("%1 µs (%2)").arg(worst, 0, 'f', 1).arg(worstName), QStringLiteral("< 1000 µs"),
                worst < 1000);
}

void thousandPresses(Program& program, Figures& figures) {
    open(program, Sheet::Subtraction);
    QAbstractButton* aid = program.aidButton(QStringLiteral("3桁"));
    QElapsedTimer t;
    t.start();
    for (int n = 0; n < 1000; ++n) aid->click();
    const double perPress = t.nsecsElapsed() / 1e3 / 1000;
    const QLineEdit* box = program.left(0);
    const bool exact = box->text() == QString::number(355 + 999 * 105);
    figures.add(QStringLiteral("offscreen: a thousand presses of one aid (mean per press)"),
                QStringLiteral("%1 µs, row 0 %2 %3")
                    .arg(perPress, 0, 'f', 1)
                    .arg(box->text(), exact ? QStringLiteral("exact") : QStringLiteral("WRONG")),
                QStringLiteral("< 1000 µs, exact"), perPress < 1000 && exact);
}

}  // namespace

void inProcessFigures(Figures& figures, const QString& homePage) {
    Program program(homePage, Program::Start::Built);
    settle();
    handlers(program, figures);
    thousandPresses(program, figures);
}

}  // namespace bench
