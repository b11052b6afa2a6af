// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's windows inside a tool's own process (the screenshots, the benchmark):
// set up as the program sets itself up, silent, on the offscreen platform unless
// another one is asked for.

#include "app/Program.h"
#include "core/Clock.h"
#include "ui/AlertSound.h"
#include "ui/Look.h"
#include "ui/WindowSet.h"

#include <QApplication>

namespace tools {

// Call first in main, then construct the QApplication and call keisan::setUpApplication().
inline void prepareToolApplication() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

class SilentSound final : public keisan::AlertSound {
public:
    void play() override {}
};

// Half past nine, always: the time the pictures of the windows show.
class FixedClock final : public keisan::studytime::Clock {
public:
    QTime now() const override { return QTime(9, 30, 0); }
};

// Every window registered, the start-up window open.
template <typename ClockType = keisan::studytime::SystemClock>
struct ProgramWindows {
    SilentSound sound;
    ClockType clock;
    keisan::WindowSet windows;

    explicit ProgramWindows(const QString& homePage) : windows(homePage) {
        keisan::registerWindows(windows, sound, clock);
        windows.start();
    }
};

}  // namespace tools
