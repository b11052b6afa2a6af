// SPDX-License-Identifier: GPL-3.0-or-later
#include "SeedStep.h"

#include "core/NumericText.h"

namespace keisan::aids {
namespace {

// Fills or advances six-row columns of box texts in place, keeping no state beyond those texts. A
// press first reads one deciding box, then writes seeds or adds steps to whole columns on that
// single answer.
void seedOrStep(SixTexts& column, const Table& table, bool first) {
    for (int i = 0; i < kRows; ++i)
        column[i] = numberText(first ? table.seed[i] : textValue(column[i]) + table.step[i]);
}

bool isEmpty(const QString& deciding) { return sameText(deciding, QString()); }

}  // namespace

bool writesSeeds(const Aid& aid, const SixTexts& left, const SixTexts& right) {
    return isEmpty(aid.fills == Fills::Right ? right[0] : left[0]);
}

bool writesSeeds(const SixTexts& quotients) { return isEmpty(quotients[0]); }

void press(const Aid& aid, SixTexts& left, SixTexts& right) {
    // Settled once before either column changes: with Fills::Both, seeding the left column fills
    // left[0], and asking again would step the right one.
    const bool first = writesSeeds(aid, left, right);
    if (aid.fills != Fills::Right) seedOrStep(left, aid.left, first);
    if (aid.fills != Fills::Left) seedOrStep(right, aid.right, first);
}

void press(const Level& level, SixTexts& dividends, SixTexts& divisors, SixTexts& quotients) {
    const bool first = writesSeeds(quotients);
    seedOrStep(quotients, level.quotient, first);
    seedOrStep(divisors, level.divisor, first);
    for (int i = 0; i < kRows; ++i) dividends[i] = answerText(Operation::Multiply, divisors[i], quotients[i]);
}

}  // namespace keisan::aids
