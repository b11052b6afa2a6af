// SPDX-License-Identifier: GPL-3.0-or-later
// What the practice windows against the clock (百ます計算, 九九カード and its 九九けんてい) hand
// on when a child finishes, and what the record keeps of them: each answer as a sheet row
// of the sheet whose facts it drills (so every reader counts it through core/Facts.h), the
// whole time, the count of ×, and for a check the cell of the 検定表 it was for.
#pragma once

#include "core/Sheet.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace keisan {

enum class PracticeKind { Grid, Cards };

// What the child sees of the clock: none (the time is still taken, and shown to a parent
// at the end), the time when finished beside the child's best (the default), or a
// running clock.
enum class ClockShown { Hidden, OwnBest, Stopwatch };
// "みせない", "じぶんのきろく", "ストップウォッチ".
QString clockShownName(ClockShown shown);

// A practice time as a child and a parent read it, in whole seconds (cut, as a
// stopwatch shows them): "1分42秒", "12秒", "2分0秒"; empty for -1.
QString practiceTimeText(qint64 milliseconds);

// The orders a 段 is checked in, and とおし (the whole 九九 あがり in one go).
enum class CheckOrder { Agari, Sagari, Bara, Tooshi };

// A cell of the 検定表: a 段 (1–9) in one of the three orders, or とおし (dan 0).
struct CheckCell {
    int dan = 0;
    CheckOrder order = CheckOrder::Tooshi;
    friend bool operator==(const CheckCell&, const CheckCell&) = default;
};

// A finished run: a filled grid, a stack of cards answered to its end, or a check.
struct PracticeRun {
    PracticeKind kind = PracticeKind::Grid;
    // The sheet whose facts the answers drill: Addition, Subtraction or Multiplication
    // for a grid; for cards also TimesTable (the 九九).
    Sheet sheet = Sheet::Addition;
    // Which grid or stack, as a text that stays the same for the same grid or stack (the
    // best and the times over days are per set), and as a parent reads it ("たし算 百ます",
    // "7の段 さがり").
    QString set;
    QString setName;
    // A grid's cells (10, 25, 100), a stack's cards.
    int size = 0;
    // A grid's orderings, top and side.
    QList<int> top, side;
    // Every answer in the order it was given; a card answered wrong and then again right
    // is two. Each with its mark ("○" or "×"), its correct answer and its own time.
    QList<SheetRow> answers;
    // A grid: from the first digit to the press on おわり; cards: from the first card to
    // the last answer.
    qint64 milliseconds = -1;
    int wrong = 0;
    // Answered aloud, marked ○ or × by a parent.
    bool oral = false;
    // A check: its cell and whether it passed.
    std::optional<CheckCell> check;
    bool passed = false;
};

// A kept run as the parents' window lists it.
struct PracticeEntry {
    qint64 id = 0;
    QDateTime at;
    PracticeKind kind = PracticeKind::Grid;
    Sheet sheet = Sheet::Addition;
    QString set;
    QString setName;
    int size = 0;
    qint64 milliseconds = -1;
    int wrong = 0;
    int answers = 0;
    bool oral = false;
    std::optional<CheckCell> check;
    bool passed = false;
};

// A finished run as a list of runs shows it, and the shortest time of some (-1 for none).
PracticeEntry entryOf(const PracticeRun& run, const QDateTime& at);
qint64 bestOf(const QList<PracticeEntry>& runs);

// A passed cell of the 検定表.
struct CheckStamp {
    CheckCell cell;
    QDate passedOn;
    qint64 milliseconds = -1;
};

// What a parent sets for a child: the 学年 (1–6; 0 while not set), the goal of each grid
// size (-1: the default for the 学年) and the 検定's time limits.
struct PracticeGoals {
    int grade = 0;
    std::array<qint64, 3> gridGoalMilliseconds{-1, -1, -1};  // 十ます, 25ます, 百ます
    int danSeconds = 30;                                     // 10–120
    int tooshiSeconds = 100;                                 // 60–300
    friend bool operator==(const PracticeGoals&, const PracticeGoals&) = default;
};

// The goal a 学年 sets for a grid of `cells` (10, 25, 100) until the parent sets one:
// 十ます 12秒 and 25ます 30秒 whatever the 学年; 百ます 2分 in 1–2年, 1分30秒 in 3–4年 and
// 1分20秒 in 5–6年, and none (-1) while the 学年 is not set.
qint64 defaultGridGoal(int grade, int cells);
// Where a grid of `cells` keeps its goal in PracticeGoals::gridGoalMilliseconds; -1 for
// no grid size.
int gridGoalIndex(int cells);
// The child's goal for a grid of `cells`: the parent's (a time over 0), or the 学年's; -1
// for none.
qint64 gridGoal(const PracticeGoals& goals, int cells);

}  // namespace keisan
