// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowPictures.h"

#include "Program.h"
#include "browser/WebEngineViews.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace keisan::support {

bool pictureEveryWindow(const std::function<void(const QString& name, const QImage& picture)>& take) {
    Program program(homePageAddress(), Program::Start::Built);
    WindowSet& windows = program.windows;
    for (Sheet next :
         {Sheet::Subtraction, Sheet::Addition, Sheet::Multiplication, Sheet::Division, Sheet::TimesTable}) {
        QApplication::processEvents();
        take(windows.sheet()->objectName(), windows.sheet()->grab().toImage());
        windows.navigate(windows.sheet(), next);
        Program::settle();
    }
    windows.openStudyTime();
    // Held still as it opens: a tick before the grab (on a slow machine, a second may
    // pass) would write the clocks.
    if (auto* tick = windows.studyTime()->findChild<QTimer*>(QStringLiteral("Timer1"))) tick->stop();
    QApplication::processEvents();
    take(windows.studyTime()->objectName(), windows.studyTime()->grab().toImage());

    QWidget* browser = browser::openBrowserWindow(QString());
    if (!browser) return false;
    QApplication::processEvents();
    take(browser->objectName(), browser->grab().toImage());
    delete browser;
    return true;
}

bool picturePracticeWindows(const std::function<void(const QString& name, const QImage& picture)>& take) {
    Program program(homePageAddress(), Program::Start::Built);
    WindowSet& windows = program.windows;
    bool any = false;
    for (const PracticeWindow which : {PracticeWindow::HundredGrid, PracticeWindow::Cards}) {
        windows.openPractice(which);
        QWidget* window = windows.practice(which);
        if (!window) continue;
        Program::settle();
        take(window->objectName(), window->grab().toImage());
        window->hide();
        any = true;
    }
    return any;
}

}  // namespace keisan::support
