// SPDX-License-Identifier: GPL-3.0-or-later
// The record's CSV, byte for byte as a spreadsheet opens it: the BOM and the header, a
// line for every row with its date, time, score and times, texts that would be formulas
// kept as text, quoting; the file name offered for it; and a device that fails.
#include "records/store/CsvWriter.h"

#include <QBuffer>
#include <QFile>
#include <QLocale>
#include <QTest>

using namespace keisan;
using namespace keisan::records;

namespace {

// The constant serves twice: startsWithBomAndHeader and writesEveryRowOnALine compare against it,
// and textsStayText uses its size to skip to the first row. The header names 17 columns, so a
// column added to the CSV changes this text and the expected rows of both row tests.
const QByteArray kStart = QByteArray("\xEF\xBB\xBF") +
                          "シート番号,日付,時刻,こども,シート,出題,なおし,○の数,行の数,シートの秒,行,左,右,"
                          "こたえ,しるし,正しいこたえ,行の秒\r\n";

// Christmas morning in Japan, still the 24th in UTC.
QDateTime tokyo(int hour, int minute, int second) {
    // The offset is given in seconds, 32400 for nine hours. 08:15:00 here is 23:15:00 UTC on the
    // 24th, so a writer that converted to UTC would put both the wrong date and the wrong time in
    // the row.
    return QDateTime(QDate(2026, 12, 25), QTime(hour, minute, second), Qt::OffsetFromUTC, 9 * 3600);
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase first, and
// calls a test once for each row of the _data slot that bears its name. Each test makes its own
// device and writer; what they share is the German default locale.
class StoreTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void startsWithBomAndHeader();
    void writesEveryRowOnALine();
    void textsStayText_data();
    void textsStayText();
    void fileName_data();
    void fileName();
    void failingDeviceIsNotOk();
    void fullDiskIsNotOk();
};

// A comma for the decimal point: the CSV's numbers must not follow it.
void StoreTest::initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

// No row is written here, so the BOM and the header have to come from the constructor alone.
void StoreTest::startsWithBomAndHeader() {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const CsvWriter writer(buffer);
    QVERIFY(writer.ok());
    QCOMPARE(buffer.data(), kStart);
}

// A first try of two rows, one of them without its own time, a correction whose sheet
// time is unknown, and an answer of a practice run.
void StoreTest::writesEveryRowOnALine() {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CsvWriter writer(buffer);
    // position counts from 0 and the 行 column from 1. correction is not set, which must give an
    // empty なおし field. right comes out before marked, so the row reads 1,2.
    CsvLine line{.sheetNumber = 42,
                 .gradedAt = tokyo(8, 15, 0),
                 .sheet = Sheet::Subtraction,
                 .filledBy = QStringLiteral("+1"),
                 .sheetMilliseconds = 83450,
                 .marked = 2,
                 .right = 1,
                 .position = 0,
                 .row = {QStringLiteral("7"), QStringLiteral("9"), QStringLiteral("-2"), QStringLiteral("○"),
                         QStringLiteral("-2"), 2049},
                 .practice = std::nullopt};
    const QString child = QStringLiteral("=1+2");
    writer.write(child, line);
    line.position = 1;
    line.row = {QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("×"),
                QStringLiteral("2")};
    // -1 stands for an unknown time and leaves the field empty; a time of 0 is written as 0.0, as
    // textsStayText expects.
    line.row.milliseconds = -1;
    writer.write(child, line);
    // The same line is changed and written again, so whatever is not set here carries over:
    // position 1, the numbers 5 and 3, and marked 2.
    line.sheetNumber = 43;
    line.gradedAt = tokyo(8, 16, 30);
    line.correction = true;
    line.sheetMilliseconds = -1;
    line.right = 2;
    line.row.answer = line.row.correct = QStringLiteral("2");
    line.row.mark = QStringLiteral("○");
    // Seconds have one decimal and a half goes up: 950 ms gives 1.0 and 83450 gives 83.5, while
    // 2049 gives 2.0.
    line.row.milliseconds = 950;
    writer.write(child, line);
    // A practice run's answer: its window, its grid, its score.
    line.sheetNumber = 42;
    line.sheet = Sheet::Addition;
    // With a practice kind set, the シート column names the practice, 百ます計算, and no longer the sheet,
    // though sheet is Addition.
    line.practice = PracticeKind::Grid;
    line.filledBy = QStringLiteral("たし算 十ます");
    line.correction = false;
    line.sheetMilliseconds = 12340;
    line.marked = 10;
    line.right = 9;
    line.position = 3;
    line.row = {QStringLiteral("4"), QStringLiteral("8"),  QStringLiteral("12"),
                QStringLiteral("○"), QStringLiteral("12"), 1200};
    writer.write(child, line);
    QVERIFY(writer.ok());
    QCOMPARE(buffer.data(),
             kStart +
                 "42,2026-12-25,08:15:00,'=1+2,ひき算,'+1,,1,2,83.5,1,7,9,'-2,○,'-2,2.0\r\n"
                 "42,2026-12-25,08:15:00,'=1+2,ひき算,'+1,,1,2,83.5,2,5,3,3,×,2,\r\n"
                 "43,2026-12-25,08:16:30,'=1+2,ひき算,'+1,1,2,2,,2,5,3,2,○,2,1.0\r\n"
                 "42,2026-12-25,08:16:30,'=1+2,百ます計算,たし算 十ます,,9,10,12.3,4,4,8,12,○,12,1.2\r\n");
}

// The same text in every column that takes one: the child, 出題, both numbers, the
// answer, the mark and the correct answer.
void StoreTest::textsStayText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << QStringLiteral("ゆい") << QStringLiteral("ゆい");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("equals") << QStringLiteral("=1+2") << QStringLiteral("'=1+2");
    QTest::newRow("plus") << QStringLiteral("+1") << QStringLiteral("'+1");
    QTest::newRow("negative number") << QStringLiteral("-2") << QStringLiteral("'-2");
    QTest::newRow("at") << QStringLiteral("@SUM(A1)") << QStringLiteral("'@SUM(A1)");
    QTest::newRow("tab") << QStringLiteral("\tx") << QStringLiteral("'\tx");
    // Two rules meet: the leading carriage return calls for the apostrophe, and a line break
    // anywhere calls for quotes. The apostrophe goes inside the quotes. A tab, in the row above,
    // gets the apostrophe alone.
    QTest::newRow("carriage return") << QStringLiteral("\r=x") << QStringLiteral("\"'\r=x\"");
    QTest::newRow("minus inside") << QStringLiteral("1-2") << QStringLiteral("1-2");
    // A text that already begins with an apostrophe gets no second one.
    QTest::newRow("apostrophe") << QStringLiteral("'x") << QStringLiteral("'x");
    QTest::newRow("comma") << QStringLiteral("1,2") << QStringLiteral("\"1,2\"");
    QTest::newRow("comma and quote") << QStringLiteral("say \"1,2\"") << QStringLiteral("\"say \"\"1,2\"\"\"");
    QTest::newRow("formula with comma") << QStringLiteral("=SUM(1,2)") << QStringLiteral("\"'=SUM(1,2)\"");
    QTest::newRow("line feed") << QStringLiteral("a\nb") << QStringLiteral("\"a\nb\"");
}

void StoreTest::textsStayText() {
    QFETCH(QString, text);
    QFETCH(QString, field);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CsvWriter writer(buffer);
    writer.write(text, {.sheetNumber = 7,
                        .gradedAt = tokyo(19, 5, 9),
                        .sheet = Sheet::Addition,
                        .filledBy = text,
                        .sheetMilliseconds = 60000,
                        .marked = 0,
                        .right = 0,
                        .position = 9,
                        .row = {text, text, text, text, text, 0},
                        .practice = std::nullopt});
    // arg() replaces every %1 at once, so one field is checked in all seven text columns. Position
    // 9 becomes row 10.
    const QString expected =
        QStringLiteral("7,2026-12-25,19:05:09,%1,たし算,%1,,0,0,60.0,10,%1,%1,%1,%1,%1,0.0\r\n").arg(field);
    QCOMPARE(QString::fromUtf8(buffer.data().mid(kStart.size())), expected);
}

void StoreTest::fileName_data() {
    QTest::addColumn<QString>("child");
    QTest::addColumn<QString>("name");
    const QString tail = QStringLiteral("-2026-12-24.csv");
    QTest::newRow("slash") << QStringLiteral("たろう/じろう") << QStringLiteral("たろう_じろう") + tail;
    QTest::newRow("backslash") << QStringLiteral("a\\b") << QStringLiteral("a_b") + tail;
    QTest::newRow("hidden") << QStringLiteral("..hidden") << QStringLiteral("hidden") + tail;
    QTest::newRow("windows") << QStringLiteral("a:b*c?") << QStringLiteral("a_b_c_") + tail;
    // Each forbidden character becomes one underscore, so the length stays: two before the a and
    // two after it.
    QTest::newRow("quotes and brackets") << QStringLiteral("\"<a>|") << QStringLiteral("__a__") + tail;
    QTest::newRow("control") << QStringLiteral("a\tb\nc") + QChar(0x7f) << QStringLiteral("a_b_c_") + tail;
    QTest::newRow("empty") << QString() << QStringLiteral("こども") + tail;
    QTest::newRow("blanks") << QStringLiteral("  ") << QStringLiteral("こども") + tail;
    // Dots and blanks are dropped from the front in any mixture, not just one kind.
    QTest::newRow("dots and blanks") << QStringLiteral(" . .x") << QStringLiteral("x") + tail;
    QTest::newRow("ideographic space") << QStringLiteral("\u3000ゆい") << QStringLiteral("ゆい") + tail;
    QTest::newRow("inner dots and blanks") << QStringLiteral("a. b") << QStringLiteral("a. b") + tail;
    QTest::newRow("kept") << QStringLiteral("ゆい(2年)") << QStringLiteral("ゆい(2年)") + tail;
    // 255 bytes in all: 240 for the name.
    QTest::newRow("long") << QString(100, u'あ') << QString(80, u'あ') + tail;
    // か with its mark takes 6 bytes. After the x, 39 pairs make 235 bytes and a 40th would make
    // 241. The bare か would still fit, at 238, but must not be left without its mark.
    QTest::newRow("long, marks kept with their letter")
        << u'x' + QStringLiteral("か\u3099").repeated(100) << u'x' + QStringLiteral("か\u3099").repeated(39) + tail;
}

void StoreTest::fileName() {
    QFETCH(QString, child);
    QFETCH(QString, name);
    QCOMPARE(csvFileName(child, QDate(2026, 12, 24)), name);
}

void StoreTest::failingDeviceIsNotOk() {
    QBuffer buffer;
    buffer.open(QIODevice::ReadOnly);
    // ignoreMessage also demands the warning: the test fails if no write reaches the device.
    QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): ReadOnly device");
    CsvWriter writer(buffer);
    QVERIFY(!writer.ok());
    // A write after the failure must not turn ok() true again.
    writer.write(QStringLiteral("ゆい"), {});
    QVERIFY(!writer.ok());
}

// Far more lines than a file keeps in its buffer, on a disk that is full.
void StoreTest::fullDiskIsNotOk() {
    QFile full(QStringLiteral("/dev/full"));
    if (!full.open(QIODevice::WriteOnly)) QSKIP("no /dev/full here");
    CsvWriter writer(full);
    CsvLine line;
    line.sheetNumber = 1;
    line.gradedAt = tokyo(8, 0, 0);
    line.row.left = QStringLiteral("3");
    line.row.right = QStringLiteral("4");
    // A row has more than 40 bytes, so a thousand exceed 40,000. With only a few, the bytes could
    // still sit in QFile's buffer when ok() is asked, and the disk would not yet have refused
    // them.
    for (int i = 0; i < 1000; ++i) writer.write(QStringLiteral("ゆい"), line);
    QVERIFY(!writer.ok());
}

QTEST_APPLESS_MAIN(StoreTest)
#include "tst_store.moc"
