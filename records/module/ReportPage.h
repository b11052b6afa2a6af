// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one-page report of a child for the parents: the three fact maps with their legend,
// the にがて due on the day, the graphs of the last thirty days, each window's score and
// time, the facts most often wrong, and room for a parent's signature and comment. Laid
// out for the 180 mm across an A4 page inside margins of 15 mm, at sizes read on paper,
// and scaled to the area it is given.

#include "core/ReviewSchedule.h"
#include "records/Summary.h"

#include <QList>
#include <QRectF>

class QPainter;

namespace keisan::records {

class RecordBook;

// Paints the report into the area of the painter's page (in the painter's coordinates).
// `schedule` is where the child's facts stand on the summary's day, as
// RecordBook::schedule() gives it.
void paintReport(QPainter& painter, const QRectF& area, const ChildSummary& summary,
                 const QList<review::FactState>& schedule);

// The schedule the report is given: the one the record keeps, or, when the record cannot
// say for the day, the one the child's answers make.
QList<review::FactState> reportSchedule(const RecordBook& book, const QString& child, const QDate& today);

// The report's title line: the child, the day and the sheets so far.
QString reportTitle(const ChildSummary& summary);
// What a にがて line says of how often the fact was wrong.
QString weaknessText(const Weakness& weakness);

}  // namespace keisan::records
