// SPDX-License-Identifier: GPL-3.0-or-later
#include "AidTables.h"

namespace keisan::aids {

// Fixed practice numbers, defined once for the windows that offer them. An entry holds its left
// numbers first and its right numbers second, in groups of six, and Fills tells which columns it
// supplies. The header's extern declarations give these const objects external linkage, so the
// include has to stay. In the three subtraction tables each left number exceeds the right number
// at the same position, as in 355 and 134.
const Aid kSubtraction1{
    Fills::Both, {{5, 3, 8, 7, 9, 5}, {5, 3, 9, 7, 9, 5}}, {{4, 2, 6, 1, 2, 3}, {2, 2, 7, 5, 3, 4}}};
const Aid kSubtraction2{
    Fills::Both, {{55, 73, 28, 97, 49, 53}, {5, 13, 9, 7, 9, 15}}, {{34, 22, 16, 81, 22, 43}, {2, 12, 7, 5, 3, 14}}};
const Aid kSubtraction3{Fills::Both,
                        {{355, 273, 628, 497, 249, 753}, {105, 13, 9, 107, 9, 15}},
                        {{134, 122, 156, 381, 222, 443}, {52, 12, 7, 85, 3, 14}}};

const Aid kOneDigitLeft{Fills::Left, {{5, 3, 5, 7, 9, 2}, {1, 3, 8, 7, 9, 5}}};
// The empty braces hold the left column's place, so that the numbers land in the right one.
const Aid kOneDigitRight{Fills::Right, {}, {{4, 2, 6, 1, 2, 6}, {2, 2, 7, 5, 3, 4}}};
const Aid kTwoDigitLeftA{Fills::Left, {{25, 23, 65, 47, 29, 32}, {9, 11, 28, 7, 19, 5}}};
const Aid kTwoDigitLeftB{Fills::Left, {{28, 53, 25, 42, 24, 52}, {5, 10, 8, 7, 19, 9}}};
const Aid kTwoDigitRightA{Fills::Right, {}, {{14, 22, 46, 71, 62, 36}, {12, 9, 5, 15, 13, 6}}};
const Aid kTwoDigitRightB{Fills::Right, {}, {{21, 81, 28, 56, 42, 16}, {15, 7, 4, 11, 23, 9}}};
const Aid kThreeDigitLeft{Fills::Left, {{255, 123, 565, 467, 219, 342}, {19, 11, 28, 17, 19, 15}}};
const Aid kThreeDigitRight{Fills::Right, {}, {{184, 292, 466, 711, 462, 336}, {12, 9, 15, 8, 13, 16}}};

const Level kBeginner{{{5, 3, 5, 7, 3, 2}, {1, 3, 1, 2, 3, 1}}, {{4, 2, 6, 1, 2, 6}, {2, 1, 2, 5, 3, 4}}};
const Level kIntermediate{{{2, 1, 7, 5, 4, 8}, {1, 3, 1, 2, 3, 1}}, {{2, 1, 8, 3, 7, 9}, {2, 5, 2, 1, 3, 4}}};
const Level kAdvanced{{{5, 3, 5, 7, 3, 2}, {4, 3, 2, 2, 4, 1}}, {{12, 42, 36, 21, 12, 26}, {9, 11, 12, 8, 9, 6}}};

}  // namespace keisan::aids
