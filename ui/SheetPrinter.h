// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a sheet goes when a parent asks for it on paper, and so do the pages of the
// parents' window (its report). Each sheet window is given one when it is made, as it is
// given the alert sound; the window knows nothing of dialogs, printers or PDF files. The
// program's printer loads the print module on first use; tests give one that records.

#include "core/PrintedSheet.h"

#include <QString>

#include <functional>

class QPagedPaintDevice;
class QWidget;

namespace keisan {

// What the parent asked for: the print preview (with the print dialog behind it) or a
// PDF file.
enum class PrintRequest { Preview, Pdf };

// Paints pages on a printer or a PDF writer; false when it cannot.
using PaintPages = std::function<bool(QPagedPaintDevice& device)>;

class SheetPrinter {
public:
    virtual ~SheetPrinter() = default;
    // Carries out the request for the sheet, over its window.
    virtual void print(QWidget* window, const PrintedSheet& sheet, PrintRequest request) = 0;
    // The same for pages the caller paints, the print job and the PDF named by the title.
    virtual void printPages(QWidget* window, const QString& title, const PaintPages& paint, PrintRequest request) = 0;
};

}  // namespace keisan
