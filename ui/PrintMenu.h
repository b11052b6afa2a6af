// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a parent prints a sheet window: Ctrl+P opens the print preview, and a right click
// on the window's own fill (or a label or frame on it) opens a small menu, "印刷..." and
// "PDFで保存...". A box keeps its own edit menu and a button none.

#include "ui/PrintedSheet.h"

#include <functional>

class QWidget;

namespace keisan {

class WindowSet;

void offerPrinting(QWidget* window, WindowSet& windows, std::function<PrintedSheet()> sheet);

}  // namespace keisan
