// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The six texts of a drill-sheet column written as numbers, for the rule tests and the
// window tests alike; on Qt Core alone.

#include "core/SeedStep.h"

#include <initializer_list>

namespace keisan::test {

inline aids::SixTexts texts(std::initializer_list<int> numbers) {
    aids::SixTexts c;
    int i = 0;
    for (int n : numbers) c[i++] = QString::number(n);
    return c;
}

inline const aids::SixTexts kEmpty{};

}  // namespace keisan::test
