/*
 * Checks how typed text becomes a double, how a double becomes text again, and how answers are
 * worked out, compared and marked. Apart from the locale test, the checks run from tables: a data
 * slot lays out rows, and the slot it is named after runs once for each row, fetching the columns
 * by name. The lenient reader, the strict reader and the writer are tested alone first, then
 * together through the answer rows. The closing test repeats a few conversions under a comma
 * locale, which is state shared by the whole process.
 */
#include "TestSupport.h"
#include "app/NumericText.h"

#include <clocale>
#include <cmath>
#include <limits>

using namespace keisan;

class NumericTextTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test finds a table by adding _data to the test's name, so the two slots must be renamed
    // together. Column names and types must also match the QFETCH lines, which is checked only at
    // run time.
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
    // Slots run in the order of declaration, so the tables above have run before this one changes
    // the locale.
    void commaLocaleChangesNothing();
};

// The lenient reading drops blanks, tabs and line feeds wherever they stand, then takes the
// longest number at the start and ignores the rest. Text that starts with no number reads as 0.
void NumericTextTest::textValue_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("12") << "12" << 12.0;
    QTest::newRow("blank inside") << "1 2" << 12.0;
    QTest::newRow("tab and line feed") << "\t1\n2 " << 12.0;
    QTest::newRow("trailing letters") << "12abc" << 12.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("negative") << "-5" << -5.0;
    QTest::newRow("plus") << "+5" << 5.0;
    QTest::newRow("decimal") << "1.5" << 1.5;
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("point last") << "5." << 5.0;
    QTest::newRow("comma ends") << "1,000" << 1.0;
    QTest::newRow("second point ends") << "1.2.3" << 1.2;
    QTest::newRow("exponent") << "2e3" << 2000.0;
    QTest::newRow("exponent upper negative") << "25E-1" << 2.5;
    // An exponent counts only when digits follow it, so "2e" and "2e+x" both keep the 2 already
    // read.
    QTest::newRow("exponent without digits") << "2e" << 2.0;
    QTest::newRow("exponent sign only") << "2e+x" << 2.0;
    QTest::newRow("sign only") << "-" << 0.0;
    QTest::newRow("point only") << "." << 0.0;
    QTest::newRow("sign point") << "-.x" << 0.0;
    QTest::newRow("hex prefix") << "&H10" << 0.0;
    // The C library's strtod accepts "inf" and "nan", so a reader that passes text straight to it
    // would fail these two rows.
    QTest::newRow("inf is no number") << "inf" << 0.0;
    QTest::newRow("nan is no number") << "nan" << 0.0;
    QTest::newRow("full-width digits") << "１２" << 12.0;
    QTest::newRow("full-width sign and point") << "－１．５" << -1.5;
    // The ideographic space is not dropped as an ordinary blank is: it ends the number, giving 1
    // and not 12.
    QTest::newRow("full-width blank ends") << "1\u30002" << 1.0;
    // Overflow stops at the largest double of the same sign instead of becoming infinity, while
    // underflow gives 0.
    QTest::newRow("too large") << "1e999" << std::numeric_limits<double>::max();
    QTest::newRow("too large negative") << "-1e999" << -std::numeric_limits<double>::max();
    // The exponent itself exceeds any built-in integer type, so it must not be gathered into one
    // without a limit.
    QTest::newRow("huge exponent") << "1e99999999999999999999999" << std::numeric_limits<double>::max();
    QTest::newRow("too small") << "1e-999" << 0.0;
    // The leading zeros take only 9 off the exponent: the value is 1e991, still far beyond a
    // double.
    QTest::newRow("long fraction too large") << "0.000000001e1000" << std::numeric_limits<double>::max();
    QTest::newRow("many digits") << QString(200, u'9') << 1e200;
}

void NumericTextTest::textValue() {
    QFETCH(QString, text);
    QFETCH(double, value);
    // QCOMPARE on doubles allows a relative difference of about 1e-12, but an expected 0 is met
    // only by zero itself.
    QCOMPARE(keisan::textValue(text), value);
}

// Numbers are written with at most 15 significant digits. From 1E+15 up, and below 0.0001, the
// form changes to an exponent with a sign and at least two digits.
void NumericTextTest::numberText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("12") << 12.0 << "12";
    QTest::newRow("-3") << -3.0 << "-3";
    QTest::newRow("1.5") << 1.5 << "1.5";
    // The sum is really 0.30000000000000004; rounding to 15 digits brings back 0.3.
    QTest::newRow("0.1 + 0.2") << (0.1 + 0.2) << "0.3";
    QTest::newRow("1.1 + 2.2") << (1.1 + 2.2) << "3.3";
    QTest::newRow("one third") << (1.0 / 3.0) << "0.333333333333333";
    QTest::newRow("15 digits") << 123456789012345.0 << "123456789012345";
    QTest::newRow("16 digits") << 1234567890123456.0 << "1.23456789012346E+15";
    QTest::newRow("1e15") << 1e15 << "1E+15";
    // Rounding comes before the choice of form: the 15 nines round up to 1E+15, which then needs
    // the exponent.
    QTest::newRow("rounds up to 1e15") << 999999999999999.9 << "1E+15";
    QTest::newRow("0.0001") << 0.0001 << "0.0001";
    QTest::newRow("0.00001") << 0.00001 << "1E-05";
    QTest::newRow("small with digits") << -0.000015 << "-1.5E-05";
    QTest::newRow("large exponent") << 1.5e300 << "1.5E+300";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("largest double") << std::numeric_limits<double>::max() << "1.79769313486232E+308";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "";
}

void NumericTextTest::numberText() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(keisan::numberText(value), text);
}

// The strict reading needs the whole text to be one number. Only ordinary blanks around it are
// allowed, so "1 2", which the lenient reading takes as 12, gives no value here.
void NumericTextTest::strictTextValue_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<double>("value");
    QTest::newRow("number") << "12" << true << 12.0;
    QTest::newRow("blanks around") << "  -1.5e1 " << true << -15.0;
    QTest::newRow("full-width") << "２０" << true << 20.0;
    // These 15 digits are rounded up and lie just above the largest double, yet this is what the
    // writer produces for it, so the text must read back as that double.
    QTest::newRow("largest double text") << "1.79769313486232E+308" << true << std::numeric_limits<double>::max();
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blanks only") << "   " << false << 0.0;
    QTest::newRow("blank inside") << "1 2" << false << 0.0;
    QTest::newRow("tab after") << "5\t" << false << 0.0;
    QTest::newRow("line feed before") << "\n5" << false << 0.0;
    QTest::newRow("letters after") << "12abc" << false << 0.0;
    QTest::newRow("letter before") << "a12" << false << 0.0;
    QTest::newRow("dangling exponent") << "2e" << false << 0.0;
    QTest::newRow("sign only") << "-" << false << 0.0;
}

void NumericTextTest::strictTextValue() {
    QFETCH(QString, text);
    QFETCH(bool, reads);
    QFETCH(double, value);
    const auto result = keisan::strictTextValue(text);
    QCOMPARE(result.has_value(), reads);
    // The comparison above leaves the slot on a mismatch, so the result is dereferenced only when
    // it holds a value. In rejected rows the value column is a filler.
    if (reads) QCOMPARE(*result, value);
}

// Answers are compared as characters, not as numbers: "05", "5.0" and a full-width 5 all differ
// from "5".
void NumericTextTest::sameText_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("correct");
    QTest::addColumn<bool>("same");
    QTest::newRow("5") << "5" << "5" << true;
    QTest::newRow("05") << "05" << "5" << false;
    QTest::newRow("blank before") << " 5" << "5" << false;
    QTest::newRow("blank after") << "5 " << "5" << false;
    QTest::newRow("full-width") << "５" << "5" << false;
    QTest::newRow("5.0") << "5.0" << "5" << false;
    QTest::newRow("+5") << "+5" << "5" << false;
    QTest::newRow("both empty") << "" << "" << true;
    QTest::newRow("empty and 0") << "" << "0" << false;
}

void NumericTextTest::sameText() {
    QFETCH(QString, answer);
    QFETCH(QString, correct);
    QFETCH(bool, same);
    QCOMPARE(keisan::sameText(answer, correct), same);
}

void NumericTextTest::answerText_data() {
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("correct");
    // The operation travels as an int, a type Qt's metatypes already know, and the test casts it
    // back.
    const int sub = int(Operation::Subtract), add = int(Operation::Add), mul = int(Operation::Multiply);
    QTest::newRow("3 - 5") << sub << "3" << "5" << "-2";
    QTest::newRow("empty row") << sub << "" << "" << "0";
    QTest::newRow("1.1 + 2.2") << add << "1.1" << "2.2" << "3.3";
    QTest::newRow("12abc x 2") << mul << "12abc" << "2" << "24";
    QTest::newRow("sum overflows") << add << "1e308" << "1e308" << failedAnswerText();
    QTest::newRow("difference overflows") << sub << "1e999" << "-1e999" << failedAnswerText();
    QTest::newRow("product overflows") << mul << "1e200" << "1e200" << failedAnswerText();
    // The lenient reading would cap 1e999 at the largest double and make this sum finite, so the
    // failure has to come from noticing that the operand itself overflowed. In the next row, two
    // capped operands would even give 0.
    QTest::newRow("an operand beyond a double fails") << add << "1e999" << "0" << failedAnswerText();
    QTest::newRow("two operands beyond a double fail") << sub << "1e400" << "1e309" << failedAnswerText();
    QTest::newRow("a negative one too") << mul << "-1e400" << "0" << failedAnswerText();
    QTest::newRow("an underflow reads 0") << add << "1e-400" << "2" << "2";
    QTest::newRow("the largest double is a number") << add << "1.7976931348623157E+308" << "0" << "1.79769313486232E+308";
}

void NumericTextTest::answerText() {
    QFETCH(int, op);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, correct);
    const QString text = keisan::answerText(Operation(op), left, right);
    QCOMPARE(text, correct);
    // A failed row is wrong whatever was typed, even the failure text itself.
    if (text == failedAnswerText()) QCOMPARE(markFor(text, text), wrongMark());
    else QCOMPARE(markFor(text, correct), rightMark());
}

void NumericTextTest::anyTextIsFinite_data() {
    QTest::addColumn<QString>("text");
    for (const char* t : {"1e308", "1e999", "-", ".", "-.", "e5", "abc", "   ", "+-1", "1e-400", "0x1p3", "１e９９９"})
        QTest::newRow(t) << QString::fromUtf8(t);
    // Neither half overflows alone, but 200 digits scaled by e200 come to about 7.8e399.
    QTest::newRow("200 digits with exponent") << QString(200, u'7') + QStringLiteral("e200");
    QTest::newRow("200 characters of noise") << QString(200, u'.');
}

void NumericTextTest::anyTextIsFinite() {
    QFETCH(QString, text);
    QVERIFY(std::isfinite(keisan::textValue(text)));
    const QString written = keisan::numberText(keisan::textValue(text));
    QVERIFY(!written.contains(QLatin1String("inf"), Qt::CaseInsensitive));
    QVERIFY(!written.contains(QLatin1String("nan"), Qt::CaseInsensitive));
    // Rejected text passes through the 0 put in its place; what is checked is that an accepted
    // number is finite.
    QVERIFY(std::isfinite(keisan::strictTextValue(text).value_or(0)));
}

// Under a German locale the C library's own number functions read and write a decimal comma. The
// conversions must keep to the point, so "1,5" still ends at the comma and reads 1.
void NumericTextTest::commaLocaleChangesNothing() {
    // setlocale returns null when the locale is not installed; failing here keeps the test from
    // passing without having tested a comma locale.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) QFAIL("the German locale of the test fixture is missing");
    QCOMPARE(QString::fromLatin1(std::localeconv()->decimal_point), QStringLiteral(","));
    QCOMPARE(keisan::textValue(QStringLiteral("1.5")), 1.5);
    QCOMPARE(keisan::textValue(QStringLiteral("1,5")), 1.0);
    QCOMPARE(keisan::numberText(2.25), QStringLiteral("2.25"));
    QCOMPARE(keisan::numberText(1.5e-7), QStringLiteral("1.5E-07"));
    QCOMPARE(keisan::strictTextValue(QStringLiteral("0.5")).value_or(0), 0.5);
    std::setlocale(LC_ALL, "C");
}

KEISAN_TEST_MAIN(NumericTextTest)
#include "tst_numerictext.moc"
