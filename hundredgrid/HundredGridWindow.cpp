// SPDX-License-Identifier: GPL-3.0-or-later
#include "HundredGridWindow.h"

#include "GridCell.h"
#include "GridPages.h"
#include "ui/Design.h"
#include "ui/HoldToReveal.h"
#include "ui/Look.h"
#include "ui/Placement.h"
#include "ui/PracticeKeeper.h"
#include "ui/PracticeKeypad.h"
#include "ui/SheetPrinter.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace keisan::hundredgrid {
namespace {

constexpr int kCellSide = 48;  // pixels at scale 1
constexpr FontSpec kChoiceFont{14, true};
constexpr FontSpec kCommandFont{16, true};
constexpr FontSpec kHeaderFont{18, true};
constexpr FontSpec kResultFont{16, true};
constexpr Rgb kUnchosen{255, 255, 255};
constexpr Rgb kHeader{255, 224, 192};

QPushButton* makeButton(const QString& caption, Rgb fill, FontSpec font) {
    auto* button = new QPushButton(caption);
    button->setObjectName(caption);
    button->setAutoDefault(false);
    button->setFont(japaneseFont(font));
    button->setMinimumHeight(48);
    setButtonFill(button, fill);
    return button;
}

QLabel* makeLabel(FontSpec font, const QString& name) {
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setFont(japaneseFont(font));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A row of choices, one of them chosen, the chosen one drawn in the heading's green.
QButtonGroup* choiceRow(QWidget* owner, QGridLayout* layout, int line, const QStringList& captions, int chosen) {
    auto* group = new QButtonGroup(owner);
    for (int i = 0; i < captions.size(); ++i) {
        QPushButton* button = makeButton(captions[i], kUnchosen, kChoiceFont);
        button->setCheckable(true);
        button->setChecked(i == chosen);
        group->addButton(button, i);
        layout->addWidget(button, line, i);
        const auto fill = [button](bool checked) { setButtonFill(button, checked ? colour::heading : kUnchosen); };
        fill(i == chosen);
        QObject::connect(button, &QPushButton::toggled, button, fill);
    }
    return group;
}

}  // namespace

HundredGridWindow::HundredGridWindow(PracticeKeeper& keeper, SheetPrinter& printer, QWidget* parent)
    : QWidget(parent), keeper_(keeper), printer_(printer) {
    setObjectName(QStringLiteral("hundredGrid"));
    setWindowTitle(QStringLiteral("百ます計算"));
    setFont(japaneseFont({12}));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour::sheetWindow.color());
    setPalette(palette);
    setAutoFillBackground(true);

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 12);
    root->setSpacing(16);
    root->addWidget(buildChoices(), 0, Qt::AlignTop);
    gridArea_ = new QWidget;
    auto* gridBox = new QVBoxLayout(gridArea_);
    gridBox->setContentsMargins(0, 0, 0, 0);
    root->addWidget(gridArea_, 0, Qt::AlignTop);
    auto* side = new QVBoxLayout;
    clock_ = makeLabel({28, true}, QStringLiteral("clock"));
    clock_->setMinimumWidth(twips(600) * 3);
    side->addWidget(clock_);
    keypad_ = new PracticeKeypad;
    side->addWidget(keypad_);
    side->addStretch();
    root->addLayout(side);
    root->addStretch();
    for (QAbstractButton* key : keypad_->findChildren<QAbstractButton*>()) inputClock_.watch(key);
    connect(keypad_, &PracticeKeypad::digit, this, &HundredGridWindow::keypadDigit);
    connect(keypad_, &PracticeKeypad::erase, this, &HundredGridWindow::keypadErase);
    connect(keypad_, &PracticeKeypad::next, this, [this] { moveOn(current_); });

    ticker_ = new QTimer(this);
    ticker_->setInterval(100);
    connect(ticker_, &QTimer::timeout, this, &HundredGridWindow::tick);
    chooseGrid();
    adjustSize();
    placeCentred(this);
}

QWidget* HundredGridWindow::buildChoices() {
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* choices = new QGridLayout;
    choices->setSpacing(4);
    operations_ =
        choiceRow(this, choices, 0, {QStringLiteral("たし算"), QStringLiteral("ひき算"), QStringLiteral("かけ算")}, 0);
    sizes_ =
        choiceRow(this, choices, 1, {QStringLiteral("十ます"), QStringLiteral("25ます"), QStringLiteral("百ます")}, 2);
    clocks_ = choiceRow(this, choices, 2,
                        {clockShownName(ClockShown::Hidden), clockShownName(ClockShown::OwnBest),
                         clockShownName(ClockShown::Stopwatch)},
                        1);
    column->addLayout(choices);
    for (QButtonGroup* group : {operations_, sizes_})
        connect(group, &QButtonGroup::idToggled, this, [this](int, bool checked) {
            if (checked) chooseGrid();
        });
    connect(clocks_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (!checked) return;
        clock_->setVisible(clockShown() == ClockShown::Stopwatch && !finished_);
        if (clockShown() == ClockShown::Stopwatch && started_ && !finished_) ticker_->start();
        if (finished_) {
            time_->setVisible(clockShown() != ClockShown::Hidden);
            best_->setVisible(clockShown() == ClockShown::OwnBest);
            newBest_->setVisible(clockShown() != ClockShown::Hidden);
            reveal_->setVisible(clockShown() == ClockShown::Hidden);
        }
    });

    QPushButton* fresh = makeButton(QStringLiteral("あたらしいます"), colour::sheetButton, kChoiceFont);
    column->addWidget(fresh);
    connect(fresh, &QPushButton::clicked, this, [this] {
        const QDate today = QDate::currentDate();
        offset_ = (offsetDay_ == today ? offset_ : 0) + 1;
        offsetDay_ = today;
        chooseGrid();
    });

    finish_ = makeButton(QStringLiteral("おわり"), colour::sheetButton, kCommandFont);
    again_ = makeButton(QStringLiteral("もういちど"), colour::sheetButton, kCommandFont);
    auto* commands = new QHBoxLayout;
    commands->addWidget(finish_);
    commands->addWidget(again_);
    column->addLayout(commands);
    // Enter on them presses them, as it moves on in the cells.
    finish_->setAutoDefault(true);
    again_->setAutoDefault(true);
    inputClock_.watch(finish_);
    finish_->installEventFilter(this);
    connect(finish_, &QPushButton::clicked, this, &HundredGridWindow::finish);
    connect(again_, &QPushButton::clicked, this, &HundredGridWindow::restart);

    notice_ = makeLabel(kResultFont, QStringLiteral("notice"));
    time_ = makeLabel(kResultFont, QStringLiteral("time"));
    wrong_ = makeLabel(kResultFont, QStringLiteral("wrong"));
    best_ = makeLabel(kResultFont, QStringLiteral("best"));
    newBest_ = makeLabel({20, true}, QStringLiteral("newBest"));
    QPalette red = newBest_->palette();
    red.setColor(QPalette::WindowText, colour::markText.color());
    newBest_->setPalette(red);
    notice_->setPalette(red);
    for (QLabel* label : {notice_, time_, wrong_, best_, newBest_}) column->addWidget(label);
    // みせない: the child sees no time; a parent holds this button to read it.
    reveal_ = makeButton(QStringLiteral("じかんをみる"), colour::navigationButton, kChoiceFont);
    column->addWidget(reveal_);
    new HoldToReveal(reveal_, {time_});

    auto* print = makeButton(QStringLiteral("印刷..."), colour::sheetButton, kChoiceFont);
    auto* menu = new QMenu(print);
    menu->addAction(QStringLiteral("ますを印刷..."), this, [this] { this->print(false, false); });
    menu->addAction(QStringLiteral("ますをPDFで保存..."), this, [this] { this->print(false, true); });
    menu->addAction(QStringLiteral("きろく表を印刷..."), this, [this] { this->print(true, false); });
    menu->addAction(QStringLiteral("きろく表をPDFで保存..."), this, [this] { this->print(true, true); });
    // Popped up, not exec'd: the window goes on taking events while it is open.
    connect(print, &QPushButton::clicked, menu,
            [print, menu] { menu->popup(print->mapToGlobal(print->rect().bottomLeft())); });
    print->setFocusPolicy(Qt::NoFocus);
    column->addWidget(print);
    column->addStretch();
    panel->setFixedWidth(340);
    return panel;
}

Sheet HundredGridWindow::sheet() const {
    switch (operations_->checkedId()) {
    case 1: return Sheet::Subtraction;
    case 2: return Sheet::Multiplication;
    default: return Sheet::Addition;
    }
}
GridSize HundredGridWindow::size() const {
    switch (sizes_->checkedId()) {
    case 0: return GridSize::Ten;
    case 1: return GridSize::TwentyFive;
    default: return GridSize::Hundred;
    }
}
ClockShown HundredGridWindow::clockShown() const {
    switch (clocks_->checkedId()) {
    case 0: return ClockShown::Hidden;
    case 2: return ClockShown::Stopwatch;
    default: return ClockShown::OwnBest;
    }
}

QAbstractButton* HundredGridWindow::button(const QString& caption) const {
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

void HundredGridWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);

    if (!started_ || finished_) chooseGrid();
    if (!finished_) {
        if (GridCell* cell = currentCell()) cell->setFocus(Qt::OtherFocusReason);
    }
}

void HundredGridWindow::chooseGrid() {
    const QDate today = QDate::currentDate();
    if (offsetDay_ != today) offset_ = 0;
    child_ = keeper_.practisingChild();
    day_ = today;
    HundredGrid chosen = hundredGrid(sheet(), size(), child_, gridFortnight(today) + offset_);
    if (chosen == grid_ && !cells_.isEmpty()) return;
    grid_ = std::move(chosen);
    buildGrid();
    restart();
}

void HundredGridWindow::buildGrid() {
    delete gridWidget_;
    cells_.clear();
    topHeaders_.clear();
    sideHeaders_.clear();
    gridWidget_ = new QWidget(gridArea_);
    gridArea_->layout()->addWidget(gridWidget_);
    auto* layout = new QGridLayout(gridWidget_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    const auto header = [this](const QString& text, const QString& name) {
        QLabel* label = makeLabel(kHeaderFont, name);
        label->setText(text);
        label->setAccessibleName(text);
        label->setAlignment(Qt::AlignCenter);
        label->setFixedSize(kCellSide, kCellSide);
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, kHeader.color());
        label->setPalette(palette);
        label->setParent(gridWidget_);
        return label;
    };
    QLabel* corner = header(grid_.sign(), QStringLiteral("sign"));
    corner->setAccessibleName(sheetName(grid_.sheet));
    layout->addWidget(corner, 0, 0);
    for (int c = 0; c < grid_.columns(); ++c) {
        topHeaders_ << header(QString::number(grid_.top[c]), QStringLiteral("top%1").arg(c));
        layout->addWidget(topHeaders_.last(), 0, c + 1);
    }
    for (int r = 0; r < grid_.rows(); ++r) {
        sideHeaders_ << header(QString::number(grid_.side[r]), QStringLiteral("side%1").arg(r));
        layout->addWidget(sideHeaders_.last(), r + 1, 0);
    }
    for (int i = 0; i < grid_.cells(); ++i) {
        auto* cell = new GridCell(i, grid_.problem(i), gridWidget_);
        cell->setFixedSize(kCellSide, kCellSide);
        layout->addWidget(cell, i / grid_.columns() + 1, i % grid_.columns() + 1);
        inputClock_.watch(cell);
        connect(cell, &QLineEdit::textEdited, this, [this, cell] { edited(cell); });
        connect(cell, &QLineEdit::textChanged, this, &HundredGridWindow::updateFinish);
        connect(cell, &GridCell::moveOn, this, &HundredGridWindow::moveOn);
        connect(cell, &GridCell::moveBack, this, &HundredGridWindow::moveBack);
        connect(cell, &GridCell::entered, this, [this](int index) { current_ = index; });
        cells_ << cell;
    }
    // Tab stops in reading order, for whatever moves the focus by them.
    for (int i = 1; i < cells_.size(); ++i) setTabOrder(cells_[i - 1], cells_[i]);
}

void HundredGridWindow::restart() {
    ticker_->stop();
    started_ = finished_ = false;
    startedAt_ = lastEditAt_ = 0;
    lastEdited_ = -1;
    cellFrom_ = QList<qint64>(cells_.size(), -1);
    cellTo_ = QList<qint64>(cells_.size(), -1);
    for (GridCell* cell : std::as_const(cells_)) {
        cell->setReadOnly(false);
        cell->setMarked({}, {});
        cell->clear();
    }
    for (QLabel* label : {notice_, time_, wrong_, best_, newBest_}) label->clear();
    time_->setVisible(true);
    reveal_->setVisible(false);
    clock_->setText(practiceTimeText(0));
    clock_->setVisible(clockShown() == ClockShown::Stopwatch);
    current_ = 0;
    updateFinish();
    if (!cells_.isEmpty()) cells_.first()->setFocus(Qt::OtherFocusReason);
}

void HundredGridWindow::edited(GridCell* cell) {
    if (finished_ || cell->text().isEmpty()) return;  // clearing a cell answers nothing
    const qint64 at = inputClock_.now();
    if (!started_) {
        started_ = true;
        startedAt_ = lastEditAt_ = at;
        if (clockShown() == ClockShown::Stopwatch) ticker_->start();
    }
    const int i = cell->index();
    if (lastEdited_ != i) cellFrom_[i] = lastEditAt_;
    cellTo_[i] = at;
    lastEdited_ = i;
    lastEditAt_ = at;
}

void HundredGridWindow::moveOn(int index) {
    if (finished_) return;
    int next = index + 1;
    if (next >= cells_.size()) {
        if (emptyCells() == 0) {
            finish_->setFocus(Qt::OtherFocusReason);
            return;
        }
        next = int(std::find_if(cells_.cbegin(), cells_.cend(), [](GridCell* c) { return c->text().isEmpty(); }) -
                   cells_.cbegin());
    }
    cells_[next]->setFocus(Qt::TabFocusReason);
    cells_[next]->selectAll();
}

void HundredGridWindow::moveBack(int index) {
    if (finished_ || index <= 0) return;
    cells_[index - 1]->setFocus(Qt::BacktabFocusReason);
    cells_[index - 1]->selectAll();
}

GridCell* HundredGridWindow::currentCell() const { return cells_.value(current_); }

void HundredGridWindow::keypadDigit(const QString& digit) {
    GridCell* cell = currentCell();
    if (!cell || finished_) return;
    cell->insert(digit);
    cell->setFocus(Qt::OtherFocusReason);
}

void HundredGridWindow::keypadErase() {
    GridCell* cell = currentCell();
    if (!cell || finished_) return;
    cell->clear();
    cell->setFocus(Qt::OtherFocusReason);
}

int HundredGridWindow::emptyCells() const {
    return int(std::count_if(cells_.cbegin(), cells_.cend(), [](GridCell* c) { return c->text().isEmpty(); }));
}

void HundredGridWindow::updateFinish() {
    const int empty = emptyCells();
    finish_->setEnabled(!finished_ && empty == 0);
    if (empty == 0) notice_->clear();
}

// A press on おわり while it waits for cells says how many are still empty.
bool HundredGridWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == finish_ && event->type() == QEvent::MouseButtonPress && !finish_->isEnabled() && !finished_) {
        notice_->setText(QStringLiteral("まだ %1ます あいています").arg(emptyCells()));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void HundredGridWindow::tick() {
    clock_->setText(practiceTimeText(std::max<qint64>(0, inputClock_.now() - startedAt_)));
}

void HundredGridWindow::finish() {
    if (finished_) return;
    if (const int empty = emptyCells(); empty > 0) {
        notice_->setText(QStringLiteral("まだ %1ます あいています").arg(empty));
        return;
    }
    const qint64 at = inputClock_.now();
    ticker_->stop();
    finished_ = true;
    PracticeRun run;
    run.kind = PracticeKind::Grid;
    run.sheet = grid_.sheet;
    run.set = grid_.set();
    run.setName = grid_.setName();
    run.size = grid_.cells();
    run.top = grid_.top;
    run.side = grid_.side;
    run.milliseconds = started_ ? std::max<qint64>(0, at - startedAt_) : 0;
    for (GridCell* cell : std::as_const(cells_)) {
        const int i = cell->index();
        const QString correct = grid_.answer(i);
        const QString mark = grid_.mark(i, cell->text());
        const bool wrong = mark != rightMark();
        run.wrong += wrong ? 1 : 0;
        cell->setReadOnly(true);
        cell->setMarked(mark, wrong ? correct : QString());
        const qint64 own = cellFrom_[i] >= 0 && cellTo_[i] >= 0 ? std::max<qint64>(0, cellTo_[i] - cellFrom_[i]) : -1;
        run.answers << SheetRow{.left = QString::number(grid_.topOf(i)),
                                .right = QString::number(grid_.sideOf(i)),
                                .answer = cell->text(),
                                .mark = mark,
                                .correct = correct,
                                .milliseconds = own};
    }
    const qint64 before = keeper_.bestTime(run.set);
    keeper_.kept(run);

    const ClockShown shown = clockShown();
    clock_->setVisible(false);
    time_->setText(QStringLiteral("じかん　") + practiceTimeText(run.milliseconds));
    time_->setVisible(shown != ClockShown::Hidden);
    reveal_->setVisible(shown == ClockShown::Hidden);
    wrong_->setText(QStringLiteral("×の数　%1").arg(run.wrong));
    const qint64 best = before >= 0 ? std::min(before, run.milliseconds) : run.milliseconds;
    best_->setText(QStringLiteral("じぶんのきろく　") + practiceTimeText(best));
    best_->setVisible(shown == ClockShown::OwnBest);
    newBest_->setText(before >= 0 && run.milliseconds < before ? QStringLiteral("じこベスト！") : QString());
    newBest_->setVisible(shown != ClockShown::Hidden);
    updateFinish();
    again_->setFocus(Qt::OtherFocusReason);
}

void HundredGridWindow::print(bool record, bool pdf) {
    const HundredGrid grid = grid_;
    const QString child = child_ == NoPracticeKeeper().practisingChild() ? QString() : child_;
    const QDate day = day_;
    const PrintRequest request = pdf ? PrintRequest::Pdf : PrintRequest::Preview;
    const QString date = day.toString(u"yyyy-MM-dd");
    if (!record) {
        printer_.printPages(
            this, QStringLiteral("百ます計算 %1 %2").arg(grid.setName(), date),
            [grid, child, day](QPagedPaintDevice& device) { return paintGridPages(device, grid, child, day); },
            request);
        return;
    }
    // The 14 days of this grid: from its first kept run in the last 14 days, or from the
    // day it came (the fortnight's first day, or today for a grid taken early).
    const QList<PracticeEntry> runs = keeper_.runs(grid.set());
    QDate first = offset_ == 0 ? gridEpoch().addDays(14 * gridFortnight(day)) : day;
    for (const PracticeEntry& run : runs) {
        const QDate on = run.at.toLocalTime().date();
        if (on > day.addDays(-14) && on < first) first = on;
    }
    printer_.printPages(
        this, QStringLiteral("百ます計算 きろく表 %1 %2").arg(grid.setName(), date),
        [grid, child, first, runs](QPagedPaintDevice& device) {
            return paintRecordSheet(device, grid, child, first, runs);
        },
        request);
}

}  // namespace keisan::hundredgrid
