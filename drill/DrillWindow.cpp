// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrillWindow.h"

#include "AnswerBox.h"
#include "core/NumericText.h"
#include "ui/AlertSound.h"
#include "ui/Placement.h"
#include "ui/PrintMenu.h"
#include "ui/SheetRecorder.h"
#include "ui/SheetRows.h"
#include "ui/WindowSet.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace keisan::drill {
namespace {

constexpr int kRowPitch = 720;
constexpr int kMarkRise = 120;  // the mark label stands this much above its row
constexpr FontSpec kSignFont{24};
constexpr FontSpec kMarkFont{36};
constexpr FontSpec kCorrectFont{15.75, true};
constexpr FontSpec kKeyFont{18, false, true};

ControlRow placed(const char* name, Kind kind, const char* caption, const Place& p) {
    return {.name = name, .kind = kind, .caption = caption, .x = p.x, .y = p.y, .width = p.width, .height = p.height};
}

// One cell of a sheet row; y is the offset from the row's top.
ControlRow cell(const char* name, Kind kind, const char* caption, const Span& c, int height) {
    return {.name = name, .kind = kind, .caption = caption, .x = c.x, .y = 0, .width = c.width, .height = height};
}

}  // namespace

DrillWindow::DrillWindow(const DrillDesign& design, WindowSet& windows, AlertSound& sound, SheetPrinter& printer,
                         SheetRecorder& recorder, ParentsDoor& parents, const ChildName& child)
    : QWidget(nullptr, captionOnlyFlags()), design_(design), windows_(windows), sound_(sound), recorder_(recorder) {
    applyWindowDesign(this, design.window);
    {
        ControlRow f1 = placed("Frame1", Kind::Frame, "移動", design.navigationFrame);
        f1.font = design.navigationFrameFont;
        buildControl(this, f1);
        ControlRow f2 = placed("Frame2", Kind::Frame, "入力の補助だよ！", design.keypadFrame);
        f2.font = {11.25, true};
        buildControl(this, f2);
    }
    buildSheet();

    ControlRow heading = placed("Label5", Kind::Label, design.headingCaption, design.heading);
    heading.fill = colour::heading;
    heading.font = {15.75, true};
    heading.border = true;
    buildControl(this, heading);
    ControlRow aidsTitle = placed("Label6", Kind::Label, "お母さんのための出題ヘルプ", design.aidsTitle);
    aidsTitle.fill = colour::aidsTitle;
    aidsTitle.font = {14.25, true};
    aidsTitle.border = true;
    buildControl(this, aidsTitle);
    ControlRow marker = placed("Label7", Kind::Label, "1", design.marker);
    marker.fill = marker.text = colour::sheetWindow;  // there, but not to be seen
    marker_ = static_cast<QLabel*>(buildControl(this, marker));

    buildKeypad();
    buildButtons(windows);
    rows_->answer(0)->setFocus();
    offerPrinting(
        this, printer, parents, child, [this] { return rows_->printedSheet(); },
        [&windows](PracticeWindow window) { windows.openPractice(window); });

    // Load
    if (!design.revealStartsEnabled) reveal_->setEnabled(false);
}

// A window that brings the study-time window does so when it opens (not when it is
// only built: the window set renders every sheet window once, unseen, in advance).
void DrillWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (opened_) return;
    opened_ = true;
    if (design_.opensStudyTime) windows_.openStudyTime();
}

void DrillWindow::buildSheet() {
    const DrillDesign& d = design_;
    const FontSpec boxFont{d.boxPoints, true};

    ControlRow operand = cell("Text1", Kind::Box, "", d.left, 495);
    operand.font = boxFont;
    operand.align = Qt::AlignRight;
    if (d.operandsDisabled) {
        operand.fill = colour::disabledOperand;
        operand.enabled = false;
    }
    ControlRow right = operand;
    right.name = "Text2";
    right.x = d.right.x;
    right.width = d.right.width;

    ControlRow sign = cell("Label1", Kind::Label, d.sign, d.signLabel, 495);
    sign.fill = colour::sheetWindow;
    sign.font = kSignFont;

    ControlRow equals = cell("Label2", Kind::Label, "=", d.equals, 375);
    equals.fill = colour::sheetWindow;
    equals.font = kSignFont;

    ControlRow answer = cell("Text", Kind::Box, "", d.answer, 495);
    answer.font = boxFont;
    answer.align = Qt::AlignRight;

    ControlRow mark = cell("Label3", Kind::Label, "", d.mark, 735);
    mark.y = -kMarkRise;
    mark.fill = colour::mark;
    mark.text = colour::markText;
    mark.font = kMarkFont;
    mark.border = true;

    ControlRow correct = cell("Label4", Kind::Label, "", d.correct, 495);
    correct.fill = colour::mark;
    correct.text = colour::markText;
    correct.font = kCorrectFont;
    correct.align = Qt::AlignRight;
    correct.border = true;
    correct.visible = false;

    rows_ = new SheetRows(this, {.sheet = d.sheet,
                                 .computes = d.computes,
                                 .printedName = d.sheetName,
                                 .heading = d.headingCaption,
                                 .rows = kRows,
                                 .top = d.firstRowTop,
                                 .pitch = kRowPitch,
                                 .left = operand,
                                 .sign = sign,
                                 .right = right,
                                 .equals = equals,
                                 .answer = answer,
                                 .mark = mark,
                                 .correct = correct,
                                 .firstAnswerNumber = 3,
                                 .makeAnswer = [] { return new AnswerBox; }});
    for (int i = 0; i < kRows; ++i) {
        connect(static_cast<AnswerBox*>(rows_->answer(i)), &AnswerBox::clicked, this,
                [this, i] { marker_->setText(QString::number(i + 1)); });
    }
}

void DrillWindow::buildKeypad() {
    const std::span<const KeypadKey> keys = keypadKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        const KeypadKey& key = keys[i];
        const QByteArray name = keypadKeyName(design_, int(i)).toLatin1();
        const ControlRow row{.name = name.constData(),
                             .kind = Kind::Button,
                             .caption = key.caption,
                             .x = design_.keypadX + kKeypadPitch * key.column,
                             .y = design_.keypadY + kKeypadPitch * key.line,
                             .width = kKeypadPitch * key.span + 15,
                             .height = 615,
                             .fill = colour::key,
                             .font = kKeyFont};
        auto* button = static_cast<QPushButton*>(buildControl(this, row));
        connect(button, &QPushButton::clicked, this,
                [this, caption = key.caption] { pressKey(QString::fromLatin1(caption)); });
    }
}

void DrillWindow::buildButtons(WindowSet& windows) {
    reveal_ = keisan::buildButtons(
        this, design_.buttons, windows,
        {.grade = [this] { grade(); },
         .reset = [this] { reset(); },
         .aid = [this](const aids::Aid& aid, const QString& caption) { pressAid(aid, caption); },
         .level = [this](const aids::Level& level, const QString& caption) { pressLevel(level, caption); }},
        rows_->correctLabels());
}

// The marks and correct answers go on the screen first; the sheet is then handed on as
// they stand there.
void DrillWindow::grade() {
    const bool anyWrong = rows_->grade();
    if (design_.computes) {
        reveal_->setEnabled(true);
        if (anyWrong) sound_.play();
    }
    recorder_.graded(rows_->gradedSheet());
}

void DrillWindow::reset() { rows_->reset(); }

void DrillWindow::pressKey(const QString& key) {
    rows_->pressed();
    const QString marker = marker_->text();
    for (int row = 0; row < kRows; ++row) {
        if (!sameText(marker, QString::number(row + 1))) continue;
        auto* box = static_cast<AnswerBox*>(rows_->answer(row));
        box->restoreCaret();  // the key has the focus; the box kept the child's caret
        if (key == QLatin1String("C"))
            box->clear();
        else
            box->insert(key);
        box->setFocus(Qt::OtherFocusReason);
    }
}

void DrillWindow::pressAid(const aids::Aid& aid, const QString& caption) {
    using C = SheetRows::Column;
    rows_->clear({C::Answer, C::Mark});
    aids::SixTexts left = rows_->texts<kRows>(C::Left);
    aids::SixTexts right = rows_->texts<kRows>(C::Right);
    const bool seeds = aids::writesSeeds(aid, left, right);
    aids::press(aid, left, right);
    rows_->setTexts(C::Left, left);
    rows_->setTexts(C::Right, right);
    reveal_->setEnabled(false);
    rows_->filledBy(&aid, caption, seeds);
}

QList<SheetRow> DrillWindow::rows() const { return rows_->rows(); }

bool DrillWindow::fillOperands(const QList<std::pair<QString, QString>>& operands, const QString& filledBy) {
    if (design_.operandsDisabled || !design_.computes || !rows_->fill(operands, filledBy)) return false;
    reveal_->setEnabled(false);
    return true;
}

void DrillWindow::pressLevel(const aids::Level& level, const QString& caption) {
    using C = SheetRows::Column;
    rows_->clear({C::Answer, C::Mark});
    aids::SixTexts dividends = rows_->texts<kRows>(C::Left);
    aids::SixTexts divisors = rows_->texts<kRows>(C::Right);
    aids::SixTexts quotients = rows_->texts<kRows>(C::Correct);
    const bool seeds = aids::writesSeeds(quotients);
    aids::press(level, dividends, divisors, quotients);
    rows_->setTexts(C::Correct, quotients);
    rows_->setTexts(C::Right, divisors);
    rows_->setTexts(C::Left, dividends);
    rows_->filledBy(&level, caption, seeds);
}

}  // namespace keisan::drill
