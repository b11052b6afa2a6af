// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two printed pages of a sheet: the problems, with a date and name line and a score
// box, and the answers. Laid out anew for paper from the sheet's texts (never a picture
// of the window), in the Japanese face and in black, with the numbers in large type.

#include "ui/PrintedSheet.h"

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
    Qt::Alignment align;
};

struct Page {
    QList<PageText> texts;
    QList<QRectF> boxes;  // frames to write in
    QList<QLineF> lines;  // lines to write on
};

// The numbers' size, unless a sheet's longest texts need less to fit the page's width.
constexpr double kNumberPoints = 28;

// The pages on a paint area of that size, in the pixels of the device they will be
// painted on (whose resolution sizes the fonts).
std::array<Page, 2> layOut(const PrintedSheet& sheet, const QSizeF& area, const QPaintDevice& device);

// Paints both pages on the device, a printer or a PDF writer, within its page layout's
// margins; false when the device cannot be painted on.
bool paintSheet(QPagedPaintDevice& device, const PrintedSheet& sheet);

}  // namespace keisan::print
