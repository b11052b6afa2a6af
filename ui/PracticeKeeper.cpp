// SPDX-License-Identifier: GPL-3.0-or-later
#include "PracticeKeeper.h"

#include <QDateTime>

namespace keisan {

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

void NoPracticeKeeper::kept(const PracticeRun& run) {
    runs_[run.set].append(entryOf(run, QDateTime::currentDateTime()));
}

qint64 NoPracticeKeeper::bestTime(const QString& set) const { return bestOf(runs_.value(set)); }

}  // namespace keisan
