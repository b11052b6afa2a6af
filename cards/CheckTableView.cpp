// SPDX-License-Identifier: GPL-3.0-or-later
#include "CheckTableView.h"

#include "ui/CheckTablePainter.h"

#include <QPainter>

namespace keisan::cards {

CheckTableView::CheckTableView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("checkTable"));
    setMinimumSize(300, 330);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAccessibleName(QStringLiteral("検定表"));
}

void CheckTableView::show(const QList<CheckStamp>& stamps, const QString& child) {
    stamps_ = stamps;
    child_ = child;
    update();
}

void CheckTableView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintCheckTable(painter, QRectF(rect()).adjusted(4, 4, -4, -4), stamps_, child_);
}

}  // namespace keisan::cards
