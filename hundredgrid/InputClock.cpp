// SPDX-License-Identifier: GPL-3.0-or-later
#include "InputClock.h"

#include <QInputEvent>

namespace keisan::hundredgrid {

InputClock::InputClock(QObject* parent) : QObject(parent) {
    steady_.start();
    lastSteady_ = steady_.elapsed();
}

qint64 InputClock::now() const { return lastEvent_ + (steady_.elapsed() - lastSteady_); }

bool InputClock::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchEnd: {
        // An event made without a time (a test's synthetic key) is timed by the steady
        // clock instead.
        const ulong stamp = static_cast<QInputEvent*>(event)->timestamp();
        const qint64 steady = steady_.elapsed();
        lastEvent_ = stamp != 0 ? qint64(stamp) : now();
        lastSteady_ = steady;
        break;
    }
    default: break;
    }
    return false;
}

}  // namespace keisan::hundredgrid
