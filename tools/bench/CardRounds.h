// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 九九カード window on the benchmark's own X server, timed from outside: opened from
// the first sheet window's right-click menu, a stack answered through XTest keys, and
// each Enter's way to the next card's first drawing (XDamage).

namespace bench {

class Figures;
class XServer;

void cardFigures(XServer& x, Figures& figures);

}  // namespace bench
