// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Time-of-day texts of the study-time window: 24-hour H:mm:ss, written and read back
// with QTime, whole seconds.

#include <QString>
#include <QTime>

namespace keisan::studytime {

QString timeText(const QTime& time);

// How long from the time of day in `start` to the one in `now`, as a time-of-day
// text; across midnight the difference is taken modulo one day. Empty when either
// text is no time of day.
QString elapsedText(const QString& start, const QString& now);

}  // namespace keisan::studytime
