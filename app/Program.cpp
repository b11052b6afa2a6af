// SPDX-License-Identifier: GPL-3.0-or-later
#include "Program.h"

#include "CommandLine.h"
#include "DisplayStart.h"
#include "EndingSignals.h"
#include "browser/BrowserProcess.h"
#include "core/Clock.h"
#include "drill/DrillWindow.h"
#include "print/ModulePrinter.h"
#include "records/Recorder.h"
#include "studytime/StudyTimeWindow.h"
#include "timestable/TimesTableWindow.h"
#include "ui/AlertSound.h"
#include "ui/ChildName.h"
#include "ui/Look.h"
#include "ui/OpenSheet.h"
#include "ui/ParentsDoor.h"
#include "ui/PracticeKeeper.h"
#include "ui/SheetRecorder.h"
#include "ui/WindowSet.h"

#include <QApplication>
#include <QDir>
#include <QStyle>
#include <QUrl>

#include <cstdio>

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

records::ParentsServices parentsServices(WindowSet& windows, SheetPrinter& printer) {
    records::ParentsServices services;
    services.sheetPrinter = &printer;
    services.openSheet = [&windows] { return dynamic_cast<OpenSheet*>(windows.sheet()); };
    services.openPractice = [&windows](PracticeWindow window) { windows.openPractice(window); };
    return services;
}

void registerWindows(WindowSet& windows, const Services& services, const QStringList& qtOptions) {
    for (Sheet sheet : {Sheet::Subtraction, Sheet::Addition, Sheet::Multiplication, Sheet::Division}) {
        const drill::DrillDesign& design = *drill::designOf(sheet);
        windows.registerSheet(sheet, [&windows, services, &design] {
            return new drill::DrillWindow(design, windows, services.sound, services.printer, services.recorder,
                                          services.parents, services.child);
        });
    }
    windows.registerSheet(Sheet::TimesTable, [&windows, services] {
        return new timestable::TimesTableWindow(windows, services.printer, services.recorder, services.parents,
                                                services.child);
    });
    windows.registerBrowserProcess(
        [qtOptions](const QString& address) { return browser::startBrowserProcess(address, qtOptions); },
        browser::showBrowserWindow);
    windows.registerStudyTime([&clock = services.clock] { return new studytime::StudyTimeWindow(clock); });
}

void registerWindows(WindowSet& windows, AlertSound& sound, const studytime::Clock& clock,
                     const QStringList& qtOptions) {
    // One of each for the life of the process: the windows hold on to them.
    static print::ModulePrinter printer;
    static NoRecorder recorder;
    static NoParentsDoor parents;
    static NoChildName child;
    static NoPracticeKeeper practice;
    registerWindows(windows,
                    {.sound = sound,
                     .clock = clock,
                     .printer = printer,
                     .recorder = recorder,
                     .parents = parents,
                     .child = child,
                     .practice = practice},
                    qtOptions);
}

int runProgram(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("keisan"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KEISAN_VERSION));
    // Read before the application object takes Qt's options out of argv: each browser
    // window's process is given them.
    const CommandLine line = readCommandLine(argumentsOf(argc, argv));
    if (line.answer != CommandLine::Answer::None) return answerCommandLine(line, argc, argv);
    catchEndingSignals();
    const bool styleChosen = !qEnvironmentVariableIsEmpty("QT_STYLE_OVERRIDE") || line.givesQtOption(u"style");

    const auto app = startOnDisplay(argc, argv, line.givesQtOption(u"platform"));
    // With Qt's options taken out, anything else is an error: one line, status 1.
    const CommandLine left = readCommandLine(QCoreApplication::arguments());
    if (!left.error.isEmpty()) {
        std::fprintf(stderr, "keisan: %s\n", qPrintable(left.error));
        return 1;
    }
    QApplication::setDesktopFileName(QStringLiteral("org.keisan.Keisan"));
    // A style the user names (-style, QT_STYLE_OVERRIDE) is drawn under the flat look.
    setUpApplication(styleChosen ? QApplication::style()->name() : QString());

    const auto sound = makeDesktopAlertSound();
    const studytime::SystemClock clock;
    print::ModulePrinter printer;
    // One stat of the record file now; the module loads after the first paint when the
    // file is there.
    records::Recorder recorder;
    WindowSet windows(homePageAddress());
    recorder.setParentsServices(parentsServices(windows, printer));
    recorder.loadAfterFirstPaint();
    registerWindows(windows,
                    {.sound = *sound,
                     .clock = clock,
                     .printer = printer,
                     .recorder = recorder,
                     .parents = recorder,
                     .child = recorder,
                     .practice = recorder},
                    line.arguments);
    onEndingSignal([&windows] { windows.quit(); });
    windows.start();
    return QApplication::exec();
}

}  // namespace keisan
