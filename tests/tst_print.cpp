// SPDX-License-Identifier: GPL-3.0-or-later
// Printing a sheet, from the real windows: the right-click menu's "PDFで保存..." through
// the file dialog, the pages read back with poppler's tools; Ctrl+P's preview; the menu
// only on the window's own fill; a print through a CUPS server of the test's own.
#include "ProgramFixture.h"
#include "print/PrintLoader.h"
#include "print/SheetPages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMenu>
#include <QPdfWriter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using namespace keisan;
using namespace keisan::test;

namespace {

// What a poppler tool prints for the file, or nothing when it fails.
QString poppler(const QString& tool, const QStringList& arguments) {
    QProcess p;
    p.start(tool, arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The words of a text, in order of their characters, as one line: a page's words
// compare whatever order the tool reads them in.
QString tokens(const QString& text) {
    QString joined = text;
    joined.replace(QRegularExpression(QStringLiteral("/\\s*(\\d)")), QStringLiteral("/\\1"));  // the score, "/ 6"
    QStringList t = joined.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    t.sort();
    return t.join(u' ');
}

bool onX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// A click where a person clicks: through the X server there, as Qt's own test events
// offscreen.
void clickAt(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    if (onX()) {
        QVERIFY(xdotool(moveTo(widget->mapToGlobal(at))
                        << QStringLiteral("click")
                        << (button == Qt::RightButton ? QStringLiteral("3") : QStringLiteral("1"))));
    } else {  // through the window, as the platform gives it (a right click brings the context menu event)
        QWidget* window = widget->window();
        QTest::mouseClick(window->windowHandle(), button, {}, widget->mapTo(window, at));
    }
}

// A point of the window's own fill, where no control stands.
QPoint fillPoint(const QWidget* window) {
    for (int y = window->height() - 4; y > 0; y -= 6)
        for (int x = 4; x < window->width(); x += 6)
            if (!window->childAt(x, y)) return {x, y};
    return {};
}

QMenu* openPopup() {
    QMenu* menu = nullptr;
    (void)QTest::qWaitFor([&menu] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); });
    return menu;
}

QAction* actionOf(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    return nullptr;
}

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

// Whether a library of that name is loaded in this process.
bool loaded(const QString& library) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && QString::fromLatin1(maps.readAll()).contains(library);
}

}  // namespace

class PrintTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init() { program = std::make_unique<ProgramFixture>(); }
    void cleanup();

    // First, before anything of the process prints or asks CUPS for its printers.
    void nothingOfPrintingAtStart();
    void printsThroughCups();
    void savedPdf_data();
    void savedPdf();
    void longTextsFitThePage();
    void previewOpensAndClosesLeavingTheSheet_data();
    void previewOpensAndClosesLeavingTheSheet();
    void menuOnlyOnTheFill();

private:
    // Right-clicks the open window's fill, picks "PDFで保存..." and saves where told.
    QString saveThroughTheMenu(const QString& file);

    std::unique_ptr<ProgramFixture> program;
    QTemporaryDir home;
};

Q_DECLARE_METATYPE(std::function<void(ProgramFixture&)>)
using Fill = std::function<void(ProgramFixture&)>;

void PrintTest::initTestCase() {
    // A documents folder of the test's own, where the PDF is proposed.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toLocal8Bit());
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Documents")));
}

void PrintTest::cleanup() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(w)) w->close();
    program.reset();
}

QString PrintTest::saveThroughTheMenu(const QString& file) {
    QWidget* w = program->sheet();
    clickAt(w, fillPoint(w), Qt::RightButton);
    QMenu* menu = openPopup();
    if (!menu || !actionOf(menu, QStringLiteral("PDFで保存..."))) return QStringLiteral("no print menu");
    clickAt(menu, menu->actionGeometry(actionOf(menu, QStringLiteral("PDFで保存..."))).center());
    auto* dialog = qobject_cast<QFileDialog*>(shownTopLevel("QFileDialog"));
    if (!dialog) return QStringLiteral("no file dialog");
    const QString proposed = dialog->selectedFiles().value(0);
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name) return QStringLiteral("no file name box");
    ProgramFixture::type(name, file);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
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
        return Fill([rows](ProgramFixture& p) {
            for (int i = 0; i < rows.size(); ++i) {
                ProgramFixture::type(p.box("Text1", i), QString::fromUtf8(rows[i].first));
                ProgramFixture::type(p.box("Text2", i), QString::fromUtf8(rows[i].second));
            }
        });
    };
    const auto aids = [](QStringList captions) {
        return Fill([captions](ProgramFixture& p) {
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
    QTest::newRow("addition, failed and one-sided rows")
        << Sheet::Addition << typed({{"1E+308", "1E+308"}, {"5", ""}, {"", "-2"}}) << addition[0] << addition[1]
        << addition[2] << n({"ｵｰﾊﾞｰ", "5", "-2"});
    QTest::newRow("subtraction 1桁") << Sheet::Subtraction << aids({QStringLiteral("1桁")}) << QStringLiteral("ひき算")
                                     << QStringLiteral("ロプタのひき算") << QStringLiteral("-")
                                     << n({"1", "1", "2", "6", "7", "2"});
    QTest::newRow("multiplication, six-digit products")
        << Sheet::Multiplication << aids({QStringLiteral("3桁-左"), QStringLiteral("3桁-右")})
        << QStringLiteral("かけ算") << QStringLiteral("ロプタのかけ算") << QStringLiteral("×")
        << n({"46920", "35916", "263290", "332037", "101178", "114912"});
    QTest::newRow("division 初級") << Sheet::Division << aids({QStringLiteral("初級")}) << division[0] << division[1]
                                   << division[2] << n({"5", "3", "5", "7", "3", "2"});
    QTest::newRow("division, no level: empty rows") << Sheet::Division << Fill([](ProgramFixture&) {}) << division[0]
                                                    << division[1] << division[2] << QStringList{};
    QTest::newRow("times table, 出題 twice") << Sheet::TimesTable << Fill([](ProgramFixture& p) {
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
    program->open(window);
    fill(*program);
    const auto texts = [this](const QString& name) {
        QStringList t;
        for (QLineEdit* b : program->sheet()->findChildren<QLineEdit*>())
            if (b->objectName().startsWith(name)) t << b->text();
        return t;
    };
    const QStringList lefts = texts(QStringLiteral("Text1")), rights = texts(QStringLiteral("Text2"));
    QWidget* sheet = program->sheet();
    const QImage before = sheet->grab().toImage();

    const QString file = home.filePath(QStringLiteral("sheet.pdf"));
    QFile::remove(file);
    const QString proposed = saveThroughTheMenu(file);
    QVERIFY(loaded(QStringLiteral("libQt6PrintSupport")));
    QCOMPARE(
        proposed,
        home.filePath(QStringLiteral("Documents/%1-%2.pdf").arg(name, QDate::currentDate().toString(u"yyyy-MM-dd"))));

    const QString info = poppler(QStringLiteral("pdfinfo"), {file});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
    const QStringList fonts = poppler(QStringLiteral("pdffonts"), {file}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY(!fonts.isEmpty());
    for (const QString& font : fonts) QVERIFY2(font.contains(QStringLiteral(" yes ")), qPrintable(font));

    QStringList problems{heading, QStringLiteral("月"), QStringLiteral("日"), QStringLiteral("なまえ"),
                         QStringLiteral("/%1").arg(lefts.size())};
    for (int i = 0; i < lefts.size(); ++i) {
        for (const QString& operand : {lefts[i], rights[i]})
            if (!operand.isEmpty()) problems << operand;
        problems << sign << QStringLiteral("=");
    }
    const auto page = [&file](int n) {
        return poppler(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"),
                                                     QString::number(n), file, QStringLiteral("-")});
    };
    QCOMPARE(tokens(page(1)), tokens(problems.join(u' ')));
    QStringList solved = problems.mid(5);  // without the date and name line and the score
    solved << heading << QStringLiteral("こたえ") << answers;
    QCOMPARE(tokens(page(2)), tokens(solved.join(u' ')));

    // Printing wrote nothing into the sheet and played nothing.
    QCOMPARE(texts(QStringLiteral("Text1")), lefts);
    QVERIFY(activate(sheet));  // as it was when the picture was taken (offscreen, nothing gives it back)
    QCOMPARE(sheet->grab().toImage(), before);
    QCOMPARE(program->sound.count, 0);
}

// The longest texts the rules write still fit the page's width, in a smaller size; an
// ordinary sheet's numbers are at least 24 points.
void PrintTest::longTextsFitThePage() {
    QPdfWriter pdf(home.filePath(QStringLiteral("layout.pdf")));
    pdf.setResolution(1200);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    const QSizeF area = pdf.pageLayout().paintRectPixels(1200).size();
    PrintedSheet ordinary{.name = QStringLiteral("九九"),
                          .heading = QStringLiteral("ロプタの九九"),
                          .sign = QStringLiteral("×"),
                          .rows = {}};
    PrintedSheet longest = ordinary;
    for (int i = 0; i < 9; ++i) {
        ordinary.rows << PrintedSheet::Row{QString::number(i + 1), QStringLiteral("999"), QStringLiteral("99999")};
        longest.rows << PrintedSheet::Row{QStringLiteral("-1.23456789012345E+300"),
                                          QStringLiteral("-0.000098765432109876"),
                                          QStringLiteral("1.21932631112635E+17")};
    }
    for (const PrintedSheet* sheet : {&ordinary, &longest}) {
        for (const print::Page& page : print::layOut(*sheet, area, pdf)) {
            for (const print::PageText& t : page.texts) {
                const QRectF ink = QFontMetricsF(t.font, &pdf).boundingRect(t.rect, int(t.align), t.text);
                QVERIFY2(QRectF(QPointF(), area).contains(ink), qPrintable(t.text));
                QVERIFY2(t.rect.contains(ink.adjusted(1, 1, -1, -1)) || t.rect.height() < ink.height(),
                         qPrintable(t.text + QStringLiteral(" overflows its place")));
                if (sheet == &ordinary && t.text.front().isDigit() && t.rect.top() > area.height() * 0.1)
                    QVERIFY2(t.font.pointSizeF() >= 24, qPrintable(t.text));
            }
        }
    }
}

void PrintTest::previewOpensAndClosesLeavingTheSheet_data() {
    QTest::addColumn<Sheet>("window");
    QTest::newRow("times table") << Sheet::TimesTable;
    QTest::newRow("subtraction") << Sheet::Subtraction;
    QTest::newRow("addition") << Sheet::Addition;
    QTest::newRow("multiplication") << Sheet::Multiplication;
    QTest::newRow("division") << Sheet::Division;
}

// Ctrl+P, typed while an answer box has the focus, opens the preview; Escape closes it,
// and the sheet is as it was, its focus too.
void PrintTest::previewOpensAndClosesLeavingTheSheet() {
    QFETCH(Sheet, window);
    program->open(window);
    QWidget* sheet = program->sheet();
    QLineEdit* answer = sheet->findChild<QLineEdit*>(window == Sheet::TimesTable ? QStringLiteral("Text3(2)")
                                                                                 : QStringLiteral("Text5"));
    ProgramFixture::type(answer, QStringLiteral("12"));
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
    program->open(Sheet::Addition);
    QWidget* w = program->sheet();
    clickAt(w, fillPoint(w), Qt::RightButton);
    QMenu* menu = openPopup();
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("printMenu"));
    QVERIFY(actionOf(menu, QStringLiteral("印刷...")));
    menu->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());

    QLineEdit* box = program->box(QStringLiteral("Text1(0)"));
    clickAt(box, box->rect().center(), Qt::RightButton);
    menu = openPopup();
    QVERIFY(menu);
    QVERIFY(menu->objectName() != QLatin1String("printMenu"));
    menu->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());

    QAbstractButton* grade = program->button(Role::Grade);
    clickAt(grade, grade->rect().center(), Qt::RightButton);
    QTest::qWait(300);
    QVERIFY(!QApplication::activePopupWidget());
}

// The program starts, and every sheet window opens, without Qt PrintSupport, the CUPS
// libraries or the print module.
void PrintTest::nothingOfPrintingAtStart() {
    for (Sheet sheet : {Sheet::Multiplication, Sheet::Subtraction, Sheet::Addition, Sheet::Division})
        program->open(sheet);
    for (const char* library : {"libQt6PrintSupport", "libcups", "keisan-print"})
        QVERIFY2(!loaded(QLatin1String(library)), library);
}

// A real print: a CUPS server of the test's own, listening on a socket of its own, with
// one queue (the default) whose back end writes its jobs to a file. The sheet goes there through
// the preview's print button and the print dialog's print button.
void PrintTest::printsThroughCups() {
    const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")});
    const QString lpadmin = QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {QStringLiteral("/usr/sbin")});
    if (cupsd.isEmpty() || lpadmin.isEmpty()) QSKIP("CUPS is not installed (cupsd, lpadmin): no real print tested");
    if (loaded(QStringLiteral("libcups"))) QSKIP("CUPS was asked before this test; run it first");
    QTemporaryDir server(QStringLiteral("/tmp/keisan-cups-XXXXXX"));  // a socket's path must be short
    const QString root = server.path();
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther);
    for (const char* folder : {"spool", "tmp", "state", "cache", "out", "bin/backend"})
        QVERIFY(QDir(root).mkpath(QLatin1String(folder)));
    QFile::setPermissions(root + QStringLiteral("/out"), QFileDevice::Permissions(0x7777));
    const QString socket = root + QStringLiteral("/cups.sock"), output = root + QStringLiteral("/out/sheet.pdf");
    const auto write = [&root](const char* name, const QString& text) {
        QFile f(root + QLatin1Char('/') + QLatin1String(name));
        return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) > 0;
    };
    QVERIFY(write("cupsd.conf", QStringLiteral("Listen %1\nLogLevel warn\nBrowsing No\nDefaultAuthType None\n"
                                               "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                               "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n")
                                    .arg(socket)));
    QVERIFY(write("cups-files.conf",
                  QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\nStateDir %1/state\n"
                                 "CacheDir %1/cache\nErrorLog %1/error_log\nAccessLog %1/access_log\n"
                                 "PageLog %1/page_log\nServerBin %1/bin\n"
                                 "DataDir /usr/share/cups\n")
                      .arg(root)));
    // The queue's back end, run as root (its file is the owner's alone) by CUPS's own
    // launcher: it writes each job's document to the file its address names.
    QVERIFY(write(
        "bin/backend/keisan",
        QStringLiteral("#!/bin/sh\n[ $# -eq 0 ] && { echo 'direct keisan \"Unknown\" \"keisan test\"'; exit 0; }\n"
                       "if [ -n \"$6\" ]; then cat \"$6\"; else cat; fi > \"${DEVICE_URI#keisan:}\"\n")));
    QFile::setPermissions(root + QStringLiteral("/bin/backend/keisan"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(QFile::link(QStringLiteral("/usr/lib/cups/daemon"), root + QStringLiteral("/bin/daemon")));
    QProcess daemon;
    daemon.setProcessChannelMode(QProcess::MergedChannels);
    daemon.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                         QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
    const auto log = [&] {
        QFile f(root + QStringLiteral("/error_log"));
        return QString::fromUtf8(daemon.readAll()) +
               (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
    };
    if (!daemon.waitForStarted() || !QTest::qWaitFor([&] { return QFile::exists(socket); }, 10000))
        QSKIP(qPrintable(QStringLiteral("the test's CUPS server did not start: ") + log()));
    const auto stop = qScopeGuard([&daemon] {
        daemon.terminate();
        daemon.waitForFinished();
    });
    QProcess admin;
    admin.setProcessChannelMode(QProcess::MergedChannels);
    admin.start(lpadmin, {QStringLiteral("-h"), socket, QStringLiteral("-p"), QStringLiteral("keisan-test"),
                          QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("keisan:") + output});
    QVERIFY(admin.waitForFinished());
    QVERIFY2(admin.exitCode() == 0, qPrintable(QString::fromUtf8(admin.readAll()) + log()));
    admin.start(lpadmin, {QStringLiteral("-h"), socket, QStringLiteral("-d"), QStringLiteral("keisan-test")});
    QVERIFY(admin.waitForFinished() && admin.exitCode() == 0);
    qputenv("CUPS_SERVER", socket.toLocal8Bit());

    program->open(Sheet::Subtraction);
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
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (buttons && buttons->button(QDialogButtonBox::Ok))
            clickAt(buttons->button(QDialogButtonBox::Ok), buttons->button(QDialogButtonBox::Ok)->rect().center());
    });
    answer.start();
    clickAt(print, print->rect().center());
    QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo(output).size() > 0, qPrintable(log()), 30000);
    QCOMPARE(printer, QStringLiteral("keisan-test"));
    QTRY_VERIFY(!preview || !preview->isVisible());  // printed, it closes
    const QString text = poppler(QStringLiteral("pdftotext"), {output, QStringLiteral("-")});
    QVERIFY2(text.contains(QStringLiteral("ロプタのひき算")) && text.contains(QStringLiteral("こたえ")),
             qPrintable(text));
    QVERIFY(
        poppler(QStringLiteral("pdfinfo"), {output}).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
}

KEISAN_TEST_MAIN(PrintTest)
#include "tst_print.moc"
