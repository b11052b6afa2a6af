// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of 百ます計算 on Qt Core alone: which grid a day gives, the cells' problems,
// answers and marks, what a cell takes, and the text that names a grid in the record.
#include "core/HundredGrid.h"
#include "core/WrittenOrder.h"

#include <QTest>

#include <algorithm>

using namespace keisan;

// The data tables carry these types as columns, and Qt Test stores and fetches each value through
// the meta-type system. The macro specialises a Qt template, so it stands outside the unnamed
// namespace.
Q_DECLARE_METATYPE(GridSize)
Q_DECLARE_METATYPE(Sheet)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Takes its list by value, so a grid's own header keeps its order while the copy is sorted.
QList<int> sorted(QList<int> values) {
    std::sort(values.begin(), values.end());
    return values;
}
// Counts up from first: range(10, 10) gives 10 to 19, and a count of 0 an empty list.
QList<int> range(int first, int count) {
    QList<int> values;
    for (int i = 0; i < count; ++i) values << first + i;
    return values;
}

}  // namespace

class HundredGridTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows sit on both sides of each edge. Days before the first must round down: 31 December
    // 2023 is day -1, where plain integer division by 14 would give 0 instead of -1, and 17
    // December is day -15, which belongs to -2.
    void fortnight_data() {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<qint64>("fortnight");
        QTest::newRow("the first day") << QDate(2024, 1, 1) << qint64(0);
        QTest::newRow("its 14th day") << QDate(2024, 1, 14) << qint64(0);
        QTest::newRow("the 15th day") << QDate(2024, 1, 15) << qint64(1);
        QTest::newRow("the day before") << QDate(2023, 12, 31) << qint64(-1);
        QTest::newRow("14 days before") << QDate(2023, 12, 18) << qint64(-1);
        QTest::newRow("15 days before") << QDate(2023, 12, 17) << qint64(-2);
        // 4 January 2027 is 1096 + 3 = 1099 days after the first day, and 1099 / 14 is 78.
        QTest::newRow("years on") << QDate(2027, 1, 4) << qint64(1099 / 14);
    }
    void fortnight() {
        QFETCH(QDate, day);
        QFETCH(qint64, fortnight);
        QCOMPARE(gridFortnight(day), fortnight);
    }

    // Every grid's headers are orderings of their ranges (a smaller grid the first numbers
    // of them), made by the written function its header documents, the same on every call.
    void orderings_data() {
        QTest::addColumn<Sheet>("sheet");
        QTest::addColumn<GridSize>("size");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        for (Sheet sheet : {Sheet::Addition, Sheet::Subtraction, Sheet::Multiplication}) {
            const QByteArray name = sheetName(sheet).toUtf8();
            QTest::newRow((name + " 十ます").constData()) << sheet << GridSize::Ten << 1 << 10;
            QTest::newRow((name + " 25ます").constData()) << sheet << GridSize::TwentyFive << 5 << 5;
            QTest::newRow((name + " 百ます").constData()) << sheet << GridSize::Hundred << 10 << 10;
        }
    }
    void orderings() {
        QFETCH(Sheet, sheet);
        QFETCH(GridSize, size);
        QFETCH(int, rows);
        QFETCH(int, columns);
        // Subtraction takes its top numbers from 10 to 19 and its side from 0 to 9, so no answer
        // falls below 10 - 9 = 1.
        const int topFirst = sheet == Sheet::Subtraction ? 10 : 0;
        for (const QString& child : {QStringLiteral("こども"), QStringLiteral("ゆい")}) {
            for (qint64 fortnight : {qint64(-3), qint64(0), qint64(79)}) {
                const HundredGrid grid = hundredGrid(sheet, size, child, fortnight);
                QCOMPARE(grid.rows(), rows);
                QCOMPARE(grid.columns(), columns);
                QCOMPARE(grid.cells(), gridCells(size));
                // The key both orderings are made from: child, operation, number of cells and
                // fortnight, each ending its line. Spelling it out here pins the text, since
                // another key would give children other grids for the same days.
                const QString key = QStringLiteral("百ます\n%1\n%2\n%3\n%4\n")
                                        .arg(child, sheetName(sheet))
                                        .arg(gridCells(size))
                                        .arg(fortnight);
                // All ten numbers are ordered first and the list is cut afterwards, so a header of
                // five can hold any of the ten, not just the lowest five. The endings "top" and
                // "side" give the two headers separate keys.
                QCOMPARE(grid.top, writtenOrdering(range(topFirst, 10), key + "top").first(columns));
                QCOMPARE(grid.side, writtenOrdering(range(0, 10), key + "side").first(rows));
                // Only a header of full length holds its whole range; shorter ones are covered by
                // the comparisons above.
                if (columns == 10) QCOMPARE(sorted(grid.top), range(topFirst, 10));
                if (rows == 10) QCOMPARE(sorted(grid.side), range(0, 10));
                QCOMPARE(hundredGrid(sheet, size, child, fortnight), grid);
            }
        }
    }

    // Days 1 to 14 give one grid, the 15th another; each child and operation its own.
    void sameForAFortnight() {
        // 560 days after the epoch is the first day of fortnight 40, the number the last two
        // checks use directly.
        const QDate first = gridEpoch().addDays(14 * 40);
        const HundredGrid grid = hundredGrid(Sheet::Addition, GridSize::Hundred, "こども", gridFortnight(first));
        for (int day = 0; day < 14; ++day)
            QCOMPARE(hundredGrid(Sheet::Addition, GridSize::Hundred, "こども", gridFortnight(first.addDays(day))),
                     grid);
        // Starts with fortnight 40 and adds 41 to 60. A repeated grid would collapse in the set
        // and leave fewer than 21.
        QSet<QString> sets{grid.set()};
        for (int fortnight = 41; fortnight < 61; ++fortnight)
            sets << hundredGrid(Sheet::Addition, GridSize::Hundred, "こども", fortnight).set();
        QCOMPARE(sets.size(), 21);
        QVERIFY(hundredGrid(Sheet::Addition, GridSize::Hundred, "ゆい", 40) != grid);
        // Both operations draw their top from 0 to 9, so the difference has to come from the
        // ordering, not the range.
        QVERIFY(hundredGrid(Sheet::Multiplication, GridSize::Hundred, "こども", 40).top != grid.top);
    }

    void cells_data() {
        QTest::addColumn<Sheet>("sheet");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("answer");
        QTest::newRow("たし算") << Sheet::Addition << 3 << 7 << "3 + 7"
                                << "10";
        QTest::newRow("たし算 0") << Sheet::Addition << 0 << 0 << "0 + 0"
                                  << "0";
        QTest::newRow("ひき算, the top less the side") << Sheet::Subtraction << 15 << 8 << "15 - 8"
                                                       << "7";
        QTest::newRow("ひき算, the largest") << Sheet::Subtraction << 19 << 0 << "19 - 0"
                                             << "19";
        QTest::newRow("かけ算") << Sheet::Multiplication << 9 << 8 << "9 × 8"
                                << "72";
        QTest::newRow("かけ算 by 0") << Sheet::Multiplication << 7 << 0 << "7 × 0"
                                     << "0";
    }
    void cells() {
        QFETCH(Sheet, sheet);
        QFETCH(int, top);
        QFETCH(int, side);
        QFETCH(QString, problem);
        QFETCH(QString, answer);
        HundredGrid grid = hundredGrid(sheet, GridSize::Hundred, "こども", 0);
        // Cells count along the rows, ten to a row: a side number at index 3 and a top number at
        // index 4 meet in cell 34. A full grid is used because its headers hold every number of
        // their ranges, so both lookups succeed.
        const int cell = int(grid.side.indexOf(side)) * 10 + int(grid.top.indexOf(top));
        QCOMPARE(grid.topOf(cell), top);
        QCOMPARE(grid.sideOf(cell), side);
        QCOMPARE(grid.problem(cell), problem);
        QCOMPARE(grid.answer(cell), answer);
        QCOMPARE(grid.mark(cell, answer), QStringLiteral("○"));
        // A digit appended always changes the value: 10 becomes 101, and 0 becomes 01.
        QCOMPARE(grid.mark(cell, answer + "1"), QStringLiteral("×"));
        // An empty answer is wrong even where the answer is 0, which a bare conversion to a number
        // would miss, as it turns empty text into 0.
        QCOMPARE(grid.mark(cell, QString()), QStringLiteral("×"));
    }

    void cellText_data() {
        QTest::addColumn<QString>("typed");
        // No value means the text is refused; an empty string is a value, so a cell may be
        // cleared.
        QTest::addColumn<std::optional<QString>>("kept");
        QTest::newRow("digits") << "12" << std::optional<QString>("12");
        QTest::newRow("nothing") << "" << std::optional<QString>("");
        QTest::newRow("full-width") << "１９" << std::optional<QString>("19");
        QTest::newRow("mixed widths") << "1８" << std::optional<QString>("18");
        // The limit is on length, not on value: 100 passes although no answer exceeds 9 × 9 = 81.
        QTest::newRow("three digits") << "100" << std::optional<QString>("100");
        QTest::newRow("four digits") << "1000" << std::optional<QString>();
        QTest::newRow("a letter") << "1a" << std::optional<QString>();
        QTest::newRow("a sign") << "-3" << std::optional<QString>();
        QTest::newRow("a blank") << "1 " << std::optional<QString>();
        QTest::newRow("a point") << "1.0" << std::optional<QString>();
        QTest::newRow("kana") << "いち" << std::optional<QString>();
        // Unicode classes this character as a decimal digit, so a general digit test would let it
        // in.
        QTest::newRow("an Arabic-Indic digit") << "\u0663" << std::optional<QString>();
    }
    void cellText() {
        QFETCH(QString, typed);
        QFETCH(std::optional<QString>, kept);
        QCOMPARE(gridCellText(typed), kept);
    }

    void setTexts() {
        // Built by hand rather than from a key, so the expected texts don't hang on the orderings.
        const HundredGrid grid{.sheet = Sheet::Subtraction,
                               .size = GridSize::TwentyFive,
                               .top = {12, 10, 19, 15, 11},
                               .side = {3, 0, 9, 4, 7}};
        // Runs are looked up by this text, so a change in its wording or spacing would part
        // earlier entries from their grid.
        QCOMPARE(grid.set(), QStringLiteral("百ます ひき算 25 top 12,10,19,15,11 side 3,0,9,4,7"));
        QCOMPARE(grid.setName(), QStringLiteral("ひき算 25ます"));
        QCOMPARE(grid.sign(), QStringLiteral("-"));
    }
};

// No application object is created, as these rules need no event loop or window.
QTEST_APPLESS_MAIN(HundredGridTest)
#include "tst_hundredgrid.moc"
