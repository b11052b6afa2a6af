// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a parent prints a sheet window and reaches the record: Ctrl+P opens the print
// preview, Ctrl+Shift+K the parents' window, and a right click on the window's own fill
// (or a label or frame on it) opens a small menu, "印刷...", "PDFで保存..." and
// "おうちの人へ...", then "百ます計算..." and "九九カード...", carried out by the window's
// printer, its way to the parents' window and `practise`, which opens a practice window.
// A box keeps its own edit menu and a button none.

#include "ui/ChildName.h"
#include "ui/ParentsDoor.h"
#include "ui/PracticeKeeper.h"
#include "ui/SheetPrinter.h"

#include <functional>

class QWidget;

namespace keisan {

// `sheet` makes the printed sheet from what the window holds at the moment of asking; its
// name line carries the child named then.
void offerPrinting(QWidget* window, SheetPrinter& printer, ParentsDoor& door, const ChildName& child,
                   std::function<PrintedSheet()> sheet, std::function<void(PracticeWindow)> practise);

}  // namespace keisan
