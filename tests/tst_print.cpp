// SPDX-License-Identifier: GPL-3.0-or-later
// Printing a sheet, from the real windows: the right-click menu's "PDFで保存..." through
// the file dialog, the pages read back with poppler's tools, saves that fail (a full
// disk, a device, a missing folder) and names the dialog must take as typed; Ctrl+P's
// preview; the menu only on the window's own fill, and only on a deliberate click; a
// print through a CUPS server of the test's own, and one that server never gets.
#include "TestSupport.h"
#include "print/ModulePrinter.h"
#include "print/SheetPages.h"
#include "support/CupsServer.h"
#include "support/PdfText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <pwd.h>
#include <unistd.h>

using namespace keisan;
using namespace keisan::test;

namespace {

// The shown top-level window of a class, by its class name: the test links no Qt
// PrintSupport of its own, which the print module brings.
QWidget* shownTopLevel(const char* className) {
    QWidget* found = nullptr;
    (void)QTest::qWaitFor([&found, className] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits(className) && w->isVisible()) found = w;
        return found != nullptr;
    });
    return found;
}

// How far the ink of a page of a PDF keeps from the paper's edges, in millimetres, as
// poppler draws it; nothing when it cannot.
std::optional<QMarginsF> inkMargins(const QString& pdf, int page) {
    QTemporaryDir folder;
    const int dpi = 100;
    const QString png = folder.filePath(QStringLiteral("page"));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
             QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), pdf, png});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    const QImage image(png + QStringLiteral(".png"));
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160) ink |= QRect(x, y, 1, 1);
    if (ink.isEmpty()) return {};
    const double mm = 25.4 / dpi;
    return QMarginsF(ink.left() * mm, ink.top() * mm, (image.width() - 1 - ink.right()) * mm,
                     (image.height() - 1 - ink.bottom()) * mm);
}

// Both pages keep the least margin on every side (a line drawn on the edge of the
// printed area may reach a little over it).
void verifyMargins(const QString& pdf) {
    for (int page : {1, 2}) {
        const std::optional<QMarginsF> m = inkMargins(pdf, page);
        QVERIFY2(m, "no ink on the page");
        const QString shown = QStringLiteral("page %1: %2 %3 %4 %5 mm")
                                  .arg(page)
                                  .arg(m->left())
                                  .arg(m->top())
                                  .arg(m->right())
                                  .arg(m->bottom());
        for (double side : {m->left(), m->top(), m->right(), m->bottom()})
            QVERIFY2(side >= kLeastMarginMm - 0.5, qPrintable(shown));
    }
}

// Every file under a folder, by its path there, hidden ones too.
QStringList filesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The shown message box whose text holds the words, or nothing.
QMessageBox* shownMessage(const QString& words, int timeout = 10000) {
    QMessageBox* found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->text().contains(words))
                    found = box;
            return found != nullptr;
        },
        timeout);
    return found;
}

bool anyShown(const char* className) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits(className) && w->isVisible()) return true;
    return false;
}

// A file system of that size, mounted on the folder; false when it cannot be (the test
// is not root, or may not mount).
bool mountSmall(const QString& folder, const QString& size) {
    QProcess mount;
    mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=") + size, QStringLiteral("tmpfs"), folder});
    return mount.waitForFinished() && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
}

// Fills the file's file system to its last byte.
void fill(const QString& file) {
    QFile filler(file);
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {}
    while (filler.write("x", 1) == 1) {}
}

}  // namespace

class PrintTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init() {
        program = std::make_unique<Program>(Program::kNoHomePage, Program::Start::Active, Program::Paper::Printed);
    }
    void cleanup();
    void cleanupTestCase() { cups.reset(); }

    void printsThroughCups_data();
    void printsThroughCups();
    void savedPdf_data();
    void savedPdf();
    void failedSaveSaysSoAndHarmsNothing_data();
    void failedSaveSaysSoAndHarmsNothing();
    void savesTheNameAsTyped_data();
    void savesTheNameAsTyped();
    void proposesTheHomeFolderWithoutHOME();
    void longNumberStaysWholeOnThePage();
    void longTextsFitThePage_data();
    void longTextsFitThePage();
    void previewOpensAndClosesLeavingTheSheet_data();
    void previewOpensAndClosesLeavingTheSheet();
    void menuOnlyOnTheFill();
    void menuActsOnlyOnADeliberateClick_data();
    void menuActsOnlyOnADeliberateClick();

private:
    // Before anything of the process prints or asks CUPS for its printers.
    static void nothingOfPrintingAtStart();
    // Right-clicks the open window's fill and picks "PDFで保存...": the file dialog.
    QFileDialog* openSaveDialog();
    // Types the name into the dialog's name box and presses Enter, or clicks 保存.
    static void typeName(QFileDialog* dialog, const QString& name, bool click = false);
    // Saves the open window's sheet where told, through the menu: the file the dialog
    // proposed, or what went wrong.
    QString saveThroughTheMenu(const QString& file);

    std::unique_ptr<Program> program;
    std::unique_ptr<CupsServer> cups;  // null where it cannot run
    QString noCups;                    // why not
    QTemporaryDir home;
};

Q_DECLARE_METATYPE(std::function<void(Program&)>)
Q_DECLARE_METATYPE(keisan::PrintedSheet::Row)
using Fill = std::function<void(Program&)>;

void PrintTest::initTestCase() {
    // A documents folder of the test's own, where the PDF is proposed.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toLocal8Bit());
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    nothingOfPrintingAtStart();
    if (QTest::currentTestFailed()) return;
    // Every test prints, if it prints, to the test's own CUPS server, which the process's
    // CUPS library must know of before it is first asked.
    cups = std::make_unique<CupsServer>();
    if (!cups->start()) {
        noCups = cups->why();
        cups.reset();
    }
}

void PrintTest::cleanup() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(w) || qobject_cast<QMenu*>(w)) w->close();
    program.reset();
    Program::settle();
    // A test that took the server away gives the next one its server back.
    if (cups && !cups->running()) QVERIFY2(cups->start(), qPrintable(cups->why()));
}

QFileDialog* PrintTest::openSaveDialog() {
    QWidget* w = program->sheet();
    if (!pressAt(w, fillPoint(w), Qt::RightButton)) return nullptr;
    QMenu* menu = openPopup();
    if (!menu || !actionOf(menu, QStringLiteral("PDFで保存..."))) return nullptr;
    if (!pressAt(menu, menu->actionGeometry(actionOf(menu, QStringLiteral("PDFで保存..."))).center())) return nullptr;
    return qobject_cast<QFileDialog*>(shownTopLevel("QFileDialog"));
}

void PrintTest::typeName(QFileDialog* dialog, const QString& name, bool click) {
    auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(box);
    Program::type(box, name);
    if (!click) return QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    QPushButton* save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
    QVERIFY(save && save->isEnabled());
    QVERIFY(pressAt(save, save->rect().center()));
}

QString PrintTest::saveThroughTheMenu(const QString& file) {
    QFileDialog* dialog = openSaveDialog();
    if (!dialog) return QStringLiteral("no file dialog");
    const QString proposed = dialog->selectedFiles().value(0);
    typeName(dialog, file);
    if (!QTest::qWaitFor([&file] { return QFileInfo(file).size() > 0; }, 20000)) return QStringLiteral("not written");
    return proposed;
}

void PrintTest::savedPdf_data() {
    QTest::addColumn<Sheet>("window");
    QTest::addColumn<Fill>("fill");
    QTest::addColumn<QString>("name");  // of the proposed file
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("sign");
    QTest::addColumn<QStringList>("answers");  // what page 2 holds beyond the problems
    const auto typed = [](QList<std::pair<const char*, const char*>> rows) {
        return Fill([rows](Program& p) {
            for (int i = 0; i < rows.size(); ++i) {
                Program::type(p.left(i), QString::fromUtf8(rows[i].first));
                Program::type(p.right(i), QString::fromUtf8(rows[i].second));
            }
        });
    };
    const auto aids = [](QStringList captions) {
        return Fill([captions](Program& p) {
            for (const QString& c : captions) p.aid(c);
        });
    };
    const auto n = [](std::initializer_list<const char*> texts) {
        QStringList l;
        for (const char* t : texts) l << QString::fromUtf8(t);
        return l;
    };
    const QStringList addition{QStringLiteral("たし算"), QStringLiteral("ロプタのたし算"), QStringLiteral("+")};
    const QStringList division{QStringLiteral("わり算"), QStringLiteral("ロプタのわり算"), QStringLiteral("÷")};
    QTest::newRow("addition typed, empty rows") << Sheet::Addition << typed({{"3", "4"}, {"1.1", "2.2"}}) << addition[0]
                                                << addition[1] << addition[2] << n({"7", "3.3"});
    QTest::newRow("addition, failed and one-sided rows: no answer to half a problem")
        << Sheet::Addition << typed({{"1E+308", "1E+308"}, {"5", ""}, {"", "-2"}}) << addition[0] << addition[1]
        << addition[2] << n({"ｵｰﾊﾞｰ"});
    QTest::newRow("subtraction 1桁") << Sheet::Subtraction << aids({QStringLiteral("1桁")}) << QStringLiteral("ひき算")
                                     << QStringLiteral("ロプタのひき算") << QStringLiteral("-")
                                     << n({"1", "1", "2", "6", "7", "2"});
    QTest::newRow("multiplication, six-digit products")
        << Sheet::Multiplication << aids({QStringLiteral("3桁-左"), QStringLiteral("3桁-右")})
        << QStringLiteral("かけ算") << QStringLiteral("ロプタのかけ算") << QStringLiteral("×")
        << n({"46920", "35916", "263290", "332037", "101178", "114912"});
    QTest::newRow("division 初級") << Sheet::Division << aids({QStringLiteral("初級")}) << division[0] << division[1]
                                   << division[2] << n({"5", "3", "5", "7", "3", "2"});
    QTest::newRow("division, no level: empty rows")
        << Sheet::Division << Fill([](Program&) {}) << division[0] << division[1] << division[2] << QStringList{};
    QTest::newRow("times table, 出題 twice") << Sheet::TimesTable << Fill([](Program& p) {
        p.click(Role::Questions);
        p.click(Role::Questions);
    }) << QStringLiteral("九九") << QStringLiteral("ロプタの九九")
                                             << QStringLiteral("×")
                                             << n({"2", "4", "6", "8", "10", "12", "14", "16", "18"});
}

// Page 1 holds the heading, the date and name line, the score box and each row's
// operands and signs, and no answer; page 2 the same heading with "こたえ", the rows and
// exactly the answers grading gives. Two A4 pages, the face embedded.
void PrintTest::savedPdf() {
    QFETCH(Sheet, window);
    QFETCH(Fill, fill);
    QFETCH(QString, name);
    QFETCH(QString, heading);
    QFETCH(QString, sign);
    QFETCH(QStringList, answers);
    program->goTo(window);
    fill(*program);
    const QList<SheetRow> rows = program->texts();
    QWidget* sheet = program->sheet();
    const QImage before = sheet->grab().toImage();

    const QString file = home.filePath(QStringLiteral("sheet.pdf"));
    QFile::remove(file);
    const QStringList homeBefore = filesUnder(home.path());
    const QString proposed = saveThroughTheMenu(file);
    QVERIFY(loaded(QStringLiteral("libQt6PrintSupport")));
    const QString today = QDate::currentDate().toString(u"yyyy-MM-dd");
    QCOMPARE(proposed, home.filePath(QStringLiteral("Documents/%1-%2.pdf").arg(name, today)));
    // Nothing but the PDF is written, not even the file dialog's history when it goes.
    QTRY_VERIFY(!anyShown("QFileDialog"));
    Program::settle();
    QTRY_VERIFY(!sheet->findChild<QFileDialog*>());
    QStringList written = homeBefore;
    written << QStringLiteral("sheet.pdf");
    written.sort();
    QCOMPARE(filesUnder(home.path()), written);

    const QString info = poppler(QStringLiteral("pdfinfo"), {file});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+%1 %2\\n").arg(name, today))),
             qPrintable(info));
    verifyMargins(file);
    const QStringList fonts = poppler(QStringLiteral("pdffonts"), {file}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY(!fonts.isEmpty());
    for (const QString& font : fonts) QVERIFY2(font.contains(QStringLiteral(" yes ")), qPrintable(font));

    QStringList problems{heading, QStringLiteral("月"), QStringLiteral("日"), QStringLiteral("なまえ"),
                         QStringLiteral("/%1").arg(rows.size())};
    for (const SheetRow& row : rows) {
        for (const QString& operand : {row.left, row.right})
            if (!operand.isEmpty()) problems << operand;
        problems << sign << QStringLiteral("=");
    }
    QCOMPARE(sortedTokens(pageText(file, 1)), sortedTokens(problems.join(u' ')));
    QStringList solved = problems.mid(5);  // without the date and name line and the score
    solved << heading << QStringLiteral("こたえ") << answers;
    QCOMPARE(sortedTokens(pageText(file, 2)), sortedTokens(solved.join(u' ')));

    // Printing wrote nothing into the sheet and played nothing.
    QCOMPARE(program->texts(), rows);
    QVERIFY(activate(sheet));  // as it was when the picture was taken (offscreen, nothing gives it back)
    QCOMPARE(sheet->grab().toImage(), before);
    QCOMPARE(program->sound.count, 0);
}

void PrintTest::longTextsFitThePage_data() {
    QTest::addColumn<QList<PrintedSheet::Row>>("rows");
    QTest::addColumn<int>("ordinary");  // rows whose texts keep the numbers' size
    QList<PrintedSheet::Row> ordinary, longest, oneLong, allLong;
    const QString digits300 = QString(300, u'7');
    for (int i = 0; i < 9; ++i) {
        ordinary << PrintedSheet::Row{QString::number(i + 1), QStringLiteral("999"), QStringLiteral("99999")};
        longest << PrintedSheet::Row{QStringLiteral("-1.23456789012345E+300"), QStringLiteral("-0.000098765432109876"),
                                     QStringLiteral("1.21932631112635E+17")};
        allLong << PrintedSheet::Row{digits300, digits300, digits300};
    }
    oneLong = ordinary;
    oneLong[0] = {digits300, QStringLiteral("5"), QStringLiteral("7.77777777777778E+299")};
    oneLong[4].answer = digits300;
    QTest::newRow("ordinary") << ordinary << 9;
    QTest::newRow("the longest texts the rules write") << longest << 0;
    QTest::newRow("300-digit operand and answer among ordinary rows") << oneLong << 7;
    QTest::newRow("300 digits everywhere") << allLong << 0;
}

// Every row stays inside the printed area and every text whole inside its place; a
// text too long for its place is smaller or broken over lines on its own, and the
// ordinary rows keep the numbers' size.
void PrintTest::longTextsFitThePage() {
    QFETCH(QList<PrintedSheet::Row>, rows);
    QFETCH(int, ordinary);
    QPdfWriter pdf(home.filePath(QStringLiteral("layout.pdf")));
    pdf.setResolution(1200);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    const QSizeF area = pdf.pageLayout().paintRectPixels(1200).size();
    const PrintedSheet sheet{.name = QStringLiteral("九九"),
                             .heading = QStringLiteral("ロプタの九九"),
                             .sign = QStringLiteral("×"),
                             .rows = rows};
    int full = 0;
    for (const print::Page& page : print::layOut(sheet, area, pdf)) {
        for (const QRectF& box : page.boxes)
            QVERIFY2(QRectF(QPointF(), area).adjusted(-1, -1, 1, 1).contains(box),  // to a pixel
                     qPrintable(QStringLiteral("a box from %1,%2 to %3,%4 on an area of %5×%6")
                                    .arg(box.left())
                                    .arg(box.top())
                                    .arg(box.right())
                                    .arg(box.bottom())
                                    .arg(area.width())
                                    .arg(area.height())));
        for (const print::PageText& t : page.texts) {
            const QRectF ink = QFontMetricsF(t.font, &pdf).boundingRect(t.rect, t.flags, t.text);
            QVERIFY2(QRectF(QPointF(), area).contains(ink), qPrintable(t.text));
            QVERIFY2(t.rect.contains(ink.adjusted(1, 1, -1, -1)),
                     qPrintable(t.text.left(30) + QStringLiteral(" overflows its place")));
            const bool number = t.text.front().isDigit() && t.rect.top() > area.height() * 0.1;
            if (number && t.font.pointSizeF() >= print::kNumberPoints) ++full;
            if (number) QVERIFY2(t.font.pointSizeF() >= 5, qPrintable(t.text.left(30)));
        }
    }
    QVERIFY2(full >= ordinary * 4, qPrintable(QString::number(full)));  // the operands on both pages
}

void PrintTest::previewOpensAndClosesLeavingTheSheet_data() { sheetRows(); }

// Ctrl+P, typed while an answer box has the focus, opens the preview; Escape closes it,
// and the sheet is as it was, its focus too.
void PrintTest::previewOpensAndClosesLeavingTheSheet() {
    QFETCH(Sheet, window);
    program->goTo(window);
    QWidget* sheet = program->sheet();
    QLineEdit* answer = program->answer(2);
    Program::type(answer, QStringLiteral("12"));
    const QImage before = sheet->grab().toImage();
    if (onX())
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+p")}));
    else
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_P, Qt::ControlModifier);
    QPointer<QWidget> preview = shownTopLevel("QPrintPreviewDialog");
    QVERIFY(preview);
    QVERIFY(QTest::qWaitForWindowActive(preview));
    if (onX())
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    else
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
    QTRY_VERIFY(!preview || !preview->isVisible());
    if (onX()) QTRY_VERIFY(QApplication::activeWindow() == sheet);  // offscreen, no window manager gives it back
    QCOMPARE(sheet->focusWidget(), answer);
    QCOMPARE(answer->text(), QStringLiteral("12"));
    QVERIFY(activate(sheet));
    QCOMPARE(sheet->grab().toImage(), before);
    QCOMPARE(program->sound.count, 0);
}

// The right click on the fill opens the print menu; on a box, the box's own menu; on a
// button, none.
void PrintTest::menuOnlyOnTheFill() {
    program->goTo(Sheet::Addition);
    QWidget* w = program->sheet();
    QVERIFY(pressAt(w, fillPoint(w), Qt::RightButton));
    QMenu* menu = openPopup();
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("printMenu"));
    QVERIFY(actionOf(menu, QStringLiteral("印刷...")));
    menu->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());

    QLineEdit* box = program->left(0);
    QVERIFY(pressAt(box, box->rect().center(), Qt::RightButton));
    menu = openPopup();
    QVERIFY(menu);
    QVERIFY(menu->objectName() != QLatin1String("printMenu"));
    menu->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());

    QAbstractButton* grade = program->button(Role::Grade);
    QVERIFY(pressAt(grade, grade->rect().center(), Qt::RightButton));
    QTest::qWait(300);
    QVERIFY(!QApplication::activePopupWidget());
}

// The program starts, and every sheet window opens, without Qt PrintSupport, the CUPS
// libraries or the print module.
void PrintTest::nothingOfPrintingAtStart() {
    Program program(Program::kNoHomePage, Program::Start::Active, Program::Paper::Printed);
    for (Sheet sheet : {Sheet::Multiplication, Sheet::Subtraction, Sheet::Addition, Sheet::Division})
        program.goTo(sheet);
    for (const char* library : {"libQt6PrintSupport", "libcups", "keisan-print"})
        QVERIFY2(!loaded(QLatin1String(library)), library);
}

void PrintTest::printsThroughCups_data() {
    QTest::addColumn<bool>("serverGone");
    QTest::newRow("printed") << false;
    QTest::newRow("the server gone before 印刷") << true;
}

// A real print through the preview's print button and the print dialog's: the sheet
// reaches the queue, titled with the sheet and the day, its pages keeping their margins
// although the printer's PPD gives smaller ones; or, the server gone meanwhile, the
// program says that it could not print.
void PrintTest::printsThroughCups() {
    QFETCH(bool, serverGone);
    if (!cups) QSKIP(qPrintable(noCups + QStringLiteral(": no real print tested")));
    QVERIFY2(cups->running(), qPrintable(cups->log()));
    QFile::remove(cups->output());

    program->goTo(Sheet::Subtraction);
    program->aid(QStringLiteral("1桁"));
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_P, Qt::ControlModifier);
    QPointer<QWidget> preview = shownTopLevel("QPrintPreviewDialog");
    QVERIFY(preview);
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    QToolButton* print = nullptr;
    for (QToolButton* b : preview->findChildren<QToolButton*>())
        if (b->defaultAction() && b->defaultAction()->text() == QStringLiteral("印刷")) print = b;
    QVERIFY2(print, "no print button in the preview");
    // The offscreen screen is small: the toolbar would hide its last buttons.
    if (!print->isVisible()) preview->resize(1200, preview->height());
    QTRY_VERIFY(print->isVisible());
    // The print dialog waits in a loop of its own: it is answered from a timer.
    QString printer;
    QTimer answer;
    answer.setInterval(100);
    connect(&answer, &QTimer::timeout, this, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->inherits("QPrintDialog") || !dialog->isVisible()) return;
        answer.stop();
        if (auto* name = dialog->findChild<QComboBox*>(QStringLiteral("printers"))) printer = name->currentText();
        if (serverGone) cups->stop();
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (buttons && buttons->button(QDialogButtonBox::Ok))
            QVERIFY(
                pressAt(buttons->button(QDialogButtonBox::Ok), buttons->button(QDialogButtonBox::Ok)->rect().center()));
    });
    answer.start();
    QVERIFY(pressAt(print, print->rect().center()));
    if (serverGone) {
        QMessageBox* told = shownMessage(QStringLiteral("印刷できませんでした"), 30000);
        QVERIFY2(told, qPrintable(cups->log()));
        QCOMPARE(told->window()->parentWidget(), program->sheet());
        QTRY_VERIFY(!preview || !preview->isVisible());
        QCOMPARE(printer, cups->queue());
        QVERIFY(!QFile::exists(cups->output()));
        return;
    }
    QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo(cups->output()).size() > 0, qPrintable(cups->log()), 30000);
    QCOMPARE(printer, cups->queue());
    QTRY_VERIFY(!preview || !preview->isVisible());  // printed, it closes
    QVERIFY(!anyShown("QMessageBox"));
    const QString text = poppler(QStringLiteral("pdftotext"), {cups->output(), QStringLiteral("-")});
    QVERIFY2(text.contains(QStringLiteral("ロプタのひき算")) && text.contains(QStringLiteral("こたえ")),
             qPrintable(text));
    const QString info = poppler(QStringLiteral("pdfinfo"), {cups->output()});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(info));
    const QString day = QDate::currentDate().toString(u"yyyy-MM-dd");
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+ひき算 %1\\n").arg(day))), qPrintable(info));
    QFile job(cups->titleFile());
    QVERIFY(job.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(job.readAll()), QStringLiteral("ひき算 %1").arg(day));
    verifyMargins(cups->output());
}

void PrintTest::failedSaveSaysSoAndHarmsNothing_data() {
    QTest::addColumn<QString>("where");  // "full", "full, over a PDF", "device", "no folder"
    QTest::addColumn<QString>("told");
    QTest::newRow("a full disk") << QStringLiteral("full") << QStringLiteral("ディスクがいっぱいです");
    QTest::newRow("a full disk, over a PDF")
        << QStringLiteral("full, over a PDF") << QStringLiteral("もとのファイルはそのままです");
    QTest::newRow("/dev/full") << QStringLiteral("device") << QStringLiteral("ファイルではない");
    QTest::newRow("a folder that is not there")
        << QStringLiteral("no folder") << QStringLiteral("そのフォルダがありません");
}

// A save that cannot be made says so, in a message over the window (over the dialog,
// when the name is refused before), and leaves no part of a PDF behind: a file that was
// there stays as it was, a device stays a device.
void PrintTest::failedSaveSaysSoAndHarmsNothing() {
    QFETCH(QString, where);
    QFETCH(QString, told);
    QTemporaryDir folder;
    QString target;
    QByteArray old;
    bool mounted = false;
    const auto unmount = qScopeGuard([&] {
        if (mounted) QProcess::execute(QStringLiteral("umount"), {folder.path()});
    });
    if (where.startsWith(u"full")) {
        if (getuid() != 0 || !(mounted = mountSmall(folder.path(), QStringLiteral("256k"))))
            QSKIP("cannot mount a small file system here (not root?)");
        if (where.endsWith(u"PDF")) {
            target = folder.filePath(QStringLiteral("old.pdf"));
            QFile f(target);
            old = "%PDF-1.4 the sheet of yesterday\n" + QByteArray(20000, 'o');
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
        } else {
            target = folder.filePath(QStringLiteral("sheet.pdf"));
        }
        fill(folder.filePath(QStringLiteral("filler")));
    } else if (where == u"device") {
        target = QStringLiteral("/dev/full");
    } else {
        target = folder.filePath(QStringLiteral("missing/sheet.pdf"));
    }
    const QStringList before = filesUnder(folder.path());

    program->goTo(Sheet::Addition);
    Program::type(program->left(0), QStringLiteral("3"));
    Program::type(program->right(0), QStringLiteral("4"));
    QFileDialog* dialog = openSaveDialog();
    QVERIFY(dialog);
    typeName(dialog, target);
    if (!old.isEmpty()) {  // it asks first, in its own words
        QMessageBox* ask = shownMessage(QStringLiteral("置きかえますか"));
        QVERIFY(ask);
        QVERIFY(pressAt(ask->button(QMessageBox::Yes), ask->button(QMessageBox::Yes)->rect().center()));
    }
    QMessageBox* message = shownMessage(told, 20000);
    QVERIFY2(message, qPrintable(where));
    QVERIFY(message->text().contains(target));
    if (where == u"device")
        QCOMPARE(message->parentWidget(), dialog);  // the dialog stays for another name
    else
        QCOMPARE(message->parentWidget(), program->sheet());
    QVERIFY(pressAt(message->button(QMessageBox::Ok), message->button(QMessageBox::Ok)->rect().center()));
    QTRY_VERIFY(!anyShown("QMessageBox"));

    QCOMPARE(filesUnder(folder.path()), before);
    if (!old.isEmpty()) {
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), old);
    }
    if (where == u"device") {
        const QFileInfo device(target);
        QVERIFY(device.exists() && !device.isFile());
    }
}

void PrintTest::savesTheNameAsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");  // in the documents folder; none when refused
    QTest::addColumn<bool>("click");     // on 保存, else Enter
    const QString longest = QString(244, u'x') + QStringLiteral(".pdf");
    QTest::newRow("quotes") << QStringLiteral("a \"q\".pdf") << QStringLiteral("a \"q\".pdf") << false;
    QTest::newRow("quotes, no suffix, by 保存") << QStringLiteral("a \"q\"") << QStringLiteral("a \"q\".pdf") << true;
    QTest::newRow("quoted whole") << QStringLiteral("\"b\".pdf") << QStringLiteral("\"b\".pdf") << false;
    QTest::newRow("the longest that can be saved") << longest << longest << false;
    QTest::newRow("too long beside its temporary file")
        << QString(250, u'x') + QStringLiteral(".pdf") << QString() << false;
    QTest::newRow("too long") << QString(300, u'x') << QString() << false;
    QTest::newRow("too long, by 保存") << QString(300, u'x') << QString() << true;
}

// The file dialog saves exactly the name in its name box, quotes and all; a name the
// file system cannot take is refused with the reason, by Enter or by 保存 (which Qt
// would grey out), the dialog left open for another.
void PrintTest::savesTheNameAsTyped() {
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(bool, click);
    const QString documents = home.filePath(QStringLiteral("Documents"));
    for (const QString& f : QDir(documents).entryList(QDir::Files)) QFile::remove(QDir(documents).filePath(f));
    program->goTo(Sheet::Addition);
    QFileDialog* dialog = openSaveDialog();
    QVERIFY(dialog);
    QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).absolutePath(), documents);
    QCOMPARE(dialog->labelText(QFileDialog::Accept), QStringLiteral("保存(&S)"));  // Qt's own words, in Japanese
    typeName(dialog, typed, click);
    if (saved.isEmpty()) {
        QMessageBox* message = shownMessage(QStringLiteral("名前が長すぎて"));
        QVERIFY(message);
        QCOMPARE(message->parentWidget(), dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(QDir(documents).entryList(QDir::Files), QStringList());
        return;
    }
    const QString file = QDir(documents).filePath(saved);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(file).size() > 0, 20000);
    QTRY_VERIFY(!anyShown("QFileDialog"));
    QCOMPARE(QDir(documents).entryList(QDir::Files), QStringList{saved});
    QVERIFY(poppler(QStringLiteral("pdfinfo"), {file}).contains(QStringLiteral("Pages:")));
}

// With HOME unset, the PDF is proposed in the user's home folder (the password
// database's), not the working folder or the root.
void PrintTest::proposesTheHomeFolderWithoutHOME() {
    const QByteArray saved = qgetenv("HOME");
    qunsetenv("HOME");
    const auto restore = qScopeGuard([&saved] { qputenv("HOME", saved); });
    const passwd* user = getpwuid(getuid());
    QVERIFY(user && user->pw_dir);
    const QString userHome = QDir::cleanPath(QFile::decodeName(user->pw_dir));
    program->goTo(Sheet::Multiplication);
    QFileDialog* dialog = openSaveDialog();
    QVERIFY(dialog);
    QCOMPARE(
        dialog->selectedFiles().value(0),
        QDir(userHome).filePath(QStringLiteral("かけ算-%1.pdf").arg(QDate::currentDate().toString(u"yyyy-MM-dd"))));
    QCOMPARE(dialog->directory().absolutePath(), userHome);
    dialog->reject();
}

// A 300-digit operand, typed into the window and saved through the menu: it stays whole
// on both pages, inside the margins, and the other rows keep their large numbers.
void PrintTest::longNumberStaysWholeOnThePage() {
    program->goTo(Sheet::Addition);
    const QString digits = QString(300, u'8');
    Program::paste(program->left(0), digits);
    QCOMPARE(program->left(0)->text(), digits);
    Program::type(program->right(0), QStringLiteral("5"));
    Program::type(program->left(1), QStringLiteral("3"));
    Program::type(program->right(1), QStringLiteral("4"));
    const QString file = home.filePath(QStringLiteral("long.pdf"));
    QFile::remove(file);
    QVERIFY(!saveThroughTheMenu(file).startsWith(u"no"));
    verifyMargins(file);
    for (const QString& page : {QStringLiteral("1"), QStringLiteral("2")}) {
        QString text = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-f"), page,
                                                             QStringLiteral("-l"), page, file, QStringLiteral("-")});
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        QVERIFY2(text.contains(digits), qPrintable(text));
        // The word boxes of the second row's "3": the numbers' size (28 points, a box of
        // about that height), not the long number's.
        const QString boxes =
            poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), page,
                                                  QStringLiteral("-l"), page, file, QStringLiteral("-")});
        const QRegularExpressionMatch three =
            QRegularExpression(QStringLiteral("yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">3<"))
                .match(boxes);
        QVERIFY2(three.hasMatch(), qPrintable(boxes));
        QVERIFY2(three.captured(2).toDouble() - three.captured(1).toDouble() >= 24, qPrintable(three.captured(0)));
    }
}

// Sixty quick right clicks on the fill, the pointer shaking a little as a hand does,
// open neither the preview nor the file dialog; a deliberate choice still acts: a click
// on an item after a moment, or a press dragged onto it and let go there.
void PrintTest::menuActsOnlyOnADeliberateClick_data() {
    QTest::addColumn<bool>("drag");
    QTest::newRow("a click after a moment") << false;
    QTest::newRow("a press dragged onto the item") << true;
}

void PrintTest::menuActsOnlyOnADeliberateClick() {
    QFETCH(bool, drag);
    if (!onX()) QSKIP("needs input through an X server");
    program->goTo(Sheet::Addition);
    QWidget* w = program->sheet();
    const QPoint at = w->mapToGlobal(fillPoint(w));
    QStringList burst;
    for (int i = 0; i < 60; ++i)
        burst << moveTo(at + QPoint(i % 3, (i / 3) % 2)) << QStringLiteral("click") << QStringLiteral("3")
              << QStringLiteral("sleep") << QStringLiteral("0.03");
    QVERIFY(xdotool(burst));
    QTest::qWait(1500);
    QVERIFY(!anyShown("QPrintPreviewDialog"));
    QVERIFY(!anyShown("QFileDialog"));
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) menu->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);

    if (drag) {
        QVERIFY(xdotool(moveTo(at) << QStringLiteral("mousedown") << QStringLiteral("3")));
        QMenu* menu = openPopup();
        QVERIFY(menu);
        const QPoint item = menu->mapToGlobal(menu->actionGeometry(actionOf(menu, QStringLiteral("印刷..."))).center());
        QStringList path;
        for (int step = 1; step <= 10; ++step)
            path << moveTo(at + (item - at) * step / 10) << QStringLiteral("sleep") << QStringLiteral("0.06");
        QVERIFY(xdotool(path << QStringLiteral("mouseup") << QStringLiteral("3")));
    } else {
        QVERIFY(pressAt(w, w->mapFromGlobal(at), Qt::RightButton));
        QMenu* menu = openPopup();
        QVERIFY(menu);
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
        QVERIFY(pressAt(menu, menu->actionGeometry(actionOf(menu, QStringLiteral("印刷..."))).center()));
    }
    QPointer<QWidget> preview = shownTopLevel("QPrintPreviewDialog");
    QVERIFY(preview);
    preview->close();
}

KEISAN_TEST_MAIN(PrintTest)
#include "tst_print.moc"
