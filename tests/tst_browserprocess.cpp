// SPDX-License-Identifier: GPL-3.0-or-later
// Each browser window in a process of its own, as the family meets it on X: a
// home-page button pressed with the mouse opens one more window at its place, with the
// page's title in its caption; what a page does (its dialogs, the memory it eats) stays
// in its own window, and a window left alone stays quiet; closing a window ends its
// process and the engine's; the quit button, or the program killed, ends them all. The
// drill's process never holds the engine.
#include "TestSupport.h"
#include "browser/BrowserProcess.h"
#include "browser/MemoryCeiling.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>

#include <csignal>

#include <unistd.h>

using namespace keisan;
using namespace keisan::test;

namespace {

QByteArray procFile(qint64 pid, const char* name) {
    QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A process that has ended (a zombie has ended too: only its parent has not yet read
// its status).
bool ended(qint64 pid) {
    const QByteArray stat = procFile(pid, "stat");
    return stat.isEmpty() || stat.mid(stat.lastIndexOf(')') + 2, 1) == "Z";
}

// Every process under a process, those under them too.
QList<qint64> processesUnder(qint64 pid) {
    QHash<qint64, QList<qint64>> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        const qint64 id = entry.toLongLong();
        if (id <= 0 || ended(id)) continue;
        const QByteArray stat = procFile(id, "stat");
        children[stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(1).toLongLong()] << id;
    }
    QList<qint64> under = children.value(pid);
    for (qsizetype i = 0; i < under.size(); ++i) under << children.value(under[i]);
    return under;
}

QList<qint64> engineProcessesUnder(qint64 pid) {
    QList<qint64> engine;
    for (qint64 id : processesUnder(pid))
        if (procFile(id, "cmdline").contains("QtWebEngineProcess")) engine << id;
    return engine;
}

qint64 residentKiB(qint64 pid) {
    const QByteArray status = procFile(pid, "status");
    const qsizetype at = status.indexOf("VmRSS:");
    return at < 0 ? 0 : status.mid(at + 6, status.indexOf('\n', at) - at - 6).trimmed().split(' ')[0].toLongLong();
}

// What xdotool prints, while the event loop goes on.
QString xdotoolSays(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForStarted()) return {};
    (void)QTest::qWaitFor([&tool] { return tool.state() == QProcess::NotRunning; }, 10000);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// A process's top-level window on the screen, as the X server has it: its caption and
// the place and size of its client area.
struct XWindow {
    QString id, caption;
    QRect geometry;
};
QList<XWindow> windowsOf(qint64 pid) {
    QList<XWindow> found;
    const QString ids = xdotoolSays(
        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid)});
    for (const QString& id : ids.split(u'\n', Qt::SkipEmptyParts)) {
        XWindow w{.id = id, .caption = xdotoolSays({QStringLiteral("getwindowname"), id}), .geometry = {}};
        QProcess info;
        info.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        info.waitForFinished();
        QHash<QString, int> values;
        for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n'))
            values.insert(line.section(u':', 0, 0).trimmed(), line.section(u':', 1).trimmed().toInt());
        w.geometry = QRect(values.value(QStringLiteral("Absolute upper-left X")),
                           values.value(QStringLiteral("Absolute upper-left Y")), values.value(QStringLiteral("Width")),
                           values.value(QStringLiteral("Height")));
        found << w;
    }
    return found;
}

// The browser window of a browser process (not a dialog of its page): the one of the
// designed size. A search of the server's windows now and then misses one that is
// there, so a miss is looked at again for a while.
std::optional<XWindow> browserWindowOf(qint64 pid, int patienceMs = 2000) {
    std::optional<XWindow> found;
    (void)QTest::qWaitFor(
        [&] {
            for (const XWindow& w : windowsOf(pid))
                if (w.geometry.size() == QSize(twips(6540), twips(5025))) found = w;
            return found.has_value();
        },
        patienceMs);
    return found;
}

QString captionOf(qint64 pid) {
    const auto w = browserWindowOf(pid);
    return w ? w->caption : QString();
}

// The colour the screen shows at a point of a browser window's web view, as a person
// sees it: near its left edge, which the sheet windows (centred on the screen) leave
// uncovered.
QColor viewColour(const XWindow& w) {
    const QPoint at = w.geometry.topLeft() + QPoint(twips(50 + 300), twips(1215) + twips(3000));
    return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
}

// Types an address into a browser window's address box, after a click into it, and
// sends it with Enter.
bool typeAddress(const XWindow& w, const QString& address) {
    const QPoint box = w.geometry.topLeft() + QPoint(twips(1500), twips(540 + 330 + 150));
    return xdotool(moveTo(box) << QStringLiteral("click") << QStringLiteral("1")) &&
           xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")}) &&
           xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("2"), address}) &&
           xdotool({QStringLiteral("key"), QStringLiteral("Return")});
}

// Clicks the close box at the right of the window manager's title bar, which is as high
// as the frame's top edge.
bool closeByItsFrame(const XWindow& w) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), w.id, QStringLiteral("_NET_FRAME_EXTENTS")});
    xprop.waitForFinished();
    const QStringList extents = QString::fromUtf8(xprop.readAllStandardOutput()).section(u'=', 1).split(u',');
    if (extents.size() != 4) return false;
    const int right = extents[1].trimmed().toInt(), bar = extents[2].trimmed().toInt();
    return xdotool(moveTo(QPoint(w.geometry.right() + right - bar / 2, w.geometry.top() - bar / 2))
                   << QStringLiteral("click") << QStringLiteral("1"));
}

bool mapsHold(const QStringList& libraries) {
    return std::any_of(libraries.begin(), libraries.end(), [](const QString& l) { return loaded(l); });
}

const QColor kPageColour(0x2e, 0x8b, 0x57);
const QColor kNoticeColour(255, 255, 225);

}  // namespace

class BrowserProcessTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void homePagePressOpensAWindowInAProcessOfItsOwn();
    void theWindowWaitsForTheClick();
    void oneWindowsDialogsStopNoOtherWindow();
    void aPageThatEatsMemoryEndsWithAWord_data();
    void aPageThatEatsMemoryEndsWithAWord();
    void anIdleWindowReadsAlmostNothing();
    void closingTheLastWindowGivesTheMemoryBack();
    void killedProgramTakesItsBrowsersWithIt();
    void whatDiesUnderAWindowEndsQuietly();
    void noBrowserProgramLeavesTheWindowWorking();
    // After every other test, whichever ran: the quit button ends every event loop
    // started after it.
    void cleanupTestCase() { quitEndsEveryBrowserProcess(); }

private:
    void quitEndsEveryBrowserProcess();

    QHttpServer server;
    QString home;
    int alertsAsked = 0;
};

void BrowserProcessTest::initTestCase() {
    if (!onX()) QSKIP("the browser processes are seen through an X server");
    const auto page = [](const char* title, const char* body) {
        return QHttpServerResponse(QByteArrayLiteral("text/html"),
                                   QByteArrayLiteral("<html><head><meta charset='utf-8'><title>") + title +
                                       "</title></head><body style='margin:0;background:#2e8b57'>" + body +
                                       "</body></html>");
    };
    server.route(QStringLiteral("/"), [page] { return page("おうち", "<p>home</p>"); });
    server.route(QStringLiteral("/next"), [page] { return page("つぎ", "<p>next</p>"); });
    // The first window that asks for it gets a page that never stops asking; later
    // ones a quiet page.
    server.route(QStringLiteral("/alerts"), [this, page] {
        return ++alertsAsked == 1 ? page("alerts", "<script>for (;;) alert('まだまだ');</script>")
                                  : page("しずか", "<p>quiet</p>");
    });
    // Memory eaten by script objects (held to the engine's own limit on the script
    // heap) and by array buffers (which are not).
    server.route(QStringLiteral("/eat-objects"), [page] {
        return page("たべる",
                    "<script>var kept = []; setInterval(function () {"
                    "for (var i = 0; i < 4; ++i) kept.push(new Array(1 << 20).fill(kept.length + 0.5));"
                    "}, 40);</script>");
    });
    server.route(QStringLiteral("/eat-buffers"), [page] {
        return page("たべる",
                    "<script>var kept = []; setInterval(function () {"
                    "kept.push(new Uint8Array(16 << 20).fill(kept.length));"
                    "}, 40);</script>");
    });
    const quint16 port = server.listen(QHostAddress::LocalHost);
    QVERIFY(port != 0);
    home = QStringLiteral("http://127.0.0.1:%1/").arg(port);
}

// Two presses with the mouse give two browser windows, each in a process of its own
// and each with the engine's processes under it, one exactly over the other at the
// designed place, with the page's title as caption; leaving the drill window leaves
// them open. The drill's own process has loaded neither the engine nor an OpenGL driver.
void BrowserProcessTest::homePagePressOpensAWindowInAProcessOfItsOwn() {
    Program program(home);
    program.goTo(Sheet::Subtraction);
    QVERIFY(QTest::qWaitForWindowExposed(program.sheet()));
    for (int press = 1; press <= 2; ++press) {
        QVERIFY(realClick(program.button(Role::HomePage)));
        QTRY_COMPARE(program.windows.browserProcesses().size(), press);
    }
    QList<qint64> pids;
    for (QProcess* p : program.windows.browserProcesses()) pids << p->processId();
    QVERIFY(pids[0] != pids[1]);
    for (qint64 pid : std::as_const(pids)) {
        QTRY_COMPARE_WITH_TIMEOUT(captionOf(pid), QStringLiteral("おうち"), 60000);
        const auto w = browserWindowOf(pid);
        QVERIFY(w);
        QCOMPARE(w->geometry, QRect(twips(3060), twips(3450), twips(6540), twips(5025)));
        QTRY_COMPARE_WITH_TIMEOUT(viewColour(*w), kPageColour, 30000);
        QVERIFY(!engineProcessesUnder(pid).isEmpty());
    }
    QVERIFY(!mapsHold({QStringLiteral("libQt6WebEngine"), QStringLiteral("_dri.so"), QStringLiteral("libgallium"),
                       QStringLiteral("libGLX_mesa"), QStringLiteral("libLLVM")}));

    QVERIFY(realClick(program.navigation(Sheet::Addition)));
    QTRY_COMPARE(program.sheet()->objectName(), QStringLiteral("Form2"));
    QTest::qWait(300);
    QCOMPARE(program.windows.browserProcesses().size(), 2);
    for (qint64 pid : {pids[1], pids[0]}) {  // the one on top first
        const auto w = browserWindowOf(pid);
        QVERIFY(w);
        QVERIFY(closeByItsFrame(*w));
        QTRY_VERIFY_WITH_TIMEOUT(ended(pid), 20000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(program.windows.browserProcesses().isEmpty(), 20000);
}

namespace {

// The browser processes under a process.
QList<qint64> browserProcessesUnder(qint64 pid) {
    QList<qint64> found;
    for (qint64 id : processesUnder(pid))
        if (procFile(id, "cmdline").contains("keisan-browser")) found << id;
    return found;
}

}  // namespace

// The home-page button starts its browser process as it is pressed, so that the window
// is ready sooner after the click, but the window shows only at the click. Held down,
// the process starts its engine and shows nothing; released on the button, its window
// appears with the page. Pressed, slid off the button and released beside it, no window
// shows and the process ends with the engine's processes.
void BrowserProcessTest::theWindowWaitsForTheClick() {
    Program program(home);
    program.goTo(Sheet::Subtraction);
    QVERIFY(QTest::qWaitForWindowExposed(program.sheet()));
    const QWidget* button = program.button(Role::HomePage);
    const QPoint centre = button->mapToGlobal(button->rect().center());

    QVERIFY(xdotool(moveTo(centre) << QStringLiteral("mousedown") << QStringLiteral("1")));
    QTRY_COMPARE(browserProcessesUnder(getpid()).size(), 1);
    const qint64 held = browserProcessesUnder(getpid())[0];
    QTRY_VERIFY_WITH_TIMEOUT(!engineProcessesUnder(held).isEmpty(), 30000);
    QTest::qWait(1000);
    QVERIFY(windowsOf(held).isEmpty());
    QVERIFY(program.windows.browserProcesses().isEmpty());
    QVERIFY(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    QTRY_COMPARE(program.windows.browserProcesses().size(), 1);
    QCOMPARE(program.windows.browserProcesses()[0]->processId(), held);
    QTRY_COMPARE_WITH_TIMEOUT(captionOf(held), QStringLiteral("おうち"), 30000);

    QVERIFY(xdotool(moveTo(centre) << QStringLiteral("mousedown") << QStringLiteral("1")));
    QTRY_COMPARE(browserProcessesUnder(getpid()).size(), 2);
    qint64 slid = browserProcessesUnder(getpid())[0];
    if (slid == held) slid = browserProcessesUnder(getpid())[1];
    QTRY_VERIFY_WITH_TIMEOUT(!engineProcessesUnder(slid).isEmpty(), 30000);
    const QList<qint64> tree = processesUnder(slid) << slid;
    QVERIFY(
        xdotool(moveTo(centre + QPoint(0, 3 * button->height())) << QStringLiteral("mouseup") << QStringLiteral("1")));
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(tree.begin(), tree.end(), ended), 10000);
    QCOMPARE(program.windows.browserProcesses().size(), 1);
    QCOMPARE(browserProcessesUnder(getpid()), QList<qint64>{held});

    const auto w = browserWindowOf(held);
    QVERIFY(w);
    QVERIFY(closeByItsFrame(*w));
    QTRY_VERIFY_WITH_TIMEOUT(program.windows.browserProcesses().isEmpty(), 20000);
}

// While one window's page asks and asks again (alert() in a loop, its dialog waiting),
// another window loads its page and goes where an address typed into it says.
void BrowserProcessTest::oneWindowsDialogsStopNoOtherWindow() {
    alertsAsked = 0;
    Program program(home + QStringLiteral("alerts"));
    program.goTo(Sheet::Subtraction);
    QVERIFY(QTest::qWaitForWindowExposed(program.sheet()));
    QVERIFY(realClick(program.button(Role::HomePage)));
    QTRY_COMPARE(program.windows.browserProcesses().size(), 1);
    const qint64 asking = program.windows.browserProcesses()[0]->processId();
    const auto dialogUp = [asking] {
        const QList<XWindow> shown = windowsOf(asking);
        return std::any_of(shown.begin(), shown.end(),
                           [](const XWindow& w) { return w.caption.endsWith(QStringLiteral("のページから")); });
    };
    QTRY_VERIFY_WITH_TIMEOUT(dialogUp(), 60000);

    QVERIFY(realClick(program.button(Role::HomePage)));
    QTRY_COMPARE(program.windows.browserProcesses().size(), 2);
    const qint64 quiet = program.windows.browserProcesses()[1]->processId();
    QTRY_COMPARE_WITH_TIMEOUT(captionOf(quiet), QStringLiteral("しずか"), 60000);
    const auto window = browserWindowOf(quiet);
    QVERIFY(window);
    QVERIFY(typeAddress(*window, home + QStringLiteral("next")));
    QTRY_COMPARE_WITH_TIMEOUT(captionOf(quiet), QStringLiteral("つぎ"), 20000);
    QVERIFY(dialogUp());  // still asking, in its own window
    QVERIFY(realClick(program.navigation(Sheet::Addition)));
    QTRY_COMPARE(program.sheet()->objectName(), QStringLiteral("Form2"));
    for (QProcess* p : program.windows.browserProcesses()) p->kill();
    QTRY_VERIFY(program.windows.browserProcesses().isEmpty());
}

void BrowserProcessTest::aPageThatEatsMemoryEndsWithAWord_data() {
    QTest::addColumn<QString>("page");
    QTest::newRow("script objects") << QStringLiteral("eat-objects");
    QTest::newRow("array buffers") << QStringLiteral("eat-buffers");
}

// A page that eats memory is ended when its window's processes pass the ceiling, never
// far beyond it; its window says why, on the screen, and the drill navigates meanwhile.
void BrowserProcessTest::aPageThatEatsMemoryEndsWithAWord() {
    QFETCH(QString, page);
    Program program(home + page);
    program.goTo(Sheet::Subtraction);
    QVERIFY(QTest::qWaitForWindowExposed(program.sheet()));
    QVERIFY(realClick(program.button(Role::HomePage)));
    QTRY_COMPARE(program.windows.browserProcesses().size(), 1);
    const qint64 pid = program.windows.browserProcesses()[0]->processId();
    QTRY_COMPARE_WITH_TIMEOUT(captionOf(pid), QStringLiteral("たべる"), 60000);
    const auto window = browserWindowOf(pid);
    QVERIFY(window);

    // Not to the addition window, whose study-time window would stand over the view.
    QVERIFY(realClick(program.navigation(Sheet::Multiplication)));
    QTRY_COMPARE(program.sheet()->objectName(), QStringLiteral("Form3"));
    qint64 most = 0;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     most = std::max(most, browser::treeMemory(pid));
                     return viewColour(*window) == kNoticeColour;
                 },
                 60000),
             qPrintable(QStringLiteral("most %1 MiB").arg(most >> 20)));
    const qint64 ceiling = browser::memoryCeiling();
    QVERIFY2(most < ceiling + (256 << 20), qPrintable(QStringLiteral("%1 MiB").arg(most >> 20)));
    QTRY_VERIFY(browser::treeMemory(pid) < ceiling / 2);
    QCOMPARE(program.windows.browserProcesses().size(), 1);  // the window stays, its page went
    QVERIFY(realClick(program.navigation(Sheet::Subtraction)));
    QTRY_COMPARE(program.sheet()->objectName(), QStringLiteral("Form1"));
    for (QProcess* p : program.windows.browserProcesses()) p->kill();
    QTRY_VERIFY(program.windows.browserProcesses().isEmpty());
}

namespace {

// The read calls a process has made, of /proc and of anything else, by all its threads.
qint64 readsOf(qint64 pid) {
    const QByteArray io = procFile(pid, "io");
    const qsizetype at = io.indexOf("syscr:");
    return at < 0 ? -1 : io.mid(at + 6, io.indexOf('\n', at) - at - 6).trimmed().toLongLong();
}

}  // namespace

// A browser window on a quiet page, left open behind the drill, soon reads less than
// once a second: its memory watch does not look at /proc while the window's processes
// do nothing. (In front, its address box's caret would blink.)
void BrowserProcessTest::anIdleWindowReadsAlmostNothing() {
    Program program(home);
    program.goTo(Sheet::Subtraction);
    QVERIFY(QTest::qWaitForWindowExposed(program.sheet()));
    QVERIFY(realClick(program.button(Role::HomePage)));
    QTRY_COMPARE(program.windows.browserProcesses().size(), 1);
    const qint64 pid = program.windows.browserProcesses()[0]->processId();
    QTRY_COMPARE_WITH_TIMEOUT(captionOf(pid), QStringLiteral("おうち"), 60000);
    QVERIFY(realClick(program.navigation(Sheet::Multiplication)));
    QTRY_COMPARE(program.sheet()->objectName(), QStringLiteral("Form3"));
    QVERIFY(readsOf(pid) > 0);
    constexpr int kStretchMs = 5000;
    QList<qint64> counts;
    for (int stretch = 0; stretch < 12 && (counts.isEmpty() || counts.last() >= kStretchMs / 1000); ++stretch) {
        const qint64 before = readsOf(pid);
        QTest::qWait(kStretchMs);
        counts << readsOf(pid) - before;
    }
    QString seen;
    for (qint64 n : std::as_const(counts)) seen += QString::number(n) + u' ';
    QVERIFY2(counts.last() < kStretchMs / 1000, qPrintable(QStringLiteral("reads in each 5 s: ") + seen));
    for (QProcess* p : program.windows.browserProcesses()) p->kill();
    QTRY_VERIFY(program.windows.browserProcesses().isEmpty());
}

// The last browser window closed by its close box: its process and the engine's end,
// and the drill's process holds no more memory than before the first one opened.
void BrowserProcessTest::closingTheLastWindowGivesTheMemoryBack() {
    Program program(home);
    program.goTo(Sheet::Subtraction);
    QVERIFY(QTest::qWaitForWindowExposed(program.sheet()));
    QTest::qWait(500);
    const qint64 before = residentKiB(getpid());
    QList<qint64> tree;
    for (int round = 0; round < 3; ++round) {
        QVERIFY(realClick(program.button(Role::HomePage)));
        QTRY_COMPARE(program.windows.browserProcesses().size(), 1);
        const qint64 pid = program.windows.browserProcesses()[0]->processId();
        QTRY_COMPARE_WITH_TIMEOUT(captionOf(pid), QStringLiteral("おうち"), 60000);
        tree = processesUnder(pid) << pid;
        const auto w = browserWindowOf(pid);
        QVERIFY(w);
        QVERIFY(closeByItsFrame(*w));
        QTRY_VERIFY_WITH_TIMEOUT(program.windows.browserProcesses().isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(tree.begin(), tree.end(), ended), 10000);
    }
    QTest::qWait(5000);
    const qint64 after = residentKiB(getpid());
    QVERIFY2(after <= before * 11 / 10, qPrintable(QStringLiteral("%1 KiB, before %2 KiB").arg(after).arg(before)));
}

// The program itself, killed while two browser windows are open: they end with it, and
// so do the engine's processes.
void BrowserProcessTest::killedProgramTakesItsBrowsersWithIt() {
    QProcess keisan;
    keisan.setProgram(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("keisan")));
    keisan.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    keisan.start();
    QVERIFY(keisan.waitForStarted());
    const auto windowNamed = [&keisan](const QString& caption) -> std::optional<XWindow> {
        for (const XWindow& w : windowsOf(keisan.processId()))
            if (w.caption == caption) return w;
        return std::nullopt;
    };
    QTRY_VERIFY_WITH_TIMEOUT(windowNamed(QStringLiteral("九九")), 30000);
    QTest::qWait(500);
    const QPoint timesTable = windowNamed(QStringLiteral("九九"))->geometry.topLeft();
    QVERIFY(xdotool(moveTo(timesTable + designedCentre(Sheet::TimesTable, Role::Navigate, Sheet::Multiplication))
                    << QStringLiteral("click") << QStringLiteral("1")));
    QTRY_VERIFY_WITH_TIMEOUT(windowNamed(QStringLiteral("掛け算")), 10000);
    QTest::qWait(500);
    const QPoint multiplication = windowNamed(QStringLiteral("掛け算"))->geometry.topLeft();
    const auto browsers = [&keisan] { return browserProcessesUnder(keisan.processId()); };
    for (int press = 1; press <= 2; ++press) {
        QVERIFY(xdotool(moveTo(multiplication + designedCentre(Sheet::Multiplication, Role::HomePage))
                        << QStringLiteral("click") << QStringLiteral("1")));
        QTRY_COMPARE_WITH_TIMEOUT(browsers().size(), press, 10000);
    }
    QList<qint64> tree = browsers();
    // The built program opens the build's home page, whichever it is: each window has
    // the engine's page process under it once that page is loading.
    const auto loading = [](qint64 pid) {
        const QList<qint64> engine = engineProcessesUnder(pid);
        return std::any_of(engine.begin(), engine.end(),
                           [](qint64 id) { return procFile(id, "cmdline").contains("--type=renderer"); });
    };
    for (qint64 pid : std::as_const(tree)) QTRY_VERIFY_WITH_TIMEOUT(loading(pid), 60000);
    tree << processesUnder(keisan.processId());
    ::kill(pid_t(keisan.processId()), SIGKILL);
    QVERIFY(keisan.waitForFinished());
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(tree.begin(), tree.end(), ended), 10000);
}

// Under a window, a zygote of the engine that is killed is reaped at once, not left a
// zombie until the window closes; and a browser process that is killed takes its window
// and nothing else, without a word in the drill, which grades as before and whose next
// press opens a new window.
void BrowserProcessTest::whatDiesUnderAWindowEndsQuietly() {
    Program program(home);
    program.goTo(Sheet::Subtraction);
    QVERIFY(QTest::qWaitForWindowExposed(program.sheet()));
    QVERIFY(realClick(program.button(Role::HomePage)));
    QTRY_COMPARE(program.windows.browserProcesses().size(), 1);
    const qint64 pid = program.windows.browserProcesses().constFirst()->processId();
    QTRY_COMPARE_WITH_TIMEOUT(captionOf(pid), QStringLiteral("おうち"), 60000);
    qint64 zygote = 0;
    for (qint64 id : processesUnder(pid)) {
        const QByteArray stat = procFile(id, "stat");
        if (stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(1).toLongLong() == pid &&
            procFile(id, "cmdline").contains("--type=zygote"))
            zygote = id;
    }
    QVERIFY(zygote != 0);
    QCOMPARE(::kill(pid_t(zygote), SIGKILL), 0);
    QTRY_VERIFY_WITH_TIMEOUT(procFile(zygote, "stat").isEmpty(), 5000);  // gone, not a zombie

    const QWidgetList shown = QApplication::topLevelWidgets();
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^a browser window's process ended unexpectedly")));
    QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
    QTRY_VERIFY(program.windows.browserProcesses().isEmpty());
    QTest::qWait(300);
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible() || shown.contains(w), qPrintable(w->objectName()));
    QVERIFY(realClick(program.button(Role::Grade)));
    QTRY_COMPARE(program.mark(0)->text(), QStringLiteral("×"));
    QVERIFY(realClick(program.button(Role::HomePage)));
    QTRY_COMPARE(program.windows.browserProcesses().size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(captionOf(program.windows.browserProcesses().constFirst()->processId()),
                              QStringLiteral("おうち"), 60000);
}

// Without the browser program where it is looked for, a home-page press does nothing
// but say so, and the window goes on working.
void BrowserProcessTest::noBrowserProgramLeavesTheWindowWorking() {
    Program program(home);
    const QTemporaryDir nowhere;
    program.windows.registerBrowserProcess(
        [&nowhere](const QString& address) { return browser::startBrowserProcess(address, {}, {nowhere.path()}); },
        browser::showBrowserWindow);
    program.goTo(Sheet::Subtraction);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^no browser program in ")));
    program.click(Role::HomePage);
    QVERIFY(program.windows.browserProcesses().isEmpty());
    program.click(Role::Grade);
    QCOMPARE(program.mark(0)->text(), QStringLiteral("×"));
}

// 終わる with three browser windows open ends every browser process and the engine's.
void BrowserProcessTest::quitEndsEveryBrowserProcess() {
    if (!onX()) return;  // as initTestCase skipped every test
    Program program(home);
    program.goTo(Sheet::Subtraction);
    QVERIFY(QTest::qWaitForWindowExposed(program.sheet()));
    for (int press = 1; press <= 3; ++press) {
        QVERIFY(realClick(program.button(Role::HomePage)));
        QTRY_COMPARE(program.windows.browserProcesses().size(), press);
    }
    QList<qint64> tree;
    for (QProcess* p : program.windows.browserProcesses()) {
        QTRY_COMPARE_WITH_TIMEOUT(captionOf(p->processId()), QStringLiteral("おうち"), 60000);
        tree << p->processId() << processesUnder(p->processId());
    }
    QSignalSpy quit(&program.windows, &WindowSet::ended);
    QVERIFY(realClick(program.button(Role::Quit)));
    QTRY_COMPARE(quit.count(), 1);
    QVERIFY(program.windows.browserProcesses().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(tree.begin(), tree.end(), ended), 10000);
}

KEISAN_TEST_MAIN(BrowserProcessTest)
#include "tst_browserprocess.moc"
