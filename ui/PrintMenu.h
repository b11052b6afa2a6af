// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a parent prints a sheet window and reaches the record: Ctrl+P opens the print
// preview, Ctrl+Shift+K the parents' window, and a right click on the window's own fill
// (or a label or frame on it) opens a small menu, "印刷...", "PDFで保存..." and
// "おうちの人へ...", carried out by the window's printer and recorder. A box keeps its own
// edit menu and a button none.

#include "ui/SheetPrinter.h"
#include "ui/SheetRecorder.h"

#include <functional>

class QWidget;

namespace keisan {

// `sheet` makes the printed sheet from what the window holds at the moment of asking; its
// name line carries the recorder's current child.
void offerPrinting(QWidget* window, SheetPrinter& printer, SheetRecorder& recorder,
                   std::function<PrintedSheet()> sheet);

}  // namespace keisan
