// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The design of a drill window as data: one table per window, read by the one
// drill window class. Everything in which the four windows differ is here.

#include "core/NumericText.h"
#include "core/Sheet.h"
#include "ui/Design.h"
#include "ui/SheetButtons.h"

#include <optional>
#include <span>

namespace keisan::aids {
struct Aid;
struct Level;
}  // namespace keisan::aids

namespace keisan::drill {

// Where a column of the sheet lies.
struct Span {
    int x, width;  // twips
};

struct Place {
    int x, y, width, height;  // twips
};

struct DrillDesign {
    Sheet sheet;
    WindowRow window;
    // What grading works out for a row before it marks it, enabling the reveal and
    // beeping at a wrong row; none: the level buttons write the correct answers, and
    // grading only marks, in silence.
    std::optional<Operation> computes;
    bool opensStudyTime;       // opening the window brings the study-time window
    bool revealStartsEnabled;  // else the Load step disables it
    const char* sign;
    const char* sheetName;  // as a printed sheet's file is named: "たし算"
    const char* headingCaption;
    int firstRowTop;
    Span left, signLabel, right, equals, answer, mark, correct;
    double boxPoints;  // operand and answer boxes
    bool operandsDisabled;
    // The window's heading (Label5), the parents' aids title (Label6), the marker that
    // holds the number of the box the keypad writes to (Label7), the navigation frame
    // "移動" (Frame1) and the keypad's frame (Frame2).
    Place heading, aidsTitle, marker, navigationFrame, keypadFrame;
    FontSpec navigationFrameFont;  // pointSize 0: the window font
    int keypadX, keypadY;          // the first key's place
    const char* firstKeyName;      // the key "1"; the others are Command18 to Command27
    std::span<const ButtonRow> buttons;
};

const DrillDesign& subtractionDesign();     // Form1
const DrillDesign& additionDesign();        // Form2
const DrillDesign& multiplicationDesign();  // Form3
const DrillDesign& divisionDesign();        // Form4

// The design of a sheet's drill window; null for the times table, which is no drill.
const DrillDesign* designOf(Sheet sheet);

// The keypad: each key's caption and its place on the grid (line, column) and how many
// columns it spans, in the order the keys are made. The first key takes its design's
// name (firstKeyName); the others are Command18 on.
struct KeypadKey {
    const char* caption;
    int line, column, span;
};
std::span<const KeypadKey> keypadKeys();
constexpr int kKeypadPitch = 600;  // keys of 615 overlap their neighbours by 15
// The design name of the keypad's key at an index of keypadKeys().
QString keypadKeyName(const DrillDesign& design, int index);

}  // namespace keisan::drill
