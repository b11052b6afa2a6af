// SPDX-License-Identifier: GPL-3.0-or-later
#include "CardCheck.h"

namespace keisan {

QString checkCellName(CheckCell cell) {
    switch (cell.order) {
    case CheckOrder::Agari: return QStringLiteral("%1の段 あがり").arg(cell.dan);
    case CheckOrder::Sagari: return QStringLiteral("%1の段 さがり").arg(cell.dan);
    case CheckOrder::Bara: return QStringLiteral("%1の段 バラ").arg(cell.dan);
    case CheckOrder::Tooshi: return QStringLiteral("とおし");
    }
    return {};
}

QList<CheckCell> allCheckCells() {
    QList<CheckCell> cells;
    for (int dan = 1; dan <= 9; ++dan)
        for (CheckOrder order : {CheckOrder::Agari, CheckOrder::Sagari, CheckOrder::Bara}) cells.append({dan, order});
    cells.append({0, CheckOrder::Tooshi});
    return cells;
}

int checkLimitSeconds(CheckCell cell, const PracticeGoals& goals) {
    return cell.order == CheckOrder::Tooshi ? goals.tooshiSeconds : goals.danSeconds;
}

CheckOutcome checkOutcome(CheckCell cell, int cards, int wrongAt, qint64 milliseconds, int limitSeconds) {
    const QString name = checkCellName(cell);
    if (wrongAt > 0)
        return {false, QStringLiteral("%1：%2まいめでまちがえました。もういちど！").arg(name).arg(wrongAt)};
    if (milliseconds < 0 || milliseconds > qint64(limitSeconds) * 1000)
        return {false, QStringLiteral("%1：%2まい ぜんぶ できました。%3秒より はやく、もういちど！")
                           .arg(name)
                           .arg(cards)
                           .arg(limitSeconds)};
    return {true, QStringLiteral("%1：ごうかく！ はなまる！").arg(name)};
}

}  // namespace keisan
