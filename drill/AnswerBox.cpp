// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnswerBox.h"

#include <QMouseEvent>

namespace keisan::drill {

void AnswerBox::focusOutEvent(QFocusEvent* event) {
    const int start = selectionStart();
    const int length = selectionLength();
    const bool caretAtStart = cursorPosition() == start;
    QLineEdit::focusOutEvent(event);
    if (length > 0) {
        // Put the selection back the way it was made, caret end included.
        if (caretAtStart)
            setSelection(start + length, -length);
        else
            setSelection(start, length);
    }
}

void AnswerBox::mousePressEvent(QMouseEvent* event) {
    leftPressed_ = event->button() == Qt::LeftButton;
    QLineEdit::mousePressEvent(event);
}

// A click: the left button pressed and released on the box.
void AnswerBox::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        leftPressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) leftPressed_ = false;
    QLineEdit::mouseReleaseEvent(event);
    if (click) Q_EMIT clicked();
}

}  // namespace keisan::drill
