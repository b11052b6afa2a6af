// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 検定表 of 九九けんてい and its 合格証, drawn with QPainter on any device: the 九九カード
// window's table, the parents' window's, and the printed pages. Each passed cell holds a
// はなまる with the day it was passed; nothing is drawn in a cell not passed yet.

#include "core/Practice.h"

#include <QDate>
#include <QList>
#include <QRectF>
#include <QString>

class QPagedPaintDevice;
class QPainter;

namespace keisan {

// The stamp of a cell, or null when it has none.
const CheckStamp* stampOf(const QList<CheckStamp>& stamps, CheckCell cell);
// Every cell of the table and とおし passed.
bool everyCellPassed(const QList<CheckStamp>& stamps);

// The table fills `area`: the title with the child's name, a heading row, a row per 段 with
// its あがり, さがり and バラ, and the とおし row.
void paintCheckTable(QPainter& painter, const QRectF& area, const QList<CheckStamp>& stamps, const QString& child);
// Where the table in `area` draws a cell.
QRectF checkCellRect(const QRectF& area, CheckCell cell);
// A はなまる (a red flower of loops around a spiral) filling `square`.
void paintHanamaru(QPainter& painter, const QRectF& square);
// The 合格証 in `area`: the child's name, the day, the とおし time.
void paintCertificate(QPainter& painter, const QRectF& area, const QString& child, const QDate& day,
                      qint64 tooshiMilliseconds);

// The pages a parent prints: the 検定表, then the 合格証 when every cell passed (dated the
// day the last one was). False when the device cannot be painted.
bool paintCheckPages(QPagedPaintDevice& device, const QList<CheckStamp>& stamps, const QString& child);

}  // namespace keisan
