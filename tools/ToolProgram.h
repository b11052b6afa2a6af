// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The benchmark's names for the program in its own process, kept while the benchmark
// moves to support/Program.h itself: ProgramWindows is support::Program as main leaves
// it (the first window opened, not activated), with the hand-moved clock at half past
// nine and a sound that only counts.

#include "support/Program.h"

#include <QApplication>

namespace tools {

inline void prepareToolApplication() { keisan::support::preferOffscreen(); }

template <typename = void>
struct ProgramWindows : keisan::support::Program {
    explicit ProgramWindows(const QString& homePage) : Program(homePage, Start::Built) {}
};

}  // namespace tools
