// SPDX-License-Identifier: GPL-3.0-or-later
#include "HoldToReveal.h"

#include <QAbstractButton>
#include <QEvent>

namespace keisan {

HoldToReveal::HoldToReveal(QAbstractButton* button, QList<QWidget*> revealed)
    : QObject(button), button_(button), revealed_(std::move(revealed)) {
    button->installEventFilter(this);
}

bool HoldToReveal::eventFilter(QObject* watched, QEvent* event) {
    if (watched == button_) {
        const auto type = event->type();
        // A filter sees presses on a disabled button too; those reveal nothing.
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && button_->isEnabled()) {
            for (QWidget* w : std::as_const(revealed_)) w->setVisible(true);
        } else if (type == QEvent::MouseButtonRelease) {
            for (QWidget* w : std::as_const(revealed_)) w->setVisible(false);
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace keisan
