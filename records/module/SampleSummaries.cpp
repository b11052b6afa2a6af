// SPDX-License-Identifier: GPL-3.0-or-later
#include "SampleSummaries.h"

#include "FactMapView.h"

#include <QFile>

#include <algorithm>

#include <cmath>

namespace keisan::records {
namespace {

// A number from 0 to 999 worked out from its inputs: the same inputs, the same number.
int spread(quint64 a, quint64 b = 0, quint64 c = 0) {
    quint64 x =
        a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull) * 0xBF58476D1CE4E5B9ull ^ c * 0x94D049BB133111EBull;
    x ^= x >> 31;
    x *= 0xD6E8FEB86CD8D5FDull;
    x ^= x >> 29;
    return int(x % 1000);
}

// How hard a fact is for the made-up child: 0 (easy) to 1 (the classic hard ones).
double hardness(FactKind kind, int left, int right) {
    switch (kind) {
    case FactKind::TimesTable:
        if (left == 1 || right == 1) return 0.05;
        return left >= 6 && right >= 6 ? 0.9 : (left + right) / 25.0;
    case FactKind::Addition: return left + right > 10 ? 0.7 : 0.2;
    case FactKind::Subtraction: return left > 10 && left - right < 10 ? 0.8 : 0.25;
    case FactKind::OtherMultiplication:
    case FactKind::OtherAddition: break;
    }
    return 0;
}

ChildSummary build(SampleRecord record, const QString& child, const QDate& today) {
    ChildSummary s;
    s.child = child;
    s.today = today;
    for (int kind = 0; kind < kMappedKindCount; ++kind) s.maps[size_t(kind)].kind = FactKind(kind);
    if (record == SampleRecord::Empty) return s;
    const bool decade = record == SampleRecord::TenYears;
    const double skill = decade ? 0.92 : 0.6;  // how much of the hardness is overcome

    // The maps: after a year the 九九 and addition are all tried, subtraction only its
    // easier half; after ten years everything, and most of it fluent.
    QList<Weakness> weak;
    for (int kind = 0; kind < kMappedKindCount; ++kind) {
        for (int row = 1; row <= 9; ++row) {
            for (int column = 1; column <= 9; ++column) {
                const int left = kind == int(FactKind::Subtraction) ? row + column : row;
                const int right = kind == int(FactKind::Subtraction) ? row : column;
                const Fact key{FactKind(kind), QString::number(left), QString::number(right)};
                const double hard = hardness(FactKind(kind), left, right);
                if (!decade && kind == int(FactKind::Subtraction) && left > 10) continue;
                if (!decade && kind == int(FactKind::TimesTable) && row == 9 && column > 6) continue;
                FactStats stats;
                stats.attempts = decade ? 800 + spread(kind, row, column) : 8 + spread(kind, row, column) % 40;
                const double wrongShare = hard * (1 - skill) * 0.6;
                stats.wrong = int(std::lround(stats.attempts * wrongShare));
                for (int i = 0; i < 5; ++i)
                    stats.lastAttempts << (spread(kind * 100 + row, column, i) >= int(wrongShare * 1000));
                const double seconds =
                    (decade ? 1.6 : 3.2) + hard * (decade ? 1.5 : 4.0) + spread(row, column, kind) / 1000.0;
                for (int i = kRecentAttempts; i > 0; --i) {
                    stats.recent.append({.day = today.addDays(-2 * i),
                                         .right = stats.lastAttempts[5 - i],
                                         .milliseconds = qint64(seconds * 1000) + 100 * i});
                }
                s.maps[size_t(kind)].facts.insert(key, stats);
                if (stats.wrong > 0) weak.append({key, stats.wrong, stats.attempts});
            }
        }
    }
    std::sort(weak.begin(), weak.end(), [](const Weakness& a, const Weakness& b) {
        return double(a.wrong) / a.attempts > double(b.wrong) / b.attempts ||
               (double(a.wrong) / a.attempts == double(b.wrong) / b.attempts && factBefore(a.fact, b.fact));
    });
    s.missedLately = weak.mid(0, 10);

    // The days: most days practised, a few sheets each (twenty a day after ten years).
    for (int back = 34; back >= 0; --back) {
        Day day{.date = today.addDays(-back)};
        const int roll = spread(day.date.toJulianDay());
        if (roll < (decade ? 900 : 700)) {
            day.sheets = decade ? 14 + roll % 12 : 1 + roll % 7;
            day.rows = day.sheets * 6 + (roll % 3) * 3;
            day.right = day.rows - int(day.rows * (1 - skill) * (roll % 5) / 8);
        }
        s.lastFiveWeeks.append(day);
        if (back >= 30 || day.sheets == 0) continue;
        for (int sheet = 0; sheet < day.sheets; ++sheet) {
            const Sheet kind =
                decade ? Sheet(sheet % kSheetCount)
                       : (sheet % 3 == 0 ? Sheet::TimesTable : (sheet % 3 == 1 ? Sheet::Addition : Sheet::Subtraction));
            SheetPoint point;
            point.gradedAt = QDateTime(day.date, QTime(16, 0).addSecs(sheet * 300));
            point.sheet = kind;
            point.rows = kind == Sheet::TimesTable ? 9 : 6;
            point.right = point.rows - spread(day.date.toJulianDay(), sheet) % (decade ? 2 : 3);
            point.secondsPerRow = (decade ? 2.0 : 4.5) + (spread(sheet, day.date.toJulianDay()) % 40) / 10.0 +
                                  (kind == Sheet::Division ? 4 : 0) - (29 - back) * (decade ? 0.0 : 0.03);
            s.lastThirtyDays.append(point);
        }
    }
    s.sheetsEver = decade ? 73000 : 1650;
    return s;
}

}  // namespace

ChildSummary sampleSummary(SampleRecord record, const QString& child, const QDate& today) {
    return build(record, child, today);
}

QList<Attempt> sampleAttempts(SampleRecord record, const QDate& today) {
    QList<Attempt> all;
    if (record == SampleRecord::Empty) return all;
    const auto at = [&today](int daysAgo, int minute) { return QDateTime(today.addDays(-daysAgo), QTime(17, minute)); };
    for (int a = 1; a <= 9; ++a) {
        for (int b = 1; b <= 9; ++b) {
            const QString l = QString::number(a), r = QString::number(b);
            all.append({.fact = {FactKind::TimesTable, l, r}, .at = at(30, 0), .right = true});
            all.append({.fact = {FactKind::Addition, l, r}, .at = at(30, 10), .right = true});
            all.append({.fact = {FactKind::Subtraction, QString::number(a + b), r}, .at = at(30, 20), .right = true});
        }
    }
    // Missed, and answered right on later days: each stands in a box of its own.
    const struct {
        FactKind kind;
        const char *left, *right;
        QList<int> rightDaysAgo;  // after a miss the day before the first of them
    } missed[] = {
        {FactKind::TimesTable, "7", "8", {}},
        {FactKind::TimesTable, "8", "6", {2}},
        {FactKind::TimesTable, "6", "7", {5, 4}},
        {FactKind::TimesTable, "9", "7", {1}},
        {FactKind::Addition, "8", "7", {}},
        {FactKind::Addition, "9", "6", {12, 11, 8}},
        {FactKind::Subtraction, "13", "6", {3}},
        {FactKind::Subtraction, "15", "8", {}},
        {FactKind::Subtraction, "12", "9", {20, 19, 16, 9}},
    };
    for (const auto& m : missed) {
        const Fact fact{m.kind, QString::fromLatin1(m.left), QString::fromLatin1(m.right)};
        const int first = m.rightDaysAgo.isEmpty() ? 1 : m.rightDaysAgo.first() + 1;
        all.append({.fact = fact, .at = at(first, 30), .right = false});
        for (int daysAgo : m.rightDaysAgo) all.append({.fact = fact, .at = at(daysAgo, 40), .right = true});
    }
    return all;
}

QList<PracticeEntry> samplePractice(SampleRecord record, const QDate& today) {
    QList<PracticeEntry> all;
    if (record == SampleRecord::Empty) return all;
    const bool decade = record == SampleRecord::TenYears;
    qint64 id = 0;
    const auto run = [&](PracticeKind kind, Sheet sheet, const QString& set, const QString& name, int size,
                         const QDate& day, int minute, double seconds) {
        all.append({.id = ++id,
                    .at = QDateTime(day, QTime(17, 0).addSecs(minute * 60)),
                    .kind = kind,
                    .sheet = sheet,
                    .set = set,
                    .setName = name,
                    .size = size,
                    .milliseconds = qint64(seconds * 1000),
                    .wrong = spread(day.toJulianDay(), size) % 3,
                    .answers = size,
                    .oral = false,
                    .check = std::nullopt,
                    .passed = false});
    };
    // A grid's time falls over its fortnight and, more slowly, over the months.
    const auto grids = [&](Sheet sheet, int size, int days, double first, double last, int minute) {
        const QString name = QStringLiteral("%1 %2").arg(sheetName(sheet), size == 100  ? QStringLiteral("百ます")
                                                                           : size == 25 ? QStringLiteral("25ます")
                                                                                        : QStringLiteral("十ます"));
        for (int back = days; back >= 0; --back) {
            const QDate day = today.addDays(-back);
            if (spread(day.toJulianDay(), size) < 200) continue;
            const qint64 fortnight = day.toJulianDay() / 14;
            const double trend = first + (last - first) * (days - back) / std::max(1, days);
            const double within = 1.15 - 0.02 * double(day.toJulianDay() % 14);
            const double seconds = trend * within * (0.95 + spread(day.toJulianDay(), size, 1) / 10000.0);
            run(PracticeKind::Grid, sheet, QStringLiteral("%1-%2-%3").arg(int(sheet)).arg(size).arg(fortnight), name,
                size, day, minute, seconds);
        }
    };
    if (decade) {
        grids(Sheet::Addition, 100, 3650, 150, 60, 0);
        grids(Sheet::Multiplication, 100, 1200, 170, 75, 10);
    } else {
        grids(Sheet::Addition, 100, 120, 170, 110, 0);
        grids(Sheet::Subtraction, 10, 30, 30, 16, 10);
    }
    const auto cards = [&](const QString& set, const QString& name, int size, int days, double first, double last) {
        for (int back = days; back >= 0; back -= 2) {
            const QDate day = today.addDays(-back);
            run(PracticeKind::Cards, Sheet::TimesTable, set, name, size, day, 20,
                first + (last - first) * (days - back) / days + spread(day.toJulianDay(), size) / 200.0);
        }
    };
    cards(QStringLiteral("dan7-sagari"), QStringLiteral("7の段 さがり"), 9, 20, 42, 24);
    cards(QStringLiteral("kuku-bara"), QStringLiteral("九九 バラ"), 81, 12, 230, 170);
    std::stable_sort(all.begin(), all.end(),
                     [](const PracticeEntry& a, const PracticeEntry& b) { return a.at < b.at; });
    return all;
}

SampleBook::SampleBook(SampleRecord record) {
    records_.insert(current_, record);
    runs.insert(current_, samplePractice(record, QDate(2026, 12, 24)));
    if (record != SampleRecord::Empty) goalsKept.insert(current_, {.grade = record == SampleRecord::OneYear ? 2 : 5});
}

QList<PracticeEntry> SampleBook::practice(const QString& child, PracticeKind kind) const {
    ++practiceReads;
    QList<PracticeEntry> of;
    for (const PracticeEntry& run : runs.value(child))
        if (run.kind == kind) of << run;
    return of;
}

bool SampleBook::setGoals(const QString& child, const PracticeGoals& goals) {
    goalsSet.append({child, goals});
    if (!keepsGoals || !children_.contains(child)) return false;
    goalsKept.insert(child, goals);
    return true;
}

void SampleBook::setCurrentChild(const QString& name) {
    if (children_.contains(name)) current_ = name;
}

bool SampleBook::addChild(const QString& name) {
    if (name.trimmed().isEmpty() || children_.contains(name)) return false;
    children_.append(name);
    records_.insert(name, SampleRecord::Empty);
    return true;
}

bool SampleBook::renameChild(const QString& from, const QString& to) {
    const qsizetype at = children_.indexOf(from);
    if (at < 0 || to.trimmed().isEmpty() || children_.contains(to)) return false;
    children_[at] = to;
    records_.insert(to, records_.take(from));
    runs.insert(to, runs.take(from));
    goalsKept.insert(to, goalsKept.take(from));
    if (current_ == from) current_ = to;
    return true;
}

bool SampleBook::deleteRecords(const QString& child) {
    if (!children_.contains(child)) return false;
    deleted.append(child);
    records_.insert(child, SampleRecord::Empty);
    runs.remove(child);
    return true;
}

bool SampleBook::removeChild(const QString& child) {
    if (!children_.contains(child) || children_.size() < 2) return false;
    children_.removeAll(child);
    records_.remove(child);
    if (current_ == child) current_ = children_.first();
    return true;
}

QList<SheetEntry> SampleBook::sheets(const QString& child, int most) const {
    QList<SheetEntry> entries;
    const QList<SheetPoint> points = summary(child, QDate(2026, 12, 24)).lastThirtyDays;
    for (qsizetype i = points.size() - 1; i >= 0 && entries.size() < most; --i) {
        if (deletedSheets.contains(i + 1)) continue;
        const SheetPoint& p = points[i];
        entries.append({.id = i + 1,
                        .gradedAt = p.gradedAt,
                        .sheet = p.sheet,
                        .filledBy = QStringLiteral("出題"),
                        .rows = p.rows,
                        .right = p.right,
                        .milliseconds = p.secondsPerRow < 0 ? -1 : qint64(p.secondsPerRow * p.rows * 1000),
                        .correction = false});
    }
    return entries;
}

bool SampleBook::deleteSheet(const QString& child, qint64 id) {
    if (!children_.contains(child) || deletedSheets.contains(id)) return false;
    deletedSheets.append(id);
    return true;
}

bool SampleBook::takeBackStamp(const QString& child, CheckCell cell) {
    QList<CheckStamp>& kept = stamps[child];
    if (kept.removeIf([cell](const CheckStamp& stamp) { return stamp.cell == cell; }) == 0) return false;
    takenBack.append(cell);
    return true;
}

ChildSummary SampleBook::summary(const QString& child, const QDate& today) const {
    return build(records_.value(child, SampleRecord::Empty), child, today);
}

bool SampleBook::writeCsv(const QString& child, const QString& path, Problem* why) const {
    csvWritten.append(child + u'|' + path);
    if (!csvFails.isNone()) {
        if (why) *why = csvFails;
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (why) *why = {Fault::CannotSave, path};
        return false;
    }
    file.write("date,child\n");
    return true;
}

}  // namespace keisan::records
