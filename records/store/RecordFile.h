// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record file: one SQLite database in WAL mode, its schema stepped up from every
// earlier version, the children, the recording setting, every graded sheet with its
// rows, every practice run with its answers, the 検定表's stamps and the goals, and the
// fact counts kept beside them so that a child's summary reads a few
// hundred rows however long the record grows. A file it cannot use is never written:
// a damaged one is moved aside (the date in its name) for a fresh one, a newer one is
// left as it is, and a sheet the file cannot take now waits in memory for the next.
// On a network file system the file keeps the rollback journal and is written only
// under its lock (records/store/RecordLock.h); while another machine or program holds
// that, the record is only read: nothing is written, and a sheet graded meanwhile is
// not kept, not even in memory, until the lock is free at a later sheet or setting.
// The file as a file (schema, health, transactions) is records/store/Database.h; the
// reads are in RecordReads.cpp.

#include "records/RecordModule.h"
#include "records/store/Database.h"
#include "records/store/RecordLock.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QVariant>

#include <memory>
#include <optional>

namespace keisan::records {

class RecordFile final : public RecordStore {
public:
    explicit RecordFile(const QString& file);
    ~RecordFile() override;

    bool recording() const override { return recording_ && !leftAlone(); }
    void setRecording(bool on) override;
    QStringList children() const override { return children_; }
    QString currentChild() const override { return current_; }
    void setCurrentChild(const QString& name) override;
    bool addChild(const QString& name) override;
    bool keepsNames() const override { return QFileInfo::exists(file_); }
    bool renameChild(const QString& from, const QString& to) override;
    bool deleteRecords(const QString& child) override;
    bool removeChild(const QString& child) override;
    QList<SheetEntry> sheets(const QString& child, int most) const override;
    bool deleteSheet(const QString& child, qint64 id) override;
    ChildSummary summary(const QString& child, const QDate& today) const override;
    bool writeCsv(const QString& child, const QString& path, Problem* why) const override;
    QList<Attempt> attempts(const QString& child) const override;
    std::optional<QList<review::FactState>> schedule(const QString& child, const QDate& today) const override;
    QList<PracticeEntry> practice(const QString& child, PracticeKind kind) const override;
    QList<CheckStamp> checkStamps(const QString& child) const override;
    bool takeBackStamp(const QString& child, CheckCell cell) override;
    PracticeGoals goals(const QString& child) const override;
    bool setGoals(const QString& child, const PracticeGoals& goals) override;
    Problem problem() const override { return problem_.isNone() ? movedAside_ : problem_; }

    void record(const GradedSheet& sheet, const QDateTime& gradedAt) override;
    void recordMany(const QList<std::pair<GradedSheet, QDateTime>>& sheets) override;
    QString recordingChild() const override { return recording() ? current_ : QString(); }
    void recordPractice(const PracticeRun& run, const QDateTime& finishedAt) override;
    QList<PracticeEntry> practiceRuns(const QString& child, const QString& set) const override;
    qint64 bestPracticeTime(const QString& child, const QString& set) const override;
    int waitingSheets() const override { return int(waiting_.size()); }

private:
    // A graded sheet, or a practice run, and whose it is.
    struct Waiting {
        GradedSheet sheet;
        QDateTime at;
        QString child;
        std::optional<PracticeRun> run;  // in place of the sheet
    };
    // A file in use, or one left alone: a newer program's, a damaged one that could not
    // be moved aside, or one whose lock another holds (read, not written).
    enum class Standing { InUse, Newer, Stuck, Held };
    bool leftAlone() const { return standing_ != Standing::InUse; }
    bool readable() const { return standing_ == Standing::InUse || standing_ == Standing::Held; }

    bool open();
    bool safePlace();
    bool takeLock();
    void openToRead();
    void retake();
    void close();
    bool makeFile();
    bool fill(const QString& made);
    void readSettings();
    bool writeSetting(const QString& key, const QString& value);
    bool writeChildren();
    void writeWaiting();
    Outcome insert(const Waiting& sheet);
    Outcome insertRun(int child, const PracticeRun& run, const QDateTime& at);
    Outcome count(int child, QList<Attempt> attempts, const QDateTime& at);
    // Works every count out again from the rows: of every child, or of one.
    bool rebuildCounts(int child = -1);
    // Runs statements over the child's id in one transaction.
    bool changeChild(int child, const QStringList& statements, bool recount = false);
    Outcome judge(const QSqlError& error);
    void moveAside(const QString& why);
    int childId(const QString& name) const;
    QList<PracticeEntry> readRuns(const QString& child, const QString& where, const QVariant& which) const;
    void checkpoint();
    void emptyLog();
    // Checks the file as it is opened, on a thread and connection of its own; damage it
    // finds, or a read that finds it, moves the file aside as a damaged write does.
    void checkLater();
    void damaged(const QString& why, int moves);
    void readFailed(const QSqlError& error) const;

    QString file_;
    QString connection_;
    bool open_ = false;
    Standing standing_ = Standing::InUse;
    std::optional<bool> network_;  // known once the folder is there
    RecordLock lock_;
    bool recording_ = false;
    QStringList children_{QStringLiteral("こども")};
    QString current_ = QStringLiteral("こども");
    QList<Waiting> waiting_;
    Problem problem_;
    int commitsSinceCheckpoint_ = 0;
    std::unique_ptr<QThread> checkpointer_;
    std::unique_ptr<QThread> checker_;
    bool checked_ = false;
    // The sheets written since the file was opened, until the check finds it whole: the
    // new record takes them again should it be damaged.
    std::optional<QList<Waiting>> unchecked_;
    QAtomicInt moves_;    // the files moved aside so far
    QTimer retry_;        // writes the waiting sheets again a little later
    Problem movedAside_;  // said for as long as the program runs
};

}  // namespace keisan::records
