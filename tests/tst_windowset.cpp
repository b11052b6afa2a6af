// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSupport.h"
#include "browser/WebEngineViews.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleHints>
#include <QTemporaryDir>

using namespace keisan;
using namespace keisan::test;

class WindowSetTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Before any test: nothing else in this process may load an OpenGL driver before.
    void initTestCase() { startLoadsNoOpenGlDriver(); }
    void startShowsOnlyTheTimesTableCentred();
    void frameLiesOutsideTheClientArea();
    void windowManagerOffersNoButtons();
    void navigation_data();
    void navigation();
    void quickClicksOpenOneSheetWindow();
    void clicksQueuedForALeftWindowDoNothing();
    void clickBurstOnNavigationActsOnce_data();
    void clickBurstOnNavigationActsOnce();
    void clickRightAfterNavigationActs_data() { navigation_data(); }
    void clickRightAfterNavigationActs();
    void timeButtons_data();
    void timeButtons();
    void additionWindowBringsBackTheStudyTime();
    void quitEndsWithEveryWindow_data();
    void quitEndsWithEveryWindow();
    void platformCloseOfASheetEndsTheProgram();
    void homePageWithoutBrowserLeavesTheWindowWorking();
    void everyCaptionHasItsGlyphs();

private:
    static void startLoadsNoOpenGlDriver();
};

namespace {

// What of an OpenGL driver this process has loaded or runs: Mesa's vendor libraries,
// a DRI driver, the LLVM that its software renderer compiles with, renderer threads.
// libGLX and libEGL themselves are only the dispatch libraries that Qt GUI links.
QStringList openGlDriver() {
    QStringList found;
    for (const QString& file : loadedFiles()) {
        if (file.startsWith(QLatin1String("libGLX_mesa")) || file.startsWith(QLatin1String("libEGL_mesa")) ||
            file.contains(QLatin1String("_dri.so")) || file.startsWith(QLatin1String("libLLVM")))
            found << file;
    }
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly)) continue;
        const QString name = QString::fromLocal8Bit(comm.readAll()).trimmed();
        if (name.startsWith(QLatin1String("llvmpipe")) || name.startsWith(QLatin1String("gallium")))
            found << QStringLiteral("thread ") + name;
    }
    return found;
}

// A sheet window as it opens: every box empty, no mark, the marker on row 1.
QString notFresh(QWidget* sheet) {
    for (auto* box : sheet->findChildren<QLineEdit*>())
        if (!box->text().isEmpty()) return box->objectName() + QStringLiteral(" holds ") + box->text();
    for (auto* label : sheet->findChildren<QLabel*>())
        if (label->objectName().startsWith(QLatin1String("Label3")) && !label->text().isEmpty())
            return label->objectName() + QStringLiteral(" is marked");
    if (auto* marker = sheet->findChild<QLabel*>(QStringLiteral("Label7")); marker && marker->text() != u'1')
        return QStringLiteral("the marker is on ") + marker->text();
    return {};
}

// The first button of a window with this caption.
QAbstractButton* buttonCaptioned(QWidget* window, const QString& caption) {
    for (auto* b : window->findChildren<QAbstractButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

}  // namespace

// Only on X: the offscreen platform has no OpenGL (and a skip here would skip every test).
void WindowSetTest::startLoadsNoOpenGlDriver() {
    if (!onX()) return;
    Program program;
    QVERIFY(QTest::qWaitForWindowExposed(program.sheet()));
    QTest::qWait(200);  // the first paint is done, and any thread it started is running
    QCOMPARE(openGlDriver(), QStringList{});
    program.goTo(Sheet::Subtraction);
    QTest::qWait(100);
    QCOMPARE(openGlDriver(), QStringList{});
}

void WindowSetTest::startShowsOnlyTheTimesTableCentred() {
    Program program;
    QCOMPARE(visibleWindows(), QStringList{QStringLiteral("Form6")});
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY((program.sheet()->geometry().center() - screen.center()).manhattanLength() <= 2);

    // The other sheet windows, rendered unseen in advance, show nothing and leave
    // nothing behind: not even the addition window's study-time window.
    QTest::qWait(300);
    QCOMPARE(visibleWindows(), QStringList{QStringLiteral("Form6")});
    QVERIFY(!program.windows.studyTime());
    int windows = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) windows += w->objectName().startsWith(QLatin1String("Form"));
    QCOMPARE(windows, 1);
}

void WindowSetTest::frameLiesOutsideTheClientArea() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs a window manager's frame");
    Program program;
    QWidget* w = program.sheet();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTRY_VERIFY(w->frameGeometry().height() > w->height());  // a caption bar above the client area
    QCOMPARE(w->size(), QSize(twips(5910), twips(7590)));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QTRY_VERIFY((w->geometry().center() - screen.center()).manhattanLength() <= 2);
    program.windows.openStudyTime();
    QWidget* s = program.windows.studyTime();
    QVERIFY(QTest::qWaitForWindowExposed(s));
    QTRY_COMPARE(s->geometry().topLeft(), QPoint(twips(360), twips(2250)));
}

// The sheet windows and the study-time window have a title bar without a menu or
// buttons. What a window manager makes of that is its own: jwm honours it wholly;
// xfwm4 draws no button but the window menu and still offers close (from that menu
// and Alt+F4), which no hint that Qt writes takes away; openbox, by its policy, keeps
// every button. Where close stays, closing a sheet window ends the program and
// closing the study-time window hides it.
void WindowSetTest::windowManagerOffersNoButtons() {
    const QString wm = qEnvironmentVariable("KEISAN_TEST_WM");
    QStringList kept;
    if (wm == QLatin1String("jwm"))
        kept = QStringList{};
    else if (wm == QLatin1String("xfwm4"))
        kept = QStringList{QStringLiteral("CLOSE")};
    else
        QSKIP("this window manager draws its buttons whatever a window asks for");
    Program program;
    program.windows.openStudyTime();
    const auto offered = [](QWidget* window) {
        QString actions;
        // the manager has taken the window once it offers to move it
        if (!QTest::qWaitFor([&] {
                return (actions = xProperty(window, "_NET_WM_ALLOWED_ACTIONS")).contains(QLatin1String("MOVE"));
            }))
            return QStringList{QStringLiteral("not managed")};
        QStringList buttons;
        for (const QString& action : actions.section(u'=', 1).split(u',', Qt::SkipEmptyParts)) {
            const QString name = action.trimmed().remove(QLatin1String("_NET_WM_ACTION_"));
            if (name == QLatin1String("CLOSE") || name == QLatin1String("MINIMIZE") ||
                name.startsWith(QLatin1String("MAXIMIZE")))
                buttons << name;
        }
        return buttons;
    };
    QCOMPARE(offered(program.windows.studyTime()), kept);
    for (const QString& name : {QStringLiteral("Form6"), QStringLiteral("Form3"), QStringLiteral("Form1"),
                                QStringLiteral("Form2"), QStringLiteral("Form4")}) {
        program.goTo(name);
        QVERIFY(QTest::qWaitForWindowExposed(program.sheet()));
        QVERIFY2(offered(program.sheet()) == kept, qPrintable(name));
    }
}

// Every button that leaves a sheet window: the window, the button, the window it opens.
constexpr const char* kNavigations[][3] = {
    {"Form1", "Command5", "Form2"},  {"Form1", "Command6", "Form3"},  {"Form1", "Command8", "Form4"},
    {"Form2", "Command6", "Form1"},  {"Form2", "Command13", "Form3"}, {"Form2", "Command15", "Form4"},
    {"Form3", "Command6", "Form1"},  {"Form3", "Command13", "Form2"}, {"Form3", "Command15", "Form4"},
    {"Form3", "Command17", "Form6"}, {"Form4", "Command6", "Form1"},  {"Form4", "Command8", "Form2"},
    {"Form4", "Command13", "Form3"}, {"Form6", "Command3", "Form3"},
};

void WindowSetTest::navigation_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("to");
    for (const auto& r : kNavigations)
        // clang-format off
        QTest::addRow("%s %s", r[0], r[1]) << QString::fromLatin1(r[0]) << QString::fromLatin1(r[1]) << QString::fromLatin1(r[2]);
    // clang-format on
}

void WindowSetTest::navigation() {
    QFETCH(QString, from);
    QFETCH(QString, button);
    QFETCH(QString, to);
    Program program;
    program.goTo(from);
    QPointer<QWidget> old = program.sheet();
    Program::type(program.answer(0), QStringLiteral("7"));
    program.clickNamed(button);

    QVERIFY(old.isNull());
    QWidget* now = program.sheet();
    QCOMPARE(now->objectName(), to);
    QStringList expected{to};
    if (to == QLatin1String("Form2") || from == QLatin1String("Form2")) expected << QStringLiteral("Form5");
    expected.sort();
    QCOMPARE(visibleWindows(), expected);

    // Created afresh in its design state.
    const bool drill = to != QLatin1String("Form6");
    QVERIFY(program.answer(0)->text().isEmpty());
    QCOMPARE(program.button(Role::Reveal)->isEnabled(), to == QLatin1String("Form4"));
    if (drill) QCOMPARE(program.marker()->text(), QStringLiteral("1"));
}

// Quick clicks on a navigation button: the first leaves the window, whose deletion is
// pending; the others reach its button all the same and must not open a second window.
void WindowSetTest::quickClicksOpenOneSheetWindow() {
    Program program;
    QAbstractButton* back = buttonCaptioned(program.sheet(), QStringLiteral("かけ算にもどる"));
    QVERIFY(back);
    QTest::mouseClick(back, Qt::LeftButton);
    QTest::mouseClick(back, Qt::LeftButton);
    QWidget* multiplication = program.sheet();
    QAbstractButton* go = buttonCaptioned(multiplication, QStringLiteral("ひき算に行く"));
    QVERIFY(go);
    for (int i = 0; i < 3; ++i) QTest::mouseClick(go, Qt::LeftButton);
    QTest::qWait(50);
    Program::settle();
    QCOMPARE(visibleWindows(), QStringList{QStringLiteral("Form1")});
    QCOMPARE(program.sheet()->objectName(), QStringLiteral("Form1"));
    int sheets = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) sheets += w->objectName().startsWith(QLatin1String("Form"));
    QCOMPARE(sheets, 1);
}

// Presses and releases already in the event queue for the old window's button when the
// first of them takes the child on.
void WindowSetTest::clicksQueuedForALeftWindowDoNothing() {
    Program program;
    QAbstractButton* back = buttonCaptioned(program.sheet(), QStringLiteral("かけ算にもどる"));
    QVERIFY(back);
    const QPointF at = QRectF(back->rect()).center();
    for (int i = 0; i < 3; ++i) {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QCoreApplication::postEvent(back,
                                        new QMouseEvent(type, at, back->mapToGlobal(at), Qt::LeftButton, held, {}));
        }
    }
    QTRY_COMPARE(visibleWindows(), QStringList{QStringLiteral("Form3")});
    QTest::qWait(50);
    QCOMPARE(visibleWindows(), QStringList{QStringLiteral("Form3")});
    QCOMPARE(program.sheet()->objectName(), QStringLiteral("Form3"));
}

// Children double-click and triple-click. Two clicks 50 to 250 ms apart, through the X
// server, at several points of every navigation button, and bursts of three and four
// clicks 80 ms apart: the first click takes the child on, every later one does nothing
// in the window it opened (before, the second pressed whatever lay there: 掛け算's 終わる
// under 九九's かけ算にもどる; the third of a triple click on 掛け算's たし算に行く pressed
// たし算's かけ算に行く, back to a fresh 掛け算).
void WindowSetTest::clickBurstOnNavigationActsOnce_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("to");
    QTest::addColumn<double>("across");  // where on the button, from its left edge
    QTest::addColumn<int>("gap");        // milliseconds from one release to the next press
    QTest::addColumn<int>("clicks");
    struct Burst {
        double across;
        int gap, clicks;
    };
    const Burst bursts[] = {{0.15, 50, 2}, {0.5, 150, 2}, {0.85, 250, 2}, {0.5, 80, 3}, {0.3, 80, 4}};
    for (const auto& r : kNavigations)
        for (const auto& [across, gap, clicks] : bursts)
            QTest::addRow("%s %s, %d clicks at %.2f, %d ms", r[0], r[1], clicks, across, gap)
                << QString::fromLatin1(r[0]) << QString::fromLatin1(r[1]) << QString::fromLatin1(r[2]) << across << gap
                << clicks;
}

void WindowSetTest::clickBurstOnNavigationActsOnce() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs input through an X server");
    QFETCH(QString, from);
    QFETCH(QString, button);
    QFETCH(QString, to);
    QFETCH(double, across);
    QFETCH(int, gap);
    QFETCH(int, clicks);
    Program program;
    program.goTo(from);
    QVERIFY(QTest::qWaitForWindowExposed(program.sheet()));
    QSignalSpy ended(&program.windows, &WindowSet::ended);
    QWidget* b = program.named(button);
    const QPoint at = b->mapToGlobal(QPoint(int(b->width() * across), b->height() / 2));
    QVERIFY(xdotool(moveTo(at) << QStringLiteral("click") << QStringLiteral("--repeat") << QString::number(clicks)
                               << QStringLiteral("--delay") << QString::number(gap) << QStringLiteral("1")));
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    Program::settle();
    QCOMPARE(ended.count(), 0);
    QVERIFY(program.sheet());
    QCOMPARE(program.sheet()->objectName(), to);
    const QString fault = notFresh(program.sheet());
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QStringList expected{to};
    if (to == QLatin1String("Form2") || from == QLatin1String("Form2")) expected << QStringLiteral("Form5");
    expected.sort();
    QCOMPARE(visibleWindows(), expected);
}

// A click right after a navigation, elsewhere (the new window's third answer box), is
// no double click: it acts at once.
void WindowSetTest::clickRightAfterNavigationActs() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs input through an X server");
    QFETCH(QString, from);
    QFETCH(QString, button);
    QFETCH(QString, to);
    Program program;
    program.goTo(from);
    QVERIFY(QTest::qWaitForWindowExposed(program.sheet()));
    QWidget* b = program.named(button);
    QVERIFY(xdotool(moveTo(b->mapToGlobal(b->rect().center())) << QStringLiteral("click") << QStringLiteral("1")));
    QElapsedTimer sinceClick;
    sinceClick.start();
    QTRY_VERIFY(program.sheet() && program.sheet()->objectName() == to);
    QWidget* sheet = program.sheet();
    QVERIFY(QTest::qWaitForWindowExposed(sheet));
    QLineEdit* third = program.answer(2);
    QVERIFY(
        xdotool(moveTo(third->mapToGlobal(third->rect().center())) << QStringLiteral("click") << QStringLiteral("1")));
    const qint64 after = sinceClick.elapsed();
    QTRY_COMPARE(QApplication::focusWidget(), third);
    if (to != QLatin1String("Form6")) QCOMPARE(program.marker()->text(), u'3');
    if (after >= QGuiApplication::styleHints()->mouseDoubleClickInterval())
        qWarning("the second click came %lld ms after the first, past the double-click interval", after);
}

void WindowSetTest::timeButtons_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    // clang-format off
    QTest::newRow("Form1") << "Form1" << "Command9";
    QTest::newRow("Form3") << "Form3" << "Command16";
    QTest::newRow("Form4") << "Form4" << "Command9";
    QTest::newRow("Form6") << "Form6" << "Command16";
    // clang-format on
}

void WindowSetTest::timeButtons() {
    QFETCH(QString, window);
    QFETCH(QString, button);
    Program program;
    program.goTo(window);
    QVERIFY(!program.windows.studyTime());
    QWidget* sheet = program.sheet();
    program.clickNamed(button);
    QVERIFY(program.windows.studyTime() && program.windows.studyTime()->isVisible());
    QCOMPARE(program.sheet(), sheet);  // a time button closes nothing
}

void WindowSetTest::additionWindowBringsBackTheStudyTime() {
    Program program;
    program.goTo(Sheet::Addition);
    QWidget* studyTime = program.windows.studyTime();
    QVERIFY(studyTime && studyTime->isVisible());
    QCOMPARE(studyStart(studyTime)->text(), QStringLiteral("9:30:00"));
    QTest::mouseClick(studyHide(studyTime), Qt::LeftButton);
    QVERIFY(!studyTime->isVisible());

    program.clock.advance(300);
    program.goTo(Sheet::Subtraction);
    program.goTo(Sheet::Addition);
    QCOMPARE(program.windows.studyTime(), studyTime);
    QVERIFY(studyTime->isVisible());
    QCOMPARE(studyStart(studyTime)->text(), QStringLiteral("9:30:00"));
}

void WindowSetTest::quitEndsWithEveryWindow_data() {
    QTest::addColumn<QString>("window");
    // clang-format off
    for (const char* w : {"Form1", "Form2", "Form3", "Form4"}) QTest::newRow(w) << QString::fromLatin1(w);
    // clang-format on
}

void WindowSetTest::quitEndsWithEveryWindow() {
    QFETCH(QString, window);
    Program program;
    program.goTo(window);
    program.windows.openStudyTime();
    QSignalSpy ended(&program.windows, &WindowSet::ended);
    program.click(Role::Quit);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(visibleWindows(), QStringList{});
}

void WindowSetTest::platformCloseOfASheetEndsTheProgram() {
    Program program;
    QSignalSpy ended(&program.windows, &WindowSet::ended);
    program.sheet()->close();
    QCOMPARE(ended.count(), 1);
}

void WindowSetTest::homePageWithoutBrowserLeavesTheWindowWorking() {
    Program program;
    // A program whose browser module is not where it looks, then one whose module is
    // no module at all: the window goes on, and the log says why.
    const QTemporaryDir nowhere, broken;
    QStringList folders{nowhere.path()};
    program.windows.registerBrowser(
        [&folders](const QString& address) { return browser::openBrowserWindow(address, folders); });
    program.goTo(Sheet::Subtraction);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^no browser module in ")));
    program.click(Role::HomePage);
    QCOMPARE(program.windows.browsers().size(), 0);
    QFile module(broken.filePath(QStringLiteral("keisan-webengine.so")));
    QVERIFY(module.open(QIODevice::WriteOnly));
    module.write("not a module");
    module.close();
    folders = {broken.path()};
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^the browser module .* cannot be loaded: .+")));
    program.click(Role::HomePage);
    QCOMPARE(program.windows.browsers().size(), 0);
    program.click(Role::Grade);
    QCOMPARE(program.mark(0)->text(), QStringLiteral("×"));
}

// The interface face is used without fallback faces: every character that a window
// shows must be in it, or the child sees empty boxes.
void WindowSetTest::everyCaptionHasItsGlyphs() {
    const auto check = [](QWidget* window) {
        for (QWidget* c : window->findChildren<QWidget*>()) {
            QString text;
            if (auto* l = qobject_cast<QLabel*>(c)) text = l->text();
            if (auto* b = qobject_cast<QAbstractButton*>(c)) text = b->text();
            if (c->objectName().startsWith(QLatin1String("Label3"))) text = QStringLiteral("○×");
            if (c->objectName().startsWith(QLatin1String("Label4"))) text = QStringLiteral("ｵｰﾊﾞｰ-0123456789.E+");
            const QFontMetrics metrics(c->font());
            for (const QChar ch : std::as_const(text))
                QVERIFY2(metrics.inFont(ch),
                         qPrintable(QStringLiteral("%1 in %2 of %3").arg(ch, c->objectName(), window->objectName())));
        }
    };
    Program program;
    program.windows.openStudyTime();
    check(program.windows.studyTime());
    for (const QString& name : {QStringLiteral("Form1"), QStringLiteral("Form2"), QStringLiteral("Form3"),
                                QStringLiteral("Form4"), QStringLiteral("Form6")}) {
        program.goTo(name);
        check(program.sheet());
    }
}

KEISAN_TEST_MAIN(WindowSetTest)
#include "tst_windowset.moc"
