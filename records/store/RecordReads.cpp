// SPDX-License-Identifier: GPL-3.0-or-later
// What the record file is read for: a child's summary for the parents' window, the
// answers にがて schedules, and the CSV.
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
    // Every sheet handed over is read, unless the file cannot take it now.
    waitForWriter(kSettleMilliseconds);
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

    readFailed(q.lastError());
    q.prepare(QStringLiteral("SELECT sheets FROM children WHERE id = ?"));
    q.addBindValue(id);
    if (q.exec() && q.next()) summary.sheetsEver = q.value(0).toInt();
    readFailed(q.lastError());
    return summary;
}

bool RecordFile::writeCsv(const QString& child, const QString& path, Problem* why) const {
    waitForWriter(kSettleMilliseconds);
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
        q.prepare(QStringLiteral(
            "SELECT s.id, s.at, s.utc_offset, s.kind, s.filled_by, s.correction, s.milliseconds, s.marked, s.right, "
            "r.position, r.left, r.right, r.answer, r.mark, r.correct, r.milliseconds FROM sheets s "
            "JOIN rows r ON r.sheet = s.id WHERE s.child = ? ORDER BY s.at, s.id, r.position"));
        q.addBindValue(id);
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
                                      .milliseconds = q.value(15).toLongLong()}});
        }
    }
    if (!csv.ok() || out.error() != QFileDevice::NoError || !out.commit()) {
        return out.error() == QFileDevice::ResourceError ? fail(Fault::DiskFullSaving) : fail(Fault::CannotSave, path);
    }
    return true;
}

// Read on a connection made for the call, in the calling thread: the program's own
// connection belongs to the main thread. Every sheet's rows, the sheets in the order of
// their times, each read as grading left it.
QList<Attempt> RecordFile::attempts(const QString& child) const {
    // On a thread of its own, it leaves the writer alone: the window's summary, read
    // first on the store's thread, has waited for it.
    static QAtomicInteger<int> calls;
    const QString name = QStringLiteral("%1-attempts-%2").arg(connection_).arg(calls.fetchAndAddRelaxed(1));
    QList<Attempt> all;
    {
        QSqlDatabase db = connectionTo(name, file_, Access::ReadOnly);
        if (QFileInfo::exists(file_) && readable() && db.open()) {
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
    waitForWriter(kSettleMilliseconds);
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
    waitForWriter(kSettleMilliseconds);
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

}  // namespace keisan::records
