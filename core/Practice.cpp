// SPDX-License-Identifier: GPL-3.0-or-later
#include "Practice.h"

namespace keisan {

QString clockShownName(ClockShown shown) {
    switch (shown) {
    case ClockShown::Hidden: return QStringLiteral("みせない");
    case ClockShown::OwnBest: return QStringLiteral("じぶんのきろく");
    case ClockShown::Stopwatch: return QStringLiteral("ストップウォッチ");
    }
    return {};
}

QString practiceTimeText(qint64 milliseconds) {
    if (milliseconds < 0) return {};
    const qint64 seconds = milliseconds / 1000;
    if (seconds < 60) return QStringLiteral("%1秒").arg(seconds);
    return QStringLiteral("%1分%2秒").arg(seconds / 60).arg(seconds % 60);
}

PracticeEntry entryOf(const PracticeRun& run, const QDateTime& at) {
    return {.id = 0,
            .at = at,
            .kind = run.kind,
            .sheet = run.sheet,
            .set = run.set,
            .setName = run.setName,
            .size = run.size,
            .milliseconds = run.milliseconds,
            .wrong = run.wrong,
            .answers = static_cast<int>(run.answers.size()),
            .oral = run.oral,
            .check = run.check,
            .passed = run.passed};
}

qint64 bestOf(const QList<PracticeEntry>& runs) {
    qint64 best = -1;
    for (const PracticeEntry& run : runs)
        if (run.milliseconds >= 0 && (best < 0 || run.milliseconds < best)) best = run.milliseconds;
    return best;
}

qint64 defaultGridGoal(int grade, int cells) {
    switch (cells) {
    case 10: return 12'000;
    case 25: return 30'000;
    case 100:
        if (grade < 1 || grade > 6) return -1;
        return grade <= 2 ? 120'000 : grade <= 4 ? 90'000 : 80'000;
    }
    return -1;
}

int gridGoalIndex(int cells) {
    switch (cells) {
    case 10: return 0;
    case 25: return 1;
    case 100: return 2;
    }
    return -1;
}

qint64 gridGoal(const PracticeGoals& goals, int cells) {
    const int index = gridGoalIndex(cells);
    if (index < 0) return -1;
    const qint64 set = goals.gridGoalMilliseconds[size_t(index)];
    return set > 0 ? set : defaultGridGoal(goals.grade, cells);
}

}  // namespace keisan
