// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 検定表 in the 九九カード window, drawn by ui/CheckTablePainter.h.

#include "core/Practice.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace keisan::cards {

class CheckTableView final : public QWidget {
    Q_OBJECT
public:
    explicit CheckTableView(QWidget* parent = nullptr);
    void show(const QList<CheckStamp>& stamps, const QString& child);
    const QList<CheckStamp>& stamps() const { return stamps_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<CheckStamp> stamps_;
    QString child_;
};

}  // namespace keisan::cards
