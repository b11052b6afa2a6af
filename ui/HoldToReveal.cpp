// SPDX-License-Identifier: GPL-3.0-or-later
#include "HoldToReveal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QWindow>

namespace keisan {

HoldToReveal::HoldToReveal(QAbstractButton* button, QList<QWidget*> revealed)
    : QObject(button), button_(button), revealed_(std::move(revealed)) {
    button->installEventFilter(this);
}

void HoldToReveal::begin() {
    if (window_) return;  // a second mouse button on the same hold
    window_ = button_->window();
    for (QWidget* w : std::as_const(revealed_)) w->setVisible(true);
    // For the length of the hold only, every event of the program passes here: the
    // release may land on another window (a dialog that opened meanwhile), and what
    // takes the input away may be any window.
    QCoreApplication::instance()->installEventFilter(this);
}

void HoldToReveal::end(bool released) {
    if (!window_) return;
    window_ = nullptr;
    QCoreApplication::instance()->removeEventFilter(this);
    for (QWidget* w : std::as_const(revealed_)) w->setVisible(false);
    if (!released && button_->isDown()) button_->setDown(false);
}

bool HoldToReveal::endsTheHold(QObject* watched, const QEvent* event) const {
    const bool ownWindow =
        watched == window_ || (window_ && window_->windowHandle() && watched == window_->windowHandle());
    switch (event->type()) {
    case QEvent::MouseButtonRelease: return true;  // wherever it lands
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A press in another window (a popup, a dialog) has the mouse there now. One in
        // this window is the holding press, or another button of the same hold, passed
        // on to the button's parents when the button takes no such press.
        return watched->isWidgetType() && static_cast<const QWidget*>(watched)->window() != window_;
    case QEvent::Show: {
        // A popup (a menu, a list) takes the mouse and the keys as it opens.
        const auto* w = qobject_cast<const QWidget*>(watched);
        return w && w->isWindow() && w->windowType() == Qt::Popup;
    }
    case QEvent::WindowBlocked:  // a modal dialog opened over the window
    case QEvent::WindowDeactivate:
    case QEvent::Hide: return ownWindow || watched == button_;
    case QEvent::WindowStateChange: return ownWindow && window_->isMinimized();
    case QEvent::EnabledChange: return watched == button_ && !button_->isEnabled();
    case QEvent::ApplicationDeactivate: return true;
    default: return false;
    }
}

bool HoldToReveal::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (window_) {
        if (endsTheHold(watched, event)) end(type == QEvent::MouseButtonRelease);
    } else if (watched == button_ && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)) {
        // A filter sees presses on a disabled button too; those reveal nothing.
        if (button_->isEnabled() && button_->isVisible()) begin();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace keisan
