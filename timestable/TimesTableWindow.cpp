// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimesTableWindow.h"

#include "core/NumericText.h"
#include "ui/Design.h"
#include "ui/Placement.h"
#include "ui/PrintMenu.h"
#include "ui/SheetRecorder.h"
#include "ui/SheetRows.h"

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace keisan::timestable {
namespace {

constexpr FontSpec kBoxFont{15.75, true};
constexpr FontSpec kSignFont{24};
constexpr int kRowTop = 600;
constexpr int kRowPitch = 600;

// clang-format off
constexpr WindowRow kWindow{.name = "Form6", .caption = "九九", .width = 5910, .height = 7590,
                            .fill = colour::sheetWindow};

// One row of the sheet; y is the offset from the row's top.
constexpr ControlRow kLeft{.name = "Text1", .kind = Kind::Box, .caption = "", .x = 240, .y = 0, .width = 855,
                           .height = 495, .font = kBoxFont, .align = Qt::AlignRight};
constexpr ControlRow kSign{.name = "Label1", .kind = Kind::Label, .caption = "×", .x = 1200, .y = 0, .width = 375,
                           .height = 495, .fill = colour::sheetWindow, .font = kSignFont};
constexpr ControlRow kRight{.name = "Text2", .kind = Kind::Box, .caption = "", .x = 1680, .y = 0, .width = 975,
                            .height = 495, .font = kBoxFont, .align = Qt::AlignRight};
constexpr ControlRow kEquals{.name = "Label2", .kind = Kind::Label, .caption = "=", .x = 2760, .y = 0, .width = 375,
                             .height = 375, .fill = colour::sheetWindow, .font = kSignFont};
constexpr ControlRow kAnswer{.name = "Text3", .kind = Kind::Box, .caption = "", .x = 3240, .y = 0, .width = 855,
                             .height = 495, .font = kBoxFont, .align = Qt::AlignRight};
constexpr ControlRow kMark{.name = "Label3", .kind = Kind::Label, .caption = "", .x = 4320, .y = 0, .width = 495,
                           .height = 495, .fill = colour::mark, .text = colour::markText,
                           .font = {.pointSize = 21.75}, .align = Qt::AlignLeft, .border = true};
constexpr ControlRow kCorrect{.name = "Label4", .kind = Kind::Label, .caption = "", .x = 4920, .y = 0, .width = 735,
                              .height = 495, .fill = colour::mark, .text = colour::markText, .font = kBoxFont,
                              .align = Qt::AlignRight, .border = true, .visible = false};

constexpr ControlRow kLabels[] = {
    {.name = "Label5", .kind = Kind::Label, .caption = "ロプタの九九", .x = 360, .y = 120, .width = 2775, .height = 375,
     .fill = colour::heading, .font = kBoxFont, .align = Qt::AlignLeft, .border = true},
    {.name = "Label6", .kind = Kind::Label, .caption = "お母さんのための出題ヘルプ", .x = 240, .y = 6480, .width = 3855,
     .height = 375, .fill = colour::aidsTitle, .font = {.pointSize = 14.25, .bold = true}, .align = Qt::AlignLeft,
     .border = true},
};
// clang-format on

// clang-format off
constexpr ButtonRow kButtons[] = {
    button({.name = "Command1", .caption = "さいてんする", .x = 240, .y = 6000, .width = 1215}, Role::Grade, colour::sheetButton),
    button({.name = "Command2", .caption = "こたえあわせ", .x = 1560, .y = 6000, .width = 1215}, Role::Reveal, colour::sheetButton),
    button({.name = "Command14", .caption = "リセット", .x = 2880, .y = 6000, .width = 1215}, Role::Reset, colour::sheetButton),
    button({.name = "Command16", .caption = "じかん", .x = 4200, .y = 6000, .width = 975}, Role::Time, colour::sheetButton),
    button({.name = "Command8", .caption = "出題", .x = 240, .y = 6960, .width = 975}, Role::Questions, colour::sheetButton),
    nav({.name = "Command3", .caption = "かけ算にもどる", .x = 3960, .y = 6960, .width = 1695}, Sheet::Multiplication, {},
        colour::sheetButton),
};
// clang-format on

}  // namespace

const WindowRow& windowRow() { return kWindow; }
std::span<const ButtonRow> buttonRows() { return kButtons; }

TimesTableWindow::TimesTableWindow(WindowSet& windows, SheetPrinter& printer, SheetRecorder& recorder,
                                   ParentsDoor& parents, const ChildName& child)
    : QWidget(nullptr, captionOnlyFlags()), recorder_(recorder) {
    applyWindowDesign(this, kWindow);
    rows_ = new SheetRows(this, {.sheet = Sheet::TimesTable,
                                 .computes = Operation::Multiply,
                                 .printedName = "九九",
                                 .heading = kLabels[0].caption,
                                 .rows = kRows,
                                 .top = kRowTop,
                                 .pitch = kRowPitch,
                                 .left = kLeft,
                                 .sign = kSign,
                                 .right = kRight,
                                 .equals = kEquals,
                                 .answer = kAnswer,
                                 .mark = kMark,
                                 .correct = kCorrect});
    for (const ControlRow& row : kLabels) buildControl(this, row);
    for (int i = 0; i < kRows; ++i)
        rows_->answer(i)->setAttribute(Qt::WA_InputMethodEnabled, false);  // like the operands: plain digits

    reveal_ = buildButtons(
        this, kButtons, windows,
        {.grade = [this] { grade(); }, .reset = [this] { reset(); }, .questions = [this] { setQuestions(); }},
        rows_->correctLabels());
    rows_->answer(0)->setFocus();
    offerPrinting(
        this, printer, parents, child, [this] { return rows_->printedSheet(); },
        [&windows](PracticeWindow window) { windows.openPractice(window); });

    // Load
    reveal_->setEnabled(false);
}

void TimesTableWindow::setQuestions() {
    using C = SheetRows::Column;
    NineTexts left = rows_->texts<kRows>(C::Left);
    NineTexts right = rows_->texts<kRows>(C::Right);
    if (!setNextTable(left, right)) return;
    rows_->setTexts(C::Left, left);
    rows_->setTexts(C::Right, right);
    rows_->clear({C::Mark});
    reveal_->setEnabled(false);
    // The caption as its button shows it, and the table set.
    const auto questions = std::find_if(std::begin(kButtons), std::end(kButtons),
                                        [](const ButtonRow& b) { return b.role == Role::Questions; });
    rows_->filledBy(QString::fromUtf8(questions->control.caption), int(textValue(left[0])));
}

// The marks and correct answers go on the screen first; the sheet is then handed on as
// they stand there.
void TimesTableWindow::grade() {
    rows_->grade();
    reveal_->setEnabled(true);
    recorder_.graded(rows_->gradedSheet());
}

QList<SheetRow> TimesTableWindow::rows() const { return rows_->rows(); }

bool TimesTableWindow::fillOperands(const QList<std::pair<QString, QString>>& operands, const QString& filledBy) {
    if (operands.size() != kRows) return false;
    for (const auto& [left, right] : operands)
        if (!sameText(left, operands[0].first)) return false;
    if (!rows_->fill(operands, filledBy)) return false;
    reveal_->setEnabled(false);
    return true;
}

void TimesTableWindow::reset() {
    rows_->reset();
    reveal_->setEnabled(false);
}

}  // namespace keisan::timestable
