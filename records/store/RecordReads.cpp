// SPDX-License-Identifier: GPL-3.0-or-later
// What the record file is read for: a child's summary for the parents' window, the
// answers にがて schedules, the CSV, and the practice runs with their stamps and goals.
#include "records/store/CsvWriter.h"
#include "records/store/Database.h"
#include "records/store/RecordFile.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace keisan::records {
namespace {

Q_LOGGING_CATEGORY(readLog, "keisan.records")

}  // namespace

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

    readFailed(q.lastError());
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

    readFailed(q.lastError());
    // The facts most often wrong in the last thirty days, on sheets and in practice.
    const bool practiceKept = keepsPractice(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("SELECT s.at, s.kind, r.left, r.right, r.answer, r.mark, r.correct FROM sheets s "
                             "JOIN rows r ON r.sheet = s.id WHERE s.child = ? AND s.day >= ? AND s.day <= ? "
                             "AND s.correction = 0 AND s.kind <> ?") +
              (practiceKept
                   ? QStringLiteral(" UNION ALL SELECT p.at, p.sheet, a.left, a.right, a.answer, a.mark, a.correct "
                                    "FROM practice_runs p JOIN practice_answers a ON a.run = p.id "
                                    "WHERE p.child = ? AND p.day >= ? AND p.day <= ?")
                   : QString()));
    q.addBindValue(id);
    q.addBindValue(from30);
    q.addBindValue(until);
    q.addBindValue(int(Sheet::Division));
    if (practiceKept) {
        q.addBindValue(id);
        q.addBindValue(from30);
        q.addBindValue(until);
    }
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

    readFailed(q.lastError());
    q.prepare(QStringLiteral("SELECT sheets FROM children WHERE id = ?"));
    q.addBindValue(id);
    if (q.exec() && q.next()) summary.sheetsEver = q.value(0).toInt();
    readFailed(q.lastError());
    return summary;
}

bool RecordFile::writeCsv(const QString& child, const QString& path, Problem* why) const {
    auto fail = [why](Fault fault, const QString& about = {}) {
        if (why) *why = {fault, about};
        return false;
    };
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return fail(Fault::CannotSave, path);
    CsvWriter csv(out);
    const int id = childId(child);
    if (id >= 0) {
        QSqlQuery q(QSqlDatabase::database(connection_, false));
        q.setForwardOnly(true);
        // The sheets' rows and the practice runs' answers in the order of their times; a
        // run's score is its answers and those marked ○, its 出題 the grid or stack.
        const bool practiceKept = keepsPractice(QSqlDatabase::database(connection_, false));
        q.prepare(QStringLiteral(
                      "SELECT s.id, s.at, s.utc_offset, s.kind, s.filled_by, s.correction, s.milliseconds, s.marked, "
                      "s.right, r.position, r.left, r.right, r.answer, r.mark, r.correct, r.milliseconds, -1 "
                      "FROM sheets s JOIN rows r ON r.sheet = s.id WHERE s.child = ?") +
                  (practiceKept ? QStringLiteral(
                                      " UNION ALL SELECT p.id, p.at, p.utc_offset, p.sheet, p.set_name, 0, "
                                      "p.milliseconds, c.answered, c.right_answers, a.position, a.left, a.right, "
                                      "a.answer, a.mark, a.correct, a.milliseconds, p.kind FROM practice_runs p "
                                      "JOIN practice_answers a ON a.run = p.id JOIN (SELECT run, count(*) AS answered, "
                                      "sum(mark = ?) AS right_answers FROM practice_answers WHERE run IN "
                                      "(SELECT id FROM practice_runs WHERE child = ?) GROUP BY run) c ON c.run = p.id "
                                      "WHERE p.child = ?")
                                : QString()) +
                  QStringLiteral(" ORDER BY 2, 17, 1, 10"));
        q.addBindValue(id);
        if (practiceKept) {
            q.addBindValue(rightMark());
            q.addBindValue(id);
            q.addBindValue(id);
        }
        if (!q.exec()) {
            out.cancelWriting();
            return fail(Fault::CannotRead);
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
                                      .milliseconds = q.value(15).toLongLong()},
                              .practice = q.value(16).toInt() < 0 ? std::nullopt
                                                                  : std::optional(PracticeKind(q.value(16).toInt()))});
        }
    }
    if (!csv.ok() || out.error() != QFileDevice::NoError || !out.commit()) {
        return out.error() == QFileDevice::ResourceError ? fail(Fault::DiskFullSaving) : fail(Fault::CannotSave, path);
    }
    return true;
}

namespace {

// The attempts of one child's sheets, or practice runs, with their rows: `items` selects
// each one's id, time and sheet, `rows` each row with the id of its sheet or run first,
// both in the order of the ids (the rows' own order), each over the child's name.
bool readAttempts(QSqlQuery& q, const QString& child, const QString& items, const QString& rows, QList<Attempt>* all) {
    struct Graded {
        qint64 id;
        QDateTime at;
        Sheet sheet;
    };
    QList<Graded> graded;
    q.prepare(items);
    q.addBindValue(child);
    if (!q.exec()) return false;
    while (q.next()) {
        graded.append({.id = q.value(0).toLongLong(),
                       .at = QDateTime::fromMSecsSinceEpoch(q.value(1).toLongLong(), Qt::LocalTime),
                       .sheet = Sheet(q.value(2).toInt())});
    }
    if (graded.isEmpty()) return true;
    q.prepare(rows);
    q.addBindValue(child);
    if (!q.exec()) return false;
    qsizetype at = 0;
    GradedSheet sheet;
    const auto flush = [&] {
        if (!sheet.rows.isEmpty()) *all << attemptsOf(sheet, graded[at].at);
        sheet.rows.clear();
    };
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        if (id != graded[at].id) {
            flush();
            while (at + 1 < graded.size() && graded[at].id < id) ++at;
            if (graded[at].id != id) continue;
        }
        sheet.sheet = graded[at].sheet;
        sheet.rows << SheetRow{.left = q.value(1).toString(),
                               .right = q.value(2).toString(),
                               .answer = q.value(3).toString(),
                               .mark = q.value(4).toString(),
                               .correct = q.value(5).toString(),
                               .milliseconds = q.value(6).toLongLong()};
    }
    flush();
    return !q.lastError().isValid();
}

}  // namespace

// Read on a connection made for the call, in the calling thread: the program's own
// connection belongs to the main thread. Every sheet's rows and every practice run's
// answers, each read as grading or the run left it.
QList<Attempt> RecordFile::attempts(const QString& child) const {
    static QAtomicInteger<int> calls;
    const QString name = QStringLiteral("%1-attempts-%2").arg(connection_).arg(calls.fetchAndAddRelaxed(1));
    QList<Attempt> all;
    {
        QSqlDatabase db = connectionTo(name, file_, Access::ReadOnly);
        if (QFileInfo::exists(file_) && readable() && db.open()) {
            db.transaction();  // every read sees the record as it stood at the first
            QSqlQuery q(db);
            q.setForwardOnly(true);
            const QString division = QString::number(int(Sheet::Division));
            const bool practiceKept = keepsPractice(db);
            const bool read =
                readAttempts(q, child,
                             QStringLiteral("SELECT s.id, s.at, s.kind FROM children c JOIN sheets s ON s.child = c.id "
                                            "WHERE c.name = ? AND s.kind <> %1 AND s.correction = 0 ORDER BY s.id")
                                 .arg(division),
                             QStringLiteral("SELECT r.sheet, r.left, r.right, r.answer, r.mark, r.correct, "
                                            "r.milliseconds FROM children c JOIN sheets s ON s.child = c.id "
                                            "JOIN rows r ON r.sheet = s.id WHERE c.name = ? AND s.kind <> %1 AND "
                                            "s.correction = 0 ORDER BY r.sheet, r.position")
                                 .arg(division),
                             &all) &&
                (!practiceKept ||
                 readAttempts(q, child,
                              QStringLiteral("SELECT p.id, p.at, p.sheet FROM children c JOIN practice_runs p ON "
                                             "p.child = c.id WHERE c.name = ? ORDER BY p.id"),
                              QStringLiteral("SELECT a.run, a.left, a.right, a.answer, a.mark, a.correct, "
                                             "a.milliseconds FROM children c JOIN practice_runs p ON p.child = c.id "
                                             "JOIN practice_answers a ON a.run = p.id WHERE c.name = ? "
                                             "ORDER BY a.run, a.position"),
                              &all));
            const QSqlError error = q.lastError();
            q.finish();
            db.commit();
            if (!read) qCWarning(readLog, "reading the answers of %s: %s", qPrintable(child), qPrintable(error.text()));
            readFailed(error);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return all;
}

QList<SheetEntry> RecordFile::sheets(const QString& child, int most) const {
    QList<SheetEntry> entries;
    const int id = childId(child);
    if (id < 0) return entries;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    q.prepare(
        QStringLiteral("SELECT id, at, utc_offset, kind, filled_by, marked, right, milliseconds, correction "
                       "FROM sheets WHERE child = ? ORDER BY at DESC, id DESC LIMIT ?"));
    q.addBindValue(id);
    q.addBindValue(most);
    if (!q.exec()) {
        readFailed(q.lastError());
        return entries;
    }
    while (q.next()) {
        entries.append(
            {.id = q.value(0).toLongLong(),
             .gradedAt = QDateTime::fromMSecsSinceEpoch(q.value(1).toLongLong(), Qt::OffsetFromUTC, q.value(2).toInt()),
             .sheet = Sheet(q.value(3).toInt()),
             .filledBy = q.value(4).toString(),
             .rows = q.value(5).toInt(),
             .right = q.value(6).toInt(),
             .milliseconds = q.value(7).toLongLong(),
             .correction = q.value(8).toInt() != 0});
    }
    readFailed(q.lastError());
    return entries;
}

std::optional<QList<review::FactState>> RecordFile::schedule(const QString& child, const QDate& today) const {
    const int id = childId(child);
    if (id < 0) return QList<review::FactState>{};
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT schedule_stale FROM children WHERE id = ?"));
    q.addBindValue(id);
    if (!q.exec() || !q.next() || q.value(0).toInt() != 0) {
        readFailed(q.lastError());
        return std::nullopt;
    }
    q.prepare(
        QStringLiteral("SELECT attempts, wrong, kind, left, right, box, due, since, last_miss, last_practised, "
                       "last_right FROM facts WHERE child = ?"));
    q.addBindValue(id);
    if (!q.exec()) {
        readFailed(q.lastError());
        return std::nullopt;
    }
    QList<review::FactState> states;
    while (q.next()) {
        const Fact fact{FactKind(q.value(2).toInt()), q.value(3).toString(), q.value(4).toString()};
        states.append(stateOf(fact, q, 5));
        // An attempt dated after the day asked about: only the answers can say.
        if (!today.isValid() || states.last().lastPractised > today) return std::nullopt;
    }
    if (q.lastError().isValid()) {
        readFailed(q.lastError());
        return std::nullopt;
    }
    std::sort(states.begin(), states.end(),
              [](const review::FactState& a, const review::FactState& b) { return factBefore(a.fact, b.fact); });
    return states;
}

// The child's runs whose column `where` holds `which`, oldest first.
QList<PracticeEntry> RecordFile::readRuns(const QString& child, const QString& where, const QVariant& which) const {
    QList<PracticeEntry> entries;
    const int id = childId(child);
    if (id < 0) return entries;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT p.id, p.at, p.utc_offset, p.kind, p.sheet, p.set_key, p.set_name, p.size, "
                             "p.milliseconds, p.wrong, (SELECT count(*) FROM practice_answers a WHERE a.run = p.id), "
                             "p.oral, p.check_dan, p.check_order, p.passed FROM practice_runs p "
                             "WHERE p.child = ? AND p.%1 = ? ORDER BY p.at, p.id")
                  .arg(where));
    q.addBindValue(id);
    q.addBindValue(which);
    if (!q.exec()) {
        readFailed(q.lastError());
        return entries;
    }
    while (q.next()) {
        std::optional<CheckCell> check;
        if (!q.value(12).isNull())
            check = CheckCell{.dan = q.value(12).toInt(), .order = CheckOrder(q.value(13).toInt())};
        entries.append(
            {.id = q.value(0).toLongLong(),
             .at = QDateTime::fromMSecsSinceEpoch(q.value(1).toLongLong(), Qt::OffsetFromUTC, q.value(2).toInt()),
             .kind = PracticeKind(q.value(3).toInt()),
             .sheet = Sheet(q.value(4).toInt()),
             .set = q.value(5).toString(),
             .setName = q.value(6).toString(),
             .size = q.value(7).toInt(),
             .milliseconds = q.value(8).toLongLong(),
             .wrong = q.value(9).toInt(),
             .answers = q.value(10).toInt(),
             .oral = q.value(11).toInt() != 0,
             .check = check,
             .passed = q.value(14).toInt() != 0});
    }
    readFailed(q.lastError());
    return entries;
}

QList<PracticeEntry> RecordFile::practice(const QString& child, PracticeKind kind) const {
    return readRuns(child, QStringLiteral("kind"), int(kind));
}

QList<PracticeEntry> RecordFile::practiceRuns(const QString& child, const QString& set) const {
    return readRuns(child, QStringLiteral("set_key"), set);
}

qint64 RecordFile::bestPracticeTime(const QString& child, const QString& set) const {
    const int id = childId(child);
    if (id < 0) return -1;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    q.prepare(
        QStringLiteral("SELECT milliseconds FROM practice_runs WHERE child = ? AND set_key = ? AND milliseconds >= 0 "
                       "ORDER BY milliseconds LIMIT 1"));
    q.addBindValue(id);
    q.addBindValue(set);
    if (q.exec() && q.next()) return q.value(0).toLongLong();
    readFailed(q.lastError());
    return -1;
}

// The 段 in order, each あがり, さがり, バラ, and とおし last.
QList<CheckStamp> RecordFile::checkStamps(const QString& child) const {
    QList<CheckStamp> stamps;
    const int id = childId(child);
    if (id < 0) return stamps;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    q.prepare(
        QStringLiteral("SELECT dan, check_order, passed_on, milliseconds FROM check_stamps WHERE child = ? "
                       "ORDER BY dan = 0, dan, check_order"));
    q.addBindValue(id);
    if (!q.exec()) {
        readFailed(q.lastError());
        return stamps;
    }
    while (q.next()) {
        stamps.append({.cell = {.dan = q.value(0).toInt(), .order = CheckOrder(q.value(1).toInt())},
                       .passedOn = QDate::fromString(q.value(2).toString(), Qt::ISODate),
                       .milliseconds = q.value(3).toLongLong()});
    }
    readFailed(q.lastError());
    return stamps;
}

PracticeGoals RecordFile::goals(const QString& child) const {
    const int id = childId(child);
    if (id < 0) return {};
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    q.prepare(
        QStringLiteral("SELECT grade, grid_ten, grid_twenty_five, grid_hundred, dan_seconds, tooshi_seconds "
                       "FROM practice_goals WHERE child = ?"));
    q.addBindValue(id);
    if (!q.exec() || !q.next()) {
        readFailed(q.lastError());
        return {};
    }
    return withinRanges(
        {.grade = q.value(0).toInt(),
         .gridGoalMilliseconds = {q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toLongLong()},
         .danSeconds = q.value(4).toInt(),
         .tooshiSeconds = q.value(5).toInt()});
}

}  // namespace keisan::records
