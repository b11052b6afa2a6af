// SPDX-License-Identifier: GPL-3.0-or-later
// Copied beside an installed program by check-install: opens a browser window the
// way a home-page press does, at the page for parents installed beside it, and prints
// the file of the browser module it loaded.
#include "browser/WebEngineLoader.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QString page =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/keisan/index.html"));
    QWidget* window = keisan::browser::openBrowserWindow(QUrl::fromLocalFile(page).toString());
    if (!window) return 1;
    const QString title = QStringLiteral("けいさん おうちのかたへ");
    QElapsedTimer t;
    t.start();
    while (window->windowTitle() != title && t.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    std::printf("%s\n", qPrintable(keisan::browser::webEngineModuleFile()));
    return window->windowTitle() == title ? 0 : 1;
}
