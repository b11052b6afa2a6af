// SPDX-License-Identifier: GPL-3.0-or-later
// The browser window on the real Qt WebEngine module, against a web server on
// 127.0.0.1. These prove the wiring; the window's logic is tested on a fake view.
#include "TestSupport.h"
#include "browser/WebEngineViews.h"

#include <QAction>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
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

// The page processes of the engine that this process started: those forked, below one
// of its zygote processes, a generation or (in the engine's sandbox, whose zygote forks
// again inside process-id namespaces of its own) a few generations down, whose command
// line is the renderer's, or the zygote's where the fork could not rename itself (unlike
// a zygote, which forks, such a page process runs many threads).
QList<pid_t> pageProcesses() {
    const auto read = [](pid_t pid, const char* file) {
        QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto parentOf = [&read](pid_t pid) {
        const QByteArray stat = read(pid, "stat");
        return pid_t(stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(1).toInt());
    };
    const auto threads = [&read](pid_t pid) {
        for (const QByteArray& line : read(pid, "status").split('\n'))
            if (line.startsWith("Threads:")) return line.mid(8).trimmed().toInt();
        return 0;
    };
    QList<pid_t> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        const pid_t pid = pid_t(entry.toInt());
        if (pid <= 0) continue;
        const QByteArray commandLine = read(pid, "cmdline");
        if (!commandLine.contains("--type=renderer") && (!commandLine.contains("--type=zygote") || threads(pid) < 2))
            continue;
        pid_t zygote = parentOf(pid);
        for (int up = 0; up < 3 && zygote > 1 && parentOf(zygote) != getpid(); ++up) zygote = parentOf(zygote);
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
    void cleanup();
    void pageDialogsBlockNothing();
    void refusedAddressesLeaveTheProgramWorking();
    void homePageButtonsGiveIndependentWindows();
    void captionShowsBusyThenTheTitle();
    void pagesShowOnScreen();
    void defaultHomePageShowsOffline();
    void samePageNavigationsEndTheLoad();
    void localPageReadsNoOtherFile();
    void endedPageProcessEndsTheLoad();
    void pageDialogsAnswerWhatWasClicked_data();
    void pageDialogsAnswerWhatWasClicked();
    void fileInputGetsNoFile();
    void colourDialogBelongsToItsWindow();
    void contextMenuHoldsTheChildsItems_data();
    void contextMenuHoldsTheChildsItems();
    void everyWayIntoAPageKeepsToTheRule_data();
    void everyWayIntoAPageKeepsToTheRule();
    void pagesThatNeverYieldCanBeLeft_data();
    void pagesThatNeverYieldCanBeLeft();
    void endedPageProcessSaysSoAndRefreshBringsThePageBack();
    // After every other browser window, whichever tests ran.
    void cleanupTestCase() { nothingWrittenToHomeOrRuntime(); }

private:
    void nothingWrittenToHomeOrRuntime();
    QHttpServer server;
    QTcpServer silent;  // takes connections and never answers
    QList<QTcpSocket*> waiting;
    QString home;
    QStringList filesBefore;
    int selectedLoads = 0;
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
    const auto page = [this](const char* path, const char* html) {
        const QByteArray body = QByteArrayLiteral("<html><head><meta charset='utf-8'>") + html + "</html>";
        server.route(QLatin1String(path), [body] { return QHttpServerResponse(QByteArrayLiteral("text/html"), body); });
    };
    page("/confirm", "<title>confirm</title></head><body><script>document.title = String(confirm('いい？'));</script>");
    page("/leave",
         "<title>のこる</title></head>"
         "<body style='margin:0;height:100vh;background:#2e8b57' onbeforeunload='return \"x\"' "
         "onmousedown='document.title = \"used\"'></body>");
    page("/file",
         "<title>file</title></head><body style='margin:0'>"
         "<input type='file' id='f' style='display:block;width:100vw;height:100vh'>"
         "<script>f.onclick = () => setTimeout(() => document.title = 'files ' + f.files.length, 500);</script>");
    page("/colour",
         "<title>colour</title></head><body style='margin:0'>"
         "<input type='color' style='display:block;width:100vw;height:100vh'>");
    page("/spin", "<title>まわる</title></head><body><script>for (;;) {}</script>");
    page("/opens", "<title>ひらく</title></head><body><script>for (;;) window.open('/');</script>");
    server.route(QStringLiteral("/selected"), [this] {
        return QHttpServerResponse(
            QByteArrayLiteral("text/html"),
            QStringLiteral("<html><head><meta charset='utf-8'><title>selected %1</title></head>"
                           "<body style='margin:0'><p id='t' style='margin:0;font-size:60px'>えらんだ</p>"
                           "<script>getSelection().selectAllChildren(t);</script></body></html>")
                .arg(++selectedLoads)
                .toUtf8());
    });
    // Where a link, a redirect or a script leads: ?to=
    server.route(QStringLiteral("/link"), [](const QHttpServerRequest& request) {
        return QHttpServerResponse(
            QByteArrayLiteral("text/html"),
            QStringLiteral("<html><head><title>link</title></head><body style='margin:0'>"
                           "<a href='%1' style='display:block;height:100vh;background:#2e8b57'>go</a></body></html>")
                .arg(request.query().queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded).toHtmlEscaped())
                .toUtf8());
    });
    server.route(QStringLiteral("/script"), [](const QHttpServerRequest& request) {
        return QHttpServerResponse(
            QByteArrayLiteral("text/html"),
            QStringLiteral("<html><head><title>script</title></head><body>"
                           "<script>setTimeout(() => location.href = decodeURIComponent('%1'), 100);</script>"
                           "</body></html>")
                .arg(QString::fromLatin1(
                    QUrl::toPercentEncoding(request.query().queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded))))
                .toUtf8());
    });
    server.route(QStringLiteral("/redirect"), [](const QHttpServerRequest& request) {
        QHttpServerResponse response(QHttpServerResponder::StatusCode::Found);
        response.setHeader(QByteArrayLiteral("Location"),
                           request.query().queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded).toUtf8());
        return response;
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

// A test that failed leaves no browser window to the next.
void WebEngineTest::cleanup() {
    QList<QPointer<QWidget>> browsers;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmBrowser")) browsers << w;
    qDeleteAll(browsers);
    // 終わる leaves the application told to quit, and every event loop started after it
    // (a page dialog's) would end at once; an application loop run and left here clears
    // that, so the next test meets the application as it was, whichever ran before.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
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
    Program program(home);
    program.browsersInThisProcess();
    program.goTo(Sheet::Subtraction);
    program.click(Role::HomePage);
    program.click(Role::HomePage);
    const QList<QWidget*> browsers = program.windows.browsers();
    QCOMPARE(browsers.size(), 2);
    QVERIFY(browsers[0] != browsers[1]);
    QCOMPARE(browsers[0]->geometry(), browsers[1]->geometry());
    for (QWidget* b : browsers) QTRY_COMPARE_WITH_TIMEOUT(b->windowTitle(), QStringLiteral("おうち"), 60000);

    program.goTo(Sheet::Addition);  // leaving the drill window leaves them open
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
    Program program(home);
    program.browsersInThisProcess();
    program.goTo(Sheet::Subtraction);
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
    Program program(page.toString());
    program.browsersInThisProcess();
    program.goTo(Sheet::Subtraction);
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
    Program program(home);
    program.browsersInThisProcess();
    program.goTo(Sheet::Subtraction);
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
    Program::settle();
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
    Program program(home + QStringLiteral("alerts"));
    program.browsersInThisProcess();
    program.goTo(Sheet::Subtraction);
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

    Program::settle();
    QVERIFY(QTest::qWaitForWindowExposed(program.sheet()));
    QSignalSpy ended(&program.windows, &WindowSet::ended);
    whenADialogShows([&](QMessageBox*) { press(program.button(Role::Quit)); });
    QVERIFY(press(program.button(Role::HomePage)));  // the addition window's
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 60000);
}

namespace {

QWidget* viewOf(QWidget* window) { return control<QWidget>(window, QStringLiteral("brwWebBrowser")); }
QString pageTitle(QWidget* window) { return viewOf(window)->property("title").toString(); }
QString viewAddress(QWidget* window) { return viewOf(window)->property("url").toUrl().toString(); }

// A click into the page shown, at a place in its view: through the X server on X, into
// the widget that takes the view's input elsewhere.
void clickPage(QWidget* window, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* view = viewOf(window);
    QVERIFY(view);
    if (onX()) {
        QVERIFY(activate(window));
        QVERIFY(xdotool(moveTo(view->mapToGlobal(at))
                        << QStringLiteral("click")
                        << (button == Qt::RightButton ? QStringLiteral("3") : QStringLiteral("1"))));
    } else {
        QWidget* input = view->focusProxy() ? view->focusProxy() : view;
        QTest::mouseClick(input, button, {}, input->mapFrom(view, at));
    }
}

// Clicks into the page until it has seen a click: the engine drops the input that comes
// before the page's first frame on the screen.
void usePage(QWidget* window, QPoint at, const std::function<bool()>& seen) {
    for (int i = 0; i < 20 && !seen(); ++i) {
        clickPage(window, at);
        (void)QTest::qWaitFor(seen, 500);
    }
    QVERIFY(seen());
}

void clickToolbar(QWidget* window, const char* key) {
    auto* toolbar = control<QToolBar>(window, QStringLiteral("tbToolBar"));
    QVERIFY(toolbar);
    QVERIFY(activate(window));
    QVERIFY(press(toolbar->widgetForAction(control<QAction>(window, QLatin1String(key)))));
}

template <typename Dialog>
Dialog* shown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<Dialog*>(w); d && d->isVisible()) return d;
    return nullptr;
}

enum class Answer { First, Enter, Second, Escape };

// Answers a page's dialog as a user does: a click on one of its buttons, or a key; again
// while the dialog stays (the window manager may still have been placing it).
void answer(QMessageBox* box, Answer how) {
    QAbstractButton* first = box->defaultButton();
    QAbstractButton* second = box->escapeButton();
    QVERIFY(first && second && box->buttons().size() == 2);
    const QPointer<QMessageBox> open(box);
    for (int i = 0; i < 10 && open && open->isVisible(); ++i) {
        if (onX()) {
            QVERIFY(QTest::qWaitForWindowExposed(box));
            QVERIFY(activate(box));
            switch (how) {
            case Answer::First: QVERIFY(realClick(first)); break;
            case Answer::Second: QVERIFY(realClick(second)); break;
            case Answer::Enter: QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")})); break;
            case Answer::Escape: QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Escape")})); break;
            }
        } else {
            switch (how) {
            case Answer::First: QTest::mouseClick(first, Qt::LeftButton); break;
            case Answer::Second: QTest::mouseClick(second, Qt::LeftButton); break;
            case Answer::Enter: QTest::keyClick(box, Qt::Key_Return); break;
            case Answer::Escape: QTest::keyClick(box, Qt::Key_Escape); break;
            }
        }
        (void)QTest::qWaitFor([&open] { return !open || !open->isVisible(); }, 500);
    }
    QVERIFY(!open || !open->isVisible());
}

// The processor time of a process so far, in clock ticks.
qint64 processorTime(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = stat.readAll().split(')').value(1).split(' ');
    return fields.value(12).toLongLong() + fields.value(13).toLongLong();  // utime, stime
}

// The share of one core that the busiest of the engine's page processes takes over half
// a second.
double busiestPageProcess() {
    QMap<pid_t, qint64> before;
    for (pid_t pid : pageProcesses()) before[pid] = processorTime(pid);
    QTest::qWait(500);
    double busiest = 0;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        busiest = std::max(busiest, double(processorTime(it.key()) - it.value()) / sysconf(_SC_CLK_TCK) / 0.5);
    return busiest;
}

}  // namespace

// confirm() answers true for OK (clicked, or Enter) and false for キャンセル (clicked, or
// Escape); the engine's question before a page that asks for it is left comes in
// Japanese and is honoured: 移動する leaves, とどまる stays.
void WebEngineTest::pageDialogsAnswerWhatWasClicked_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<Answer>("how");
    QTest::addColumn<QString>("expected");  // confirm()'s answer, or "left" or "stayed"
    QTest::newRow("confirm, OK clicked") << "confirm" << Answer::First << "true";
    QTest::newRow("confirm, Enter") << "confirm" << Answer::Enter << "true";
    QTest::newRow("confirm, キャンセル clicked") << "confirm" << Answer::Second << "false";
    QTest::newRow("confirm, Escape") << "confirm" << Answer::Escape << "false";
    QTest::newRow("leaving, 移動する clicked") << "leave" << Answer::First << "left";
    QTest::newRow("leaving, Enter") << "leave" << Answer::Enter << "left";
    QTest::newRow("leaving, とどまる clicked") << "leave" << Answer::Second << "stayed";
    QTest::newRow("leaving, Escape") << "leave" << Answer::Escape << "stayed";
}

void WebEngineTest::pageDialogsAnswerWhatWasClicked() {
    QFETCH(QString, page);
    QFETCH(Answer, how);
    QFETCH(QString, expected);
    QString said, buttons;
    bool answered = false;
    whenADialogShows([&](QMessageBox* box) {
        said = box->text() + u'|' + box->informativeText();
        for (QAbstractButton* b : {static_cast<QAbstractButton*>(box->defaultButton()), box->escapeButton()})
            if (b) buttons += b->text() + u'|';
        answer(box, how);
        answered = true;
    });
    QPointer<QWidget> window = browser::openBrowserWindow(home + page);
    QVERIFY(window);
    if (page == QLatin1String("confirm")) {
        QTRY_VERIFY_WITH_TIMEOUT(answered, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(pageTitle(window), expected, 10000);
        QCOMPARE(said, QStringLiteral("いい？|"));
        QCOMPARE(buttons, QStringLiteral("OK|キャンセル|"));
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("のこる"), 60000);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // A page asks before it is left only once it was used.
        usePage(window, QPoint(20, 20), [&window] { return pageTitle(window) == QLatin1String("used"); });
        // Not a beginning of an address in the history, which the address box would complete.
        const QString elsewhere = home + QStringLiteral("?elsewhere");
        typeAddress(window, elsewhere);
        QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
        QCOMPARE(said, QStringLiteral("このページから移動しますか？|入力した内容は消えることがあります。"));
        QCOMPARE(buttons, QStringLiteral("移動する|とどまる|"));
        if (expected == QLatin1String("left")) {
            QTRY_VERIFY2_WITH_TIMEOUT(window->windowTitle() == QStringLiteral("おうち"),
                                      qPrintable(viewAddress(window) + u' ' + pageTitle(window)), 10000);
            QCOMPARE(shownAddress(window), elsewhere);
        } else {
            QTest::qWait(1500);
            QCOMPARE(viewAddress(window), home + page);
            QCOMPARE(shownAddress(window), home + page);
            QCOMPARE(pageTitle(window), QStringLiteral("used"));
            QVERIFY(!busyTimer(window)->isActive());
        }
    }
    QVERIFY(!shownDialog());
    delete window;
}

// A page's file input opens no file chooser and gets no file; nothing waits for it:
// the drill window navigates.
void WebEngineTest::fileInputGetsNoFile() {
    Program program(home + QStringLiteral("file"));
    program.goTo(Sheet::Subtraction);
    program.browsersInThisProcess();
    QVERIFY(QTest::qWaitForWindowExposed(program.sheet()));
    bool sawChooser = false;
    QTimer watch;  // a chooser that opens is seen, and closed so that the test goes on
    connect(&watch, &QTimer::timeout, this, [&sawChooser] {
        if (auto* chooser = shown<QFileDialog>()) {
            sawChooser = true;
            chooser->reject();
        }
    });
    watch.start(20);
    QVERIFY(press(program.button(Role::HomePage)));
    QTRY_COMPARE(program.windows.browsers().size(), 1);
    QWidget* window = program.windows.browsers().constFirst();
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("file"), 60000);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    usePage(window, QPoint(viewOf(window)->width() / 2, viewOf(window)->height() / 2),
            [&window, &sawChooser] { return sawChooser || pageTitle(window) != QLatin1String("file"); });
    QTRY_COMPARE_WITH_TIMEOUT(pageTitle(window), QStringLiteral("files 0"), 10000);
    QVERIFY(!sawChooser);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(press(program.navigation(Sheet::Addition)));
    QTRY_COMPARE(program.sheet()->objectName(), QStringLiteral("Form2"));
}

// A colour input's dialog is a dialog of its browser window, modal to that window alone,
// and speaks Japanese; the drill window navigates while it is open.
void WebEngineTest::colourDialogBelongsToItsWindow() {
    Program program(home + QStringLiteral("colour"));
    program.browsersInThisProcess();
    program.goTo(Sheet::Subtraction);
    QVERIFY(QTest::qWaitForWindowExposed(program.sheet()));
    QVERIFY(press(program.button(Role::HomePage)));
    QTRY_COMPARE(program.windows.browsers().size(), 1);
    QWidget* window = program.windows.browsers().constFirst();
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("colour"), 60000);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    usePage(window, QPoint(viewOf(window)->width() / 2, viewOf(window)->height() / 2),
            [] { return shown<QColorDialog>() != nullptr; });
    QColorDialog* dialog = shown<QColorDialog>();
    QCOMPARE(dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr, window);
    QVERIFY(dialog->windowModality() != Qt::ApplicationModal);
    QStringList texts{dialog->windowTitle()};
    for (const QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) texts << b->text();
    for (const QLabel* l : dialog->findChildren<QLabel*>()) texts << l->text();
    QVERIFY2(texts.contains(QStringLiteral("キャンセル")), qPrintable(texts.join(u'|')));
    QVERIFY2(!texts.contains(QStringLiteral("Cancel")) && !texts.contains(QStringLiteral("Select Color")),
             qPrintable(texts.join(u'|')));
    QVERIFY(press(program.navigation(Sheet::Addition)));
    QTRY_COMPARE(program.sheet()->objectName(), QStringLiteral("Form2"));
    QVERIFY(dialog->isVisible());
    delete window;
    QTRY_VERIFY(!shown<QColorDialog>());
}

// A right click on a page opens a menu of 戻る, 進む, 再表示 and コピー in Japanese, and
// nothing else; each item does what it says.
void WebEngineTest::contextMenuHoldsTheChildsItems_data() {
    QTest::addColumn<QString>("item");
    QTest::newRow("戻る") << "戻る";
    QTest::newRow("進む") << "進む";
    QTest::newRow("再表示") << "再表示";
    QTest::newRow("コピー") << "コピー";
}

void WebEngineTest::contextMenuHoldsTheChildsItems() {
    QFETCH(QString, item);
    QPointer<QWidget> window = browser::openBrowserWindow(home);
    QVERIFY(window);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("おうち"), 60000);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    typeAddress(window, home + QStringLiteral("selected"));
    QTRY_VERIFY_WITH_TIMEOUT(window->windowTitle().startsWith(QLatin1String("selected")), 10000);
    if (item == QStringLiteral("進む")) {
        clickToolbar(window, "Back");
        QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("おうち"), 10000);
        QTRY_VERIFY(!busyTimer(window)->isActive());
    }
    const QString titleBefore = window->windowTitle();
    QApplication::clipboard()->clear();
    clickPage(window, QPoint(30, 30), Qt::RightButton);  // on the selected text
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QMenu*>(QApplication::activePopupWidget()), 10000);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QStringList items;
    QAction* chosen = nullptr;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        items << a->text();
        if (a->text() == item) chosen = a;
    }
    QCOMPARE(items, QStringList({"戻る", "進む", "再表示", "コピー"}));
    QVERIFY(chosen && chosen->isEnabled());
    const QPoint at = menu->actionGeometry(chosen).center();
    if (onX())
        QVERIFY(xdotool(moveTo(menu->mapToGlobal(at)) << QStringLiteral("click") << QStringLiteral("1")));
    else
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
    if (item == QStringLiteral("戻る")) {
        QTRY_COMPARE_WITH_TIMEOUT(viewAddress(window), home, 10000);
    } else if (item == QStringLiteral("進む")) {
        QTRY_COMPARE_WITH_TIMEOUT(viewAddress(window), home + QStringLiteral("selected"), 10000);
    } else if (item == QStringLiteral("再表示")) {
        QTRY_VERIFY_WITH_TIMEOUT(
            window->windowTitle().startsWith(QLatin1String("selected")) && window->windowTitle() != titleBefore, 10000);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::clipboard()->text(), QStringLiteral("えらんだ"), 10000);
    }
    delete window;
}

// A link, a redirect or a script of a page leads nowhere that typing cannot: not to Qt's
// own resources (qrc:), nor to a local file, nor to the engine's pages.
void WebEngineTest::everyWayIntoAPageKeepsToTheRule_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("to");
    QString resource;  // one of Qt's own resources, which the engine shows under qrc:
    for (QDirIterator it(QStringLiteral(":/"), QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        if (file.endsWith(QLatin1String(".png"))) {
            resource = QStringLiteral("qrc") + file;
            break;
        }
    }
    QVERIFY(!resource.isEmpty());
    for (const char* way : {"link", "redirect", "script"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 to Qt's resources").arg(QLatin1String(way))))
            << QString::fromLatin1(way) << resource;
        QTest::newRow(qPrintable(QStringLiteral("%1 to a local file").arg(QLatin1String(way))))
            << QString::fromLatin1(way) << QStringLiteral("file:///etc/passwd");
    }
    QTest::newRow("script to view-source") << "script"
                                           << "view-source:" + home;
}

void WebEngineTest::everyWayIntoAPageKeepsToTheRule() {
    QFETCH(QString, way);
    QFETCH(QString, to);
    QUrl start(home + way);
    start.setQuery(QStringLiteral("to=") + QString::fromLatin1(QUrl::toPercentEncoding(to)));
    QPointer<QWidget> window = browser::openBrowserWindow(start.toString());
    QVERIFY(window);
    if (way == QLatin1String("link")) {
        QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("link"), 60000);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        clickPage(window, QPoint(20, 20));
    }
    const QString scheme = QUrl(to).scheme();
    const QElapsedTimer since = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    while (since.elapsed() < 1500) {
        QVERIFY2(!viewAddress(window).startsWith(scheme + u':'), qPrintable(viewAddress(window)));
        QVERIFY2(!shownAddress(window).startsWith(scheme + u':'), qPrintable(shownAddress(window)));
        QTest::qWait(20);
    }
    delete window;
}

// A page whose script never yields (a loop, a loop of window.open, a loop of alert) is
// left within two seconds by typing an address, by ﾎｰﾑ or by 戻る, or by closing its
// window, and its script stops.
void WebEngineTest::pagesThatNeverYieldCanBeLeft_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("way");
    for (const char* page : {"spin", "opens", "alerts"})
        for (const char* way : {"typed", "Home", "Back", "closed"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(page), QLatin1String(way))))
                << QString::fromLatin1(page) << QString::fromLatin1(way);
}

void WebEngineTest::pagesThatNeverYieldCanBeLeft() {
    QFETCH(QString, page);
    QFETCH(QString, way);
    QPointer<QWidget> window = browser::openBrowserWindow(home);
    QVERIFY(window);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("おうち"), 60000);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QString stuck = home + page;
    const QString elsewhere = home + QStringLiteral("?elsewhere");  // which the box does not complete
    QList<pid_t> stuckProcesses;
    QString captionMeanwhile;
    QElapsedTimer since;
    const auto leaveIt = [&] {
        QTest::qWait(1000);
        captionMeanwhile = window->windowTitle();
        stuckProcesses = pageProcesses();
        since.start();
        if (way == QLatin1String("typed"))
            typeAddress(window, elsewhere);
        else if (way == QLatin1String("closed"))
            closeByItsFrame(window);
        else
            clickToolbar(window, qPrintable(way));
    };
    if (page == QLatin1String("alerts")) {
        // The alert waits in an event loop of its own: the child acts from there.
        whenADialogShows([&](QMessageBox*) { leaveIt(); });
        typeAddress(window, stuck);
        QTRY_VERIFY_WITH_TIMEOUT(since.isValid(), 10000);
    } else {
        typeAddress(window, stuck);
        QTRY_COMPARE_WITH_TIMEOUT(viewAddress(window), stuck, 10000);
        leaveIt();
    }
    QCOMPARE(captionMeanwhile, QStringLiteral("作業中..."));  // the page never ends loading
    QVERIFY(!stuckProcesses.isEmpty());
    const auto left = [&] {
        if (way == QLatin1String("closed")) return window.isNull();
        if (viewAddress(window) == stuck || shownAddress(window) == stuck) return false;
        const QString to = way == QLatin1String("typed") ? elsewhere : home;
        return way == QLatin1String("Home") || (window->windowTitle() == QStringLiteral("おうち") &&
                                                shownAddress(window) == to && !busyTimer(window)->isActive());
    };
    QTRY_VERIFY_WITH_TIMEOUT(left(), 10000);
    const qint64 took = since.elapsed();
    qInfo("left %s by %s in %lld ms", qPrintable(page), qPrintable(way), took);
    QVERIFY2(took <= 2000, qPrintable(QString::number(took)));
    const auto ended = [&stuckProcesses] {
        const QList<pid_t> now = pageProcesses();
        return std::none_of(stuckProcesses.begin(), stuckProcesses.end(), [&now](pid_t p) { return now.contains(p); });
    };
    QTRY_VERIFY_WITH_TIMEOUT(ended(), std::max<qint64>(2000 - since.elapsed(), 0) + 20);
    QVERIFY2(busiestPageProcess() < 0.5, "no page's script keeps a core busy");
    QVERIFY(!shownDialog());
    delete window;
}

// A page process that ends (killed here) leaves a message in its window, in Japanese;
// 再表示 brings the page back.
void WebEngineTest::endedPageProcessSaysSoAndRefreshBringsThePageBack() {
    QPointer<QWidget> window = browser::openBrowserWindow(home);
    QVERIFY(window);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("おうち"), 60000);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    if (onX()) QTRY_COMPARE_WITH_TIMEOUT(onScreen(window), pageColour, 10000);
    auto* message = control<QLabel>(window, QStringLiteral("pageEnded"));
    QVERIFY(message && !message->isVisible());
    const QList<pid_t> pages = pageProcesses();
    QVERIFY(!pages.isEmpty());
    for (pid_t pid : pages) kill(pid, SIGKILL);
    QTRY_VERIFY_WITH_TIMEOUT(message->isVisible(), 10000);
    QVERIFY(message->text().contains(QStringLiteral("再表示")));
    QCOMPARE(message->geometry(), viewOf(window)->rect());
    if (onX()) QTRY_VERIFY_WITH_TIMEOUT(onScreen(window) != pageColour, 10000);
    clickToolbar(window, "Refresh");
    QTRY_VERIFY_WITH_TIMEOUT(!message->isVisible(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("おうち"), 10000);
    if (onX()) QTRY_COMPARE_WITH_TIMEOUT(onScreen(window), pageColour, 10000);
    delete window;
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
