// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows are described as tables of design rows, in twips, and built by one function.
// A row names a control (its objectName), its kind, caption, place and size, colours,
// font and alignment, as a window's design lists them.

#include "ui/Look.h"

#include <QLineEdit>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace keisan {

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

// A text box of a sheet. While it has the focus it is a plain line edit: the text
// scrolls with the caret as one types. Without the focus it shows the start of its
// text, whoever wrote it (the keyboard, an aid, a level, the program), so that a number
// longer than its box reads from its first digit: "100000" as "10000", never "00000".
// Its caret is kept aside meanwhile, where the line edit would have it, and comes back
// with the focus; a box that keeps its selection (an answer box, for the keypad) keeps
// that too, where a plain line edit drops it on losing the focus.
class SheetBox : public QLineEdit {
public:
    explicit SheetBox(QWidget* parent = nullptr, bool keepsSelection = false);

    // Puts the kept caret and selection back without the focus, so that an edit made
    // now lands where the caret stood; a change of the text shows the start again.
    void restoreCaret();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Caret {
        int position = 0;
        int selectionStart = -1;
        int selectionLength = 0;
    };
    Caret caret() const;
    void showStart(const Caret& kept);
    void follow();  // the text or caret changed
    bool ownMenuOpen() const;

    bool keepsSelection_;
    bool kept_ = false;
    bool moving_ = false;  // the box moves its own caret
    Caret keptCaret_;
};

// Makes the control of a row as a child of parent: a QLabel, a SheetBox, a
// QPushButton or a QGroupBox, named, placed and styled. Frames are put behind
// their siblings. The caller may pass its own widget for a Box or Button row
// (a subclass of SheetBox or QPushButton), which is then styled in the same way.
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

}  // namespace keisan
