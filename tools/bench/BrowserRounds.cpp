// SPDX-License-Identifier: GPL-3.0-or-later
// The browser rounds on the benchmark's X server.
#include "Figures.h"
#include "Monotonic.h"
#include "Processes.h"
#include "XRounds.h"
#include "ui/Look.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <vector>

namespace bench {

namespace {

// Where the browser window's web view shows the page for parents' margin, in the
// window's coordinates, and its colour.
const QPoint kPagePoint(keisan::twips(50) + 2, keisan::twips(1215) + keisan::twips(3000));
constexpr uint32_t kPageMargin = 0xc0c0ff;

// A click at this point (a button's centre) of a window, to the first drawing after which
// the window it opened shows the page; 0 when none does.
double openOnX(XServer& x, xcb_window_t from, QPoint button, xcb_window_t* opened) {
    const long long released = x.click(x.origin(from) + button, 40);
    xcb_window_t next = 0;
    x.waitUntil([&] { return (next = x.firstShownSince(released)) != 0; }, 60000);
    if (!next) return 0;
    *opened = next;
    return (x.window(next).pixelShown - released) / 1e6;
}

struct Round {
    double ownMs = 0;              // the program's browser window
    double ownProcessFloorMs = 0;  // a bare view in a process of its own
    double inProcessFloorMs = 0;   // a bare view in the bare program's own process
    bool closed = false;           // the program's browser window opened, closed and its process ended
    double kibBefore = 0, kibAfter = 0;
};

// What a process tree did over a stretch of time.
struct Activity {
    double cpuMs = 0;
    long long wakeups = 0;
};

// Processes and those under them, looked at once a second for `seconds`: the processor
// time of every process (its ended threads' too) and the context switches of every
// thread, a thread that ends counting up to the look before. Reading /proc wakes none
// of them.
std::vector<Activity> activityOver(XServer& x, const std::vector<pid_t>& roots, int seconds) {
    std::vector<Activity> activity(roots.size());
    QHash<pid_t, long long> cpu, switches;
    const auto look = [&](bool count) {
        for (size_t root = 0; root < roots.size(); ++root) {
            Activity& a = activity[root];
            for (pid_t p : treeOf(roots[root])) {
                const long long ns = processCpuNs(p);
                if (count) a.cpuMs += (ns - cpu.value(p)) / 1e6;
                cpu[p] = ns;
                const QHash<pid_t, long long> threads = switchesOfThreads(p);
                for (auto t = threads.begin(); t != threads.end(); ++t) {
                    if (count) a.wakeups += t.value() - switches.value(t.key());
                    switches[t.key()] = t.value();
                }
            }
        }
    };
    look(false);
    for (int second = 0; second < seconds; ++second) {
        x.waitUntil([] { return false; }, 1000);
        look(true);
    }
    return activity;
}

// Each round's figure of the program against the bare view's, held to the budget by
// the median of the rounds' ratios (a round where both are nought counts as even); the
// medians of the figures are shown.
void idleLine(Figures& figures, const QString& figure, const std::vector<Pair>& rounds, double budget,
              const QString& unit) {
    const QString within = QStringLiteral("≤ %1×").arg(budget, 0, 'f', 2);
    if (rounds.empty()) {
        figures.add(figure, QStringLiteral("a page did not show"), within, false);
        return;
    }
    std::vector<double> ratios, own, floor;
    for (const Pair& p : rounds) {
        ratios.push_back(p.floor > 0 ? p.own / p.floor : p.own > 0 ? 1e9 : 1);
        own.push_back(p.own);
        floor.push_back(p.floor);
    }
    const double ratio = median(ratios);
    const int places = unit.isEmpty() ? 0 : 1;
    figures.add(figure,
                QStringLiteral("%1%3 vs bare view %2%3; rounds' median %4×")
                    .arg(QString::number(median(own), 'f', places), QString::number(median(floor), 'f', places), unit)
                    .arg(ratio, 0, 'f', 2),
                within, ratio <= budget);
}

}  // namespace

// Opening a browser window in the running program: its multiplication window's
// "ホームページ" clicked, to the page's first pixels; against the same click in a bare
// program that starts a bare view with the same toolbar and address box in a process of
// its own, as the program starts its browser windows (and, for scale, one that opens the
// view in its own process, paying no process start at the click). Then the
// browser window is closed, and the program's memory read 5 s after its process ended,
// against its memory just before the click.
void browserFigures(XServer& x, Figures& figures, const QString& page) {
    // `--browser N`: N rounds in place of the usual number.
    const QStringList args = QCoreApplication::arguments();
    const int asked = args.value(args.indexOf(QStringLiteral("--browser")) + 1).toInt();
    const int browserRounds = asked > 0 ? asked : kRounds;
    const QPoint back = backButton();
    const QPoint home = homePageButton();
    x.watchPixel(kPagePoint, kPageMargin);
    std::vector<Round> rounds(browserRounds);
    const auto settle = [&x](int ms) { x.waitUntil([] { return false; }, ms); };
    const auto program = [&](Round& r) {
        const Start s = startOnX(x, bin("keisan"), {}, -1, false);
        const Navigation n = navigateOnX(x, s, back);
        settle(1500);
        const double kib = residentKiB(s.pid);
        xcb_window_t browser = 0;
        r.ownMs = n.window ? openOnX(x, n.window, home, &browser) : 0;
        if (browser) {
            settle(500);
            x.close(browser);
            x.waitUntil([&s] { return childrenOf(s.pid).isEmpty(); }, 20000);
            settle(5000);
            r.closed = true;
            r.kibBefore = kib;
            r.kibAfter = residentKiB(s.pid);
        }
        end(s.pid);
    };
    const auto bare = [&](bool ownProcess, Round& r) {
        const Start s =
            startOnX(x, bin("keisan-bare-webview"),
                     ownProcess ? QStringList{QStringLiteral("--process"), page} : QStringList{page}, -1, false);
        settle(1500);
        xcb_window_t browser = 0;
        (ownProcess ? r.ownProcessFloorMs : r.inProcessFloorMs) = s.window ? openOnX(x, s.window, home, &browser) : 0;
        for (pid_t view : childrenOf(s.pid)) kill(view, SIGKILL);
        end(s.pid);
    };
    // The program and the bare view in a process of its own take turns; the bare view in
    // the bare program's own process follows, for scale.
    for (int round = 0; round < browserRounds; ++round) {
        if (round % 2 == 0) program(rounds[round]);
        bare(true, rounds[round]);
        if (round % 2 == 1) program(rounds[round]);
        bare(false, rounds[round]);
        const Round& r = rounds[round];
        std::fprintf(stderr, "browser round %d: %.1f ms vs own-process floor %.1f ms (%.2f×)\n", round + 1, r.ownMs,
                     r.ownProcessFloorMs, r.ownProcessFloorMs > 0 ? r.ownMs / r.ownProcessFloorMs : 0);
    }
    const auto click = [](const Round& r) { return Pair{r.ownMs, r.ownProcessFloorMs}; };
    figures.ratio(QStringLiteral("X: click on ホームページ to the page's first pixels (%1 rounds)").arg(browserRounds),
                  pairs(rounds, click), 1.00, "ms", 1, true);
    const auto own = [](const Round& r) { return r.ownMs; };
    const auto inProcess = [](const Round& r) { return r.inProcessFloorMs; };
    const auto ratio = [](const Round& r) { return r.inProcessFloorMs > 0 ? r.ownMs / r.inProcessFloorMs : 0; };
    figures.add(QStringLiteral("X: the same against a bare view inside the bare program's process"),
                QStringLiteral("%1 ms vs %2 ms; rounds' median %3×")
                    .arg(ms(median(column(rounds, own))), ms(median(column(rounds, inProcess))))
                    .arg(median(column(rounds, ratio)), 0, 'f', 2),
                QStringLiteral("(shown)"), true);
    // The memory of the rounds whose browser window opened, closed and ended.
    std::vector<Round> closed;
    std::copy_if(rounds.begin(), rounds.end(), std::back_inserter(closed), [](const Round& r) { return r.closed; });
    const auto memory = [](const Round& r) { return Pair{r.kibAfter, r.kibBefore}; };
    figures.ratio(QStringLiteral("X: memory 5 s after the last browser window closed"), pairs(closed, memory), 1.10,
                  "MiB", 1024);
}

// A browser process on the page, its window shown at once, and a bare view in a
// program of its own, side by side on the server: from their pages' first pixels and
// 10 s more for what follows a load, both over the same `seconds` with no input. Started
// moments apart (which first alternates round by round), the two engines' own timers
// fall alike into those seconds. Figures of a few milliseconds and a dozen wakeups vary
// by a few from one round to the next: the line holds by the median of three rounds.
void idleFigures(XServer& x, Figures& figures, const QString& page, int seconds) {
    constexpr int kRoundsIdle = 3;
    constexpr int kSettleMs = 10000;
    x.watchPixel(kPagePoint, kPageMargin);
    // A program's window on the page: its process, or -1 when the page did not show.
    const auto open = [&x](const char* program, const QStringList& args, xcb_window_t* window) {
        const long long launched = monotonicNs();
        const pid_t pid = x.launch(bin(program), args);
        if (pid < 0) return pid;
        if (x.waitUntil([&] { return (*window = x.firstShownSince(launched)) != 0; }, 60000)) return pid;
        end(pid);
        return pid_t(-1);
    };
    std::vector<Pair> cpu, wakeups;
    for (int round = 0; round < kRoundsIdle; ++round) {
        pid_t own = -1, bare = -1;
        xcb_window_t ownWindow = 0, bareWindow = 0;
        const auto openOwn = [&] { own = open("keisan-browser", {QStringLiteral("--address"), page}, &ownWindow); };
        const auto openBare = [&] {
            bare = open("keisan-bare-webview", {QStringLiteral("--view"), page}, &bareWindow);
            if (bare > 0) x.move(bareWindow, x.origin(bareWindow) + QPoint(960, 0));  // beside the program's
        };
        if (round % 2 == 0) openOwn();
        openBare();
        if (round % 2 == 1) openOwn();
        if (own > 0 && bare > 0) {
            x.waitUntil([] { return false; }, kSettleMs);
            const std::vector<Activity> a = activityOver(x, {own, bare}, seconds);
            cpu.push_back({a[0].cpuMs, a[1].cpuMs});
            wakeups.push_back({double(a[0].wakeups), double(a[1].wakeups)});
            std::fprintf(stderr, "idle round %d over %d s: %.1f ms, %lld wakeups; bare view %.1f ms, %lld wakeups\n",
                         round + 1, seconds, a[0].cpuMs, a[0].wakeups, a[1].cpuMs, a[1].wakeups);
        }
        for (pid_t pid : {own, bare}) {
            if (pid < 0) continue;
            for (pid_t p : treeOf(pid).mid(1)) kill(p, SIGKILL);
            end(pid);
        }
    }
    const QString over = QStringLiteral(" over %1 s (%2 rounds)").arg(seconds).arg(kRoundsIdle);
    idleLine(figures, QStringLiteral("X: an idle browser window on a static page: CPU") + over, cpu, 1.20,
             QStringLiteral(" ms"));
    idleLine(figures, QStringLiteral("X: the same: wakeups (context switches)") + over, wakeups, 1.20, {});
}

}  // namespace bench
