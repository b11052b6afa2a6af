// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimeOfDay.h"

namespace keisan::studytime {
namespace {
// Writes times of day as text and measures the span between two such texts, reading and writing
// through one shared format.
constexpr int kSecondsPerDay = 24 * 60 * 60;
QString format() { return QStringLiteral("H:mm:ss"); }
}  // namespace

QString timeText(const QTime& time) { return time.toString(format()); }

QString elapsedText(const QString& start, const QString& now) {
    const QTime s = QTime::fromString(start, format());
    const QTime n = QTime::fromString(now, format());
    if (!s.isValid() || !n.isValid()) return {};
    // From 23:59:50 to 0:00:10: -86380 + 86400 = 20 seconds.
    const int seconds = (s.secsTo(n) + kSecondsPerDay) % kSecondsPerDay;
    return timeText(QTime(0, 0).addSecs(seconds));
}

}  // namespace keisan::studytime
