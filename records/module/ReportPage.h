// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one-page report of a child for the parents: the three fact maps with their legend,
// the calendar, the にがて and the graphs, as the window draws them, scaled to the page.

#include "records/Summary.h"

#include <QRectF>

class QPainter;

namespace keisan::records {

// Paints the report into the area of the painter's page (in the painter's coordinates),
// as large as fits, centred at the top.
void paintReport(QPainter& painter, const QRectF& area, const ChildSummary& summary);

// The report's title line: the child, the day and the sheets so far.
QString reportTitle(const ChildSummary& summary);
// What a にがて line says of how often the fact was wrong.
QString weaknessText(const Weakness& weakness);

}  // namespace keisan::records
