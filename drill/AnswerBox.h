#pragma once
// An answer box of a drill sheet. It keeps its caret and selection while another
// control (a keypad key) has the focus, so that a key replaces what the child
// selected or inserts where the caret stood; QLineEdit alone drops the selection
// on losing the focus. A mouse press on it is reported, for the keypad's marker.

#include <QLineEdit>

namespace keisan::drill {

class AnswerBox final : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

Q_SIGNALS:
    void clicked();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace keisan::drill
