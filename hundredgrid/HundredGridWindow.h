// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 百ます計算 window: a child fills a grid of sums, differences or products against the
// clock, presses おわり and sees every cell marked, the time and the count of ×, and with
// じぶんのきろく the own best for this grid. It is a window of Qt layouts beside the sheet
// windows, opened by the window set; the grid's rules are core/HundredGrid.h, a finished
// grid goes to the practice keeper it is given, paper to the program's printer.

#include "InputClock.h"
#include "core/HundredGrid.h"
#include "core/Practice.h"

#include <QDate>
#include <QList>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QGridLayout;
class QLabel;
class QPushButton;
class QTimer;

namespace keisan {
class PracticeKeeper;
class PracticeKeypad;
class SheetPrinter;
}  // namespace keisan

namespace keisan::hundredgrid {

class GridCell;

class HundredGridWindow final : public QWidget {
    Q_OBJECT
public:
    HundredGridWindow(PracticeKeeper& keeper, SheetPrinter& printer, QWidget* parent = nullptr);

    const HundredGrid& grid() const { return grid_; }
    // The cells in reading order, and the headers (top, then side).
    QList<GridCell*> cells() const { return cells_; }
    QList<QLabel*> topHeaders() const { return topHeaders_; }
    QList<QLabel*> sideHeaders() const { return sideHeaders_; }
    // A choice or command button by its caption ("たし算", "百ます", "ストップウォッチ",
    // "あたらしいます", "おわり", "もういちど", "印刷..."); null for none.
    QAbstractButton* button(const QString& caption) const;
    PracticeKeypad* keypad() const { return keypad_; }
    // What the window tells the child: the running clock, the time when finished, the ×
    // count, the best, "じこベスト！", how many cells are still empty.
    QLabel* clockLabel() const { return clock_; }
    QLabel* timeLabel() const { return time_; }
    QLabel* wrongLabel() const { return wrong_; }
    QLabel* bestLabel() const { return best_; }
    QLabel* newBestLabel() const { return newBest_; }
    QLabel* noticeLabel() const { return notice_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildChoices();
    void buildGrid();
    // The grid of the choices, the child and today; a new one clears the answers.
    void chooseGrid();
    void restart();
    void edited(GridCell* cell);
    void moveOn(int index);
    void moveBack(int index);
    void keypadDigit(const QString& digit);
    void keypadErase();
    int emptyCells() const;
    void updateFinish();
    void finish();
    void tick();
    void print(bool record, bool pdf);
    GridCell* currentCell() const;

    Sheet sheet() const;
    GridSize size() const;
    ClockShown clockShown() const;

    PracticeKeeper& keeper_;
    SheetPrinter& printer_;
    InputClock inputClock_;
    HundredGrid grid_;
    QString child_;
    QDate day_;        // the day the grid was chosen for
    QDate offsetDay_;  // the day あたらしいます was last pressed
    int offset_ = 0;   // fortnights past the day's own, for that day
    QButtonGroup* operations_ = nullptr;
    QButtonGroup* sizes_ = nullptr;
    QButtonGroup* clocks_ = nullptr;
    QWidget* gridArea_ = nullptr;
    QGridLayout* gridLayout_ = nullptr;
    QWidget* gridWidget_ = nullptr;
    QList<GridCell*> cells_;
    QList<QLabel*> topHeaders_, sideHeaders_;
    PracticeKeypad* keypad_ = nullptr;
    QLabel* clock_ = nullptr;
    QLabel* time_ = nullptr;
    QLabel* wrong_ = nullptr;
    QLabel* best_ = nullptr;
    QLabel* newBest_ = nullptr;
    QLabel* notice_ = nullptr;
    QPushButton* finish_ = nullptr;
    QPushButton* again_ = nullptr;
    QPushButton* reveal_ = nullptr;  // held, shows a hidden clock's time
    QTimer* ticker_ = nullptr;
    int current_ = 0;  // the cell the keypad writes to
    bool started_ = false;
    bool finished_ = false;
    qint64 startedAt_ = 0;
    qint64 lastEditAt_ = 0;
    int lastEdited_ = -1;
    QList<qint64> cellFrom_, cellTo_;
};

}  // namespace keisan::hundredgrid
