// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The times-table step of the question-setting button, as a function over the texts
// of the nine left and right operand boxes.

#include <QString>

#include <array>

namespace keisan::timestable {

constexpr int kRows = 9;
using NineTexts = std::array<QString, kRows>;  // one column of the times-table sheet, rows 0 to 8

// Writes the next times table: the 1 table on an empty sheet (left box of row 0
// empty), otherwise every left box one more, back to the 1 table past 9. Returns
// false and changes nothing when a left box is not wholly a number.
bool setNextTable(NineTexts& left, NineTexts& right);

}  // namespace keisan::timestable
