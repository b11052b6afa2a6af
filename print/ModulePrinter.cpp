// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModulePrinter.h"

#include "SheetPages.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTranslator>

namespace keisan::print {
namespace {

Q_LOGGING_CATEGORY(printLog, "keisan.print")
const Module kPrint{"keisan-print", "print", printLog()};

// Qt's own texts of its dialogs in Japanese, as the rest of the program speaks.
void installQtTranslation() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        qCWarning(printLog, "Qt's Japanese translation (qtbase_ja.qm) is missing; the print dialogs speak English");
        delete translator;
    }
}

}  // namespace

PrintDialogs* printDialogs(const QStringList& folders) {
    return qobject_cast<PrintDialogs*>(loadModule(kPrint, folders, [] {
        static bool translated = false;
        if (!std::exchange(translated, true)) installQtTranslation();
    }));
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

void printPages(QWidget* window, const SheetJob& job, PrintRequest request, const QStringList& folders) {
    PrintDialogs* dialogs = printDialogs(folders);
    if (!dialogs) return;
    switch (request) {
    case PrintRequest::Preview: dialogs->preview(window, job); break;
    case PrintRequest::Pdf: dialogs->savePdf(window, job, proposedPdfFile(job.title)); break;
    }
}

void ModulePrinter::print(QWidget* window, const PrintedSheet& sheet, PrintRequest request) {
    const SheetJob job{printTitle(sheet, QDate::currentDate()),
                       [sheet](QPagedPaintDevice& device) { return paintSheet(device, sheet); }};
    printPages(window, job, request, ownFolders_ ? folders_ : moduleFolders());
}

}  // namespace keisan::print
