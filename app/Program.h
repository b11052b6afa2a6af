// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's windows, registered with a window set; main and the tests share it.

#include <QString>
#include <QStringList>

namespace keisan {

class AlertSound;
class ChildName;
class ParentsDoor;
class PracticeKeeper;
class SheetPrinter;
class SheetRecorder;
class WindowSet;
namespace studytime {
class Clock;
}
namespace records {
struct ParentsServices;
}

// The address the home-page buttons open: the build setting, or by default the page for
// parents installed with the program (bundledHomePage(), a file: address beside the
// program's folder).
QString homePageAddress();
QString bundledHomePage();

// The program: the application object, the windows and the event loop.
int runProgram(int argc, char* argv[]);

// What the windows are given when they are made: the alert sound, the clock of the
// study-time window, where a sheet window's printed and graded sheets go, its way to the
// parents' window and the child its printed sheets name, and where the practice windows
// hand their runs. Each must outlive the window set.
struct Services {
    AlertSound& sound;
    const studytime::Clock& clock;
    SheetPrinter& printer;
    SheetRecorder& recorder;
    ParentsDoor& parents;
    const ChildName& child;
    PracticeKeeper& practice;
};

// What the parents' window is given: the sheet windows' printer, for a sheet on paper and
// its report, and the window set's open sheet window.
records::ParentsServices parentsServices(WindowSet& windows, SheetPrinter& printer);

// Each browser window runs in a process of its own, which is given the program's Qt
// options.
void registerWindows(WindowSet& windows, const Services& services, const QStringList& qtOptions = {});
// The same with the program's own printer (the print module, loaded on first use), a
// recorder that keeps nothing, no parents' window and no child named, for a program made
// in a test or a tool.
void registerWindows(WindowSet& windows, AlertSound& sound, const studytime::Clock& clock,
                     const QStringList& qtOptions = {});

}  // namespace keisan
