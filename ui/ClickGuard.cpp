// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClickGuard.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

#include <cmath>

namespace keisan {

bool continuesBurst(qint64 sinceBefore, QPointF movedBy) {
    const QStyleHints* hints = QGuiApplication::styleHints();
    const qreal distance = hints->mouseDoubleClickDistance();
    return sinceBefore >= 0 && sinceBefore < hints->mouseDoubleClickInterval() && std::abs(movedBy.x()) <= distance &&
           std::abs(movedBy.y()) <= distance;
}

ClickGuard::ClickGuard(QObject* parent) : QObject(parent) { QCoreApplication::instance()->installEventFilter(this); }

void ClickGuard::arm() {
    armed_ = last_;
    isArmed_ = armed_.button != Qt::NoButton;
}

bool ClickGuard::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (swallowing_ != Qt::NoButton) {
        // The window and then the widget see the same press, then its double click and
        // its release; all of it goes. A press of its own ends the swallowing, should
        // that release never come.
        if (type != QEvent::MouseButtonPress || mouse->timestamp() == last_.timestamp) {
            if (type == QEvent::MouseButtonRelease && !(mouse->buttons() & swallowing_)) swallowing_ = Qt::NoButton;
            return true;
        }
        swallowing_ = Qt::NoButton;
    }
    if (type != QEvent::MouseButtonPress) return QObject::eventFilter(watched, event);
    if (mouse->timestamp() == last_.timestamp && mouse->button() == last_.button && mouse->globalPosition() == last_.at)
        return QObject::eventFilter(watched, event);  // the same press, now at the widget
    const Press press{mouse->timestamp(), mouse->globalPosition(), mouse->button()};
    last_ = press;
    if (!isArmed_) return QObject::eventFilter(watched, event);
    const bool continues = press.button == armed_.button && press.timestamp >= armed_.timestamp &&
                           continuesBurst(qint64(press.timestamp - armed_.timestamp), press.at - armed_.at);
    if (!continues) {
        isArmed_ = false;
        return QObject::eventFilter(watched, event);
    }
    armed_ = press;  // the next press of the burst is measured from this one
    swallowing_ = press.button;
    return true;
}

}  // namespace keisan
