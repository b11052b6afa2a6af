// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows are described as tables of design rows, in twips, and built by one function.
// A row names a control (its objectName), its kind, caption, place and size, colours,
// font and alignment, as a window's design lists them.

#include "ui/WindowSet.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <QList>

#include <array>
#include <functional>
#include <optional>
#include <span>

class QPushButton;
class QWidget;

namespace keisan::aids {
struct Aid;
struct Level;
}  // namespace keisan::aids

namespace keisan {

constexpr int kTwipsPerPixel = 15;
int twips(int value);  // twips to device-independent pixels

// Colours of the designs.
struct Rgb {
    int r = 0, g = 0, b = 0;
    QColor color() const { return QColor(r, g, b); }
};
namespace colour {
constexpr Rgb sheetWindow{192, 192, 255};
constexpr Rgb mark{128, 255, 128};
constexpr Rgb markText{255, 0, 0};
constexpr Rgb heading{128, 255, 128};
constexpr Rgb aidsTitle{255, 128, 128};
constexpr Rgb sheetButton{255, 224, 192};
constexpr Rgb navigationButton{255, 192, 192};
constexpr Rgb homeButton{192, 255, 255};
constexpr Rgb key{255, 255, 128};
constexpr Rgb disabledOperand{0, 0, 192};
}  // namespace colour

// A font of the designs: the Japanese proportional Gothic face at a point size.
// pointSize 0 means "the container's font".
struct FontSpec {
    double pointSize = 0;
    bool bold = false;
    bool italic = false;
};
QFont japaneseFont(const FontSpec& wanted);

enum class Kind { Label, Box, Button, Frame };

struct ControlRow {
    const char* name = "";
    Kind kind = Kind::Label;
    const char* caption = "";
    int x = 0, y = 0, width = 0, height = 0;  // twips
    std::optional<Rgb> fill{};
    std::optional<Rgb> text{};
    FontSpec font{};
    Qt::Alignment align = Qt::AlignLeft;
    bool border = false;
    bool wrap = false;  // a label's caption that its design writes on two lines
    bool visible = true;
    bool enabled = true;
};

// Makes the control of a row as a child of parent: a QLabel, a QLineEdit, a
// QPushButton or a QGroupBox, named, placed and styled. Frames are put behind
// their siblings. The caller may pass its own widget for a Box or Button row
// (a subclass), which is then styled in the same way.
QWidget* buildControl(QWidget* parent, const ControlRow& row, QWidget* own = nullptr);

// Builds one control per row of a sheet from a prototype row whose name is the
// array's name and whose y is the offset from the row's top: "Text1(0)" to
// "Text1(count-1)" at y0, y0 + pitch, ... The controls come back in row order.
// With `make`, each control is first created by it (a Box or Button subclass).
QList<QWidget*> buildColumn(QWidget* parent, ControlRow prototype, int count, int y0, int pitch,
                            const std::function<QWidget*()>& make = {});
// The same for controls named by number instead of index: "Text3" to "Text8".
QList<QWidget*> buildNumberedColumn(QWidget* parent, ControlRow prototype, int firstNumber, int count, int y0,
                                    int pitch, const std::function<QWidget*()>& make = {});

// The texts of a column of controls, and the same written back.
template <std::size_t N, typename T>
std::array<QString, N> textsOf(const std::array<T*, N>& controls) {
    std::array<QString, N> texts;
    for (std::size_t i = 0; i < N; ++i) texts[i] = controls[i]->text();
    return texts;
}
template <std::size_t N, typename T>
void setTexts(const std::array<T*, N>& controls, const std::array<QString, N>& texts) {
    for (std::size_t i = 0; i < N; ++i) controls[i]->setText(texts[i]);
}

// What a button of a sheet window does when clicked.
enum class Role { Grade, Reveal, Reset, Questions, Time, Quit, HomePage, Navigate, Aid, Level };

struct ButtonRow {
    ControlRow control;
    Role role;
    Sheet target = Sheet::TimesTable;    // Navigate
    const aids::Aid* aid = nullptr;      // Aid
    const aids::Level* level = nullptr;  // Level
};

// What a sheet window does on the roles that are its own; a role it leaves empty it
// does not have.
struct SheetActions {
    std::function<void()> grade{}, reset{}, questions{};
    std::function<void(const aids::Aid&)> aid{};
    std::function<void(const aids::Level&)> level{};
};

// Builds a sheet window's buttons from their rows and connects each by its role: to the
// window's actions, to the window set (time, quit, home page, navigation), or, for the
// reveal button, to hold-to-reveal of the given labels; that button is returned. Only
// the home-page button keeps a button's focus policy; the others take the focus when
// clicked and are no Tab stops.
QPushButton* buildButtons(QWidget* window, std::span<const ButtonRow> rows, WindowSet& windows,
                          const SheetActions& actions, const QList<QWidget*>& revealed);

template <typename T, std::size_t N>
std::array<T*, N> asArray(const QList<QWidget*>& widgets) {
    std::array<T*, N> a{};
    for (std::size_t i = 0; i < N && i < std::size_t(widgets.size()); ++i)
        a[i] = static_cast<T*>(widgets[qsizetype(i)]);
    return a;
}

// A top-level design window: its objectName, caption, client size, fill and font.
struct WindowRow {
    const char* name = "";
    const char* caption = "";
    int width = 0, height = 0;  // client area, twips
    Rgb fill{};
    FontSpec font{};
};
void applyWindowDesign(QWidget* window, const WindowRow& row);

// The boxes of one sheet row. The operand boxes are no Tab stops (Tab moves between
// the answer boxes) and take plain digits with the input method off. Each box gets the
// name a screen reader says for it, "3行目のこたえ" (row 3's answer); labels and buttons
// are read by their own text.
void setUpRowBoxes(int row, QWidget* left, QWidget* right, QWidget* answer);

// Once it exists: the program's look (buttons drawn flat in their own fill, the
// palette's Button colour, plain text boxes and frames, over Fusion or over the style
// named), the interface font, and no quitting when the last window hides: the program
// ends only through the window set.
void setUpApplication(const QString& style = {});

// Window flags of a window without system menu or minimise, maximise and close boxes.
Qt::WindowFlags captionOnlyFlags();

// Places a window's client area centred on the primary screen, or at a screen place in twips.
void placeCentred(QWidget* window);
void placeAt(QWidget* window, int xTwips, int yTwips);

}  // namespace keisan
