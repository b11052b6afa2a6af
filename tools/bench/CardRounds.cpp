// SPDX-License-Identifier: GPL-3.0-or-later
#include "CardRounds.h"

#include "Figures.h"
#include "Processes.h"
#include "XRounds.h"
#include "XServer.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cmath>

#include <vector>

namespace bench {
namespace {

constexpr int kStacks = 7;  // rounds of nine cards, eight of them turned by Enter

// A place in the times-table window (the program's first) with no control under it,
// where the right-click menu opens; and はじめる in the 九九カード window, whose top row
// ends with it.
const QPoint kSheetBackground(374, 270);
const QPoint kStartButton(890, 28);
// The message and the time below the card, in the 1000 × 560 window.
const QRect kBelowTheCard(0, 470, 680, 90);
// The stack's time: whole seconds, as the window cuts them.
constexpr double kStackMs = 5000;
constexpr double kMarginMs = 20;

constexpr uint32_t kReturn = 0xff0d;
constexpr uint32_t kUp = 0xff52;

// The keysyms of a number's digits.
std::vector<uint32_t> digits(int value) {
    std::vector<uint32_t> keys;
    for (const QChar c : QString::number(value)) keys.push_back(uint32_t(c.unicode()));
    return keys;
}

// The 九九カード entry of the times-table window's right-click menu chosen by keys; the
// time of the press that chose it.
long long chooseCards(XServer& x, const Start& s) {
    x.click(x.origin(s.window) + kSheetBackground, 40, 40, 3);
    x.waitUntil([] { return false; }, 400);
    x.keys({kUp});
    x.waitUntil([] { return false; }, 100);
    return x.keys({kReturn});
}

// The program started and its 九九カード window opened from the menu, drawn; 0 when it
// did not open. With `openedMs`, the time from the choice to its first pixels.
xcb_window_t openCards(XServer& x, const Start& s, double* openedMs = nullptr) {
    if (!s.window) return 0;
    x.waitUntil([] { return false; }, 500);
    const long long chosen = chooseCards(x, s);
    xcb_window_t cards = 0;
    x.waitUntil([&] { return (cards = x.firstMappedSince(chosen)) && x.window(cards).firstDamage; }, 10000);
    if (cards && openedMs) *openedMs = (x.window(cards).firstDamage - chosen) / 1e6;
    if (cards) x.waitUntil([] { return false; }, 500);
    return cards;
}

// The window closed by its close box and opened again from the menu: the window, and
// the time from the choice to its first pixels; 0 when it did not come back.
xcb_window_t reopenCards(XServer& x, const Start& s, xcb_window_t cards, double* againMs) {
    x.close(cards);
    x.waitUntil([] { return false; }, 500);
    x.forget(cards);  // Qt may map the same X window again, or make another
    const long long chosen = chooseCards(x, s);
    xcb_window_t shown = 0;
    x.waitUntil([&] { return (shown = x.firstMappedSince(chosen)) && x.window(shown).firstDamage; }, 5000);
    x.waitUntil([] { return false; }, 300);
    *againMs = shown ? (x.window(shown).firstDamage - chosen) / 1e6 : 0;
    return shown;
}

// The window opened from the menu, the first time and again.
struct Opening {
    double firstMs = 0, againMs = 0;
};

// The window opened, and opened again; then the 2の段 あがり answered right, as the window
// opens with it chosen: each Enter's time to the window's next drawing, for the eight
// that turn to another card.
std::vector<double> stackOnX(XServer& x, Opening& opening) {
    std::vector<double> turns;
    const Start s = startOnX(x, bin("keisan"), {}, -1, false);
    xcb_window_t cards = openCards(x, s, &opening.firstMs);
    if (cards) cards = reopenCards(x, s, cards, &opening.againMs);
    if (cards) {
        x.click(x.origin(cards) + kStartButton, 40);
        x.waitUntil([] { return false; }, 300);
        for (int right = 1; right <= 9; ++right) {
            for (const uint32_t key : digits(2 * right)) x.keys({key});
            x.waitUntil([] { return false; }, 120);  // the answer drawn
            const long long entered = x.keys({kReturn});
            // The events are handled as they come, so the latest drawing when one is
            // seen after the press is the first after it.
            x.waitUntil([&] { return x.window(cards).latestDamage > entered; }, 2000);
            const long long drawn = x.window(cards).latestDamage;
            if (right < 9 && drawn > entered) turns.push_back((drawn - entered) / 1e6);
            x.waitUntil([] { return false; }, 150);
        }
    }
    end(s.pid);
    return turns;
}

// A stack answered so that its last Enter is pressed `ms` after the release of はじめる,
// as the events' own times have it, in a program of its own (so that no best of an
// earlier stack is shown beside it); what the window then shows below the card, and the
// time it was pressed at.
struct Timed {
    QByteArray shown;
    double atMs = 0;
};
Timed timedStackOnX(XServer& x, double ms) {
    Timed t;
    const Start s = startOnX(x, bin("keisan"), {}, -1, false);
    if (const xcb_window_t cards = openCards(x, s)) {
        const long long released = x.click(x.origin(cards) + kStartButton, 40);
        for (int right = 1; right <= 9; ++right) {
            for (const uint32_t key : digits(2 * right)) x.keys({key});
            // keys() waits 30 ms before it presses
            if (right == 9) {
                const long long target = released + static_cast<long long>((ms - 30) * 1e6);
                x.waitUntil([] { return false; }, int((target - monotonicNs()) / 1'000'000));
                while (monotonicNs() < target) {}
            }
            const long long entered = x.keys({kReturn});
            if (right == 9) t.atMs = (entered - released) / 1e6;
        }
        x.waitUntil([] { return false; }, 400);
        t.shown = x.pixels(cards, kBelowTheCard);
    }
    end(s.pid);
    return t;
}

}  // namespace

void cardFigures(XServer& x, Figures& figures) {
    std::vector<double> turns, first, again;
    for (int stack = 0; stack < kStacks; ++stack) {
        Opening opening;
        const std::vector<double> more = stackOnX(x, opening);
        turns.insert(turns.end(), more.begin(), more.end());
        first.push_back(opening.firstMs);
        again.push_back(opening.againMs);
    }
    const double slowestAgain = *std::max_element(again.begin(), again.end());
    const bool reopened = std::all_of(again.begin(), again.end(), [](double ms) { return ms > 0; });
    figures.add(
        QStringLiteral("X: 九九カード from the menu to its first pixels, the first time (%1 runs)").arg(kStacks),
        QStringLiteral("median %1 ms, slowest %2 ms")
            .arg(ms(median(first)), ms(*std::max_element(first.begin(), first.end()))),
        QStringLiteral("(shown)"), *std::min_element(first.begin(), first.end()) > 0);
    figures.add(QStringLiteral("X: 九九カード from the menu to its first pixels, again"),
                reopened ? QStringLiteral("median %1 ms, slowest %2 ms").arg(ms(median(again)), ms(slowestAgain))
                         : QStringLiteral("did not come back"),
                QStringLiteral("≤ 33 ms"), reopened && slowestAgain <= 33);
    // Every card a child turns, the slowest too, within the frame.
    const bool all = int(turns.size()) == kStacks * 8;
    const double middle = turns.empty() ? 0 : median(turns);
    const double slowest = turns.empty() ? 0 : *std::max_element(turns.begin(), turns.end());
    figures.add(QStringLiteral("X: 九九カード, Enter to the next card's first pixels (%1 cards)").arg(turns.size()),
                all ? QStringLiteral("median %1 ms, 95%: %2 ms, slowest %3 ms")
                          .arg(ms(middle), ms(percentile95(turns)), ms(slowest))
                    : QStringLiteral("%1 of %2 cards turned").arg(turns.size()).arg(kStacks * 8),
                QStringLiteral("< 16.7 ms"), all && slowest > 0 && slowest < 16.7);

    // The window shows whole seconds. A stack ended 20 ms after a whole second must show
    // what one ended half a second after it shows, and one ended 20 ms before it must
    // not: then the window's time is within 20 ms of the events' own.
    const Timed after = timedStackOnX(x, kStackMs + kMarginMs);
    const Timed before = timedStackOnX(x, kStackMs - kMarginMs);
    const Timed well = timedStackOnX(x, kStackMs + 500);
    const bool read = !well.shown.isEmpty() && !after.shown.isEmpty() && !before.shown.isEmpty();
    const bool onTime =
        std::abs(after.atMs - (kStackMs + kMarginMs)) < 5 && std::abs(before.atMs - (kStackMs - kMarginMs)) < 5;
    const bool agrees = read && after.shown == well.shown && before.shown != well.shown;
    figures.add(
        QStringLiteral("X: 九九カード, a stack's time shown against its events' times"),
        read ? QStringLiteral("ended at %1 ms: %2 as at %3 ms; at %4 ms: %5")
                   .arg(ms(after.atMs),
                        after.shown == well.shown ? QStringLiteral("the same") : QStringLiteral("not the same"),
                        ms(well.atMs), ms(before.atMs),
                        before.shown != well.shown ? QStringLiteral("a second less") : QStringLiteral("the same"))
             : QStringLiteral("the window could not be read"),
        QStringLiteral("within 20 ms"), agrees && onTime);
}

}  // namespace bench
