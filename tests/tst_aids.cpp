#include "ProgramFixture.h"
#include "aids/Sets.h"

#include <QPushButton>

using namespace keisan;
using namespace keisan::test;
using aids::Column;

namespace {

Column texts(std::initializer_list<int> numbers) {
    Column c;
    int i = 0;
    for (int n : numbers) c[i++] = QString::number(n);
    return c;
}

const Column kEmpty{};

}  // namespace

Q_DECLARE_METATYPE(Column)
Q_DECLARE_METATYPE(const aids::Aid*)
Q_DECLARE_METATYPE(const aids::Level*)

class AidsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstThreeSheets_data();
    void firstThreeSheets();
    void firstThreeLevelSheets_data();
    void firstThreeLevelSheets();
    void laterPressAddsOtherSteps_data();
    void laterPressAddsOtherSteps();
    void decidingBox_data();
    void decidingBox();
    void thousandPressesStayExact();

    void subtractionWindowPress();
    void oneColumnAidsThroughTheWindows_data();
    void oneColumnAidsThroughTheWindows();
    void divisionLevelsThroughTheWindow();
    void resetStartsAgainFromTheSeeds();

private:
    std::unique_ptr<ProgramFixture> program;
    void open(Sheet sheet) {
        static const QHash<Sheet, QString> names{
            {Sheet::Subtraction, QStringLiteral("Form1")}, {Sheet::Addition, QStringLiteral("Form2")},
            {Sheet::Multiplication, QStringLiteral("Form3")}, {Sheet::Division, QStringLiteral("Form4")}};
        program = std::make_unique<ProgramFixture>();
        program->open(names.value(sheet));
    }
    QLineEdit* box(const char* base, int i) const { return control<QLineEdit>(program->sheet(), indexed(base, i)); }
    QLabel* label(const char* base, int i) const { return control<QLabel>(program->sheet(), indexed(base, i)); }
    Column column(const char* base) const {
        Column c;
        for (int i = 0; i < 6; ++i) {
            if (auto* b = program->sheet()->findChild<QLineEdit*>(indexed(base, i))) c[i] = b->text();
            else c[i] = label(base, i)->text();
        }
        return c;
    }
};

// The worked sheets: first press, then two later presses of the same aid.
void AidsTest::firstThreeSheets_data() {
    QTest::addColumn<const aids::Aid*>("aid");
    QTest::addColumn<QList<Column>>("left");
    QTest::addColumn<QList<Column>>("right");
    using L = QList<Column>;
    QTest::newRow("1桁") << &aids::kSubtraction1
        << L{texts({5, 3, 8, 7, 9, 5}), texts({10, 6, 17, 14, 18, 10}), texts({15, 9, 26, 21, 27, 15})}
        << L{texts({4, 2, 6, 1, 2, 3}), texts({6, 4, 13, 6, 5, 7}), texts({8, 6, 20, 11, 8, 11})};
    QTest::newRow("2桁") << &aids::kSubtraction2
        << L{texts({55, 73, 28, 97, 49, 53}), texts({60, 86, 37, 104, 58, 68}), texts({65, 99, 46, 111, 67, 83})}
        << L{texts({34, 22, 16, 81, 22, 43}), texts({36, 34, 23, 86, 25, 57}), texts({38, 46, 30, 91, 28, 71})};
    QTest::newRow("3桁") << &aids::kSubtraction3
        << L{texts({355, 273, 628, 497, 249, 753}), texts({460, 286, 637, 604, 258, 768}), texts({565, 299, 646, 711, 267, 783})}
        << L{texts({134, 122, 156, 381, 222, 443}), texts({186, 134, 163, 466, 225, 457}), texts({238, 146, 170, 551, 228, 471})};
    QTest::newRow("1桁-左") << &aids::kOneDigitLeft
        << L{texts({5, 3, 5, 7, 9, 2}), texts({6, 6, 13, 14, 18, 7}), texts({7, 9, 21, 21, 27, 12})} << L{kEmpty, kEmpty, kEmpty};
    QTest::newRow("1桁-右") << &aids::kOneDigitRight << L{kEmpty, kEmpty, kEmpty}
        << L{texts({4, 2, 6, 1, 2, 6}), texts({6, 4, 13, 6, 5, 10}), texts({8, 6, 20, 11, 8, 14})};
    QTest::newRow("2桁-左 upper") << &aids::kTwoDigitLeftA
        << L{texts({25, 23, 65, 47, 29, 32}), texts({34, 34, 93, 54, 48, 37}), texts({43, 45, 121, 61, 67, 42})} << L{kEmpty, kEmpty, kEmpty};
    QTest::newRow("2桁-左 lower") << &aids::kTwoDigitLeftB
        << L{texts({28, 53, 25, 42, 24, 52}), texts({33, 63, 33, 49, 43, 61}), texts({38, 73, 41, 56, 62, 70})} << L{kEmpty, kEmpty, kEmpty};
    QTest::newRow("2桁-右 upper") << &aids::kTwoDigitRightA << L{kEmpty, kEmpty, kEmpty}
        << L{texts({14, 22, 46, 71, 62, 36}), texts({26, 31, 51, 86, 75, 42}), texts({38, 40, 56, 101, 88, 48})};
    QTest::newRow("2桁-右 lower") << &aids::kTwoDigitRightB << L{kEmpty, kEmpty, kEmpty}
        << L{texts({21, 81, 28, 56, 42, 16}), texts({36, 88, 32, 67, 65, 25}), texts({51, 95, 36, 78, 88, 34})};
    QTest::newRow("3桁-左") << &aids::kThreeDigitLeft
        << L{texts({255, 123, 565, 467, 219, 342}), texts({274, 134, 593, 484, 238, 357}), texts({293, 145, 621, 501, 257, 372})}
        << L{kEmpty, kEmpty, kEmpty};
    QTest::newRow("3桁-右") << &aids::kThreeDigitRight << L{kEmpty, kEmpty, kEmpty}
        << L{texts({184, 292, 466, 711, 462, 336}), texts({196, 301, 481, 719, 475, 352}), texts({208, 310, 496, 727, 488, 368})};
}

void AidsTest::firstThreeSheets() {
    QFETCH(const aids::Aid*, aid);
    QFETCH(QList<Column>, left);
    QFETCH(QList<Column>, right);
    Column l, r;
    for (int sheet = 0; sheet < 3; ++sheet) {
        aids::press(*aid, l, r);
        QCOMPARE(l, left[sheet]);
        QCOMPARE(r, right[sheet]);
    }
}

void AidsTest::firstThreeLevelSheets_data() {
    QTest::addColumn<const aids::Level*>("level");
    QTest::addColumn<QList<Column>>("dividends");
    QTest::addColumn<QList<Column>>("divisors");
    QTest::addColumn<QList<Column>>("quotients");
    using L = QList<Column>;
    QTest::newRow("初級") << &aids::kBeginner
        << L{texts({20, 6, 30, 7, 6, 12}), texts({36, 18, 48, 54, 30, 30}), texts({56, 36, 70, 121, 72, 56})}
        << L{texts({4, 2, 6, 1, 2, 6}), texts({6, 3, 8, 6, 5, 10}), texts({8, 4, 10, 11, 8, 14})}
        << L{texts({5, 3, 5, 7, 3, 2}), texts({6, 6, 6, 9, 6, 3}), texts({7, 9, 7, 11, 9, 4})};
    QTest::newRow("中級") << &aids::kIntermediate
        << L{texts({4, 1, 56, 15, 28, 72}), texts({12, 24, 80, 28, 70, 117}), texts({24, 77, 108, 45, 130, 170})}
        << L{texts({2, 1, 8, 3, 7, 9}), texts({4, 6, 10, 4, 10, 13}), texts({6, 11, 12, 5, 13, 17})}
        << L{texts({2, 1, 7, 5, 4, 8}), texts({3, 4, 8, 7, 7, 9}), texts({4, 7, 9, 9, 10, 10})};
    QTest::newRow("上級") << &aids::kAdvanced
        << L{texts({60, 126, 180, 147, 36, 52}), texts({189, 318, 336, 261, 147, 96}), texts({390, 576, 540, 407, 330, 152})}
        << L{texts({12, 42, 36, 21, 12, 26}), texts({21, 53, 48, 29, 21, 32}), texts({30, 64, 60, 37, 30, 38})}
        << L{texts({5, 3, 5, 7, 3, 2}), texts({9, 6, 7, 9, 7, 3}), texts({13, 9, 9, 11, 11, 4})};
}

void AidsTest::firstThreeLevelSheets() {
    QFETCH(const aids::Level*, level);
    QFETCH(QList<Column>, dividends);
    QFETCH(QList<Column>, divisors);
    QFETCH(QList<Column>, quotients);
    Column a, b, q;
    for (int sheet = 0; sheet < 3; ++sheet) {
        aids::press(*level, a, b, q);
        QCOMPARE(a, dividends[sheet]);
        QCOMPARE(b, divisors[sheet]);
        QCOMPARE(q, quotients[sheet]);
    }
}

void AidsTest::laterPressAddsOtherSteps_data() {
    QTest::addColumn<const aids::Aid*>("first");
    QTest::addColumn<const aids::Aid*>("second");
    QTest::addColumn<Column>("left");
    QTest::addColumn<Column>("right");
    QTest::newRow("2桁 on sheet 1 of 1桁") << &aids::kSubtraction1 << &aids::kSubtraction2
                                          << texts({10, 16, 17, 14, 18, 20}) << texts({6, 14, 13, 6, 5, 17});
    QTest::newRow("1桁-左 then 3桁-左") << &aids::kOneDigitLeft << &aids::kThreeDigitLeft
                                        << texts({24, 14, 33, 24, 28, 17}) << kEmpty;
    QTest::newRow("upper then lower 2桁-左") << &aids::kTwoDigitLeftA << &aids::kTwoDigitLeftB
                                             << texts({30, 33, 73, 54, 48, 41}) << kEmpty;
    QTest::newRow("1桁-右 then 3桁-右") << &aids::kOneDigitRight << &aids::kThreeDigitRight
                                        << kEmpty << texts({16, 11, 21, 9, 15, 22});
}

void AidsTest::laterPressAddsOtherSteps() {
    QFETCH(const aids::Aid*, first);
    QFETCH(const aids::Aid*, second);
    QFETCH(Column, left);
    QFETCH(Column, right);
    Column l, r;
    aids::press(*first, l, r);
    aids::press(*second, l, r);
    QCOMPARE(l, left);
    QCOMPARE(r, right);

    // The same holds for the levels: 初級 then 上級 goes on from the 初級 sheet.
    Column a, b, q;
    aids::press(aids::kBeginner, a, b, q);
    aids::press(aids::kAdvanced, a, b, q);
    QCOMPARE(q, texts({9, 6, 7, 9, 7, 3}));
    QCOMPARE(b, texts({13, 13, 18, 9, 11, 12}));
    QCOMPARE(a, texts({117, 78, 126, 81, 77, 36}));
}

void AidsTest::decidingBox_data() {
    QTest::addColumn<const aids::Aid*>("aid");
    QTest::addColumn<Column>("leftBefore");
    QTest::addColumn<Column>("rightBefore");
    QTest::addColumn<Column>("left");
    QTest::addColumn<Column>("right");
    const Column filled = texts({1, 1, 1, 1, 1, 1});
    Column blank0;
    blank0[0] = QStringLiteral(" ");
    Column emptied0 = filled;
    emptied0[0].clear();
    Column odd = texts({-3, 0, 0, 0, 0, 0});
    odd[1] = QStringLiteral("abc");
    odd[2] = QStringLiteral("12abc");
    odd[3].clear();
    odd[4] = QStringLiteral("1.5");
    odd[5] = QStringLiteral("1e999");
    QTest::newRow("a blank is not empty") << &aids::kSubtraction3 << blank0 << kEmpty
                                          << texts({105, 13, 9, 107, 9, 15}) << texts({52, 12, 7, 85, 3, 14});
    QTest::newRow("row 0 emptied by hand") << &aids::kSubtraction3 << emptied0 << filled
                                           << texts({355, 273, 628, 497, 249, 753}) << texts({134, 122, 156, 381, 222, 443});
    QTest::newRow("each box from its own text") << &aids::kSubtraction1 << odd << kEmpty
                                                << Column{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("21"),
                                                          QStringLiteral("7"), QStringLiteral("10.5"),
                                                          QStringLiteral("1.79769313486232E+308")}
                                                << texts({2, 2, 7, 5, 3, 4});
    QTest::newRow("left aid seeds on empty Text1(0)") << &aids::kOneDigitLeft << emptied0 << filled
                                                       << texts({5, 3, 5, 7, 9, 2}) << filled;
    QTest::newRow("right aid steps on filled Text2(0)") << &aids::kOneDigitRight << emptied0 << filled
                                                        << emptied0 << texts({3, 3, 8, 6, 4, 5});
}

void AidsTest::decidingBox() {
    QFETCH(const aids::Aid*, aid);
    QFETCH(Column, leftBefore);
    QFETCH(Column, rightBefore);
    QFETCH(Column, left);
    QFETCH(Column, right);
    aids::press(*aid, leftBefore, rightBefore);
    QCOMPARE(leftBefore, left);
    QCOMPARE(rightBefore, right);
}

void AidsTest::thousandPressesStayExact() {
    for (const aids::Aid* aid : {&aids::kSubtraction3, &aids::kTwoDigitRightB}) {
        Column l, r;
        for (int n = 0; n < 1000; ++n) aids::press(*aid, l, r);
        for (int i = 0; i < 6; ++i) {
            if (aid->fills != aids::Fills::Right) QCOMPARE(l[i], QString::number(aid->left.seed[i] + 999 * aid->left.step[i]));
            if (aid->fills != aids::Fills::Left) QCOMPARE(r[i], QString::number(aid->right.seed[i] + 999 * aid->right.step[i]));
        }
    }
}

void AidsTest::subtractionWindowPress() {
    open(Sheet::Subtraction);
    QWidget* w = program->sheet();
    ProgramFixture::type(control<QLineEdit>(w, QStringLiteral("Text3")), QStringLiteral("9"));
    QTest::mouseClick(control<QLineEdit>(w, QStringLiteral("Text5")), Qt::LeftButton);
    program->click("Command1");
    QCOMPARE(label("Label4", 0)->text(), QStringLiteral("0"));

    program->click("Command4");  // 1桁
    QCOMPARE(column("Text1"), texts({5, 3, 8, 7, 9, 5}));
    QCOMPARE(column("Text2"), texts({4, 2, 6, 1, 2, 3}));
    QVERIFY(control<QLineEdit>(w, QStringLiteral("Text3"))->text().isEmpty());
    QCOMPARE(column("Label3"), kEmpty);
    QCOMPARE(label("Label4", 0)->text(), QStringLiteral("0"));  // last grading's, still hidden
    QVERIFY(!control<QWidget>(w, QStringLiteral("Command2"))->isEnabled());
    QCOMPARE(control<QLabel>(w, QStringLiteral("Label7"))->text(), QStringLiteral("3"));
    QCOMPARE(program->sound.count, 1);

    program->click("Command1");
    QCOMPARE(column("Label4"), texts({1, 1, 2, 6, 7, 2}));
    program->click("Command7");  // 2桁 on that sheet
    QCOMPARE(column("Text1"), texts({10, 16, 17, 14, 18, 20}));
    program->click("Command11");
    program->click("Command1");
    QCOMPARE(column("Label4"), texts({10 + 105 - 6 - 52, 16 + 13 - 14 - 12, 17 + 9 - 13 - 7, 14 + 107 - 6 - 85,
                                      18 + 9 - 5 - 3, 20 + 15 - 17 - 14}));
}

void AidsTest::oneColumnAidsThroughTheWindows_data() {
    QTest::addColumn<int>("sheet");
    QTest::addColumn<Column>("correct");
    QTest::newRow("addition") << int(Sheet::Addition) << texts({9, 5, 11, 8, 11, 8});
    QTest::newRow("multiplication") << int(Sheet::Multiplication) << texts({20, 6, 30, 7, 18, 12});
}

void AidsTest::oneColumnAidsThroughTheWindows() {
    QFETCH(int, sheet);
    QFETCH(Column, correct);
    open(Sheet(sheet));
    program->click("Command4");  // 1桁-左
    QCOMPARE(column("Text2"), kEmpty);
    program->click("Command5");  // 1桁-右
    program->click("Command1");
    QCOMPARE(column("Label4"), correct);
    program->click("Command4");
    QCOMPARE(column("Text1"), texts({6, 6, 13, 14, 18, 7}));
    QCOMPARE(column("Text2"), texts({4, 2, 6, 1, 2, 6}));
    QVERIFY(!control<QWidget>(program->sheet(), QStringLiteral("Command2"))->isEnabled());

    // The two buttons of one caption are distinct sets.
    program->click("Command14");
    program->click("Command7");
    QCOMPARE(column("Text1"), texts({25, 23, 65, 47, 29, 32}));
    program->click("Command14");
    program->click("Command8");
    QCOMPARE(column("Text1"), texts({28, 53, 25, 42, 24, 52}));
    program->click("Command10");
    program->click("Command9");
    QCOMPARE(column("Text2"), texts({21 + 12, 81 + 9, 28 + 5, 56 + 15, 42 + 13, 16 + 6}));
    program->click("Command11");
    program->click("Command12");
    QCOMPARE(column("Text1"), texts({28 + 19, 53 + 11, 25 + 28, 42 + 17, 24 + 19, 52 + 15}));
}

void AidsTest::divisionLevelsThroughTheWindow() {
    open(Sheet::Division);
    QWidget* w = program->sheet();
    program->click("Command1");  // grades the empty sheet: six ○
    program->click("Command4");  // 初級
    QCOMPARE(column("Label4"), texts({5, 3, 5, 7, 3, 2}));
    QCOMPARE(column("Text2"), texts({4, 2, 6, 1, 2, 6}));
    QCOMPARE(column("Text1"), texts({20, 6, 30, 7, 6, 12}));
    QCOMPARE(column("Label3"), kEmpty);
    QVERIFY(!label("Label4", 0)->isVisible());
    auto* reveal = control<QWidget>(w, QStringLiteral("Command2"));
    QVERIFY(reveal->isEnabled());
    QTest::mousePress(reveal, Qt::LeftButton);
    QVERIFY(label("Label4", 5)->isVisible());
    QTest::mouseRelease(reveal, Qt::LeftButton);

    ProgramFixture::type(control<QLineEdit>(w, QStringLiteral("Text3")), QStringLiteral("5"));
    program->click("Command1");
    QCOMPARE(label("Label3", 0)->text(), QStringLiteral("○"));
    QCOMPARE(label("Label3", 1)->text(), QStringLiteral("×"));
    QCOMPARE(program->sound.count, 0);

    program->click("Command7");  // 上級 goes on from the 初級 sheet
    QCOMPARE(column("Text1"), texts({117, 78, 126, 81, 77, 36}));
    QVERIFY(control<QLineEdit>(w, QStringLiteral("Text3"))->text().isEmpty());
    QVERIFY(reveal->isEnabled());
}

void AidsTest::resetStartsAgainFromTheSeeds() {
    open(Sheet::Division);
    program->click("Command5");
    program->click("Command5");
    program->click("Command14");
    program->click("Command7");
    QCOMPARE(column("Text1"), texts({60, 126, 180, 147, 36, 52}));

    open(Sheet::Subtraction);
    program->click("Command11");
    program->click("Command11");
    program->click("Command14");
    program->click("Command4");
    QCOMPARE(column("Text1"), texts({5, 3, 8, 7, 9, 5}));
}

KEISAN_TEST_MAIN(AidsTest)
#include "tst_aids.moc"
