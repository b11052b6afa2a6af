// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSupport.h"
#include "browser/AddressPolicy.h"
#include "browser/BrowserWindow.h"
#include "browser/WebView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

using namespace keisan;
using namespace keisan::browser;
using keisan::test::control;

namespace {

// A view that does what it is told at once and arrives only when the test says so.
class FakeView final : public WebView {
public:
    explicit FakeView(QWidget* parent) : widget_(new QWidget(parent)) {}
    QWidget* widget() override { return widget_; }
    bool navigate(const QString& address) override {
        navigations << address;
        if (address.startsWith(QLatin1String("chrome:"))) return false;  // the view refuses these
        loading = true;
        return true;
    }
    bool goBack() override { return record(QStringLiteral("back"), canGoBack); }
    bool goForward() override { return record(QStringLiteral("forward"), false); }
    bool refresh() override { return record(QStringLiteral("refresh"), true); }
    bool stop() override {
        loading = false;
        return record(QStringLiteral("stop"), true);
    }
    bool goHome() override { return navigate(QStringLiteral("about:view-home")); }
    bool goSearch() override { return navigate(QStringLiteral("about:view-search")); }
    std::optional<bool> busy() const override { return loading; }
    std::optional<QString> title() const override { return pageTitle; }
    std::optional<QString> address() const override { return current; }
    void close(std::function<void()> done) override { whenClosed = std::move(done); }

    // The page arrives: the view reports the address in its own form.
    void arrive(const QString& reported, const QString& title) {
        current = reported;
        pageTitle = title;
        loading = false;
        navigationFinished(reported);
        loadEnded();
    }

    QStringList navigations, calls;
    std::function<void()> whenClosed;  // held until the test lets the view go
    bool loading = false, canGoBack = false;
    QString pageTitle, current;

private:
    bool record(const QString& call, bool works) {
        calls << call;
        return works;
    }
    QWidget* widget_;
};

struct Window {
    FakeView* view = nullptr;
    std::unique_ptr<BrowserWindow> window;
    explicit Window(const QString& startingAddress) {
        window = std::make_unique<BrowserWindow>([this](QWidget* parent) {
            auto v = std::make_unique<FakeView>(parent);
            view = v.get();
            return v;
        });
        window->setStartingAddress(startingAddress);
        window->load();
    }
    QComboBox* address() const { return control<QComboBox>(window.get(), QStringLiteral("cboAddress")); }
    QTimer* timer() const { return control<QTimer>(window.get(), QStringLiteral("timTimer")); }
    QStringList history() const {
        QStringList items;
        for (int i = 0; i < address()->count(); ++i) items << address()->itemText(i);
        return items;
    }
    // The page arrives and the busy timer, ticking on its own, sees it.
    bool arrive(const QString& reported, const QString& title = QStringLiteral("page")) {
        view->arrive(reported, title);
        return QTest::qWaitFor([this] { return !timer()->isActive(); });
    }
    QToolButton* button(const QString& key) const {
        auto* toolbar = control<QToolBar>(window.get(), QStringLiteral("tbToolBar"));
        return qobject_cast<QToolButton*>(toolbar->widgetForAction(control<QAction>(window.get(), key)));
    }
    // Clicks into the address box, selects what it shows and types over it, as a user does.
    void typeAddress(const QString& text) const {
        QTest::mouseClick(address()->lineEdit(), Qt::LeftButton);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focus, text);
    }
};

}  // namespace

class BrowserTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void designState();
    void emptyStartingAddressLoadsNothing();
    void captionFollowsTheLoad();
    void historyHoldsEachAddressOnceNewestFirst_data();
    void historyHoldsEachAddressOnceNewestFirst();
    void pickingAnOlderEntryNavigatesOnce();
    void enterNavigatesToTheTypedAddress_data();
    void enterNavigatesToTheTypedAddress();
    void toolbar_data();
    void toolbar();
    void stopShowsTheTitleAtOnce();
    void resizeKeepsTheMargins();
    void refusedAddressLeavesTheWindowAsItWas();
    void closingWaitsForThePage();
    void addressPolicy_data();
    void addressPolicy();
};

void BrowserTest::designState() {
    Window w(QStringLiteral("http://home.invalid/"));
    BrowserWindow* b = w.window.get();
    QCOMPARE(b->objectName(), QStringLiteral("frmBrowser"));
    QCOMPARE(b->geometry(), keisan::test::twipsRect(3060, 3450, 6540, 5025));
    QVERIFY(b->windowFlags() & Qt::WindowCloseButtonHint);
    auto* toolbar = control<QToolBar>(b, QStringLiteral("tbToolBar"));
    QStringList keys, tips;
    for (QAction* a : toolbar->actions()) {
        keys << a->data().toString();
        tips << a->toolTip();
        QVERIFY(!a->icon().isNull());
        // Each button shows its icon and no caption.
        auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(a));
        QVERIFY(button && button->isVisible());
        QVERIFY(button->text().isEmpty());
        QVERIFY2(button->width() < 24 + 24, qPrintable(a->data().toString()));
    }
    QCOMPARE(keys, (QStringList{QStringLiteral("Back"), QStringLiteral("Forward"), QStringLiteral("Stop"),
                                QStringLiteral("Refresh"), QStringLiteral("Home"), QStringLiteral("Search")}));
    QCOMPARE(tips, (QStringList{QStringLiteral("戻る"), QStringLiteral("進む"), QStringLiteral("中止"),
                                QStringLiteral("再表示"), QStringLiteral("ﾎｰﾑ"), QStringLiteral("検索")}));
    QCOMPARE(toolbar->iconSize(), QSize(24, 24));
    auto* label = control<QLabel>(b, QStringLiteral("lblAddress"));
    QCOMPARE(label->text(), QStringLiteral("ｱﾄﾞﾚｽ(&A):"));
    QCOMPARE(w.address()->pos(), QPoint(twips(50), twips(330)));
    QCOMPARE(w.timer()->interval(), 5);

    // Alt+A moves the focus to the address box.
    QVERIFY(keisan::test::activate(b));
    QTest::mouseClick(control<QToolBar>(b, QStringLiteral("tbToolBar")), Qt::LeftButton);
    QTest::keyClick(b, Qt::Key_A, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), w.address());
}

void BrowserTest::emptyStartingAddressLoadsNothing() {
    Window w{QString()};
    QCOMPARE(w.address()->currentText(), QStringLiteral("Combo1"));
    QCOMPARE(w.address()->count(), 0);
    QCOMPARE(w.window->windowTitle(), QString());
    QVERIFY(w.view->navigations.isEmpty());
    QVERIFY(!w.timer()->isActive());
    // The title bar is empty too: Qt would show the program's name there.
    QCOMPARE(w.window->windowHandle()->title().trimmed(), QString());
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        const QString name = keisan::test::xProperty(w.window.get(), "_NET_WM_NAME");
        QVERIFY2(name.endsWith(QLatin1String("= \" \"")), qPrintable(name));
    }
}

void BrowserTest::captionFollowsTheLoad() {
    Window w(QStringLiteral("http://home.invalid/"));
    QCOMPARE(w.view->navigations, QStringList{QStringLiteral("http://home.invalid/")});
    QCOMPARE(w.history(), QStringList{QStringLiteral("http://home.invalid/")});
    QVERIFY(w.timer()->isActive());
    QTRY_COMPARE(w.window->windowTitle(), QStringLiteral("作業中..."));
    QTest::qWait(20);
    QVERIFY(w.timer()->isActive());  // still loading: it keeps ticking
    w.view->loading = false;
    w.view->pageTitle = QStringLiteral("ホーム");
    QTRY_COMPARE(w.window->windowTitle(), QStringLiteral("ホーム"));
    QVERIFY(!w.timer()->isActive());
}

void BrowserTest::historyHoldsEachAddressOnceNewestFirst_data() {
    QTest::addColumn<QStringList>("arrivals");
    QTest::addColumn<QStringList>("history");
    const QString a = QStringLiteral("http://a.invalid/"), b = QStringLiteral("http://b.invalid/");
    // clang-format off
    QTest::newRow("two pages") << QStringList{a, b} << QStringList{b, a};
    QTest::newRow("back to the first") << QStringList{a, b, a} << QStringList{a, b};
    QTest::newRow("same twice") << QStringList{b, b} << QStringList{b, a};
    QTest::newRow("case counts") << QStringList{QStringLiteral("http://a.invalid/X"), QStringLiteral("http://a.invalid/x")}
                                 << QStringList{QStringLiteral("http://a.invalid/x"), QStringLiteral("http://a.invalid/X"), a};
    // clang-format on
}

void BrowserTest::historyHoldsEachAddressOnceNewestFirst() {
    QFETCH(QStringList, arrivals);
    QFETCH(QStringList, history);
    Window w(QStringLiteral("http://a.invalid/"));  // the starting address opens the list
    for (const QString& address : arrivals) QVERIFY(w.arrive(address));
    QCOMPARE(w.history(), history);
    QCOMPARE(w.address()->currentText(), history.first());
    QCOMPARE(w.view->navigations.size(), 1);  // arriving never navigates again
}

void BrowserTest::pickingAnOlderEntryNavigatesOnce() {
    // Asked for without the closing "/", reported with it: both forms stay.
    Window w(QStringLiteral("http://a.invalid"));
    QVERIFY(w.arrive(QStringLiteral("http://a.invalid/")));
    QCOMPARE(w.history(), (QStringList{QStringLiteral("http://a.invalid/"), QStringLiteral("http://a.invalid")}));
    QVERIFY(keisan::test::activate(w.window.get()));
    w.typeAddress(QStringLiteral("http://b.invalid/"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(w.arrive(QStringLiteral("http://b.invalid/")));
    w.view->navigations.clear();

    // The user opens the list with its arrow and clicks the oldest entry.
    QComboBox* box = w.address();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 5, box->height() / 2));
    QAbstractItemView* list = box->view();
    QTRY_VERIFY(list->isVisible());
    QTest::qWait(QApplication::doubleClickInterval() + 50);  // a second click, not the end of the first
    const QRect entry = list->visualRect(list->model()->index(2, 0));
    QTest::mouseMove(list->viewport(), entry.center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(w.view->navigations, QStringList{QStringLiteral("http://a.invalid")});
    QVERIFY(w.timer()->isActive());
    QVERIFY(w.arrive(QStringLiteral("http://a.invalid")));
    QCOMPARE(w.view->navigations.size(), 1);
    QCOMPARE(w.history().first(), QStringLiteral("http://a.invalid"));
    QCOMPARE(w.history().size(), 3);
}

void BrowserTest::enterNavigatesToTheTypedAddress_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    // clang-format off
    QTest::newRow("an address in the list, Return") << "http://a.invalid/" << int(Qt::Key_Return);
    QTest::newRow("a new address, Return") << "http://c.invalid/" << int(Qt::Key_Return);
    QTest::newRow("a new address, keypad Enter") << "http://d.invalid/" << int(Qt::Key_Enter);
    // clang-format on
}

void BrowserTest::enterNavigatesToTheTypedAddress() {
    QFETCH(QString, typed);
    QFETCH(int, key);
    Window w(QStringLiteral("http://a.invalid/"));
    QVERIFY(w.arrive(QStringLiteral("http://a.invalid/")));
    w.view->navigations.clear();
    QVERIFY(keisan::test::activate(w.window.get()));
    w.typeAddress(typed);
    QCOMPARE(w.address()->currentText(), typed);
    QVERIFY(w.view->navigations.isEmpty());  // typing alone goes nowhere
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(w.view->navigations, QStringList{typed});  // once, even when the list has it
    QTRY_COMPARE(w.window->windowTitle(), QStringLiteral("作業中..."));
    QCOMPARE(w.history(), QStringList{QStringLiteral("http://a.invalid/")});  // only arrivals write it
}

void BrowserTest::toolbar_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("navigations");
    // clang-format off
    QTest::newRow("Back with no history fails quietly") << "Back" << QStringList{QStringLiteral("back")} << QStringList{};
    QTest::newRow("Forward") << "Forward" << QStringList{QStringLiteral("forward")} << QStringList{};
    QTest::newRow("Refresh") << "Refresh" << QStringList{QStringLiteral("refresh")} << QStringList{};
    QTest::newRow("Home is the view's page") << "Home" << QStringList{} << QStringList{QStringLiteral("about:view-home")};
    QTest::newRow("Search is the view's page") << "Search" << QStringList{} << QStringList{QStringLiteral("about:view-search")};
    // clang-format on
}

void BrowserTest::toolbar() {
    QFETCH(QString, key);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, navigations);
    Window w(QStringLiteral("http://a.invalid/"));
    QVERIFY(w.arrive(QStringLiteral("http://a.invalid/")));
    w.view->navigations.clear();
    QTest::mouseClick(w.button(key), Qt::LeftButton);
    QCOMPARE(w.view->calls, calls);
    QCOMPARE(w.view->navigations, navigations);
    QVERIFY(w.timer()->isActive());  // started by every button...
    if (navigations.isEmpty())
        QTRY_VERIFY(!w.timer()->isActive());  // ...and stopped when nothing loads
    else
        QTRY_COMPARE(w.window->windowTitle(), QStringLiteral("作業中..."));
}

void BrowserTest::stopShowsTheTitleAtOnce() {
    Window w(QStringLiteral("http://a.invalid/"));
    QTRY_COMPARE(w.window->windowTitle(), QStringLiteral("作業中..."));
    w.view->pageTitle = QStringLiteral("途中");
    QTest::mouseClick(w.button(QStringLiteral("Stop")), Qt::LeftButton);
    QVERIFY(!w.timer()->isActive());
    QCOMPARE(w.view->calls, QStringList{QStringLiteral("stop")});
    QCOMPARE(w.window->windowTitle(), QStringLiteral("途中"));
}

void BrowserTest::resizeKeepsTheMargins() {
    Window w(QStringLiteral("http://a.invalid/"));
    QWidget* view = w.view->widget();
    QCOMPARE(view->objectName(), QStringLiteral("brwWebBrowser"));
    const auto laidOut = [&](QSize size) {
        return view->geometry() ==
                   QRect(twips(50), twips(1215), size.width() - twips(100), size.height() - twips(1215) - twips(100)) &&
               w.address()->width() == size.width() - twips(100);
    };
    for (const QSize size : {QSize(600, 450), QSize(300, 200), QSize(436, 335)}) {
        w.window->resize(size);
        QVERIFY2(laidOut(size), qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
    }
    // Too small for the view: the sizes that cannot be set stay as they were.
    const QSize before = view->size();
    w.window->resize(5, 5);
    QCOMPARE(view->size(), before);
    // Minimised and back: laid out for its size again.
    w.window->resize(500, 400);
    w.window->showMinimized();
    w.window->showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    QTRY_VERIFY(laidOut(w.window->size()));
    QCOMPARE(view->width(), w.window->width() - twips(100));
}

// An address the view will not open (an engine's internal page) starts nothing: the
// address box shows the page shown again and no busy timer runs.
void BrowserTest::refusedAddressLeavesTheWindowAsItWas() {
    Window w(QStringLiteral("http://a.invalid/"));
    QVERIFY(w.arrive(QStringLiteral("http://a.invalid/"), QStringLiteral("A")));
    QVERIFY(keisan::test::activate(w.window.get()));
    w.typeAddress(QStringLiteral("chrome://gpucrash"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(w.view->navigations.last(), QStringLiteral("chrome://gpucrash"));
    QCOMPARE(w.address()->currentText(), QStringLiteral("http://a.invalid/"));
    QVERIFY(!w.timer()->isActive());
    QCOMPARE(w.window->windowTitle(), QStringLiteral("A"));
    QCOMPARE(w.history(), QStringList{QStringLiteral("http://a.invalid/")});
}

// Closing hides the window at once; it goes when its view says that nothing of the page
// (a dialog waiting for an answer) is on the call stack any more.
void BrowserTest::closingWaitsForThePage() {
    FakeView* view = nullptr;
    QPointer<BrowserWindow> window = new BrowserWindow([&view](QWidget* parent) {
        auto v = std::make_unique<FakeView>(parent);
        view = v.get();
        return v;
    });
    window->load();
    window->close();
    QVERIFY(!window->isVisible());
    QVERIFY(view->whenClosed);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window);
    view->whenClosed();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
}

void BrowserTest::addressPolicy_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opens");    // typed, a toolbar button, a home-page button
    QTest::addColumn<bool>("follows");  // where a page's link, a redirect or a script leads the page
    QTest::addColumn<bool>("inFrame");  // what a frame inside the page may hold
    const QString page = QUrl::fromLocalFile(QDir::currentPath() + QStringLiteral("/page.html")).toString();
    const QString sibling = QUrl::fromLocalFile(QDir::currentPath() + QStringLiteral("/other.html")).toString();
    const QString escape = QUrl::fromLocalFile(QDir::currentPath() + QStringLiteral("/../x.html")).toString();
    // clang-format off
    QTest::newRow("http") << "http://127.0.0.1:8080/a#b" << true << true << true;
    QTest::newRow("https") << "https://example.org/" << true << true << true;
    QTest::newRow("the folder's page") << page << true << true << true;
    QTest::newRow("another of its files") << sibling << true << true << true;
    QTest::newRow("out of the folder by ..") << escape << false << false << false;
    QTest::newRow("another local file") << "file:///etc/passwd" << false << false << false;
    QTest::newRow("the file system") << "file:///" << false << false << false;
    QTest::newRow("a file on a host") << "file://host/etc/passwd" << false << false << false;
    QTest::newRow("chrome crash") << "chrome://gpucrash" << false << false << false;
    QTest::newRow("chrome kill") << "chrome://kill" << false << false << false;
    QTest::newRow("view-source") << "view-source:http://127.0.0.1/" << false << false << false;
    QTest::newRow("devtools") << "devtools://devtools/" << false << false << false;
    QTest::newRow("Qt's resources") << "qrc:/qt-project.org/qmessagebox/images/qtlogo-64.png" << false << false << false;
    QTest::newRow("Qt's resources, short") << "qrc:///x.html" << false << false << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false << false << false;
    QTest::newRow("data") << "data:text/html,hi" << false << false << true;
    QTest::newRow("blank") << "about:blank" << false << false << true;
    QTest::newRow("blob") << "blob:http://127.0.0.1:8080/0f6e" << false << false << true;
    QTest::newRow("ftp") << "ftp://example.org/" << false << false << false;
    QTest::newRow("mail") << "mailto:a@example.org" << false << false << false;
    QTest::newRow("http without a host") << "http:///x" << false << false << false;
    // clang-format on
}

void BrowserTest::addressPolicy() {
    QFETCH(QString, address);
    QFETCH(bool, opens);
    QFETCH(bool, follows);
    QFETCH(bool, inFrame);
    const QString folder =
        AddressPolicy::folderOf(QUrl::fromLocalFile(QDir::currentPath() + QStringLiteral("/page.html")).toString());
    QCOMPARE(folder, QDir::currentPath());
    const AddressPolicy policy({folder});
    QCOMPARE(policy.opens(QUrl(address)), opens);
    QCOMPARE(policy.follows(QUrl(address)), follows);
    QCOMPARE(policy.follows(QUrl(address), false), inFrame);
}

KEISAN_TEST_MAIN(BrowserTest)
#include "tst_browser.moc"
