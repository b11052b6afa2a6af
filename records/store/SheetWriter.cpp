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
#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace keisan::records {
namespace {

// Handed-in sheets and practice runs are queued under one mutex and written to an SQLite file by a
// worker thread, so callers do not wait for the disk. The worker copies the whole queue as a
// batch, writes it in one transaction with the lock released, then moves it to the committed list
// or keeps it for another try. Each entry also updates per-fact counts and review state in that
// transaction. Callbacks are posted to the context object's thread. Whatever stop() returns can be
// turned into bytes and read back later, and such entries are looked up before they are inserted,
// so none is counted twice.
Q_LOGGING_CATEGORY(writerLog, "keisan.records")

// Sheets the file could not take are tried again this much later.
constexpr int kRetryMilliseconds = 2000;
// The log is copied into the file after this many commits (a few hundred kilobytes).
constexpr int kCommitsPerCheckpoint = 50;

// A text as the file keeps it: never NULL, an empty text for none.
QString text(const QString& t) { return t.isNull() ? QStringLiteral("") : t; }

// Hands on the query's error and gives false, so a caller can leave with one return statement.
// Call it before the query is prepared or run again, which would replace the error.
bool failed(const QSqlQuery& q, QSqlError* error) {
    *error = q.lastError();
    return false;
}

// The first line of a file of left sheets, and the stream's format after it. Version 1
// held sheets alone; version 2 marks each entry a sheet or a run.
constexpr char kLeftMarkOne[] = "keisan graded sheets left waiting 1\n";
// New files start with this mark; the older one is only read. A change to the layout written after
// it needs a new mark, or files already on disk would be misread.
constexpr char kLeftMark[] = "keisan graded sheets left waiting 2\n";
// Fixes how QDataStream encodes its values. Writer and reader must both set it, since the default
// follows the Qt version the program is built with.
constexpr QDataStream::Version kLeftStream = QDataStream::Qt_6_4;
// These values are stored in the file, Sheet as 0 and Run as 1, so their order must stay.
enum class LeftEntry : qint8 { Sheet, Run };

// The count goes first and each number has a fixed width, so the bytes do not depend on the
// platform's int. readRows() must take the fields in this same order.
void writeRows(QDataStream& out, const QList<SheetRow>& rows) {
    out << qint32(rows.size());
    for (const SheetRow& r : rows)
        out << r.left << r.right << r.answer << r.mark << r.correct << qint64(r.milliseconds);
}

// A count larger than the data ends the loop as soon as the stream runs out, and a negative one
// gives no rows. The last row may then be only half read; sheetsFromBytes() rejects the whole file
// by the stream's status.
QList<SheetRow> readRows(QDataStream& in) {
    qint32 count = 0;
    in >> count;
    QList<SheetRow> rows;
    for (qint32 r = 0; r < count && in.status() == QDataStream::Ok; ++r) {
        SheetRow row;
        qint64 milliseconds = 0;
        in >> row.left >> row.right >> row.answer >> row.mark >> row.correct >> milliseconds;
        row.milliseconds = milliseconds;
        rows << row;
    }
    return rows;
}

void writeNumbers(QDataStream& out, const QList<int>& numbers) {
    out << qint32(numbers.size());
    for (int n : numbers) out << qint32(n);
}

QList<int> readNumbers(QDataStream& in) {
    qint32 count = 0;
    in >> count;
    QList<int> numbers;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        qint32 n = 0;
        in >> n;
        numbers << n;
    }
    return numbers;
}

void writeSheet(QDataStream& out, const GradedSheet& s) {
    out << qint32(s.sheet) << s.filledBy << qint32(s.step) << qint64(s.milliseconds) << qint32(s.grading);
    writeRows(out, s.rows);
}

// Numbers are read into locals of the exact width writeSheet() used, because the stream operator
// picks the number of bytes from the variable's type.
GradedSheet readSheet(QDataStream& in) {
    GradedSheet s;
    qint32 kind = 0, step = 0, grading = 0;
    qint64 milliseconds = 0;
    in >> kind >> s.filledBy >> step >> milliseconds >> grading;
    s.sheet = Sheet(kind);
    s.step = step;
    s.milliseconds = milliseconds;
    s.grading = Grading(grading);
    s.rows = readRows(in);
    return s;
}

void writeRun(QDataStream& out, const PracticeRun& run) {
    out << qint32(run.kind) << qint32(run.sheet) << run.set << run.setName << qint32(run.size);
    writeNumbers(out, run.top);
    writeNumbers(out, run.side);
    writeRows(out, run.answers);
    // The dan and order are written as 0 when there is no check, so that a run always has the same
    // fields. readRun() reads both in any case and uses them only if the flag before them is true.
    out << qint64(run.milliseconds) << qint32(run.wrong) << run.oral << run.check.has_value()
        << qint32(run.check ? run.check->dan : 0) << qint32(run.check ? int(run.check->order) : 0) << run.passed;
}

PracticeRun readRun(QDataStream& in) {
    PracticeRun run;
    qint32 kind = 0, sheet = 0, size = 0, wrong = 0, dan = 0, order = 0;
    qint64 milliseconds = 0;
    bool checked = false;
    in >> kind >> sheet >> run.set >> run.setName >> size;
    run.kind = PracticeKind(kind);
    run.sheet = Sheet(sheet);
    run.size = size;
    run.top = readNumbers(in);
    run.side = readNumbers(in);
    run.answers = readRows(in);
    in >> milliseconds >> wrong >> run.oral >> checked >> dan >> order >> run.passed;
    run.milliseconds = milliseconds;
    run.wrong = wrong;
    if (checked) run.check = CheckCell{.dan = dan, .order = CheckOrder(order)};
    return run;
}

// A grid's ordering as its column keeps it: "3,7,0".
QString numbersText(const QList<int>& numbers) {
    QStringList texts;
    for (int n : numbers) texts << QString::number(n);
    return text(texts.join(u','));
}

// The child's id in the file; a child the file lost to a rename elsewhere is added again.
// -1 when a statement fails.
int childIn(QSqlDatabase db, const QString& name, QSqlError* error) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT id FROM children WHERE name = ?"));
    q.addBindValue(name);
    if (q.exec() && q.next()) return q.value(0).toInt();
    // No valid error here means that the SELECT ran and found no row. A SELECT that failed must
    // not lead to an INSERT, so its error is passed on instead.
    if (!q.lastError().isValid()) {
        q.finish();
        q.prepare(QStringLiteral("INSERT INTO children(name) VALUES(?)"));
        q.addBindValue(name);
        if (q.exec()) return q.lastInsertId().toInt();
    }
    *error = q.lastError();
    return -1;
}

}  // namespace

QByteArray sheetsAsBytes(const QList<HandedSheet>& sheets) {
    QByteArray bytes(kLeftMark);
    // Append sets the stream's position after the mark that is already in the array.
    QDataStream out(&bytes, QIODevice::Append);
    out.setVersion(kLeftStream);
    out << qint32(sheets.size());
    for (const HandedSheet& w : sheets) {
        out << w.child << w.at.toMSecsSinceEpoch() << qint32(w.at.offsetFromUtc())
            << qint8(w.run ? LeftEntry::Run : LeftEntry::Sheet);
        if (w.run)
            writeRun(out, *w.run);
        else
            writeSheet(out, w.sheet);
    }
    return bytes;
}

// Gives every entry or none: an unknown mark, an unknown kind of entry or data that ends early
// yields nullopt, never a partial list.
std::optional<QList<HandedSheet>> sheetsFromBytes(const QByteArray& bytes) {
    const bool first = bytes.startsWith(kLeftMarkOne);
    if (!first && !bytes.startsWith(kLeftMark)) return std::nullopt;
    // One offset serves both marks only while they are equally long. sizeof counts the closing
    // zero byte, which is not in the file: 37 - 1 skips the 36 characters of the mark.
    static_assert(sizeof kLeftMarkOne == sizeof kLeftMark);
    QDataStream in(bytes.sliced(qsizetype(sizeof kLeftMark) - 1));
    in.setVersion(kLeftStream);
    qint32 count = 0;
    in >> count;
    QList<HandedSheet> sheets;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        HandedSheet w;
        qint64 at = 0;
        qint32 offset = 0;
        qint8 entry = qint8(LeftEntry::Sheet);
        in >> w.child >> at >> offset;
        // Version 1 has no such byte; reading one would shift all that follows. The entry then
        // keeps its starting value, Sheet.
        if (!first) in >> entry;
        // The offset is restored along with the moment because the day is taken from it later:
        // 00:30 on 1 May at +9 hours is 15:30 on 30 April in UTC, yet must count as 1 May.
        w.at = QDateTime::fromMSecsSinceEpoch(at, Qt::OffsetFromUTC, offset);
        if (entry == qint8(LeftEntry::Run))
            w.run = readRun(in);
        else if (entry == qint8(LeftEntry::Sheet))
            w.sheet = readSheet(in);
        else
            return std::nullopt;
        // Makes insertSheet() and insertRun() look for the same entry in the file before they add
        // it.
        w.leftBehind = true;
        sheets << w;
    }
    // Both tests are needed. If the data ends inside the third of 3 entries, the list still has 3,
    // and only the status tells. With a count of -1 the status is fine, but 0 entries do not equal
    // -1.
    if (in.status() != QDataStream::Ok || sheets.size() != count) return std::nullopt;
    return sheets;
}

// Adds the sheet, its rows and its attempts through several statements, and relies on the caller's
// transaction to make them one step. On false, error is set and write() does not commit.
bool insertSheet(QSqlDatabase db, const HandedSheet& w, QSqlError* error) {
    const int child = childIn(db, w.child, error);
    if (child < 0) return false;
    QSqlQuery q(db);
    const GradedSheet& s = w.sheet;
    // A sheet read back from bytes may already be in the file. If one agrees in child, time, kind,
    // step, duration and filler, this is a success with nothing added, so neither the sheet count
    // nor the facts grow twice. The filler goes through text() as it did when stored, since in SQL
    // a NULL equals nothing.
    if (w.leftBehind) {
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
    // Any grading other than Attempt is stored with correction 1 and does not raise the child's
    // sheet count.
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
    // Taken now because q is prepared again for other statements below, and the rows need this id.
    const qint64 sheetId = q.lastInsertId().toLongLong();
    if (attempt) {
        q.prepare(QStringLiteral("UPDATE children SET sheets = sheets + 1 WHERE id = ?"));
        q.addBindValue(child);
        if (!q.exec()) return failed(q, error);
    }
    q.prepare(
        QStringLiteral("INSERT INTO rows(sheet, position, left, right, answer, mark, correct, milliseconds) "
                       "VALUES(?, ?, ?, ?, ?, ?, ?, ?)"));
    // The statement is prepared once and run for each row. After exec() the next addBindValue()
    // starts again at the first placeholder, so all eight values must be bound each time, in
    // column order.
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

// Needs w.run to be set. Like insertSheet() it depends on the caller's transaction, as the run,
// its answers, a possible stamp and the attempts are separate statements.
bool insertRun(QSqlDatabase db, const HandedSheet& w, QSqlError* error) {
    const int child = childIn(db, w.child, error);
    if (child < 0) return false;
    const PracticeRun& run = *w.run;
    QSqlQuery q(db);
    // The same lookup as for a sheet, with the run's own key: child, time, set and duration. A
    // match returns before the answers, the stamp and the attempts are touched.
    if (w.leftBehind) {
        q.prepare(
            QStringLiteral("SELECT 1 FROM practice_runs WHERE child = ? AND at = ? AND set_key = ? AND "
                           "milliseconds = ?"));
        for (const QVariant& value :
             {QVariant(child), QVariant(w.at.toMSecsSinceEpoch()), QVariant(text(run.set)), QVariant(run.milliseconds)})
            q.addBindValue(value);
        if (!q.exec()) return failed(q, error);
        if (q.next()) return true;
        q.finish();
    }
    q.prepare(
        QStringLiteral("INSERT INTO practice_runs(child, at, utc_offset, day, kind, sheet, set_key, set_name, size, "
                       "top, side, milliseconds, wrong, oral, check_dan, check_order, passed) "
                       "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QVariant none(QMetaType::fromType<int>());  // NULL: no check
    for (const QVariant& value :
         {QVariant(child), QVariant(w.at.toMSecsSinceEpoch()), QVariant(w.at.offsetFromUtc()),
          QVariant(w.at.date().toString(Qt::ISODate)), QVariant(int(run.kind)), QVariant(int(run.sheet)),
          QVariant(text(run.set)), QVariant(text(run.setName)), QVariant(run.size), QVariant(numbersText(run.top)),
          QVariant(numbersText(run.side)), QVariant(run.milliseconds), QVariant(run.wrong), QVariant(run.oral ? 1 : 0),
          run.check ? QVariant(run.check->dan) : none, run.check ? QVariant(int(run.check->order)) : none,
          QVariant(run.passed ? 1 : 0)})
        q.addBindValue(value);
    if (!q.exec()) return failed(q, error);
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
        if (!q.exec()) return failed(q, error);
    }
    if (run.check && run.passed) {
        // A cell stamped stays as it was first stamped, until a parent takes it back.
        q.prepare(
            QStringLiteral("INSERT OR IGNORE INTO check_stamps(child, dan, check_order, passed_on, milliseconds) "
                           "VALUES(?, ?, ?, ?, ?)"));
        for (const QVariant& value : {QVariant(child), QVariant(run.check->dan), QVariant(int(run.check->order)),
                                      QVariant(w.at.date().toString(Qt::ISODate)), QVariant(run.milliseconds)})
            q.addBindValue(value);
        if (!q.exec()) return failed(q, error);
    }
    // Each answer that drills a fact is an attempt, as a sheet's row is.
    GradedSheet asSheet;
    // Only the kind of sheet and the answers are filled in, so that attemptsOf() can serve runs as
    // well as sheets.
    asSheet.sheet = run.sheet;
    asSheet.rows = run.answers;
    return countAttempts(db, child, attemptsOf(asSheet, w.at), w.at, error);
}

// Brings the stored state of each practised fact up to date, one attempt after another. A fact
// that occurs twice is read again the second time and so builds on what the first attempt wrote.
bool countAttempts(QSqlDatabase db, int child, QList<Attempt> attempts, const QDateTime& at, QSqlError* error) {
    if (attempts.isEmpty()) return true;
    QSqlQuery q(db), read(db), write(db);
    // Both expressions see the old schedule_through. With 1000 stored, an attempt at 900 arrives
    // out of order: the schedule becomes stale and 1000 stays. One at 1200 leaves the stale mark
    // as it was and moves the time to 1200. An equal time does not make it stale.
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
    // REPLACE drops the old row whole, so each column listed is bound again, changed or not.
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
        // A fact with no row yet starts from this state, and the write below creates its row.
        review::FactState state{.fact = a.fact};
        QString last, recent;
        if (read.next()) {
            // The 4 is the place of box in the SELECT list, and last and recent are at 2 and 3. A
            // change to that list must be followed here.
            state = stateOf(a.fact, read, 4);
            last = read.value(2).toString();
            recent = read.value(3).toString();
        }
        // Ends the SELECT before the row it read is replaced, and frees it for the next fact.
        read.finish();
        review::fold(state, day, a.right, at);
        // The last five results, newest at the end: "11011" and then a miss gives "110110", cut to
        // "10110".
        last = (last + (a.right ? u'1' : u'0')).right(5);
        // The cut falls between entries only while each one is exactly kRecentWidth characters
        // wide.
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
    // Started in the body, when all members exist, because run() uses them at once from the other
    // thread.
    thread_.reset(QThread::create([this] { run(); }));
    thread_->start();
}

// Makes no further try, but waits for a write already under way. Sheets still queued are dropped
// here, so an owner that wants them must call stop() first.
SheetWriter::~SheetWriter() { stop(0); }

void SheetWriter::hand(const QList<HandedSheet>& sheets) {
    if (sheets.isEmpty()) return;
    const QMutexLocker lock(&mutex_);
    // New sheets go behind those being written, which run() counts on when it removes the written
    // ones from the front.
    queue_ += sheets;
    // A new sheet is a try at once for those waiting too.
    retryNow_ = true;
    changed_.wakeAll();
}

// Waits until the queue is empty, the time is up or the worker has stopped. It also ends once a
// try has failed and no new one is asked for, rather than sit through the pause between tries.
// True means that nothing is left waiting.
bool SheetWriter::settle(int milliseconds) const {
    QDeadlineTimer deadline(milliseconds);
    QMutexLocker lock(&mutex_);
    while (!queue_.isEmpty() && !stopped_ && (retryNow_ || !retrying_)) {
        if (!done_.wait(&mutex_, deadline)) break;
    }
    return queue_.isEmpty();
}

// Empties the list as it hands it over, so each written sheet is given out once. Several batches
// may have gathered by then, and a later call can find none.
QList<HandedSheet> SheetWriter::takeWritten() {
    const QMutexLocker lock(&mutex_);
    return std::exchange(committed_, {});
}

// Sheets in the batch being written count as waiting until their commit is done.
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
    // With no failed try behind it, the worker takes up the queue unasked.
    if (!retrying_) return;
    retryNow_ = true;
    changed_.wakeAll();
}

// Entries before inFlight_ are passed over, as write() is working from its own copy of them. With
// 5 queued and 3 in flight, only the last two are looked at; between writes inFlight_ is 0 and the
// whole queue is.
void SheetWriter::renameChild(const QString& from, const QString& to) {
    const QMutexLocker lock(&mutex_);
    for (qsizetype i = inFlight_; i < queue_.size(); ++i) {
        if (queue_[i].child == from) queue_[i].child = to;
    }
}

// The entries in flight must stay, even those of this child: after the commit run() removes as
// many entries from the front as the batch had. Were one missing, a newer, unwritten sheet would
// be removed in its place.
void SheetWriter::dropChild(const QString& child) {
    const QMutexLocker lock(&mutex_);
    const QList<HandedSheet> inFlight = queue_.first(inFlight_);
    QList<HandedSheet> rest = queue_.sliced(inFlight_);
    rest.removeIf([&child](const HandedSheet& w) { return w.child == child; });
    queue_ = inFlight + rest;
}

// Ends the worker and returns what did not reach the file, in the order it was handed over. With 0
// milliseconds no extra try is made. A second call finds no thread and returns an empty list.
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
        // Set under the mutex, so that the worker cannot test the flag, miss the wake-up and then
        // sleep on.
        stopping_ = true;
        changed_.wakeAll();
    }
    // The mutex must be free here, since run() takes it again before it can end.
    thread_->wait();
    thread_.reset();
    const QMutexLocker lock(&mutex_);
    return std::exchange(queue_, {});
}

// Gives false only when the file cannot be opened. Off the network, SQLite's automatic checkpoints
// are turned off and write() makes them by count instead; on a network both are left alone.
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

// The worker's loop. The mutex is held except while it sleeps, writes or closes the connection,
// and after each wake-up the conditions are tested afresh from the top.
void SheetWriter::run() {
    // The result is not needed: write() opens the connection again if it is not open.
    openConnection();
    QMutexLocker lock(&mutex_);
    while (!stopping_) {
        // After damage the thread stays here with its queue intact until stop() ends it and
        // collects the sheets.
        if (queue_.isEmpty() || stopped_) {
            changed_.wait(&mutex_);
            continue;
        }
        if (retrying_ && !retryNow_) {
            // Woken early by a sheet handed over, a retry asked for, or the end.
            if (!changed_.wait(&mutex_, QDeadlineTimer(kRetryMilliseconds))) retryNow_ = true;
            continue;
        }
        // Cleared before the write, not after it. A sheet handed over during the write sets it
        // again, and if this try fails the next one follows without the pause.
        retryNow_ = false;
        // Set before the lock is released, so that renameChild() and dropChild() leave this part
        // of the queue alone.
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
            // The batch is still the front of the queue, as others could only append or change
            // what lies behind it. The committed list is filled before the callback is posted, so
            // the callback can already take the sheets.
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
            // No more tries on a damaged file. The queue is kept for stop() to return.
            stopped_ = true;
            QMetaObject::invokeMethod(
                context_, [damaged = damaged_, why] { damaged(why); }, Qt::QueuedConnection);
            break;
        }
        done_.wakeAll();
    }
    // A Qt database connection may be used only in the thread that opened it, so it is closed here
    // and not in stop(). The handle is a temporary, gone before removeDatabase() is called, which
    // must find none in use.
    lock.unlock();
    if (QSqlDatabase::contains(connection_)) QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
    lock.relock();
    // Releases anyone still in settle(), as no thread is left to empty the queue.
    stopped_ = true;
    done_.wakeAll();
}

// Runs on the worker without the mutex and works on its own copy of the batch. Only an outcome of
// Damaged ends the writing for good; every other failure is tried again.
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
            // One entry that fails ends the loop before the commit, so the batch is retried as a
            // whole.
            for (const HandedSheet& w : batch) {
                if (!(ok = w.run ? insertRun(db, w, &error) : insertSheet(db, w, &error))) break;
            }
            if (ok && transaction.commit()) {
                if (!network_ && ++commitsSinceCheckpoint_ >= kCommitsPerCheckpoint) {
                    // Reset even if the copying fails: the commit stands, so that is only logged,
                    // and the next attempt comes 50 commits later. PASSIVE does not wait for other
                    // readers or writers.
                    commitsSinceCheckpoint_ = 0;
                    QSqlQuery q(db);
                    if (!q.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")))
                        qCWarning(writerLog, "copying the log into %s: %s", qPrintable(file_),
                                  qPrintable(q.lastError().text()));
                }
                return Result::Written;
            }
            // All inserts went well but the commit did not, so the reason lies with the
            // transaction and not with a query.
            if (ok) error = transaction.error();
        } else {
            error = transaction.error();
        }
    }
    *why = error.text();
    return outcomeOf(error, problem, file_) == Outcome::Damaged ? Result::Damaged : Result::Retry;
}

}  // namespace keisan::records
