// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintArea.h"

#include <QPageLayout>
#include <QPagedPaintDevice>

namespace keisan {

QRectF printArea(const QPagedPaintDevice& device) {
    const QPageLayout layout = device.pageLayout();
    const int dpi = device.logicalDpiX();
    const QRectF paper = layout.fullRectPixels(dpi);
    const QRectF paint = layout.paintRectPixels(dpi);
    const double least = kLeastMarginMm * dpi / 25.4;
    return (paint & paper.adjusted(least, least, -least, -least)).translated(-paint.topLeft());
}

}  // namespace keisan
