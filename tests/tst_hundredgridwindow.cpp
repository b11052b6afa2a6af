// SPDX-License-Identifier: GPL-3.0-or-later
// The 百ます計算 window driven as a child drives it: a click into a cell, keys to whatever
// has the focus then, the keypad's keys, an input method's commit; what it marks, what it
// hands its keeper and what it puts on paper.
#include "TestSupport.h"
#include "hundredgrid/GridCell.h"
#include "hundredgrid/HundredGridWindow.h"
#include "support/PdfText.h"
#include "ui/PracticeKeypad.h"

#include <QAccessible>
#include <QMenu>
#include <QPdfWriter>
#include <QPushButton>
#include <QStyleHints>
#include <QTemporaryDir>

using namespace keisan;
using namespace keisan::test;
using hundredgrid::GridCell;
using hundredgrid::HundredGridWindow;

Q_DECLARE_METATYPE(GridSize)

namespace {

// Keeps every run handed to it; its best is the best of the runs it was seeded with and
// those kept.
class CollectingKeeper final : public PracticeKeeper {
public:
    QString practisingChild() const override { return child; }
    void kept(const PracticeRun& run) override {
        runsKept << run;
        entries << entryOf(run, QDateTime::currentDateTime());
    }
    qint64 bestTime(const QString& set) const override { return bestOf(runs(set)); }
    QList<PracticeEntry> runs(const QString& set) const override {
        QList<PracticeEntry> of;
        for (const PracticeEntry& e : entries)
            if (e.set == set) of << e;
        return of;
    }
    QList<CheckStamp> checkStamps() const override { return {}; }
    PracticeGoals goals() const override { return {}; }

    QString child = QStringLiteral("ゆい");
    QList<PracticeRun> runsKept;
    QList<PracticeEntry> entries;
};

void clickOn(QWidget* widget) { QVERIFY(press(widget)); }

// Clicks the first cell and types every answer in reading order, each followed by Enter;
// the answer of `wrongCell` one too many.
void typeGrid(HundredGridWindow& window, int wrongCell = -1) {
    const QList<GridCell*> cells = window.cells();
    clickOn(cells.first());
    QTRY_COMPARE(QApplication::focusWidget(), cells.first());
    for (int i = 0; i < cells.size(); ++i) {
        QString answer = window.grid().answer(i);
        if (i == wrongCell) answer = QString::number(answer.toInt() + 1);
        QTest::keyClicks(QApplication::focusWidget(), answer);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
}

void choose(HundredGridWindow& window, const QString& caption) {
    QAbstractButton* b = window.button(caption);
    QVERIFY2(b, qPrintable(caption));
    clickOn(b);
    QTRY_VERIFY(b->isChecked());
}

}  // namespace

class HundredGridWindowTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        keeper = std::make_unique<CollectingKeeper>();
        printer = std::make_unique<RecordingPrinter>();
        window = std::make_unique<HundredGridWindow>(*keeper, *printer);
        QVERIFY(activate(window.get()));
    }
    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(w)) w->close();
        window.reset();
    }

    // The grid as it opens: 百ます たし算, headers that are orderings of 0-9 and say their
    // number, cells that say their problem, at least 44 px square, the whole window
    // within a 1366 × 768 screen.
    void opensAsAGrid() {
        QCOMPARE(window->cells().size(), 100);
        QList<int> top, side;
        for (QLabel* h : window->topHeaders()) {
            top << h->text().toInt();
            QCOMPARE(h->accessibleName(), h->text());
        }
        for (QLabel* h : window->sideHeaders()) side << h->text().toInt();
        QCOMPARE(top, window->grid().top);
        QCOMPARE(side, window->grid().side);
        std::sort(top.begin(), top.end());
        std::sort(side.begin(), side.end());
        QCOMPARE(top, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        QCOMPARE(side, top);
        GridCell* cell = window->cells().at(23);
        QCOMPARE(cell->accessibleName(),
                 QStringLiteral("%1 + %2").arg(top.at(0) * 0 + window->grid().top[3]).arg(window->grid().side[2]));
        // As a screen reader is told: each cell its problem, each header its number.
        for (QWidget* w : {static_cast<QWidget*>(cell), static_cast<QWidget*>(window->sideHeaders().at(4))}) {
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(w);
            QVERIFY(read);
            QCOMPARE(read->text(QAccessible::Name), w->accessibleName());
        }
        QCOMPARE(window->sideHeaders().at(4)->accessibleName(), QString::number(window->grid().side[4]));
        for (GridCell* c : window->cells()) QVERIFY(c->width() >= 44 && c->height() >= 44);
        QVERIFY2(
            window->frameGeometry().width() <= 1366 && window->frameGeometry().height() <= 740,
            qPrintable(
                QStringLiteral("%1 × %2").arg(window->frameGeometry().width()).arg(window->frameGeometry().height())));
        QCOMPARE(QApplication::focusWidget(), window->cells().first());
        QVERIFY(!window->button(QStringLiteral("おわり"))->isEnabled());
    }

    void typedRight_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("cells");
        QTest::newRow("たし算 百ます") << "たし算"
                                       << "百ます" << 100;
        QTest::newRow("ひき算 百ます") << "ひき算"
                                       << "百ます" << 100;
        QTest::newRow("かけ算 百ます") << "かけ算"
                                       << "百ます" << 100;
        QTest::newRow("ひき算 25ます") << "ひき算"
                                       << "25ます" << 25;
        QTest::newRow("かけ算 十ます") << "かけ算"
                                       << "十ます" << 10;
    }
    // Every answer typed right gives ○ in every cell, no × and the run handed to the
    // keeper with its orderings, every cell and its time.
    void typedRight() {
        QFETCH(QString, operation);
        QFETCH(QString, size);
        QFETCH(int, cells);
        choose(*window, operation);
        choose(*window, size);
        QCOMPARE(window->cells().size(), cells);
        QCOMPARE(window->grid().setName(), operation + u' ' + size);
        typeGrid(*window);
        QAbstractButton* finish = window->button(QStringLiteral("おわり"));
        QCOMPARE(QApplication::focusWidget(), finish);
        QVERIFY(finish->isEnabled());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // Enter goes on to おわり and presses it
        QTRY_COMPARE(keeper->runsKept.size(), 1);
        for (GridCell* c : window->cells()) {
            QCOMPARE(c->mark(), QStringLiteral("○"));
            QVERIFY(c->correct().isEmpty());
            QVERIFY(c->isReadOnly());
        }
        QCOMPARE(window->wrongLabel()->text(), QStringLiteral("×の数　0"));
        QVERIFY(window->timeLabel()->text().startsWith(QStringLiteral("じかん　")));
        const PracticeRun& run = keeper->runsKept.first();
        QCOMPARE(run.kind, PracticeKind::Grid);
        QCOMPARE(run.set, window->grid().set());
        QCOMPARE(run.top, window->grid().top);
        QCOMPARE(run.side, window->grid().side);
        QCOMPARE(run.size, cells);
        QCOMPARE(run.wrong, 0);
        QVERIFY(run.milliseconds >= 0);
        QCOMPARE(run.answers.size(), cells);
        for (int i = 0; i < cells; ++i) {
            const SheetRow& row = run.answers[i];
            QCOMPARE(row.left, QString::number(window->grid().topOf(i)));
            QCOMPARE(row.right, QString::number(window->grid().sideOf(i)));
            QCOMPARE(row.answer, window->grid().answer(i));
            QCOMPARE(row.mark, QStringLiteral("○"));
            QVERIFY(row.milliseconds >= 0);
        }
        QCOMPARE(QApplication::focusWidget(), window->button(QStringLiteral("もういちど")));
    }

    // One answer wrong: its cell ×, with the correct answer beside the child's.
    void oneWrong() {
        typeGrid(*window, 37);
        clickOn(window->button(QStringLiteral("おわり")));
        QTRY_COMPARE(keeper->runsKept.size(), 1);
        GridCell* wrong = window->cells().at(37);
        QCOMPARE(wrong->mark(), QStringLiteral("×"));
        QCOMPARE(wrong->correct(), window->grid().answer(37));
        QVERIFY(wrong->text() != wrong->correct());
        QCOMPARE(wrong->accessibleDescription(), QStringLiteral("× ") + window->grid().answer(37));
        QCOMPARE(window->cells().at(36)->mark(), QStringLiteral("○"));
        QCOMPARE(window->wrongLabel()->text(), QStringLiteral("×の数　1"));
        QCOMPARE(keeper->runsKept.first().wrong, 1);
        QCOMPARE(keeper->runsKept.first().answers.at(37).mark, QStringLiteral("×"));
    }

    // Digits go in, full-width ones from an input method as half-width; anything else is
    // refused, and nothing moves on by itself.
    void whatACellTakes() {
        GridCell* cell = window->cells().at(4);
        clickOn(cell);
        QTRY_COMPARE(QApplication::focusWidget(), cell);
        QTest::keyClicks(cell, "1a-.x2");
        QCOMPARE(cell->text(), QStringLiteral("12"));
        QCOMPARE(QApplication::focusWidget(), cell);
        Program::commit(cell, QStringLiteral("１８"));
        QCOMPARE(cell->text(), QStringLiteral("18"));
        Program::commit(cell, QStringLiteral("いち"));
        QCOMPARE(cell->text(), QStringLiteral("18"));
        Program::paste(cell, QStringLiteral("7x"));
        QCOMPARE(cell->text(), QStringLiteral("18"));
        Program::paste(cell, QStringLiteral("７"));
        QCOMPARE(cell->text(), QStringLiteral("7"));
    }

    // Enter, Space, Tab and → move on; ← and BackSpace in an empty cell go back; a click
    // picks a cell; Enter on the last cell goes to the first empty one.
    void movingAbout() {
        const QList<GridCell*> cells = window->cells();
        clickOn(cells[10]);
        QTRY_COMPARE(QApplication::focusWidget(), cells[10]);
        const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), k, m);
        };
        QTest::keyClicks(QApplication::focusWidget(), "5");
        key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), cells[11]);
        key(Qt::Key_Space);
        QCOMPARE(QApplication::focusWidget(), cells[12]);
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), cells[13]);
        key(Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), cells[14]);
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), cells[13]);
        key(Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), cells[12]);
        key(Qt::Key_Backspace);
        key(Qt::Key_Backspace);
        QCOMPARE(QApplication::focusWidget(), cells[10]);
        QCOMPARE(cells[10]->text(), QStringLiteral("5"));
        key(Qt::Key_Backspace);  // a cell with an answer loses a digit, and the focus stays
        QCOMPARE(cells[10]->text(), QString());
        QCOMPARE(QApplication::focusWidget(), cells[10]);
        clickOn(cells[99]);
        QTRY_COMPARE(QApplication::focusWidget(), cells[99]);
        key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), cells[0]);
    }

    // おわり waits for every cell: a press says how many are empty and stops nothing.
    void finishWaitsForEveryCell() {
        GridCell* cell = window->cells().at(0);
        clickOn(cell);
        QTest::keyClicks(QApplication::focusWidget(), "3");
        QAbstractButton* finish = window->button(QStringLiteral("おわり"));
        QVERIFY(!finish->isEnabled());
        clickOn(finish);
        QTRY_COMPARE(window->noticeLabel()->text(), QStringLiteral("まだ 99ます あいています"));
        QVERIFY(keeper->runsKept.isEmpty());
        QVERIFY(cell->mark().isEmpty());
    }

    // The keypad writes into the cell the child is in, which keeps the focus.
    void keypad() {
        const QList<GridCell*> cells = window->cells();
        clickOn(cells[3]);
        QTRY_COMPARE(QApplication::focusWidget(), cells[3]);
        PracticeKeypad* pad = window->keypad();
        clickOn(pad->key("1"));
        clickOn(pad->key("6"));
        QTRY_COMPARE(cells[3]->text(), QStringLiteral("16"));
        QCOMPARE(QApplication::focusWidget(), cells[3]);
        clickOn(pad->key("けす"));
        QTRY_COMPARE(cells[3]->text(), QString());
        clickOn(pad->key("つぎへ"));
        QTRY_COMPARE(QApplication::focusWidget(), cells[4]);
        clickOn(pad->key("9"));
        QTRY_COMPARE(cells[4]->text(), QStringLiteral("9"));
    }

    void best_data() {
        QTest::addColumn<qint64>("earlier");
        QTest::addColumn<QString>("newBest");
        QTest::newRow("slower before") << qint64(3600000) << "じこベスト！";
        QTest::newRow("faster before") << qint64(0) << "";
        QTest::newRow("the first time") << qint64(-1) << "";
    }
    // With じぶんのきろく the best for this grid shows, and a new one is said; もういちど
    // clears the same grid and puts the focus in its first cell.
    void best() {
        QFETCH(qint64, earlier);
        QFETCH(QString, newBest);
        choose(*window, QStringLiteral("十ます"));
        if (earlier >= 0) {
            PracticeEntry before;
            before.set = window->grid().set();
            before.milliseconds = earlier;
            keeper->entries << before;
        }
        const HundredGrid grid = window->grid();
        typeGrid(*window);
        clickOn(window->button(QStringLiteral("おわり")));
        QTRY_COMPARE(keeper->runsKept.size(), 1);
        const qint64 best =
            earlier >= 0 ? qMin(earlier, keeper->runsKept.first().milliseconds) : keeper->runsKept.first().milliseconds;
        QCOMPARE(window->bestLabel()->text(), QStringLiteral("じぶんのきろく　") + practiceTimeText(best));
        QVERIFY(window->bestLabel()->isVisible());
        QCOMPARE(window->newBestLabel()->text(), newBest);

        clickOn(window->button(QStringLiteral("もういちど")));
        QTRY_COMPARE(QApplication::focusWidget(), window->cells().first());
        QCOMPARE(window->grid(), grid);
        for (GridCell* c : window->cells()) {
            QVERIFY(c->text().isEmpty());
            QVERIFY(c->mark().isEmpty());
            QVERIFY(!c->isReadOnly());
        }
        QVERIFY(window->bestLabel()->text().isEmpty());
    }

    // ストップウォッチ runs from the first digit; みせない shows no time until a parent holds
    // じかんをみる.
    void clocks() {
        choose(*window, QStringLiteral("ストップウォッチ"));
        QVERIFY(window->clockLabel()->isVisible());
        QCOMPARE(window->clockLabel()->text(), QStringLiteral("0秒"));
        QTest::qWait(1100);
        QCOMPARE(window->clockLabel()->text(), QStringLiteral("0秒"));  // not before the first digit
        typeGrid(*window);
        QTRY_VERIFY_WITH_TIMEOUT(window->clockLabel()->text() != QStringLiteral("0秒"), 3000);

        choose(*window, QStringLiteral("みせない"));
        QVERIFY(!window->clockLabel()->isVisible());
        choose(*window, QStringLiteral("十ます"));
        typeGrid(*window);
        clickOn(window->button(QStringLiteral("おわり")));
        QTRY_COMPARE(keeper->runsKept.size(), 1);
        QVERIFY(!window->timeLabel()->isVisible());
        QVERIFY(!window->bestLabel()->isVisible());
        QVERIFY(window->wrongLabel()->isVisible());
        QAbstractButton* reveal = window->button(QStringLiteral("じかんをみる"));
        QVERIFY(reveal && reveal->isVisible());
    }

    // あたらしいます takes the next grid today; the same choices give the same grid again.
    void anotherGrid() {
        const HundredGrid first = window->grid();
        clickOn(window->button(QStringLiteral("あたらしいます")));
        QTRY_VERIFY(window->grid() != first);
        QCOMPARE(window->grid(), hundredGrid(Sheet::Addition, GridSize::Hundred, keeper->child,
                                             gridFortnight(QDate::currentDate()) + 1));
        QCOMPARE(window->cells().first()->accessibleName(), window->grid().problem(0));
    }

    // The grid on paper with なまえ, the date and the time box, its answers on page 2; the
    // record sheet with this day's time.
    void paper() {
        choose(*window, QStringLiteral("25ます"));
        typeGrid(*window, 0);
        clickOn(window->button(QStringLiteral("おわり")));
        QTRY_COMPARE(keeper->runsKept.size(), 1);
        const HundredGrid grid = window->grid();
        const auto printVia = [this](const QString& item) -> QString {
            auto* print = qobject_cast<QPushButton*>(window->button(QStringLiteral("印刷...")));
            if (!print) return {};
            if (!press(print)) return {};
            QMenu* menu = openPopup();
            if (!menu || !actionOf(menu, item)) return {};
            if (!pressAt(menu, menu->actionGeometry(actionOf(menu, item)).center())) return {};
            if (!QTest::qWaitFor([this] { return !printer->pagePrints.isEmpty(); })) return {};
            const RecordingPrinter::PagesPrint job = printer->pagePrints.takeFirst();
            const QString file = dir.filePath(QString::number(++printed) + QStringLiteral(".pdf"));
            QPdfWriter pdf(file);
            if (!job.paint(pdf)) return {};
            return file;
        };
        const QString pages = printVia(QStringLiteral("ますを印刷..."));
        QVERIFY(!pages.isEmpty());
        const QString one = pageText(pages, 1), two = pageText(pages, 2);
        for (const char* word : {"なまえ", "ゆい", "月", "日", "分", "秒", "たし算"})
            QVERIFY2(one.contains(word), word);
        // The numbers on each page, in any order the reader finds them: page 1 the
        // headers' (its date aside), page 2 also every answer.
        const auto numbersOn = [](const QString& text) {
            QList<int> numbers;
            for (const QString& word : tokens(text))
                if (bool number = false; word.toInt(&number), number) numbers << word.toInt();
            std::sort(numbers.begin(), numbers.end());
            return numbers;
        };
        const QDate today = QDate::currentDate();
        QList<int> headers = grid.top + grid.side;
        QList<int> withAnswers = headers;
        for (int i = 0; i < grid.cells(); ++i) withAnswers << grid.answer(i).toInt();
        std::sort(headers.begin(), headers.end());
        std::sort(withAnswers.begin(), withAnswers.end());
        const QString withoutDate = QString(one)
                                        .remove(QStringLiteral("%1月").arg(today.month()))
                                        .remove(QStringLiteral("%1日").arg(today.day()));
        QCOMPARE(numbersOn(withoutDate), headers);
        QVERIFY(two.contains(QStringLiteral("こたえ")));
        QCOMPARE(numbersOn(two), withAnswers);

        const QString record = printVia(QStringLiteral("きろく表を印刷..."));
        QVERIFY(!record.isEmpty());
        const QString sheet = pageText(record, 1);
        QVERIFY(sheet.contains(QStringLiteral("おうちの人のサイン")));
        const QString day = QStringLiteral("%1月%2日").arg(today.month()).arg(today.day());
        // pdftotext reads the table column by column: the day is there, and its time and
        // × count once each.
        const QStringList words = tokens(sheet);
        QVERIFY2(words.contains(day), qPrintable(sheet));
        QCOMPARE(words.count(practiceTimeText(keeper->runsKept.first().milliseconds)), 1);
        QCOMPARE(words.count(QStringLiteral("1")), 1);
        QCOMPARE(sheet.count(u'月'), 14);
    }

    // The window the program opens from a sheet window's menu, one kept and shown again.
    void opensFromTheSheetMenu() {
        window.reset();
        Program program;
        for (int time = 0; time < 2; ++time) {
            QWidget* sheet = program.sheet();
            QVERIFY(activate(sheet));
            QVERIFY(pressAt(sheet, fillPoint(sheet), Qt::RightButton));
            QMenu* menu = openPopup();
            QVERIFY(menu);
            QAction* entry = actionOf(menu, QStringLiteral("百ます計算..."));
            QVERIFY(entry);
            QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
            QVERIFY(pressAt(menu, menu->actionGeometry(entry).center()));
            QTRY_VERIFY(program.windows.practice(PracticeWindow::HundredGrid));
            auto* grid = qobject_cast<HundredGridWindow*>(program.windows.practice(PracticeWindow::HundredGrid));
            QVERIFY(grid);
            QTRY_VERIFY(grid->isVisible());
            QCOMPARE(grid->cells().size(), 100);
            if (time == 0) grid->hide();
        }
        // A child's path on from there: 十ます, the answers typed, one wrong, おわり.
        auto* grid = qobject_cast<HundredGridWindow*>(program.windows.practice(PracticeWindow::HundredGrid));
        QVERIFY(activate(grid));
        choose(*grid, QStringLiteral("十ます"));
        typeGrid(*grid, 6);
        clickOn(grid->button(QStringLiteral("おわり")));
        QTRY_COMPARE(grid->cells().at(6)->mark(), QStringLiteral("×"));
        QCOMPARE(grid->cells().at(6)->correct(), grid->grid().answer(6));
        QCOMPARE(grid->cells().at(5)->mark(), QStringLiteral("○"));
        QCOMPARE(grid->wrongLabel()->text(), QStringLiteral("×の数　1"));
        QCOMPARE(program.practiceKeeper.runs(grid->grid().set()).size(), 1);
    }

    // The grid of the day the clock says, for check-grid-days, which runs this under
    // libfaketime on days of one fortnight and the next and compares the headers.
    void headersOfToday() {
        const HundredGrid today =
            hundredGrid(Sheet::Addition, GridSize::Hundred, keeper->child, gridFortnight(QDate::currentDate()));
        QStringList top, side;
        for (QLabel* h : window->topHeaders()) top << h->text();
        for (QLabel* h : window->sideHeaders()) side << h->text();
        QCOMPARE(window->grid(), today);
        qInfo("headers: %s | %s", qPrintable(top.join(u' ')), qPrintable(side.join(u' ')));
    }

private:
    std::unique_ptr<CollectingKeeper> keeper;
    std::unique_ptr<RecordingPrinter> printer;
    std::unique_ptr<HundredGridWindow> window;
    QTemporaryDir dir;
    int printed = 0;
};

KEISAN_TEST_MAIN(HundredGridWindowTest)
#include "tst_hundredgridwindow.moc"
