// SPDX-License-Identifier: GPL-3.0-or-later
#include "Program.h"

#include "browser/WebEngineLoader.h"
#include "core/Clock.h"
#include "drill/DrillWindow.h"
#include "timer/StudyTimeWindow.h"
#include "timestable/TimesTableWindow.h"
#include "ui/AlertSound.h"
#include "ui/Design.h"
#include "ui/WindowSet.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QUrl>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <thread>

namespace keisan {

QString homePageAddress() {
    const QString setting = QStringLiteral(KEISAN_HOME_PAGE);
    if (!setting.isEmpty()) return setting;
    const QDir bin(QCoreApplication::applicationDirPath());
    const QString page = bin.filePath(QStringLiteral(KEISAN_DATA_RELATIVE_DIR "/index.html"));
    return QUrl::fromLocalFile(QDir::cleanPath(page)).toString();
}

void registerWindows(WindowSet& windows, AlertSound& sound, const timer::Clock& clock) {
    const auto drill = [&](Sheet sheet, const drill::DrillDesign& design) {
        windows.registerSheet(sheet,
                              [&windows, &sound, &design] { return new drill::DrillWindow(design, windows, sound); });
    };
    drill(Sheet::Subtraction, drill::subtractionDesign());
    drill(Sheet::Addition, drill::additionDesign());
    drill(Sheet::Multiplication, drill::multiplicationDesign());
    drill(Sheet::Division, drill::divisionDesign());
    windows.registerSheet(Sheet::TimesTable, [&windows] { return new timestable::TimesTableWindow(windows); });
    windows.registerBrowser([](const QString& address) { return browser::openBrowserWindow(address); });
    windows.registerStudyTime([&clock] { return new timer::StudyTimeWindow(clock); });
}

namespace {

// The command line of a desktop program: --help and --version, and nothing else of its
// own; Qt's options (-platform, -style, ...) are taken by the application object.
void describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral("An arithmetic drill for young children (けいさん)."));
    parser.addHelpOption();
    parser.addVersionOption();
}

}  // namespace

int runProgram(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("keisan"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KEISAN_VERSION));
    if (argc > 1) {
        // --help and --version answer without a display, before any window system is
        // reached; Qt's own options are not known yet and are passed over here.
        const QCoreApplication console(argc, argv);
        QCommandLineParser parser;
        describe(parser);
        (void)parser.parse(QCoreApplication::arguments());
        if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);
        if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
    }

    // Reading the font configuration (some 6 ms) needs nothing of Qt's, so it runs on a
    // second thread while the application object connects to the display; the fonts
    // are then ready when the first window is built.
    std::thread fontConfiguration([] { FcInit(); });
    QApplication app(argc, argv);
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
    setUpApplication();

    const auto sound = makeDesktopAlertSound();
    const timer::SystemClock clock;
    WindowSet windows(homePageAddress());
    registerWindows(windows, *sound, clock);
    windows.start();
    return app.exec();
}

}  // namespace keisan
