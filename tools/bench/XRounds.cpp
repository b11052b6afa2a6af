// SPDX-License-Identifier: GPL-3.0-or-later
#include "XRounds.h"

#include "Figures.h"
#include "Processes.h"
#include "app/Program.h"
#include "core/Sheet.h"
#include "drill/DrillDesign.h"
#include "support/Program.h"
#include "ui/Look.h"

#include <vector>

namespace bench {

namespace {

// Ctrl+P in the multiplication window, after a click into its first answer box, to the
// print preview's first pixels: the first time (the print module, Qt PrintSupport and
// the translation load) and, after Escape closed it, the second. With no window manager
// to give the keyboard back to the sheet when the preview closes, the click comes again.
struct Preview {
    double firstMs = 0, secondMs = 0;
};
Preview previewOnX(XServer& x, xcb_window_t sheet) {
    Preview p;
    if (!sheet) return p;
    const QPoint answer = x.origin(sheet) + firstAnswerBox();
    for (double* figure : {&p.firstMs, &p.secondMs}) {
        x.click(answer, 40);
        x.waitUntil([] { return false; }, 200);
        const long long pressed = x.keys({0xffe3 /* Control_L */, 0x70 /* p */});
        xcb_window_t preview = 0;
        x.waitUntil([&] { return (preview = x.firstMappedSince(pressed)) && x.window(preview).firstDamage; }, 10000);
        if (!preview) return p;
        *figure = (x.window(preview).firstDamage - pressed) / 1e6;
        x.waitUntil([] { return false; }, 500);  // the pages drawn
        x.keys({0xff1b /* Escape */});
        x.waitUntil([] { return false; }, 300);
    }
    return p;
}

// One round of the start and the click: the program, its print preview, and the floors.
struct Round {
    Start own, floor;             // the program; a bare window
    Navigation click, pairClick;  // かけ算にもどる in the program; in a bare pair of windows
    Navigation tap, pairTap;      // the same, press and release together
    Preview preview;
};

// A start-up round without the memory wait.
struct StartRound {
    Start own, floor;
};

// Start-up rounds, the program and its floor taking turns, on one processor when a core
// is given.
std::vector<StartRound> startRounds(XServer& x, int rounds, int core, int cores = 1) {
    std::vector<StartRound> r(rounds);
    for (int round = 0; round < rounds; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool own = (turn == 0) == (round % 2 == 0);
            const Start s = startOnX(x, bin(own ? "keisan" : "keisan-bare-window"), {}, core, false, cores);
            (own ? r[round].own : r[round].floor) = s;
            end(s.pid);
        }
    }
    return r;
}

template <typename Round>
void pixelsAndCpu(Figures& figures, const QString& pixels, const std::vector<Round>& rounds, const QString& with = {}) {
    const auto firstPixels = [](const Round& r) { return Pair{r.own.pixelsMs, r.floor.pixelsMs}; };
    const auto mainCpu = [](const Round& r) { return Pair{r.own.mainCpuMs, r.floor.mainCpuMs}; };
    const auto processCpu = [](const Round& r) { return Pair{r.own.processCpuMs, r.floor.processCpuMs}; };
    figures.ratio(pixels, pairs(rounds, firstPixels), 1.10);
    // Processor time from launch to the first pixels.
    figures.ratio(QStringLiteral("X: main-thread CPU from launch to first pixels") + with, pairs(rounds, mainCpu),
                  1.20);
    figures.ratio(QStringLiteral("X: CPU from launch to first pixels, the process and what it started") + with,
                  pairs(rounds, processCpu), 1.20);
}

}  // namespace

Start startOnX(XServer& x, const QString& program, const QStringList& args, int core, bool memory, int cores) {
    Start s;
    const long long t0 = monotonicNs();
    s.pid = x.launch(program, args, core, cores);
    if (s.pid < 0) return s;
    // The processor time is read as soon as the first pixels are seen, before what the
    // program does after its first paint.
    x.waitUntil(
        [&] {
            if (!(s.window = x.firstMappedSince(t0)) || !x.window(s.window).firstDamage) return false;
            s.mainCpuMs = cpuNs(s.pid) / 1e6;
            s.processCpuMs = processCpuNs(s.pid) / 1e6;
            // Its children after it: listing the processes takes a while, during which it
            // goes on with what follows its first paint.
            for (const pid_t child : treeOf(s.pid).mid(1)) s.processCpuMs += processCpuNs(child) / 1e6;
            return true;
        },
        30000);
    if (!s.window) return s;
    const auto& w = x.window(s.window);
    s.mappedMs = (w.mapped - t0) / 1e6;
    s.pixelsMs = w.firstDamage ? (w.firstDamage - t0) / 1e6 : 0;
    if (!memory) return s;
    const long long memoryAt = w.mapped + 2'000'000'000LL;
    x.waitUntil([&] { return monotonicNs() >= memoryAt; }, 3000);
    s.kib = residentKiB(s.pid);
    return s;
}

Navigation navigateOnX(XServer& x, const Start& s, QPoint button, int holdMs) {
    Navigation n;
    if (!s.window) return n;
    const QPoint at = x.origin(s.window) + button;
    const long long released = x.click(at, 40, holdMs);
    const long long cpuAtRelease = cpuNs(s.pid);  // the press is handled by now
    xcb_window_t next = 0;
    x.waitUntil([&] { return (next = x.firstMappedSince(released)) && x.window(next).firstDamage; }, 5000);
    if (!next) return n;
    n.window = next;
    n.mappedMs = (x.window(next).mapped - released) / 1e6;
    n.pixelsMs = (x.window(next).firstDamage - released) / 1e6;
    x.waitUntil([] { return false; }, 300);  // whatever follows the first drawing
    n.cpuMs = (cpuNs(s.pid) - cpuAtRelease) / 1e6;
    return n;
}

QPoint backButton() {
    return keisan::support::designedCentre(keisan::Sheet::TimesTable, keisan::Role::Navigate,
                                           keisan::Sheet::Multiplication);
}
QPoint homePageButton() {
    return keisan::support::designedCentre(keisan::Sheet::Multiplication, keisan::Role::HomePage);
}
QPoint firstAnswerBox() {
    const keisan::drill::DrillDesign& d = *keisan::drill::designOf(keisan::Sheet::Multiplication);
    return {keisan::twips(d.answer.x + 200), keisan::twips(d.firstRowTop + 200)};
}

void startAndClickFigures(XServer& x, Figures& figures) {
    const QPoint back = backButton();
    std::vector<Round> rounds(kRounds);
    const auto program = [&](Round& r) {
        r.own = startOnX(x, bin("keisan"), {});
        r.click = navigateOnX(x, r.own, back);
        r.preview = previewOnX(x, r.click.window);
        end(r.own.pid);
        const Start again = startOnX(x, bin("keisan"), {});
        r.tap = navigateOnX(x, again, back, 0);
        end(again.pid);
    };
    const auto floors = [&](Round& r) {
        r.floor = startOnX(x, bin("keisan-bare-window"), {});
        end(r.floor.pid);
        const Start pair = startOnX(x, bin("keisan-bare-window"), {QStringLiteral("--pair")});
        r.pairClick = navigateOnX(x, pair, back);
        end(pair.pid);
        const Start pairAgain = startOnX(x, bin("keisan-bare-window"), {QStringLiteral("--pair")});
        r.pairTap = navigateOnX(x, pairAgain, back, 0);
        end(pairAgain.pid);
    };
    for (int round = 0; round < kRounds; ++round) {
        if (round % 2 == 0) program(rounds[round]);
        floors(rounds[round]);
        if (round % 2 == 1) program(rounds[round]);
    }
    const auto medianOf = [&rounds](auto pick) { return bench::median(column(rounds, pick)); };
    const double mapped = medianOf([](const Round& r) { return r.own.mappedMs; });
    const double floorMapped = medianOf([](const Round& r) { return r.floor.mappedMs; });
    const double clickMapped = medianOf([](const Round& r) { return r.click.mappedMs; });
    const double pairMapped = medianOf([](const Round& r) { return r.pairClick.mappedMs; });
    const double clickPixels = medianOf([](const Round& r) { return r.click.pixelsMs; });
    const double pairPixels = medianOf([](const Round& r) { return r.pairClick.pixelsMs; });
    const double clickCpu = medianOf([](const Round& r) { return r.click.cpuMs; });
    const double pairCpu = medianOf([](const Round& r) { return r.pairClick.cpuMs; });
    const auto memory = [](const Round& r) { return Pair{r.own.kib, r.floor.kib}; };
    figures.add(QStringLiteral("X: start to the first window mapped (median of %1)").arg(kRounds),
                QStringLiteral("%1 ms vs floor %2 ms = %3×")
                    .arg(ms(mapped), ms(floorMapped))
                    .arg(mapped / floorMapped, 0, 'f', 2),
                QStringLiteral("(shown)"), true);
    pixelsAndCpu(figures, QStringLiteral("X: start to its first pixels (XDamage)"), rounds);
    figures.ratio(QStringLiteral("X: resident memory 2 s after mapping"), pairs(rounds, memory), 1.10, "MiB", 1024);
    figures.add(QStringLiteral("X: click on かけ算にもどる to the new window mapped"),
                QStringLiteral("%1 ms vs bare pair %2 ms").arg(ms(clickMapped), ms(pairMapped)),
                QStringLiteral("(shown)"), true);
    figures.add(QStringLiteral("X: click on かけ算にもどる to its first pixels"),
                QStringLiteral("%1 ms vs bare pair %2 ms").arg(ms(clickPixels), ms(pairPixels)),
                QStringLiteral("< 16.7 ms"), clickPixels > 0 && clickPixels < 16.7);
    const double tapPixels = medianOf([](const Round& r) { return r.tap.pixelsMs; });
    const double pairTapPixels = medianOf([](const Round& r) { return r.pairTap.pixelsMs; });
    figures.add(QStringLiteral("X: かけ算にもどる pressed and released together, to its first pixels"),
                QStringLiteral("%1 ms vs bare pair %2 ms = %3×")
                    .arg(ms(tapPixels), ms(pairTapPixels))
                    .arg(pairTapPixels > 0 ? tapPixels / pairTapPixels : 0, 0, 'f', 2),
                QStringLiteral("< 16.7 ms, ≤ 2× the pair"),
                tapPixels > 0 && tapPixels < 16.7 && tapPixels <= 2 * pairTapPixels);
    figures.add(QStringLiteral("X: main-thread CPU from that click's release"),
                QStringLiteral("%1 ms vs bare pair %2 ms").arg(ms(clickCpu), ms(pairCpu)), QStringLiteral("(shown)"),
                true);
    busyStartFigures(x, figures, kRounds);
    const double first = medianOf([](const Round& r) { return r.preview.firstMs; });
    const double again = medianOf([](const Round& r) { return r.preview.secondMs; });
    figures.add(QStringLiteral("X: Ctrl+P to the print preview's first pixels, first"),
                QStringLiteral("%1 ms").arg(ms(first)), QStringLiteral("(shown)"), first > 0);
    figures.add(QStringLiteral("X: Ctrl+P to the print preview's first pixels, again"),
                QStringLiteral("%1 ms").arg(ms(again)), QStringLiteral("(shown)"), again > 0);
}

// The start-up rounds again with the program and its floor on one processor, which a
// busy loop shares with them, as on an old computer running something else; and on two
// processors that two busy loops keep busy, where what the program does on its other
// threads before its first paint competes with that paint.
void busyStartFigures(XServer& x, Figures& figures, int rounds) {
    const auto pixels = [](const StartRound& r) { return Pair{r.own.pixelsMs, r.floor.pixelsMs}; };
    {
        const BusyLoop busy(0);
        figures.ratio(QStringLiteral("X, one core shared with a busy loop: start to first pixels"),
                      pairs(startRounds(x, rounds, 0), pixels), 1.10, "ms", 1, true);
    }
    const BusyLoop first(0), second(1);
    figures.ratio(QStringLiteral("X, start under two busy loops (two cores): to first pixels"),
                  pairs(startRounds(x, rounds, 0, 2), pixels), 1.10, "ms", 1, true);
}

void startFigures(XServer& x, Figures& figures, int rounds, const QString& with) {
    pixelsAndCpu(figures, QStringLiteral("X: start to its first pixels (median of %1)").arg(rounds) + with,
                 startRounds(x, rounds, -1), with);
}

}  // namespace bench
