// SPDX-License-Identifier: GPL-3.0-or-later
// The browser window on the real Qt WebEngine module, against a web server on
// 127.0.0.1. These prove the wiring; the window's logic is tested on a fake view.
#include "ProgramFixture.h"
#include "browser/WebEngineLoader.h"

#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QScreen>
#include <QUrl>

using namespace keisan;
using namespace keisan::test;

class WebEngineTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void captionShowsBusyThenTheTitle();
    void homePageButtonsGiveIndependentWindows();
    void pagesShowOnScreen();
    void defaultHomePageShowsOffline();

private:
    QHttpServer server;
    QString home;
};

void WebEngineTest::initTestCase() {
    server.route(QStringLiteral("/"), [] {
        return QHttpServerResponse(
            QByteArrayLiteral("text/html"),
            QByteArrayLiteral("<html><head><meta charset='utf-8'><title>おうち</title></head>"
                              "<body style='margin:0;background:#2e8b57'><a href='/next'>next</a></body></html>"));
    });
    const quint16 port = server.listen(QHostAddress::LocalHost);
    QVERIFY(port != 0);
    home = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    QVERIFY2(browser::webEngineViews(browser::moduleFolders()), "the browser module did not load");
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
    program.open(QStringLiteral("Form1"));
    program.click("Command10");
    program.click("Command10");
    const QList<QWidget*> browsers = program.windows.browsers();
    QCOMPARE(browsers.size(), 2);
    QVERIFY(browsers[0] != browsers[1]);
    QCOMPARE(browsers[0]->geometry(), browsers[1]->geometry());
    for (QWidget* b : browsers) QTRY_COMPARE_WITH_TIMEOUT(b->windowTitle(), QStringLiteral("おうち"), 60000);

    program.click("Command5");  // leaving the drill window leaves them open
    QCOMPARE(program.windows.browsers().size(), 2);
    for (QWidget* b : program.windows.browsers()) QVERIFY(b->isVisible());
    program.click("Command3");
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
    program.open(QStringLiteral("Form1"));
    program.click("Command10");
    QCOMPARE(program.windows.browsers().size(), 1);
    QWidget* first = program.windows.browsers().constFirst();
    QVERIFY(QTest::qWaitForWindowExposed(first));
    QTRY_COMPARE_WITH_TIMEOUT(onScreen(first), pageColour, 60000);

    program.click("Command10");
    QCOMPARE(program.windows.browsers().size(), 2);
    QWidget* second = program.windows.browsers().constLast();
    QVERIFY(QTest::qWaitForWindowExposed(second));
    second->move(first->frameGeometry().topRight() + QPoint(10, 0));
    QTRY_VERIFY(!second->frameGeometry().intersects(first->frameGeometry()));
    QTRY_COMPARE_WITH_TIMEOUT(onScreen(second), pageColour, 60000);
    QCOMPARE(onScreen(first), pageColour);

    for (QWidget* b : program.windows.browsers()) b->close();
    QTest::qWait(200);
    program.click("Command10");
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
    program.open(QStringLiteral("Form1"));
    program.click("Command10");
    QCOMPARE(program.windows.browsers().size(), 1);
    QWidget* window = program.windows.browsers().constFirst();
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("けいさん おうちのかたへ"), 60000);
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_COMPARE_WITH_TIMEOUT(onScreen(window, 0.005), QColor(0xc0, 0xc0, 0xff), 60000);  // the page's margin
    }
}

KEISAN_TEST_MAIN(WebEngineTest)
#include "tst_webengine.moc"
