// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the print module offers: Qt PrintSupport's preview and print dialogs and the PDF
// file dialog. The module is loaded on the first print, so that
// start-up never loads Qt PrintSupport and the CUPS libraries behind it. Pages are
// painted by the program, through the function given.

#include <QString>
#include <QtPlugin>

#include <functional>

class QPagedPaintDevice;
class QWidget;

namespace keisan::print {

// Paints the pages on a printer; false when it cannot.
using PaintPages = std::function<bool(QPagedPaintDevice& device)>;

class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // Opens the print preview over the window, the print dialog behind its print
    // button; returns at once.
    virtual void preview(QWidget* window, PaintPages paint) = 0;
    // Asks where to save the PDF, proposing the file; writes it only when the user
    // confirms, and says so when it cannot. Returns at once.
    virtual void savePdf(QWidget* window, PaintPages paint, const QString& proposedFile) = 0;
    // Writes the PDF (A4) to the file; false when it cannot.
    virtual bool writePdf(PaintPages paint, const QString& file) = 0;
};

}  // namespace keisan::print

#define KEISAN_PRINT_DIALOGS_IID "org.keisan.PrintDialogs/1.0"
Q_DECLARE_INTERFACE(keisan::print::PrintDialogs, KEISAN_PRINT_DIALOGS_IID)
