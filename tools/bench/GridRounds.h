// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 百ます計算 window's lines: from outside on the benchmark's X server, the menu click
// that opens it again to its first pixels, おわり to the marks' first pixels, and the
// times the window takes against the times the keys were sent; inside the benchmark's
// own process, a digit typed into a cell.

namespace bench {

class Figures;
class XServer;

void gridFigures(XServer& x, Figures& figures);
void gridHandlerFigures(Figures& figures);

}  // namespace bench
