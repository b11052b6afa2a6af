// SPDX-License-Identifier: GPL-3.0-or-later
// The review schedule of missed facts, on Qt Core alone: which rows are attempts at which
// facts, how a fact moves between the boxes, the calendar's hard days, how a sheet of due
// facts is mixed and ordered, what comes next, a fact's whole life, and a month of a model
// child's practice.
#include "core/NumericText.h"
#include "core/ReviewSchedule.h"

#include <QHash>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <ctime>
#include <map>
#include <set>

using namespace keisan;
using namespace keisan::review;

Q_DECLARE_METATYPE(Sheet)
Q_DECLARE_METATYPE(FactKind)
Q_DECLARE_METATYPE(std::optional<Fact>)
Q_DECLARE_METATYPE(QList<Attempt>)

namespace {

Fact times(int a, int b) { return {FactKind::TimesTable, QString::number(a), QString::number(b)}; }
Fact plus(int a, int b) { return {FactKind::Addition, QString::number(a), QString::number(b)}; }
Fact minus(int a, int b) { return {FactKind::Subtraction, QString::number(a), QString::number(b)}; }
Fact otherTimes(int a, int b) { return {FactKind::OtherMultiplication, QString::number(a), QString::number(b)}; }
Fact otherPlus(int a, int b) { return {FactKind::OtherAddition, QString::number(a), QString::number(b)}; }

QDateTime at(const QDate& day, int hour, int minute = 0) { return QDateTime(day, QTime(hour, minute)); }
Attempt wrong(const Fact& fact, const QDateTime& when) { return {fact, when, false}; }
Attempt right(const Fact& fact, const QDateTime& when) { return {fact, when, true}; }

const QDate kStart{2027, 1, 4};

// A fact's attempts written as days from kStart, "x" for wrong, "o" for right: "0x 1o 3o".
// Attempts of one day follow each other a minute apart.
QList<Attempt> script(const Fact& fact, const QString& text) {
    QList<Attempt> attempts;
    int minute = 0;
    for (const QString& step : text.split(u' ', Qt::SkipEmptyParts)) {
        const QDate day = kStart.addDays(step.chopped(1).toInt());
        attempts.append({fact, at(day, 17, minute++ % 60), step.endsWith(u'o')});
    }
    return attempts;
}

FactState stateOf(const QList<FactState>& states, const Fact& fact) {
    for (const FactState& state : states) {
        if (state.fact == fact) return state;
    }
    return {};
}

bool contains(const QList<FactState>& states, const Fact& fact) {
    return std::any_of(states.begin(), states.end(), [&](const FactState& s) { return s.fact == fact; });
}

QStringList texts(const QList<Fact>& facts) {
    QStringList list;
    for (const Fact& fact : facts) list.append(factText(fact));
    return list;
}

QStringList texts(const QList<FactState>& states) {
    QStringList list;
    for (const FactState& state : states) list.append(factText(state.fact));
    return list;
}

}  // namespace

namespace keisan::review {
// For QCOMPARE's messages.
char* toString(const Fact& fact) {
    return QTest::toString(QString::number(static_cast<int>(fact.kind)) + u':' + factText(fact));
}
}  // namespace keisan::review

class ScheduleTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void factOfRow_data();
    void factOfRow();
    void attemptsOfAGradedSheet();

    void boxMoves_data();
    void boxMoves();
    void calendar_data();
    void calendar();
    void inputOrderChangesNothing();

    void mixing_data();
    void mixing();
    void sameDaySameSheet();
    void dayOrderIsTheWrittenFunction();

    void nextDue_data();
    void nextDue();

    void wholeLife();
    void simulatedMonth();
};

// A time zone without daylight saving time, in which a UTC time has one local day.
void ScheduleTest::initTestCase() {
    qputenv("TZ", "Asia/Tokyo");
    tzset();
}

void ScheduleTest::factOfRow_data() {
    QTest::addColumn<Sheet>("sheet");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<std::optional<Fact>>("fact");
    const std::optional<Fact> none;
    // clang-format off
    QTest::newRow("times table 7 × 8") << Sheet::TimesTable << "7" << "8" << std::optional(times(7, 8));
    QTest::newRow("times table, ordered operands") << Sheet::TimesTable << "8" << "7" << std::optional(times(8, 7));
    QTest::newRow("times table with 10") << Sheet::TimesTable << "10" << "3" << std::optional(otherTimes(10, 3));
    QTest::newRow("multiplication one digit") << Sheet::Multiplication << "9" << "9" << std::optional(times(9, 9));
    QTest::newRow("multiplication by 0") << Sheet::Multiplication << "0" << "5" << std::optional(otherTimes(0, 5));
    QTest::newRow("multiplication two digits") << Sheet::Multiplication << "12" << "4" << std::optional(otherTimes(12, 4));
    QTest::newRow("multiplication decimal") << Sheet::Multiplication << "1.5" << "2"
                                            << std::optional(Fact{FactKind::OtherMultiplication, "1.5", "2"});
    QTest::newRow("full-width and blanks") << Sheet::Multiplication << "７" << " 8 " << std::optional(times(7, 8));
    QTest::newRow("leading zero") << Sheet::Addition << "07" << "8" << std::optional(plus(7, 8));
    QTest::newRow("addition 9 + 9") << Sheet::Addition << "9" << "9" << std::optional(plus(9, 9));
    QTest::newRow("addition 0 + 0") << Sheet::Addition << "0" << "0" << std::optional(plus(0, 0));
    QTest::newRow("addition beyond") << Sheet::Addition << "25" << "17" << std::optional(otherPlus(25, 17));
    QTest::newRow("addition 10 + 1") << Sheet::Addition << "10" << "1" << std::optional(otherPlus(10, 1));
    QTest::newRow("subtraction 18 - 9") << Sheet::Subtraction << "18" << "9" << std::optional(minus(18, 9));
    QTest::newRow("subtraction 13 - 6") << Sheet::Subtraction << "13" << "6" << std::optional(minus(13, 6));
    QTest::newRow("subtraction 0 - 0") << Sheet::Subtraction << "0" << "0" << std::optional(minus(0, 0));
    QTest::newRow("subtraction difference 10") << Sheet::Subtraction << "18" << "8" << none;
    QTest::newRow("subtraction below zero") << Sheet::Subtraction << "3" << "5" << none;
    QTest::newRow("subtraction two digits") << Sheet::Subtraction << "25" << "7" << none;
    QTest::newRow("division") << Sheet::Division << "8" << "2" << none;
    QTest::newRow("empty operand") << Sheet::Addition << "" << "2" << none;
    QTest::newRow("letters after the number") << Sheet::Multiplication << "7a" << "8" << none;
    QTest::newRow("beyond a double's range") << Sheet::Multiplication << "1e999" << "2" << none;
    // clang-format on
}

void ScheduleTest::factOfRow() {
    QFETCH(Sheet, sheet);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(std::optional<Fact>, fact);
    QCOMPARE(keisan::factOfRow(sheet, left, right), fact);
}

void ScheduleTest::attemptsOfAGradedSheet() {
    const QString o = rightMark(), x = wrongMark();
    GradedSheet sheet;
    sheet.sheet = Sheet::Multiplication;
    sheet.rows = {
        {.left = "7", .right = "8", .answer = "56", .mark = o, .correct = "56"},
        {.left = "6", .right = "7", .answer = "43", .mark = x, .correct = "42"},
        {.left = "12", .right = "4", .answer = "40", .mark = x, .correct = "48"},
        // Marked "×" by grading, yet nothing was tried.
        {.left = "9", .right = "3", .answer = "", .mark = x, .correct = "27"},
        {.left = "9", .right = "4", .answer = " ", .mark = x, .correct = "36"},
        {.left = "", .right = "", .answer = "0", .mark = o, .correct = "0"},
        {.left = "1e200", .right = "1e200", .answer = "1", .mark = x, .correct = failedAnswerText()},
    };
    const QDateTime gradedAt = at(kStart, 16, 30);
    const QList<Attempt> attempts = attemptsOf(sheet, gradedAt);
    QCOMPARE(attempts.size(), 3);
    QCOMPARE(attempts[0].fact, times(7, 8));
    QVERIFY(attempts[0].right);
    QCOMPARE(attempts[1].fact, times(6, 7));
    QVERIFY(!attempts[1].right);
    QCOMPARE(attempts[2].fact, otherTimes(12, 4));
    QVERIFY(!attempts[2].right);
    for (const Attempt& attempt : attempts) QCOMPARE(attempt.at, gradedAt);

    // A row left unmarked (the window not yet graded) is no attempt either; nor is division.
    sheet.rows = {{.left = "7", .right = "8", .answer = "56", .mark = "", .correct = ""}};
    QVERIFY(attemptsOf(sheet, gradedAt).isEmpty());
    sheet.sheet = Sheet::Division;
    sheet.rows = {{.left = "8", .right = "2", .answer = "4", .mark = o, .correct = "4"}};
    QVERIFY(attemptsOf(sheet, gradedAt).isEmpty());
}

void ScheduleTest::boxMoves_data() {
    QTest::addColumn<QString>("attempts");
    QTest::addColumn<int>("today");  // days from the start
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("due");  // days from the start; -1 when known
    QTest::addColumn<int>("misses");
    // clang-format off
    QTest::newRow("a miss: box 1, due the same day") << "0x" << 0 << 1 << 0 << 1;
    QTest::newRow("box 1 stays due on later days") << "0x" << 6 << 1 << 0 << 1;
    QTest::newRow("never missed: known") << "0o 1o" << 1 << 0 << -1 << 0;
    QTest::newRow("right the same day as the miss") << "0x 0o 0o" << 0 << 1 << 0 << 1;
    QTest::newRow("right a day later: box 2, due 1 day on") << "0x 1o" << 1 << 2 << 2 << 1;
    QTest::newRow("twice right that day: still box 2") << "0x 1o 1o" << 1 << 2 << 2 << 1;
    QTest::newRow("box 2 right when due: box 3, 3 days") << "0x 1o 2o" << 2 << 3 << 5 << 1;
    QTest::newRow("box 3 right before due: no move") << "0x 1o 2o 3o 4o" << 4 << 3 << 5 << 1;
    QTest::newRow("box 3 right when due: box 4, 7 days") << "0x 1o 2o 5o" << 5 << 4 << 12 << 1;
    QTest::newRow("box 4 right when due: box 5, 14 days") << "0x 1o 2o 5o 12o" << 12 << 5 << 26 << 1;
    QTest::newRow("box 5 right before due: no move") << "0x 1o 2o 5o 12o 20o" << 20 << 5 << 26 << 1;
    QTest::newRow("box 5 right when due: known") << "0x 1o 2o 5o 12o 26o" << 26 << 0 << -1 << 1;
    QTest::newRow("known stays known when right") << "0x 1o 2o 5o 12o 26o 40o" << 40 << 0 << -1 << 1;
    QTest::newRow("known, then missed: box 1") << "0x 1o 2o 5o 12o 26o 40x" << 40 << 1 << 40 << 2;
    QTest::newRow("never missed, then missed") << "0o 3x" << 3 << 1 << 3 << 1;
    QTest::newRow("miss in box 5: back to box 1") << "0x 1o 2o 5o 12o 20x" << 20 << 1 << 20 << 2;
    QTest::newRow("miss in box 3 when due") << "0x 1o 2o 5x" << 5 << 1 << 5 << 2;
    QTest::newRow("right, then wrong the same day") << "0x 1o 1x" << 1 << 1 << 1 << 2;
    QTest::newRow("wrong, then right the same day") << "0x 1x 1o" << 1 << 1 << 1 << 2;
    QTest::newRow("back in box 1, right next day: box 2") << "0x 1o 2o 5x 6o" << 6 << 2 << 7 << 2;
    QTest::newRow("late: interval from the answer's day") << "0x 1o 9o" << 9 << 3 << 12 << 1;
    QTest::newRow("late in box 5") << "0x 1o 2o 5o 12o 60o" << 60 << 0 << -1 << 1;
    QTest::newRow("only misses, many days") << "0x 1x 2x 3x" << 3 << 1 << 3 << 4;
    // clang-format on
}

void ScheduleTest::boxMoves() {
    QFETCH(QString, attempts);
    QFETCH(int, today);
    QFETCH(int, box);
    QFETCH(int, due);
    QFETCH(int, misses);
    const Fact fact = times(7, 8);
    const QList<FactState> states = scheduleOn(script(fact, attempts), kStart.addDays(today));
    QCOMPARE(states.size(), 1);
    const FactState& state = states[0];
    QCOMPARE(state.fact, fact);
    QCOMPARE(state.box, box);
    QCOMPARE(state.known(), box == 0);
    QCOMPARE(state.due, due < 0 ? QDate() : kStart.addDays(due));
    QCOMPARE(state.misses, misses);
    QCOMPARE(state.attempts, int(attempts.count(u' ')) + 1);
    QCOMPARE(state.isDueOn(kStart.addDays(today)), due >= 0 && due <= today);
    if (box > 0) QCOMPARE(state.since.addDays(daysInBox(box)), state.due);
}

void ScheduleTest::calendar_data() {
    QTest::addColumn<QList<Attempt>>("attempts");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("box");
    QTest::addColumn<QDate>("due");
    QTest::addColumn<QDateTime>("lastMiss");
    QTest::addColumn<bool>("dueToday");
    const Fact f = times(7, 8);
    const QDate jan1{2027, 1, 1}, jan2{2027, 1, 2}, jan3{2027, 1, 3};
    const QList<Attempt> acrossMidnight{wrong(f, at(jan1, 23, 58)), right(f, at(jan2, 0, 2)),
                                        right(f, at(jan2, 0, 10))};
    const QList<Attempt> boxTwo{wrong(f, at(jan1, 17)), right(f, at(jan2, 17))};
    const QList<Attempt> future = boxTwo + QList{wrong(f, at({2099, 1, 1}, 9))};

    QTest::newRow("across midnight: one move, to box 2")
        << acrossMidnight << jan2 << 2 << jan3 << at(jan1, 23, 58) << false;
    QTest::newRow("across midnight: due the day after")
        << acrossMidnight << jan3 << 2 << jan3 << at(jan1, 23, 58) << true;
    QTest::newRow("a midnight miss is the new day's")
        << QList{right(f, at(jan1, 23, 59)), wrong(f, at(jan2, 0, 0))} << jan2 << 1 << jan2 << at(jan2, 0, 0) << true;
    QTest::newRow("days without practice: still due")
        << boxTwo << QDate(2027, 1, 20) << 2 << jan3 << at(jan1, 17) << true;
    QTest::newRow("days without practice: the interval counts from the answer")
        << boxTwo + QList{right(f, at({2027, 1, 20}, 17))} << QDate(2027, 1, 20) << 3 << QDate(2027, 1, 23)
        << at(jan1, 17) << false;
    QTest::newRow("clock set back: an earlier date counts as earlier")
        << QList{right(f, at({2027, 1, 5}, 17)), wrong(f, at(jan1, 17))} << QDate(2027, 1, 5) << 2 << QDate(2027, 1, 6)
        << at(jan1, 17) << false;
    QTest::newRow("clock set back: a miss dated before a move")
        << boxTwo + QList{wrong(f, at(jan1, 8))} << jan2 << 2 << jan3 << at(jan1, 17) << false;
    QTest::newRow("one time, wrong and right: the miss stands")
        << QList{wrong(f, at(jan2, 9)), right(f, at(jan1, 9)), right(f, at(jan2, 9))} << jan2 << 1 << jan2
        << at(jan2, 9) << true;
    QTest::newRow("a future miss does not count yet") << future << jan2 << 2 << jan3 << at(jan1, 17) << false;
    QTest::newRow("a future miss counts on its day")
        << future << QDate(2099, 1, 1) << 1 << QDate(2099, 1, 1) << at({2099, 1, 1}, 9) << true;
    QTest::newRow("today far in the future: due") << boxTwo << QDate(9999, 12, 31) << 2 << jan3 << at(jan1, 17) << true;
    QTest::newRow("today before every attempt: nothing yet")
        << boxTwo << QDate(2026, 12, 31) << -1 << QDate() << QDateTime() << false;
    QTest::newRow("across the year's end")
        << QList{wrong(f, at({2027, 12, 29}, 17)), right(f, at({2027, 12, 30}, 17)), right(f, at({2027, 12, 31}, 17))}
        << QDate(2027, 12, 31) << 3 << QDate(2028, 1, 3) << at({2027, 12, 29}, 17) << false;
    QTest::newRow("leap day") << QList{wrong(f, at({2028, 2, 27}, 17)), right(f, at({2028, 2, 28}, 17))}
                              << QDate(2028, 2, 28) << 2 << QDate(2028, 2, 29) << at({2028, 2, 27}, 17) << false;
    QTest::newRow("no valid day: nothing") << boxTwo << QDate() << -1 << QDate() << QDateTime() << false;
    QTest::newRow("an invalid time is left out")
        << QList{wrong(f, QDateTime()), right(f, at(jan1, 17))} << jan1 << 0 << QDate() << QDateTime() << false;
    // 20:00 UTC is 5:00 the next morning in Tokyo, where the test runs.
    QTest::newRow("a UTC time is read on the local calendar")
        << QList{wrong(f, QDateTime(jan1, QTime(20, 0), Qt::UTC)), right(f, at(jan2, 17))} << jan2 << 1 << jan2
        << QDateTime(jan1, QTime(20, 0), Qt::UTC) << true;
}

void ScheduleTest::calendar() {
    QFETCH(QList<Attempt>, attempts);
    QFETCH(QDate, today);
    QFETCH(int, box);
    QFETCH(QDate, due);
    QFETCH(QDateTime, lastMiss);
    QFETCH(bool, dueToday);
    const QList<FactState> states = scheduleOn(attempts, today);
    if (box < 0) {
        QVERIFY(states.isEmpty());
        return;
    }
    QCOMPARE(states.size(), 1);
    QCOMPARE(states[0].box, box);
    QCOMPARE(states[0].due, due);
    QCOMPARE(states[0].lastMiss, lastMiss);
    QCOMPARE(states[0].isDueOn(today), dueToday);
    QCOMPARE(dueOn(states, today).size(), dueToday ? 1 : 0);
}

void ScheduleTest::inputOrderChangesNothing() {
    QList<Attempt> attempts = script(times(7, 8), "0x 1o 2o 5o 9x 10o") + script(plus(8, 7), "0o 1x 1o 3o") +
                              script(minus(13, 6), "2x 2x 4o") + script(otherTimes(12, 4), "0o 5o");
    const QDate today = kStart.addDays(10);
    const QList<FactState> forward = scheduleOn(attempts, today);
    std::reverse(attempts.begin(), attempts.end());
    QCOMPARE(scheduleOn(attempts, today), forward);
    std::stable_partition(attempts.begin(), attempts.end(), [](const Attempt& a) { return a.right; });
    QCOMPARE(scheduleOn(attempts, today), forward);
    // In the facts' fixed order, whatever the input's.
    QCOMPARE(texts(forward), QStringList({"7 × 8", "8 + 7", "13 - 6", "12 × 4"}));
}

void ScheduleTest::mixing_data() {
    QTest::addColumn<FactKind>("kind");
    QTest::addColumn<int>("boxOne");  // due facts missed today
    QTest::addColumn<int>("boxTwo");  // due facts in box 2, less pressing
    QTest::addColumn<int>("known");
    QTest::addColumn<int>("dueRows");
    QTest::addColumn<int>("knownRows");
    QTest::addColumn<int>("rows");  // the sheet's; 0 for the kind's own
    // clang-format off
    QTest::newRow("九九: one due, one known")           << FactKind::TimesTable << 1 << 0 << 8 << 1 << 1 << 0;
    QTest::newRow("九九: four due, four known")         << FactKind::TimesTable << 4 << 0 << 8 << 4 << 4 << 0;
    QTest::newRow("九九: five due, four known")         << FactKind::TimesTable << 3 << 2 << 8 << 5 << 4 << 0;
    QTest::newRow("九九: nine due")                     << FactKind::TimesTable << 9 << 0 << 8 << 9 << 0 << 0;
    QTest::newRow("九九: twelve due, the most pressing") << FactKind::TimesTable << 6 << 6 << 8 << 9 << 0 << 0;
    QTest::newRow("九九: two due, none known")          << FactKind::TimesTable << 2 << 0 << 0 << 2 << 0 << 0;
    QTest::newRow("九九: four due, two known")          << FactKind::TimesTable << 4 << 0 << 2 << 4 << 2 << 0;
    QTest::newRow("九九 on six rows: four due, two known") << FactKind::TimesTable << 4 << 0 << 8 << 4 << 2 << 6;
    QTest::newRow("九九 on six rows: seven due")        << FactKind::TimesTable << 4 << 3 << 8 << 6 << 0 << 6;
    QTest::newRow("addition: one due")                  << FactKind::Addition << 1 << 0 << 8 << 1 << 1 << 0;
    QTest::newRow("addition: three due, three known")   << FactKind::Addition << 3 << 0 << 8 << 3 << 3 << 0;
    QTest::newRow("addition: four due, two known")      << FactKind::Addition << 2 << 2 << 8 << 4 << 2 << 0;
    QTest::newRow("addition: seven due")                << FactKind::Addition << 4 << 3 << 8 << 6 << 0 << 0;
    QTest::newRow("subtraction: five due")              << FactKind::Subtraction << 5 << 0 << 8 << 5 << 1 << 0;
    QTest::newRow("other multiplication: two due")      << FactKind::OtherMultiplication << 0 << 2 << 8 << 2 << 2 << 0;
    QTest::newRow("other addition: three due")          << FactKind::OtherAddition << 3 << 0 << 8 << 3 << 3 << 0;
    QTest::newRow("nothing due: no sheet")              << FactKind::TimesTable << 0 << 0 << 8 << 0 << 0 << 0;
    // clang-format on
}

void ScheduleTest::mixing() {
    QFETCH(FactKind, kind);
    QFETCH(int, boxOne);
    QFETCH(int, boxTwo);
    QFETCH(int, known);
    QFETCH(int, dueRows);
    QFETCH(int, knownRows);
    QFETCH(int, rows);
    const int room = rows > 0 ? rows : sheetRows(kind);
    // The n-th fact of the kind.
    const auto fact = [kind](int n) {
        switch (kind) {
        case FactKind::TimesTable: return times(n / 9 + 1, n % 9 + 1);
        case FactKind::Addition: return plus(n / 10, n % 10);
        case FactKind::Subtraction: return minus(n / 10 + 9, n % 10);
        case FactKind::OtherMultiplication: return otherTimes(n + 10, 3);
        case FactKind::OtherAddition: return otherPlus(n + 10, 3);
        }
        return Fact{};
    };
    const QDate today = kStart.addDays(5);
    QList<Attempt> attempts;
    QSet<QString> pressing, less, knownFacts;
    int n = 0;
    for (int i = 0; i < boxOne; ++i, ++n) {
        attempts += script(fact(n), "5x");
        pressing.insert(factText(fact(n)));
    }
    for (int i = 0; i < boxTwo; ++i, ++n) {
        attempts += script(fact(n), "3x 4o");
        less.insert(factText(fact(n)));
    }
    for (int i = 0; i < known; ++i, ++n) {
        attempts += script(fact(n), "2o");
        knownFacts.insert(factText(fact(n)));
    }
    // Not due, not known: in box 3, due later. And known facts of another kind.
    attempts += script(fact(n++), "1x 2o 3o");
    const Fact otherKind = kind == FactKind::Addition ? times(2, 2) : plus(2, 2);
    attempts += script(otherKind, "1o");

    const QList<FactState> states = scheduleOn(attempts, today);
    const QList<Fact> sheet = sheetFor(states, kind, today, "はなこ", rows > 0 ? std::optional(rows) : std::nullopt);
    QCOMPARE(sheet.size(), dueRows + knownRows);
    QVERIFY(sheet.size() <= room);
    int dueSeen = 0, knownSeen = 0, pressingSeen = 0;
    QSet<QString> distinct;
    for (const Fact& f : sheet) {
        QCOMPARE(f.kind, kind);
        const QString text = factText(f);
        distinct.insert(text);
        if (pressing.contains(text)) ++pressingSeen;
        if (pressing.contains(text) || less.contains(text))
            ++dueSeen;
        else if (knownFacts.contains(text))
            ++knownSeen;
        else
            QFAIL(qPrintable(text + " is neither due nor known"));
    }
    QCOMPARE(distinct.size(), sheet.size());
    QCOMPARE(dueSeen, dueRows);
    QCOMPARE(knownSeen, knownRows);
    QVERIFY(knownSeen <= dueSeen);
    // The box-1 facts go first when not all due facts fit.
    QCOMPARE(pressingSeen, std::min(boxOne, room));
}

void ScheduleTest::sameDaySameSheet() {
    QList<Attempt> attempts;
    for (int b = 1; b <= 9; ++b) attempts += script(times(7, b), "0x");
    const QDate day{2027, 1, 1};
    const auto sheetOn = [&](const QDate& d, const QString& child) {
        QList<Attempt> dated;
        for (Attempt a : attempts) {
            a.at = at(d, 9);
            dated.append(a);
        }
        return texts(sheetFor(scheduleOn(dated, d), FactKind::TimesTable, d, child));
    };
    // Worked out by hand from the written function, so that a change of it shows.
    const QStringList first{"7 × 9", "7 × 5", "7 × 1", "7 × 6", "7 × 2", "7 × 8", "7 × 3", "7 × 7", "7 × 4"};
    QCOMPARE(sheetOn(day, "はなこ"), first);
    std::reverse(attempts.begin(), attempts.end());
    QCOMPARE(sheetOn(day, "はなこ"), first);
    QCOMPARE(sheetOn(day.addDays(1), "はなこ"),
             QStringList({"7 × 5", "7 × 4", "7 × 3", "7 × 1", "7 × 9", "7 × 7", "7 × 8", "7 × 2", "7 × 6"}));
    QCOMPARE(sheetOn(day, "たろう"),
             QStringList({"7 × 6", "7 × 7", "7 × 4", "7 × 9", "7 × 8", "7 × 3", "7 × 1", "7 × 2", "7 × 5"}));

    // Three due and six known: the three known ones first in the day's order, then all six
    // rows in it, the known ones among the due ones.
    QList<Attempt> mixed;
    for (int b = 1; b <= 9; ++b) mixed.append({times(7, b), at(day, 9), b > 3});
    QCOMPARE(texts(sheetFor(scheduleOn(mixed, day), FactKind::TimesTable, day, "はなこ")),
             QStringList({"7 × 9", "7 × 5", "7 × 1", "7 × 6", "7 × 2", "7 × 3"}));
}

void ScheduleTest::dayOrderIsTheWrittenFunction() {
    // Values worked out apart from this program, from the function as the header writes it.
    const QDate day{2027, 1, 1};
    QCOMPARE(day.toJulianDay(), 2461407);
    QCOMPARE(dayOrder(day, "はなこ", times(7, 8)), 0x885fbd382c6f0c94ULL);
    QCOMPARE(dayOrder(day, "はなこ", times(8, 7)), 0xbc84833c5019b183ULL);
    QCOMPARE(dayOrder(day.addDays(1), "はなこ", times(7, 8)), 0xc7aa851ccb75d4ffULL);
    QCOMPARE(dayOrder(day, "たろう", times(7, 8)), 0x4ec8d849a7352811ULL);
    QCOMPARE(dayOrder(day, "", otherPlus(25, 17)), 0x22220f5e4c571cf4ULL);
}

void ScheduleTest::nextDue_data() {
    QTest::addColumn<QList<Attempt>>("attempts");
    QTest::addColumn<int>("today");
    QTest::addColumn<int>("next");  // days from the start; -1 for none
    QTest::addColumn<QStringList>("facts");
    const QList<Attempt> two = script(times(7, 8), "0x 1o 2o") + script(plus(8, 7), "0x 1o 2o");  // due on day 5
    // clang-format off
    QTest::newRow("nothing attempted") << QList<Attempt>() << 0 << -1 << QStringList();
    QTest::newRow("everything known") << script(times(7, 8), "0o") + script(plus(1, 1), "0x 1o 2o 5o 12o 26o")
                                      << 30 << -1 << QStringList();
    QTest::newRow("box 2: tomorrow") << script(times(7, 8), "0x 1o") << 1 << 2 << QStringList({"7 × 8"});
    QTest::newRow("two facts on one day") << two << 3 << 5 << QStringList({"7 × 8", "8 + 7"});
    QTest::newRow("the earliest day only") << two + script(minus(13, 6), "2x 3o") << 3 << 4 << QStringList({"13 - 6"});
    QTest::newRow("lower box first") << two + script(minus(13, 6), "3x 4o") << 4 << 5
                                     << QStringList({"13 - 6", "7 × 8", "8 + 7"});
    QTest::newRow("due today is not next") << two + script(minus(13, 6), "3x") << 3 << 5
                                           << QStringList({"7 × 8", "8 + 7"});
    QTest::newRow("overdue is not next") << two << 9 << -1 << QStringList();
    // clang-format on
}

void ScheduleTest::nextDue() {
    QFETCH(QList<Attempt>, attempts);
    QFETCH(int, today);
    QFETCH(int, next);
    QFETCH(QStringList, facts);
    const QDate day = kStart.addDays(today);
    const Upcoming upcoming = review::nextDue(scheduleOn(attempts, day), day);
    QCOMPARE(upcoming.day, next < 0 ? QDate() : kStart.addDays(next));
    QCOMPARE(texts(upcoming.facts), facts);
}

// One fact from its first miss to known: missed on the first day, then answered right every
// day on an ordinary sheet, which moves it only on its due days.
void ScheduleTest::wholeLife() {
    const Fact fact = times(7, 8);
    const std::set<int> dueDays{1, 2, 5, 12, 26};
    const std::map<int, int> boxAfter{{0, 1}, {1, 2}, {2, 3}, {5, 4}, {12, 5}, {26, 0}};
    QList<Attempt> attempts;
    int box = 0;
    for (int d = 0; d <= 60; ++d) {
        const QDate day = kStart.addDays(d);
        const QList<FactState> before = scheduleOn(attempts, day);
        QCOMPARE(contains(dueOn(before, day), fact), dueDays.count(d) > 0);
        const Upcoming next = review::nextDue(before, day);
        const auto nextDay = dueDays.upper_bound(d);
        if (d > 0 && !dueDays.count(d)) {
            QCOMPARE(next.day, nextDay == dueDays.end() ? QDate() : kStart.addDays(*nextDay));
            QCOMPARE(next.facts.size(), nextDay == dueDays.end() ? 0 : 1);
        }
        attempts.append({fact, at(day, 17), d > 0});
        if (boxAfter.count(d)) box = boxAfter.at(d);
        const FactState state = stateOf(scheduleOn(attempts, day), fact);
        QCOMPARE(state.box, box);
        QCOMPARE(state.lastMiss, at(kStart, 17));
        QCOMPARE(state.attempts, d + 1);
    }
    const QList<FactState> end = scheduleOn(attempts, kStart.addDays(60));
    QVERIFY(end[0].known());
    QVERIFY(dueOn(end, kStart.addDays(60)).isEmpty());
}

// A month of practice by a model child who misses a fixed set of facts until it has
// answered each right on three separate days, and every other fact right. Each day it does
// the times table of the day (all nine on the first) and the drill sheets that hold its
// weak facts, then today's sheet of each kind; a row it gets wrong it answers again, right,
// once it has seen the answer.
void ScheduleTest::simulatedMonth() {
    const QString child = "はなこ";
    const QDate first{2027, 1, 1};
    // Days of the month on which each weak fact is first missed.
    const QHash<Fact, int> weak{{times(7, 8), 1},  {times(6, 7), 1},       {times(8, 6), 1},      {plus(8, 7), 1},
                                {minus(13, 6), 3}, {otherTimes(12, 4), 1}, {otherPlus(25, 17), 3}};
    QList<Attempt> attempts;
    QHash<Fact, QSet<int>> rightDays;
    QHash<Fact, int> triedToday;

    const auto answer = [&](const Fact& fact, int d, const QDateTime& when) {
        const bool learned = !weak.contains(fact) || std::count_if(rightDays[fact].begin(), rightDays[fact].end(),
                                                                   [d](int rd) { return rd < d; }) >= 3;
        const bool isRight = learned || triedToday[fact]++ > 0;
        attempts.append({fact, when, isRight});
        if (!isRight) attempts.append({fact, when.addSecs(120), true});
        rightDays[fact].insert(d);
    };
    const auto sheetOfDay = [&](int d, const QList<Fact>& facts, int hour, int minute) {
        for (const Fact& fact : facts) answer(fact, d, at(first.addDays(d - 1), hour, minute));
    };
    const auto table = [](int t) {
        QList<Fact> facts;
        for (int b = 1; b <= 9; ++b) facts.append(times(t, b));
        return facts;
    };

    // The days each weak fact is due in the morning: its three missed days after the first,
    // then 1, 3, 7 and 14 days after the day it was first right at once.
    QHash<Fact, std::set<int>> expected;
    for (auto it = weak.begin(); it != weak.end(); ++it) {
        const int m = it.value();
        expected[it.key()] = {m + 1, m + 2, m + 3, m + 4, m + 7, m + 14, m + 28};
    }

    qsizetype inScheduleBefore = -1;
    for (int d = 1; d <= 32; ++d) {
        const QDate day = first.addDays(d - 1);
        triedToday.clear();
        const QList<FactState> morning = scheduleOn(attempts, day);
        const QList<FactState> due = dueOn(morning, day);
        for (const FactState& state : due) {
            QVERIFY2(weak.contains(state.fact), qPrintable(factText(state.fact) + " never missed, yet due"));
        }
        for (auto it = weak.begin(); it != weak.end(); ++it) {
            QVERIFY2(contains(due, it.key()) == (expected[it.key()].count(d) > 0),
                     qPrintable(factText(it.key()) + " on day " + QString::number(d)));
        }
        if (due.isEmpty()) {
            const Upcoming next = review::nextDue(morning, day);
            int nextDay = 0;
            QSet<QString> nextFacts;
            for (auto it = expected.begin(); it != expected.end(); ++it) {
                const auto later = it.value().upper_bound(d);
                if (later == it.value().end()) continue;
                if (weak[it.key()] >= d) continue;  // not missed yet
                if (nextDay == 0 || *later < nextDay) {
                    nextFacts.clear();
                    nextDay = *later;
                }
                if (*later == nextDay) nextFacts.insert(factText(it.key()));
            }
            QCOMPARE(next.day, nextDay ? first.addDays(nextDay - 1) : QDate());
            const QStringList got = texts(next.facts);
            QCOMPARE(QSet<QString>(got.begin(), got.end()), nextFacts);
        }
        // Once every weak fact has come in, the schedule only shrinks.
        const qsizetype inSchedule =
            std::count_if(morning.begin(), morning.end(), [](const FactState& s) { return s.inSchedule(); });
        if (d > 4) QVERIFY(inSchedule <= inScheduleBefore);
        inScheduleBefore = inSchedule;

        if (d == 1) {
            for (int t = 1; t <= 9; ++t) sheetOfDay(d, table(t), 16, t);
            sheetOfDay(d, {plus(8, 7), plus(3, 4), plus(5, 5), plus(9, 2), plus(6, 1), plus(2, 7)}, 16, 20);
            sheetOfDay(d, {otherTimes(12, 4), otherTimes(11, 3), otherTimes(20, 5), otherTimes(15, 2)}, 16, 25);
        } else {
            sheetOfDay(d, table((d - 1) % 9 + 1), 16, 0);
        }
        if (d % 5 == 3) {
            sheetOfDay(d, {minus(13, 6), minus(12, 5), minus(9, 4), minus(15, 8), minus(11, 2), minus(10, 3)}, 16, 30);
            sheetOfDay(d, {otherPlus(25, 17), otherPlus(31, 12), otherPlus(48, 6), otherPlus(19, 19)}, 16, 35);
        }

        const QList<FactState> evening = scheduleOn(attempts, day);
        for (int k = 0; k < kFactKindCount; ++k) {
            const auto kind = static_cast<FactKind>(k);
            const QList<Fact> sheet = sheetFor(evening, kind, day, child);
            const qsizetype dueCount = dueOn(evening, day, kind).size();
            QCOMPARE(sheet.size(), std::min<qsizetype>(2 * dueCount, sheetRows(kind)));
            QCOMPARE(sheetFor(evening, kind, day, child), sheet);
            sheetOfDay(d, sheet, 18, k);
        }
        // After today's sheets, what is still due was missed today.
        for (const FactState& state : dueOn(scheduleOn(attempts, day), day)) {
            QCOMPARE(state.box, 1);
            QCOMPARE(state.lastMiss.date(), day);
        }
    }

    const QDate end = first.addDays(31);
    const QList<FactState> last = scheduleOn(attempts, end);
    for (auto it = weak.begin(); it != weak.end(); ++it) {
        const FactState state = stateOf(last, it.key());
        QVERIFY2(state.known(), qPrintable(factText(it.key())));
        QCOMPARE(state.misses, 3);
    }
    QVERIFY(dueOn(last, end).isEmpty());
    QVERIFY(!review::nextDue(last, end).day.isValid());
    // The facts never missed were never in the schedule.
    for (const FactState& state : last) {
        if (!weak.contains(state.fact)) QCOMPARE(state.misses, 0);
    }
}

QTEST_APPLESS_MAIN(ScheduleTest)
#include "tst_schedule.moc"
