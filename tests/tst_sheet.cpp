// SPDX-License-Identifier: GPL-3.0-or-later
// What a sheet window hands on, driven as a parent and a child drive it: the printed
// sheet that Ctrl+P gives its printer carries the answers grading gives, and each
// grading hands its recorder the sheet as the marks left it, with what filled it, the
// step of that aid, level or 出題, whether time was taken and what the grading was to
// the child's record: an attempt, a correction, or nothing.
#include "TestSupport.h"
#include "core/NumericText.h"
#include "ui/SheetRows.h"

#include <QPushButton>
#include <QScopeGuard>

using namespace keisan;
using namespace keisan::test;

namespace {

// What one grading is expected to hand on.
struct Handed {
    QString filledBy;
    int step;
    Grading grading;
    bool timed;  // an answer was typed since the problems last changed
};

// The rows' texts, without the answers' times.
QList<SheetRow> texts(QList<SheetRow> rows) {
    for (SheetRow& row : rows) row.milliseconds = -1;
    return rows;
}

}  // namespace

Q_DECLARE_METATYPE(Handed)
Q_DECLARE_METATYPE(QList<Handed>)
Q_DECLARE_METATYPE(QList<SheetRow>)

class SheetTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { program = std::make_unique<Program>(); }
    void cleanup() { program.reset(); }

    void printedAnswersAreGradings_data();
    void printedAnswersAreGradings();
    void gradingHandsOnTheSheet_data();
    void gradingHandsOnTheSheet();
    void eachAnswerHasItsOwnTime();

private:
    QWidget* w() const { return program->sheet(); }
    int rows() const { return program->rows(); }
    QLineEdit* left(int i) const { return program->left(i); }
    QLineEdit* right(int i) const { return program->right(i); }
    QLineEdit* answer(int i) const { return program->answer(i); }
    QLabel* correct(int i) const { return program->correct(i); }
    void printNow() const { QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier); }
    // One step of a parent's or a child's: "left 0 3" types 3 into row 0's left box (so
    // "right", "answer"), "key 7" presses the keypad's 7, "aid 1桁-左" (or "aid2" for the
    // second button of that caption) presses an aid or level, and "grade", "reset",
    // "questions" their buttons.
    void act(const QString& step) {
        const QStringList w = step.split(u' ');
        const QString& what = w[0];
        if (what == u"left" || what == u"right" || what == u"answer") {
            const int i = w[1].toInt();
            Program::type(what == u"left" ? left(i) : what == u"right" ? right(i) : answer(i), w.value(2));
        } else if (what == u"key") {
            program->clickButton(program->key(w[1]));
        } else if (what == u"aid" || what == u"aid2") {
            program->aid(w[1], what == u"aid" ? 1 : 2);
        } else if (what == u"grade") {
            const qsizetype before = program->recorder.sheets.size();
            program->click(Role::Grade);
            QCOMPARE(program->recorder.sheets.size(), before + 1);  // one sheet per grading
            // The sheet as grading left it on the screen.
            QCOMPARE(texts(program->recorder.sheets.constLast().rows), program->texts());
        } else if (what == u"reveal") {
            QAbstractButton* reveal = program->button(Role::Reveal);
            QTest::mousePress(reveal, Qt::LeftButton);
            QTest::mouseRelease(reveal, Qt::LeftButton);
        } else if (what == u"reset") {
            program->click(Role::Reset);
        } else if (what == u"questions") {
            program->click(Role::Questions);
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }

    std::unique_ptr<Program> program;
};

// Every kind of sheet, with operands of every sort: plain, decimal, beyond what a sum
// can hold, and a row with an operand left empty. The division sheet's operands come
// from a level; its answers are the quotients the level wrote.
void SheetTest::printedAnswersAreGradings_data() {
    QTest::addColumn<Sheet>("sheet");
    QTest::addColumn<QStringList>("steps");
    const QStringList operands{
        QStringLiteral("left 0 12"),    QStringLiteral("right 0 7"),     QStringLiteral("left 1 3.5"),
        QStringLiteral("right 1 1.25"), QStringLiteral("left 2 1E+308"), QStringLiteral("right 2 1E+308"),
        QStringLiteral("left 3 5"),     QStringLiteral("answer 0 19"),   QStringLiteral("answer 1 2")};
    QTest::newRow("subtraction") << Sheet::Subtraction << operands;
    QTest::newRow("addition") << Sheet::Addition << operands;
    QTest::newRow("multiplication") << Sheet::Multiplication << operands;
    QTest::newRow("times table") << Sheet::TimesTable << (QStringList(operands) << QStringLiteral("left 8 9"));
    QTest::newRow("division") << Sheet::Division
                              << QStringList{QStringLiteral("aid 中級"), QStringLiteral("aid 中級"),
                                             QStringLiteral("answer 0 4"), QStringLiteral("answer 1 1")};
}

void SheetTest::printedAnswersAreGradings() {
    QFETCH(Sheet, sheet);
    QFETCH(QStringList, steps);
    program->goTo(sheet);
    for (const QString& step : std::as_const(steps)) {
        act(step);
        if (QTest::currentTestFailed()) return;
    }
    printNow();  // before grading: the page does not wait for it
    act(QStringLiteral("grade"));
    printNow();
    QCOMPARE(program->printer.prints.size(), 2);
    const PrintedSheet& page = program->printer.prints[1].sheet;
    QCOMPARE(program->printer.prints[0].sheet.rows, page.rows);
    QCOMPARE(program->printer.prints[1].window, w());
    QCOMPARE(program->printer.prints[1].request, PrintRequest::Preview);
    QCOMPARE(page.heading, control<QLabel>(w(), QStringLiteral("Label5"))->text());
    QCOMPARE(page.sign, control<QLabel>(w(), QStringLiteral("Label1(0)"))->text());
    QCOMPARE(page.rows.size(), rows());
    int answered = 0;
    for (int i = 0; i < rows(); ++i) {
        const bool bothOperands = !left(i)->text().isEmpty() && !right(i)->text().isEmpty();
        const PrintedSheet::Row expected{left(i)->text(), right(i)->text(),
                                         bothOperands ? correct(i)->text() : QString()};
        QCOMPARE(page.rows[i], expected);
        if (!expected.answer.isEmpty()) ++answered;
    }
    QVERIFY(answered >= 2);
    if (sheet != Sheet::Division) QVERIFY(page.rows[3].answer.isEmpty() && page.rows[3].left == u"5");
}

void SheetTest::gradingHandsOnTheSheet_data() {
    QTest::addColumn<Sheet>("sheet");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<Handed>>("handed");
    QTest::addColumn<QList<SheetRow>>("firstRows");  // the first sheet's first rows, where they matter
    const auto s = [](const char* steps) { return QString::fromUtf8(steps).split(u','); };
    const QString none;
    const QString o = rightMark(), x = wrongMark();

    const Grading attempt = Grading::Attempt, correction = Grading::Correction, nothing = Grading::Nothing;

    QTest::newRow("typed by hand") << Sheet::Addition
                                   << s("left 0 3,right 0 4,left 1 5,right 1 5,answer 0 7,answer 1 9,grade")
                                   << QList<Handed>{{none, -1, attempt, true}}
                                   << QList<SheetRow>{{"3", "4", "7", o, "7"}, {"5", "5", "9", x, "10"}};
    QTest::newRow("an aid and its steps")
        << Sheet::Addition << s("aid 1桁-左,grade,aid 1桁-左,key 5,grade,aid 1桁-左,grade")
        << QList<Handed>{{"1桁-左", 0, nothing, false}, {"1桁-左", 1, attempt, true}, {"1桁-左", 2, nothing, false}}
        << QList<SheetRow>{};
    QTest::newRow("an aid stepping on from another's sheet")
        << Sheet::Multiplication << s("aid 1桁-左,aid 1桁-右,grade,aid 2桁-左,grade,aid2 2桁-左,aid2 2桁-左,grade")
        << QList<Handed>{{"1桁-右", 0, nothing, false}, {"2桁-左", -1, nothing, false}, {"2桁-左", -1, nothing, false}}
        << QList<SheetRow>{};
    // The parent's typing is not the child's answer, and starts no clock.
    QTest::newRow("operands typed over an aid's")
        << Sheet::Subtraction << s("aid 1桁,left 0 9,grade,answer 0 5,grade,aid 1桁,grade")
        << QList<Handed>{{none, -1, nothing, false}, {none, -1, attempt, true}, {"1桁", -1, nothing, false}}
        << QList<SheetRow>{};
    QTest::newRow("division levels") << Sheet::Division << s("aid 初級,aid 初級,key 3,grade,aid 中級,grade")
                                     << QList<Handed>{{"初級", 1, attempt, true}, {"中級", -1, nothing, false}}
                                     << QList<SheetRow>{};
    // The old answers stay in the boxes after 出題: graded as they stand, they are no try.
    QTest::newRow("出題") << Sheet::TimesTable << s("questions,grade,questions,questions,grade,answer 0 3,grade")
                          << QList<Handed>{{"出題", 1, nothing, false},
                                           {"出題", 3, nothing, false},
                                           {"出題", 3, attempt, true}}
                          << QList<SheetRow>{{"1", "1", "", x, "1"}, {"1", "2", "", x, "2"}};
    QTest::newRow("出題 over answers typed before")
        << Sheet::TimesTable << s("questions,answer 0 1,grade,questions,grade")
        << QList<Handed>{{"出題", 1, attempt, true}, {"出題", 2, nothing, false}} << QList<SheetRow>{};
    QTest::newRow("graded again unchanged") << Sheet::Subtraction << s("aid 1桁,grade,grade,key 1,grade,grade")
                                            << QList<Handed>{{"1桁", 0, nothing, false},
                                                             {"1桁", 0, nothing, false},
                                                             {"1桁", 0, attempt, true},
                                                             {"1桁", 0, nothing, true}}
                                            << QList<SheetRow>{};
    // Graded, the answer looked up and typed again: kept, but not the child's try.
    QTest::newRow("graded again after a change")
        << Sheet::Multiplication << s("aid 1桁-左,key 1,grade,reveal,answer 0 6,grade,key C,key 6,grade")
        << QList<Handed>{{"1桁-左", 0, attempt, true}, {"1桁-左", 0, correction, true}, {"1桁-左", 0, correction, true}}
        << QList<SheetRow>{};
    QTest::newRow("answers shown before the first grading")
        << Sheet::Division << s("aid 初級,reveal,key 3,grade,aid 初級,key 2,grade")
        << QList<Handed>{{"初級", 0, correction, true}, {"初級", 1, attempt, true}} << QList<SheetRow>{};
    QTest::newRow("reset") << Sheet::Addition << s("aid 1桁-左,key 1,grade,reset,grade")
                           << QList<Handed>{{"1桁-左", 0, attempt, true}, {none, -1, nothing, false}}
                           << QList<SheetRow>{};
    QTest::newRow("an answer on the sheet as it opened")
        << Sheet::TimesTable << s("answer 0 6,grade") << QList<Handed>{{none, -1, attempt, true}} << QList<SheetRow>{};
    QTest::newRow("nothing done") << Sheet::TimesTable << s("grade") << QList<Handed>{{none, -1, nothing, false}}
                                  << QList<SheetRow>{};
}

void SheetTest::gradingHandsOnTheSheet() {
    QFETCH(Sheet, sheet);
    QFETCH(QStringList, steps);
    QFETCH(QList<Handed>, handed);
    QFETCH(QList<SheetRow>, firstRows);
    program->goTo(sheet);
    const int soundsBefore = program->sound.count;
    for (const QString& step : std::as_const(steps)) {
        act(step);
        if (QTest::currentTestFailed()) return;
    }
    QCOMPARE(program->recorder.sheets.size(), handed.size());
    for (qsizetype i = 0; i < handed.size(); ++i) {
        const GradedSheet& got = program->recorder.sheets[i];
        const Handed& want = handed[i];
        const QByteArray which = "grading " + QByteArray::number(i + 1);
        QCOMPARE(got.sheet, sheet);
        QVERIFY2(got.filledBy == want.filledBy, which + ": filled by " + got.filledBy.toUtf8());
        QVERIFY2(got.step == want.step, which + ": step " + QByteArray::number(got.step));
        QVERIFY2(got.grading == want.grading, which + ": grading " + QByteArray::number(int(got.grading)));
        QVERIFY2((got.milliseconds >= 0) == want.timed, which + ": " + QByteArray::number(got.milliseconds) + " ms");
        QCOMPARE(got.rows.size(), rows());
    }
    for (qsizetype i = 0; i < firstRows.size(); ++i) QCOMPARE(texts(program->recorder.sheets[0].rows)[i], firstRows[i]);
    if (steps.contains(QStringLiteral("reset"))) {
        for (const SheetRow& row : program->recorder.sheets.constLast().rows)
            QVERIFY(row.left.isEmpty() && row.right.isEmpty() && row.answer.isEmpty());
    }
    // Handing the sheet on changes nothing of the sound: one beep per grading with a
    // wrong row on a sheet that works out its answers, none elsewhere.
    int wrongGradings = 0;
    for (const GradedSheet& g : std::as_const(program->recorder.sheets)) {
        const bool wrong =
            std::any_of(g.rows.begin(), g.rows.end(), [](const SheetRow& r) { return r.mark == wrongMark(); });
        if (wrong && sheet != Sheet::Division && sheet != Sheet::TimesTable) ++wrongGradings;
    }
    QCOMPARE(program->sound.count - soundsBefore, wrongGradings);
}

// Each answer's time runs from the answer typed before it (the first from the first key
// into an answer box), the parent's typing and pauses of over a minute left out.
void SheetTest::eachAnswerHasItsOwnTime() {
    qint64 now = 0;
    SheetRows::useClock([&now] { return now; });
    const auto restore = qScopeGuard([] { SheetRows::useClock(nullptr); });
    program->goTo(Sheet::Addition);
    now = 500;
    Program::type(left(0), QStringLiteral("3"));  // the parent's problems
    Program::type(right(0), QStringLiteral("4"));
    for (int i = 1; i < 4; ++i) {
        Program::type(left(i), QStringLiteral("2"));
        Program::type(right(i), QString::number(i));
    }
    now = 30000;
    Program::type(answer(0), QStringLiteral("1"));
    now += 400;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_2);
    now += 2000;
    Program::type(answer(1), QStringLiteral("3"));
    now += SheetRows::kPauseMilliseconds + 10000;  // away from the sheet
    Program::type(answer(2), QStringLiteral("4"));
    now += 1500;
    Program::type(answer(3), QStringLiteral("5"));
    program->click(Role::Grade);
    QCOMPARE(program->recorder.sheets.size(), 1);
    const GradedSheet& graded = program->recorder.sheets[0];
    QCOMPARE(graded.grading, Grading::Attempt);
    QList<qint64> times;
    for (const SheetRow& row : graded.rows) times << row.milliseconds;
    QCOMPARE(times, (QList<qint64>{400, 2000, -1, 1500, -1, -1}));
    QCOMPARE(graded.milliseconds, 3900);
}

KEISAN_TEST_MAIN(SheetTest)
#include "tst_sheet.moc"
