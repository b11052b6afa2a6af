// SPDX-License-Identifier: GPL-3.0-or-later
#include "Program.h"

#include "browser/BrowserProcess.h"
#include "core/Clock.h"
#include "drill/DrillWindow.h"
#include "print/PrintLoader.h"
#include "studytime/StudyTimeWindow.h"
#include "timestable/TimesTableWindow.h"
#include "ui/AlertSound.h"
#include "ui/Look.h"
#include "ui/SheetRecorder.h"
#include "ui/WindowSet.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QStyle>
#include <QUrl>

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace keisan {

QString bundledHomePage() {
    const QDir bin(QCoreApplication::applicationDirPath());
    const QString page = bin.filePath(QStringLiteral(KEISAN_DATA_RELATIVE_DIR "/index.html"));
    return QUrl::fromLocalFile(QDir::cleanPath(page)).toString();
}

QString homePageAddress() {
    const QString setting = QStringLiteral(KEISAN_HOME_PAGE);
    return setting.isEmpty() ? bundledHomePage() : setting;
}

const drill::DrillDesign* drillDesign(Sheet sheet) {
    switch (sheet) {
    case Sheet::Subtraction: return &drill::subtractionDesign();
    case Sheet::Addition: return &drill::additionDesign();
    case Sheet::Multiplication: return &drill::multiplicationDesign();
    case Sheet::Division: return &drill::divisionDesign();
    case Sheet::TimesTable: break;
    }
    return nullptr;
}

void registerWindows(WindowSet& windows, const Services& services, const QStringList& qtOptions) {
    for (Sheet sheet : {Sheet::Subtraction, Sheet::Addition, Sheet::Multiplication, Sheet::Division}) {
        const drill::DrillDesign& design = *drillDesign(sheet);
        windows.registerSheet(sheet, [&windows, services, &design] {
            return new drill::DrillWindow(design, windows, services.sound, services.printer, services.recorder);
        });
    }
    windows.registerSheet(Sheet::TimesTable, [&windows, services] {
        return new timestable::TimesTableWindow(windows, services.printer, services.recorder);
    });
    windows.registerBrowserProcess(
        [qtOptions](const QString& address) { return browser::startBrowserProcess(address, qtOptions); });
    windows.registerStudyTime([&clock = services.clock] { return new studytime::StudyTimeWindow(clock); });
}

void registerWindows(WindowSet& windows, AlertSound& sound, const studytime::Clock& clock,
                     const QStringList& qtOptions) {
    // One of each for the life of the process: the windows hold on to them.
    static print::ModulePrinter printer;
    static NoRecorder recorder;
    registerWindows(windows, {.sound = sound, .clock = clock, .printer = printer, .recorder = recorder}, qtOptions);
}

namespace {

// The command line of a desktop program: --help, --help-all and --version, and nothing
// else of its own; Qt's options (-platform, -style, -reverse, ...) are taken by the
// application object. A word after one dash is one option, as Qt's own are written: read
// as letters, -reverse would hold -v and -stylesheet -h.
void describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral("An arithmetic drill for young children (けいさん)."));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addVersionOption();
}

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

// The program's own command line holds Qt's options and nothing else (anything else is
// an error, --help and --version end it before), so every argument is one of Qt's.
QStringList qtOptionsOf(int argc, char* argv[]) {
    QStringList options;
    for (int i = 1; i < argc; ++i) options << QString::fromLocal8Bit(argv[i]);
    return options;
}

bool optionGiven(int argc, char* argv[], std::string_view name) {
    return std::any_of(argv + 1, argv + argc, [name](const char* a) {
        std::string_view arg(a);
        if (arg.starts_with("--")) arg.remove_prefix(1);
        return arg.starts_with('-') && arg.substr(1).starts_with(name) &&
               (arg.size() == name.size() + 1 || arg[name.size() + 1] == '=');
    });
}

// In a Wayland session with an X display at hand (XWayland), the windows run on X: a
// Wayland client can neither place its windows nor keep its frame to a caption, and the
// designs need both. Wayland stays as the fallback when the X display cannot be
// reached. The user's own choice (QT_QPA_PLATFORM, -platform) always wins. Returns
// whether the choice was made here.
bool preferX11InAWaylandSession(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || optionGiven(argc, argv, "platform")) return false;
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

int runProgram(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("keisan"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KEISAN_VERSION));
    const bool styleChosen = !qEnvironmentVariableIsEmpty("QT_STYLE_OVERRIDE") || optionGiven(argc, argv, "style");
    bool helpAll = false;
    if (argc > 1) {
        // --help and --version answer without a display, before any window system is
        // reached; Qt's own options are not known yet and are passed over here.
        const QCoreApplication console(argc, argv);
        QCommandLineParser parser;
        describe(parser);
        (void)parser.parse(QCoreApplication::arguments());
        if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);
        if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
        helpAll = parser.isSet(QStringLiteral("help-all"));
    }
    if (helpAll) {
        // Qt's own options are listed by the application object, which needs no display
        // for that on the offscreen platform.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        QCommandLineParser parser;
        describe(parser);
        parser.process(app);  // prints the help and ends the program
        return 0;
    }

    // Reading the font configuration (some 6 ms) and finding the Japanese face in it need
    // nothing of Qt's, so they run on a second thread while the application object
    // connects to the display; the fonts are then ready when the first window is built.
    const QStringList qtOptions = qtOptionsOf(argc, argv);  // before the application object takes them
    std::thread fontConfiguration([] {
        FcInit();
        findJapaneseFace();
    });
    QList<Held> held;
    waiting = &held;
    qtHandler = qInstallMessageHandler(holdPlatformMessages);
    const bool platformChosenHere = preferX11InAWaylandSession(argc, argv);
    keepFromAutolaunchingABus();
    QApplication app(argc, argv);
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
    {
        // With Qt's options taken out, anything else is an error: one line, status 1.
        QCommandLineParser parser;
        describe(parser);
        parser.process(app);
        if (!parser.positionalArguments().isEmpty()) {
            std::fprintf(stderr, "keisan: Unexpected argument '%s'.\n",
                         qPrintable(parser.positionalArguments().constFirst()));
            return 1;
        }
    }
    QApplication::setDesktopFileName(QStringLiteral("org.keisan.Keisan"));
    // A style the user names (-style, QT_STYLE_OVERRIDE) is drawn under the flat look.
    setUpApplication(styleChosen ? QApplication::style()->name() : QString());

    const auto sound = makeDesktopAlertSound();
    const studytime::SystemClock clock;
    print::ModulePrinter printer;
    NoRecorder recorder;
    WindowSet windows(homePageAddress());
    registerWindows(windows, {.sound = *sound, .clock = clock, .printer = printer, .recorder = recorder}, qtOptions);
    windows.start();
    return app.exec();
}

}  // namespace keisan
