// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The grid on paper, drawn with QPainter for the program's printer: the grid to fill in
// with なまえ, the date and a time box, its answers on the page after; and the record
// sheet of a grid, one line for each of 14 days (date, time, ×, a box for a parent's
// signature), its days filled in from the child's kept runs.

#include "core/HundredGrid.h"
#include "core/Practice.h"

#include <QDate>
#include <QList>
#include <QString>

class QPagedPaintDevice;

namespace keisan::hundredgrid {

// `child` is the name written on the line, or nothing.
bool paintGridPages(QPagedPaintDevice& device, const HundredGrid& grid, const QString& child, QDate day);
// The 14 days from `first`; each day's line shows that day's fastest kept run.
bool paintRecordSheet(QPagedPaintDevice& device, const HundredGrid& grid, const QString& child, QDate first,
                      const QList<PracticeEntry>& runs);

}  // namespace keisan::hundredgrid
