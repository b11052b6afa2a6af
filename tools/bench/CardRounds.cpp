// SPDX-License-Identifier: GPL-3.0-or-later
#include "CardRounds.h"

#include "Figures.h"
#include "Processes.h"
#include "XRounds.h"
#include "XServer.h"

#include <QString>

#include <vector>

namespace bench {
namespace {

constexpr int kStacks = 7;  // rounds of nine cards, eight of them turned by Enter

// A place in the times-table window (the program's first) with no control under it,
// where the right-click menu opens; and はじめる in the 九九カード window, whose top row
// ends with it.
const QPoint kSheetBackground(374, 270);
const QPoint kStartButton(890, 28);

constexpr uint32_t kReturn = 0xff0d;
constexpr uint32_t kUp = 0xff52;

// The keysyms of a number's digits.
std::vector<uint32_t> digits(int value) {
    std::vector<uint32_t> keys;
    for (const QChar c : QString::number(value)) keys.push_back(uint32_t(c.unicode()));
    return keys;
}

// The 2の段 あがり answered right, as the window opens with it chosen: each Enter's time
// to the window's next drawing, for the eight that turn to another card.
std::vector<double> stackOnX(XServer& x) {
    std::vector<double> turns;
    const Start s = startOnX(x, bin("keisan"), {}, -1, false);
    if (!s.window) return turns;
    x.waitUntil([] { return false; }, 500);
    x.click(x.origin(s.window) + kSheetBackground, 40, 40, 3);
    x.waitUntil([] { return false; }, 400);
    const long long chosen = x.keys({kUp});
    x.waitUntil([] { return false; }, 100);
    x.keys({kReturn});
    xcb_window_t cards = 0;
    x.waitUntil([&] { return (cards = x.firstMappedSince(chosen)) && x.window(cards).firstDamage; }, 10000);
    if (cards) {
        x.waitUntil([] { return false; }, 500);
        x.click(x.origin(cards) + kStartButton, 40);
        x.waitUntil([] { return false; }, 300);
        for (int right = 1; right <= 9; ++right) {
            for (const uint32_t key : digits(2 * right)) x.keys({key});
            x.waitUntil([] { return false; }, 120);  // the answer drawn
            const long long entered = x.keys({kReturn});
            long long drawn = 0;
            x.waitUntil([&] { return (drawn = x.drawingSince(cards, entered)) != 0; }, 2000);
            if (right < 9 && drawn) turns.push_back((drawn - entered) / 1e6);
            x.waitUntil([] { return false; }, 150);
        }
    }
    end(s.pid);
    return turns;
}

}  // namespace

void cardFigures(XServer& x, Figures& figures) {
    std::vector<double> turns;
    for (int stack = 0; stack < kStacks; ++stack) {
        const std::vector<double> more = stackOnX(x);
        turns.insert(turns.end(), more.begin(), more.end());
    }
    const bool all = int(turns.size()) == kStacks * 8;
    const double middle = turns.empty() ? 0 : median(turns);
    figures.add(QStringLiteral("X: 九九カード, Enter to the next card's first pixels (median of %1)").arg(turns.size()),
                all ? QStringLiteral("%1 ms, 95%: %2 ms").arg(ms(middle), ms(percentile95(turns)))
                    : QStringLiteral("%1 of %2 cards turned").arg(turns.size()).arg(kStacks * 8),
                QStringLiteral("< 16.7 ms"), all && middle > 0 && middle < 16.7);
}

}  // namespace bench
