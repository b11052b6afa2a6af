// SPDX-License-Identifier: GPL-3.0-or-later
// keisan-make-records YEARS FILE [LAST-DAY]: writes a record file of YEARS years of
// practice, twenty sheets a day up to LAST-DAY (yyyy-MM-dd, by default today), every
// window in turn, and every seventh day a 百ます of かけ算 and a check of the 7の段, for
// one child "こども". The same arguments give the same record.
// keisan-make-records --measure FILE: on a copy of FILE, the time to open the record,
// a child's summary, the child's answers for the にがて with their schedule, one graded
// sheet recorded, a grid's best time and one finished grid recorded (the main thread's
// costs).
#include "core/ReviewSchedule.h"
#include "records/Recorder.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <cstdio>

using namespace keisan;

namespace {

// A small fixed generator: the same sheets on every run.
struct Sequence {
    // The seed is fixed and each caller makes its own Sequence, so a run repeats as long as the
    // draws come in the same number and order. One more or one fewer call to below() changes
    // everything generated after it.
    quint64 state = 0x2545F4914F6CDD1DULL;
    int below(int n) {
        // Unsigned arithmetic wraps modulo 2^64, which the generator relies on; a signed type
        // would overflow.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift drops the low bits, which repeat soonest in a generator of this kind, and
        // keeps the upper 31. The result is 0 to n-1, so n must be above zero.
        return int((state >> 33) % quint64(n));
    }
};

// Builds one graded sheet row by row: choose the operands, decide whether the child got it right,
// then derive the typed answer, the mark and the time from that. A times table keeps one table for
// its nine rows; the other kinds draw new operands for each of six.
GradedSheet makeSheet(Sheet kind, Sequence& random) {
    GradedSheet sheet;
    sheet.sheet = kind;
    sheet.milliseconds = 0;
    const int rows = kind == Sheet::TimesTable ? 9 : 6;
    const int table = 1 + random.below(9);
    for (int i = 0; i < rows; ++i) {
        int left = 0, right = 0, answer = 0;
        switch (kind) {
        case Sheet::TimesTable: left = table, right = i + 1, answer = left * right; break;
        case Sheet::Multiplication:
            left = 1 + random.below(9), right = 1 + random.below(9), answer = left * right;
            break;
        case Sheet::Addition: left = random.below(10), right = random.below(10), answer = left + right; break;
        case Sheet::Subtraction:
            // The subtrahend is drawn first and the difference added to it, so no answer is
            // negative: 4 and then 7 give 11 - 4 = 7.
            right = random.below(10), left = right + random.below(10), answer = left - right;
            break;
        // The dividend is made from divisor and quotient, so it divides without remainder: 3 and 8
        // give 24 / 3.
        case Sheet::Division: right = 1 + random.below(9), answer = 1 + random.below(9), left = right * answer; break;
        }
        // Some facts are harder than others: 7s and 8s go wrong more often.
        const bool hard = left % 10 >= 7 || right >= 7;
        // Wrong answers come at 25 in 100 for hard facts and 8 in 100 for the rest. The left side
        // counts by its last digit, so 18 is hard and 9s are hard too.
        const bool right_ = random.below(100) >= (hard ? 25 : 8);
        // A wrong answer is 1 to 3 too high, so it can't match the right one. The extra draw is
        // made just for wrong rows.
        const int typed = right_ ? answer : answer + 1 + random.below(3);
        sheet.rows.append(SheetRow{.left = QString::number(left),
                                   .right = QString::number(right),
                                   .answer = QString::number(typed),
                                   .mark = right_ ? rightMark() : wrongMark(),
                                   .correct = QString::number(answer),
                                   .milliseconds = 1200 + random.below(6000)});
        // The sheet's time is the sum of its rows' times; main moves the clock on by it.
        sheet.milliseconds += sheet.rows.last().milliseconds;
    }
    sheet.filledBy = kind == Sheet::TimesTable ? QStringLiteral("出題") : QStringLiteral("1桁-左");
    sheet.step = kind == Sheet::TimesTable ? table : random.below(40);
    return sheet;
}

// A 百ます of かけ算, each cell right but for the 7s and 8s now and then.
PracticeRun makeGrid(Sequence& random) {
    PracticeRun run;
    run.kind = PracticeKind::Grid;
    run.sheet = Sheet::Multiplication;
    run.set = QStringLiteral("grid-multiplication-100");
    run.setName = QStringLiteral("かけ算 百ます");
    run.size = 100;
    for (QList<int>* order : {&run.top, &run.side}) {
        *order = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        // A Fisher-Yates shuffle: each place from the last down swaps with itself or an earlier
        // one, so every digit from 0 to 9 stays in the order exactly once.
        for (int i = 9; i > 0; --i) std::swap((*order)[i], (*order)[random.below(i + 1)]);
    }
    run.milliseconds = 0;
    // Answers are stored row by row, the side digit outside and the top digit inside, so the
    // answer for side place s and top place t is at index 10 * s + t.
    for (int side : std::as_const(run.side)) {
        for (int top : std::as_const(run.top)) {
            const bool right = random.below(100) >= (side >= 7 || top >= 7 ? 6 : 1);
            const int answer = top * side;
            run.answers.append(SheetRow{.left = QString::number(top),
                                        .right = QString::number(side),
                                        .answer = QString::number(right ? answer : answer + 1),
                                        .mark = right ? rightMark() : wrongMark(),
                                        .correct = QString::number(answer),
                                        .milliseconds = 700 + random.below(1500)});
            run.milliseconds += run.answers.last().milliseconds;
            run.wrong += right ? 0 : 1;
        }
    }
    return run;
}

// A check of the 7の段 あがり, passed when all nine are right.
PracticeRun makeCheck(Sequence& random) {
    PracticeRun run;
    run.kind = PracticeKind::Cards;
    run.sheet = Sheet::TimesTable;
    run.set = QStringLiteral("check-7-agari");
    run.setName = QStringLiteral("7の段 あがり");
    run.size = 9;
    run.milliseconds = 0;
    // The check ends at the first wrong answer: a miss on 7 × 4 leaves four answers, while size
    // stays 9.
    for (int i = 1; i <= 9 && run.wrong == 0; ++i) {
        const bool right = random.below(100) >= 4;
        run.answers.append(SheetRow{.left = QStringLiteral("7"),
                                    .right = QString::number(i),
                                    .answer = QString::number(right ? 7 * i : 7 * i + 1),
                                    .mark = right ? rightMark() : wrongMark(),
                                    .correct = QString::number(7 * i),
                                    .milliseconds = 1500 + random.below(2500)});
        run.milliseconds += run.answers.last().milliseconds;
        run.wrong += right ? 0 : 1;
    }
    run.check = CheckCell{.dan = 7, .order = CheckOrder::Agari};
    // Being right isn't enough, as the total must also be within 30000 ms. Nine right answers of
    // 3500 ms each make 31500 and fail.
    run.passed = run.wrong == 0 && run.milliseconds <= 30000;
    return run;
}

double milliseconds(QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e6; }

// Takes the times by value, so sorting them leaves the caller's list in order. The list must not
// be empty. With an even count the median is the upper middle one, the 16th of 30.
void describe(const char* what, QList<double> times, double budget) {
    std::sort(times.begin(), times.end());
    const auto over = std::count_if(times.begin(), times.end(), [budget](double t) { return t > budget; });
    std::printf("%-44s median %7.3f ms, slowest %7.3f ms, %lld of %lld over %g ms\n", what, times[times.size() / 2],
                times.back(), qlonglong(over), qlonglong(times.size()), budget);
}

// Times the reads first and the writes after, so that summary() and attempts() see the record as
// it was given. Times over budget are printed but don't change the exit code.
int measure(const QString& original) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("records.sqlite"));
    if (!QFile::copy(original, file)) {
        std::fprintf(stderr, "keisan-make-records: cannot copy %s\n", qPrintable(original));
        return 1;
    }
    // QFile::copy carries over the source's permissions, so a read-only record would give a copy
    // that the recording below could not write to.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    QElapsedTimer timer;
    // Started before the Recorder is constructed, so the first figure covers construction as well
    // as loading.
    timer.start();
    records::Recorder recorder(file);
    if (!recorder.loadNow()) return 1;
    std::printf("%-44s %7.3f ms\n", "module loaded and the record opened", milliseconds(timer));
    records::RecordStore& store = *recorder.store();
    const QString child = store.currentChild();
    QList<double> times;
    int sheets = 0;
    for (int i = 0; i < 30; ++i) {
        timer.restart();
        sheets = store.summary(child, QDate::currentDate()).sheetsEver;
        times << milliseconds(timer);
    }
    std::printf("%d sheets in the record, %lld bytes\n", sheets, QFileInfo(original).size());
    describe("summary() of the child", times, 100);
    // The にがて: every answer read back and the schedule worked out, on the parents'
    // window's thread of its own, after its first paint.
    QList<double> reading, scheduling;
    qsizetype answers = 0, scheduled = 0;
    // Both steps run here in the main thread, timed apart. The counts are the same on each pass,
    // so the last is kept.
    for (int i = 0; i < 5; ++i) {
        timer.restart();
        const QList<Attempt> attempts = store.attempts(child);
        reading << milliseconds(timer);
        timer.restart();
        scheduled = review::scheduleOn(attempts, QDate::currentDate()).size();
        scheduling << milliseconds(timer);
        answers = attempts.size();
    }
    std::printf("%lld answers to %lld facts\n", qlonglong(answers), qlonglong(scheduled));
    describe("attempts() of the child (a thread of its own)", reading, 1000);
    describe("scheduleOn() of those (the same thread)", scheduling, 1000);
    store.setRecording(true);
    Sequence random;
    times.clear();
    for (int i = 0; i < 300; ++i) {
        // The sheet is made before the timer restarts, so generating it isn't part of the figure.
        const GradedSheet sheet = makeSheet(i % 2 ? Sheet::TimesTable : Sheet::Addition, random);
        timer.restart();
        recorder.graded(sheet);
        times << milliseconds(timer);
    }
    describe("graded(): one sheet recorded, committed", times, 2);
    // As a grid finishes: the child's best so far, then the grid kept.
    QList<double> best;
    times.clear();
    // Each pass adds a grid, so bestTime() is asked of a record one grid longer than the time
    // before.
    for (int i = 0; i < 100; ++i) {
        const PracticeRun grid = makeGrid(random);
        timer.restart();
        recorder.bestTime(grid.set);
        best << milliseconds(timer);
        timer.restart();
        recorder.kept(grid);
        times << milliseconds(timer);
    }
    std::printf("%lld grids in the record\n", qlonglong(store.practice(child, PracticeKind::Grid).size()));
    describe("bestTime(): a grid's best so far", best, 1);
    describe("kept(): one 百ます recorded, committed", times, 2);
    // Problems are looked for once, after all the timings: the figures are printed even then, and
    // the exit code tells of it.
    return store.problem().isNone() ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--measure")) return measure(args[1]);
    bool ok = false;
    // With no arguments value(0) is an empty string, so ok becomes false and the usage is printed.
    // A LAST-DAY that can't be parsed likewise gives an invalid date, caught below.
    const int years = args.value(0).toInt(&ok);
    const QDate last = args.size() > 2 ? QDate::fromString(args[2], Qt::ISODate) : QDate::currentDate();
    if (args.size() < 2 || args.size() > 3 || !ok || years < 0 || !last.isValid()) {
        std::fprintf(stderr, "usage: keisan-make-records YEARS FILE [LAST-DAY yyyy-MM-dd]\n");
        return 2;
    }
    const QString file = QFileInfo(args[1]).absoluteFilePath();
    // Must come before the Recorder loads, since that opens the record at this path.
    if (QFileInfo::exists(file)) {
        std::fprintf(stderr, "keisan-make-records: %s exists; it is never overwritten\n", qPrintable(file));
        return 1;
    }
    records::Recorder recorder(file);
    records::RecordStore* store = recorder.loadNow() ? recorder.store() : nullptr;
    if (!store) {
        std::fprintf(stderr, "keisan-make-records: the records module cannot be loaded\n");
        return 1;
    }
    store->setRecording(true);
    Sequence random;
    // Times tables stand twice, so they make up a third of the sheets.
    const Sheet kinds[] = {Sheet::TimesTable,  Sheet::Multiplication, Sheet::Addition,
                           Sheet::Subtraction, Sheet::Division,       Sheet::TimesTable};
    QElapsedTimer timer;
    timer.start();
    // Both ends are included: one year up to 2024-12-31 starts on 2024-01-01. With 0 years the
    // first day falls after the last and no sheet is made.
    const QDate first = last.addYears(-years).addDays(1);
    QList<std::pair<GradedSheet, QDateTime>> batch;
    int sheets = 0, runs = 0;
    for (QDate day = first; day <= last && years > 0; day = day.addDays(1)) {
        QDateTime at(day, QTime(16, 0), QTimeZone::systemTimeZone());
        for (int i = 0; i < 20; ++i) {
            // Adding the day of the year shifts where each day begins in the list. From 1 January
            // the first day starts at index 1 and the second at (20 + 2) % 6 = 4.
            const GradedSheet sheet = makeSheet(kinds[(sheets + day.dayOfYear()) % 6], random);
            // The clock moves before the sheet is stamped, so the stamp is when it was finished,
            // with 20 seconds between sheets. A 40-second first sheet is stamped 16:01:00.
            at = at.addMSecs(sheet.milliseconds + 20000);
            batch.append({sheet, at});
            ++sheets;
        }
        // The runs after the day's sheets, in the order of their times.
        const bool practised = first.daysTo(day) % 7 == 6;
        // Sheets waiting from earlier days are written before the day's practice runs, which keeps
        // the record in time order. The last day must flush too, or its remainder would be lost.
        if (batch.size() >= 2000 || day == last || practised) {
            store->recordMany(batch);
            batch.clear();
            if (practised) {
                store->recordPractice(makeGrid(random), at.addSecs(600));
                store->recordPractice(makeCheck(random), at.addSecs(900));
                runs += 2;
            }
            // Checked after each write, so the run stops at the first batch that fails. What was
            // written until then stays, and the same command then refuses the existing file.
            if (const records::Problem problem = store->problem(); !problem.isNone()) {
                std::fprintf(stderr, "keisan-make-records: %s %s\n", records::faultName(problem.fault),
                             qPrintable(problem.path));
                return 1;
            }
        }
    }
    // The recorder is still open here, so recent commits may still be in SQLite's write-ahead log;
    // its size is added, and counts as 0 when there is none.
    std::printf("%s: %d sheets and %d practice runs from %s to %s, %lld bytes, in %.1f s\n", qPrintable(file), sheets,
                runs, qPrintable(first.toString(Qt::ISODate)), qPrintable(last.toString(Qt::ISODate)),
                QFileInfo(file).size() + QFileInfo(file + QStringLiteral("-wal")).size(), timer.elapsed() / 1000.0);
    return 0;
}
