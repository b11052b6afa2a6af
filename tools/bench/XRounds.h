// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rounds on the benchmark's own X server, timed from outside the programs: the
// program's start, a click to another window, the print preview and a browser window,
// each against a bare Qt floor. Program and floors take turns, and which goes first
// alternates, so that a slower moment of the machine falls on all of them and none
// always finds another's warm caches.

#include "XServer.h"

#include <QPoint>
#include <QString>

namespace bench {

class Figures;

// Rounds of a figure whose median is its verdict: with single rounds that differ by a
// third on this kind of machine, fewer let the median move by more than the budgets'
// margins.
constexpr int kRounds = 21;

// A program's start: from its launch to its first window mapped and to the server's
// first drawing into it, and its resident memory 2 s after the mapping.
struct Start {
    double mappedMs = 0, pixelsMs = 0, kib = 0;
    // From launch to the first pixels: its main thread, and all of it with whatever it
    // started by then.
    double mainCpuMs = 0, processCpuMs = 0;
    pid_t pid = -1;
    xcb_window_t window = 0;
};

// Launches a program as a user starts it. With a core, it runs on that processor alone,
// or on `cores` processors from it; the memory is read only when asked for.
Start startOnX(XServer& x, const QString& program, const QStringList& args, int core = -1, bool memory = true,
               int cores = 1);

// A click, sent through XTest, to the first drawing of the window it opened.
struct Navigation {
    double mappedMs = 0, pixelsMs = 0, cpuMs = 0;
    xcb_window_t window = 0;  // the window it opened
};

// The click at this point (a button's centre, in the window's client area) of the window
// that `s` opened.
// The press is held holdMs, or released with it at once (0: press and release reach the
// program together, as a quick tap does).
Navigation navigateOnX(XServer& x, const Start& s, QPoint button, int holdMs = 40);

// Where the designs place the centre of かけ算にもどる in the times-table window (the bare
// pair has it there too), of ホームページ in the multiplication window (and the bare
// view), and a point inside the multiplication window's first answer box.
QPoint backButton();
QPoint homePageButton();
QPoint firstAnswerBox();

// The start, the click on かけ算にもどる and the print preview, against a bare window
// and a bare pair of windows; then the start on one processor shared with a busy loop,
// and on two shared with two.
void startAndClickFigures(XServer& x, Figures& figures);
// The start-up rounds alone, many of them: what to look at while working on the start.
// `with` names what the program found at its start, when it is not the usual.
void startFigures(XServer& x, Figures& figures, int rounds, const QString& with = {});
// The start-up rounds on one processor shared with a busy loop, and on two shared with
// two, each round's ratio held to the budget.
void busyStartFigures(XServer& x, Figures& figures, int rounds);
// A browser window opened from the running program, against a bare view.
void browserFigures(XServer& x, Figures& figures, const QString& page);
// A browser window left open on a static page: its processor time and wakeups over so
// many seconds, against a bare view's.
void idleFigures(XServer& x, Figures& figures, const QString& page, int seconds);

}  // namespace bench
