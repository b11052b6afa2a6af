#include "DrillWindow.h"

#include "AnswerBox.h"
#include "ui/AlertSound.h"
#include "ui/HoldToReveal.h"
#include "core/NumericText.h"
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

constexpr const char* kKeys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "C"};

ControlRow placed(const char* name, Kind kind, const char* caption, const Place& p) {
    return {name, kind, caption, p.x, p.y, p.width, p.height};
}

ControlRow cell(const char* name, Kind kind, const char* caption, const Column& c, int height) {
    return {name, kind, caption, c.x, 0, c.width, height};
}

template <std::size_t N, typename T>
aids::Column textsOf(const std::array<T*, N>& controls) {
    aids::Column texts;
    for (int i = 0; i < kRows; ++i) texts[i] = controls[i]->text();
    return texts;
}

template <std::size_t N, typename T>
void setTexts(const std::array<T*, N>& controls, const aids::Column& texts) {
    for (int i = 0; i < kRows; ++i) controls[i]->setText(texts[i]);
}

Operation operationOf(Sum sum) {
    switch (sum) {
    case Sum::Add: return Operation::Add;
    case Sum::Multiply: return Operation::Multiply;
    default: return Operation::Subtract;
    }
}

}  // namespace

DrillWindow::DrillWindow(const DrillDesign& design, WindowSet& windows, AlertSound& sound)
    : QWidget(nullptr, captionOnlyFlags()), design_(design), windows_(windows), sound_(sound) {
    applyWindowDesign(this, design.window);
    {
        ControlRow f1 = placed("Frame1", Kind::Frame, "移動", design.frame1);
        f1.font = design.frame1Font;
        buildControl(this, f1);
        ControlRow f2 = placed("Frame2", Kind::Frame, "入力の補助だよ！", design.frame2);
        f2.font = {11.25, true};
        buildControl(this, f2);
    }
    buildSheet();

    ControlRow heading = placed("Label5", Kind::Label, design.heading, design.label5);
    heading.fill = colour::heading;
    heading.font = {15.75, true};
    heading.border = true;
    buildControl(this, heading);
    ControlRow aidsTitle = placed("Label6", Kind::Label, "お母さんのための出題ヘルプ", design.label6);
    aidsTitle.fill = colour::aidsTitle;
    aidsTitle.font = {14.25, true};
    aidsTitle.border = true;
    buildControl(this, aidsTitle);
    ControlRow marker = placed("Label7", Kind::Label, "1", design.label7);
    marker.fill = marker.text = colour::sheetWindow;  // there, but not to be seen
    marker_ = static_cast<QLabel*>(buildControl(this, marker));

    buildKeypad();
    buildButtons(windows);
    answers_[0]->setFocus();

    // Load
    if (design.sum != Sum::Divide) reveal_->setEnabled(false);
}

// The addition window brings the study-time window with it when it opens (not when it
// is only built: the window set renders every sheet window once, unseen, in advance).
void DrillWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (opened_) return;
    opened_ = true;
    if (design_.sum == Sum::Add) windows_.openStudyTime();
}

void DrillWindow::buildSheet() {
    const DrillDesign& d = design_;
    const FontSpec boxFont{d.boxPoints, true};
    const auto column = [this, &d](ControlRow row) { return buildColumn(this, row, kRows, d.y0, kRowPitch); };

    ControlRow operand = cell("Text1", Kind::Box, "", d.left, 495);
    operand.font = boxFont;
    operand.align = Qt::AlignRight;
    if (d.operandsDisabled) {
        operand.fill = colour::disabledOperand;
        operand.enabled = false;
    }
    left_ = asArray<QLineEdit, kRows>(column(operand));

    ControlRow sign = cell("Label1", Kind::Label, d.sign, d.signLabel, 495);
    sign.fill = colour::sheetWindow;
    sign.font = kSignFont;
    column(sign);

    operand.name = "Text2";
    operand.x = d.right.x;
    operand.width = d.right.width;
    right_ = asArray<QLineEdit, kRows>(column(operand));

    ControlRow equals = cell("Label2", Kind::Label, "=", d.equals, 375);
    equals.fill = colour::sheetWindow;
    equals.font = kSignFont;
    column(equals);

    ControlRow answer = cell("Text", Kind::Box, "", d.answer, 495);
    answer.font = boxFont;
    answer.align = Qt::AlignRight;
    answers_ = asArray<AnswerBox, kRows>(
        buildNumberedColumn(this, answer, 3, kRows, d.y0, kRowPitch, [] { return new AnswerBox; }));

    ControlRow mark = cell("Label3", Kind::Label, "", d.mark, 735);
    mark.y = -kMarkRise;
    mark.fill = colour::mark;
    mark.text = colour::markText;
    mark.font = kMarkFont;
    mark.border = true;
    marks_ = asArray<QLabel, kRows>(column(mark));

    ControlRow correct = cell("Label4", Kind::Label, "", d.correct, 495);
    correct.fill = colour::mark;
    correct.text = colour::markText;
    correct.font = kCorrectFont;
    correct.align = Qt::AlignRight;
    correct.border = true;
    correct.visible = false;
    correct_ = asArray<QLabel, kRows>(column(correct));

    for (int i = 0; i < kRows; ++i) {
        setUpRowBoxes(i, left_[i], right_[i], answers_[i]);
        connect(answers_[i], &AnswerBox::clicked, this, [this, i] { marker_->setText(QString::number(i + 1)); });
    }
}

void DrillWindow::buildKeypad() {
    int index = 0;
    for (const char* key : kKeys) {
        const std::string name = index == 0 ? std::string(design_.keyOneName) : "Command" + std::to_string(17 + index);
        const bool clear = index == 10;
        const int column = index == 9 ? 0 : clear ? 1 : index % 3;
        const int line = index >= 9 ? 3 : index / 3;
        const ControlRow row{name.c_str(), Kind::Button, key, design_.keypadX + 600 * column,
                             design_.keypadY + 600 * line, clear ? 1215 : 615, 615, colour::key, {}, kKeyFont};
        auto* button = static_cast<QPushButton*>(buildControl(this, row));
        connect(button, &QPushButton::clicked, this, [this, key] { pressKey(QString::fromLatin1(key)); });
        ++index;
    }
}

void DrillWindow::buildButtons(WindowSet& windows) {
    for (const ButtonRow& row : design_.buttons) {
        auto* button = static_cast<QPushButton*>(buildControl(this, row.control));
        if (row.role != Role::HomePage) button->setFocusPolicy(Qt::ClickFocus);
        const auto onClick = [this, button](auto&& handler) { connect(button, &QPushButton::clicked, this, handler); };
        switch (row.role) {
        case Role::Grade: onClick([this] { grade(); }); break;
        case Role::Reveal:
            reveal_ = button;
            new HoldToReveal(button, QList<QWidget*>(correct_.begin(), correct_.end()));
            break;
        case Role::Reset: onClick([this] { reset(); }); break;
        case Role::Time: onClick([&windows] { windows.openStudyTime(); }); break;
        case Role::Quit: onClick([&windows] { windows.quit(); }); break;
        case Role::HomePage: onClick([&windows] { windows.openBrowser(); }); break;
        case Role::Navigate: onClick([this, &windows, to = row.target] { windows.navigate(this, to); }); break;
        case Role::Aid: onClick([this, aid = row.aid] { pressAid(*aid); }); break;
        case Role::Level: onClick([this, level = row.level] { pressLevel(*level); }); break;
        }
    }
}

void DrillWindow::grade() {
    if (design_.sum != Sum::Divide) {
        const Operation op = operationOf(design_.sum);
        for (int i = 0; i < kRows; ++i) correct_[i]->setText(answerText(op, left_[i]->text(), right_[i]->text()));
    }
    bool anyWrong = false;
    for (int i = 0; i < kRows; ++i) {
        marks_[i]->setText(markFor(correct_[i]->text(), answers_[i]->text()));
        anyWrong = anyWrong || marks_[i]->text() == wrongMark();
    }
    // The division window only marks: its answers come from the levels, in silence.
    if (design_.sum == Sum::Divide) return;
    reveal_->setEnabled(true);
    if (anyWrong) sound_.play();
}

void DrillWindow::reset() {
    for (auto* boxes : {&left_, &right_})
        for (QLineEdit* box : *boxes) box->clear();
    for (AnswerBox* box : answers_) box->clear();
    for (auto* labels : {&marks_, &correct_})
        for (QLabel* label : *labels) label->clear();
}

void DrillWindow::pressKey(const QString& key) {
    const QString marker = marker_->text();
    for (int row = 0; row < kRows; ++row) {
        if (!sameText(marker, QString::number(row + 1))) continue;
        AnswerBox* box = answers_[row];
        if (key == QLatin1String("C")) box->clear();
        else box->insert(key);
        box->setFocus(Qt::OtherFocusReason);
    }
}

void DrillWindow::clearAnswersAndMarks() {
    for (AnswerBox* box : answers_) box->clear();
    for (QLabel* mark : marks_) mark->clear();
}

void DrillWindow::pressAid(const aids::Aid& aid) {
    clearAnswersAndMarks();
    aids::Column left = textsOf(left_);
    aids::Column right = textsOf(right_);
    aids::press(aid, left, right);
    setTexts(left_, left);
    setTexts(right_, right);
    reveal_->setEnabled(false);
}

void DrillWindow::pressLevel(const aids::Level& level) {
    clearAnswersAndMarks();
    aids::Column dividends = textsOf(left_);
    aids::Column divisors = textsOf(right_);
    aids::Column quotients = textsOf(correct_);
    aids::press(level, dividends, divisors, quotients);
    setTexts(correct_, quotients);
    setTexts(right_, divisors);
    setTexts(left_, dividends);
}

}  // namespace keisan::drill
