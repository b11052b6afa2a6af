// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSupport.h"
#include "core/NumericText.h"

#include <QPushButton>

using namespace keisan;
using namespace keisan::test;

// Plays the times-table sheet through its buttons and boxes and compares the texts it then shows.
// A new Program, which starts on this sheet, is made before each test and destroyed after it, so
// no test inherits operands, marks or sound counts. The tests go through parts of one cycle: 出題
// (Role::Questions) fills or steps the operands, answers are typed, grading writes marks and right
// answers and enables the reveal button, and reset empties the sheet and disables that button
// again.
class TimesTableTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { program = std::make_unique<Program>(); }
    void cleanup() { program.reset(); }

    void designState();
    void questionsWalkTheTablesAndWrap();
    void typedLeftOperandSteers_data();
    void typedLeftOperandSteers();
    void unreadableLeftBoxChangesNothing();
    void answersStayAndAreGradedAgainstTheNextTable();
    void gradingUntouchedSheetIsSilent();
    void revealOnlyWhileTheMouseHolds();
    void resetEmptiesTheSheet();
    void anyTypedTextIsSafe();
    void longNumberShowsItsStart();

private:
    static void type(QLineEdit* box, const QString& text) { Program::type(box, text); }
    // Row i must read k × (i + 1). A failed QCOMPARE returns from this helper only, so the calling
    // test runs on, though it is recorded as failed.
    void verifyTable(int k) const {
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(program->left(i)->text(), QString::number(k));
            QCOMPARE(program->right(i)->text(), QString::number(i + 1));
        }
    }
    std::unique_ptr<Program> program;
};

void TimesTableTest::designState() {
    QWidget* w = program->sheet();
    QCOMPARE(visibleWindows(), QStringList{QStringLiteral("Form6")});
    QCOMPARE(w->windowTitle(), QStringLiteral("九九"));
    QCOMPARE(w->size(), QSize(twips(5910), twips(7590)));
    QVERIFY(!program->button(Role::Reveal)->isEnabled());
    for (int i = 0; i < 9; ++i) {
        QVERIFY(program->left(i)->text().isEmpty());
        QVERIFY(program->answer(i)->text().isEmpty());
        QVERIFY(program->mark(i)->text().isEmpty());
        // The right answers' labels exist from the start but stay hidden until the reveal button
        // is held.
        QVERIFY(!program->correct(i)->isVisible());
        QCOMPARE(program->find<QLabel>(indexed("Label1", i))->text(), QStringLiteral("×"));
    }
    // Rows are 600 twips apart from a top of 600, so row 8 lies at 5400 and row 2, checked next,
    // at 1800.
    QCOMPARE(program->right(8)->geometry(), twipsRect(1680, 600 + 600 * 8, 975, 495));
    QCOMPARE(program->correct(2)->geometry(), twipsRect(4920, 1800, 735, 495));
    QCOMPARE(program->named(QStringLiteral("Command3"))->text(), QStringLiteral("かけ算にもどる"));
}

void TimesTableTest::questionsWalkTheTablesAndWrap() {
    // The first press fills the empty sheet with table 1, and each further press adds 1 to the
    // left operands.
    for (int k = 1; k <= 9; ++k) {
        program->click(Role::Questions);
        verifyTable(k);
        QVERIFY(!program->button(Role::Reveal)->isEnabled());
    }
    // The tenth press finds 9 on the left and starts over at 1.
    program->click(Role::Questions);
    verifyTable(1);
}

void TimesTableTest::typedLeftOperandSteers_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("left");
    // clang-format off
    QTest::newRow("20 goes back to 1") << "20" << QStringList(9, QStringLiteral("1"));
    // Row 0 alone decides the wrap: 9 + 1 passes 9, so the other eight rows go back to 1 as well,
    // though they held 3.
    QTest::newRow("9 steps past 9") << "9" << QStringList(9, QStringLiteral("1"));
    // 8 + 1 is still within the tables, so each row steps from its own number: row 0 to 9, the
    // others from 3 to 4.
    QTest::newRow("8 gives 9, no wrap") << "8" << (QStringList{QStringLiteral("9")} + QStringList(8, QStringLiteral("4")));
    // Row 0 shows 1 as after a wrap, but the 4s in the other rows prove that it was only 0 + 1.
    QTest::newRow("0 gives 1, others stepped") << "0" << (QStringList{QStringLiteral("1")} + QStringList(8, QStringLiteral("4")));
    // clang-format on
}

void TimesTableTest::typedLeftOperandSteers() {
    QFETCH(QString, typed);
    QFETCH(QStringList, left);
    // Three presses leave 3 in every left box, and the typed text then replaces row 0's.
    for (int k = 0; k < 3; ++k) program->click(Role::Questions);
    type(program->left(0), typed);
    program->click(Role::Questions);
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(program->left(i)->text(), left[i]);
        QCOMPARE(program->right(i)->text(), QString::number(i + 1));
    }
}

void TimesTableTest::unreadableLeftBoxChangesNothing() {
    program->click(Role::Questions);
    program->click(Role::Grade);
    // One empty box in the middle stops the whole step: row 0, which could be read, must not move
    // on to 2, and the marks and the reveal button stay as grading left them.
    type(program->left(4), QString());
    program->click(Role::Questions);
    QCOMPARE(program->left(0)->text(), QStringLiteral("1"));
    QCOMPARE(program->mark(0)->text(), QStringLiteral("×"));
    QVERIFY(program->button(Role::Reveal)->isEnabled());

    // A number typed into row 0 of an empty sheet is the other way to get there.
    program->click(Role::Reset);
    // Rows 1 to 8 are empty, but the sheet as a whole is not, so 出題 does not begin with table 1 as
    // it does after a reset.
    type(program->left(0), QStringLiteral("3"));
    program->click(Role::Questions);
    QCOMPARE(program->left(0)->text(), QStringLiteral("3"));
    QVERIFY(program->left(1)->text().isEmpty());
}

void TimesTableTest::answersStayAndAreGradedAgainstTheNextTable() {
    program->click(Role::Questions);
    program->click(Role::Questions);
    // Two presses gave table 2, so 2, 4, ... 18 are right in every row.
    for (int i = 0; i < 9; ++i) type(program->answer(i), QString::number(2 * (i + 1)));
    program->click(Role::Grade);
    for (int i = 0; i < 9; ++i) QCOMPARE(program->mark(i)->text(), QStringLiteral("○"));

    program->click(Role::Questions);
    QCOMPARE(program->answer(4)->text(), QStringLiteral("10"));
    QVERIFY(program->mark(0)->text().isEmpty());
    QCOMPARE(program->correct(0)->text(), QStringLiteral("2"));  // last grading's answers stay
    program->click(Role::Grade);
    QCOMPARE(program->correct(0)->text(), QStringLiteral("3"));
    // The kept answers 2, 4, ... 18 now stand against 3, 6, ... 27, and no row agrees.
    for (int i = 0; i < 9; ++i) QCOMPARE(program->mark(i)->text(), QStringLiteral("×"));

    // 05 is not 5
    program->click(Role::Reset);
    program->click(Role::Questions);
    // Row 4 asks 1 × 5, so 05 has the right value but not the right text. Row 3's plain 4 shows
    // that the same grading does accept a right answer.
    type(program->answer(4), QStringLiteral("05"));
    type(program->answer(3), QStringLiteral("4"));
    program->click(Role::Grade);
    QCOMPARE(program->mark(4)->text(), QStringLiteral("×"));
    QCOMPARE(program->mark(3)->text(), QStringLiteral("○"));
}

void TimesTableTest::gradingUntouchedSheetIsSilent() {
    program->click(Role::Grade);
    for (int i = 0; i < 9; ++i) {
        // Empty operands count as 0, which makes the right answer 0, but an empty answer box is
        // not "0" and so is marked wrong.
        QCOMPARE(program->correct(i)->text(), QStringLiteral("0"));
        QCOMPARE(program->mark(i)->text(), QStringLiteral("×"));
    }
    QVERIFY(program->button(Role::Reveal)->isEnabled());
    // Nine wrong rows and still no beep; the count starts at 0 with the new Program.
    QCOMPARE(program->sound.count, 0);
}

void TimesTableTest::revealOnlyWhileTheMouseHolds() {
    QAbstractButton* reveal = program->button(Role::Reveal);
    QTest::mousePress(reveal, Qt::LeftButton);
    QVERIFY(!program->correct(0)->isVisible());  // disabled before grading
    QTest::mouseRelease(reveal, Qt::LeftButton);

    program->click(Role::Questions);
    program->click(Role::Questions);
    program->click(Role::Grade);
    // The right button reveals too, although a Qt button does not count it as a press: the reveal
    // has to follow the mouse events, not the pressed() signal.
    QTest::mousePress(reveal, Qt::RightButton);
    for (int i = 0; i < 9; ++i) {
        QVERIFY(program->correct(i)->isVisible());
        QCOMPARE(program->correct(i)->text(), QString::number(2 * (i + 1)));
    }
    QTest::mouseRelease(reveal, Qt::RightButton);
    for (int i = 0; i < 9; ++i) QVERIFY(!program->correct(i)->isVisible());

    // The space bar does emit pressed(), so a reveal tied to that signal would show the answers
    // here.
    QSignalSpy pressed(reveal, &QPushButton::pressed);
    QTest::keyPress(reveal, Qt::Key_Space);
    QCOMPARE(pressed.count(), 1);                // the button did see the key...
    QVERIFY(!program->correct(0)->isVisible());  // ...and showed nothing
    QTest::keyRelease(reveal, Qt::Key_Space);
    QVERIFY(!program->correct(0)->isVisible());
}

void TimesTableTest::resetEmptiesTheSheet() {
    program->click(Role::Questions);
    type(program->answer(0), QStringLiteral("1"));
    program->click(Role::Grade);
    program->click(Role::Reset);
    for (int i = 0; i < 9; ++i) {
        for (QLineEdit* box : {program->left(i), program->right(i), program->answer(i)}) QVERIFY(box->text().isEmpty());
        QVERIFY(program->mark(i)->text().isEmpty());
        QVERIFY(program->correct(i)->text().isEmpty());
    }
    QVERIFY(!program->button(Role::Reveal)->isEnabled());
    // Table 1 comes again, not table 2: the next table is worked out from the boxes, and nothing
    // remembers the earlier press.
    program->click(Role::Questions);
    verifyTable(1);
}

// A number longer than its box reads from its first digit once the box has lost the
// focus, typed or written by 出題 (before: its end, "00001" for 100001).
void TimesTableTest::longNumberShowsItsStart() {
    program->click(Role::Questions);
    // Typed into row 1, not row 0, where a number this large would send every row back to 1 at the
    // next 出題.
    type(program->left(1), QStringLiteral("100000"));
    type(program->answer(0), QStringLiteral("1234567"));
    // Tab takes the focus from row 0's answer to row 1's, and losing it is what brings the box
    // back to its first digit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), program->answer(1));
    QCOMPARE(shownFrom(program->left(1)), QStringLiteral("start"));
    QCOMPARE(shownFrom(program->answer(0)), QStringLiteral("start"));
    program->click(Role::Questions);
    QCOMPARE(program->left(1)->text(), QStringLiteral("100001"));
    QCOMPARE(shownFrom(program->left(1)), QStringLiteral("start"));
}

void TimesTableTest::anyTypedTextIsSafe() {
    const QStringList texts{QStringLiteral("1e308"), QStringLiteral("1e999"), QStringLiteral("-"),  QStringLiteral("."),
                            QStringLiteral("abc"),   QStringLiteral("１２"),  QStringLiteral("  "), QString(200, u'9')};
    // Nothing is reset between the texts: each round overwrites all 27 boxes on a sheet that the
    // previous text has already been through.
    for (const QString& text : texts) {
        for (int i = 0; i < 9; ++i) {
            type(program->left(i), text);
            type(program->right(i), text);
            type(program->answer(i), text);
        }
        // Steps from the typed text, grades it, then steps once more from a graded sheet. The 200
        // nines can be read as a number near 1e200, but their product is beyond a double.
        program->click(Role::Questions);
        program->click(Role::Grade);
        program->click(Role::Questions);
        for (int i = 0; i < 9; ++i) {
            for (const QString& shown : {program->left(i)->text(), program->correct(i)->text()}) {
                QVERIFY2(!shown.contains(QLatin1String("inf"), Qt::CaseInsensitive), qPrintable(shown));
                QVERIFY2(!shown.contains(QLatin1String("nan"), Qt::CaseInsensitive), qPrintable(shown));
            }
        }
    }
    // 1e308 × 1e308 cannot be computed: the row is wrong, with a text for the parent.
    program->click(Role::Reset);
    // Each operand fits a double, whose largest value is about 1.8e308; only the product
    // overflows.
    type(program->left(0), QStringLiteral("1e308"));
    type(program->right(0), QStringLiteral("1e308"));
    program->click(Role::Grade);
    QCOMPARE(program->correct(0)->text(), failedAnswerText());
    QCOMPARE(program->mark(0)->text(), QStringLiteral("×"));
}

KEISAN_TEST_MAIN(TimesTableTest)
#include "tst_timestable.moc"
