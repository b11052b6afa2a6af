// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two printed pages of a sheet: the problems, with a date and name line and a score
// box, and the answers. Laid out anew for paper from the sheet's texts (never a picture
// of the window), in the Japanese face and in black, with the numbers in large type.

#include "core/PrintedSheet.h"
#include "ui/PrintArea.h"

#include <QFont>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>

#include <array>

class QPagedPaintDevice;
class QPaintDevice;

namespace keisan::print {

struct PageText {
    QRectF rect;
    QString text;
    QFont font;
    int flags;  // its alignment, and whether it breaks over lines, as QPainter::drawText takes them
};

struct Page {
    QList<PageText> texts;
    QList<QRectF> boxes;  // frames to write in
    QList<QLineF> lines;  // lines to write on
};

// The numbers' size. A number too long for its place at this size gets a smaller one of
// its own, or is broken over lines; the rest of the sheet keeps this size.
constexpr double kNumberPoints = 28;

// The pages on a paint area of that size, in the pixels of the device they will be
// painted on (whose resolution sizes the fonts). Every row and every text stays inside
// the area.
std::array<Page, 2> layOut(const PrintedSheet& sheet, const QSizeF& area, const QPaintDevice& device);

// Paints both pages on the device, a printer or a PDF writer, in printArea(); false when
// the device cannot be painted on.
bool paintSheet(QPagedPaintDevice& device, const PrintedSheet& sheet);

}  // namespace keisan::print
