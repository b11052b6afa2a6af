// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The writer of graded sheets and practice runs: a thread of its own with a connection
// of its own to the record file. The store hands it the sheets as grading gives them,
// and the runs as the practice windows finish them (a few microseconds,
// whatever holds the file); the writer waits for the file's lock, commits them in one
// transaction, and when the file cannot take them (another program's lock, a full disk)
// keeps them and tries again a little later, without the window ever waiting. Damage it
// meets stops it: the store moves the file aside and starts a writer on the new one.

#include "core/Facts.h"
#include "core/Practice.h"
#include "core/Sheet.h"
#include "records/Problem.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace keisan::records {

// A graded sheet, or a finished practice run, on its way into the record, for the child
// it was graded or finished for. Each goes the same way: queued, written, left waiting
// at the end, renamed or dropped with the child.
struct HandedSheet {
    GradedSheet sheet;
    QDateTime at;
    QString child;
    std::optional<PracticeRun> run;  // in place of the sheet
    // Read back from those the program left waiting as it last ended: written unless
    // the record already holds it (that ending and this start both took it).
    bool leftBehind = false;
};

// How long a read, or a parent's change to a child, waits for the writer to commit what
// it is writing (a commit takes a millisecond or two); while the file cannot take the
// sheets, not at all.
constexpr int kSettleMilliseconds = 50;

// The sheets and runs as a file keeps them between starts of the program, and read back
// (also a file of the first version, which held sheets alone); nullopt for bytes that are
// not such a list (cut off, or a later version's).
QByteArray sheetsAsBytes(const QList<HandedSheet>& sheets);
std::optional<QList<HandedSheet>> sheetsFromBytes(const QByteArray& bytes);

// Writes one sheet, its rows and its facts' counts in the transaction open on `db`; or
// one run, its answers counted as a sheet's rows and a passed check's stamp. False with
// the error when a statement fails.
bool insertSheet(QSqlDatabase db, const HandedSheet& sheet, QSqlError* error);
bool insertRun(QSqlDatabase db, const HandedSheet& run, QSqlError* error);
// Adds a sheet's attempts to their facts' counts and folds them into the schedule.
bool countAttempts(QSqlDatabase db, int child, QList<Attempt> attempts, const QDateTime& at, QSqlError* error);

class SheetWriter final {
public:
    // `written` and `damaged` are called on the thread of `context` (the store's), after
    // a commit (takeWritten() gives the sheets), and when a statement found the file
    // damaged.
    SheetWriter(const QString& file, const QString& connection, bool network, QObject* context,
                std::function<void()> written, std::function<void(const QString&)> damaged);
    // Ends the thread after its transaction; sheets not written then are lost: take them
    // with stop() first.
    ~SheetWriter();
    SheetWriter(const SheetWriter&) = delete;
    SheetWriter& operator=(const SheetWriter&) = delete;

    // Queues the sheets and wakes the writer; never waits for the file.
    void hand(const QList<HandedSheet>& sheets);
    // Waits up to `milliseconds` while the writer is writing what it was handed; returns
    // at once while it waits to try again (the file cannot take the sheets now). True
    // when every sheet handed over is written.
    bool settle(int milliseconds) const;
    // The sheets committed since the last call.
    QList<HandedSheet> takeWritten();
    // Sheets handed over and not yet committed.
    int waiting() const;
    QList<HandedSheet> queued() const;
    // Why the last write failed; none once a write succeeds.
    Problem problem() const;
    // Tries the sheets again now rather than at the next retry.
    void retryNow();
    // The queued sheets of one child renamed, or dropped (the child's records deleted);
    // the transaction under way, if any, keeps its own.
    void renameChild(const QString& from, const QString& to);
    void dropChild(const QString& child);
    // Gives the writer up to `milliseconds` to write what waits, then ends the thread and
    // returns the sheets it could not write.
    QList<HandedSheet> stop(int milliseconds);

private:
    void run();
    bool openConnection();
    enum class Result { Written, Retry, Damaged };
    Result write(const QList<HandedSheet>& batch, Problem* problem, QString* why);

    QString file_;
    QString connection_;
    bool network_ = false;
    QObject* context_ = nullptr;
    std::function<void()> written_;
    std::function<void(const QString&)> damaged_;

    mutable QMutex mutex_;
    mutable QWaitCondition changed_;  // sheets handed over, a retry asked for, stopping
    mutable QWaitCondition done_;     // a transaction ended
    QList<HandedSheet> queue_;        // the first inFlight_ are in the transaction under way
    int inFlight_ = 0;
    QList<HandedSheet> committed_;
    bool retrying_ = false;  // the last write failed; the next waits for the retry
    bool retryNow_ = false;
    bool stopping_ = false;
    bool stopped_ = false;  // damage met, or stopped: nothing more is written
    Problem problem_;
    int commitsSinceCheckpoint_ = 0;
    std::unique_ptr<QThread> thread_;
};

}  // namespace keisan::records
