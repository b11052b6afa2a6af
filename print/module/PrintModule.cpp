// SPDX-License-Identifier: GPL-3.0-or-later
// The print module: Qt PrintSupport's dialogs behind the PrintDialogs interface.
#include "print/PrintDialogs.h"
#include "print/SheetPages.h"
#include "ui/QtDialogs.h"

#include <QBuffer>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>

#include <cups/cups.h>

#include <memory>

namespace keisan::print {
namespace {

const QMarginsF kLeastMargins(kLeastMarginMm, kLeastMarginMm, kLeastMarginMm, kLeastMarginMm);

// Portrait, with margins of at least kLeastMarginMm; A4 unless the printer has a size of
// its own. (The pages keep those margins when a print dialog gives the printer smaller
// ones: printArea() holds them.)
void setUp(QPrinter& printer, bool a4) {
    if (a4) printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    const QMarginsF own = printer.pageLayout().margins(QPageLayout::Millimeter);
    printer.setPageMargins(
        QMarginsF(std::max(own.left(), kLeastMargins.left()), std::max(own.top(), kLeastMargins.top()),
                  std::max(own.right(), kLeastMargins.right()), std::max(own.bottom(), kLeastMargins.bottom())),
        QPageLayout::Millimeter);
}

// A message over a window, which waits for nothing.
void tell(QWidget* window, const QString& title, const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

const QString kSaveTitle = QStringLiteral("PDFで保存");

// Whether a print that painted reached the printer. A job for a CUPS queue is handed
// over when painting ends; Qt drops the server's answer, which the CUPS library keeps
// as its last status (of this thread, where Qt asked). A print to a file has no answer.
bool handedOver(const QPrinter& printer) {
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty()) return true;
    return cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

// The longest file name the folder takes from a save, which writes a file of that name
// with seven characters more beside it first.
qsizetype longestName(const QString& folder) {
    const long most = pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return (most > 0 ? most : 255) - 7;
}

// The file dialog of "PDFで保存...". It saves exactly the name in its name box (Qt's own
// dialog reads quotes there as a list of names, and answers a name that is too long by
// doing nothing), and says why when it cannot.
class SaveDialog final : public QFileDialog {
public:
    SaveDialog(QWidget* window, const QString& proposedFile, std::function<void(const QString&)> save)
        : QFileDialog(window, kSaveTitle, proposedFile, QStringLiteral("PDF (*.pdf)")), save_(std::move(save)) {
        setAttribute(Qt::WA_DeleteOnClose);
        setAcceptMode(QFileDialog::AcceptSave);
        setDefaultSuffix(QStringLiteral("pdf"));
        // Qt's dialog greys 保存 out for a name that is too long, and says nothing; the
        // button stays for a click, which says why.
        auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = findChild<QDialogButtonBox*>();
        if (name && buttons) {
            connect(name, &QLineEdit::textChanged, this, [this, buttons] {
                QPushButton* button = buttons->button(QDialogButtonBox::Save);
                if (button && tooLong(typedFile())) button->setEnabled(true);
            });
        }
    }

    void accept() override {
        if (!findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            // The desktop's own dialog, which took the name and asked before replacing a file.
            if (const QString file = selectedFiles().value(0); !file.isEmpty()) saveAs(file);
            return;
        }
        const QString file = typedFile();
        if (file.isEmpty()) return;
        const QFileInfo info(file);
        if (info.isDir()) {
            setDirectory(file);
            findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->clear();
            return;
        }
        if (tooLong(file)) {
            tell(this, kSaveTitle, QStringLiteral("名前が長すぎて保存できません。短い名前にしてください。"));
            return;
        }
        if (info.exists() && !info.isFile()) {
            tell(this, kSaveTitle, QStringLiteral("%1 はファイルではないので、保存できません。").arg(file));
            return;
        }
        if (!info.exists()) return saveAs(file);
        auto* ask = new QMessageBox(QMessageBox::Question, kSaveTitle,
                                    QStringLiteral("%1 はもうあります。置きかえますか？").arg(file),
                                    QMessageBox::Yes | QMessageBox::No, this);
        ask->setDefaultButton(QMessageBox::No);
        ask->setAttribute(Qt::WA_DeleteOnClose);
        connect(ask, &QMessageBox::finished, this, [this, ask, file] {
            if (ask->clickedButton() == ask->button(QMessageBox::Yes)) saveAs(file);
        });
        ask->open();
    }

private:
    // The file the name box names, in the dialog's folder: exactly as typed, with ".pdf"
    // after a name without a suffix, unless something of exactly that name is there.
    QString typedFile() const {
        auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = name ? name->text() : QString();
        if (typed.isEmpty()) return {};
        QString file = QDir::cleanPath(typed.startsWith(u"~/") ? QDir(homeFolder()).filePath(typed.mid(2))
                                                               : directory().absoluteFilePath(typed));
        if (!QFileInfo::exists(file) && !QFileInfo(file).fileName().mid(1).contains(u'.'))
            file += QStringLiteral(".pdf");
        return file;
    }

    static bool tooLong(const QString& file) {
        const QFileInfo info(file);
        return !file.isEmpty() && QFile::encodeName(info.fileName()).size() > longestName(info.absolutePath());
    }

    void saveAs(const QString& file) {
        QDialog::accept();
        save_(file);
    }

    std::function<void(const QString&)> save_;
};

class PrintModule final : public QObject, public PrintDialogs {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KEISAN_PRINT_DIALOGS_IID)
    Q_INTERFACES(keisan::print::PrintDialogs)

public:
    PrintModule() {
        // The program keeps nothing, and Qt's file dialog would keep what it showed.
        keepQtSettingsNowhere();
    }

    void preview(QWidget* window, const SheetJob& job) override {
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        // A printer of its own keeps its page size; without one, the preview is of A4.
        setUp(*printer, printer->outputFormat() == QPrinter::PdfFormat || printer->printerName().isEmpty());
        printer->setDocName(job.title);
        printer->setCreator(QStringLiteral("keisan"));
        auto* dialog = new QPrintPreviewDialog(printer.get(), window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                         [paint = job.paint, printer, window = QPointer(window)](QPrinter* p) {
                             // The preview paints into pictures; anything else is the print.
                             const bool printing = p->paintEngine()->type() != QPaintEngine::Picture;
                             if ((paint(*p) && (!printing || handedOver(*p))) || !printing || !window) return;
                             tell(window, QStringLiteral("印刷"),
                                  QStringLiteral("印刷できませんでした。プリンターを確かめてください。"));
                         });
        dialog->open();
    }

    void savePdf(QWidget* window, const SheetJob& job, const QString& proposedFile) override {
        auto* dialog =
            new SaveDialog(window, proposedFile, [this, window = QPointer(window), job](const QString& file) {
                const QString why = writePdf(job, file);
                if (!why.isEmpty() && window) tell(window, kSaveTitle, why);
            });
        dialog->open();
    }

    QString writePdf(const SheetJob& job, const QString& file) override {
        const QFileInfo info(file);
        const QString failed = QStringLiteral("%1 に保存できませんでした。").arg(file);
        const QString kept = info.exists() ? QStringLiteral("もとのファイルはそのままです。") : QString();
        if (info.exists() && !info.isFile())
            return QStringLiteral("%1 はファイルではないので、保存できません。").arg(file);
        // The whole PDF first, then one write, each step checked: a save that fails
        // anywhere leaves nothing of itself.
        QBuffer pages;
        pages.open(QIODevice::WriteOnly);
        {
            QPdfWriter pdf(&pages);
            pdf.setTitle(job.title);
            pdf.setCreator(QStringLiteral("keisan"));
            pdf.setPageLayout(
                QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, kLeastMargins, QPageLayout::Millimeter));
            if (!job.paint(pdf)) return failed + kept;
        }
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly)) {
            return failed +
                   (info.absoluteDir().exists() ? QStringLiteral("そのフォルダには書き込めません。")
                                                : QStringLiteral("そのフォルダがありません。")) +
                   kept;
        }
        const QByteArray& bytes = pages.data();
        if (out.write(bytes) != bytes.size() || !out.flush()) {
            const bool full = out.error() == QFileDevice::ResourceError;
            out.cancelWriting();
            return failed + (full ? QStringLiteral("ディスクがいっぱいです。") : QString()) + kept;
        }
        if (!out.commit()) return failed + kept;
        return {};
    }
};

}  // namespace
}  // namespace keisan::print

#include "PrintModule.moc"
