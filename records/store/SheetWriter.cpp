// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/store/SheetWriter.h"

#include "records/store/Database.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QIODevice>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QMutexLocker>
#include <QObject>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace keisan::records {
namespace {

Q_LOGGING_CATEGORY(writerLog, "keisan.records")

// Sheets the file could not take are tried again this much later.
constexpr int kRetryMilliseconds = 2000;
// The log is copied into the file after this many commits (a few hundred kilobytes).
constexpr int kCommitsPerCheckpoint = 50;

// A text as the file keeps it: never NULL, an empty text for none.
QString text(const QString& t) { return t.isNull() ? QStringLiteral("") : t; }

bool failed(const QSqlQuery& q, QSqlError* error) {
    *error = q.lastError();
    return false;
}

// The first line of a file of left sheets, and the stream's format after it.
constexpr char kLeftMark[] = "keisan graded sheets left waiting 1\n";
constexpr QDataStream::Version kLeftStream = QDataStream::Qt_6_4;

}  // namespace

QByteArray sheetsAsBytes(const QList<HandedSheet>& sheets) {
    QByteArray bytes(kLeftMark);
    QDataStream out(&bytes, QIODevice::Append);
    out.setVersion(kLeftStream);
    out << qint32(sheets.size());
    for (const HandedSheet& w : sheets) {
        const GradedSheet& s = w.sheet;
        out << w.child << w.at.toMSecsSinceEpoch() << qint32(w.at.offsetFromUtc()) << qint32(s.sheet) << s.filledBy
            << qint32(s.step) << qint64(s.milliseconds) << qint32(s.grading) << qint32(s.rows.size());
        for (const SheetRow& r : s.rows)
            out << r.left << r.right << r.answer << r.mark << r.correct << qint64(r.milliseconds);
    }
    return bytes;
}

std::optional<QList<HandedSheet>> sheetsFromBytes(const QByteArray& bytes) {
    if (!bytes.startsWith(kLeftMark)) return std::nullopt;
    QDataStream in(bytes.sliced(qsizetype(sizeof kLeftMark) - 1));
    in.setVersion(kLeftStream);
    qint32 count = 0;
    in >> count;
    QList<HandedSheet> sheets;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        HandedSheet w;
        qint64 at = 0, milliseconds = 0;
        qint32 offset = 0, kind = 0, step = 0, grading = 0, rows = 0;
        in >> w.child >> at >> offset >> kind >> w.sheet.filledBy >> step >> milliseconds >> grading >> rows;
        w.at = QDateTime::fromMSecsSinceEpoch(at, Qt::OffsetFromUTC, offset);
        w.sheet.sheet = Sheet(kind);
        w.sheet.step = step;
        w.sheet.milliseconds = milliseconds;
        w.sheet.grading = Grading(grading);
        for (qint32 r = 0; r < rows && in.status() == QDataStream::Ok; ++r) {
            SheetRow row;
            qint64 rowMilliseconds = 0;
            in >> row.left >> row.right >> row.answer >> row.mark >> row.correct >> rowMilliseconds;
            row.milliseconds = rowMilliseconds;
            w.sheet.rows << row;
        }
        w.leftByARun = true;
        sheets << w;
    }
    if (in.status() != QDataStream::Ok || sheets.size() != count) return std::nullopt;
    return sheets;
}

bool insertSheet(QSqlDatabase db, const HandedSheet& w, QSqlError* error) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT id FROM children WHERE name = ?"));
    q.addBindValue(w.child);
    if (!q.exec()) return failed(q, error);
    int child = q.next() ? q.value(0).toInt() : -1;
    q.finish();
    if (child < 0) {  // a child the file lost to a rename elsewhere: added again
        q.prepare(QStringLiteral("INSERT INTO children(name) VALUES(?)"));
        q.addBindValue(w.child);
        if (!q.exec()) return failed(q, error);
        child = q.lastInsertId().toInt();
    }
    const GradedSheet& s = w.sheet;
    if (w.leftByARun) {
        q.prepare(
            QStringLiteral("SELECT 1 FROM sheets WHERE child = ? AND at = ? AND kind = ? AND step = ? AND "
                           "milliseconds = ? AND filled_by = ?"));
        q.addBindValue(child);
        q.addBindValue(w.at.toMSecsSinceEpoch());
        q.addBindValue(int(s.sheet));
        q.addBindValue(s.step);
        q.addBindValue(s.milliseconds);
        q.addBindValue(text(s.filledBy));
        if (!q.exec()) return failed(q, error);
        if (q.next()) return true;
        q.finish();
    }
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
    if (!q.exec()) return failed(q, error);
    const qint64 sheetId = q.lastInsertId().toLongLong();
    if (attempt) {
        q.prepare(QStringLiteral("UPDATE children SET sheets = sheets + 1 WHERE id = ?"));
        q.addBindValue(child);
        if (!q.exec()) return failed(q, error);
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
        if (!q.exec()) return failed(q, error);
    }
    return countAttempts(db, child, attemptsOf(s, w.at), w.at, error);
}

bool countAttempts(QSqlDatabase db, int child, QList<Attempt> attempts, const QDateTime& at, QSqlError* error) {
    if (attempts.isEmpty()) return true;
    QSqlQuery q(db), read(db), write(db);
    q.prepare(
        QStringLiteral("UPDATE children SET schedule_stale = schedule_stale OR schedule_through > ?, "
                       "schedule_through = max(schedule_through, ?) WHERE id = ?"));
    q.addBindValue(at.toMSecsSinceEpoch());
    q.addBindValue(at.toMSecsSinceEpoch());
    q.addBindValue(child);
    if (!q.exec()) return failed(q, error);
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
        if (!read.exec()) return failed(read, error);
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
        if (!write.exec()) return failed(write, error);
    }
    return true;
}

SheetWriter::SheetWriter(const QString& file, const QString& connection, bool network, QObject* context,
                         std::function<void()> written, std::function<void(const QString&)> damaged)
    : file_(file),
      connection_(connection),
      network_(network),
      context_(context),
      written_(std::move(written)),
      damaged_(std::move(damaged)) {
    thread_.reset(QThread::create([this] { run(); }));
    thread_->start();
}

SheetWriter::~SheetWriter() { stop(0); }

void SheetWriter::hand(const QList<HandedSheet>& sheets) {
    if (sheets.isEmpty()) return;
    const QMutexLocker lock(&mutex_);
    queue_ += sheets;
    // A new sheet is a try at once for those waiting too.
    retryNow_ = true;
    changed_.wakeAll();
}

bool SheetWriter::settle(int milliseconds) const {
    QDeadlineTimer deadline(milliseconds);
    QMutexLocker lock(&mutex_);
    while (!queue_.isEmpty() && !stopped_ && (retryNow_ || !retrying_)) {
        if (!done_.wait(&mutex_, deadline)) break;
    }
    return queue_.isEmpty();
}

QList<HandedSheet> SheetWriter::takeWritten() {
    const QMutexLocker lock(&mutex_);
    return std::exchange(committed_, {});
}

int SheetWriter::waiting() const {
    const QMutexLocker lock(&mutex_);
    return int(queue_.size());
}

QList<HandedSheet> SheetWriter::queued() const {
    const QMutexLocker lock(&mutex_);
    return queue_;
}

Problem SheetWriter::problem() const {
    const QMutexLocker lock(&mutex_);
    return problem_;
}

void SheetWriter::retryNow() {
    const QMutexLocker lock(&mutex_);
    if (!retrying_) return;
    retryNow_ = true;
    changed_.wakeAll();
}

void SheetWriter::renameChild(const QString& from, const QString& to) {
    const QMutexLocker lock(&mutex_);
    for (qsizetype i = inFlight_; i < queue_.size(); ++i) {
        if (queue_[i].child == from) queue_[i].child = to;
    }
}

void SheetWriter::dropChild(const QString& child) {
    const QMutexLocker lock(&mutex_);
    const QList<HandedSheet> inFlight = queue_.first(inFlight_);
    QList<HandedSheet> rest = queue_.sliced(inFlight_);
    rest.removeIf([&child](const HandedSheet& w) { return w.child == child; });
    queue_ = inFlight + rest;
}

QList<HandedSheet> SheetWriter::stop(int milliseconds) {
    if (!thread_) return {};
    {
        QMutexLocker lock(&mutex_);
        if (milliseconds > 0 && !queue_.isEmpty()) {
            // One more try now for what waits, for as long as it is given.
            retryNow_ = true;
            changed_.wakeAll();
            const QDeadlineTimer deadline(milliseconds);
            while (!queue_.isEmpty() && !stopped_ && (retryNow_ || !retrying_)) {
                if (!done_.wait(&mutex_, deadline)) break;
            }
        }
        stopping_ = true;
        changed_.wakeAll();
    }
    thread_->wait();
    thread_.reset();
    const QMutexLocker lock(&mutex_);
    return std::exchange(queue_, {});
}

bool SheetWriter::openConnection() {
    QSqlDatabase db = connectionTo(connection_, file_);
    if (!db.open()) return false;
    QSqlQuery q(db);
    // The journal mode is the store's; this connection's own settings, and a first read,
    // which maps the log, so that the first sheet costs what the others cost.
    const bool set = network_ ? q.exec(QStringLiteral("PRAGMA synchronous=FULL"))
                              : q.exec(QStringLiteral("PRAGMA synchronous=NORMAL")) &&
                                    q.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
    if (set && q.exec(QStringLiteral("SELECT count(*) FROM children"))) q.next();
    return true;
}

void SheetWriter::run() {
    openConnection();
    QMutexLocker lock(&mutex_);
    while (!stopping_) {
        if (queue_.isEmpty() || stopped_) {
            changed_.wait(&mutex_);
            continue;
        }
        if (retrying_ && !retryNow_) {
            // Woken early by a sheet handed over, a retry asked for, or the end.
            if (!changed_.wait(&mutex_, QDeadlineTimer(kRetryMilliseconds))) retryNow_ = true;
            continue;
        }
        retryNow_ = false;
        inFlight_ = int(queue_.size());
        const QList<HandedSheet> batch = queue_;
        lock.unlock();
        Problem problem;
        QString why;
        const Result result = write(batch, &problem, &why);
        lock.relock();
        inFlight_ = 0;
        switch (result) {
        case Result::Written:
            queue_.remove(0, batch.size());
            committed_ += batch;
            retrying_ = false;
            problem_ = {};
            QMetaObject::invokeMethod(context_, written_, Qt::QueuedConnection);
            break;
        case Result::Retry:
            retrying_ = true;
            problem_ = problem;
            break;
        case Result::Damaged:
            stopped_ = true;
            QMetaObject::invokeMethod(
                context_, [damaged = damaged_, why] { damaged(why); }, Qt::QueuedConnection);
            break;
        }
        done_.wakeAll();
    }
    lock.unlock();
    if (QSqlDatabase::contains(connection_)) QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
    lock.relock();
    stopped_ = true;
    done_.wakeAll();
}

SheetWriter::Result SheetWriter::write(const QList<HandedSheet>& batch, Problem* problem, QString* why) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.isOpen() && !openConnection()) {
        const Outcome outcome = outcomeOf(db.lastError(), problem, file_);
        *why = db.lastError().text();
        return outcome == Outcome::Damaged ? Result::Damaged : Result::Retry;
    }
    QSqlError error;
    {
        // Taking the write lock first: another program's commit then makes this wait (up
        // to kBusyMilliseconds), where a read turned write would fail at once.
        Transaction transaction(db);
        if (transaction.begun()) {
            bool ok = true;
            for (const HandedSheet& w : batch) {
                if (!(ok = insertSheet(db, w, &error))) break;
            }
            if (ok && transaction.commit()) {
                if (!network_ && ++commitsSinceCheckpoint_ >= kCommitsPerCheckpoint) {
                    commitsSinceCheckpoint_ = 0;
                    QSqlQuery q(db);
                    if (!q.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")))
                        qCWarning(writerLog, "copying the log into %s: %s", qPrintable(file_),
                                  qPrintable(q.lastError().text()));
                }
                return Result::Written;
            }
            if (ok) error = transaction.error();
        } else {
            error = transaction.error();
        }
    }
    *why = error.text();
    return outcomeOf(error, problem, file_) == Outcome::Damaged ? Result::Damaged : Result::Retry;
}

}  // namespace keisan::records
