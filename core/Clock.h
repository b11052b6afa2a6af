// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The local time of day, injected so that tests can move it by hand.

#include <QTime>

namespace keisan::studytime {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    QTime now() const override { return QTime::currentTime(); }
};

}  // namespace keisan::studytime
