// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parents' window's part of practice against the clock: the buttons that open
// 百ます計算 and 九九カード, the child's 学年 and goals (kept through the RecordBook as the
// parent changes them), and the graphs of the child's own times, one grid size or card
// stack at a time. The runs are read from the record when the panel is painted after the
// child or the record changed, so that a window opening with the panel out of sight does
// not wait for them.

#include "core/Practice.h"
#include "records/RecordBook.h"
#include "records/RecordModule.h"

#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QList>
#include <QSpinBox>
#include <QString>

#include <array>
#include <functional>

class QLabel;
class QPushButton;

namespace keisan::records {

class PracticeGraph;

// A time in whole seconds as a parent reads and types it: "1分30秒", also "90" or "90秒";
// 0 is "なし" where the box allows it.
class TimeBox final : public QSpinBox {
    Q_OBJECT

public:
    TimeBox(int most, bool none, QWidget* parent = nullptr);
    // Wide enough for the widest time of its range, not only its ends.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // The wheel of a parent scrolling the window past the box scrolls on; it changes the
    // time only once the box has the focus.
    void wheelEvent(QWheelEvent* event) override;
    QString textFromValue(int seconds) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;

private:
    // The hint, worked out once for a font and range.
    mutable QString hintFor_;
    mutable QSize hint_;
};

// A list to choose from that, like TimeBox, takes the wheel only with the focus.
class ChoiceBox final : public QComboBox {
    Q_OBJECT

public:
    explicit ChoiceBox(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

// What a graph of the panel is of: the grids of an operation and size, or a stack.
struct PracticeChoice {
    PracticeKind kind = PracticeKind::Grid;
    Sheet sheet = Sheet::Addition;
    int size = 0;
    QString set;  // a stack's
    QString name;
    friend bool operator==(const PracticeChoice&, const PracticeChoice&) = default;
};
// The grids by operation (たし算, ひき算, かけ算) and size, then the stacks in the order
// first practised; each once.
QList<PracticeChoice> practiceChoices(const QList<PracticeEntry>& grids, const QList<PracticeEntry>& cards);

class PracticePanel final : public QGroupBox {
    Q_OBJECT

public:
    explicit PracticePanel(RecordBook& book, QWidget* parent = nullptr);
    // The buttons open the practice windows through the services; greyed out without.
    void setServices(const ParentsServices& services);
    // The child's goals now, and the runs on the next paint.
    void showFor(const QString& child, const QDate& today);

    // Whether the runs shown are the record's as of the last showFor().
    bool upToDate() const { return !stale_; }
    const QList<PracticeChoice>& choices() const { return choices_; }
    PracticeGraph* currentGraph() const { return current_; }
    PracticeGraph* allGraph() const { return all_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load();
    void showGoals();
    void showChoice();
    void saveGoals();

    RecordBook& book_;
    std::function<void(PracticeWindow)> open_;
    QString child_;
    QDate today_;
    PracticeGoals goals_;
    bool stale_ = true;
    bool loading_ = false;
    QList<PracticeEntry> grids_, cards_;
    QList<PracticeChoice> choices_;

    QPushButton* openGrid_ = nullptr;
    QPushButton* openCards_ = nullptr;
    ChoiceBox* grade_ = nullptr;
    std::array<TimeBox*, 3> gridGoals_{};
    QPushButton* byGrade_ = nullptr;
    TimeBox* dan_ = nullptr;
    TimeBox* tooshi_ = nullptr;
    QLabel* said_ = nullptr;
    QLabel* pick_ = nullptr;
    ChoiceBox* choice_ = nullptr;
    QLabel* none_ = nullptr;
    PracticeGraph* current_ = nullptr;
    PracticeGraph* all_ = nullptr;
};

}  // namespace keisan::records
