// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetTexts.h"
#include "TestSupport.h"
#include "core/AidTables.h"

#include <QPushButton>

using namespace keisan;
using namespace keisan::test;
using aids::SixTexts;

Q_DECLARE_METATYPE(const aids::Aid*)

class AidsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void subtractionWindowPress();
    void oneColumnAidsThroughTheWindows_data();
    void oneColumnAidsThroughTheWindows();
    void divisionLevelsThroughTheWindow();
    void resetStartsAgainFromTheSeeds();
    void aidTextOfTheLargestDoubleReadsBack();
    void init() { program = std::make_unique<Program>(); }
    void cleanup() { program.reset(); }

private:
    std::unique_ptr<Program> program;
    // The six texts of a column of the open sheet window: its rows' operands, marks or
    // correct answers.
    SixTexts column(QString SheetRow::*cell) const {
        const QList<SheetRow> rows = program->texts();
        SixTexts c;
        for (int i = 0; i < 6; ++i) c[i] = rows[i].*cell;
        return c;
    }
};

void AidsTest::subtractionWindowPress() {
    program->goTo(Sheet::Subtraction);
    Program::type(program->answer(0), QStringLiteral("9"));
    QTest::mouseClick(program->answer(2), Qt::LeftButton);
    program->click(Role::Grade);
    QCOMPARE(program->correct(0)->text(), QStringLiteral("0"));

    program->aid(QStringLiteral("1桁"));
    QCOMPARE(column(&SheetRow::left), texts({5, 3, 8, 7, 9, 5}));
    QCOMPARE(column(&SheetRow::right), texts({4, 2, 6, 1, 2, 3}));
    QVERIFY(program->answer(0)->text().isEmpty());
    QCOMPARE(column(&SheetRow::mark), kEmpty);
    QCOMPARE(program->correct(0)->text(), QStringLiteral("0"));  // last grading's, still hidden
    QVERIFY(!program->button(Role::Reveal)->isEnabled());
    QCOMPARE(program->marker()->text(), QStringLiteral("3"));
    QCOMPARE(program->sound.count, 1);

    program->click(Role::Grade);
    QCOMPARE(column(&SheetRow::correct), texts({1, 1, 2, 6, 7, 2}));
    program->aid(QStringLiteral("2桁"));  // on that sheet
    QCOMPARE(column(&SheetRow::left), texts({10, 16, 17, 14, 18, 20}));
    program->aid(QStringLiteral("3桁"));
    program->click(Role::Grade);
    QCOMPARE(column(&SheetRow::correct), texts({10 + 105 - 6 - 52, 16 + 13 - 14 - 12, 17 + 9 - 13 - 7,
                                                14 + 107 - 6 - 85, 18 + 9 - 5 - 3, 20 + 15 - 17 - 14}));
}

void AidsTest::oneColumnAidsThroughTheWindows_data() {
    QTest::addColumn<Sheet>("window");
    QTest::addColumn<SixTexts>("correct");
    // clang-format off
    QTest::newRow("addition") << Sheet::Addition << texts({9, 5, 11, 8, 11, 8});
    QTest::newRow("multiplication") << Sheet::Multiplication << texts({20, 6, 30, 7, 18, 12});
    // clang-format on
}

void AidsTest::oneColumnAidsThroughTheWindows() {
    QFETCH(Sheet, window);
    QFETCH(SixTexts, correct);
    program->goTo(window);
    program->aid(QStringLiteral("1桁-左"));
    QCOMPARE(column(&SheetRow::right), kEmpty);
    program->aid(QStringLiteral("1桁-右"));
    program->click(Role::Grade);
    QCOMPARE(column(&SheetRow::correct), correct);
    program->aid(QStringLiteral("1桁-左"));
    QCOMPARE(column(&SheetRow::left), texts({6, 6, 13, 14, 18, 7}));
    QCOMPARE(column(&SheetRow::right), texts({4, 2, 6, 1, 2, 6}));
    QVERIFY(!program->button(Role::Reveal)->isEnabled());

    // The two buttons of one caption are distinct sets.
    program->click(Role::Reset);
    program->aid(QStringLiteral("2桁-左"), 1);
    QCOMPARE(column(&SheetRow::left), texts({25, 23, 65, 47, 29, 32}));
    program->click(Role::Reset);
    program->aid(QStringLiteral("2桁-左"), 2);
    QCOMPARE(column(&SheetRow::left), texts({28, 53, 25, 42, 24, 52}));
    program->aid(QStringLiteral("2桁-右"), 2);
    program->aid(QStringLiteral("2桁-右"), 1);
    QCOMPARE(column(&SheetRow::right), texts({21 + 12, 81 + 9, 28 + 5, 56 + 15, 42 + 13, 16 + 6}));
    program->aid(QStringLiteral("3桁-左"));
    program->aid(QStringLiteral("3桁-右"));
    QCOMPARE(column(&SheetRow::left), texts({28 + 19, 53 + 11, 25 + 28, 42 + 17, 24 + 19, 52 + 15}));
}

void AidsTest::divisionLevelsThroughTheWindow() {
    program->goTo(Sheet::Division);
    program->click(Role::Grade);  // grades the empty sheet: six ○
    program->aid(QStringLiteral("初級"));
    QCOMPARE(column(&SheetRow::correct), texts({5, 3, 5, 7, 3, 2}));
    QCOMPARE(column(&SheetRow::right), texts({4, 2, 6, 1, 2, 6}));
    QCOMPARE(column(&SheetRow::left), texts({20, 6, 30, 7, 6, 12}));
    QCOMPARE(column(&SheetRow::mark), kEmpty);
    QVERIFY(!program->correct(0)->isVisible());
    QAbstractButton* reveal = program->button(Role::Reveal);
    QVERIFY(reveal->isEnabled());
    QTest::mousePress(reveal, Qt::LeftButton);
    QVERIFY(program->correct(5)->isVisible());
    QTest::mouseRelease(reveal, Qt::LeftButton);

    Program::type(program->answer(0), QStringLiteral("5"));
    program->click(Role::Grade);
    QCOMPARE(program->mark(0)->text(), QStringLiteral("○"));
    QCOMPARE(program->mark(1)->text(), QStringLiteral("×"));
    QCOMPARE(program->sound.count, 0);

    program->aid(QStringLiteral("上級"));  // goes on from the 初級 sheet
    QCOMPARE(column(&SheetRow::left), texts({117, 78, 126, 81, 77, 36}));
    QVERIFY(program->answer(0)->text().isEmpty());
    QVERIFY(reveal->isEnabled());
}

void AidsTest::resetStartsAgainFromTheSeeds() {
    program->goTo(Sheet::Division);
    program->aid(QStringLiteral("中級"));
    program->aid(QStringLiteral("中級"));
    program->click(Role::Reset);
    program->aid(QStringLiteral("上級"));
    QCOMPARE(column(&SheetRow::left), texts({60, 126, 180, 147, 36, 52}));

    program->goTo(Sheet::Subtraction);
    program->aid(QStringLiteral("3桁"));
    program->aid(QStringLiteral("3桁"));
    program->click(Role::Reset);
    program->aid(QStringLiteral("1桁"));
    QCOMPARE(column(&SheetRow::left), texts({5, 3, 8, 7, 9, 5}));
}

// A text that an aid writes is one that grading reads as a number: the largest double,
// stepped, was once written rounded up past itself, and its row then failed.
void AidsTest::aidTextOfTheLargestDoubleReadsBack() {
    program->goTo(Sheet::Subtraction);
    Program::type(program->left(0), QStringLiteral("1.7976931348623157E+308"));
    program->aid(QStringLiteral("1桁"));  // on a filled sheet: a step
    QCOMPARE(program->left(0)->text(), QStringLiteral("1.79769313486231E+308"));
    program->click(Role::Grade);
    QCOMPARE(program->correct(0)->text(), QStringLiteral("1.79769313486231E+308"));
}

KEISAN_TEST_MAIN(AidsTest)
#include "tst_aids.moc"
