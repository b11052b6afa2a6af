// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printing as the program does it: the module loaded on first use, Qt's own Japanese
// translation installed with it (its dialogs then speak Japanese), and the sheet's
// pages painted for it. The program makes one ModulePrinter and gives it to every sheet
// window.

#include "PrintDialogs.h"
#include "ui/Modules.h"
#include "ui/SheetPrinter.h"

#include <QDate>
#include <QStringList>

class QWidget;

namespace keisan::print {

// The loaded module, or nothing when it cannot be loaded (the category keisan.print
// says why).
PrintDialogs* printDialogs(const QStringList& folders = moduleFolders());
// The file of the loaded module; empty before it is loaded.
QString printModuleFile();

// Where the PDF of a sheet is proposed: the user's documents folder (the home folder
// when there is none), named for the sheet and the day ("たし算-2026-12-24.pdf"): the
// sheet's own day when it has one.
QString proposedPdfFile(const PrintedSheet& sheet, const QDate& day = QDate::currentDate());

// The same for pages of another title: its words joined by "-" ("おうちの人へ-こども-2026-12-24.pdf").
QString proposedPdfFile(const QString& title);

// The title of a sheet's print job and PDF: the sheet and the day ("たし算 2026-12-24"),
// the sheet's own day when it has one.
QString printTitle(const PrintedSheet& sheet, const QDate& day = QDate::currentDate());

// Carries out the parent's request for a sheet or for pages the caller paints (the
// parents' report) over the window with the print module, which it looks for in the
// given folders (by default the program's module folders, asked at the first print);
// nothing when the module cannot be loaded.
class ModulePrinter final : public SheetPrinter {
public:
    ModulePrinter() = default;
    explicit ModulePrinter(QStringList folders) : folders_(std::move(folders)), ownFolders_(true) {}

    void print(QWidget* window, const PrintedSheet& sheet, PrintRequest request) override;
    void printPages(QWidget* window, const QString& title, const PaintPages& paint, PrintRequest request) override;

private:
    void carryOut(QWidget* window, const SheetJob& job, PrintRequest request);

    QStringList folders_;
    bool ownFolders_ = false;
};

}  // namespace keisan::print
