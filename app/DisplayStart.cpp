// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplayStart.h"

#include "ui/Look.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace keisan {

namespace {

// While the application object connects to the display, Qt's platform messages wait:
// when no display can be reached, Qt would print four lines and abort with a core dump;
// the program says so in one line and ends with status 1 instead. When it connects,
// what waited is passed on.
struct Held {
    QtMsgType type;
    QByteArray category;  // the context's texts live only as long as the call
    QString message;
};
QtMessageHandler qtHandler = nullptr;
QList<Held>* waiting = nullptr;

void holdPlatformMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool platform = context.category && QByteArray(context.category).startsWith("qt.qpa.");
    if (type == QtFatalMsg) {
        QString why = message.section(u'\n', 0, 0).trimmed();
        for (const Held& held : std::as_const(*waiting)) {
            if (held.category.startsWith("qt.qpa.xcb") || held.category.startsWith("qt.qpa.wayland")) {
                why = held.message.trimmed();
                break;
            }
        }
        std::fprintf(stderr, "keisan: no display to show the windows on (%s)\n", qPrintable(why));
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (platform) {
        waiting->append({type, QByteArray(context.category), message});
        return;
    }
    qtHandler(type, context, message);
}

// In a Wayland session with an X display at hand (XWayland), the windows run on X: a
// Wayland client can neither place its windows nor keep its frame to a caption, and the
// designs need both. Wayland stays as the fallback when the X display cannot be
// reached. The user's own choice (QT_QPA_PLATFORM, -platform) always wins. Returns
// whether the choice was made here.
bool preferX11InAWaylandSession(bool platformGiven) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || platformGiven) return false;
    const bool wayland =
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == QByteArrayLiteral("wayland");
    if (!wayland || qEnvironmentVariableIsEmpty("DISPLAY")) return false;
    qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    return true;
}

// Without a session bus (a bare X server, a console login), D-Bus would autolaunch one
// the first time Qt reaches for it (the accessibility bridge does, at the first widget
// event, well after the application object is built): a dbus-daemon that outlives the
// program and writes into the home and runtime folders. When no bus is named and none
// stands at its usual place, the program is told there is none, for as long as it
// runs; what it starts (its browser windows, the engine's helpers) is in the same
// session without a bus and is told the same.
void keepFromAutolaunchingABus() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat bus {};
    if (!runtime.isEmpty() && ::stat((runtime + "/bus").constData(), &bus) == 0 && S_ISSOCK(bus.st_mode)) return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

}  // namespace

std::unique_ptr<QApplication> startOnDisplay(int& argc, char* argv[], bool platformGiven) {
    // Reading the font configuration (some 6 ms) and finding the Japanese face in it need
    // nothing of Qt's, so they run on a second thread while the application object
    // connects to the display; the fonts are then ready when the first window is built.
    std::thread fontConfiguration([] {
        FcInit();
        findJapaneseFace();
    });
    QList<Held> held;
    waiting = &held;
    qtHandler = qInstallMessageHandler(holdPlatformMessages);
    const bool platformChosenHere = preferX11InAWaylandSession(platformGiven);
    keepFromAutolaunchingABus();
    auto app = std::make_unique<QApplication>(argc, argv);
    if (platformChosenHere) qunsetenv("QT_QPA_PLATFORM");  // the programs it starts choose their own
    qInstallMessageHandler(qtHandler);
    waiting = nullptr;
    // X was only tried first: that it could not be reached is no news.
    const bool fellBack = platformChosenHere && QGuiApplication::platformName() != QLatin1String("xcb");
    for (const Held& h : std::as_const(held)) {
        if (fellBack && (h.category.startsWith("qt.qpa.xcb") || h.category == "qt.qpa.plugin")) continue;
        qtHandler(h.type, QMessageLogContext(nullptr, 0, nullptr, h.category.constData()), h.message);
    }
    fontConfiguration.join();
    return app;
}

}  // namespace keisan
