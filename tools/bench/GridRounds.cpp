// SPDX-License-Identifier: GPL-3.0-or-later
#include "GridRounds.h"

#include "Figures.h"
#include "Processes.h"
#include "XRounds.h"
#include "XServer.h"
#include "hundredgrid/GridCell.h"
#include "hundredgrid/HundredGridWindow.h"
#include "support/PersonInput.h"
#include "support/Program.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <vector>

namespace bench {

namespace {

constexpr int kOpenings = 11;
constexpr int kTypedGrids = 3;

// Where "百ます計算..." stands in the sheet windows' menu, from the menu's top left (where
// it opens, under the pointer): a menu of the same entries in the program's style. The
// server reports no drawing of a menu (an override-redirect window) to watch.
QPoint gridEntry() {
    QMenu menu;
    for (const char* entry : {"印刷...", "PDFで保存...", "おうちの人へ...", "百ます計算...", "九九カード..."})
        menu.addAction(QString::fromUtf8(entry));
    menu.ensurePolished();
    menu.adjustSize();
    return menu.actionGeometry(menu.actions().at(3)).center();
}

struct Opening {
    double firstMs = 0;
    std::vector<double> againMs;
};

// The times-table window's menu, "百ます計算..." (its fourth entry of five) clicked once the
// menu has been open a while (a click that continues the opening one is not taken), to
// the grid window's first pixels; then closed and opened again, so many times.
Opening openings(XServer& x) {
    Opening o;
    QPoint fill;
    {
        const keisan::support::Program program(keisan::support::Program::kNoHomePage,
                                               keisan::support::Program::Start::Built);
        fill = keisan::support::fillPoint(program.sheet());
    }
    const QPoint entry = gridEntry();
    const Start s = startOnX(x, bin("keisan"), {}, -1, false);
    if (!s.window) return o;
    for (int time = 0; time <= kOpenings; ++time) {
        const QPoint at = x.origin(s.window) + fill;
        x.click(at, 40, 40, 3);
        x.waitUntil([] { return false; }, 600);
        const long long released = x.click(at + entry, 40);
        xcb_window_t grid = 0;
        x.waitUntil(
            [&] {
                grid = x.firstMappedSince(released);
                return grid && x.window(grid).firstDamage;
            },
            10000);
        if (!grid) break;
        const double ms = (x.window(grid).firstDamage - released) / 1e6;
        if (time == 0)
            o.firstMs = ms;
        else
            o.againMs.push_back(ms);
        x.waitUntil([] { return false; }, 300);
        x.close(grid);
        x.waitUntil([] { return false; }, 300);
        x.forget(grid);
    }
    end(s.pid);
    return o;
}

// One grid typed through the server into the window alone: the first cell clicked, each
// answer's digits and Enter at known times, おわり clicked; what the window took, against
// the times the keys and the click were sent.
struct Typed {
    double markingMs = 0;    // おわり's release to the marks' first pixels
    double totalMs = 0;      // the window's time of the grid
    double sentMs = 0;       // from the first digit's press to おわり's release, as sent
    double worstCellMs = 0;  // the largest difference of a cell's own time
    bool allRight = false;
};

Typed typeGrid(XServer& x, const QString& folder, int round) {
    Typed t;
    const QString file = folder + QStringLiteral("/grid%1.txt").arg(round);
    const long long launched = monotonicNs();
    const pid_t pid = x.launch(bin("keisan-bench-grid"), {file});
    const auto lines = [&file] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).split(u'\n') : QStringList();
    };
    if (!x.waitUntil([&] { return lines().contains(QStringLiteral("ready")); }, 20000)) {
        end(pid);
        return t;
    }
    struct Cell {
        QPoint at;
        QString answer;
    };
    std::vector<Cell> cells;
    QPoint finish;
    for (const QString& line : lines()) {
        const QStringList w = line.split(u' ');
        if (w.value(0) == QLatin1String("cell")) cells.push_back({QPoint(w[1].toInt(), w[2].toInt()), w.value(3)});
        if (w.value(0) == QLatin1String("finish")) finish = QPoint(w[1].toInt(), w[2].toInt());
    }
    x.click(cells.front().at, 40);
    x.waitUntil([] { return false; }, 300);
    std::vector<long long> lastPress;
    long long first = 0;
    for (const Cell& cell : cells) {
        long long last = 0;
        for (QChar digit : cell.answer) {
            last = x.tap(uint32_t(digit.unicode()), 8);
            if (!first) first = last;
            x.waitUntil([] { return false; }, 12);
        }
        lastPress.push_back(last);
        x.tap(0xff0d /* Return */, 8);
        x.waitUntil([] { return false; }, 12);
    }
    x.waitUntil([] { return false; }, 200);
    const xcb_window_t grid = x.firstMappedSince(launched);
    const long long released = x.click(finish, 40, 30);
    // The last drawing after the release, once the window is quiet: every cell's mark
    // is on the screen by then.
    if (grid && x.waitUntil([&] { return x.window(grid).latestDamage > released; }, 5000)) {
        x.waitUntil([] { return false; }, 300);
        t.markingMs = (x.window(grid).latestDamage - released) / 1e6;
    }
    QStringList kept;
    x.waitUntil(
        [&] {
            for (const QString& line : lines())
                if (line.startsWith(QLatin1String("kept "))) kept = line.split(u' ');
            return !kept.isEmpty();
        },
        5000);
    end(pid);
    if (kept.size() < 3 + int(cells.size())) return t;
    t.totalMs = kept[1].toDouble();
    t.allRight = kept[2] == QLatin1String("0");
    t.sentMs = (released - first) / 1e6;
    for (size_t i = 0; i < cells.size(); ++i) {
        const double sent = (lastPress[i] - (i == 0 ? first : lastPress[i - 1])) / 1e6;
        t.worstCellMs = std::max(t.worstCellMs, std::abs(kept[3 + int(i)].toDouble() - sent));
    }
    return t;
}

}  // namespace

void gridFigures(XServer& x, Figures& figures) {
    const Opening o = openings(x);
    const double slowest = o.againMs.empty() ? 0 : *std::max_element(o.againMs.begin(), o.againMs.end());
    figures.add(QStringLiteral("X: menu click on 百ます計算... to its first pixels, the first time"),
                QStringLiteral("%1 ms").arg(ms(o.firstMs)), QStringLiteral("(shown)"), o.firstMs > 0);
    figures.add(QStringLiteral("X: the same, opened again (median, slowest of %1)").arg(o.againMs.size()),
                QStringLiteral("%1 ms, %2 ms").arg(ms(median(o.againMs)), ms(slowest)), QStringLiteral("≤ 33 ms"),
                !o.againMs.empty() && slowest <= 33);

    QTemporaryDir folder;
    std::vector<Typed> typed;
    for (int round = 0; round < kTypedGrids; ++round) typed.push_back(typeGrid(x, folder.path(), round));
    double worstMarking = 0, worstTotal = 0, worstCell = 0;
    bool complete = true;
    for (const Typed& t : typed) {
        complete = complete && t.allRight && t.markingMs > 0;
        worstMarking = std::max(worstMarking, t.markingMs);
        worstTotal = std::max(worstTotal, std::abs(t.totalMs - t.sentMs));
        worstCell = std::max(worstCell, t.worstCellMs);
    }
    figures.add(QStringLiteral("X: おわり on 100 typed cells to the marks drawn (slowest of %1)").arg(kTypedGrids),
                QStringLiteral("%1 ms").arg(ms(worstMarking)), QStringLiteral("< 16.7 ms"),
                complete && worstMarking < 16.7);
    figures.add(
        QStringLiteral("X: a grid's time against XTest's (first digit to おわり, %1 grids of 100)").arg(kTypedGrids),
        QStringLiteral("%1 ms sent, off by %2 ms at most")
            .arg(ms(typed.empty() ? 0 : typed.front().sentMs), ms(worstTotal)),
        QStringLiteral("≤ 20 ms"), complete && worstTotal <= 20);
    figures.add(QStringLiteral("X: each cell's own time against XTest's"),
                QStringLiteral("off by %1 ms at most").arg(ms(worstCell)), QStringLiteral("≤ 20 ms"),
                complete && worstCell <= 20);
}

void gridHandlerFigures(Figures& figures) {
    keisan::NoPracticeKeeper keeper;
    keisan::support::RecordingPrinter printer;
    keisan::hundredgrid::HundredGridWindow window(keeper, printer);
    window.show();
    QCoreApplication::processEvents();
    const QList<keisan::hundredgrid::GridCell*> cells = window.cells();
    std::vector<double> us;
    for (int run = 0; run < 200; ++run) {
        keisan::hundredgrid::GridCell* cell = cells[run % cells.size()];
        cell->setFocus();
        cell->clear();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
        QElapsedTimer t;
        t.start();
        QCoreApplication::sendEvent(cell, &press);
        us.push_back(t.nsecsElapsed() / 1e3);
    }
    const bool typed = std::all_of(cells.begin(), cells.end(), [](auto* c) { return c->text() == QLatin1String("7"); });
    const double p = percentile95(us);
    figures.add(QStringLiteral("offscreen: a digit typed into a 百ます cell (95th pct of 200)"),
                QStringLiteral("%1 µs").arg(p, 0, 'f', 1), QStringLiteral("< 1000 µs"), typed && p < 1000);
}

}  // namespace bench
