#pragma once
// The design of a drill window as data: one table per window, read by the one
// drill window class. Everything in which the four windows differ is here.

#include "ui/Design.h"
#include "ui/WindowSet.h"

#include <span>

namespace keisan::aids {
struct Aid;
struct Level;
}  // namespace keisan::aids

namespace keisan::drill {

enum class Sum { Subtract, Add, Multiply, Divide };

enum class Role { Grade, Reveal, Reset, Time, Quit, HomePage, Navigate, Aid, Level };

struct ButtonRow {
    ControlRow control;
    Role role;
    Sheet target = Sheet::TimesTable;      // Navigate
    const aids::Aid* aid = nullptr;        // Aid
    const aids::Level* level = nullptr;    // Level
};

struct Column {
    int x, width;  // twips
};

struct Place {
    int x, y, width, height;  // twips
};

struct DrillDesign {
    WindowRow window;
    Sum sum;
    const char* sign;
    const char* heading;
    int y0;  // top of row 0
    Column left, signLabel, right, equals, answer, mark, correct;
    double boxPoints;  // operand and answer boxes
    bool operandsDisabled;
    Place label5, label6, label7, frame1, frame2;
    FontSpec frame1Font;  // pointSize 0: the window font
    int keypadX, keypadY;
    const char* keyOneName;  // the other keys are Command18 to Command27
    std::span<const ButtonRow> buttons;
};

const DrillDesign& subtractionDesign();     // Form1
const DrillDesign& additionDesign();        // Form2
const DrillDesign& multiplicationDesign();  // Form3
const DrillDesign& divisionDesign();        // Form4

}  // namespace keisan::drill
