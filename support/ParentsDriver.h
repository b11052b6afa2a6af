// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parents' window "おうちの人へ" driven as a parent drives it: opened from a sheet window
// by Ctrl+Shift+K or the right-click menu, clicked (through the X server on X) and typed
// into; its にがて read by what the rows show, its buttons found by kind, and the
// confirmation of 記録を消す. A family's program puts it over a real record: the sheet
// windows a child answers and the parents' window over the same record file, the sheets
// graded at a time the test sets.

#include "Program.h"
#include "core/Facts.h"
#include "records/module/ParentsWindow.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <utility>

class QDialog;
class QLineEdit;
class QPushButton;

namespace keisan::records {
class CheckPanel;
}

namespace keisan::support {

// A parent's left click on a control, or at a point of a widget: through the X server on
// X, as Qt's own events to the widget elsewhere; the events it brings handled after it.
void click(QWidget* control);
void clickAt(QWidget* widget, QPoint at);
// A click into a box and the text typed over what it holds; a text beyond ASCII comes as
// an input method commits it.
void typeInto(QLineEdit* box, const QString& text);

enum class ParentsWay {
    Shortcut,  // Ctrl+Shift+K
    Menu,      // the right-click menu's おうちの人へ...
};
// Opens the parents' window from a sheet window as a parent does and waits until it is
// on the screen; null when it does not come. The window is the records module's, built
// from the library of the window's code that support links too.
records::ParentsWindow* openParentsWindow(QWidget* sheet, ParentsWay way = ParentsWay::Shortcut);
// The parents' window shown now, if any.
QWidget* shownParentsWindow();

// The facts due in the window's にがて, as it shows them, sorted.
QStringList dueFacts(const records::ParentsWindow& parents);
// A button of the にがて of a kind (reviewFill, reviewPrint) once the layout shows it,
// scrolled into the window's view; null where the kind has none.
QPushButton* reviewButton(const records::ParentsWindow& parents, FactKind kind, const char* name);
// What the にがて's last button said; what it says when nothing is due (empty while
// something is).
QString reviewSaid(const records::ParentsWindow& parents);
QString nothingDue(const records::ParentsWindow& parents);

// The 検定表's panel, scrolled into the window's view.
records::CheckPanel* checkPanel(const records::ParentsWindow& parents);

// "記録を消す", and its confirmation once a click on it has opened it (null when none
// opened); the confirmation's box for the child's name, and its buttons.
QPushButton* deleteButton(const records::ParentsWindow& parents);
QDialog* askToDelete(records::ParentsWindow& parents);
QLineEdit* confirmName(const QDialog* confirmation);
QPushButton* confirmDelete(const QDialog* confirmation);
QPushButton* cancelDelete(const QDialog* confirmation);

// The program over the record file that XDG_DATA_HOME holds now, with the parents'
// window opened over its first sheet window as a parent opens it and recording turned on
// there with a click; its sheets are kept as graded at `now`.
struct Family : Program {
    explicit Family(ParentsWay way = ParentsWay::Shortcut);
    // The module keeps the window, over this program's record: it goes first.
    ~Family();

    QPointer<records::ParentsWindow> parents;  // null when it did not open
    QDateTime now;

    // A click on any button, the parents' window's too, as clickButton gives it.
    using Program::click;
    void click(QAbstractButton* button) { clickButton(button); }
    // To a sheet window, from whichever window is active: the sheet window first.
    void goTo(Sheet to);
    // The operands of the rows, from the first up to the first without any.
    QList<std::pair<QString, QString>> shown() const;
    // Sheets of the open drill window, six rows each, typed and graded: the missed facts
    // answered one more than the product, the known ones right.
    void multiply(const QList<std::pair<QString, QString>>& missed, const QList<std::pair<QString, QString>>& known);

    // A morning: the day's time, and the parents' window come back to.
    void morning(const QDate& day);
    // The parents' window active, its にがて shown.
    void backToParents();
};

}  // namespace keisan::support
