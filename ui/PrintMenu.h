// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a parent prints a sheet window: Ctrl+P opens the print preview, and a right click
// on the window's own fill (or a label or frame on it) opens a small menu, "印刷..." and
// "PDFで保存...", each carried out by the window's printer. A box keeps its own edit menu
// and a button none.

#include "ui/SheetPrinter.h"

#include <functional>

class QWidget;

namespace keisan {

// `sheet` makes the printed sheet from what the window holds at the moment of asking.
void offerPrinting(QWidget* window, SheetPrinter& printer, std::function<PrintedSheet()> sheet);

}  // namespace keisan
