#pragma once
// The whole program with a hand-moved clock and a counting sound, started as main
// starts it.

#include "TestSupport.h"
#include "app/Program.h"
#include "app/WindowSet.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

namespace keisan::test {

struct ProgramFixture {
    ManualClock clock;
    CountingSound sound;
    WindowSet windows;

    explicit ProgramFixture(const QString& homePage = QStringLiteral("http://127.0.0.1:1/")) : windows(homePage) {
        registerWindows(windows, sound, clock);
        windows.start();
    }

    QWidget* sheet() const { return windows.sheet(); }

    // Clicks a button of the open sheet window by design name, then lets a window
    // closed by the click go.
    void click(const char* name) {
        auto* button = control<QAbstractButton>(sheet(), QLatin1String(name));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }

    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// Every visible top-level window, by design name.
inline QStringList visibleWindows() {
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible()) names << w->objectName();
    }
    names.sort();
    return names;
}

}  // namespace keisan::test
