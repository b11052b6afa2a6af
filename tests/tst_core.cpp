// SPDX-License-Identifier: GPL-3.0-or-later
// The rules under the windows, on Qt Core alone: the numeric texts, the seed-and-step
// rule with the tables of every aid and level, the times-table step and the time-of-day
// texts.
#include "SheetTexts.h"
#include "core/AidTables.h"
#include "core/NumericText.h"
#include "core/Practice.h"
#include "core/TimeOfDay.h"
#include "core/TimesTableRule.h"

#include <QTest>

#include <clocale>
#include <cmath>
#include <limits>

using namespace keisan;
using namespace keisan::test;
using aids::SixTexts;
using timestable::NineTexts;

// Qt Test keeps data-column values by meta-type, so a type that goes through addColumn() and
// QFETCH has to be declared to the meta-type system. The Aid and Level tables travel as pointers
// to the const tables, never as copies.
Q_DECLARE_METATYPE(SixTexts)
Q_DECLARE_METATYPE(NineTexts)
Q_DECLARE_METATYPE(const aids::Aid*)
Q_DECLARE_METATYPE(const aids::Level*)

class CoreTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls the private slots as test functions. A slot ending in _data fills the table
    // for the slot of the same name, which then runs once for each row. The two names must match
    // exactly, or the test runs without its rows.
    void textValue_data();
    void textValue();
    void numberText_data();
    void numberText();
    void strictTextValue_data();
    void strictTextValue();
    void sameText_data();
    void sameText();
    void answerText_data();
    void answerText();
    void anyTextIsFinite_data();
    void anyTextIsFinite();
    void commaLocaleChangesNothing();

    void firstThreeSheets_data();
    void firstThreeSheets();
    void firstThreeLevelSheets_data();
    void firstThreeLevelSheets();
    void laterPressAddsOtherSteps_data();
    void laterPressAddsOtherSteps();
    void decidingBox_data();
    void decidingBox();
    void thousandPressesStayExact();
    void timesTableStep_data();
    void timesTableStep();

    void elapsedText_data();
    void elapsedText();
    void gridGoal_data();
    void gridGoal();
};

void CoreTest::textValue_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // clang-format off
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("12") << "12" << 12.0;
    // Spaces, tabs and line feeds are skipped even between digits, so "1 2" reads 12 and not 1.
    QTest::newRow("blank inside") << "1 2" << 12.0;
    QTest::newRow("tab and line feed") << "\t1\n2 " << 12.0;
    QTest::newRow("trailing letters") << "12abc" << 12.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("negative") << "-5" << -5.0;
    QTest::newRow("plus") << "+5" << 5.0;
    QTest::newRow("decimal") << "1.5" << 1.5;
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("point last") << "5." << 5.0;
    // Reading stops at the first character that cannot continue the number, and what came before
    // it counts. The comma is no thousands separator, so "1,000" gives 1.
    QTest::newRow("comma ends") << "1,000" << 1.0;
    QTest::newRow("second point ends") << "1.2.3" << 1.2;
    QTest::newRow("exponent") << "2e3" << 2000.0;
    QTest::newRow("exponent upper negative") << "25E-1" << 2.5;
    // An "e" counts only when digits follow it, with or without a sign between. Otherwise the
    // number ends before the "e", and "2e" and "2e+x" both give 2.
    QTest::newRow("exponent without digits") << "2e" << 2.0;
    QTest::newRow("exponent sign only") << "2e+x" << 2.0;
    // A sign or a point without a single digit is no number and gives 0, the same value as empty
    // text.
    QTest::newRow("sign only") << "-" << 0.0;
    QTest::newRow("point only") << "." << 0.0;
    QTest::newRow("sign point") << "-.x" << 0.0;
    QTest::newRow("hex prefix") << "&H10" << 0.0;
    QTest::newRow("inf is no number") << "inf" << 0.0;
    QTest::newRow("nan is no number") << "nan" << 0.0;
    // Full-width digits, sign and point read like their ASCII forms.
    QTest::newRow("full-width digits") << "１２" << 12.0;
    QTest::newRow("full-width sign and point") << "－１．５" << -1.5;
    // The ideographic space U+3000 is not skipped as the ASCII space is. It ends the number, so
    // the 2 after it is lost.
    QTest::newRow("full-width blank ends") << "1\u30002" << 1.0;
    // A value beyond the range of a double is held at the largest finite one, with its sign, so no
    // infinity gets into later sums.
    QTest::newRow("too large") << "1e999" << std::numeric_limits<double>::max();
    QTest::newRow("too large negative") << "-1e999" << -std::numeric_limits<double>::max();
    // The exponent itself is too big for a 64-bit integer. It must be capped while it is read, for
    // a wrapped exponent could turn this into a small number.
    QTest::newRow("huge exponent") << "1e99999999999999999999999" << std::numeric_limits<double>::max();
    QTest::newRow("too small") << "1e-999" << 0.0;
    // The leading zeros do not rescue this one: 1e-9 times 1e1000 is 1e991, still far above the
    // largest double at about 1.8e308.
    QTest::newRow("long fraction too large") << "0.000000001e1000" << std::numeric_limits<double>::max();
    QTest::newRow("many digits") << QString(200, u'9') << 1e200;
    // clang-format on
}

void CoreTest::textValue() {
    QFETCH(QString, text);
    QFETCH(double, value);
    // QCOMPARE on doubles allows a relative difference of about one part in 10^12, so these rows
    // do not pin the last bits. Rows that expect 0 pass for zero alone, and an infinity does not
    // pass for the largest double.
    QCOMPARE(keisan::textValue(text), value);
}

void CoreTest::numberText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("12") << 12.0 << "12";
    QTest::newRow("-3") << -3.0 << "-3";
    QTest::newRow("1.5") << 1.5 << "1.5";
    // The sum is 0.30000000000000004 as a double. Writing at most 15 significant digits drops that
    // tail, so a child's "0.3" can match as text.
    QTest::newRow("0.1 + 0.2") << (0.1 + 0.2) << "0.3";
    QTest::newRow("1.1 + 2.2") << (1.1 + 2.2) << "3.3";
    QTest::newRow("one third") << (1.0 / 3.0) << "0.333333333333333";
    QTest::newRow("15 digits") << 123456789012345.0 << "123456789012345";
    // Fifteen digits before the point are still written plainly. Sixteen switch to the exponent
    // form, here rounded to 15 digits: 1.234567890123456 becomes 1.23456789012346.
    QTest::newRow("16 digits") << 1234567890123456.0 << "1.23456789012346E+15";
    QTest::newRow("1e15") << 1e15 << "1E+15";
    // The form has to be chosen after rounding. The value lies below 1e15, but at 15 digits it
    // rounds up to 1e15 and so needs the exponent form.
    QTest::newRow("rounds up to 1e15") << 999999999999999.9 << "1E+15";
    QTest::newRow("0.0001") << 0.0001 << "0.0001";
    // Here the small end changes form: 0.0001 stays plain, 0.00001 does not. The exponent carries
    // a sign and at least two digits, hence E-05.
    QTest::newRow("0.00001") << 0.00001 << "1E-05";
    QTest::newRow("small with digits") << -0.000015 << "-1.5E-05";
    QTest::newRow("large exponent") << 1.5e300 << "1.5E+300";
    QTest::newRow("zero") << 0.0 << "0";
    // The sign of a negative zero is dropped. Answers are compared as text, so "-0" would mark a
    // typed "0" wrong.
    QTest::newRow("negative zero") << -0.0 << "0";
    // Cut, not rounded up past the largest double: the text must read back as a number.
    QTest::newRow("largest double") << std::numeric_limits<double>::max() << "1.79769313486231E+308";
    QTest::newRow("largest negative") << std::numeric_limits<double>::lowest() << "-1.79769313486231E+308";
    // An infinity has no number text and gives an empty one, so the letters "inf" never show.
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "";
    // clang-format on
}

void CoreTest::numberText() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(keisan::numberText(value), text);
}

void CoreTest::strictTextValue_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<double>("value");
    // clang-format off
    QTest::newRow("number") << "12" << true << 12.0;
    // The strict reader accepts spaces around the number but, unlike textValue(), none inside it,
    // and no tab or line feed at all.
    QTest::newRow("blanks around") << "  -1.5e1 " << true << -15.0;
    QTest::newRow("full-width") << "２０" << true << 20.0;
    // This text lies slightly above the largest double, about 1.79769313486231571E+308. It is
    // still accepted and held at that largest value rather than refused.
    QTest::newRow("largest double text") << "1.79769313486232E+308" << true << std::numeric_limits<double>::max();
    // In the rows that must not read, the 0.0 only fills the column; the test does not look at it.
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blanks only") << "   " << false << 0.0;
    QTest::newRow("blank inside") << "1 2" << false << 0.0;
    QTest::newRow("tab after") << "5\t" << false << 0.0;
    QTest::newRow("line feed before") << "\n5" << false << 0.0;
    QTest::newRow("letters after") << "12abc" << false << 0.0;
    QTest::newRow("letter before") << "a12" << false << 0.0;
    // textValue() takes "2e" as 2, but here the whole text has to be a number, so leftover
    // characters refuse it.
    QTest::newRow("dangling exponent") << "2e" << false << 0.0;
    QTest::newRow("sign only") << "-" << false << 0.0;
    // clang-format on
}

void CoreTest::strictTextValue() {
    QFETCH(QString, text);
    QFETCH(bool, reads);
    QFETCH(double, value);
    const auto result = keisan::strictTextValue(text);
    QCOMPARE(result.has_value(), reads);
    if (reads) QCOMPARE(*result, value);
}

void CoreTest::sameText_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("correct");
    QTest::addColumn<bool>("same");
    // clang-format off
    QTest::newRow("5") << "5" << "5" << true;
    // The comparison is by characters, not by value. "05", "5.0" and "+5" all equal 5 as numbers
    // and still do not match.
    QTest::newRow("05") << "05" << "5" << false;
    QTest::newRow("blank before") << " 5" << "5" << false;
    QTest::newRow("blank after") << "5 " << "5" << false;
    QTest::newRow("full-width") << "５" << "5" << false;
    QTest::newRow("5.0") << "5.0" << "5" << false;
    QTest::newRow("+5") << "+5" << "5" << false;
    QTest::newRow("both empty") << "" << "" << true;
    // Empty text reads as 0 elsewhere, but an empty answer must not pass for a typed "0".
    QTest::newRow("empty and 0") << "" << "0" << false;
    // clang-format on
}

void CoreTest::sameText() {
    QFETCH(QString, answer);
    QFETCH(QString, correct);
    QFETCH(bool, same);
    QCOMPARE(keisan::sameText(answer, correct), same);
}

void CoreTest::answerText_data() {
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("correct");
    // The operation travels as an int, a type the data table already knows, and the test casts it
    // back.
    const int sub = int(Operation::Subtract), add = int(Operation::Add), mul = int(Operation::Multiply);
    // clang-format off
    QTest::newRow("3 - 5") << sub << "3" << "5" << "-2";
    // Operands are read leniently, so two empty boxes give 0 - 0 and the row still has a correct
    // answer.
    QTest::newRow("empty row") << sub << "" << "" << "0";
    QTest::newRow("1.1 + 2.2") << add << "1.1" << "2.2" << "3.3";
    QTest::newRow("12abc x 2") << mul << "12abc" << "2" << "24";
    // Both operands fit a double but their sum, 2e308, does not. The row then gets the failure
    // text instead of a number.
    QTest::newRow("sum overflows") << add << "1e308" << "1e308" << failedAnswerText();
    QTest::newRow("difference overflows") << sub << "1e999" << "-1e999" << failedAnswerText();
    QTest::newRow("product overflows") << mul << "1e200" << "1e200" << failedAnswerText();
    // textValue() would hold 1e999 at the largest double, and adding 0 would give a believable but
    // false answer. answerText() therefore has to notice that an operand was out of range, not
    // only that the result was.
    QTest::newRow("an operand beyond a double fails") << add << "1e999" << "0" << failedAnswerText();
    // Held at the largest double, both operands would be equal and the difference would come out
    // as 0. The row must fail instead.
    QTest::newRow("two operands beyond a double fail") << sub << "1e400" << "1e309" << failedAnswerText();
    QTest::newRow("a negative one too") << mul << "-1e400" << "0" << failedAnswerText();
    // Too small is treated differently from too large: 1e-400 reads as 0 and the row goes on as 0
    // + 2.
    QTest::newRow("an underflow reads 0") << add << "1e-400" << "2" << "2";
    QTest::newRow("the largest double is a number") << add << "1.7976931348623157E+308" << "0" << "1.79769313486231E+308";
    // The text produced in the row above goes back in as an operand and gives the same text again,
    // so writing and reading the largest value is stable.
    QTest::newRow("and its text reads back") << add << "1.79769313486231E+308" << "-0" << "1.79769313486231E+308";
    // clang-format on
}

void CoreTest::answerText() {
    QFETCH(int, op);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, correct);
    const QString text = keisan::answerText(Operation(op), left, right);
    QCOMPARE(text, correct);
    // A failed row is wrong whatever was typed, even the failure text itself.
    if (text == failedAnswerText())
        QCOMPARE(markFor(text, text), wrongMark());
    else
        QCOMPARE(markFor(text, correct), rightMark());
}

void CoreTest::anyTextIsFinite_data() {
    QTest::addColumn<QString>("text");
    // Each text is near the edge of being a number: bare signs and points, an exponent without a
    // mantissa, a C hexadecimal float, and full-width digits, which are why the text is decoded as
    // UTF-8.
    for (const char* t : {"1e308", "1e999", "-", ".", "-.", "e5", "abc", "   ", "+-1", "1e-400", "0x1p3", "１e９９９"})
        // clang-format off
        QTest::newRow(t) << QString::fromUtf8(t);
    QTest::newRow("200 digits with exponent") << QString(200, u'7') + QStringLiteral("e200");
    QTest::newRow("200 characters of noise") << QString(200, u'.');
    // clang-format on
}

void CoreTest::anyTextIsFinite() {
    QFETCH(QString, text);
    QVERIFY(std::isfinite(keisan::textValue(text)));
    const QString written = keisan::numberText(keisan::textValue(text));
    QVERIFY(!written.contains(QLatin1String("inf"), Qt::CaseInsensitive));
    QVERIFY(!written.contains(QLatin1String("nan"), Qt::CaseInsensitive));
    // Refused text yields no value and counts as 0 here, so this line checks only texts the strict
    // reader accepts.
    QVERIFY(std::isfinite(keisan::strictTextValue(text).value_or(0)));
}

void CoreTest::commaLocaleChangesNothing() {
    // A missing locale fails the test instead of skipping it, since without a decimal comma in
    // force the checks below would prove nothing.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) QFAIL("the German locale of the test fixture is missing");
    // The C library must really be using the comma now; the conversions that follow are expected
    // to ignore it.
    QCOMPARE(QString::fromLatin1(std::localeconv()->decimal_point), QStringLiteral(","));
    QCOMPARE(keisan::textValue(QStringLiteral("1.5")), 1.5);
    QCOMPARE(keisan::textValue(QStringLiteral("1,5")), 1.0);
    QCOMPARE(keisan::numberText(2.25), QStringLiteral("2.25"));
    QCOMPARE(keisan::numberText(1.5e-7), QStringLiteral("1.5E-07"));
    QCOMPARE(keisan::strictTextValue(QStringLiteral("0.5")).value_or(0), 0.5);
    // The locale belongs to the whole process, so it goes back to "C" for the tests that run after
    // this one.
    std::setlocale(LC_ALL, "C");
}

// The worked sheets: first press, then two later presses of the same aid.
void CoreTest::firstThreeSheets_data() {
    // Each list holds three sheets, and box i on sheet n, counted from 0, is seed[i] + n *
    // step[i]. The first left box of 1桁 has seed 5 and step 5 and so shows 5, 10, 15.
    QTest::addColumn<const aids::Aid*>("aid");
    QTest::addColumn<QList<SixTexts>>("left");
    QTest::addColumn<QList<SixTexts>>("right");
    using L = QList<SixTexts>;
    // clang-format off
    QTest::newRow("1桁") << &aids::kSubtraction1
        << L{texts({5, 3, 8, 7, 9, 5}), texts({10, 6, 17, 14, 18, 10}), texts({15, 9, 26, 21, 27, 15})}
        << L{texts({4, 2, 6, 1, 2, 3}), texts({6, 4, 13, 6, 5, 7}), texts({8, 6, 20, 11, 8, 11})};
    QTest::newRow("2桁") << &aids::kSubtraction2
        << L{texts({55, 73, 28, 97, 49, 53}), texts({60, 86, 37, 104, 58, 68}), texts({65, 99, 46, 111, 67, 83})}
        << L{texts({34, 22, 16, 81, 22, 43}), texts({36, 34, 23, 86, 25, 57}), texts({38, 46, 30, 91, 28, 71})};
    // In the three two-sided aids every left seed is larger than the right seed of its row, and
    // every left step larger than the right step. The differences therefore only grow: row 0 here
    // goes from 355 - 134 to 460 - 186. A changed table has to keep this, or subtraction rows
    // could turn negative.
    QTest::newRow("3桁") << &aids::kSubtraction3
        << L{texts({355, 273, 628, 497, 249, 753}), texts({460, 286, 637, 604, 258, 768}), texts({565, 299, 646, 711, 267, 783})}
        << L{texts({134, 122, 156, 381, 222, 443}), texts({186, 134, 163, 466, 225, 457}), texts({238, 146, 170, 551, 228, 471})};
    QTest::newRow("1桁-左") << &aids::kOneDigitLeft
        << L{texts({5, 3, 5, 7, 9, 2}), texts({6, 6, 13, 14, 18, 7}), texts({7, 9, 21, 21, 27, 12})} << L{kEmpty, kEmpty, kEmpty};
    // A one-sided aid leaves the other column alone. The left boxes start empty and must still be
    // empty after each of the three presses.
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
    // clang-format on
}

void CoreTest::firstThreeSheets() {
    QFETCH(const aids::Aid*, aid);
    QFETCH(QList<SixTexts>, left);
    QFETCH(QList<SixTexts>, right);
    // The same two columns go through all three presses. press() keeps no count of its own in
    // them: the texts it finds are what the next sheet is built from.
    SixTexts l, r;
    for (int sheet = 0; sheet < 3; ++sheet) {
        aids::press(*aid, l, r);
        QCOMPARE(l, left[sheet]);
        QCOMPARE(r, right[sheet]);
    }
}

void CoreTest::firstThreeLevelSheets_data() {
    // Divisors and quotients follow the seed-and-step rule, and each dividend is their product, so
    // every row divides without a remainder. Row 0 of 初級 is 4 * 5 = 20, then 6 * 6 = 36, then 8 *
    // 7 = 56.
    QTest::addColumn<const aids::Level*>("level");
    QTest::addColumn<QList<SixTexts>>("dividends");
    QTest::addColumn<QList<SixTexts>>("divisors");
    QTest::addColumn<QList<SixTexts>>("quotients");
    using L = QList<SixTexts>;
    // clang-format off
    QTest::newRow("初級") << &aids::kBeginner
        << L{texts({20, 6, 30, 7, 6, 12}), texts({36, 18, 48, 54, 30, 30}), texts({56, 36, 70, 121, 72, 56})}
        << L{texts({4, 2, 6, 1, 2, 6}), texts({6, 3, 8, 6, 5, 10}), texts({8, 4, 10, 11, 8, 14})}
        << L{texts({5, 3, 5, 7, 3, 2}), texts({6, 6, 6, 9, 6, 3}), texts({7, 9, 7, 11, 9, 4})};
    QTest::newRow("中級") << &aids::kIntermediate
        << L{texts({4, 1, 56, 15, 28, 72}), texts({12, 24, 80, 28, 70, 117}), texts({24, 77, 108, 45, 130, 170})}
        << L{texts({2, 1, 8, 3, 7, 9}), texts({4, 6, 10, 4, 10, 13}), texts({6, 11, 12, 5, 13, 17})}
        << L{texts({2, 1, 7, 5, 4, 8}), texts({3, 4, 8, 7, 7, 9}), texts({4, 7, 9, 9, 10, 10})};
    // The product rule is what makes the dividends grow unevenly: row 0 goes 12 * 5 = 60, 21 * 9 =
    // 189, 30 * 13 = 390. Changing a divisor or quotient table means working out this column
    // again.
    QTest::newRow("上級") << &aids::kAdvanced
        << L{texts({60, 126, 180, 147, 36, 52}), texts({189, 318, 336, 261, 147, 96}), texts({390, 576, 540, 407, 330, 152})}
        << L{texts({12, 42, 36, 21, 12, 26}), texts({21, 53, 48, 29, 21, 32}), texts({30, 64, 60, 37, 30, 38})}
        << L{texts({5, 3, 5, 7, 3, 2}), texts({9, 6, 7, 9, 7, 3}), texts({13, 9, 9, 11, 11, 4})};
    // clang-format on
}

void CoreTest::firstThreeLevelSheets() {
    QFETCH(const aids::Level*, level);
    QFETCH(QList<SixTexts>, dividends);
    QFETCH(QList<SixTexts>, divisors);
    QFETCH(QList<SixTexts>, quotients);
    SixTexts a, b, q;
    for (int sheet = 0; sheet < 3; ++sheet) {
        aids::press(*level, a, b, q);
        QCOMPARE(a, dividends[sheet]);
        QCOMPARE(b, divisors[sheet]);
        QCOMPARE(q, quotients[sheet]);
    }
}

void CoreTest::laterPressAddsOtherSteps_data() {
    QTest::addColumn<const aids::Aid*>("first");
    QTest::addColumn<const aids::Aid*>("second");
    QTest::addColumn<SixTexts>("left");
    QTest::addColumn<SixTexts>("right");
    // clang-format off
    QTest::newRow("2桁 on sheet 1 of 1桁") << &aids::kSubtraction1 << &aids::kSubtraction2
                                          << texts({10, 16, 17, 14, 18, 20}) << texts({6, 14, 13, 6, 5, 17});
    // The seeds come from the first aid and the steps from the second. Box 0 is seeded with 5 by
    // 1桁-左, and 3桁-左 adds its step of 19, giving 24.
    QTest::newRow("1桁-左 then 3桁-左") << &aids::kOneDigitLeft << &aids::kThreeDigitLeft
                                        << texts({24, 14, 33, 24, 28, 17}) << kEmpty;
    QTest::newRow("upper then lower 2桁-左") << &aids::kTwoDigitLeftA << &aids::kTwoDigitLeftB
                                             << texts({30, 33, 73, 54, 48, 41}) << kEmpty;
    QTest::newRow("1桁-右 then 3桁-右") << &aids::kOneDigitRight << &aids::kThreeDigitRight
                                        << kEmpty << texts({16, 11, 21, 9, 15, 22});
    // clang-format on
}

// Nothing remembers which aid made the sheet. The second press finds filled boxes and adds its own
// steps, without falling back to its own seeds.
void CoreTest::laterPressAddsOtherSteps() {
    QFETCH(const aids::Aid*, first);
    QFETCH(const aids::Aid*, second);
    QFETCH(SixTexts, left);
    QFETCH(SixTexts, right);
    SixTexts l, r;
    aids::press(*first, l, r);
    aids::press(*second, l, r);
    QCOMPARE(l, left);
    QCOMPARE(r, right);

    // The same holds for the levels: 初級 then 上級 goes on from the 初級 sheet.
    SixTexts a, b, q;
    aids::press(aids::kBeginner, a, b, q);
    aids::press(aids::kAdvanced, a, b, q);
    // The 初級 quotients 5, 3, 5, 7, 3, 2 each gain the 上級 step. The dividends below are then
    // multiplied anew from the stepped values, row 0 being 13 * 9 = 117, and not stepped
    // themselves.
    QCOMPARE(q, texts({9, 6, 7, 9, 7, 3}));
    QCOMPARE(b, texts({13, 13, 18, 9, 11, 12}));
    QCOMPARE(a, texts({117, 78, 126, 81, 77, 36}));
}

void CoreTest::decidingBox_data() {
    QTest::addColumn<const aids::Aid*>("aid");
    QTest::addColumn<SixTexts>("leftBefore");
    QTest::addColumn<SixTexts>("rightBefore");
    QTest::addColumn<SixTexts>("left");
    QTest::addColumn<SixTexts>("right");
    const SixTexts filled = texts({1, 1, 1, 1, 1, 1});
    // Only box 0 holds a space; the other five are empty. It separates a test for empty text from
    // one that trims first.
    SixTexts blank0;
    blank0[0] = QStringLiteral(" ");
    SixTexts emptied0 = filled;
    emptied0[0].clear();
    // Six different kinds of text, to show that stepping reads each box leniently and by itself.
    SixTexts odd = texts({-3, 0, 0, 0, 0, 0});
    odd[1] = QStringLiteral("abc");
    odd[2] = QStringLiteral("12abc");
    odd[3].clear();
    odd[4] = QStringLiteral("1.5");
    odd[5] = QStringLiteral("1e999");
    // clang-format off
    QTest::newRow("a blank is not empty") << &aids::kSubtraction3 << blank0 << kEmpty
                                          << texts({105, 13, 9, 107, 9, 15}) << texts({52, 12, 7, 85, 3, 14});
    // An empty first left box means a new sheet for a two-sided aid: all twelve boxes get their
    // seeds, although eleven of them were filled.
    QTest::newRow("row 0 emptied by hand") << &aids::kSubtraction3 << emptied0 << filled
                                           << texts({355, 273, 628, 497, 249, 753}) << texts({134, 122, 156, 381, 222, 443});
    // Each box gets its own value plus its step: -3 + 5 = 2, "abc" counts as 0 and gives 3,
    // "12abc" gives 12 + 9 = 21, and 1.5 + 9 = 10.5. The last box stays at the largest double,
    // where a step of 5 is lost.
    QTest::newRow("each box from its own text") << &aids::kSubtraction1 << odd << kEmpty
                                                << SixTexts{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("21"),
                    // clang-format on
                    QStringLiteral("7"), QStringLiteral("10.5"), QStringLiteral("1.79769313486231E+308")}
        << texts({2, 2, 7, 5, 3, 4});
    // clang-format off
    QTest::newRow("left aid seeds on empty Text1(0)") << &aids::kOneDigitLeft << emptied0 << filled
                                                       << texts({5, 3, 5, 7, 9, 2}) << filled;
    // A right-side aid looks at its own first box, not at the left one. Text1(0) is empty, yet the
    // right column steps from 1 to 1 + 2 = 3 and so on, and the left column keeps its gap.
    QTest::newRow("right aid steps on filled Text2(0)") << &aids::kOneDigitRight << emptied0 << filled
                                                        << emptied0 << texts({3, 3, 8, 6, 4, 5});
    // clang-format on
}

void CoreTest::decidingBox() {
    QFETCH(const aids::Aid*, aid);
    QFETCH(SixTexts, leftBefore);
    QFETCH(SixTexts, rightBefore);
    QFETCH(SixTexts, left);
    QFETCH(SixTexts, right);
    // press() rewrites the two columns in place. QFETCH made local copies, so the row's own data
    // is untouched.
    aids::press(*aid, leftBefore, rightBefore);
    QCOMPARE(leftBefore, left);
    QCOMPARE(rightBefore, right);
}

void CoreTest::thousandPressesStayExact() {
    for (const aids::Aid* aid : {&aids::kSubtraction3, &aids::kTwoDigitRightB}) {
        SixTexts l, r;
        // The first press seeds and the other 999 add a step, hence the factor 999 below. Every
        // press goes from text to number and back, so an error in either direction would add up;
        // left box 0 of the 3桁 aid has to end at exactly 355 + 999 * 105 = 105250.
        for (int n = 0; n < 1000; ++n) aids::press(*aid, l, r);
        for (int i = 0; i < 6; ++i) {
            // Only a side the aid fills is compared, since the other one stays empty and has no
            // sheet to match.
            if (aid->fills != aids::Fills::Right)
                QCOMPARE(l[i], QString::number(aid->left.seed[i] + 999 * aid->left.step[i]));
            if (aid->fills != aids::Fills::Left)
                QCOMPARE(r[i], QString::number(aid->right.seed[i] + 999 * aid->right.step[i]));
        }
    }
}

namespace {
// Nine texts, all one text but the rows given.
NineTexts nine(const QString& all, std::initializer_list<std::pair<int, QString>> rows = {}) {
    NineTexts t;
    t.fill(all);
    for (const auto& [row, text] : rows) t[row] = text;
    return t;
}
// The right column of a fresh times table, the multipliers 1 to 9 from top to bottom.
NineTexts oneToNine() {
    NineTexts t;
    for (int i = 0; i < 9; ++i) t[i] = QString::number(i + 1);
    return t;
}
}  // namespace

void CoreTest::timesTableStep_data() {
    QTest::addColumn<NineTexts>("left");
    QTest::addColumn<NineTexts>("right");
    QTest::addColumn<bool>("steps");
    QTest::addColumn<NineTexts>("leftAfter");
    QTest::addColumn<NineTexts>("rightAfter");
    const QString empty;
    const auto n = [](int v) { return QString::number(v); };
    // clang-format off
    QTest::newRow("empty sheet: the 1 table") << nine(empty) << nine(empty) << true << nine(n(1)) << oneToNine();
    // Only a sheet that starts over gets a new right column. An ordinary step raises the left one
    // and leaves the right as it is, even nine sevens.
    QTest::newRow("1 table to 2, right kept") << nine(n(1)) << nine(n(7)) << true << nine(n(2)) << nine(n(7));
    QTest::newRow("past 9 back to 1") << nine(n(9)) << oneToNine() << true << nine(n(1)) << oneToNine();
    // Row 0 alone decides whether the sheet is empty. The other eight rows hold 5, yet everything
    // starts again at the 1 table.
    QTest::newRow("row 0 empty decides") << nine(n(5), {{0, empty}}) << nine(empty) << true << nine(n(1)) << oneToNine();
    QTest::newRow("each row its own step") << nine(n(3), {{5, n(8)}, {8, n(-4)}}) << oneToNine() << true
                                           << nine(n(4), {{5, n(9)}, {8, n(-3)}}) << oneToNine();
    // When row 0 goes past 9 the whole sheet returns to 1. The rows holding 2 become 1 as well,
    // not 3.
    QTest::newRow("only row 0 wraps the sheet") << nine(n(2), {{0, n(9)}}) << oneToNine() << true << nine(n(1))
                                                << oneToNine();
    // The limit of 9 is not applied to later rows: row 4 goes from 9 to 10 while row 0 only
    // reaches 4.
    QTest::newRow("a later row past 9 stays") << nine(n(3), {{4, n(9)}}) << oneToNine() << true
                                              << nine(n(4), {{4, n(10)}}) << oneToNine();
    QTest::newRow("decimals and blanks") << nine(QStringLiteral(" 1.5 ")) << oneToNine() << true
                                         << nine(QStringLiteral("2.5")) << oneToNine();
    QTest::newRow("9.5 goes past 9") << nine(QStringLiteral("9.5")) << oneToNine() << true << nine(n(1)) << oneToNine();
    // Stepping is all or nothing. One row that is not strictly a number leaves all nine as they
    // were, and the function returns false, so every row has to be read before the first is
    // written.
    QTest::newRow("letters change nothing") << nine(n(3), {{4, QStringLiteral("3a")}}) << oneToNine() << false
                                            << nine(n(3), {{4, QStringLiteral("3a")}}) << oneToNine();
    QTest::newRow("an empty later row changes nothing") << nine(n(3), {{8, empty}}) << oneToNine() << false
                                                        << nine(n(3), {{8, empty}}) << oneToNine();
    // A space in row 0 is neither empty, which would start the 1 table, nor a number, which would
    // step. The sheet stays unchanged.
    QTest::newRow("a blank row 0 is no empty sheet") << nine(n(3), {{0, QStringLiteral(" ")}}) << oneToNine() << false
                                                     << nine(n(3), {{0, QStringLiteral(" ")}}) << oneToNine();
    // clang-format on
}

void CoreTest::timesTableStep() {
    QFETCH(NineTexts, left);
    QFETCH(NineTexts, right);
    QFETCH(bool, steps);
    QFETCH(NineTexts, leftAfter);
    QFETCH(NineTexts, rightAfter);
    QCOMPARE(timestable::setNextTable(left, right), steps);
    QCOMPARE(left, leftAfter);
    QCOMPARE(right, rightAfter);
}

void CoreTest::elapsedText_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("elapsed");
    // clang-format off
    QTest::newRow("none") << "9:30:00" << "9:30:00" << "0:00:00";
    QTest::newRow("65 seconds") << "9:30:00" << "9:31:05" << "0:01:05";
    QTest::newRow("5 minutes 12") << "13:00:00" << "13:05:12" << "0:05:12";
    QTest::newRow("hours") << "0:00:01" << "23:59:59" << "23:59:58";
    // A time now that is earlier than the start is taken as the next day: 10 seconds to midnight
    // and 15 after it make 25.
    QTest::newRow("across midnight") << "23:59:50" << "0:00:15" << "0:00:25";
    // A start that cannot be read as a time gives an empty text, not a zero duration.
    QTest::newRow("not a time") << "Label1" << "9:00:00" << "";
    // clang-format on
}

void CoreTest::elapsedText() {
    QFETCH(QString, start);
    QFETCH(QString, now);
    QFETCH(QString, elapsed);
    QCOMPARE(studytime::elapsedText(start, now), elapsed);
}

// A grid's goal: the 学年's until the parent sets a time, and the parent's after that;
// the 学年's only for the sizes of a grid.
void CoreTest::gridGoal_data() {
    QTest::addColumn<int>("grade");
    QTest::addColumn<int>("cells");
    QTest::addColumn<qint64>("parents");  // what the parent set; -1 for nothing
    QTest::addColumn<qint64>("goal");
    // clang-format off
    QTest::newRow("百ます 1年") << 1 << 100 << -1LL << 120'000LL;
    QTest::newRow("百ます 2年") << 2 << 100 << -1LL << 120'000LL;
    QTest::newRow("百ます 3年") << 3 << 100 << -1LL << 90'000LL;
    QTest::newRow("百ます 4年") << 4 << 100 << -1LL << 90'000LL;
    QTest::newRow("百ます 5年") << 5 << 100 << -1LL << 80'000LL;
    QTest::newRow("百ます 6年") << 6 << 100 << -1LL << 80'000LL;
    // For the grid of 100 the goal depends on the 学年, so without one there is no goal, which is
    // written as -1. The grids of 10 and 25 have a goal either way.
    QTest::newRow("百ます, no 学年") << 0 << 100 << -1LL << -1LL;
    QTest::newRow("十ます 1年") << 1 << 10 << -1LL << 12'000LL;
    QTest::newRow("十ます 6年") << 6 << 10 << -1LL << 12'000LL;
    QTest::newRow("十ます, no 学年") << 0 << 10 << -1LL << 12'000LL;
    QTest::newRow("25ます 2年") << 2 << 25 << -1LL << 30'000LL;
    QTest::newRow("25ます, no 学年") << 0 << 25 << -1LL << 30'000LL;
    // 81 cells is no grid size, so even a valid 学年 gives no goal.
    QTest::newRow("not a grid") << 3 << 81 << -1LL << -1LL;
    QTest::newRow("百ます set by the parent") << 2 << 100 << 150'000LL << 150'000LL;
    QTest::newRow("十ます set, no 学年") << 0 << 10 << 9'000LL << 9'000LL;
    // Zero counts as not set, just like -1, and the 学年's 90 seconds apply.
    QTest::newRow("百ます set to 0: the 学年's") << 3 << 100 << 0LL << 90'000LL;
    // clang-format on
}

void CoreTest::gridGoal() {
    QFETCH(int, grade);
    QFETCH(int, cells);
    QFETCH(qint64, parents);
    QFETCH(qint64, goal);
    PracticeGoals goals{.grade = grade};
    // For a size that is not a grid the index is negative. It has to be tested before the cast to
    // size_t, which would turn it into a huge array index.
    if (gridGoalIndex(cells) >= 0) goals.gridGoalMilliseconds[size_t(gridGoalIndex(cells))] = parents;
    QCOMPARE(keisan::gridGoal(goals, cells), goal);
    // With nothing set by the parent, the general lookup and the plain default have to agree.
    if (parents <= 0) QCOMPARE(defaultGridGoal(grade, cells), goal);
    // The other sizes keep the 学年's goals.
    for (int other : {10, 25, 100})
        if (other != cells) QCOMPARE(keisan::gridGoal(goals, other), defaultGridGoal(grade, other));
}

// This main creates no application object, so nothing tested here may need an event loop.
QTEST_APPLESS_MAIN(CoreTest)
#include "tst_core.moc"
