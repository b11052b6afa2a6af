// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The number tables of every aid and level, each written once.

#include "SeedStep.h"

namespace keisan::aids {

// The subtraction window: "1桁", "2桁", "3桁", each filling both columns.
extern const Aid kSubtraction1;
extern const Aid kSubtraction2;
extern const Aid kSubtraction3;

// The one-column aids shared, number for number, by the addition and the
// multiplication windows. Two captions occur twice: "2桁-左" on an upper and a lower
// button, and so "2桁-右".
extern const Aid kOneDigitLeft;     // 1桁-左
extern const Aid kOneDigitRight;    // 1桁-右
extern const Aid kTwoDigitLeftA;    // 2桁-左, upper
extern const Aid kTwoDigitLeftB;    // 2桁-左, lower
extern const Aid kTwoDigitRightA;   // 2桁-右, upper
extern const Aid kTwoDigitRightB;   // 2桁-右, lower
extern const Aid kThreeDigitLeft;   // 3桁-左
extern const Aid kThreeDigitRight;  // 3桁-右

// The division window's levels.
extern const Level kBeginner;      // 初級
extern const Level kIntermediate;  // 中級
extern const Level kAdvanced;      // 上級

}  // namespace keisan::aids
