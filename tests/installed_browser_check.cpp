// SPDX-License-Identifier: GPL-3.0-or-later
// Copied beside an installed program by check-install: opens a browser window the
// way a home-page press does and prints the file of the browser module it loaded.
#include "browser/WebEngineLoader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QWidget* window = keisan::browser::openBrowserWindow(QStringLiteral("data:text/html,<title>installed</title>"));
    if (!window) return 1;
    QElapsedTimer t;
    t.start();
    while (window->windowTitle() != QLatin1String("installed") && t.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    std::printf("%s\n", qPrintable(keisan::browser::webEngineModuleFile()));
    return window->windowTitle() == QLatin1String("installed") ? 0 : 1;
}
