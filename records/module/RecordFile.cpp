// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordFile.h"

#include "records/store/CsvWriter.h"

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
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <optional>

namespace keisan::records {
namespace {

Q_LOGGING_CATEGORY(recordLog, "keisan.records")

// SQLite's primary result codes, as Qt's driver gives them (QSqlError::nativeErrorCode).
constexpr int kBusy = 5, kLocked = 6, kReadOnly = 8, kIoError = 10, kCorrupt = 11, kFull = 13, kCantOpen = 14,
              kNotADatabase = 26;

// A second program holding the file waits this long for it before a write gives up; the
// sheet then waits in memory, and is tried again kRetryMilliseconds later.
constexpr int kBusyMilliseconds = 1000;
constexpr int kRetryMilliseconds = 2000;

// The log is copied into the file after this many sheets (a few hundred kilobytes).
constexpr int kCommitsPerCheckpoint = 50;

// Schema steps: step[v] takes a file of version v to v + 1. Version 0 is a file that
// holds nothing of ours yet (a new, empty database).
const QStringList kStepFromEmpty{
    QStringLiteral("CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID"),
    // A child, and the count of the child's sheets, kept as they are recorded.
    QStringLiteral("CREATE TABLE children(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, "
                   "sheets INTEGER NOT NULL DEFAULT 0)"),
    // A sheet: when (milliseconds since the epoch, UTC, and the offset of the local time
    // then), its local day, the window, what filled it, the time from the first input,
    // and the count of its marked rows and of those marked ○.
    QStringLiteral("CREATE TABLE sheets(id INTEGER PRIMARY KEY, child INTEGER NOT NULL, at INTEGER NOT NULL, "
                   "utc_offset INTEGER NOT NULL, day TEXT NOT NULL, kind INTEGER NOT NULL, filled_by TEXT NOT NULL, "
                   "step INTEGER NOT NULL, milliseconds INTEGER NOT NULL, marked INTEGER NOT NULL, "
                   "right INTEGER NOT NULL)"),
    QStringLiteral("CREATE INDEX sheets_by_day ON sheets(child, day, at)"),
    QStringLiteral("CREATE TABLE rows(sheet INTEGER NOT NULL, position INTEGER NOT NULL, left TEXT NOT NULL, "
                   "right TEXT NOT NULL, answer TEXT NOT NULL, mark TEXT NOT NULL, correct TEXT NOT NULL, "
                   "PRIMARY KEY(sheet, position)) WITHOUT ROWID"),
    // Each fact's counts so far, kept as sheets are recorded: the maps read these.
    QStringLiteral("CREATE TABLE facts(child INTEGER NOT NULL, kind INTEGER NOT NULL, left INTEGER NOT NULL, "
                   "right INTEGER NOT NULL, attempts INTEGER NOT NULL, wrong INTEGER NOT NULL, last TEXT NOT NULL, "
                   "seconds_per_row REAL NOT NULL, PRIMARY KEY(child, kind, left, right)) WITHOUT ROWID"),
};
// Version 2: a later grading of the same problems is kept as a correction, apart from
// the child's attempts; each row keeps its own time; a sheet's counts are of its answered
// rows; the facts' counts are those of core/Facts.h, their operands number texts, with
// each fact's latest few attempts (kRecentAttempts entries of kRecentWidth characters:
// the Julian day, 7 digits; 1 for right or 0; the row's milliseconds plus one, 9 digits,
// 0 when not known). The counts are worked out again from the rows (rebuildCounts()).
const QStringList kStepFromOne{
    QStringLiteral("ALTER TABLE sheets ADD COLUMN correction INTEGER NOT NULL DEFAULT 0"),
    QStringLiteral("ALTER TABLE rows ADD COLUMN milliseconds INTEGER NOT NULL DEFAULT -1"),
    QStringLiteral("DROP TABLE facts"),
    QStringLiteral("CREATE TABLE facts(child INTEGER NOT NULL, kind INTEGER NOT NULL, left TEXT NOT NULL, "
                   "right TEXT NOT NULL, attempts INTEGER NOT NULL, wrong INTEGER NOT NULL, last TEXT NOT NULL, "
                   "recent TEXT NOT NULL, PRIMARY KEY(child, kind, left, right)) WITHOUT ROWID"),
};
const QList<QStringList> kSteps{kStepFromEmpty, kStepFromOne};
static_assert(kSchemaVersion == 2, "a new version needs its step in kSteps");

constexpr int kRecentWidth = 17;
constexpr qint64 kLongestKept = 999999998;

QString recentEntry(const QDate& day, bool right, qint64 milliseconds) {
    const qint64 kept = milliseconds < 0 ? 0 : std::min(milliseconds, kLongestKept) + 1;
    return QStringLiteral("%1%2%3")
        .arg(day.toJulianDay(), 7, 10, QLatin1Char('0'))
        .arg(right ? QLatin1Char('1') : QLatin1Char('0'))
        .arg(kept, 9, 10, QLatin1Char('0'));
}

QList<RecentAttempt> recentAttempts(const QString& text) {
    QList<RecentAttempt> recent;
    for (qsizetype at = 0; at + kRecentWidth <= text.size(); at += kRecentWidth) {
        const qint64 kept = QStringView(text).mid(at + 8, 9).toLongLong();
        recent.append({.day = QDate::fromJulianDay(QStringView(text).mid(at, 7).toLongLong()),
                       .right = text[at + 7] == u'1',
                       .milliseconds = kept - 1});
    }
    return recent;
}

// A sheet's counts as the record keeps them: its answered rows, and those marked ○.
std::pair<int, int> answeredAndRight(const QList<SheetRow>& rows) {
    int answered = 0, right = 0;
    for (const SheetRow& row : rows) {
        if (!isAnswered(row)) continue;
        ++answered;
        if (row.mark == rightMark()) ++right;
    }
    return {answered, right};
}

int errorCode(const QSqlError& error) { return error.nativeErrorCode().toInt(); }

// A text as the file keeps it: never NULL, an empty text for none.
QString text(const QString& t) { return t.isNull() ? QStringLiteral("") : t; }

// What the first bytes of the file say: nothing wrong, or why it cannot be a whole
// database. A database is "SQLite format 3" and at least as long as its header says,
// unless a write-ahead log beside it holds pages still to be copied in.
QString headerFault(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return {};  // opening says why
    const qint64 size = in.size();
    if (size == 0) return {};  // a new, empty database
    const QByteArray header = in.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return QStringLiteral("not a database");
    auto number = [&header](int at, int bytes) {
        quint32 value = 0;
        for (int i = 0; i < bytes; ++i) value = value << 8 | quint8(header[at + i]);
        return value;
    };
    const qint64 pageSize = number(16, 2) == 1 ? 65536 : number(16, 2);
    const quint32 pages = number(28, 4);
    const bool pagesValid = number(24, 4) == number(92, 4);
    const QFileInfo wal(file + QStringLiteral("-wal"));
    if (pagesValid && pages > 0 && qint64(pages) * pageSize > size && (!wal.exists() || wal.size() == 0))
        return QStringLiteral("shorter than its header says");
    return {};
}

QString folderOf(const QString& file) { return QFileInfo(file).absolutePath(); }

}  // namespace

RecordFile::RecordFile(const QString& file)
    : file_(file), connection_(QStringLiteral("keisan-records-") + QUuid::createUuid().toString(QUuid::Id128)) {
    // A file that cannot be opened now was made by turning recording on: sheets wait
    // for it, and are dropped if it turns out the parent has turned recording off.
    if (QFileInfo::exists(file_) && !open() && !newer_) recording_ = true;
    retry_.setSingleShot(true);
    QObject::connect(&retry_, &QTimer::timeout, &retry_, [this] { writeWaiting(); });
}

RecordFile::~RecordFile() {
    if (checkpointer_) checkpointer_->wait();
    close();
    QSqlDatabase::removeDatabase(connection_);
}

// Copies the log's pages into the file on a connection of its own, in its own thread;
// the program's connection goes on committing meanwhile.
void RecordFile::checkpoint() {
    if (checkpointer_ && !checkpointer_->isFinished()) return;
    commitsSinceCheckpoint_ = 0;
    if (checkpointer_) checkpointer_->wait();
    checkpointer_.reset(QThread::create([file = file_, name = connection_ + QStringLiteral("-checkpoint")] {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyMilliseconds));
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

void RecordFile::close() {
    if (QSqlDatabase::contains(connection_)) QSqlDatabase::database(connection_, false).close();
    open_ = false;
}

// Opens the file and steps its schema up; false, with the problem said, when it cannot
// be used now. A damaged file is moved aside and a fresh one made.
bool RecordFile::open() {
    if (open_) return true;
    if (newer_) return false;
    if (const QString fault = headerFault(file_); !fault.isEmpty()) {
        moveAside(fault);
        return makeFile();
    }
    QSqlDatabase db = QSqlDatabase::contains(connection_)
                          ? QSqlDatabase::database(connection_, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(file_);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyMilliseconds));
    if (!db.open()) {
        judge(db.lastError());
        close();
        return false;
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
        const Outcome outcome = judge(q.lastError());
        q = QSqlQuery();
        close();
        if (outcome == Outcome::Damaged) {
            moveAside(QStringLiteral("unreadable"));
            return makeFile();
        }
        return false;
    }
    const int version = q.value(0).toInt();
    q = QSqlQuery();
    if (version > kSchemaVersion) {
        // A later program's file: read nothing more, write nothing at all.
        close();
        newer_ = true;
        problem_ = QStringLiteral(
            "記録のファイルがこのけいさんより新しい版で作られているので、"
            "けいさんを新しい版にしてください。");
        qCWarning(recordLog, "%s has schema version %d, newer than %d; recording is off", qPrintable(file_), version,
                  kSchemaVersion);
        return false;
    }
    QSqlQuery pragma(db);
    // Commits go to the log; the log is copied into the file by a thread of its own
    // (checkpoint()), so that a sheet recorded never waits for that copy.
    if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL")) ||
        !pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL")) ||
        !pragma.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0")) || !stepSchema(version)) {
        const Outcome outcome = judge(pragma.lastError().isValid() ? pragma.lastError() : db.lastError());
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
    if (open_) problem_.clear();
    return open_;
}

// Steps a file of the given version up to this program's, each step one transaction.
bool RecordFile::stepSchema(int from) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    for (int version = from; version < kSchemaVersion; ++version) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) return false;
        bool ok = true;
        for (const QString& statement : kSteps[version]) ok = ok && q.exec(statement);
        if (version == 1) ok = ok && rebuildCounts();
        ok = ok && q.exec(QStringLiteral("PRAGMA user_version=%1").arg(version + 1));
        if (!ok || !q.exec(QStringLiteral("COMMIT"))) {
            qCWarning(recordLog, "stepping %s from version %d failed: %s", qPrintable(file_), version,
                      qPrintable(q.lastError().text()));
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    return true;
}

// Makes the folder (0700) and the file (0600), then opens it as a new record holding
// the children and the setting known so far.
bool RecordFile::makeFile() {
    const QString folder = folderOf(file_);
    // A folder of the record's own is the user's alone; one that was there stays as it was.
    const bool madeFolder = !QFileInfo::exists(folder);
    if (!QDir().mkpath(folder)) {
        problem_ = QStringLiteral("記録のフォルダ %1 を作れないので、書きこめるようにしてください。").arg(folder);
        return false;
    }
    if (madeFolder) ::chmod(QFile::encodeName(folder).constData(), 0700);
    const int fd = ::open(QFile::encodeName(file_).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int why = errno;
        problem_ =
            why == ENOSPC
                ? QStringLiteral("ディスクがいっぱいで記録を書きこめないので、ディスクに空きを作ってください。")
                : QStringLiteral("記録のフォルダ %1 に書きこめないので、書きこめるようにしてください。").arg(folder);
        return false;
    }
    ::fchmod(fd, 0600);
    ::close(fd);
    const bool wasRecording = recording_;
    if (!open()) return false;
    bool ok = writeChildren();
    ok = writeSetting(QStringLiteral("current"), current_) && ok;
    ok = writeSetting(QStringLiteral("recording"), wasRecording ? QStringLiteral("1") : QStringLiteral("0")) && ok;
    recording_ = wasRecording;
    return ok;
}

// Moves the damaged file (and its log) aside, named with the date and time; nothing of
// it is deleted.
void RecordFile::moveAside(const QString& why) {
    close();
    const QFileInfo info(file_);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString aside;
    for (int n = 1;; ++n) {
        aside = info.dir().filePath(info.completeBaseName() + QStringLiteral("-damaged-") + stamp +
                                    (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) + u'.' + info.suffix());
        if (!QFileInfo::exists(aside)) break;
    }
    if (!QFile::rename(file_, aside)) {
        problem_ = QStringLiteral("記録のファイルがこわれていて、わきに移すこともできないので、%1 を確かめてください。")
                       .arg(folderOf(file_));
        newer_ = true;  // touch it no more
        return;
    }
    for (const char* log : {"-wal", "-shm"}) {
        if (QFileInfo::exists(file_ + QLatin1String(log)))
            QFile::rename(file_ + QLatin1String(log), aside + QLatin1String(log));
    }
    qCWarning(recordLog, "%s was damaged (%s); it is now %s, and a new record begins", qPrintable(file_),
              qPrintable(why), qPrintable(aside));
    movedAside_ = QStringLiteral("記録のファイルがこわれていたので %1 として残し、新しいファイルに記録しています。")
                      .arg(QFileInfo(aside).fileName());
    // The damaged file was a record the parent kept: recording goes on in the new one.
    recording_ = true;
}

// What a failed statement means: try again later (the problem said), or the file is
// damaged.
RecordFile::Outcome RecordFile::judge(const QSqlError& error) {
    const int code = errorCode(error);
    qCWarning(recordLog, "%s: %s (%d)", qPrintable(file_), qPrintable(error.text()), code);
    switch (code) {
    case kCorrupt:
    case kNotADatabase: return Outcome::Damaged;
    case kFull:
        problem_ = QStringLiteral("ディスクがいっぱいで記録を書きこめないので、ディスクに空きを作ってください。");
        break;
    case kBusy:
    case kLocked:
        problem_ = QStringLiteral(
            "ほかのけいさんが記録のファイルを使っているので、しばらくしてからもう一度ためしてください。");
        break;
    case kReadOnly:
    case kCantOpen:
        problem_ =
            QStringLiteral("記録のフォルダ %1 に書きこめないので、書きこめるようにしてください。").arg(folderOf(file_));
        break;
    case kIoError:
    default:
        problem_ = QStringLiteral("記録のファイル %1 を読み書きできないので、ディスクを確かめてください。").arg(file_);
        break;
    }
    return Outcome::Retry;
}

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
    if (q.lastError().isValid() && judge(q.lastError()) == Outcome::Damaged) {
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
    if (newer_) return;
    recording_ = on;
    if (!open_ && !(QFileInfo::exists(file_) ? open() : on && makeFile())) return;
    writeSetting(QStringLiteral("recording"), on ? QStringLiteral("1") : QStringLiteral("0"));
    if (on) writeWaiting();
}

void RecordFile::setCurrentChild(const QString& name) {
    if (!children_.contains(name) || newer_) return;
    current_ = name;
    if (open_ || (QFileInfo::exists(file_) && open())) writeSetting(QStringLiteral("current"), name);
}

bool RecordFile::addChild(const QString& name) {
    const QString n = name.trimmed();
    if (n.isEmpty() || children_.contains(n) || newer_) return false;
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
    const QString n = to.trimmed();
    if (n.isEmpty() || !children_.contains(from) || children_.contains(n) || newer_) return false;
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

bool RecordFile::deleteRecords(const QString& child) {
    if (!children_.contains(child) || newer_) return false;
    waiting_.removeIf([&child](const Waiting& w) { return w.child == child; });
    if (!open_ && !(QFileInfo::exists(file_) && open())) return !QFileInfo::exists(file_);
    const int id = childId(child);
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        judge(q.lastError());
        return false;
    }
    bool ok = true;
    for (const QString& statement :
         {QStringLiteral("DELETE FROM rows WHERE sheet IN (SELECT id FROM sheets WHERE child = ?)"),
          QStringLiteral("DELETE FROM sheets WHERE child = ?"), QStringLiteral("DELETE FROM facts WHERE child = ?"),
          QStringLiteral("UPDATE children SET sheets = 0 WHERE id = ?")}) {
        q.prepare(statement);
        q.addBindValue(id);
        ok = ok && q.exec();
    }
    if (ok && q.exec(QStringLiteral("COMMIT"))) return true;
    judge(q.lastError());
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    return false;
}

void RecordFile::record(const GradedSheet& sheet, const QDateTime& gradedAt) { recordMany({{sheet, gradedAt}}); }

void RecordFile::recordMany(const QList<std::pair<GradedSheet, QDateTime>>& sheets) {
    if (!recording()) return;
    for (const auto& [sheet, at] : sheets) {
        const bool typed = std::any_of(sheet.rows.begin(), sheet.rows.end(),
                                       [](const SheetRow& r) { return !r.answer.trimmed().isEmpty(); });
        if (sheet.grading != Grading::Nothing && typed) waiting_.append({sheet, at, current_});
    }
    writeWaiting();
}

// Writes the sheets waiting in memory, all in one transaction, committed before it
// returns; on failure they go on waiting.
void RecordFile::writeWaiting() {
    if (waiting_.isEmpty()) return;
    if (!open_ && !(QFileInfo::exists(file_) ? open() : makeFile())) {
        if (!newer_ && QCoreApplication::instance()) retry_.start(kRetryMilliseconds);
        return;
    }
    if (!recording_) {  // the file says the parent turned recording off
        waiting_.clear();
        return;
    }
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    // Taking the write lock first: a second program's commit then makes this wait (up
    // to kBusyMilliseconds), where a read turned write would fail at once.
    QSqlQuery transaction(db);
    if (!transaction.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        if (judge(transaction.lastError()) == Outcome::Damaged) {
            transaction = QSqlQuery();
            moveAside(QStringLiteral("unreadable"));
            if (makeFile()) writeWaiting();
        } else if (QCoreApplication::instance()) {
            retry_.start(kRetryMilliseconds);
        }
        return;
    }
    Outcome outcome = Outcome::Done;
    for (const Waiting& w : std::as_const(waiting_)) {
        if ((outcome = insert(w)) != Outcome::Done) break;
    }
    if (outcome == Outcome::Done && transaction.exec(QStringLiteral("COMMIT"))) {
        waiting_.clear();
        problem_.clear();
        if (++commitsSinceCheckpoint_ >= kCommitsPerCheckpoint) checkpoint();
        return;
    }
    if (outcome == Outcome::Done) outcome = judge(transaction.lastError());
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    transaction = QSqlQuery();
    if (outcome == Outcome::Retry && QCoreApplication::instance()) retry_.start(kRetryMilliseconds);
    if (outcome == Outcome::Damaged) {
        moveAside(QStringLiteral("unreadable"));
        if (makeFile()) writeWaiting();
    }
}

RecordFile::Outcome RecordFile::insert(const Waiting& w) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    int child = childId(w.child);
    QSqlQuery q(db);
    if (child < 0) {  // a child the file lost to a rename elsewhere: added again
        q.prepare(QStringLiteral("INSERT INTO children(name) VALUES(?)"));
        q.addBindValue(w.child);
        if (!q.exec()) return judge(q.lastError());
        child = q.lastInsertId().toInt();
    }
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
    return count(child, attemptsOf(s, w.at));
}

// Adds the attempts to their facts' counts.
RecordFile::Outcome RecordFile::count(int child, const QList<Attempt>& attempts) {
    if (attempts.isEmpty()) return Outcome::Done;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("INSERT INTO facts(child, kind, left, right, attempts, wrong, last, recent) "
                             "VALUES(?, ?, ?, ?, 1, ?, ?, ?) ON CONFLICT(child, kind, left, right) DO UPDATE SET "
                             "attempts = attempts + 1, wrong = wrong + excluded.wrong, "
                             "last = substr(last || excluded.last, -5), recent = substr(recent || excluded.recent, %1)")
                  .arg(-kRecentWidth * kRecentAttempts));
    for (const Attempt& a : attempts) {
        q.addBindValue(child);
        q.addBindValue(int(a.fact.kind));
        q.addBindValue(a.fact.left);
        q.addBindValue(a.fact.right);
        q.addBindValue(a.right ? 0 : 1);
        q.addBindValue(a.right ? QStringLiteral("1") : QStringLiteral("0"));
        q.addBindValue(recentEntry(a.at.date(), a.right, a.milliseconds));
        if (!q.exec()) return judge(q.lastError());
    }
    return Outcome::Done;
}

// Works out every sheet's counts and every fact's again from the rows, as a file of an
// earlier version is stepped up.
bool RecordFile::rebuildCounts() {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery sheets(db), rows(db), update(db);
    sheets.setForwardOnly(true);
    rows.setForwardOnly(true);
    if (!sheets.exec(QStringLiteral("SELECT id, child, at, utc_offset, kind, correction FROM sheets ORDER BY at, id")))
        return false;
    rows.prepare(
        QStringLiteral("SELECT left, right, answer, mark, correct, milliseconds FROM rows WHERE sheet = ? "
                       "ORDER BY position"));
    update.prepare(QStringLiteral("UPDATE sheets SET marked = ?, right = ? WHERE id = ?"));
    while (sheets.next()) {
        GradedSheet sheet;
        sheet.sheet = Sheet(sheets.value(4).toInt());
        sheet.grading = sheets.value(5).toInt() == 0 ? Grading::Attempt : Grading::Correction;
        rows.addBindValue(sheets.value(0));
        if (!rows.exec()) return false;
        while (rows.next()) {
            sheet.rows << SheetRow{.left = rows.value(0).toString(),
                                   .right = rows.value(1).toString(),
                                   .answer = rows.value(2).toString(),
                                   .mark = rows.value(3).toString(),
                                   .correct = rows.value(4).toString(),
                                   .milliseconds = rows.value(5).toLongLong()};
        }
        const auto [answered, right] = answeredAndRight(sheet.rows);
        update.addBindValue(answered);
        update.addBindValue(right);
        update.addBindValue(sheets.value(0));
        if (!update.exec()) return false;
        const QDateTime at =
            QDateTime::fromMSecsSinceEpoch(sheets.value(2).toLongLong(), Qt::OffsetFromUTC, sheets.value(3).toInt());
        if (count(sheets.value(1).toInt(), attemptsOf(sheet, at)) != Outcome::Done) return false;
    }
    return true;
}

ChildSummary RecordFile::summary(const QString& child, const QDate& today) const {
    ChildSummary summary;
    summary.child = child;
    summary.today = today;
    for (int k = 0; k < kMappedKindCount; ++k) summary.maps[k].kind = FactKind(k);
    for (int i = 34; i >= 0; --i) summary.lastFiveWeeks.append(Day{.date = today.addDays(-i)});
    const int id = childId(child);
    if (id < 0) return summary;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);

    q.prepare(
        QStringLiteral("SELECT kind, left, right, attempts, wrong, last, recent FROM facts "
                       "WHERE child = ? AND kind < ?"));
    q.addBindValue(id);
    q.addBindValue(kMappedKindCount);
    if (q.exec()) {
        while (q.next()) {
            const int kind = q.value(0).toInt();
            if (kind < 0 || kind >= kMappedKindCount) continue;
            FactStats stats;
            for (QChar c : q.value(5).toString()) stats.lastAttempts << (c == u'1');
            stats.recent = recentAttempts(q.value(6).toString());
            stats.attempts = q.value(3).toInt();
            stats.wrong = q.value(4).toInt();
            summary.maps[kind].facts.insert(Fact{FactKind(kind), q.value(1).toString(), q.value(2).toString()}, stats);
        }
    }

    const QString from35 = today.addDays(-34).toString(Qt::ISODate);
    const QString from30 = today.addDays(-29).toString(Qt::ISODate);
    const QString until = today.toString(Qt::ISODate);
    q.prepare(
        QStringLiteral("SELECT day, at, utc_offset, kind, marked, right, milliseconds FROM sheets "
                       "WHERE child = ? AND day >= ? AND day <= ? AND correction = 0 ORDER BY day, at"));
    q.addBindValue(id);
    q.addBindValue(from35);
    q.addBindValue(until);
    if (q.exec()) {
        while (q.next()) {
            const QDate day = QDate::fromString(q.value(0).toString(), Qt::ISODate);
            const int index = int(today.addDays(-34).daysTo(day));
            const int rows = q.value(4).toInt(), right = q.value(5).toInt();
            if (index >= 0 && index < summary.lastFiveWeeks.size()) {
                Day& d = summary.lastFiveWeeks[index];
                ++d.sheets;
                d.rows += rows;
                d.right += right;
            }
            if (day < today.addDays(-29)) continue;
            const qint64 ms = q.value(6).toLongLong();
            summary.lastThirtyDays.append(SheetPoint{
                .gradedAt =
                    QDateTime::fromMSecsSinceEpoch(q.value(1).toLongLong(), Qt::OffsetFromUTC, q.value(2).toInt()),
                .sheet = Sheet(q.value(3).toInt()),
                .rows = rows,
                .right = right,
                .secondsPerRow = ms >= 0 && rows > 0 ? ms / 1000.0 / rows : -1,
            });
        }
    }
    std::stable_sort(summary.lastThirtyDays.begin(), summary.lastThirtyDays.end(),
                     [](const SheetPoint& a, const SheetPoint& b) { return a.gradedAt < b.gradedAt; });

    // The facts most often wrong in the last thirty days.
    q.prepare(
        QStringLiteral("SELECT s.at, s.kind, r.left, r.right, r.answer, r.mark, r.correct FROM sheets s "
                       "JOIN rows r ON r.sheet = s.id WHERE s.child = ? AND s.day >= ? AND s.day <= ? "
                       "AND s.correction = 0 AND s.kind <> ?"));
    q.addBindValue(id);
    q.addBindValue(from30);
    q.addBindValue(until);
    q.addBindValue(int(Sheet::Division));
    if (q.exec()) {
        QHash<Fact, Weakness> byFact;
        while (q.next()) {
            const SheetRow row{.left = q.value(2).toString(),
                               .right = q.value(3).toString(),
                               .answer = q.value(4).toString(),
                               .mark = q.value(5).toString(),
                               .correct = q.value(6).toString()};
            const std::optional<Attempt> attempt = attemptOf(Sheet(q.value(1).toInt()), row, {});
            if (!attempt) continue;
            Weakness& w = byFact[attempt->fact];
            w.fact = attempt->fact;
            w.wrong += attempt->right ? 0 : 1;
            ++w.attempts;
        }
        for (const Weakness& w : std::as_const(byFact)) {
            if (w.wrong > 0) summary.missedLately.append(w);
        }
        std::sort(summary.missedLately.begin(), summary.missedLately.end(), [](const Weakness& a, const Weakness& b) {
            if (a.wrong != b.wrong) return a.wrong > b.wrong;
            if (a.attempts != b.attempts) return a.attempts < b.attempts;
            return factBefore(a.fact, b.fact);
        });
        if (summary.missedLately.size() > 10) summary.missedLately.resize(10);
    }

    q.prepare(QStringLiteral("SELECT sheets FROM children WHERE id = ?"));
    q.addBindValue(id);
    if (q.exec() && q.next()) summary.sheetsEver = q.value(0).toInt();
    return summary;
}

bool RecordFile::writeCsv(const QString& child, const QString& path, QString* why) const {
    auto fail = [why](const QString& text) {
        if (why) *why = text;
        return false;
    };
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("%1 に保存できないので、ほかのフォルダを選んでください。").arg(path));
    CsvWriter csv(out);
    const int id = childId(child);
    if (id >= 0) {
        QSqlQuery q(QSqlDatabase::database(connection_, false));
        q.setForwardOnly(true);
        q.prepare(QStringLiteral(
            "SELECT s.id, s.at, s.utc_offset, s.kind, s.filled_by, s.correction, s.milliseconds, s.marked, s.right, "
            "r.position, r.left, r.right, r.answer, r.mark, r.correct, r.milliseconds FROM sheets s "
            "JOIN rows r ON r.sheet = s.id WHERE s.child = ? ORDER BY s.at, s.id, r.position"));
        q.addBindValue(id);
        if (!q.exec()) {
            out.cancelWriting();
            return fail(QStringLiteral("記録を読めなかったので、もう一度ためしてください。"));
        }
        while (q.next()) {
            csv.write(child, {.sheetNumber = q.value(0).toLongLong(),
                              .gradedAt = QDateTime::fromMSecsSinceEpoch(q.value(1).toLongLong(), Qt::OffsetFromUTC,
                                                                         q.value(2).toInt()),
                              .sheet = Sheet(q.value(3).toInt()),
                              .filledBy = q.value(4).toString(),
                              .correction = q.value(5).toInt() != 0,
                              .sheetMilliseconds = q.value(6).toLongLong(),
                              .marked = q.value(7).toInt(),
                              .right = q.value(8).toInt(),
                              .position = q.value(9).toInt(),
                              .row = {.left = q.value(10).toString(),
                                      .right = q.value(11).toString(),
                                      .answer = q.value(12).toString(),
                                      .mark = q.value(13).toString(),
                                      .correct = q.value(14).toString(),
                                      .milliseconds = q.value(15).toLongLong()}});
        }
    }
    if (!csv.ok() || out.error() != QFileDevice::NoError || !out.commit()) {
        const bool full = out.error() == QFileDevice::ResourceError;
        return fail(full ? QStringLiteral("ディスクがいっぱいで保存できないので、ディスクに空きを作ってください。")
                         : QStringLiteral("%1 に保存できないので、ほかのフォルダを選んでください。").arg(path));
    }
    return true;
}

// Read on a connection made for the call, in the calling thread: the program's own
// connection belongs to the main thread. Every sheet's rows, the sheets in the order of
// their times, each read as grading left it.
QList<Attempt> RecordFile::attempts(const QString& child) const {
    static QAtomicInteger<int> calls;
    const QString name = QStringLiteral("%1-attempts-%2").arg(connection_).arg(calls.fetchAndAddRelaxed(1));
    QList<Attempt> all;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file_);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyMilliseconds));
        if (QFileInfo::exists(file_) && !newer_ && db.open()) {
            // The sheets first, each with its local time worked out once; then their rows
            // in the order of the sheets' ids, which is the rows' own order.
            struct Graded {
                qint64 id;
                QDateTime at;
                Sheet sheet;
            };
            QList<Graded> sheets;
            db.transaction();  // both reads see the record as it stood at the first
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.prepare(
                QStringLiteral("SELECT s.id, s.at, s.kind FROM children c JOIN sheets s ON s.child = c.id "
                               "WHERE c.name = ? AND s.kind <> ? AND s.correction = 0 ORDER BY s.id"));
            q.addBindValue(child);
            q.addBindValue(int(Sheet::Division));
            bool read = q.exec();
            while (read && q.next()) {
                sheets.append({.id = q.value(0).toLongLong(),
                               .at = QDateTime::fromMSecsSinceEpoch(q.value(1).toLongLong(), Qt::LocalTime),
                               .sheet = Sheet(q.value(2).toInt())});
            }
            if (read && !sheets.isEmpty()) {
                q.prepare(QStringLiteral(
                    "SELECT r.sheet, r.left, r.right, r.answer, r.mark, r.correct, r.milliseconds "
                    "FROM children c JOIN sheets s ON s.child = c.id JOIN rows r ON r.sheet = s.id "
                    "WHERE c.name = ? AND s.kind <> ? AND s.correction = 0 ORDER BY r.sheet, r.position"));
                q.addBindValue(child);
                q.addBindValue(int(Sheet::Division));
                read = q.exec();
                qsizetype at = 0;
                GradedSheet sheet;
                const auto flush = [&] {
                    if (!sheet.rows.isEmpty()) all << attemptsOf(sheet, sheets[at].at);
                    sheet.rows.clear();
                };
                while (read && q.next()) {
                    const qint64 id = q.value(0).toLongLong();
                    if (id != sheets[at].id) {
                        flush();
                        while (at + 1 < sheets.size() && sheets[at].id < id) ++at;
                        if (sheets[at].id != id) continue;
                    }
                    sheet.sheet = sheets[at].sheet;
                    sheet.rows << SheetRow{.left = q.value(1).toString(),
                                           .right = q.value(2).toString(),
                                           .answer = q.value(3).toString(),
                                           .mark = q.value(4).toString(),
                                           .correct = q.value(5).toString(),
                                           .milliseconds = q.value(6).toLongLong()};
                }
                flush();
            }
            q.finish();
            db.commit();
            if (!read)
                qCWarning(recordLog, "reading the answers of %s: %s", qPrintable(child),
                          qPrintable(q.lastError().text()));
        }
    }
    QSqlDatabase::removeDatabase(name);
    return all;
}

}  // namespace keisan::records
