// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimesTableRule.h"

#include "core/NumericText.h"

namespace keisan::timestable {

// Seeds the 1 table or raises the left column by one, in which case the right column stays as it
// is.
bool setNextTable(NineTexts& left, NineTexts& right) {
    if (sameText(left[0], QString())) {
        for (int i = 0; i < kRows; ++i) {
            left[i] = QStringLiteral("1");
            right[i] = numberText(i + 1);
        }
    } else {
        // Collected apart, so that a box failing to parse midway leaves left untouched.
        NineTexts next;
        for (int i = 0; i < kRows; ++i) {
            const auto value = strictTextValue(left[i]);
            if (!value) return false;
            next[i] = numberText(*value + 1);
        }
        left = next;
    }
    // 9 steps to 10, then wraps.
    if (strictTextValue(left[0]).value_or(0) > 9) left.fill(QStringLiteral("1"));
    return true;
}

}  // namespace keisan::timestable
