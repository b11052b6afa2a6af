#include "AlertSound.h"
#include "Program.h"
#include "WindowSet.h"
#include "timer/Clock.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char* argv[]) {
    // The browser module's web engine needs this before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("keisan"));
    QApplication::setApplicationDisplayName(QStringLiteral("けいさん"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setQuitOnLastWindowClosed(false);

    const auto sound = keisan::makeDesktopAlertSound();
    const keisan::timer::SystemClock clock;
    keisan::WindowSet windows(keisan::homePageAddress());
    keisan::registerWindows(windows, *sound, clock);
    windows.start();
    return app.exec();
}
