#include "DrillDesign.h"

#include "core/Sets.h"

namespace keisan::drill {
namespace {

using namespace keisan::colour;

constexpr ButtonRow button(const char* name, const char* caption, int x, int y, int w, Rgb fill, Role role,
                           FontSpec font = {}) {
    return {{name, Kind::Button, caption, x, y, w, 375, fill, {}, font}, role};
}
constexpr ButtonRow nav(const char* name, const char* caption, int x, int y, Sheet target, FontSpec font = {}) {
    ButtonRow b = button(name, caption, x, y, 1215, navigationButton, Role::Navigate, font);
    b.target = target;
    return b;
}
constexpr ButtonRow aid(const char* name, const char* caption, int x, int y, const aids::Aid& a, FontSpec font = {}) {
    ButtonRow b = button(name, caption, x, y, 975, sheetButton, Role::Aid, font);
    b.aid = &a;
    return b;
}
constexpr ButtonRow level(const char* name, const char* caption, int x, int y, const aids::Level& l) {
    ButtonRow b = button(name, caption, x, y, 975, sheetButton, Role::Level);
    b.level = &l;
    return b;
}

const ButtonRow kSubtractionButtons[] = {
    button("Command1", "さいてんする", 120, 5280, 1095, sheetButton, Role::Grade),
    button("Command2", "こたえあわせ", 1320, 5280, 1335, sheetButton, Role::Reveal),
    button("Command14", "リセット", 2760, 5280, 1095, sheetButton, Role::Reset),
    button("Command9", "じかん", 3960, 5280, 975, sheetButton, Role::Time),
    button("Command3", "終わる", 5040, 5280, 1095, sheetButton, Role::Quit),
    button("Command10", "ホームページ", 6240, 5280, 1455, homeButton, Role::HomePage),
    aid("Command4", "1桁", 360, 6600, aids::kSubtraction1),
    aid("Command7", "2桁", 1440, 6600, aids::kSubtraction2),
    aid("Command11", "3桁", 2520, 6600, aids::kSubtraction3),
    nav("Command5", "たし算に行く", 4320, 6120, Sheet::Addition),
    nav("Command6", "かけ算に行く", 4320, 6600, Sheet::Multiplication),
    nav("Command8", "わり算に行く", 4320, 7080, Sheet::Division),
};

const ButtonRow kAdditionButtons[] = {
    button("Command1", "さいてんする", 120, 4920, 1215, sheetButton, Role::Grade),
    button("Command2", "こたえあわせ", 1440, 4920, 1215, sheetButton, Role::Reveal),
    button("Command14", "リセット", 2760, 4920, 1215, sheetButton, Role::Reset),
    button("Command16", "じかん", 4080, 4920, 975, sheetButton, Role::Time),
    button("Command28", "ホームページ", 5160, 4920, 1455, homeButton, Role::HomePage),
    button("Command3", "終わる", 4080, 7320, 1215, sheetButton, Role::Quit),
    aid("Command4", "1桁-左", 120, 5880, aids::kOneDigitLeft),
    aid("Command5", "1桁-右", 1320, 5880, aids::kOneDigitRight),
    aid("Command7", "2桁-左", 120, 6360, aids::kTwoDigitLeftA),
    aid("Command9", "2桁-右", 1320, 6360, aids::kTwoDigitRightA),
    aid("Command8", "2桁-左", 120, 6840, aids::kTwoDigitLeftB),
    aid("Command10", "2桁-右", 1320, 6840, aids::kTwoDigitRightB),
    aid("Command11", "3桁-左", 120, 7320, aids::kThreeDigitLeft),
    aid("Command12", "3桁-右", 1320, 7320, aids::kThreeDigitRight),
    nav("Command6", "ひき算に行く", 2640, 6120, Sheet::Subtraction),
    nav("Command13", "かけ算に行く", 2640, 6600, Sheet::Multiplication),
    nav("Command15", "わり算に行く", 2640, 7080, Sheet::Division),
};

constexpr FontSpec kSmall{9};  // the multiplication window's own button font
const ButtonRow kMultiplicationButtons[] = {
    button("Command1", "さいてんする", 120, 4920, 1215, sheetButton, Role::Grade, kSmall),
    button("Command2", "こたえあわせ", 1440, 4920, 1215, sheetButton, Role::Reveal, kSmall),
    button("Command14", "リセット", 2760, 4920, 1215, sheetButton, Role::Reset, kSmall),
    button("Command16", "じかん", 4080, 4920, 975, sheetButton, Role::Time, kSmall),
    button("Command29", "ホームページ", 5160, 4920, 1695, homeButton, Role::HomePage),
    {{"Command17", Kind::Button, "九九", 4440, 5760, 975, 735, homeButton}, Role::Navigate, Sheet::TimesTable},
    button("Command3", "終わる", 4320, 6840, 1215, sheetButton, Role::Quit, kSmall),
    aid("Command4", "1桁-左", 120, 5760, aids::kOneDigitLeft, kSmall),
    aid("Command5", "1桁-右", 1200, 5760, aids::kOneDigitRight, kSmall),
    aid("Command7", "2桁-左", 120, 6120, aids::kTwoDigitLeftA, kSmall),
    aid("Command9", "2桁-右", 1200, 6120, aids::kTwoDigitRightA, kSmall),
    aid("Command8", "2桁-左", 120, 6480, aids::kTwoDigitLeftB, kSmall),
    aid("Command10", "2桁-右", 1200, 6480, aids::kTwoDigitRightB, kSmall),
    aid("Command11", "3桁-左", 120, 6840, aids::kThreeDigitLeft, kSmall),
    aid("Command12", "3桁-右", 1200, 6840, aids::kThreeDigitRight, kSmall),
    nav("Command6", "ひき算に行く", 2400, 6000, Sheet::Subtraction, kSmall),
    nav("Command13", "たし算に行く", 2400, 6480, Sheet::Addition, kSmall),
    nav("Command15", "わり算に行く", 2400, 6960, Sheet::Division, kSmall),
};

const ButtonRow kDivisionButtons[] = {
    button("Command1", "さいてんする", 120, 5160, 1215, sheetButton, Role::Grade),
    button("Command2", "こたえあわせ", 1440, 5160, 1215, sheetButton, Role::Reveal),
    button("Command14", "リセット", 2760, 5160, 1215, sheetButton, Role::Reset),
    button("Command9", "じかん", 4080, 5160, 975, sheetButton, Role::Time),
    button("Command10", "ホームページ", 5160, 5160, 1455, homeButton, Role::HomePage),
    button("Command3", "終わる", 4320, 5640, 1215, sheetButton, Role::Quit),
    level("Command4", "初級", 120, 6120, aids::kBeginner),
    level("Command5", "中級", 1200, 6120, aids::kIntermediate),
    level("Command7", "上級", 120, 6600, aids::kAdvanced),
    nav("Command6", "ひき算に行く", 2400, 6240, Sheet::Subtraction),
    nav("Command8", "たし算に行く", 3720, 6240, Sheet::Addition),
    nav("Command13", "かけ算に行く", 2400, 6720, Sheet::Multiplication),
};

}  // namespace

//                      window                                                         sum            sign  heading            y0
//                      left        sign       right       equals     answer      mark        correct     box pt  disabled
//                      Label5 / Label6 / Label7 / Frame1 / Frame2 places, Frame1 font, keypad origin, key "1"
const DrillDesign& subtractionDesign() {
    static const DrillDesign d{{"Form1", "引き算", 7890, 7920, sheetWindow, {}}, Sum::Subtract, "-", "ロプタのひき算", 840,
                               {240, 1095}, {1320, 375}, {1560, 975}, {2520, 375}, {2760, 855}, {3720, 855}, {4680, 975}, 15.75, false,
                               {360, 240, 2775, 375}, {120, 6000, 3975, 375}, {5880, 120, 735, 255},
                               {4200, 5880, 1455, 1815}, {5760, 2280, 2055, 2775}, {}, 5880, 2520, "Command17",
                               kSubtractionButtons};
    return d;
}

const DrillDesign& additionDesign() {
    static const DrillDesign d{{"Form2", "足し算", 7500, 7800, sheetWindow, {}}, Sum::Add, "+", "ロプタのたし算", 600,
                               {120, 855}, {960, 375}, {1200, 975}, {2160, 375}, {2400, 855}, {3360, 855}, {4320, 975}, 15.75, false,
                               {480, 120, 2775, 375}, {120, 5400, 3975, 375}, {5880, 120, 855, 255},
                               {2520, 5880, 1455, 1815}, {5400, 2040, 2055, 2775}, {}, 5520, 2280, "Command17",
                               kAdditionButtons};
    return d;
}

const DrillDesign& multiplicationDesign() {
    static const DrillDesign d{{"Form3", "掛け算", 8040, 7500, sheetWindow, {12, true}}, Sum::Multiply, "×", "ロプタのかけ算", 600,
                               {120, 735}, {840, 375}, {1320, 735}, {2040, 375}, {2400, 1335}, {3840, 855}, {4800, 975}, 15.75, false,
                               {480, 120, 2775, 375}, {120, 5280, 3855, 375}, {5760, 120, 855, 255},
                               {2280, 5760, 1455, 1695}, {5880, 2040, 2055, 2775}, kSmall, 6000, 2280, "Command28",
                               kMultiplicationButtons};
    return d;
}

const DrillDesign& divisionDesign() {
    static const DrillDesign d{{"Form4", "割り算", 8025, 7290, sheetWindow, {}}, Sum::Divide, "÷", "ロプタのわり算", 840,
                               {120, 855}, {960, 375}, {1440, 975}, {2400, 375}, {2760, 735}, {3600, 855}, {4560, 975}, 18, true,
                               {120, 240, 2775, 375}, {120, 5640, 3975, 375}, {6000, 120, 735, 375},
                               {2280, 6000, 2775, 1215}, {5760, 2280, 2055, 2775}, {}, 5880, 2520, "Command28",
                               kDivisionButtons};
    return d;
}

}  // namespace keisan::drill
