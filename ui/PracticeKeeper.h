// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the practice windows (百ます計算, 九九カード) hand a finished run, and what they ask of
// the child's record: whose practice it is, the child's best on a grid or stack, the
// 検定表 and the parent's goals. Each practice window is given one when it is made, as a
// sheet window is given its recorder. The program's recorder keeps runs only while
// recording is on; tests give one that collects.

#include "core/Practice.h"

#include <QHash>
#include <QList>
#include <QString>

namespace keisan {

// The practice windows, as the sheet windows' menu and the parents' window open them.
enum class PracticeWindow { HundredGrid, Cards };

class PracticeKeeper {
public:
    virtual ~PracticeKeeper() = default;
    // The child practising now; "こども" while recording is off.
    virtual QString practisingChild() const = 0;
    // Keeps the run for the practising child while recording is on, as grading keeps a
    // sheet.
    virtual void kept(const PracticeRun& run) = 0;
    // The child's best (shortest) time on the set (PracticeRun::set) among kept runs; -1
    // when there is none. A check's run counts for its set as any other.
    virtual qint64 bestTime(const QString& set) const = 0;
    // The child's kept runs of the set, oldest first (a 14-day record sheet prints them).
    virtual QList<PracticeEntry> runs(const QString& set) const = 0;
    // The practising child's passed cells and goals.
    virtual QList<CheckStamp> checkStamps() const = 0;
    virtual PracticeGoals goals() const = 0;
};

// Keeps nothing beyond this run of the program: a best is the best of this run, no cell
// is stamped, and the goals are the defaults.
class NoPracticeKeeper final : public PracticeKeeper {
public:
    QString practisingChild() const override { return QStringLiteral("こども"); }
    void kept(const PracticeRun& run) override;
    qint64 bestTime(const QString& set) const override;
    QList<PracticeEntry> runs(const QString& set) const override { return runs_.value(set); }
    QList<CheckStamp> checkStamps() const override { return {}; }
    PracticeGoals goals() const override { return {}; }

private:
    QHash<QString, QList<PracticeEntry>> runs_;
};

}  // namespace keisan
