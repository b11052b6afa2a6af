// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrillDesign.h"

#include "core/AidTables.h"

namespace keisan::drill {
namespace {

using namespace keisan::colour;

// clang-format off
const ButtonRow kSubtractionButtons[] = {
    button({.name = "Command1", .caption = "さいてんする", .x = 120, .y = 5280, .width = 1095}, Role::Grade, sheetButton),
    button({.name = "Command2", .caption = "こたえあわせ", .x = 1320, .y = 5280, .width = 1335}, Role::Reveal, sheetButton),
    button({.name = "Command14", .caption = "リセット", .x = 2760, .y = 5280, .width = 1095}, Role::Reset, sheetButton),
    button({.name = "Command9", .caption = "じかん", .x = 3960, .y = 5280, .width = 975}, Role::Time, sheetButton),
    button({.name = "Command3", .caption = "終わる", .x = 5040, .y = 5280, .width = 1095}, Role::Quit, sheetButton),
    button({.name = "Command10", .caption = "ホームページ", .x = 6240, .y = 5280, .width = 1455}, Role::HomePage, homeButton),
    aid({.name = "Command4", .caption = "1桁", .x = 360, .y = 6600}, aids::kSubtraction1),
    aid({.name = "Command7", .caption = "2桁", .x = 1440, .y = 6600}, aids::kSubtraction2),
    aid({.name = "Command11", .caption = "3桁", .x = 2520, .y = 6600}, aids::kSubtraction3),
    nav({.name = "Command5", .caption = "たし算に行く", .x = 4320, .y = 6120}, Sheet::Addition),
    nav({.name = "Command6", .caption = "かけ算に行く", .x = 4320, .y = 6600}, Sheet::Multiplication),
    nav({.name = "Command8", .caption = "わり算に行く", .x = 4320, .y = 7080}, Sheet::Division),
};

// Two captions occur twice: 2桁-左 stands for both kTwoDigitLeftA and kTwoDigitLeftB, and 2桁-右
// likewise, so the caption does not tell which table a press uses; the aid bound to the row does.
// The multiplication buttons name the same aids, so an edit to one of their seed or step tables
// changes both windows. Command28 is taken here by the homepage button, which leaves Command17 for
// the first keypad key; Command18 to Command27 must stay free for the other keys.
const ButtonRow kAdditionButtons[] = {
    button({.name = "Command1", .caption = "さいてんする", .x = 120, .y = 4920, .width = 1215}, Role::Grade, sheetButton),
    button({.name = "Command2", .caption = "こたえあわせ", .x = 1440, .y = 4920, .width = 1215}, Role::Reveal, sheetButton),
    button({.name = "Command14", .caption = "リセット", .x = 2760, .y = 4920, .width = 1215}, Role::Reset, sheetButton),
    button({.name = "Command16", .caption = "じかん", .x = 4080, .y = 4920, .width = 975}, Role::Time, sheetButton),
    button({.name = "Command28", .caption = "ホームページ", .x = 5160, .y = 4920, .width = 1455}, Role::HomePage, homeButton),
    button({.name = "Command3", .caption = "終わる", .x = 4080, .y = 7320, .width = 1215}, Role::Quit, sheetButton),
    aid({.name = "Command4", .caption = "1桁-左", .x = 120, .y = 5880}, aids::kOneDigitLeft),
    aid({.name = "Command5", .caption = "1桁-右", .x = 1320, .y = 5880}, aids::kOneDigitRight),
    aid({.name = "Command7", .caption = "2桁-左", .x = 120, .y = 6360}, aids::kTwoDigitLeftA),
    aid({.name = "Command9", .caption = "2桁-右", .x = 1320, .y = 6360}, aids::kTwoDigitRightA),
    aid({.name = "Command8", .caption = "2桁-左", .x = 120, .y = 6840}, aids::kTwoDigitLeftB),
    aid({.name = "Command10", .caption = "2桁-右", .x = 1320, .y = 6840}, aids::kTwoDigitRightB),
    aid({.name = "Command11", .caption = "3桁-左", .x = 120, .y = 7320}, aids::kThreeDigitLeft),
    aid({.name = "Command12", .caption = "3桁-右", .x = 1320, .y = 7320}, aids::kThreeDigitRight),
    nav({.name = "Command6", .caption = "ひき算に行く", .x = 2640, .y = 6120}, Sheet::Subtraction),
    nav({.name = "Command13", .caption = "かけ算に行く", .x = 2640, .y = 6600}, Sheet::Multiplication),
    nav({.name = "Command15", .caption = "わり算に行く", .x = 2640, .y = 7080}, Sheet::Division),
};

constexpr FontSpec kSmall{9};  // the multiplication window's own button font
// Command17 is the 九九 button here, so the first keypad key is Command28 and the homepage button
// Command29. The 九九 row is written out in full, with its own height of 735, fill and target, where
// the other navigation rows go through nav(). Rows that pass kSmall get 9 points in a window whose
// own font is 12 points bold; the 九九 and homepage rows leave it out.
const ButtonRow kMultiplicationButtons[] = {
    button({.name = "Command1", .caption = "さいてんする", .x = 120, .y = 4920,
        .width = 1215}, Role::Grade, sheetButton, kSmall),
    button({.name = "Command2", .caption = "こたえあわせ", .x = 1440, .y = 4920,
        .width = 1215}, Role::Reveal, sheetButton, kSmall),
    button({.name = "Command14", .caption = "リセット", .x = 2760, .y = 4920,
        .width = 1215}, Role::Reset, sheetButton, kSmall),
    button({.name = "Command16", .caption = "じかん", .x = 4080, .y = 4920,
        .width = 975}, Role::Time, sheetButton, kSmall),
    button({.name = "Command29", .caption = "ホームページ", .x = 5160, .y = 4920, .width = 1695}, Role::HomePage, homeButton),
    {.control = {.name = "Command17", .kind = Kind::Button, .caption = "九九", .x = 4440, .y = 5760, .width = 975,
                 .height = 735, .fill = homeButton},
     .role = Role::Navigate,
     .target = Sheet::TimesTable},
    button({.name = "Command3", .caption = "終わる", .x = 4320, .y = 6840,
        .width = 1215}, Role::Quit, sheetButton, kSmall),
    aid({.name = "Command4", .caption = "1桁-左", .x = 120, .y = 5760}, aids::kOneDigitLeft, kSmall),
    aid({.name = "Command5", .caption = "1桁-右", .x = 1200, .y = 5760}, aids::kOneDigitRight, kSmall),
    aid({.name = "Command7", .caption = "2桁-左", .x = 120, .y = 6120}, aids::kTwoDigitLeftA, kSmall),
    aid({.name = "Command9", .caption = "2桁-右", .x = 1200, .y = 6120}, aids::kTwoDigitRightA, kSmall),
    aid({.name = "Command8", .caption = "2桁-左", .x = 120, .y = 6480}, aids::kTwoDigitLeftB, kSmall),
    aid({.name = "Command10", .caption = "2桁-右", .x = 1200, .y = 6480}, aids::kTwoDigitRightB, kSmall),
    aid({.name = "Command11", .caption = "3桁-左", .x = 120, .y = 6840}, aids::kThreeDigitLeft, kSmall),
    aid({.name = "Command12", .caption = "3桁-右", .x = 1200, .y = 6840}, aids::kThreeDigitRight, kSmall),
    nav({.name = "Command6", .caption = "ひき算に行く", .x = 2400, .y = 6000}, Sheet::Subtraction, kSmall),
    nav({.name = "Command13", .caption = "たし算に行く", .x = 2400, .y = 6480}, Sheet::Addition, kSmall),
    nav({.name = "Command15", .caption = "わり算に行く", .x = 2400, .y = 6960}, Sheet::Division, kSmall),
};

// The parents' buttons are levels here, not aids, and the difference reaches DrillWindow. A level
// goes to pressLevel(), which writes the correct answers along with the operands and leaves the
// reveal button alone; an aid goes to pressAid(), which disables it. As grade() enables the reveal
// only for a design that computes, an aid row in this table would leave that button off after its
// first press.
const ButtonRow kDivisionButtons[] = {
    button({.name = "Command1", .caption = "さいてんする", .x = 120, .y = 5160, .width = 1215}, Role::Grade, sheetButton),
    button({.name = "Command2", .caption = "こたえあわせ", .x = 1440, .y = 5160, .width = 1215}, Role::Reveal, sheetButton),
    button({.name = "Command14", .caption = "リセット", .x = 2760, .y = 5160, .width = 1215}, Role::Reset, sheetButton),
    button({.name = "Command9", .caption = "じかん", .x = 4080, .y = 5160, .width = 975}, Role::Time, sheetButton),
    button({.name = "Command10", .caption = "ホームページ", .x = 5160, .y = 5160, .width = 1455}, Role::HomePage, homeButton),
    button({.name = "Command3", .caption = "終わる", .x = 4320, .y = 5640, .width = 1215}, Role::Quit, sheetButton),
    level({.name = "Command4", .caption = "初級", .x = 120, .y = 6120}, aids::kBeginner),
    level({.name = "Command5", .caption = "中級", .x = 1200, .y = 6120}, aids::kIntermediate),
    level({.name = "Command7", .caption = "上級", .x = 120, .y = 6600}, aids::kAdvanced),
    nav({.name = "Command6", .caption = "ひき算に行く", .x = 2400, .y = 6240}, Sheet::Subtraction),
    nav({.name = "Command8", .caption = "たし算に行く", .x = 3720, .y = 6240}, Sheet::Addition),
    nav({.name = "Command13", .caption = "かけ算に行く", .x = 2400, .y = 6720}, Sheet::Multiplication),
    // clang-format on
};

}  // namespace

// Built on the first call and then returned by reference, so callers share one object. The buttons
// span takes its length from the array above, so a new row there needs no count here. Initialisers
// must keep the member order of DrillDesign, as C++ demands of designated ones. To check the
// height: the sixth row starts at 840 + 5 × 720 = 4440, and its mark label, raised by 120 and 735
// high, runs from 4320 to 5055, above the buttons at 5280.
const DrillDesign& subtractionDesign() {
    static const DrillDesign d{
        .sheet = Sheet::Subtraction,
        .window = {.name = "Form1", .caption = "引き算", .width = 7890, .height = 7920, .fill = sheetWindow},
        .computes = Operation::Subtract,
        .opensStudyTime = false,
        .revealStartsEnabled = false,
        .sign = "-",
        .sheetName = "ひき算",
        .headingCaption = "ロプタのひき算",
        .firstRowTop = 840,
        .left = {.x = 240, .width = 1095},
        .signLabel = {.x = 1320, .width = 375},
        .right = {.x = 1560, .width = 975},
        .equals = {.x = 2520, .width = 375},
        .answer = {.x = 2760, .width = 855},
        .mark = {.x = 3720, .width = 855},
        .correct = {.x = 4680, .width = 975},
        .boxPoints = 15.75,
        .operandsDisabled = false,
        .heading = {.x = 360, .y = 240, .width = 2775, .height = 375},
        .aidsTitle = {.x = 120, .y = 6000, .width = 3975, .height = 375},
        .marker = {.x = 5880, .y = 120, .width = 735, .height = 255},
        .navigationFrame = {.x = 4200, .y = 5880, .width = 1455, .height = 1815},
        .keypadFrame = {.x = 5760, .y = 2280, .width = 2055, .height = 2775},
        .navigationFrameFont = {},
        .keypadX = 5880,
        .keypadY = 2520,
        .firstKeyName = "Command17",
        .buttons = kSubtractionButtons,
    };
    return d;
}

// The one design that opens the study-time window. The first row's mark label starts at 600 - 120
// = 480, higher than the heading's lower edge at 120 + 375 = 495. They stay apart only sideways,
// as the heading ends at 480 + 2775 = 3255 and the marks start at 3360, so a wider heading would
// run into the first mark.
const DrillDesign& additionDesign() {
    static const DrillDesign d{
        .sheet = Sheet::Addition,
        .window = {.name = "Form2", .caption = "足し算", .width = 7500, .height = 7800, .fill = sheetWindow},
        .computes = Operation::Add,
        .opensStudyTime = true,
        .revealStartsEnabled = false,
        .sign = "+",
        .sheetName = "たし算",
        .headingCaption = "ロプタのたし算",
        .firstRowTop = 600,
        .left = {.x = 120, .width = 855},
        .signLabel = {.x = 960, .width = 375},
        .right = {.x = 1200, .width = 975},
        .equals = {.x = 2160, .width = 375},
        .answer = {.x = 2400, .width = 855},
        .mark = {.x = 3360, .width = 855},
        .correct = {.x = 4320, .width = 975},
        .boxPoints = 15.75,
        .operandsDisabled = false,
        .heading = {.x = 480, .y = 120, .width = 2775, .height = 375},
        .aidsTitle = {.x = 120, .y = 5400, .width = 3975, .height = 375},
        .marker = {.x = 5880, .y = 120, .width = 855, .height = 255},
        .navigationFrame = {.x = 2520, .y = 5880, .width = 1455, .height = 1815},
        .keypadFrame = {.x = 5400, .y = 2040, .width = 2055, .height = 2775},
        .navigationFrameFont = {},
        .keypadX = 5520,
        .keypadY = 2280,
        .firstKeyName = "Command17",
        .buttons = kAdditionButtons,
    };
    return d;
}

// The keypad's frame and its first key are placed by separate numbers, both measured from the
// window, so they must be moved together. Here the frame spans 5880 to 7935 and the keys 6000 to
// 6000 + 3 × 600 + 15 = 7815, which leaves 120 on either side. The navigation frame names kSmall
// because an empty font would give it the window's 12 points bold.
const DrillDesign& multiplicationDesign() {
    static const DrillDesign d{
        .sheet = Sheet::Multiplication,
        .window = {.name = "Form3",
                   .caption = "掛け算",
                   .width = 8040,
                   .height = 7500,
                   .fill = sheetWindow,
                   .font = {.pointSize = 12, .bold = true}},
        .computes = Operation::Multiply,
        .opensStudyTime = false,
        .revealStartsEnabled = false,
        .sign = "×",
        .sheetName = "かけ算",
        .headingCaption = "ロプタのかけ算",
        .firstRowTop = 600,
        .left = {.x = 120, .width = 735},
        .signLabel = {.x = 840, .width = 375},
        .right = {.x = 1320, .width = 735},
        .equals = {.x = 2040, .width = 375},
        .answer = {.x = 2400, .width = 1335},
        .mark = {.x = 3840, .width = 855},
        .correct = {.x = 4800, .width = 975},
        .boxPoints = 15.75,
        .operandsDisabled = false,
        .heading = {.x = 480, .y = 120, .width = 2775, .height = 375},
        .aidsTitle = {.x = 120, .y = 5280, .width = 3855, .height = 375},
        .marker = {.x = 5760, .y = 120, .width = 855, .height = 255},
        .navigationFrame = {.x = 2280, .y = 5760, .width = 1455, .height = 1695},
        .keypadFrame = {.x = 5880, .y = 2040, .width = 2055, .height = 2775},
        .navigationFrameFont = kSmall,
        .keypadX = 6000,
        .keypadY = 2280,
        .firstKeyName = "Command28",
        .buttons = kMultiplicationButtons,
    };
    return d;
}

// Three values here depend on each other. With computes empty, grade() does not enable the reveal
// button, so revealStartsEnabled must be true or the button would stay off. With operandsDisabled
// set, the child cannot type operands and fillOperands() refuses the window, so the level buttons
// are what fills the sheet. The boxes use 18 points instead of the 15.75 of the other drills, in
// the same height of 495.
const DrillDesign& divisionDesign() {
    static const DrillDesign d{
        .sheet = Sheet::Division,
        .window = {.name = "Form4", .caption = "割り算", .width = 8025, .height = 7290, .fill = sheetWindow},
        .computes = std::nullopt,
        .opensStudyTime = false,
        .revealStartsEnabled = true,
        .sign = "÷",
        .sheetName = "わり算",
        .headingCaption = "ロプタのわり算",
        .firstRowTop = 840,
        .left = {.x = 120, .width = 855},
        .signLabel = {.x = 960, .width = 375},
        .right = {.x = 1440, .width = 975},
        .equals = {.x = 2400, .width = 375},
        .answer = {.x = 2760, .width = 735},
        .mark = {.x = 3600, .width = 855},
        .correct = {.x = 4560, .width = 975},
        .boxPoints = 18,
        .operandsDisabled = true,
        .heading = {.x = 120, .y = 240, .width = 2775, .height = 375},
        .aidsTitle = {.x = 120, .y = 5640, .width = 3975, .height = 375},
        .marker = {.x = 6000, .y = 120, .width = 735, .height = 375},
        .navigationFrame = {.x = 2280, .y = 6000, .width = 2775, .height = 1215},
        .keypadFrame = {.x = 5760, .y = 2280, .width = 2055, .height = 2775},
        .navigationFrameFont = {},
        .keypadX = 5880,
        .keypadY = 2520,
        .firstKeyName = "Command28",
        .buttons = kDivisionButtons,
    };
    return d;
}

// The result points to a static object that lasts for the rest of the run and is not the caller's
// to delete. It must be tested before use, since the times table gives null. There is no default
// case, so a compiler that warns about unhandled enumerators can point here when Sheet gains a
// value.
const DrillDesign* designOf(Sheet sheet) {
    switch (sheet) {
    case Sheet::Subtraction: return &subtractionDesign();
    case Sheet::Addition: return &additionDesign();
    case Sheet::Multiplication: return &multiplicationDesign();
    case Sheet::Division: return &divisionDesign();
    case Sheet::TimesTable: break;
    }
    return nullptr;
}

// The span refers to a static array and stays valid after the return. Order matters, since
// keypadKeyName() derives a key's name from its index, and so do the captions: pressKey() inserts
// the caption itself as text and treats only "C" as a command. "C" spans two columns, so it is 2 ×
// 600 + 15 = 1215 wide and ends 1815 from the first key's left edge, level with the right edge of
// "3".
std::span<const KeypadKey> keypadKeys() {
    // clang-format off
    static constexpr KeypadKey keys[] = {
        {.caption = "1", .line = 0, .column = 0, .span = 1}, {.caption = "2", .line = 0, .column = 1, .span = 1},
        {.caption = "3", .line = 0, .column = 2, .span = 1}, {.caption = "4", .line = 1, .column = 0, .span = 1},
        {.caption = "5", .line = 1, .column = 1, .span = 1}, {.caption = "6", .line = 1, .column = 2, .span = 1},
        {.caption = "7", .line = 2, .column = 0, .span = 1}, {.caption = "8", .line = 2, .column = 1, .span = 1},
        {.caption = "9", .line = 2, .column = 2, .span = 1}, {.caption = "0", .line = 3, .column = 0, .span = 1},
        {.caption = "C", .line = 3, .column = 1, .span = 2},
    };
    // clang-format on
    return keys;
}

// The index counts keys in the order of keypadKeys(), not the digit shown: "4" has index 3 and
// becomes Command20, "0" has index 9 and becomes Command26, and "C" has index 10 and becomes
// Command27. Only index 0 depends on the design, because Command17 or Command28 may already belong
// to another button of the window.
QString keypadKeyName(const DrillDesign& design, int index) {
    return index == 0 ? QLatin1String(design.firstKeyName) : QStringLiteral("Command%1").arg(17 + index);
}

}  // namespace keisan::drill
