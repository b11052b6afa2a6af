// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rule of 九九けんてい: a cell of the 検定表 passes when every card of its stack (a 段
// in its order, nine cards; とおし, the 81 あがり) is answered right, within the cell's time
// limit. A check ends at the first wrong card. What the child is told says how far it
// got and what to do next, never a mark against the child.

#include "core/Practice.h"

#include <QString>

namespace keisan {

// "7の段 さがり", "とおし".
QString checkCellName(CheckCell cell);
// Every cell of the 検定表: the 段 1–9, each あがり, さがり, バラ, then とおし.
QList<CheckCell> allCheckCells();
// The cell's limit in seconds from the parent's goals.
int checkLimitSeconds(CheckCell cell, const PracticeGoals& goals);

struct CheckOutcome {
    bool passed = false;
    QString sentence;
};

// A check that ended: `rightCards` answered right in a row from the first, of `cards`;
// `wrongAt` the place (from 1) of the first wrong card, 0 for none; the time from the first
// card to the last answer.
CheckOutcome checkOutcome(CheckCell cell, int cards, int wrongAt, qint64 milliseconds, int limitSeconds);

}  // namespace keisan
