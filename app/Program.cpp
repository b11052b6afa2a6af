#include "Program.h"

#include "AlertSound.h"
#include "Design.h"
#include "WindowSet.h"
#include "browser/WebEngineLoader.h"
#include "drill/DrillWindow.h"
#include "timer/StudyTimeWindow.h"
#include "timer/Clock.h"
#include "timestable/TimesTableWindow.h"

#include <QApplication>

#include <fontconfig/fontconfig.h>

#include <thread>

namespace keisan {

QString homePageAddress() {
    return QStringLiteral(KEISAN_HOME_PAGE);
}

void registerWindows(WindowSet& windows, AlertSound& sound, const timer::Clock& clock) {
    const auto drill = [&](Sheet sheet, const drill::DrillDesign& design) {
        windows.registerSheet(sheet, [&windows, &sound, &design] { return new drill::DrillWindow(design, windows, sound); });
    };
    drill(Sheet::Subtraction, drill::subtractionDesign());
    drill(Sheet::Addition, drill::additionDesign());
    drill(Sheet::Multiplication, drill::multiplicationDesign());
    drill(Sheet::Division, drill::divisionDesign());
    windows.registerSheet(Sheet::TimesTable, [&windows] { return new timestable::TimesTableWindow(windows); });
    windows.registerBrowser([](const QString& address) { return browser::openBrowserWindow(address); });
    windows.registerStudyTime([&clock] { return new timer::StudyTimeWindow(clock); });
}

int runProgram(int argc, char* argv[]) {
    // Reading the font configuration (some 6 ms) needs nothing of Qt's, so it runs on a
    // second thread while the application object connects to the display; the fonts
    // are then ready when the first window is built.
    std::thread fontConfiguration([] { FcInit(); });
    QApplication app(argc, argv);
    fontConfiguration.join();
    QApplication::setApplicationName(QStringLiteral("keisan"));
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
