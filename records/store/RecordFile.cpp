// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/store/RecordFile.h"

#include "records/store/Database.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>
#include <QVariant>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>

namespace keisan::records {
namespace {

Q_LOGGING_CATEGORY(recordLog, "keisan.records")

// A sheet a write could not take waits in memory, and is tried again this much later.
constexpr int kRetryMilliseconds = 2000;

// The log is copied into the file after this many sheets (a few hundred kilobytes).
constexpr int kCommitsPerCheckpoint = 50;

// As the store closes, the log is emptied; a reader or writer in another program is
// waited for no longer than this, and what it holds stays in the log for the next open.
constexpr int kClosingCheckpointMilliseconds = 200;

// A text as the file keeps it: never NULL, an empty text for none.
QString text(const QString& t) { return t.isNull() ? QStringLiteral("") : t; }

QString folderOf(const QString& file) { return QFileInfo(file).absolutePath(); }

// The statements that delete every record of the child whose id they are given.
QStringList childsRecords() {
    return {QStringLiteral("DELETE FROM rows WHERE sheet IN (SELECT id FROM sheets WHERE child = ?)"),
            QStringLiteral("DELETE FROM sheets WHERE child = ?"),
            QStringLiteral("DELETE FROM practice_answers WHERE run IN (SELECT id FROM practice_runs WHERE child = ?)"),
            QStringLiteral("DELETE FROM practice_runs WHERE child = ?"),
            QStringLiteral("DELETE FROM check_stamps WHERE child = ?"),
            QStringLiteral("DELETE FROM facts WHERE child = ?")};
}

// A grid's ordering as its column keeps it: "3,7,0".
QString numbersText(const QList<int>& numbers) {
    QStringList texts;
    for (int n : numbers) texts << QString::number(n);
    return text(texts.join(u','));
}

// The attempts a run's answers are: each one that drills a fact, as a sheet's row does.
QList<Attempt> attemptsOfRun(Sheet sheet, const QList<SheetRow>& answers, const QDateTime& at) {
    GradedSheet asSheet;
    asSheet.sheet = sheet;
    asSheet.rows = answers;
    return attemptsOf(asSheet, at);
}

Problem heldBy(const RecordLock& lock) {
    return lock.heldHere() ? Problem{Fault::HeldByAnotherProgram, QString::number(lock.holderPid())}
                           : Problem{Fault::HeldByAnotherMachine, lock.holderHost()};
}

}  // namespace

RecordFile::RecordFile(const QString& file)
    : file_(file),
      connection_(QStringLiteral("keisan-records-") + QUuid::createUuid().toString(QUuid::Id128)),
      lock_(file) {
    // A file that cannot be opened now was made by turning recording on: sheets wait
    // for it, and are dropped if it turns out the parent has turned recording off.
    if (QFileInfo::exists(file_) && !open() && !leftAlone()) recording_ = true;
    retry_.setSingleShot(true);
    QObject::connect(&retry_, &QTimer::timeout, &retry_, [this] { writeWaiting(); });
}

RecordFile::~RecordFile() {
    if (checkpointer_) checkpointer_->wait();
    if (checker_) checker_->wait();
    emptyLog();
    close();
    QSqlDatabase::removeDatabase(connection_);
    lock_.release();
}

// Copies the log's pages into the file on a connection of its own, in its own thread;
// the program's connection goes on committing meanwhile.
void RecordFile::checkpoint() {
    if (checkpointer_ && !checkpointer_->isFinished()) return;
    commitsSinceCheckpoint_ = 0;
    if (checkpointer_) checkpointer_->wait();
    checkpointer_.reset(QThread::create([file = file_, name = connection_ + QStringLiteral("-checkpoint")] {
        {
            QSqlDatabase db = connectionTo(name, file);
            if (db.open()) {
                QSqlQuery q(db);
                if (!q.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")))
                    qCWarning(recordLog, "copying the log into %s: %s", qPrintable(file),
                              qPrintable(q.lastError().text()));
            }
        }
        QSqlDatabase::removeDatabase(name);
    }));
    checkpointer_->start(QThread::LowPriority);
}

// Copies the whole log into the file and cuts it to nothing, so that it does not grow
// run after run.
void RecordFile::emptyLog() {
    if (!open_ || leftAlone() || network_.value_or(true)) return;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!q.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(kClosingCheckpointMilliseconds)) ||
        !q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")))
        qCWarning(recordLog, "emptying the log of %s: %s", qPrintable(file_), qPrintable(q.lastError().text()));
}

void RecordFile::checkLater() {
    if (checked_ || !open_ || standing_ != Standing::InUse) return;
    checked_ = true;
    unchecked_.emplace();
    auto finding = std::make_shared<QString>();
    checker_.reset(QThread::create(
        [file = file_, name = connection_ + QStringLiteral("-check"), finding] { *finding = checkWhole(file, name); }));
    QObject::connect(checker_.get(), &QThread::finished, &retry_, [this, finding, moves = moves_.loadRelaxed()] {
        if (finding->isEmpty()) {
            if (moves == moves_.loadRelaxed()) unchecked_.reset();
            return;
        }
        damaged(QStringLiteral("checked: ") + *finding, moves);
    });
    checker_->start(QThread::LowPriority);
}

// Damage found in the file, unless it has been moved aside since.
void RecordFile::damaged(const QString& why, int moves) {
    if (moves != moves_.loadRelaxed() || standing_ != Standing::InUse || !QFileInfo::exists(file_)) return;
    moveAside(why);
    if (makeFile()) writeWaiting();
}

// A read is const: the move aside it calls for is made a moment later, on the store's
// own thread (reads of attempts() run on others).
void RecordFile::readFailed(const QSqlError& error) const {
    if (!isDamage(error)) return;
    qCWarning(recordLog, "reading %s: %s", qPrintable(file_), qPrintable(error.text()));
    auto* self = const_cast<RecordFile*>(this);
    QMetaObject::invokeMethod(
        &self->retry_, [self, why = error.text(), moves = moves_.loadRelaxed()] { self->damaged(why, moves); },
        Qt::QueuedConnection);
}

void RecordFile::close() {
    if (QSqlDatabase::contains(connection_)) QSqlDatabase::database(connection_, false).close();
    open_ = false;
}

// Opens the file and steps its schema up; false, with the problem said, when it cannot
// be used now. A damaged file is moved aside and a fresh one made.
bool RecordFile::open() {
    if (leftAlone()) return false;
    if (open_) return true;
    if (!safePlace()) return false;
    if (!network_) network_ = onNetworkFileSystem(folderOf(file_));
    // Before the file is looked at: a file another program writes is not this one's to
    // judge or move aside.
    if (*network_ && !takeLock()) return false;
    if (const QString fault = headerFault(file_); !fault.isEmpty()) {
        moveAside(fault);
        return makeFile();
    }
    QSqlDatabase db = connectionTo(connection_, file_);
    if (!db.open()) {
        judge(db.lastError());
        close();
        return false;
    }
    int version = 0;
    QSqlError readError;
    const std::optional<Owner> owner = ownerOf(db, &version, &readError);
    if (!owner) {
        const Outcome outcome = judge(readError);
        close();
        if (outcome == Outcome::Damaged) {
            moveAside(QStringLiteral("unreadable"));
            return makeFile();
        }
        return false;
    }
    if (*owner == Owner::Stranger) {
        // Another program's database: not a byte of it is written, and sheets wait.
        close();
        problem_ = {Fault::NotOurs, file_};
        qCWarning(recordLog, "%s is not a record of keisan's (application id, version %d); it is left as it is",
                  qPrintable(file_), version);
        return false;
    }
    if (version > kSchemaVersion) {
        // A later program's file: read nothing more, write nothing at all.
        close();
        standing_ = Standing::Newer;
        problem_ = {Fault::Newer, {}};
        qCWarning(recordLog, "%s has schema version %d, newer than %d; recording is off", qPrintable(file_), version,
                  kSchemaVersion);
        return false;
    }
    QSqlQuery pragma(db);
    QSqlError stepError;
    const auto journal = [this, &pragma] {
        // Commits go to the log; the log is copied into the file by a thread of its own
        // (checkpoint()), so that a sheet recorded never waits for that copy.
        if (!*network_) {
            return pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL")) &&
                   pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL")) &&
                   pragma.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
        }
        // Over a network, the rollback journal, each commit whole on the disk before it
        // returns. A file left in WAL mode by a program on a local disk leaves it only
        // while no other connection has it open.
        return pragma.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) && pragma.next() &&
               pragma.value(0).toString() == u"delete" && pragma.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    };
    if (!journal()) {
        // The mode that stays without an error is as good as busy (SQLite's code 5).
        stepError = pragma.lastError().isValid() ? pragma.lastError()
                                                 : QSqlError(QStringLiteral("the journal mode stays"), QString(),
                                                             QSqlError::StatementError, QStringLiteral("5"));
    } else if (!stepSchema(
                   db, version, [this] { return rebuildCounts(); }, &stepError)) {
        if (!stepError.isValid()) stepError = db.lastError();
    }
    if (stepError.isValid()) {
        const Outcome outcome = judge(stepError);
        pragma = QSqlQuery();
        close();
        if (outcome == Outcome::Damaged) {
            moveAside(QStringLiteral("unreadable"));
            return makeFile();
        }
        return false;
    }
    pragma = QSqlQuery();
    open_ = true;
    readSettings();
    if (open_) problem_ = {};
    // A log a killed run left behind is copied into the file meanwhile.
    if (open_ && !*network_) checkpoint();
    checkLater();
    return open_;
}

// A folder and a file the user alone can write, or nothing is recorded (the problem said).
bool RecordFile::safePlace() {
    const Problem unsafe = placeFault(file_);
    if (unsafe.isNone()) return true;
    problem_ = unsafe;
    qCWarning(recordLog, "%s: %s; nothing is recorded there", qPrintable(unsafe.path), faultName(unsafe.fault));
    return false;
}

// On a network file system, the file is written only under its lock. False when it
// cannot be taken: another holds it (the file is then opened to be read only), or the
// lock cannot be made (the problem said).
bool RecordFile::takeLock() {
    switch (lock_.take()) {
    case RecordLock::Outcome::Taken: return true;
    case RecordLock::Outcome::Held:
        standing_ = Standing::Held;
        problem_ = heldBy(lock_);
        qCWarning(recordLog, "%s is held by process %lld on %s; it is only read here", qPrintable(file_),
                  lock_.holderPid(), qPrintable(lock_.holderHost()));
        openToRead();
        return false;
    case RecordLock::Outcome::Failed: break;
    }
    const int why = lock_.error();
    problem_ = why == ENOSPC || why == EDQUOT                  ? Problem{Fault::DiskFull, {}}
               : why == EACCES || why == EPERM || why == EROFS ? Problem{Fault::FolderNotWritable, folderOf(file_)}
               : why == EEXIST                                 ? Problem{Fault::Busy, {}}
                                                               : Problem{Fault::CannotReadWrite, file_};
    qCWarning(recordLog, "the lock beside %s cannot be made: %s", qPrintable(file_), std::strerror(why));
    return false;
}

// The record another holds, opened to be read only: nothing of it is checked, stepped or
// written here.
void RecordFile::openToRead() {
    QSqlDatabase db = connectionTo(connection_, file_, Access::ReadOnly);
    if (!db.open()) {
        qCWarning(recordLog, "%s cannot be read: %s", qPrintable(file_), qPrintable(db.lastError().text()));
        return;
    }
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA user_version")) && q.next() && q.value(0).toInt() > kSchemaVersion) {
        q = QSqlQuery();
        close();
        standing_ = Standing::Newer;
        problem_ = {Fault::Newer, {}};
        return;
    }
    q = QSqlQuery();
    open_ = true;
    readSettings();
}

// A record another held is this program's to write once the other has let go of the
// lock or ended.
void RecordFile::retake() {
    if (standing_ != Standing::Held) return;
    switch (lock_.take()) {
    case RecordLock::Outcome::Taken: break;
    case RecordLock::Outcome::Held: problem_ = heldBy(lock_); return;
    case RecordLock::Outcome::Failed: return;
    }
    close();
    standing_ = Standing::InUse;
    problem_ = {};
    open();
}

// Makes the folder (0700) and the file (0600) whole: the schema, the children and the
// settings known so far are committed in a new file of the folder's own, which then takes
// the record's name, so that a record on disk always holds its settings.
bool RecordFile::makeFile() {
    const QString folder = folderOf(file_);
    if (!makeFolders(folder)) {
        problem_ = {Fault::CannotMakeFolder, folder};
        return false;
    }
    if (!safePlace()) return false;
    const QString made =
        QDir(folder).filePath(u'.' + QFileInfo(file_).fileName() + u'-' + QUuid::createUuid().toString(QUuid::Id128));
    const QByteArray madeName = QFile::encodeName(made);
    const int fd = ::open(madeName.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int why = errno;
        problem_ = why == ENOSPC ? Problem{Fault::DiskFull, {}} : Problem{Fault::FolderNotWritable, folder};
        return false;
    }
    ::fchmod(fd, 0600);
    ::close(fd);
    const auto discard = [&made, &madeName] {
        ::unlink(madeName.constData());
        ::unlink(QFile::encodeName(made + QStringLiteral("-journal")).constData());
    };
    if (!fill(made)) {
        discard();
        return false;
    }
    // Into place, unless another keisan made the record meanwhile: then that one is used.
    const QByteArray name = QFile::encodeName(file_);
    if (::renameat2(AT_FDCWD, madeName.constData(), AT_FDCWD, name.constData(), RENAME_NOREPLACE) != 0) {
        // A file system without that rename (NFS): a link is as sure not to replace a file.
        const bool linked = (errno == EINVAL || errno == ENOSYS) && ::link(madeName.constData(), name.constData()) == 0;
        const int why = errno;
        discard();
        if (!linked && why == EEXIST) return open();
        if (!linked) {
            problem_ = why == ENOSPC ? Problem{Fault::DiskFull, {}} : Problem{Fault::FolderNotWritable, folder};
            return false;
        }
    }
    if (const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    checked_ = true;  // made here, whole
    return open();
}

// The new record's schema, children and settings, committed in `made` (the rollback
// journal, each commit on the disk before it returns).
bool RecordFile::fill(const QString& made) {
    QSqlDatabase db = connectionTo(connection_, made);
    if (!db.open()) {
        judge(db.lastError());
        close();
        return false;
    }
    open_ = true;  // the writes below go to the new file
    QSqlError error;
    bool ok = stepSchema(
        db, 0, [this] { return rebuildCounts(); }, &error);
    if (!ok) judge(error);
    if (ok) {
        Transaction settings(db);
        ok = settings.begun() && writeChildren() && writeSetting(QStringLiteral("current"), current_) &&
             writeSetting(QStringLiteral("recording"), recording_ ? QStringLiteral("1") : QStringLiteral("0"));
        if (ok && !settings.commit()) {
            judge(settings.error());
            ok = false;
        }
    }
    close();
    return ok;
}

// Moves the damaged file (and its log) aside; nothing of it is deleted.
void RecordFile::moveAside(const QString& why) {
    close();
    moves_.ref();
    if (unchecked_) waiting_ = *std::exchange(unchecked_, std::nullopt) + waiting_;
    const QString aside = records::moveAside(file_);
    if (aside.isEmpty()) {
        problem_ = {Fault::DamagedCannotMoveAside, folderOf(file_)};
        standing_ = Standing::Stuck;
        return;
    }
    qCWarning(recordLog, "%s was damaged (%s); it is now %s, and a new record begins", qPrintable(file_),
              qPrintable(why), qPrintable(aside));
    movedAside_ = {Fault::MovedAside, QFileInfo(aside).fileName()};
    // The damaged file was a record the parent kept: recording goes on in the new one.
    recording_ = true;
}

Outcome RecordFile::judge(const QSqlError& error) { return outcomeOf(error, &problem_, file_); }

void RecordFile::readSettings() {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    QStringList names;
    if (q.exec(QStringLiteral("SELECT name FROM children ORDER BY id"))) {
        while (q.next()) names << q.value(0).toString();
    }
    QHash<QString, QString> settings;
    if (q.exec(QStringLiteral("SELECT key, value FROM settings"))) {
        while (q.next()) settings.insert(q.value(0).toString(), q.value(1).toString());
    }
    // A file another holds is only read: what cannot be read of it is not this one's to judge.
    if (q.lastError().isValid() && standing_ == Standing::InUse && judge(q.lastError()) == Outcome::Damaged) {
        q = QSqlQuery();
        moveAside(QStringLiteral("unreadable"));
        makeFile();
        return;
    }
    if (!names.isEmpty()) {
        children_ = names;
        current_ = names.contains(settings.value(QStringLiteral("current"))) ? settings.value(QStringLiteral("current"))
                                                                             : names.first();
        recording_ = settings.value(QStringLiteral("recording")) == u'1';
    }
}

bool RecordFile::writeSetting(const QString& key, const QString& value) {
    if (!open_) return false;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(
        QStringLiteral("INSERT INTO settings(key, value) VALUES(?, ?) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value"));
    q.addBindValue(key);
    q.addBindValue(value);
    if (q.exec()) return true;
    judge(q.lastError());
    return false;
}

// The children known in memory, written into a file that holds none yet.
bool RecordFile::writeChildren() {
    if (!open_) return false;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    for (const QString& name : std::as_const(children_)) {
        q.prepare(QStringLiteral("INSERT OR IGNORE INTO children(name) VALUES(?)"));
        q.addBindValue(name);
        if (!q.exec()) {
            judge(q.lastError());
            return false;
        }
    }
    return true;
}

int RecordFile::childId(const QString& name) const {
    if (!open_) return -1;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("SELECT id FROM children WHERE name = ?"));
    q.addBindValue(name);
    if (q.exec() && q.next()) return q.value(0).toInt();
    return -1;
}

void RecordFile::setRecording(bool on) {
    retake();
    if (leftAlone()) return;
    recording_ = on;
    if (!open_ && !(QFileInfo::exists(file_) ? open() : on && makeFile())) return;
    writeSetting(QStringLiteral("recording"), on ? QStringLiteral("1") : QStringLiteral("0"));
    if (on) writeWaiting();
}

void RecordFile::setCurrentChild(const QString& name) {
    retake();
    if (!children_.contains(name) || leftAlone()) return;
    current_ = name;
    if (open_ || (QFileInfo::exists(file_) && open())) writeSetting(QStringLiteral("current"), name);
}

bool RecordFile::addChild(const QString& name) {
    retake();
    const QString n = name.trimmed();
    if (n.isEmpty() || children_.contains(n) || leftAlone()) return false;
    if (open_ || (QFileInfo::exists(file_) && open())) {
        QSqlQuery q(QSqlDatabase::database(connection_, false));
        q.prepare(QStringLiteral("INSERT INTO children(name) VALUES(?)"));
        q.addBindValue(n);
        if (!q.exec()) {
            judge(q.lastError());
            return false;
        }
    }
    children_ << n;
    return true;
}

bool RecordFile::renameChild(const QString& from, const QString& to) {
    retake();
    const QString n = to.trimmed();
    if (n.isEmpty() || !children_.contains(from) || children_.contains(n) || leftAlone()) return false;
    if (open_ || (QFileInfo::exists(file_) && open())) {
        QSqlQuery q(QSqlDatabase::database(connection_, false));
        q.prepare(QStringLiteral("UPDATE children SET name = ? WHERE name = ?"));
        q.addBindValue(n);
        q.addBindValue(from);
        if (!q.exec()) {
            judge(q.lastError());
            return false;
        }
    }
    children_[children_.indexOf(from)] = n;
    for (Waiting& w : waiting_) {
        if (w.child == from) w.child = n;
    }
    if (current_ == from) {
        current_ = n;
        writeSetting(QStringLiteral("current"), n);
    }
    return true;
}

bool RecordFile::changeChild(int child, const QStringList& statements, bool recount) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    Transaction change(db);
    if (!change.begun()) {
        judge(change.error());
        return false;
    }
    QSqlQuery q(db);
    for (const QString& statement : statements) {
        q.prepare(statement);
        for (qsizetype n = statement.count(u'?'); n > 0; --n) q.addBindValue(child);
        if (!q.exec()) {
            judge(q.lastError());
            return false;
        }
    }
    if (recount && !rebuildCounts(child)) return false;
    if (change.commit()) return true;
    judge(change.error());
    return false;
}

bool RecordFile::deleteRecords(const QString& child) {
    if (!children_.contains(child) || leftAlone()) return false;
    waiting_.removeIf([&child](const Waiting& w) { return w.child == child; });
    if (!open_ && !(QFileInfo::exists(file_) && open())) return !QFileInfo::exists(file_);
    // The goals stay: they are the parent's, as the name is.
    return changeChild(childId(child), childsRecords() + QStringList{QStringLiteral(
                                                             "UPDATE children SET sheets = 0, schedule_through = 0, "
                                                             "schedule_stale = 0 WHERE id = ?")});
}

bool RecordFile::removeChild(const QString& child) {
    if (!children_.contains(child) || children_.size() < 2 || leftAlone()) return false;
    if (open_ || (QFileInfo::exists(file_) && open())) {
        if (!changeChild(childId(child),
                         childsRecords() + QStringList{QStringLiteral("DELETE FROM practice_goals WHERE child = ?"),
                                                       QStringLiteral("DELETE FROM children WHERE id = ?")}))
            return false;
    }
    waiting_.removeIf([&child](const Waiting& w) { return w.child == child; });
    children_.removeAll(child);
    if (current_ == child) setCurrentChild(children_.first());
    return true;
}

bool RecordFile::deleteSheet(const QString& child, qint64 id) {
    if (!children_.contains(child) || leftAlone() || !(open_ || (QFileInfo::exists(file_) && open()))) return false;
    const int owner = childId(child);
    // Only a sheet of this child; its counts and its place in the schedule go with it.
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("SELECT 1 FROM sheets WHERE id = ? AND child = ?"));
    q.addBindValue(id);
    q.addBindValue(owner);
    if (!q.exec() || !q.next()) return false;
    q.finish();
    const QString sheet = QString::number(id);
    return changeChild(owner,
                       {QStringLiteral("DELETE FROM rows WHERE sheet = %1").arg(sheet),
                        QStringLiteral("DELETE FROM sheets WHERE id = %1").arg(sheet),
                        QStringLiteral("UPDATE children SET sheets = (SELECT count(*) FROM sheets WHERE "
                                       "child = ? AND correction = 0), schedule_through = 0, "
                                       "schedule_stale = 0 WHERE id = ?"),
                        QStringLiteral("DELETE FROM facts WHERE child = ?")},
                       true);
}

bool RecordFile::takeBackStamp(const QString& child, CheckCell cell) {
    retake();
    if (!children_.contains(child) || leftAlone() || !(open_ || (QFileInfo::exists(file_) && open()))) return false;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("DELETE FROM check_stamps WHERE child = ? AND dan = ? AND check_order = ?"));
    q.addBindValue(childId(child));
    q.addBindValue(cell.dan);
    q.addBindValue(int(cell.order));
    if (!q.exec()) {
        judge(q.lastError());
        return false;
    }
    return q.numRowsAffected() > 0;
}

bool RecordFile::setGoals(const QString& child, const PracticeGoals& goals) {
    retake();
    if (!children_.contains(child) || leftAlone() || !(open_ || (QFileInfo::exists(file_) && open()))) return false;
    const int id = childId(child);
    if (id < 0) return false;
    const PracticeGoals kept = withinRanges(goals);
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(
        QStringLiteral("INSERT OR REPLACE INTO practice_goals(child, grade, grid_ten, grid_twenty_five, grid_hundred, "
                       "dan_seconds, tooshi_seconds) VALUES(?, ?, ?, ?, ?, ?, ?)"));
    for (const QVariant& value : {QVariant(id), QVariant(kept.grade), QVariant(kept.gridGoalMilliseconds[0]),
                                  QVariant(kept.gridGoalMilliseconds[1]), QVariant(kept.gridGoalMilliseconds[2]),
                                  QVariant(kept.danSeconds), QVariant(kept.tooshiSeconds)})
        q.addBindValue(value);
    if (q.exec()) return true;
    judge(q.lastError());
    return false;
}

void RecordFile::record(const GradedSheet& sheet, const QDateTime& gradedAt) { recordMany({{sheet, gradedAt}}); }

void RecordFile::recordMany(const QList<std::pair<GradedSheet, QDateTime>>& sheets) {
    retake();
    if (!recording()) return;
    for (const auto& [sheet, at] : sheets) {
        const bool typed = std::any_of(sheet.rows.begin(), sheet.rows.end(),
                                       [](const SheetRow& r) { return !r.answer.trimmed().isEmpty(); });
        if (sheet.grading != Grading::Nothing && typed) waiting_.append({sheet, at, current_, std::nullopt});
    }
    writeWaiting();
}

void RecordFile::recordPractice(const PracticeRun& run, const QDateTime& finishedAt) {
    retake();
    if (!recording() || run.answers.isEmpty()) return;
    waiting_.append({.sheet = {}, .at = finishedAt, .child = current_, .run = run});
    writeWaiting();
}

// Writes the sheets waiting in memory, all in one transaction, committed before it
// returns; on failure they go on waiting.
void RecordFile::writeWaiting() {
    if (waiting_.isEmpty()) return;
    if (!open_ && !(QFileInfo::exists(file_) ? open() : makeFile())) {
        if (!leftAlone() && QCoreApplication::instance()) retry_.start(kRetryMilliseconds);
        return;
    }
    if (!recording_) {  // the file says the parent turned recording off
        waiting_.clear();
        return;
    }
    Outcome outcome = Outcome::Done;
    {
        // Taking the write lock first: a second program's commit then makes this wait
        // (up to kBusyMilliseconds), where a read turned write would fail at once.
        Transaction transaction(QSqlDatabase::database(connection_, false));
        if (!transaction.begun()) {
            outcome = judge(transaction.error());
        } else {
            for (const Waiting& w : std::as_const(waiting_)) {
                if ((outcome = insert(w)) != Outcome::Done) break;
            }
            if (outcome == Outcome::Done && transaction.commit()) {
                if (unchecked_) *unchecked_ += waiting_;
                waiting_.clear();
                problem_ = {};
                if (!network_.value_or(false) && ++commitsSinceCheckpoint_ >= kCommitsPerCheckpoint) checkpoint();
                return;
            }
            if (outcome == Outcome::Done) outcome = judge(transaction.error());
        }
    }
    if (outcome == Outcome::Retry && QCoreApplication::instance()) retry_.start(kRetryMilliseconds);
    if (outcome == Outcome::Damaged) {
        moveAside(QStringLiteral("unreadable"));
        if (makeFile()) writeWaiting();
    }
}

Outcome RecordFile::insert(const Waiting& w) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    int child = childId(w.child);
    QSqlQuery q(db);
    if (child < 0) {  // a child the file lost to a rename elsewhere: added again
        q.prepare(QStringLiteral("INSERT INTO children(name) VALUES(?)"));
        q.addBindValue(w.child);
        if (!q.exec()) return judge(q.lastError());
        child = q.lastInsertId().toInt();
    }
    if (w.run) return insertRun(child, *w.run, w.at);
    const GradedSheet& s = w.sheet;
    const bool attempt = s.grading == Grading::Attempt;
    const auto [answered, right] = answeredAndRight(s.rows);
    q.prepare(
        QStringLiteral("INSERT INTO sheets(child, at, utc_offset, day, kind, filled_by, step, milliseconds, "
                       "marked, right, correction) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(child);
    q.addBindValue(w.at.toMSecsSinceEpoch());
    q.addBindValue(w.at.offsetFromUtc());
    q.addBindValue(w.at.date().toString(Qt::ISODate));
    q.addBindValue(int(s.sheet));
    q.addBindValue(text(s.filledBy));
    q.addBindValue(s.step);
    q.addBindValue(s.milliseconds);
    q.addBindValue(answered);
    q.addBindValue(right);
    q.addBindValue(attempt ? 0 : 1);
    if (!q.exec()) return judge(q.lastError());
    const qint64 sheetId = q.lastInsertId().toLongLong();
    if (attempt) {
        q.prepare(QStringLiteral("UPDATE children SET sheets = sheets + 1 WHERE id = ?"));
        q.addBindValue(child);
        if (!q.exec()) return judge(q.lastError());
    }
    q.prepare(
        QStringLiteral("INSERT INTO rows(sheet, position, left, right, answer, mark, correct, milliseconds) "
                       "VALUES(?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < s.rows.size(); ++i) {
        const SheetRow& r = s.rows[i];
        q.addBindValue(sheetId);
        q.addBindValue(i);
        q.addBindValue(text(r.left));
        q.addBindValue(text(r.right));
        q.addBindValue(text(r.answer));
        q.addBindValue(text(r.mark));
        q.addBindValue(text(r.correct));
        q.addBindValue(r.milliseconds);
        if (!q.exec()) return judge(q.lastError());
    }
    return count(child, attemptsOf(s, w.at), w.at);
}

// A run, its answers and its stamp; its answers counted as a sheet's rows are.
Outcome RecordFile::insertRun(int child, const PracticeRun& run, const QDateTime& at) {
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(
        QStringLiteral("INSERT INTO practice_runs(child, at, utc_offset, day, kind, sheet, set_key, set_name, size, "
                       "top, side, milliseconds, wrong, oral, check_dan, check_order, passed) "
                       "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QVariant none(QMetaType::fromType<int>());  // NULL: no check
    for (const QVariant& value :
         {QVariant(child), QVariant(at.toMSecsSinceEpoch()), QVariant(at.offsetFromUtc()),
          QVariant(at.date().toString(Qt::ISODate)), QVariant(int(run.kind)), QVariant(int(run.sheet)),
          QVariant(text(run.set)), QVariant(text(run.setName)), QVariant(run.size), QVariant(numbersText(run.top)),
          QVariant(numbersText(run.side)), QVariant(run.milliseconds), QVariant(run.wrong), QVariant(run.oral ? 1 : 0),
          run.check ? QVariant(run.check->dan) : none, run.check ? QVariant(int(run.check->order)) : none,
          QVariant(run.passed ? 1 : 0)})
        q.addBindValue(value);
    if (!q.exec()) return judge(q.lastError());
    const qint64 runId = q.lastInsertId().toLongLong();
    q.prepare(
        QStringLiteral("INSERT INTO practice_answers(run, position, left, right, answer, mark, correct, milliseconds) "
                       "VALUES(?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < run.answers.size(); ++i) {
        const SheetRow& r = run.answers[i];
        for (const QVariant& value :
             {QVariant(runId), QVariant(i), QVariant(text(r.left)), QVariant(text(r.right)), QVariant(text(r.answer)),
              QVariant(text(r.mark)), QVariant(text(r.correct)), QVariant(r.milliseconds)})
            q.addBindValue(value);
        if (!q.exec()) return judge(q.lastError());
    }
    if (run.check && run.passed) {
        // A cell stamped stays as it was first stamped, until a parent takes it back.
        q.prepare(
            QStringLiteral("INSERT OR IGNORE INTO check_stamps(child, dan, check_order, passed_on, milliseconds) "
                           "VALUES(?, ?, ?, ?, ?)"));
        for (const QVariant& value : {QVariant(child), QVariant(run.check->dan), QVariant(int(run.check->order)),
                                      QVariant(at.date().toString(Qt::ISODate)), QVariant(run.milliseconds)})
            q.addBindValue(value);
        if (!q.exec()) return judge(q.lastError());
    }
    return count(child, attemptsOfRun(run.sheet, run.answers, at), at);
}

// Adds a sheet's attempts to their facts' counts and folds them into the schedule.
Outcome RecordFile::count(int child, QList<Attempt> attempts, const QDateTime& at) {
    if (attempts.isEmpty()) return Outcome::Done;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db), read(db), write(db);
    q.prepare(
        QStringLiteral("UPDATE children SET schedule_stale = schedule_stale OR schedule_through > ?, "
                       "schedule_through = max(schedule_through, ?) WHERE id = ?"));
    q.addBindValue(at.toMSecsSinceEpoch());
    q.addBindValue(at.toMSecsSinceEpoch());
    q.addBindValue(child);
    if (!q.exec()) return judge(q.lastError());
    // At one and the same time the right answer first, so that a miss on the sheet stands.
    std::stable_sort(attempts.begin(), attempts.end(),
                     [](const Attempt& a, const Attempt& b) { return a.right && !b.right; });
    read.prepare(
        QStringLiteral("SELECT attempts, wrong, last, recent, box, due, since, last_miss, last_practised, "
                       "last_right FROM facts WHERE child = ? AND kind = ? AND left = ? AND right = ?"));
    write.prepare(
        QStringLiteral("INSERT OR REPLACE INTO facts(child, kind, left, right, attempts, wrong, last, recent, "
                       "box, due, since, last_miss, last_practised, last_right) "
                       "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QDate day = at.date();
    for (const Attempt& a : std::as_const(attempts)) {
        for (const QVariant& key :
             {QVariant(child), QVariant(int(a.fact.kind)), QVariant(a.fact.left), QVariant(a.fact.right)})
            read.addBindValue(key);
        if (!read.exec()) return judge(read.lastError());
        review::FactState state{.fact = a.fact};
        QString last, recent;
        if (read.next()) {
            state = stateOf(a.fact, read, 4);
            last = read.value(2).toString();
            recent = read.value(3).toString();
        }
        read.finish();
        review::fold(state, day, a.right, at);
        last = (last + (a.right ? u'1' : u'0')).right(5);
        recent = (recent + recentEntry(day, a.right, a.milliseconds)).right(kRecentWidth * kRecentAttempts);
        for (const QVariant& value :
             {QVariant(child), QVariant(int(a.fact.kind)), QVariant(a.fact.left), QVariant(a.fact.right),
              QVariant(state.attempts), QVariant(state.misses), QVariant(last), QVariant(recent), QVariant(state.box),
              QVariant(isoDay(state.due)), QVariant(isoDay(state.since)),
              QVariant(state.lastMiss.isValid() ? state.lastMiss.toMSecsSinceEpoch() : qint64(-1)),
              QVariant(isoDay(state.lastPractised)), QVariant(state.lastRight ? 1 : 0)})
            write.addBindValue(value);
        if (!write.exec()) return judge(write.lastError());
    }
    return Outcome::Done;
}

// Works out every sheet's counts and every fact's again from the rows and the practice
// runs' answers, in the order of their times, as a file of an earlier version is stepped
// up.
bool RecordFile::rebuildCounts(int child) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery graded(db), rows(db), answers(db), update(db);
    graded.setForwardOnly(true);
    rows.setForwardOnly(true);
    answers.setForwardOnly(true);
    const bool runsKept = keepsPractice(db);
    const QString whose = child < 0 ? QString() : QStringLiteral("WHERE child = ?");
    QString sql = QStringLiteral("SELECT at, 0, id, child, utc_offset, kind, correction FROM sheets %1").arg(whose);
    if (runsKept)
        sql +=
            QStringLiteral(" UNION ALL SELECT at, 1, id, child, utc_offset, sheet, 0 FROM practice_runs %1").arg(whose);
    graded.prepare(sql + QStringLiteral(" ORDER BY 1, 2, 3"));
    if (child >= 0) {
        graded.addBindValue(child);
        if (runsKept) graded.addBindValue(child);
    }
    if (!graded.exec()) return false;
    rows.prepare(
        QStringLiteral("SELECT left, right, answer, mark, correct, milliseconds FROM rows WHERE sheet = ? "
                       "ORDER BY position"));
    if (runsKept)
        answers.prepare(
            QStringLiteral("SELECT left, right, answer, mark, correct, milliseconds FROM practice_answers "
                           "WHERE run = ? ORDER BY position"));
    update.prepare(QStringLiteral("UPDATE sheets SET marked = ?, right = ? WHERE id = ?"));
    while (graded.next()) {
        const bool run = graded.value(1).toInt() != 0;
        QSqlQuery& read = run ? answers : rows;
        GradedSheet sheet;
        sheet.sheet = Sheet(graded.value(5).toInt());
        sheet.grading = graded.value(6).toInt() == 0 ? Grading::Attempt : Grading::Correction;
        read.addBindValue(graded.value(2));
        if (!read.exec()) return false;
        while (read.next()) {
            sheet.rows << SheetRow{.left = read.value(0).toString(),
                                   .right = read.value(1).toString(),
                                   .answer = read.value(2).toString(),
                                   .mark = read.value(3).toString(),
                                   .correct = read.value(4).toString(),
                                   .milliseconds = read.value(5).toLongLong()};
        }
        const QDateTime at =
            QDateTime::fromMSecsSinceEpoch(graded.value(0).toLongLong(), Qt::OffsetFromUTC, graded.value(4).toInt());
        if (run) {
            if (count(graded.value(3).toInt(), attemptsOfRun(sheet.sheet, sheet.rows, at), at) != Outcome::Done)
                return false;
            continue;
        }
        const auto [answered, right] = answeredAndRight(sheet.rows);
        update.addBindValue(answered);
        update.addBindValue(right);
        update.addBindValue(graded.value(2));
        if (!update.exec()) return false;
        if (count(graded.value(3).toInt(), attemptsOf(sheet, at), at) != Outcome::Done) return false;
    }
    return true;
}

}  // namespace keisan::records
