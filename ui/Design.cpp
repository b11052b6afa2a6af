// SPDX-License-Identifier: GPL-3.0-or-later
#include "Design.h"

#include "FittedLabel.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <string>

namespace keisan {
namespace {

// Sets the colours in one palette change, and none where the widget already shows
// them (a sign label on a window of its own fill).
void setColours(QWidget* w, std::initializer_list<std::pair<QPalette::ColorRole, std::optional<Rgb>>> colours) {
    QPalette p = w->palette();
    // A role without a colour is skipped, so it keeps what the widget inherits from its parent or
    // style.
    for (const auto& [role, colour] : colours) {
        if (colour) p.setColor(QPalette::All, role, colour->color());
    }
    if (p != w->palette()) w->setPalette(p);
}

}  // namespace

SheetBox::SheetBox(QWidget* parent, bool keepsSelection) : QLineEdit(parent), keepsSelection_(keepsSelection) {
    // Both signals lead to follow, so text set by any caller is handled without that caller
    // knowing about kept carets.
    connect(this, &QLineEdit::textChanged, this, &SheetBox::follow);
    connect(this, &QLineEdit::cursorPositionChanged, this, &SheetBox::follow);
}

// With nothing selected, QLineEdit gives a selection start of -1 and a length of 0, which
// restoreCaret takes as a caret alone.
SheetBox::Caret SheetBox::caret() const { return {cursorPosition(), selectionStart(), selectionLength()}; }

// The caret at the start shows the start: a line edit scrolls only as far as its caret.
void SheetBox::showStart(const Caret& kept) {
    kept_ = true;
    keptCaret_ = kept;
    // setCursorPosition emits cursorPositionChanged; without this flag follow would run again and
    // overwrite the kept caret with position 0.
    moving_ = true;
    setCursorPosition(0);
    moving_ = false;
}

// Does nothing unless showStart has put a caret aside, and uses that caret up, so a second call
// leaves the caret alone.
void SheetBox::restoreCaret() {
    if (!kept_) return;
    kept_ = false;
    const int length = int(text().size());
    const Caret& c = keptCaret_;
    moving_ = true;
    // The text may have changed since the caret was kept. A selection from 1 of length 3 comes
    // back in "12345" (4 <= 5), but not in "12", where only the caret returns, at 2 at most.
    if (c.selectionLength > 0 && c.selectionStart >= 0 && c.selectionStart + c.selectionLength <= length) {
        // The selection the way it was made, caret end included.
        if (c.position == c.selectionStart)
            setSelection(c.selectionStart + c.selectionLength, -c.selectionLength);
        else
            setSelection(c.selectionStart, c.selectionLength);
    } else {
        setCursorPosition(std::min(c.position, length));
    }
    moving_ = false;
}

// Written while it has no focus (setText puts the caret at the end), the box keeps the
// caret that the line edit gave it and shows its start again.
void SheetBox::follow() {
    if (moving_ || hasFocus() || ownMenuOpen()) return;
    showStart(caret());
}

// The box's own edit menu acts on its selection: that stays in place while it is open.
bool SheetBox::ownMenuOpen() const {
    const QWidget* popup = QApplication::activePopupWidget();
    return popup && popup->parentWidget() == this;
}

void SheetBox::focusInEvent(QFocusEvent* event) {
    // Restored before the base handler, so that a select-all it makes when focus arrives by Tab
    // has the last word.
    restoreCaret();
    QLineEdit::focusInEvent(event);
}

void SheetBox::focusOutEvent(QFocusEvent* event) {
    // Read before the base handler runs, because afterwards the selection may be gone.
    const Caret before = caret();
    // The box no longer has the focus here, so a signal from the base handler would let follow
    // move the caret to 0 before its position is read below.
    moving_ = true;
    QLineEdit::focusOutEvent(event);  // a plain line edit drops its selection here
    moving_ = false;
    // Nothing is put aside in this case, so the returning focus finds the live caret and selection
    // as they are.
    if (ownMenuOpen()) return;
    showStart(keepsSelection_ ? before : caret());
}

// The casts below are unchecked: own must really be a SheetBox for a Box row and a QPushButton for
// a Button row.
QWidget* buildControl(QWidget* parent, const ControlRow& row, QWidget* own) {
    const QString caption = QString::fromUtf8(row.caption);
    QWidget* w = own;
    switch (row.kind) {
    case Kind::Label: {
        auto* label = new FittedLabel(caption, parent);
        label->setAlignment(row.align | Qt::AlignVCenter);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(row.wrap);
        label->setAutoFillBackground(row.fill.has_value());
        setColours(label, {{QPalette::Window, row.fill}, {QPalette::WindowText, row.text}});
        if (row.border) {
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
            label->setLineWidth(1);
        }
        w = label;
        break;
    }
    case Kind::Box: {
        auto* box = own ? static_cast<SheetBox*>(own) : new SheetBox(parent);
        box->setAlignment(row.align | Qt::AlignVCenter);
        // An unfocused box reacts to this through follow: the caret after the last character is
        // kept and the start is shown.
        box->setText(caption);
        if (row.fill) {
            QPalette p = box->palette();
            p.setColor(QPalette::All, QPalette::Base, row.fill->color());
            // Text on a dark fill stays readable when the box is disabled.
            p.setColor(QPalette::Disabled, QPalette::Text, QColor(230, 230, 230));
            box->setPalette(p);
        }
        w = box;
        break;
    }
    case Kind::Button: {
        auto* button = own ? static_cast<QPushButton*>(own) : new QPushButton(parent);
        button->setText(caption);
        // In a dialog, push buttons are auto-default at first, and Enter could then press one that
        // merely has the focus.
        button->setAutoDefault(false);
        setColours(button, {{QPalette::Button, row.fill}});
        w = button;
        break;
    }
    case Kind::Frame: {
        auto* frame = new QGroupBox(caption, parent);
        w = frame;
        break;
    }
    }
    // A widget from the caller may have had no parent. setParent also hides the widget, so it has
    // to come before setVisible.
    if (own) w->setParent(parent);
    w->setObjectName(QString::fromLatin1(row.name));
    // A size of 0 means the row names no font, and the control goes on inheriting its parent's.
    if (row.font.pointSize > 0) w->setFont(japaneseFont(row.font));
    w->setGeometry(twips(row.x), twips(row.y), twips(row.width), twips(row.height));
    w->setEnabled(row.enabled);
    if (row.kind == Kind::Frame) w->lower();
    w->setVisible(row.visible);
    return w;
}

namespace {

QList<QWidget*> buildRows(QWidget* parent, ControlRow row, int count, int y0, int pitch,
                          const std::function<std::string(int)>& nameOf, const std::function<QWidget*()>& make) {
    QList<QWidget*> built;
    // Saved first, because row.y is overwritten on each pass. With an offset of 30, y0 600 and
    // pitch 400, row 2 lands at 600 + 800 + 30 = 1430 twips.
    const int offset = row.y;
    for (int i = 0; i < count; ++i) {
        const std::string name = nameOf(i);
        // The pointer is good only for this pass; buildControl copies the name into the objectName
        // before the string goes.
        row.name = name.c_str();
        row.y = y0 + pitch * i + offset;
        built.append(buildControl(parent, row, make ? make() : nullptr));
    }
    return built;
}

}  // namespace

QList<QWidget*> buildColumn(QWidget* parent, ControlRow prototype, int count, int y0, int pitch,
                            const std::function<QWidget*()>& make) {
    const std::string base = prototype.name;
    return buildRows(
        parent, prototype, count, y0, pitch, [&](int i) { return base + "(" + std::to_string(i) + ")"; }, make);
}

QList<QWidget*> buildNumberedColumn(QWidget* parent, ControlRow prototype, int firstNumber, int count, int y0,
                                    int pitch, const std::function<QWidget*()>& make) {
    const std::string base = prototype.name;
    // firstNumber 3 with count 6 gives the suffixes 3 to 8, while positions still count from 0, so
    // the first control stands at y0 plus its offset.
    return buildRows(
        parent, prototype, count, y0, pitch, [&](int i) { return base + std::to_string(firstNumber + i); }, make);
}

void applyWindowDesign(QWidget* window, const WindowRow& row) {
    window->setObjectName(QString::fromLatin1(row.name));
    window->setWindowTitle(QString::fromUtf8(row.caption));
    // Only the size is set; the window's position on the screen is left alone.
    window->resize(twips(row.width), twips(row.height));
    window->setAutoFillBackground(true);
    setColours(window, {{QPalette::Window, row.fill}});
    if (row.font.pointSize > 0) window->setFont(japaneseFont(row.font));
}

void setUpRowBoxes(int row, QWidget* left, QWidget* right, QWidget* answer) {
    const auto name = [row](const char* role) {
        // Rows count from 0 in the code and from 1 when spoken: row 2 is read as "3行目".
        return QStringLiteral("%1行目の%2").arg(row + 1).arg(QString::fromUtf8(role));
    };
    for (QWidget* operand : {left, right}) {
        // A click still gives an operand box the focus; only the keyboard's Tab passes it by.
        operand->setFocusPolicy(Qt::ClickFocus);
        operand->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    left->setAccessibleName(name("左の数"));
    right->setAccessibleName(name("右の数"));
    answer->setAccessibleName(name("こたえ"));
}

}  // namespace keisan
