// SPDX-License-Identifier: GPL-3.0-or-later
#include "BrowserProcess.h"

#include "BrowserWindow.h"
#include "MemoryCeiling.h"
#include "WebEngineViews.h"
#include "ZygoteReaper.h"
#include "ui/Look.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QProcess>
#include <QSocketNotifier>
#include <QStyle>

#include <algorithm>
#include <csignal>
#include <thread>

#include <fontconfig/fontconfig.h>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace keisan::browser {
namespace {

Q_LOGGING_CATEGORY(processLog, "keisan.browser")

const QString kProgram = QStringLiteral("keisan-browser");
const QString kAddressOption = QStringLiteral("address");
const QString kWhenToldOption = QStringLiteral("when-told");

bool styleNamed(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsEmpty("QT_STYLE_OVERRIDE")) return true;
    return std::any_of(argv + 1, argv + argc, [](const char* a) {
        const QByteArray arg(a);
        return arg == "-style" || arg == "--style" || arg.startsWith("-style=") || arg.startsWith("--style=");
    });
}

}  // namespace

QString browserProgram(const QStringList& folders) {
    for (const QString& folder : folders) {
        const QFileInfo file(QDir(folder).filePath(kProgram));
        if (file.isFile() && file.isExecutable()) return file.filePath();
    }
    return {};
}

QProcess* startBrowserProcess(const QString& startingAddress, const QStringList& qtOptions,
                              const QStringList& folders) {
    const QString program = browserProgram(folders);
    if (program.isEmpty()) {
        qCWarning(processLog, "no browser program in %s", qPrintable(folders.join(QStringLiteral(", "))));
        return nullptr;
    }
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(QStringList(qtOptions) << QStringLiteral("--") + kAddressOption << startingAddress
                                                 << QStringLiteral("--") + kWhenToldOption);
    // The window opens where the program's windows are, whatever chose that platform.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QGuiApplication::platformName());
    // Named as the program's windows are (X's WM_CLASS), unless the user names them.
    if (!environment.contains(QStringLiteral("RESOURCE_NAME")))
        environment.insert(QStringLiteral("RESOURCE_NAME"), QStringLiteral("keisan"));
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedChannels);  // what it says goes where the program's does
    // The kernel ends the browser process when the program ends, however it ends: also
    // when it is killed and has no time to end its windows itself.
    const pid_t parent = getpid();
    process->setChildProcessModifier([parent] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(1);  // the program ended before the line above
    });
    process->start();
    return process;
}

void showBrowserWindow(QProcess* process) { process->write("\n"); }

void keepShaderCacheOutOfHome() {
    for (const char* own : {"MESA_SHADER_CACHE_DIR", "MESA_GLSL_CACHE_DIR", "MESA_SHADER_CACHE_DISABLE"})
        if (qEnvironmentVariableIsSet(own)) return;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (runtime.startsWith('/') && ::stat(runtime.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == ::getuid() && (info.st_mode & 077) == 0) {
        qputenv("MESA_SHADER_CACHE_DIR", runtime + "/keisan");
        qputenv("MESA_SHADER_CACHE_MAX_SIZE", "32M");
    } else {
        qputenv("MESA_SHADER_CACHE_DISABLE", "true");
    }
}

int runBrowserProcess(int argc, char* argv[]) {
    keepShaderCacheOutOfHome();  // before anything loads Mesa, and before any thread
    // The font configuration is read and the Japanese face found on a second thread
    // while the application object connects to the display, as the program does, so
    // that the window is built without waiting for them.
    std::thread fontConfiguration([] {
        FcInit();
        findJapaneseFace();
    });
    const qint64 ceiling = memoryCeiling();
    limitScriptHeap(ceiling);
    // The engine draws with OpenGL contexts that share one global context, which the
    // application object makes when asked before it exists; nothing is written to disk,
    // the compiled shaders of the engine's drawing included.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
    QCoreApplication::setApplicationName(QStringLiteral("keisan"));
    const bool styleChosen = styleNamed(argc, argv);
    QApplication app(argc, argv);
    fontConfiguration.join();
    QApplication::setDesktopFileName(QStringLiteral("org.keisan.Keisan"));
    setUpApplication(styleChosen ? QApplication::style()->name() : QString());

    QCommandLineParser parser;
    parser.addOption({kAddressOption, QStringLiteral("The address the window opens."), QStringLiteral("address")});
    parser.addOption({kWhenToldOption, QStringLiteral("Show the window on a line of standard input.")});
    (void)parser.parse(QCoreApplication::arguments());
    BrowserWindow* window = makeBrowserWindow(parser.value(kAddressOption));
    if (!window) return 1;
    QObject::connect(window, &QObject::destroyed, &app, &QCoreApplication::quit);
    const ZygoteReaper reaper;
    if (parser.isSet(kWhenToldOption)) {
        // Told, the window shows; the input closed first (the press that started this
        // process never became a click), nothing is shown and the process ends.
        auto* told = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, window);
        QObject::connect(told, &QSocketNotifier::activated, window, [told, window] {
            told->setEnabled(false);
            char line = 0;
            if (read(STDIN_FILENO, &line, 1) == 1)
                window->load();
            else
                QCoreApplication::exit(0);
        });
    } else {
        window->load();
    }
    const QPointer<BrowserWindow> shown(window);
    const MemoryWatch watch(ceiling, [shown] {
        if (shown)
            shown->showNotice(
                QStringLiteral("このページは メモリーを 使いすぎたので 止めました。\n"
                               "「再表示」で もう一度 開けます。"));
    });
    return app.exec();
}

}  // namespace keisan::browser
