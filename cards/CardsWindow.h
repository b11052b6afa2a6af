// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 九九カード window: a card at a time, large, from a stack in an order (core/CardStacks.h),
// answered by keys, the keypad or an input method's full-width digits, Enter turning to
// the next card. れんしゅう brings a wrong card back at the end; けんてい checks a cell of the
// 検定表 (core/CardCheck.h), typed or, おうちの人がきく, recited to a parent who presses ○ or ×.
// Times are the input events' own: from the press of はじめる to the last answer, each card
// from the answer before it. A finished stack goes to the practice keeper; the window
// knows nothing of the record. Laid out by Qt layouts, not a design.

#include "core/CardStacks.h"
#include "core/Practice.h"

#include <QElapsedTimer>
#include <QList>
#include <QWidget>

class QComboBox;
class QInputEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace keisan {
class PracticeKeeper;
class PracticeKeypad;
class SheetPrinter;
}  // namespace keisan

namespace keisan::cards {

class CheckTableView;

class CardsWindow final : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Practice, Check, Oral };

    CardsWindow(PracticeKeeper& keeper, SheetPrinter& printer, QWidget* parent = nullptr);

    // The run last finished, as it was handed to the keeper.
    const PracticeRun& lastRun() const { return lastRun_; }
    // The cells passed: the keeper's, and those passed while the window is open.
    QList<CheckStamp> stamps() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CardStack stack() const;
    CardOrder order() const;
    Mode mode() const;
    void fillOrders();
    void chosen();
    void start();
    void showCard();
    void answered(bool right, const QString& typed);
    void finish(bool passedAll, int wrongAt);
    void tick();
    // The last press or key that reached the window, and its time: the event's own (the X
    // server's) when the run started with one, else the window's monotonic clock then.
    void noteInput(const QInputEvent* event);
    qint64 inputTime() const;
    void setCardText(const QString& text);
    void say(const QString& text, bool alarm = false);
    void print();

    PracticeKeeper& keeper_;
    SheetPrinter& printer_;
    QComboBox* stackChoice_ = nullptr;
    QComboBox* orderChoice_ = nullptr;
    QComboBox* modeChoice_ = nullptr;
    QComboBox* clockChoice_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QLabel* card_ = nullptr;
    QLabel* reading_ = nullptr;
    QLineEdit* answer_ = nullptr;
    QPushButton* right_ = nullptr;
    QPushButton* wrong_ = nullptr;
    PracticeKeypad* keypad_ = nullptr;
    QLabel* clock_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* left_ = nullptr;
    CheckTableView* table_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QTimer* ticker_ = nullptr;
    QTimer* hint_ = nullptr;

    QElapsedTimer monotonic_;
    qint64 inputStamp_ = 0;
    qint64 inputMonotonic_ = -1;
    qint64 stampOffset_ = 0;  // the server's time less the monotonic clock's, at the start
    qint64 shownFrom_ = 0;    // the running clock's start, on the monotonic clock
    bool running_ = false;
    bool eventClock_ = false;  // the run is timed by the events' own timestamps
    qint64 startedAt_ = 0;
    qint64 lastAnswerAt_ = 0;
    QList<Card> cards_;      // a check's stack
    int place_ = 0;          // a check's current card
    PracticeDeck deck_{{}};  // れんしゅう's
    CheckCell cell_;
    bool checking_ = false;
    PracticeRun run_;
    PracticeRun lastRun_;
    QList<CheckStamp> passedHere_;
};

}  // namespace keisan::cards
