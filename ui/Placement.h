// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the windows stand and what their frames offer.

#include <Qt>

class QWidget;

namespace keisan {

// Window flags of a window without system menu or minimise, maximise and close boxes.
Qt::WindowFlags captionOnlyFlags();

// Places a window's client area centred on the primary screen, or at a screen place in twips.
void placeCentred(QWidget* window);
void placeAt(QWidget* window, int xTwips, int yTwips);

}  // namespace keisan
