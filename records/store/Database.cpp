// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/store/Database.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlQuery>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace keisan::records {
namespace {

Q_LOGGING_CATEGORY(databaseLog, "keisan.records")

// SQLite's primary result codes, as Qt's driver gives them (QSqlError::nativeErrorCode).
constexpr int kBusy = 5, kLocked = 6, kReadOnly = 8, kIoError = 10, kCorrupt = 11, kFull = 13, kCantOpen = 14,
              kNotADatabase = 26;

// Schema steps: step[v] takes a file of version v to v + 1. Version 0 is a file that
// holds nothing of ours yet (a new, empty database).
const QStringList kStepFromEmpty{
    QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId),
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
    // A fact's counts, and where it stands in にがて's schedule (core/ReviewSchedule.h,
    // folded in as sheets are graded): its box, due day and day in the box (ISO dates, ''
    // when known), its latest miss (milliseconds since the epoch, -1 for none), the day of
    // its latest attempt and whether that was right.
    QStringLiteral("CREATE TABLE facts(child INTEGER NOT NULL, kind INTEGER NOT NULL, left TEXT NOT NULL, "
                   "right TEXT NOT NULL, attempts INTEGER NOT NULL, wrong INTEGER NOT NULL, last TEXT NOT NULL, "
                   "recent TEXT NOT NULL, box INTEGER NOT NULL, due TEXT NOT NULL, since TEXT NOT NULL, "
                   "last_miss INTEGER NOT NULL, last_practised TEXT NOT NULL, last_right INTEGER NOT NULL, "
                   "PRIMARY KEY(child, kind, left, right)) WITHOUT ROWID"),
    // The latest grading folded into the schedule; a sheet graded before it (a clock set
    // back) makes the kept schedule stale, to be worked out from the rows.
    QStringLiteral("ALTER TABLE children ADD COLUMN schedule_through INTEGER NOT NULL DEFAULT 0"),
    QStringLiteral("ALTER TABLE children ADD COLUMN schedule_stale INTEGER NOT NULL DEFAULT 0"),
};
// Version 3: practice against the clock. A finished run (a grid or a stack of cards) as
// a sheet is kept: when, its local day, its kind and the sheet whose facts it drills, the
// grid or stack it was (a key that stays the same, and its name), its size, a grid's
// orderings (the numbers joined by commas), its time and count of ×, whether a parent
// marked it aloud, and for a check its cell (its 段, 0 for とおし, and order; NULL for no
// check) and whether it passed. Its answers as a sheet's rows, in the order given. The
// stamps of each child's 検定表, and the goals a parent set for the child.
const QStringList kStepFromTwo{
    QStringLiteral("CREATE TABLE practice_runs(id INTEGER PRIMARY KEY, child INTEGER NOT NULL, at INTEGER NOT NULL, "
                   "utc_offset INTEGER NOT NULL, day TEXT NOT NULL, kind INTEGER NOT NULL, sheet INTEGER NOT NULL, "
                   "set_key TEXT NOT NULL, set_name TEXT NOT NULL, size INTEGER NOT NULL, top TEXT NOT NULL, "
                   "side TEXT NOT NULL, milliseconds INTEGER NOT NULL, wrong INTEGER NOT NULL, "
                   "oral INTEGER NOT NULL, check_dan INTEGER, check_order INTEGER, passed INTEGER NOT NULL)"),
    QStringLiteral("CREATE INDEX practice_by_kind ON practice_runs(child, kind, at)"),
    // A best time is one step down this index.
    QStringLiteral("CREATE INDEX practice_by_set ON practice_runs(child, set_key, milliseconds)"),
    QStringLiteral("CREATE TABLE practice_answers(run INTEGER NOT NULL, position INTEGER NOT NULL, "
                   "left TEXT NOT NULL, right TEXT NOT NULL, answer TEXT NOT NULL, mark TEXT NOT NULL, "
                   "correct TEXT NOT NULL, milliseconds INTEGER NOT NULL, PRIMARY KEY(run, position)) WITHOUT ROWID"),
    QStringLiteral("CREATE TABLE check_stamps(child INTEGER NOT NULL, dan INTEGER NOT NULL, "
                   "check_order INTEGER NOT NULL, passed_on TEXT NOT NULL, milliseconds INTEGER NOT NULL, "
                   "PRIMARY KEY(child, dan, check_order)) WITHOUT ROWID"),
    // A grid goal of -1 is the default for the 学年.
    QStringLiteral("CREATE TABLE practice_goals(child INTEGER PRIMARY KEY, grade INTEGER NOT NULL, "
                   "grid_ten INTEGER NOT NULL, grid_twenty_five INTEGER NOT NULL, grid_hundred INTEGER NOT NULL, "
                   "dan_seconds INTEGER NOT NULL, tooshi_seconds INTEGER NOT NULL)"),
};
const QList<QStringList> kSteps{kStepFromEmpty, kStepFromOne, kStepFromTwo};
static_assert(kSchemaVersion == 3, "a new version needs its step in kSteps");
// The step whose counts are worked out again from the rows.
constexpr int kRecountFrom = 1;

constexpr qint64 kLongestKept = 999999998;

}  // namespace

std::optional<Owner> ownerOf(QSqlDatabase db, int* version, QSqlError* error) {
    QSqlQuery q(db);
    const auto number = [&q, error](const QString& pragma) -> std::optional<qint64> {
        if (q.exec(pragma) && q.next()) return q.value(0).toLongLong();
        *error = q.lastError();
        return std::nullopt;
    };
    const std::optional<qint64> id = number(QStringLiteral("PRAGMA application_id"));
    const std::optional<qint64> user = number(QStringLiteral("PRAGMA user_version"));
    if (!id || !user) return std::nullopt;
    *version = int(*user);
    if (quint32(*id) == kApplicationId) return Owner::Ours;
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        *error = q.lastError();
        return std::nullopt;
    }
    QStringList tables;
    while (q.next()) tables << q.value(0).toString();
    if (*id == 0 && *version == 0 && tables.isEmpty()) return Owner::Empty;
    // A record from before the mark: a version of ours, and our tables.
    const bool ourTables =
        std::ranges::all_of(QStringList{QStringLiteral("settings"), QStringLiteral("children"),
                                        QStringLiteral("sheets"), QStringLiteral("rows"), QStringLiteral("facts")},
                            [&tables](const QString& table) { return tables.contains(table); });
    if (*id == 0 && *version >= 1 && *version <= kSchemaVersion && ourTables) return Owner::Ours;
    return Owner::Stranger;
}

// What the first bytes of the file say: nothing wrong, or why it cannot be a whole
// database. An empty file is no record: a record is made whole, its settings in it. A database is "SQLite format 3" and
// at least as long as its header says, unless a log beside it (write-ahead, or a rollback journal) still has pages for
// it.
QString headerFault(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return {};  // opening says why
    const qint64 size = in.size();
    const auto logged = [&file](const char* log) { return QFileInfo(file + QLatin1String(log)).size() > 0; };
    // Empty, it holds not even the settings it was made with, unless its log has them.
    if (size == 0) return logged("-wal") ? QString() : QStringLiteral("empty");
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
    if (pagesValid && pages > 0 && qint64(pages) * pageSize > size && !logged("-wal") && !logged("-journal"))
        return QStringLiteral("shorter than its header says");
    return {};
}

QSqlDatabase connectionTo(const QString& name, const QString& file, Access access) {
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("%1QSQLITE_BUSY_TIMEOUT=%2")
                             .arg(access == Access::ReadOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;") : QString())
                             .arg(kBusyMilliseconds));
    return db;
}

Outcome outcomeOf(const QSqlError& error, Problem* problem, const QString& file) {
    const int code = error.nativeErrorCode().toInt();
    qCWarning(databaseLog, "%s: %s (%d)", qPrintable(file), qPrintable(error.text()), code);
    const QString folder = QFileInfo(file).absolutePath();
    switch (code) {
    case kCorrupt:
    case kNotADatabase: return Outcome::Damaged;
    case kFull: *problem = {Fault::DiskFull, {}}; break;
    case kBusy:
    case kLocked: *problem = {Fault::Busy, {}}; break;
    case kReadOnly:
    case kCantOpen: *problem = {Fault::FolderNotWritable, folder}; break;
    case kIoError:
    default: *problem = {Fault::CannotReadWrite, file}; break;
    }
    return Outcome::Retry;
}

bool isDamage(const QSqlError& error) {
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return error.isValid() && (code == kCorrupt || code == kNotADatabase);
}

QString checkWhole(const QString& file, const QString& connection) {
    QString finding;
    {
        QSqlDatabase db = connectionTo(connection, file, Access::ReadOnly);
        if (db.open()) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (!q.exec(QStringLiteral("PRAGMA quick_check"))) {
                if (isDamage(q.lastError())) finding = q.lastError().text();
            } else if (q.next() && q.value(0).toString() != u"ok") {
                finding = q.value(0).toString();
            } else if (isDamage(q.lastError())) {
                finding = q.lastError().text();
            }
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return finding;
}

bool makeFolders(const QString& folder) {
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    for (qsizetype at = path.indexOf(u'/', 1);; at = path.indexOf(u'/', at + 1)) {
        const QByteArray level = QFile::encodeName(at < 0 ? path : path.left(at));
        if (::mkdir(level.constData(), 0700) == 0) {
            ::chmod(level.constData(), 0700);
        } else if (const int why = errno; !QFileInfo(QFile::decodeName(level)).isDir()) {
            errno = why;
            return false;
        }
        if (at < 0) return true;
    }
}

Problem placeFault(const QString& file) {
    const QString folder = QFileInfo(file).absolutePath();
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0) return {};
    if (info.st_uid != ::getuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return {Fault::FolderNotPrivate, folder};
    if (::lstat(QFile::encodeName(file).constData(), &info) != 0) return {};
    if (!S_ISREG(info.st_mode) || info.st_uid != ::getuid()) return {Fault::NotTheUsersFile, file};
    return {};
}

QString moveAside(const QString& file) {
    const QFileInfo info(file);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString aside;
    for (int n = 1;; ++n) {
        aside = info.dir().filePath(info.completeBaseName() + QStringLiteral("-damaged-") + stamp +
                                    (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) + u'.' + info.suffix());
        if (!QFileInfo::exists(aside)) break;
    }
    if (!QFile::rename(file, aside)) return {};
    for (const char* log : {"-wal", "-shm", "-journal"}) {
        if (QFileInfo::exists(file + QLatin1String(log)))
            QFile::rename(file + QLatin1String(log), aside + QLatin1String(log));
    }
    return aside;
}

bool stepSchema(QSqlDatabase db, int from, const std::function<bool()>& recount, QSqlError* error) {
    for (int version = from; version < kSchemaVersion; ++version) {
        Transaction step(db);
        QSqlQuery q(db);
        bool ok = step.begun();
        for (const QString& statement : kSteps[version]) ok = ok && q.exec(statement);
        if (version == kRecountFrom) ok = ok && recount();
        ok = ok && q.exec(QStringLiteral("PRAGMA user_version=%1").arg(version + 1)) && step.commit();
        if (!ok) {
            *error = q.lastError().isValid() ? q.lastError() : step.error();
            qCWarning(databaseLog, "stepping %s from version %d failed: %s", qPrintable(db.databaseName()), version,
                      qPrintable(error->text()));
            return false;
        }
    }
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA application_id")) && q.next() &&
        quint32(q.value(0).toLongLong()) == kApplicationId)
        return true;
    q.finish();
    Transaction mark(db);
    if (mark.begun() && q.exec(QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId)) && mark.commit())
        return true;
    *error = q.lastError().isValid() ? q.lastError() : mark.error();
    return false;
}

Transaction::Transaction(QSqlDatabase db) : db_(std::move(db)) {
    QSqlQuery q(db_);
    begun_ = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
    if (!begun_) error_ = q.lastError();
}

Transaction::~Transaction() {
    if (begun_ && !done_) QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
}

bool Transaction::commit() {
    if (!begun_ || done_) return false;
    QSqlQuery q(db_);
    if (!q.exec(QStringLiteral("COMMIT"))) {
        error_ = q.lastError();
        return false;
    }
    done_ = true;
    return true;
}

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

QString isoDay(const QDate& day) { return day.isValid() ? day.toString(Qt::ISODate) : QStringLiteral(""); }

review::FactState stateOf(const Fact& fact, const QSqlQuery& row, int first) {
    const auto day = [&row](int column) { return QDate::fromString(row.value(column).toString(), Qt::ISODate); };
    const qint64 lastMiss = row.value(first + 3).toLongLong();
    return {.fact = fact,
            .box = row.value(first).toInt(),
            .due = day(first + 1),
            .since = day(first + 2),
            .lastMiss = lastMiss < 0 ? QDateTime() : QDateTime::fromMSecsSinceEpoch(lastMiss, Qt::LocalTime),
            .lastPractised = day(first + 4),
            .lastRight = row.value(first + 5).toInt() != 0,
            .attempts = row.value(0).toInt(),
            .misses = row.value(1).toInt()};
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

bool keepsPractice(QSqlDatabase db) { return db.tables().contains(QStringLiteral("practice_runs")); }

PracticeGoals withinRanges(PracticeGoals goals) {
    goals.grade = std::clamp(goals.grade, 0, 6);
    for (qint64& goal : goals.gridGoalMilliseconds)
        if (goal <= 0) goal = -1;
    goals.danSeconds = std::clamp(goals.danSeconds, 10, 120);
    goals.tooshiSeconds = std::clamp(goals.tooshiSeconds, 60, 300);
    return goals;
}

}  // namespace keisan::records
