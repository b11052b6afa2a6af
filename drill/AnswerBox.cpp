// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnswerBox.h"

#include <QMouseEvent>

namespace keisan::drill {

void AnswerBox::mousePressEvent(QMouseEvent* event) {
    leftPressed_ = event->button() == Qt::LeftButton;
    SheetBox::mousePressEvent(event);
}

// A click: the left button pressed and released on the box.
void AnswerBox::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        leftPressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) leftPressed_ = false;
    SheetBox::mouseReleaseEvent(event);
    if (click) Q_EMIT clicked();
}

}  // namespace keisan::drill
