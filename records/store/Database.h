// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record's SQLite file as a file: its schema and the steps up from every earlier
// version, the health of its first bytes, moving a damaged file aside, what a failed
// statement means, a transaction as a guard, and the formats of the columns the counts
// keep. Nothing here knows children or sheets, and nothing says a sentence.

#include "core/Facts.h"
#include "core/Practice.h"
#include "core/ReviewSchedule.h"
#include "records/Problem.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace keisan::records {

// The schema version this program writes; steps lead from each earlier one to it.
constexpr int kSchemaVersion = 3;
// The record's mark in the file's header (PRAGMA application_id): "KEIS".
constexpr quint32 kApplicationId = 0x4B454953;
// A second program holding the file waits this long for it before a statement gives up.
constexpr int kBusyMilliseconds = 1000;

// The SQLite connection of that name (made when there is none) over the file, waiting up
// to kBusyMilliseconds for another program's lock, read-only if asked; not yet opened.
enum class Access { ReadWrite, ReadOnly };
QSqlDatabase connectionTo(const QString& name, const QString& file, Access access = Access::ReadWrite);

// What a failed statement means: try again later, with the fault to say meanwhile, or
// the file is damaged.
enum class Outcome { Done, Retry, Damaged };
Outcome outcomeOf(const QSqlError& error, Problem* problem, const QString& file);
// Whether a failed statement found the file damaged.
bool isDamage(const QSqlError& error);
// What PRAGMA quick_check finds in the file, on a read-only connection of its own named
// `connection`; empty when it is whole, or when it cannot be checked now.
QString checkWhole(const QString& file, const QString& connection);

// Whose database the file is, read before anything is written to it: a record of ours
// (marked, or of a version from before the mark), a new database holding nothing, or
// another program's; nullopt, with the error, when it cannot be read.
enum class Owner { Ours, Empty, Stranger };
std::optional<Owner> ownerOf(QSqlDatabase db, int* version, QSqlError* error);

// What the first bytes of the file say: nothing wrong (empty), or why it cannot be a
// whole database (an empty file among them: a record is made with its settings in it).
QString headerFault(const QString& file);

// Makes each missing folder of `folder` 0700, whatever the umask; false (errno says why)
// when one cannot be made.
bool makeFolders(const QString& folder);
// Why the record cannot be kept at `file`: its folder is another user's or others can
// write in it, or the file is a link or another user's. None when the place is the
// user's own, or not there yet.
Problem placeFault(const QString& file);

// Moves a damaged file and its logs aside, named with the date and time, and returns its
// new path; empty when it cannot be moved. Nothing of it is deleted.
QString moveAside(const QString& file);

// Steps a file of version `from` up to kSchemaVersion, each step one transaction;
// `recount` works every count out again from the rows where a step asks for it. A file
// without the mark gets it in a step of its own.
bool stepSchema(QSqlDatabase db, int from, const std::function<bool()>& recount, QSqlError* error);

// A write transaction that takes the write lock at once (BEGIN IMMEDIATE: a second
// program's commit then makes it wait, where a read turned write would fail) and is
// rolled back unless committed.
class Transaction {
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool begun() const { return begun_; }
    bool commit();
    QSqlError error() const { return error_; }

private:
    QSqlDatabase db_;
    bool begun_ = false;
    bool done_ = false;
    QSqlError error_;
};

// A fact's latest attempts as its `recent` column keeps them: kRecentAttempts entries of
// kRecentWidth characters (the Julian day, 7 digits; 1 for right or 0; the row's own
// milliseconds plus one, 9 digits, 0 when not known), the newest last.
constexpr int kRecentWidth = 17;
QString recentEntry(const QDate& day, bool right, qint64 milliseconds);
QList<RecentAttempt> recentAttempts(const QString& text);

// A day as the file keeps it: ISO, '' for none.
QString isoDay(const QDate& day);
// Where a fact stands in the schedule, from the columns box, due, since, last_miss,
// last_practised, last_right, from `first` on, and attempts and wrong at 0 and 1.
review::FactState stateOf(const Fact& fact, const class QSqlQuery& row, int first);

// A sheet's counts as the record keeps them: its answered rows, and those marked ○.
std::pair<int, int> answeredAndRight(const QList<SheetRow>& rows);

// Whether the file has the practice runs' tables: a file stepped up from version 1 has
// not while it steps, nor an older file another program holds, which is only read.
bool keepsPractice(QSqlDatabase db);

// Goals as the record keeps them: the 学年 0 (not set) to 6, a grid's goal positive or -1
// (the default for the 学年), a 段's limit 10 to 120 seconds and とおし's 60 to 300.
PracticeGoals withinRanges(PracticeGoals goals);

}  // namespace keisan::records
