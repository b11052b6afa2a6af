// SPDX-License-Identifier: GPL-3.0-or-later
// The print module: Qt PrintSupport's dialogs behind the PrintDialogs interface.
#include "print/PrintDialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QObject>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <memory>

namespace keisan::print {
namespace {

// Portrait, with margins of at least 15 mm; A4 unless the printer has a size of its own.
void setUp(QPrinter& printer, bool a4) {
    if (a4) printer.setPageSize(QPageSize(QPageSize::A4));
    // Size and orientation come first, since the margins read below belong to the resulting page
    // layout.
    printer.setPageOrientation(QPageLayout::Portrait);
    const QMarginsF least(15, 15, 15, 15);
    const QMarginsF own = printer.pageLayout().margins(QPageLayout::Millimeter);
    // Each side takes the larger value: a printer margin of 5 mm becomes 15, one of 20 mm stays
    // 20.
    printer.setPageMargins(QMarginsF(std::max(own.left(), least.left()), std::max(own.top(), least.top()),
                                     std::max(own.right(), least.right()), std::max(own.bottom(), least.bottom())),
                           QPageLayout::Millimeter);
}

// Both dialogs open without blocking and delete themselves when closed, so whatever they use later
// is captured in their connections. setUp() gives the preview and the PDF the same margins, and
// savePdf() writes through writePdf().
class PrintModule final : public QObject, public PrintDialogs {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KEISAN_PRINT_DIALOGS_IID)
    Q_INTERFACES(keisan::print::PrintDialogs)

public:
    void preview(QWidget* window, PaintPages paint) override {
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        // A printer of its own keeps its page size; without one, the preview is of A4.
        setUp(*printer, printer->outputFormat() == QPrinter::PdfFormat || printer->printerName().isEmpty());
        auto* dialog = new QPrintPreviewDialog(printer.get(), window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // The dialog does not own the printer it was given. This connection's shared pointer keeps
        // the printer alive after preview() returns, until the dialog is gone. The signal can come
        // repeatedly, so the function must be able to paint the pages anew each time.
        QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                         [paint, printer](QPrinter* p) { paint(*p); });
        dialog->open();
    }

    void savePdf(QWidget* window, PaintPages paint, const QString& proposedFile) override {
        auto* dialog =
            new QFileDialog(window, QStringLiteral("PDFで保存"), proposedFile, QStringLiteral("PDF (*.pdf)"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setDefaultSuffix(QStringLiteral("pdf"));
        // This runs only once a file is chosen; cancelling writes nothing. The window is the
        // connection's context, so the slot cannot run after the window is destroyed.
        QObject::connect(dialog, &QFileDialog::fileSelected, window, [this, window, paint](const QString& file) {
            if (!writePdf(paint, file))
                QMessageBox::warning(window, QStringLiteral("PDFで保存"),
                                     QStringLiteral("%1 に保存できませんでした。").arg(file));
        });
        dialog->open();
    }

    bool writePdf(PaintPages paint, const QString& file) override {
        QPrinter printer(QPrinter::HighResolution);
        // The format is set explicitly, so a file name without the .pdf suffix still gets a PDF.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setCreator(QStringLiteral("keisan"));
        setUp(printer, true);
        // The result is the paint function's own, and savePdf() shows its warning when it is
        // false.
        return paint(printer);
    }
};

}  // namespace
}  // namespace keisan::print

#include "PrintPlugin.moc"
