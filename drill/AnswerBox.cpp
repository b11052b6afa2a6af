#include "AnswerBox.h"

namespace keisan::drill {

void AnswerBox::focusOutEvent(QFocusEvent* event) {
    const int start = selectionStart();
    const int length = selectionLength();
    const bool caretAtStart = cursorPosition() == start;
    QLineEdit::focusOutEvent(event);
    if (length > 0) {
        // Put the selection back the way it was made, caret end included.
        if (caretAtStart) setSelection(start + length, -length);
        else setSelection(start, length);
    }
}

void AnswerBox::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    Q_EMIT clicked();
}

}  // namespace keisan::drill
