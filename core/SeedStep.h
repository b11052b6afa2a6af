// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The problem-setting aids. An aid keeps no state: the first press on an empty
// deciding box writes its seed table into the operand boxes, every later press adds
// its step table to what each box holds, so pressing it again and again walks an
// endless, fixed sequence of sheets. These functions work on the texts of the boxes
// only; the windows read and write their controls around them.

#include <QString>

#include <array>

namespace keisan::aids {

constexpr int kRows = 6;
using Numbers = std::array<int, kRows>;
using SixTexts = std::array<QString, kRows>;  // one column of a drill sheet, rows 0 to 5

struct Table {
    Numbers seed;
    Numbers step;
};

enum class Fills { Left, Right, Both };

// An aid of the subtraction, addition or multiplication window. It decides on row 0
// of the left column when it fills the left column (alone or with the right one),
// and on row 0 of the right column otherwise.
struct Aid {
    Fills fills;
    Table left{};
    Table right{};
};

// A level of the division window: quotients (kept in the correct-answer labels) and
// divisors step as seed-and-step sets; every dividend is divisor × quotient.
struct Level {
    Table quotient;
    Table divisor;
};

// Whether a press of the aid now writes its seeds (its deciding box is empty) rather than
// adding its steps; the same for a level, which decides on the quotients.
bool writesSeeds(const Aid& aid, const SixTexts& left, const SixTexts& right);
bool writesSeeds(const SixTexts& quotients);

// Writes the aid's seeds or adds its steps to the columns it fills.
void press(const Aid& aid, SixTexts& left, SixTexts& right);

// Decides on the quotient of row 0, steps quotients before divisors, then derives
// every dividend from what the quotients and divisors now hold.
void press(const Level& level, SixTexts& dividends, SixTexts& divisors, SixTexts& quotients);

}  // namespace keisan::aids
