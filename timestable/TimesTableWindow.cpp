#include "TimesTableWindow.h"

#include "ui/Design.h"
#include "ui/HoldToReveal.h"
#include "core/NumericText.h"
#include "ui/WindowSet.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace keisan::timestable {
namespace {

constexpr FontSpec kBoxFont{15.75, true};
constexpr FontSpec kSignFont{24};
constexpr int kRowTop = 600;
constexpr int kRowPitch = 600;

constexpr WindowRow kWindow{"Form6", "九九", 5910, 7590, colour::sheetWindow, {}};

// One row of the sheet; y is the offset from the row's top.
constexpr ControlRow kLeft{"Text1", Kind::Box, "", 240, 0, 855, 495, {}, {}, kBoxFont, Qt::AlignRight};
constexpr ControlRow kSign{"Label1", Kind::Label, "×", 1200, 0, 375, 495, colour::sheetWindow, {}, kSignFont};
constexpr ControlRow kRight{"Text2", Kind::Box, "", 1680, 0, 975, 495, {}, {}, kBoxFont, Qt::AlignRight};
constexpr ControlRow kEquals{"Label2", Kind::Label, "=", 2760, 0, 375, 375, colour::sheetWindow, {}, kSignFont};
constexpr ControlRow kAnswer{"Text3", Kind::Box, "", 3240, 0, 855, 495, {}, {}, kBoxFont, Qt::AlignRight};
constexpr ControlRow kMark{"Label3", Kind::Label, "", 4320, 0, 495, 495, colour::mark, colour::markText, {21.75}, Qt::AlignLeft, true};
constexpr ControlRow kCorrect{"Label4", Kind::Label, "", 4920, 0, 735, 495, colour::mark, colour::markText, kBoxFont, Qt::AlignRight, true, false};

constexpr ControlRow kControls[] = {
    {"Label5", Kind::Label, "ロプタの九九", 360, 120, 2775, 375, colour::heading, {}, kBoxFont, Qt::AlignLeft, true},
    {"Label6", Kind::Label, "お母さんのための出題ヘルプ", 240, 6480, 3855, 375, colour::aidsTitle, {}, {14.25, true}, Qt::AlignLeft, true},
    {"Command1", Kind::Button, "さいてんする", 240, 6000, 1215, 375, colour::sheetButton},
    {"Command2", Kind::Button, "こたえあわせ", 1560, 6000, 1215, 375, colour::sheetButton},
    {"Command14", Kind::Button, "リセット", 2880, 6000, 1215, 375, colour::sheetButton},
    {"Command16", Kind::Button, "じかん", 4200, 6000, 975, 375, colour::sheetButton},
    {"Command8", Kind::Button, "出題", 240, 6960, 975, 375, colour::sheetButton},
    {"Command3", Kind::Button, "かけ算にもどる", 3960, 6960, 1695, 375, colour::sheetButton},
};

template <typename T>
std::array<T*, kRows> column(QWidget* parent, const ControlRow& row) {
    return asArray<T, kRows>(buildColumn(parent, row, kRows, kRowTop, kRowPitch));
}

Column textsOf(const std::array<QLineEdit*, kRows>& boxes) {
    Column texts;
    for (int i = 0; i < kRows; ++i) texts[i] = boxes[i]->text();
    return texts;
}

}  // namespace

TimesTableWindow::TimesTableWindow(WindowSet& windows) : QWidget(nullptr, captionOnlyFlags()) {
    applyWindowDesign(this, kWindow);
    left_ = column<QLineEdit>(this, kLeft);
    column<QLabel>(this, kSign);
    right_ = column<QLineEdit>(this, kRight);
    column<QLabel>(this, kEquals);
    answers_ = column<QLineEdit>(this, kAnswer);
    marks_ = column<QLabel>(this, kMark);
    correct_ = column<QLabel>(this, kCorrect);
    for (const ControlRow& row : kControls) buildControl(this, row);

    for (int i = 0; i < kRows; ++i) {
        setUpRowBoxes(i, left_[i], right_[i], answers_[i]);
        answers_[i]->setAttribute(Qt::WA_InputMethodEnabled, false);  // like the operands: plain digits
    }

    const auto button = [this](const char* name) { return findChild<QPushButton*>(QLatin1String(name)); };
    reveal_ = button("Command2");
    new HoldToReveal(reveal_, QList<QWidget*>(correct_.begin(), correct_.end()));
    for (const char* name : {"Command1", "Command2", "Command14", "Command16", "Command8", "Command3"})
        button(name)->setFocusPolicy(Qt::ClickFocus);
    connect(button("Command1"), &QPushButton::clicked, this, &TimesTableWindow::grade);
    connect(button("Command14"), &QPushButton::clicked, this, &TimesTableWindow::reset);
    connect(button("Command8"), &QPushButton::clicked, this, &TimesTableWindow::setQuestions);
    connect(button("Command16"), &QPushButton::clicked, &windows, &WindowSet::openStudyTime);
    connect(button("Command3"), &QPushButton::clicked, this,
            [this, &windows] { windows.navigate(this, Sheet::Multiplication); });
    answers_[0]->setFocus();

    // Load
    reveal_->setEnabled(false);
}

void TimesTableWindow::setQuestions() {
    Column left = textsOf(left_);
    Column right = textsOf(right_);
    if (!setNextTable(left, right)) return;
    for (int i = 0; i < kRows; ++i) {
        left_[i]->setText(left[i]);
        right_[i]->setText(right[i]);
    }
    for (QLabel* mark : marks_) mark->clear();
    reveal_->setEnabled(false);
}

void TimesTableWindow::grade() {
    for (int i = 0; i < kRows; ++i)
        correct_[i]->setText(answerText(Operation::Multiply, left_[i]->text(), right_[i]->text()));
    for (int i = 0; i < kRows; ++i) marks_[i]->setText(markFor(correct_[i]->text(), answers_[i]->text()));
    reveal_->setEnabled(true);
}

void TimesTableWindow::reset() {
    for (auto* boxes : {&left_, &right_, &answers_})
        for (QLineEdit* box : *boxes) box->clear();
    for (QLabel* mark : marks_) mark->clear();
    for (QLabel* label : correct_) label->clear();
    reveal_->setEnabled(false);
}

}  // namespace keisan::timestable
