// SPDX-License-Identifier: GPL-3.0-or-later
#include "PracticeKeeper.h"

#include <QDateTime>

namespace keisan {

void NoPracticeKeeper::kept(const PracticeRun& run) {
    runs_[run.set].append(entryOf(run, QDateTime::currentDateTime()));
}

qint64 NoPracticeKeeper::bestTime(const QString& set) const { return bestOf(runs_.value(set)); }

}  // namespace keisan
