// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModulePrinter.h"

#include "SheetPages.h"
#include "ui/QtDialogs.h"

#include <QDir>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace keisan::print {
namespace {

Q_LOGGING_CATEGORY(printLog, "keisan.print")
const Module kPrint{"keisan-print", "print", printLog()};

}  // namespace

PrintDialogs* printDialogs(const QStringList& folders) {
    return qobject_cast<PrintDialogs*>(loadModule(kPrint, folders, speakJapaneseInQtDialogs));
}

QString printModuleFile() { return loadedModuleFile(kPrint); }

QString proposedPdfFile(const QString& title) {
    // Qt finds the documents folder from HOME; without it, the home folder it is.
    QString folder = QDir::isAbsolutePath(qEnvironmentVariable("HOME"))
                         ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                         : QString();
    if (folder.isEmpty() || !QDir(folder).exists()) folder = homeFolder();
    QString name = title.simplified();
    name.replace(u' ', u'-').replace(u'/', u'-');
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

QString proposedPdfFile(const PrintedSheet& sheet, const QDate& day) { return proposedPdfFile(printTitle(sheet, day)); }

QString printTitle(const PrintedSheet& sheet, const QDate& day) {
    return sheet.name + (sheet.day.isValid() ? sheet.day : day).toString(u" yyyy-MM-dd");
}

void ModulePrinter::print(QWidget* window, const PrintedSheet& sheet, PrintRequest request) {
    carryOut(window,
             {printTitle(sheet, QDate::currentDate()),
              [sheet](QPagedPaintDevice& device) { return paintSheet(device, sheet); }},
             request);
}

void ModulePrinter::printPages(QWidget* window, const QString& title, const PaintPages& paint, PrintRequest request) {
    carryOut(window, {title, paint}, request);
}

void ModulePrinter::carryOut(QWidget* window, const SheetJob& job, PrintRequest request) {
    PrintDialogs* dialogs = printDialogs(ownFolders_ ? folders_ : moduleFolders());
    if (!dialogs) return;
    switch (request) {
    case PrintRequest::Preview: dialogs->preview(window, job); break;
    case PrintRequest::Pdf: dialogs->savePdf(window, job, proposedPdfFile(job.title)); break;
    }
}

}  // namespace keisan::print
