// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The timings inside the benchmark's own process, on the offscreen platform: every
// sheet window's handlers, and a thousand presses of one aid.

#include <QString>

namespace bench {

class Figures;

void inProcessFigures(Figures& figures, const QString& homePage);

}  // namespace bench
