// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramFixture.h"
#include "core/NumericText.h"

#include <QPushButton>

using namespace keisan;
using namespace keisan::test;

class TimesTableTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { program = std::make_unique<ProgramFixture>(); }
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
    static void type(QLineEdit* box, const QString& text) { ProgramFixture::type(box, text); }
    void verifyTable(int k) const {
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(program->box("Text1", i)->text(), QString::number(k));
            QCOMPARE(program->box("Text2", i)->text(), QString::number(i + 1));
        }
    }
    std::unique_ptr<ProgramFixture> program;
};

void TimesTableTest::designState() {
    QWidget* w = program->sheet();
    QCOMPARE(visibleWindows(), QStringList{QStringLiteral("Form6")});
    QCOMPARE(w->windowTitle(), QStringLiteral("九九"));
    QCOMPARE(w->size(), QSize(twips(5910), twips(7590)));
    QVERIFY(!program->button(Role::Reveal)->isEnabled());
    for (int i = 0; i < 9; ++i) {
        QVERIFY(program->box("Text1", i)->text().isEmpty());
        QVERIFY(program->box("Text3", i)->text().isEmpty());
        QVERIFY(program->label("Label3", i)->text().isEmpty());
        QVERIFY(!program->label("Label4", i)->isVisible());
        QCOMPARE(program->label("Label1", i)->text(), QStringLiteral("×"));
    }
    QCOMPARE(program->box("Text2", 8)->geometry(), twipsRect(1680, 600 + 600 * 8, 975, 495));
    QCOMPARE(program->label("Label4", 2)->geometry(), twipsRect(4920, 1800, 735, 495));
    QCOMPARE(program->button("Command3")->text(), QStringLiteral("かけ算にもどる"));
}

void TimesTableTest::questionsWalkTheTablesAndWrap() {
    for (int k = 1; k <= 9; ++k) {
        program->click(Role::Questions);
        verifyTable(k);
        QVERIFY(!program->button(Role::Reveal)->isEnabled());
    }
    program->click(Role::Questions);
    verifyTable(1);
}

void TimesTableTest::typedLeftOperandSteers_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("left");
    // clang-format off
    QTest::newRow("20 goes back to 1") << "20" << QStringList(9, QStringLiteral("1"));
    QTest::newRow("9 steps past 9") << "9" << QStringList(9, QStringLiteral("1"));
    QTest::newRow("8 gives 9, no wrap") << "8" << (QStringList{QStringLiteral("9")} + QStringList(8, QStringLiteral("4")));
    QTest::newRow("0 gives 1, others stepped") << "0" << (QStringList{QStringLiteral("1")} + QStringList(8, QStringLiteral("4")));
    // clang-format on
}

void TimesTableTest::typedLeftOperandSteers() {
    QFETCH(QString, typed);
    QFETCH(QStringList, left);
    for (int k = 0; k < 3; ++k) program->click(Role::Questions);
    type(program->box("Text1", 0), typed);
    program->click(Role::Questions);
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(program->box("Text1", i)->text(), left[i]);
        QCOMPARE(program->box("Text2", i)->text(), QString::number(i + 1));
    }
}

void TimesTableTest::unreadableLeftBoxChangesNothing() {
    program->click(Role::Questions);
    program->click(Role::Grade);
    type(program->box("Text1", 4), QString());
    program->click(Role::Questions);
    QCOMPARE(program->box("Text1", 0)->text(), QStringLiteral("1"));
    QCOMPARE(program->label("Label3", 0)->text(), QStringLiteral("×"));
    QVERIFY(program->button(Role::Reveal)->isEnabled());

    // A number typed into row 0 of an empty sheet is the other way to get there.
    program->click(Role::Reset);
    type(program->box("Text1", 0), QStringLiteral("3"));
    program->click(Role::Questions);
    QCOMPARE(program->box("Text1", 0)->text(), QStringLiteral("3"));
    QVERIFY(program->box("Text1", 1)->text().isEmpty());
}

void TimesTableTest::answersStayAndAreGradedAgainstTheNextTable() {
    program->click(Role::Questions);
    program->click(Role::Questions);
    for (int i = 0; i < 9; ++i) type(program->box("Text3", i), QString::number(2 * (i + 1)));
    program->click(Role::Grade);
    for (int i = 0; i < 9; ++i) QCOMPARE(program->label("Label3", i)->text(), QStringLiteral("○"));

    program->click(Role::Questions);
    QCOMPARE(program->box("Text3", 4)->text(), QStringLiteral("10"));
    QVERIFY(program->label("Label3", 0)->text().isEmpty());
    QCOMPARE(program->label("Label4", 0)->text(), QStringLiteral("2"));  // last grading's answers stay
    program->click(Role::Grade);
    QCOMPARE(program->label("Label4", 0)->text(), QStringLiteral("3"));
    for (int i = 0; i < 9; ++i) QCOMPARE(program->label("Label3", i)->text(), QStringLiteral("×"));

    // 05 is not 5
    program->click(Role::Reset);
    program->click(Role::Questions);
    type(program->box("Text3", 4), QStringLiteral("05"));
    type(program->box("Text3", 3), QStringLiteral("4"));
    program->click(Role::Grade);
    QCOMPARE(program->label("Label3", 4)->text(), QStringLiteral("×"));
    QCOMPARE(program->label("Label3", 3)->text(), QStringLiteral("○"));
}

void TimesTableTest::gradingUntouchedSheetIsSilent() {
    program->click(Role::Grade);
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(program->label("Label4", i)->text(), QStringLiteral("0"));
        QCOMPARE(program->label("Label3", i)->text(), QStringLiteral("×"));
    }
    QVERIFY(program->button(Role::Reveal)->isEnabled());
    QCOMPARE(program->sound.count, 0);
}

void TimesTableTest::revealOnlyWhileTheMouseHolds() {
    QAbstractButton* reveal = program->button(Role::Reveal);
    QTest::mousePress(reveal, Qt::LeftButton);
    QVERIFY(!program->label("Label4", 0)->isVisible());  // disabled before grading
    QTest::mouseRelease(reveal, Qt::LeftButton);

    program->click(Role::Questions);
    program->click(Role::Questions);
    program->click(Role::Grade);
    QTest::mousePress(reveal, Qt::RightButton);
    for (int i = 0; i < 9; ++i) {
        QVERIFY(program->label("Label4", i)->isVisible());
        QCOMPARE(program->label("Label4", i)->text(), QString::number(2 * (i + 1)));
    }
    QTest::mouseRelease(reveal, Qt::RightButton);
    for (int i = 0; i < 9; ++i) QVERIFY(!program->label("Label4", i)->isVisible());

    QSignalSpy pressed(reveal, &QPushButton::pressed);
    QTest::keyPress(reveal, Qt::Key_Space);
    QCOMPARE(pressed.count(), 1);                        // the button did see the key...
    QVERIFY(!program->label("Label4", 0)->isVisible());  // ...and showed nothing
    QTest::keyRelease(reveal, Qt::Key_Space);
    QVERIFY(!program->label("Label4", 0)->isVisible());
}

void TimesTableTest::resetEmptiesTheSheet() {
    program->click(Role::Questions);
    type(program->box("Text3", 0), QStringLiteral("1"));
    program->click(Role::Grade);
    program->click(Role::Reset);
    for (int i = 0; i < 9; ++i) {
        for (const char* base : {"Text1", "Text2", "Text3"}) QVERIFY(program->box(base, i)->text().isEmpty());
        QVERIFY(program->label("Label3", i)->text().isEmpty());
        QVERIFY(program->label("Label4", i)->text().isEmpty());
    }
    QVERIFY(!program->button(Role::Reveal)->isEnabled());
    program->click(Role::Questions);
    verifyTable(1);
}

// A number longer than its box reads from its first digit once the box has lost the
// focus, typed or written by 出題 (before: its end, "00001" for 100001).
void TimesTableTest::longNumberShowsItsStart() {
    program->click(Role::Questions);
    type(program->box("Text1", 1), QStringLiteral("100000"));
    type(program->box("Text3", 0), QStringLiteral("1234567"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), program->box("Text3", 1));
    QCOMPARE(shownFrom(program->box("Text1", 1)), QStringLiteral("start"));
    QCOMPARE(shownFrom(program->box("Text3", 0)), QStringLiteral("start"));
    program->click(Role::Questions);
    QCOMPARE(program->box("Text1", 1)->text(), QStringLiteral("100001"));
    QCOMPARE(shownFrom(program->box("Text1", 1)), QStringLiteral("start"));
}

void TimesTableTest::anyTypedTextIsSafe() {
    const QStringList texts{QStringLiteral("1e308"), QStringLiteral("1e999"), QStringLiteral("-"),  QStringLiteral("."),
                            QStringLiteral("abc"),   QStringLiteral("１２"),  QStringLiteral("  "), QString(200, u'9')};
    for (const QString& text : texts) {
        for (int i = 0; i < 9; ++i) {
            type(program->box("Text1", i), text);
            type(program->box("Text2", i), text);
            type(program->box("Text3", i), text);
        }
        program->click(Role::Questions);
        program->click(Role::Grade);
        program->click(Role::Questions);
        for (int i = 0; i < 9; ++i) {
            for (const QString& shown : {program->box("Text1", i)->text(), program->label("Label4", i)->text()}) {
                QVERIFY2(!shown.contains(QLatin1String("inf"), Qt::CaseInsensitive), qPrintable(shown));
                QVERIFY2(!shown.contains(QLatin1String("nan"), Qt::CaseInsensitive), qPrintable(shown));
            }
        }
    }
    // 1e308 × 1e308 cannot be computed: the row is wrong, with a text for the parent.
    program->click(Role::Reset);
    type(program->box("Text1", 0), QStringLiteral("1e308"));
    type(program->box("Text2", 0), QStringLiteral("1e308"));
    program->click(Role::Grade);
    QCOMPARE(program->label("Label4", 0)->text(), failedAnswerText());
    QCOMPARE(program->label("Label3", 0)->text(), QStringLiteral("×"));
}

KEISAN_TEST_MAIN(TimesTableTest)
#include "tst_timestable.moc"
