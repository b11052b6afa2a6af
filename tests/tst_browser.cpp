#include "TestSupport.h"
#include "browser/BrowserWindow.h"
#include "browser/WebView.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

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

    // The page arrives: the view reports the address in its own form.
    void arrive(const QString& reported, const QString& title) {
        current = reported;
        pageTitle = title;
        loading = false;
        navigationFinished(reported);
        downloadFinished();
    }

    QStringList navigations, calls;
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
    void arrive(const QString& reported, const QString& title = QStringLiteral("page")) {
        view->arrive(reported, title);
        window->busyTick();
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
    void enterNavigatesToTheTypedAddress();
    void toolbar_data();
    void toolbar();
    void stopShowsTheTitleAtOnce();
    void resizeKeepsTheMargins();
};

void BrowserTest::designState() {
    Window w(QStringLiteral("http://home.invalid/"));
    BrowserWindow* b = w.window.get();
    QCOMPARE(b->objectName(), QStringLiteral("frmBrowser"));
    QCOMPARE(b->geometry(), keisan::test::twipsRect(3060, 3450, 6540, 5025));
    QVERIFY(b->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(b->testAttribute(Qt::WA_DeleteOnClose));
    auto* toolbar = control<QToolBar>(b, QStringLiteral("tbToolBar"));
    QStringList keys, tips;
    for (QAction* a : toolbar->actions()) {
        keys << a->data().toString();
        tips << a->toolTip();
        QVERIFY(!a->icon().isNull());
        QVERIFY(a->text().isEmpty() || toolbar->toolButtonStyle() == Qt::ToolButtonIconOnly);
    }
    QCOMPARE(keys, (QStringList{QStringLiteral("Back"), QStringLiteral("Forward"), QStringLiteral("Stop"),
                                QStringLiteral("Refresh"), QStringLiteral("Home"), QStringLiteral("Search")}));
    QCOMPARE(tips, (QStringList{QStringLiteral("戻る"), QStringLiteral("進む"), QStringLiteral("中止"),
                                QStringLiteral("再表示"), QStringLiteral("ﾎｰﾑ"), QStringLiteral("検索")}));
    QCOMPARE(toolbar->iconSize(), QSize(24, 24));
    auto* label = control<QLabel>(b, QStringLiteral("lblAddress"));
    QCOMPARE(label->text(), QStringLiteral("ｱﾄﾞﾚｽ(&A):"));
    QCOMPARE(label->buddy(), w.address());  // Alt+A
    QCOMPARE(w.address()->pos(), QPoint(twips(50), twips(330)));
    QCOMPARE(w.timer()->interval(), 5);
}

void BrowserTest::emptyStartingAddressLoadsNothing() {
    Window w{QString()};
    QCOMPARE(w.address()->currentText(), QStringLiteral("Combo1"));
    QCOMPARE(w.address()->count(), 0);
    QCOMPARE(w.window->windowTitle(), QString());
    QVERIFY(w.view->navigations.isEmpty());
    QVERIFY(!w.timer()->isActive());
}

void BrowserTest::captionFollowsTheLoad() {
    Window w(QStringLiteral("http://home.invalid/"));
    QCOMPARE(w.view->navigations, QStringList{QStringLiteral("http://home.invalid/")});
    QCOMPARE(w.history(), QStringList{QStringLiteral("http://home.invalid/")});
    QVERIFY(w.timer()->isActive());
    w.window->busyTick();
    QCOMPARE(w.window->windowTitle(), QStringLiteral("作業中..."));
    QVERIFY(w.timer()->isActive());
    w.view->loading = false;
    w.view->pageTitle = QStringLiteral("ホーム");
    w.window->busyTick();
    QCOMPARE(w.window->windowTitle(), QStringLiteral("ホーム"));
    QVERIFY(!w.timer()->isActive());
}

void BrowserTest::historyHoldsEachAddressOnceNewestFirst_data() {
    QTest::addColumn<QStringList>("arrivals");
    QTest::addColumn<QStringList>("history");
    const QString a = QStringLiteral("http://a.invalid/"), b = QStringLiteral("http://b.invalid/");
    QTest::newRow("two pages") << QStringList{a, b} << QStringList{b, a};
    QTest::newRow("back to the first") << QStringList{a, b, a} << QStringList{a, b};
    QTest::newRow("same twice") << QStringList{b, b} << QStringList{b, a};
    QTest::newRow("case counts") << QStringList{QStringLiteral("http://a.invalid/X"), QStringLiteral("http://a.invalid/x")}
                                 << QStringList{QStringLiteral("http://a.invalid/x"), QStringLiteral("http://a.invalid/X"), a};
}

void BrowserTest::historyHoldsEachAddressOnceNewestFirst() {
    QFETCH(QStringList, arrivals);
    QFETCH(QStringList, history);
    Window w(QStringLiteral("http://a.invalid/"));  // the starting address opens the list
    for (const QString& address : arrivals) w.arrive(address);
    QCOMPARE(w.history(), history);
    QCOMPARE(w.address()->currentText(), history.first());
    QCOMPARE(w.view->navigations.size(), 1);  // arriving never navigates again
}

void BrowserTest::pickingAnOlderEntryNavigatesOnce() {
    // Asked for without the closing "/", reported with it: both forms stay.
    Window w(QStringLiteral("http://a.invalid"));
    w.arrive(QStringLiteral("http://a.invalid/"));
    QCOMPARE(w.history(), (QStringList{QStringLiteral("http://a.invalid/"), QStringLiteral("http://a.invalid")}));
    w.window->setStartingAddress(QString());
    w.view->navigate(QStringLiteral("http://b.invalid/"));
    w.arrive(QStringLiteral("http://b.invalid/"));
    w.view->navigations.clear();

    w.address()->setCurrentIndex(2);
    Q_EMIT w.address()->activated(2);  // the user picks it from the list
    QCOMPARE(w.view->navigations, QStringList{QStringLiteral("http://a.invalid")});
    QVERIFY(w.timer()->isActive());
    w.arrive(QStringLiteral("http://a.invalid"));
    QCOMPARE(w.view->navigations.size(), 1);
    QCOMPARE(w.history().first(), QStringLiteral("http://a.invalid"));
    QCOMPARE(w.history().size(), 3);
}

void BrowserTest::enterNavigatesToTheTypedAddress() {
    Window w(QStringLiteral("http://a.invalid/"));
    w.arrive(QStringLiteral("http://a.invalid/"));
    w.view->navigations.clear();
    QLineEdit* edit = w.address()->lineEdit();
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("http://a.invalid/"));  // an address already in the list
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(w.view->navigations, QStringList{QStringLiteral("http://a.invalid/")});
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("http://c.invalid/"));
    QTest::keyClick(edit, Qt::Key_Enter);
    QCOMPARE(w.view->navigations.last(), QStringLiteral("http://c.invalid/"));
    QCOMPARE(w.view->navigations.size(), 2);
    QCOMPARE(w.history(), QStringList{QStringLiteral("http://a.invalid/")});  // only arrivals write it
}

void BrowserTest::toolbar_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("navigations");
    QTest::newRow("Back with no history fails quietly") << "Back" << QStringList{QStringLiteral("back")} << QStringList{};
    QTest::newRow("Forward") << "Forward" << QStringList{QStringLiteral("forward")} << QStringList{};
    QTest::newRow("Refresh") << "Refresh" << QStringList{QStringLiteral("refresh")} << QStringList{};
    QTest::newRow("Home is the view's page") << "Home" << QStringList{} << QStringList{QStringLiteral("about:view-home")};
    QTest::newRow("Search is the view's page") << "Search" << QStringList{} << QStringList{QStringLiteral("about:view-search")};
    QTest::newRow("unknown key") << "Other" << QStringList{} << QStringList{};
}

void BrowserTest::toolbar() {
    QFETCH(QString, key);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, navigations);
    Window w(QStringLiteral("http://a.invalid/"));
    w.arrive(QStringLiteral("http://a.invalid/"));
    w.view->navigations.clear();
    QAction* action = control<QAction>(w.window.get(), key);
    if (action) action->trigger();
    else w.window->toolbarClick(key);
    QCOMPARE(w.view->calls, calls);
    QCOMPARE(w.view->navigations, navigations);
    QVERIFY(w.timer()->isActive());  // started by every button...
    w.window->busyTick();
    QCOMPARE(w.timer()->isActive(), !navigations.isEmpty());  // ...and stopped when nothing loads
}

void BrowserTest::stopShowsTheTitleAtOnce() {
    Window w(QStringLiteral("http://a.invalid/"));
    w.window->busyTick();
    QCOMPARE(w.window->windowTitle(), QStringLiteral("作業中..."));
    w.view->pageTitle = QStringLiteral("途中");
    control<QAction>(w.window.get(), QStringLiteral("Stop"))->trigger();
    QVERIFY(!w.timer()->isActive());
    QCOMPARE(w.view->calls, QStringList{QStringLiteral("stop")});
    QCOMPARE(w.window->windowTitle(), QStringLiteral("途中"));
}

void BrowserTest::resizeKeepsTheMargins() {
    Window w(QStringLiteral("http://a.invalid/"));
    QWidget* view = w.view->widget();
    QCOMPARE(view->objectName(), QStringLiteral("brwWebBrowser"));
    for (const QSize size : {QSize(600, 450), QSize(300, 200), QSize(436, 335)}) {
        w.window->resize(size);
        QCOMPARE(view->geometry(), QRect(twips(50), twips(1215), size.width() - twips(100),
                                         size.height() - twips(1215) - twips(100)));
        QCOMPARE(w.address()->width(), size.width() - twips(100));
    }
    // Too small for the view: the sizes that cannot be set stay as they were.
    const QSize before = view->size();
    w.window->resize(5, 5);
    QCOMPARE(view->size(), before);
    w.window->showMinimized();
    w.window->showNormal();
}

KEISAN_TEST_MAIN(BrowserTest)
#include "tst_browser.moc"
