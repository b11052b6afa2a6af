// SPDX-License-Identifier: GPL-3.0-or-later
#include "Practice.h"

namespace keisan {

QString clockShownName(ClockShown shown) {
    switch (shown) {
    case ClockShown::Hidden: return QStringLiteral("みせない");
    case ClockShown::OwnBest: return QStringLiteral("じぶんのきろく");
    case ClockShown::Stopwatch: return QStringLiteral("ストップウォッチ");
    }
    return {};
}

QString practiceTimeText(qint64 milliseconds) {
    if (milliseconds < 0) return {};
    const qint64 seconds = milliseconds / 1000;
    if (seconds < 60) return QStringLiteral("%1秒").arg(seconds);
    return QStringLiteral("%1分%2秒").arg(seconds / 60).arg(seconds % 60);
}

}  // namespace keisan
