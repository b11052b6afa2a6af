// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a printed page is drawn, whatever a printer or its dialog chose as margins: the
// printed sheets, the report, the 百ます pages.

#include <QRectF>

class QPagedPaintDevice;

namespace keisan {

// The least margin of a printed page, on every side.
constexpr double kLeastMarginMm = 15;

// Within the device's page layout margins and at least kLeastMarginMm from every edge of
// the paper, in device pixels from the painter's origin.
QRectF printArea(const QPagedPaintDevice& device);

}  // namespace keisan
