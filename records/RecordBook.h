// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the parents' window asks of the record: whether recording is on, the children and
// which one is current, each child's summary, and the parent's errands (deleting a
// child's records, a CSV file). The store answers; a failing store says what is wrong
// (the window says it in a sentence), and keeps what it already holds.

#include "core/Practice.h"
#include "core/ReviewSchedule.h"
#include "records/Problem.h"
#include "records/Summary.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace keisan::records {

class RecordBook {
public:
    virtual ~RecordBook() = default;

    virtual bool recording() const = 0;
    virtual void setRecording(bool on) = 0;

    // In the order they were added; "こども" until the parent names one.
    virtual QStringList children() const = 0;
    virtual QString currentChild() const = 0;
    virtual void setCurrentChild(const QString& name) = 0;
    // False, and nothing changes, for an empty name or one already taken.
    virtual bool addChild(const QString& name) = 0;
    // Whether the names are kept beyond this run: there is a record file (it is made when
    // recording is first turned on).
    virtual bool keepsNames() const = 0;
    virtual bool renameChild(const QString& from, const QString& to) = 0;
    // Every record of the child; the child stays, with none.
    virtual bool deleteRecords(const QString& child) = 0;
    // The child and every record of the child; false for the only child.
    virtual bool removeChild(const QString& child) = 0;
    // The child's latest sheets (corrections among them), newest first, at most `most`.
    virtual QList<SheetEntry> sheets(const QString& child, int most) const = 0;
    // One sheet of the child; the counts and the schedule are worked out again without it.
    virtual bool deleteSheet(const QString& child, qint64 id) = 0;

    virtual ChildSummary summary(const QString& child, const QDate& today) const = 0;
    // One line per row of a graded sheet (records/store/CsvWriter.h). On failure `why`
    // says what went wrong.
    virtual bool writeCsv(const QString& child, const QString& path, Problem* why) const = 0;

    // The child's answers to the facts the review schedule follows (attemptsOf),
    // from every sheet kept, for the にがて. Safe to call on a thread of its own while
    // the window goes on: it reads the record on a connection of its own, and asks
    // nothing of the book that another call could change meanwhile.
    virtual QList<Attempt> attempts(const QString& child) const = 0;

    // Where the child's facts stand on `today`, as the record keeps it while sheets are
    // graded (what review::scheduleOn() makes of attempts()); none when it cannot say for
    // that day (a sheet graded out of the order of times, or `today` before one) and the
    // answers must be read instead.
    virtual std::optional<QList<review::FactState>> schedule(const QString& child, const QDate& today) const = 0;

    // Practice against the clock (百ます計算, 九九カード and its checks). The child's kept
    // runs of a kind, oldest first; the passed cells of the child's 検定表 (the 段 in order,
    // each あがり, さがり, バラ, then とおし), each stamped by the first pass since the cell
    // was last taken back; a stamp taken back (false when there was none, or the record
    // cannot take it now); the parent's goals for the child (the defaults until set), and
    // setting them, kept within their ranges (false when there is no record file yet, or
    // it cannot take them now). Deleting a child's records deletes the runs and stamps;
    // the goals stay with the child.
    virtual QList<PracticeEntry> practice(const QString& child, PracticeKind kind) const {
        Q_UNUSED(child)
        Q_UNUSED(kind)
        return {};
    }
    virtual QList<CheckStamp> checkStamps(const QString& child) const {
        Q_UNUSED(child)
        return {};
    }
    virtual bool takeBackStamp(const QString& child, CheckCell cell) {
        Q_UNUSED(child)
        Q_UNUSED(cell)
        return false;
    }
    virtual PracticeGoals goals(const QString& child) const {
        Q_UNUSED(child)
        return {};
    }
    virtual bool setGoals(const QString& child, const PracticeGoals& goals) {
        Q_UNUSED(child)
        Q_UNUSED(goals)
        return false;
    }

    // Fault::None while all is well.
    virtual Problem problem() const = 0;
};

}  // namespace keisan::records
