// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the print module offers: Qt PrintSupport's preview and print dialogs and the PDF
// file dialog. The module is loaded on the first print, so that
// start-up never loads Qt PrintSupport and the CUPS libraries behind it. Pages are
// painted by the program, through the function given.

#include <QDir>
#include <QString>
#include <QtPlugin>

#include <functional>

#include <pwd.h>
#include <unistd.h>

class QPagedPaintDevice;
class QWidget;

namespace keisan::print {

// Paints the pages on a printer; false when it cannot.
using PaintPages = std::function<bool(QPagedPaintDevice& device)>;

// A sheet as printing takes it: the title of the print job and of the PDF (the sheet
// and the day), and what paints its pages.
struct SheetJob {
    QString title;
    PaintPages paint;
};

class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // Opens the print preview over the window, the print dialog behind its print
    // button; returns at once. A print that fails is told over the window.
    virtual void preview(QWidget* window, const SheetJob& job) = 0;
    // Asks where to save the PDF, proposing the file; writes it only when the user
    // confirms, to exactly the name typed, and says so when it cannot. Returns at once.
    virtual void savePdf(QWidget* window, const SheetJob& job, const QString& proposedFile) = 0;
    // Writes the PDF (A4) to the file: into a file of its own beside it, put in the
    // file's place only once complete, so that a failed save leaves what was there.
    // Returns why it could not, for the user; nothing when it wrote the file.
    virtual QString writePdf(const SheetJob& job, const QString& file) = 0;
};

// The user's home folder: HOME, or the password database's when HOME is unset or not a
// full path (where Qt would take the root folder).
inline QString homeFolder() {
    const QString home = qEnvironmentVariable("HOME");
    if (QDir::isAbsolutePath(home)) return QDir::cleanPath(home);
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return QFile::decodeName(user->pw_dir);
    return QDir::rootPath();
}

}  // namespace keisan::print

#define KEISAN_PRINT_DIALOGS_IID "org.keisan.PrintDialogs/2.0"
Q_DECLARE_INTERFACE(keisan::print::PrintDialogs, KEISAN_PRINT_DIALOGS_IID)
