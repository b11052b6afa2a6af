// SPDX-License-Identifier: GPL-3.0-or-later
// The browser window on the real Qt WebEngine module, against a web server on
// 127.0.0.1. These prove the wiring; the window's logic is tested on a fake view.
#include "ProgramFixture.h"
#include "browser/WebEngineLoader.h"

#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QMessageBox>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <unistd.h>
#include <csignal>

using namespace keisan;
using namespace keisan::test;

namespace {

bool onX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// A click on a control as a user gives it: through the X server on X, as Qt's own
// events elsewhere.
bool press(QWidget* control) {
    if (!control) return false;
    if (onX()) return realClick(control);
    QTest::mouseClick(control, Qt::LeftButton);
    return true;
}

// Types an address into a browser window's address box and presses Enter.
void typeAddress(QWidget* window, const QString& text) {
    auto* box = control<QComboBox>(window, QStringLiteral("cboAddress"));
    QVERIFY(box);
    QVERIFY(activate(window));
    QVERIFY(press(box->lineEdit()));
    QTRY_COMPARE(QApplication::focusWidget(), box);
    if (onX()) {
        // "type" takes every word after it as text: three calls.
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")}));
        QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("2"), text}));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    } else {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
}

QTimer* busyTimer(QWidget* window) { return control<QTimer>(window, QStringLiteral("timTimer")); }
QString shownAddress(QWidget* window) {
    return control<QComboBox>(window, QStringLiteral("cboAddress"))->currentText();
}

// Every file and folder under HOME and XDG_RUNTIME_DIR.
QStringList filesOfHomeAndRuntime() {
    QStringList files;
    for (const char* place : {"HOME", "XDG_RUNTIME_DIR"}) {
        const QString root = qEnvironmentVariable(place);
        if (root.isEmpty()) continue;
        QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) files << it.next();
    }
    files.sort();
    return files;
}

// The page processes of the engine that this process started: those forked by one of
// its zygote processes (a fork keeps the zygote's command line).
QList<pid_t> pageProcesses() {
    const auto read = [](pid_t pid, const char* file) {
        QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto parentOf = [&read](pid_t pid) {
        const QByteArray stat = read(pid, "stat");
        return pid_t(stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(1).toInt());
    };
    QList<pid_t> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        const pid_t pid = pid_t(entry.toInt());
        if (pid <= 0) continue;
        const pid_t zygote = parentOf(pid);
        if (zygote > 1 && parentOf(zygote) == getpid() && read(zygote, "cmdline").contains("--type=zygote"))
            found << pid;
    }
    return found;
}

}  // namespace

class WebEngineTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void captionShowsBusyThenTheTitle();
    void pagesShowOnScreen();
    void defaultHomePageShowsOffline();
    void samePageNavigationsEndTheLoad();
    void localPageReadsNoOtherFile();
    void endedPageProcessEndsTheLoad();
    // What ends with 終わる comes last: the test process goes on after it, but every event
    // loop started from then on ends at once, a page dialog's among them.
    void pageDialogsBlockNothing();
    void refusedAddressesLeaveTheProgramWorking();
    void homePageButtonsGiveIndependentWindows();
    void nothingWrittenToHomeOrRuntime();  // last: after every other browser window

private:
    QHttpServer server;
    QTcpServer silent;  // takes connections and never answers
    QList<QTcpSocket*> waiting;
    QString home;
    QStringList filesBefore;
};

void WebEngineTest::initTestCase() {
    server.route(QStringLiteral("/"), [] {
        return QHttpServerResponse(
            QByteArrayLiteral("text/html"),
            QByteArrayLiteral("<html><head><meta charset='utf-8'><title>おうち</title></head>"
                              "<body style='margin:0;background:#2e8b57'><a href='/next'>next</a></body></html>"));
    });
    server.route(QStringLiteral("/long"), [] {
        return QHttpServerResponse(
            QByteArrayLiteral("text/html"),
            QByteArrayLiteral("<html><head><meta charset='utf-8'><title>ながい</title></head><body style='margin:0'>"
                              "<a href='#part' style='display:block;height:3000px;background:#2e8b57'>part</a>"
                              "<p id='part'>part</p><p id='typed'>typed</p></body></html>"));
    });
    server.route(QStringLiteral("/alerts"), [] {
        return QHttpServerResponse(
            QByteArrayLiteral("text/html"),
            QByteArrayLiteral("<html><head><meta charset='utf-8'><title>alerts</title></head>"
                              "<body><script>for (;;) alert('まだまだ');</script></body></html>"));
    });
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    connect(&silent, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = silent.nextPendingConnection()) waiting << s;
    });
    const QString stuck = QStringLiteral(
                              "<html><head><title>とまる</title></head><body><img src='http://127.0.0.1:%1/x.png'>"
                              "</body></html>")
                              .arg(silent.serverPort());
    server.route(QStringLiteral("/stuck"),
                 [stuck] { return QHttpServerResponse(QByteArrayLiteral("text/html"), stuck.toUtf8()); });
    const quint16 port = server.listen(QHostAddress::LocalHost);
    QVERIFY(port != 0);
    home = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    filesBefore = filesOfHomeAndRuntime();
    QVERIFY2(browser::webEngineViews(moduleFolders()), "the browser module did not load");
}

void WebEngineTest::captionShowsBusyThenTheTitle() {
    QPointer<QWidget> window = browser::openBrowserWindow(home);
    QVERIFY(window);
    QStringList captions;
    connect(window, &QWidget::windowTitleChanged, this, [&captions](const QString& t) {
        if (captions.isEmpty() || captions.last() != t) captions << t;
    });
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("おうち"), 60000);
    QVERIFY2(captions.indexOf(QStringLiteral("作業中...")) >= 0, qPrintable(captions.join(u'|')));
    QVERIFY(captions.indexOf(QStringLiteral("作業中...")) < captions.lastIndexOf(QStringLiteral("おうち")));
    auto* address = control<QComboBox>(window, QStringLiteral("cboAddress"));
    QTRY_COMPARE(address->currentText(), home);
    QCOMPARE(address->itemText(0), home);
    delete window;
}

void WebEngineTest::homePageButtonsGiveIndependentWindows() {
    ProgramFixture program(home);
    program.browsersInThisProcess();
    program.open(Sheet::Subtraction);
    program.click(Role::HomePage);
    program.click(Role::HomePage);
    const QList<QWidget*> browsers = program.windows.browsers();
    QCOMPARE(browsers.size(), 2);
    QVERIFY(browsers[0] != browsers[1]);
    QCOMPARE(browsers[0]->geometry(), browsers[1]->geometry());
    for (QWidget* b : browsers) QTRY_COMPARE_WITH_TIMEOUT(b->windowTitle(), QStringLiteral("おうち"), 60000);

    program.open(Sheet::Addition);  // leaving the drill window leaves them open
    QCOMPARE(program.windows.browsers().size(), 2);
    for (QWidget* b : program.windows.browsers()) QVERIFY(b->isVisible());
    program.click(Role::Quit);
    for (QWidget* b : program.windows.browsers()) QVERIFY(!b->isVisible());
}

namespace {

// The colour the X server shows at the middle of a browser window's view: what is on
// screen, as a user sees it, not what the view says it has loaded.
QColor onScreen(QWidget* window, double across = 0.5) {
    auto* view = control<QWidget>(window, QStringLiteral("brwWebBrowser"));
    if (!view) return {};
    const QPoint at = view->mapToGlobal(QPoint(int(view->width() * across), view->height() * 3 / 4));
    return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
}

const QColor pageColour(0x2e, 0x8b, 0x57);

}  // namespace

// The first browser window, a second one beside it and one opened after both were
// closed all show the page on the screen.
void WebEngineTest::pagesShowOnScreen() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs an X server's screen");
    ProgramFixture program(home);
    program.browsersInThisProcess();
    program.open(Sheet::Subtraction);
    program.click(Role::HomePage);
    QCOMPARE(program.windows.browsers().size(), 1);
    QWidget* first = program.windows.browsers().constFirst();
    QVERIFY(QTest::qWaitForWindowExposed(first));
    QTRY_COMPARE_WITH_TIMEOUT(onScreen(first), pageColour, 60000);

    program.click(Role::HomePage);
    QCOMPARE(program.windows.browsers().size(), 2);
    QWidget* second = program.windows.browsers().constLast();
    QVERIFY(QTest::qWaitForWindowExposed(second));
    second->move(first->frameGeometry().topRight() + QPoint(10, 0));
    QTRY_VERIFY(!second->frameGeometry().intersects(first->frameGeometry()));
    QTRY_COMPARE_WITH_TIMEOUT(onScreen(second), pageColour, 60000);
    QCOMPARE(onScreen(first), pageColour);

    for (QWidget* b : program.windows.browsers()) b->close();
    QTest::qWait(200);
    program.click(Role::HomePage);
    QWidget* third = program.windows.browsers().constLast();
    QVERIFY(third != first && third != second);
    QVERIFY(QTest::qWaitForWindowExposed(third));
    QTRY_COMPARE_WITH_TIMEOUT(onScreen(third), pageColour, 60000);
}

// The page for parents that comes with the program, which the home-page button opens
// unless the build names another, shows from a file: no network is needed.
void WebEngineTest::defaultHomePageShowsOffline() {
    const QUrl page(bundledHomePage());
    QVERIFY2(page.isLocalFile() && QFile::exists(page.toLocalFile()), qPrintable(page.toString()));
    ProgramFixture program(page.toString());
    program.browsersInThisProcess();
    program.open(Sheet::Subtraction);
    program.click(Role::HomePage);
    QCOMPARE(program.windows.browsers().size(), 1);
    QWidget* window = program.windows.browsers().constFirst();
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("けいさん おうちのかたへ"), 60000);
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_COMPARE_WITH_TIMEOUT(onScreen(window, 0.005), QColor(0xc0, 0xc0, 0xff), 60000);  // the page's margin
    }
}

// Addresses of the engine's internal pages crashed or hung the whole program (its
// browser part runs inside it), or showed any local file. Typed into the address box
// and sent with Enter, each is refused: nothing loads, the box shows the page shown,
// and the drill goes on: its window navigates and 終わる ends the program.
void WebEngineTest::refusedAddressesLeaveTheProgramWorking() {
    ProgramFixture program(home);
    program.browsersInThisProcess();
    program.open(Sheet::Subtraction);
    QVERIFY(press(program.button(Role::HomePage)));
    QTRY_COMPARE(program.windows.browsers().size(), 1);
    QWidget* window = program.windows.browsers().constFirst();
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("おうち"), 60000);
    for (const char* refused :
         {"chrome://gpucrash", "chrome://inducebrowsercrashforrealz", "chrome://gpuhang", "chrome://memory-exhaust",
          "chrome://kill", "chrome://hang", "view-source:http://127.0.0.1/", "javascript:document.title='x'",
          "data:text/html,<title>d</title>", "file:///etc/passwd", "file:///"}) {
        const QString address = QString::fromLatin1(refused);
        typeAddress(window, address);
        QTest::qWait(1000);  // long enough for a crash, a hang or a page to show
        QVERIFY2(shownAddress(window) == home, qPrintable(address + QStringLiteral(": ") + shownAddress(window)));
        QVERIFY2(window->windowTitle() == QStringLiteral("おうち"), qPrintable(address));
        QVERIFY2(!busyTimer(window)->isActive(), qPrintable(address));
    }
    QVERIFY(press(program.navigation(Sheet::Addition)));
    QTRY_COMPARE(program.sheet()->objectName(), QStringLiteral("Form2"));
    ProgramFixture::settle();
    QVERIFY(QTest::qWaitForWindowExposed(program.sheet()));
    QSignalSpy ended(&program.windows, &WindowSet::ended);
    QVERIFY(press(program.button(Role::Quit)));
    QTRY_COMPARE(ended.count(), 1);
}

// Navigations within a page start no load, and the engine says no more than that the
// address changed: the caption, the address box and the busy timer follow all the same.
void WebEngineTest::samePageNavigationsEndTheLoad() {
    QPointer<QWidget> window = browser::openBrowserWindow(home + QStringLiteral("long"));
    QVERIFY(window);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("ながい"), 60000);
    const auto arrivedAt = [&window](const QString& address) {
        return QTest::qWaitFor([&] {
            return shownAddress(window) == address && !busyTimer(window)->isActive() &&
                   window->windowTitle() == QStringLiteral("ながい");
        });
    };
    typeAddress(window, home + QStringLiteral("long#typed"));
    QVERIFY2(arrivedAt(home + QStringLiteral("long#typed")), qPrintable(shownAddress(window)));
    if (onX()) {  // the page's own link, clicked
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(press(control<QWidget>(window, QStringLiteral("brwWebBrowser"))));
        QVERIFY2(arrivedAt(home + QStringLiteral("long#part")), qPrintable(shownAddress(window)));
    }
    auto* toolbar = control<QToolBar>(window, QStringLiteral("tbToolBar"));
    QVERIFY(press(toolbar->widgetForAction(control<QAction>(window, QStringLiteral("Back")))));
    const QString before = onX() ? QStringLiteral("long#typed") : QStringLiteral("long");
    QVERIFY2(arrivedAt(home + before), qPrintable(shownAddress(window)));
    QVERIFY(press(toolbar->widgetForAction(control<QAction>(window, QStringLiteral("Forward")))));
    const QString after = onX() ? QStringLiteral("long#part") : QStringLiteral("long#typed");
    QVERIFY2(arrivedAt(home + after), qPrintable(shownAddress(window)));
    delete window;
}

// A page that never finishes loading (an image whose server never answers) whose page
// process ends: the load ends with it.
void WebEngineTest::endedPageProcessEndsTheLoad() {
    QPointer<QWidget> window = browser::openBrowserWindow(home + QStringLiteral("stuck"));
    QVERIFY(window);
    QTRY_VERIFY_WITH_TIMEOUT(!waiting.isEmpty(), 60000);  // the image is asked for
    QTest::qWait(1500);
    QCOMPARE(window->windowTitle(), QStringLiteral("作業中..."));
    QVERIFY(busyTimer(window)->isActive());
    const QList<pid_t> pages = pageProcesses();
    QVERIFY(!pages.isEmpty());
    for (pid_t pid : pages) kill(pid, SIGKILL);
    QTRY_VERIFY_WITH_TIMEOUT(!busyTimer(window)->isActive(), 10000);
    QVERIFY(window->windowTitle() != QStringLiteral("作業中..."));
    delete window;
}

namespace {

QMessageBox* shownDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

// Calls act once a page's dialog is shown. A dialog waits for its answer in an event
// loop of its own, and the caller's wait is held inside it until the dialog goes, so act
// runs from that loop, as the child's clicks do.
void whenADialogShows(const std::function<void(QMessageBox*)>& act) {
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (QMessageBox* box = shownDialog()) {
            poll->stop();
            poll->deleteLater();
            act(box);
        }
    });
    poll->start();
}

// Clicks the close box at the right of the window manager's title bar (or closes the
// window where there is none).
void closeByItsFrame(QWidget* window) {
    if (!onX()) {
        window->close();
        return;
    }
    const QRect frame = window->frameGeometry();
    const int bar = window->geometry().top() - frame.top();
    xdotool(moveTo(QPoint(frame.right() - bar / 2, frame.top() + bar / 2))
            << QStringLiteral("click") << QStringLiteral("1"));
}

}  // namespace

// A page that loops alert(): each dialog belongs to the page's window and blocks nothing
// else. With one up, the drill window navigates, closing the browser window ends the
// page and its dialogs, and 終わる ends the program.
void WebEngineTest::pageDialogsBlockNothing() {
    ProgramFixture program(home + QStringLiteral("alerts"));
    program.browsersInThisProcess();
    program.open(Sheet::Subtraction);
    QVERIFY(QTest::qWaitForWindowExposed(program.sheet()));
    QString said, sheetMeanwhile;
    bool modal = true, belongs = false, closed = false;
    whenADialogShows([&](QMessageBox* box) {
        said = box->text();
        modal = QApplication::activeModalWidget() != nullptr;
        QWidget* browserWindow = program.windows.browsers().value(0);
        belongs = browserWindow && box->parentWidget() == browserWindow;
        press(program.navigation(Sheet::Addition));
        (void)QTest::qWaitFor(
            [&] { return program.sheet() && program.sheet()->objectName() == QLatin1String("Form2"); });
        sheetMeanwhile = program.sheet() ? program.sheet()->objectName() : QString();
        if (browserWindow) closeByItsFrame(browserWindow);
        closed = true;
    });
    QVERIFY(press(program.button(Role::HomePage)));
    QTRY_VERIFY_WITH_TIMEOUT(closed && program.windows.browsers().isEmpty(), 60000);
    QCOMPARE(said, QStringLiteral("まだまだ"));
    QVERIFY(belongs);
    QVERIFY(!modal);
    QCOMPARE(sheetMeanwhile, QStringLiteral("Form2"));
    QTest::qWait(300);
    QVERIFY(!shownDialog());

    ProgramFixture::settle();
    QVERIFY(QTest::qWaitForWindowExposed(program.sheet()));
    QSignalSpy ended(&program.windows, &WindowSet::ended);
    whenADialogShows([&](QMessageBox*) { press(program.button(Role::Quit)); });
    QVERIFY(press(program.button(Role::HomePage)));  // the addition window's
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 60000);
}

// A local page reads no other local file: its request for one fails.
void WebEngineTest::localPageReadsNoOtherFile() {
    QTemporaryDir folder;
    QFile page(folder.filePath(QStringLiteral("page.html")));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write(
        "<html><head><title>start</title><script>"
        "var r = new XMLHttpRequest();"
        "r.onload = function () { document.title = r.responseText.length ? 'read' : 'empty'; };"
        "r.onerror = function () { document.title = 'refused'; };"
        "try { r.open('GET', 'file:///etc/passwd'); r.send(); } catch (e) { document.title = 'refused'; }"
        "</script></head><body></body></html>");
    page.close();
    QPointer<QWidget> window = browser::openBrowserWindow(QUrl::fromLocalFile(page.fileName()).toString());
    QVERIFY(window);
    // The page's own title, which its script sets when the request ends (the caption
    // follows only the load).
    auto* view = control<QWidget>(window, QStringLiteral("brwWebBrowser"));
    const QStringList answers{QStringLiteral("read"), QStringLiteral("empty"), QStringLiteral("refused")};
    QTRY_VERIFY2_WITH_TIMEOUT(answers.contains(view->property("title").toString()),
                              qPrintable(view->property("title").toString()), 30000);
    QCOMPARE(view->property("title").toString(), QStringLiteral("refused"));
    delete window;
}

// Everything above opened browser windows; none of them wrote a file where the user's
// own files and the session's runtime files are (the engine's shader cache, say).
void WebEngineTest::nothingWrittenToHomeOrRuntime() {
    QTest::qWait(500);
    QCOMPARE(filesOfHomeAndRuntime(), filesBefore);
}

KEISAN_TEST_MAIN(WebEngineTest)
#include "tst_webengine.moc"
