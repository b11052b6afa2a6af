// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every window of keisan as it looks when it has just opened, the way the pictures in
// docs/screenshots/ are made and checked: each sheet window in turn, the study-time
// window, and a browser window in its design state (no starting address, nothing
// loaded). The program's clock is a fixed one, so that the study-time window's start
// time is the same in every picture.

#include "browser/WebEngineViews.h"
#include "tools/ToolProgram.h"

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>

namespace tools {

// Hands each window's picture to take(designName, picture), in design order; false when
// a window could not be opened.
template <typename Take>
bool pictureEveryWindow(Take take) {
    ProgramWindows<FixedClock> program(keisan::homePageAddress());
    keisan::WindowSet& windows = program.windows;
    using keisan::Sheet;
    for (Sheet next :
         {Sheet::Subtraction, Sheet::Addition, Sheet::Multiplication, Sheet::Division, Sheet::TimesTable}) {
        QApplication::processEvents();
        take(windows.sheet()->objectName(), windows.sheet()->grab().toImage());
        windows.navigate(windows.sheet(), next);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    windows.openStudyTime();
    // Held still as it opens: a tick before the grab (on a slow machine, a second may
    // pass) would write the clocks.
    if (auto* tick = windows.studyTime()->findChild<QTimer*>(QStringLiteral("Timer1"))) tick->stop();
    QApplication::processEvents();
    take(windows.studyTime()->objectName(), windows.studyTime()->grab().toImage());

    QWidget* browser = keisan::browser::openBrowserWindow(QString());
    if (!browser) return false;
    QApplication::processEvents();
    take(browser->objectName(), browser->grab().toImage());
    delete browser;
    return true;
}

}  // namespace tools
