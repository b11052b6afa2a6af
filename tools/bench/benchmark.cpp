// SPDX-License-Identifier: GPL-3.0-or-later
// keisan's benchmark: runs the program beside bare Qt windows in one run and prints
// each figure with its budget. Exits non-zero when a budget does not hold.
#include "Monotonic.h"
#include "XServer.h"
#include "app/Program.h"
#include "drill/DrillDesign.h"
#include "tools/ToolProgram.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <sched.h>
#include <sys/wait.h>
#include <time.h>
#include <csignal>

namespace {

using keisan::Sheet;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v[v.size() / 2] + v[(v.size() - 1) / 2]) / 2;
}

double percentile95(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, v.size() * 95 / 100)];
}

struct Row {
    QString figure, measured, budget;
    bool holds;
};
std::vector<Row> rows;

void report(const QString& figure, const QString& measured, const QString& budget, bool holds) {
    rows.push_back({figure, measured, budget, holds});
}

QString bin(const char* name) { return QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(name)); }

long long residentKiB(pid_t pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Nanoseconds that a process's main thread has run on a processor.
long long cpuNs(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/schedstat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    return stat.readAll().split(' ').value(0).toLongLong();
}

// Nanoseconds that all of a process's threads have run, those that have ended too.
long long processCpuNs(pid_t pid) {
    clockid_t clock;
    timespec t{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0) return 0;
    return t.tv_sec * 1'000'000'000LL + t.tv_nsec;
}

// A busy loop on one processor, as another program keeps an old computer's one core
// busy: started, and ended with the object.
class BusyLoop {
public:
    explicit BusyLoop(int core) {
        pid_ = fork();
        if (pid_ == 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(core, &set);
            sched_setaffinity(0, sizeof set, &set);
            volatile unsigned long spins = 0;
            for (;;) spins = spins + 1;
        }
    }
    ~BusyLoop() {
        if (pid_ > 0) end(pid_);
    }
    BusyLoop(const BusyLoop&) = delete;
    BusyLoop& operator=(const BusyLoop&) = delete;

private:
    static void end(pid_t pid) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    pid_t pid_ = -1;
};

void end(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

QString ms(double value) { return QString::number(value, 'f', 1); }

// On the benchmark's own X server, timed from outside: from the launch of a program to
// its first window mapped and to the server's first drawing into it, and its resident
// memory 2 s after the mapping. The program runs as a user starts it; the floor is a
// bare window. Then a click on "かけ算にもどる", sent through XTest, to the new window's
// first drawing, against the same click in a bare pair of windows. Program and floors
// take turns, and which goes first alternates, so that a slower moment of the machine
// falls on all of them and none always finds another's warm caches.
struct Start {
    double mappedMs = 0, pixelsMs = 0, kib = 0;
    double mainCpuMs = 0, processCpuMs = 0;  // from launch to the first pixels
    pid_t pid = -1;
    xcb_window_t window = 0;
};

// With a core, the program runs on that processor alone; the memory is read only when
// asked for.
Start startOnX(bench::XServer& x, const QString& program, const QStringList& args, int core = -1, bool memory = true) {
    Start s;
    const long long t0 = bench::monotonicNs();
    s.pid = x.launch(program, args, core);
    if (s.pid < 0) return s;
    // The processor time is read as soon as the first pixels are seen, before what the
    // program does after its first paint.
    x.waitUntil(
        [&] {
            if (!(s.window = x.firstMappedSince(t0)) || !x.window(s.window).firstDamage) return false;
            s.mainCpuMs = cpuNs(s.pid) / 1e6;
            s.processCpuMs = processCpuNs(s.pid) / 1e6;
            return true;
        },
        30000);
    if (!s.window) return s;
    const auto& w = x.window(s.window);
    s.mappedMs = (w.mapped - t0) / 1e6;
    s.pixelsMs = w.firstDamage ? (w.firstDamage - t0) / 1e6 : 0;
    if (!memory) return s;
    const long long memoryAt = w.mapped + 2'000'000'000LL;
    x.waitUntil([&] { return bench::monotonicNs() >= memoryAt; }, 3000);
    s.kib = residentKiB(s.pid);
    return s;
}

struct Navigation {
    double mappedMs = 0, pixelsMs = 0, cpuMs = 0;
    xcb_window_t window = 0;  // the window it opened
};

// The click on the button with this design geometry in the window that `s` opened.
Navigation navigateOnX(bench::XServer& x, const Start& s, QRect button) {
    Navigation n;
    if (!s.window) return n;
    const QPoint at = x.origin(s.window) + button.center();
    const long long released = x.click(at, 40);
    const long long cpuAtRelease = cpuNs(s.pid);  // the press is handled by now
    xcb_window_t next = 0;
    x.waitUntil([&] { return (next = x.firstMappedSince(released)) && x.window(next).firstDamage; }, 5000);
    if (!next) return n;
    n.window = next;
    n.mappedMs = (x.window(next).mapped - released) / 1e6;
    n.pixelsMs = (x.window(next).firstDamage - released) / 1e6;
    x.waitUntil([] { return false; }, 300);  // whatever follows the first drawing
    n.cpuMs = (cpuNs(s.pid) - cpuAtRelease) / 1e6;
    return n;
}

// Ctrl+P in the multiplication window, after a click into its first answer box, to the
// print preview's first pixels: the first time (the print module, Qt PrintSupport and
// the translation load) and, after Escape closed it, the second. With no window manager
// to give the keyboard back to the sheet when the preview closes, the click comes again.
struct Preview {
    double firstMs = 0, secondMs = 0;
};
Preview previewOnX(bench::XServer& x, xcb_window_t sheet) {
    Preview p;
    if (!sheet) return p;
    const keisan::drill::DrillDesign& d = *keisan::drillDesign(keisan::Sheet::Multiplication);
    const QPoint answer = x.origin(sheet) + QPoint(keisan::twips(d.answer.x + 200), keisan::twips(d.firstRowTop + 200));
    for (double* figure : {&p.firstMs, &p.secondMs}) {
        x.click(answer, 40);
        x.waitUntil([] { return false; }, 200);
        const long long pressed = x.keys({0xffe3 /* Control_L */, 0x70 /* p */});
        xcb_window_t preview = 0;
        x.waitUntil([&] { return (preview = x.firstMappedSince(pressed)) && x.window(preview).firstDamage; }, 10000);
        if (!preview) return p;
        *figure = (x.window(preview).firstDamage - pressed) / 1e6;
        x.waitUntil([] { return false; }, 500);  // the pages drawn
        x.keys({0xff1b /* Escape */});
        x.waitUntil([] { return false; }, 300);
    }
    return p;
}

constexpr int kRounds = 21;

// A figure of the program against its floor's, round by round: each round's value
// against the floor's in the same round, moments apart. The median of those ratios is
// held to the budget; the medians of the values are shown (in `unit`, after dividing
// by `divisor`), and with `worst`, the worst round's ratio.
void ratioLine(const QString& figure, const std::vector<double>& own, const std::vector<double>& floor, double budget,
               const char* unit = "ms", double divisor = 1, bool worst = false) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < own.size() && i < floor.size(); ++i)
        ratios.push_back(floor[i] > 0 ? own[i] / floor[i] : 1e9);
    const double ratio = median(ratios);
    QString measured = QStringLiteral("%1 %2 vs floor %3 %2; rounds' median %4×")
                           .arg(QString::number(median(own) / divisor, 'f', 1), QLatin1String(unit),
                                QString::number(median(floor) / divisor, 'f', 1))
                           .arg(ratio, 0, 'f', 2);
    if (worst && !ratios.empty())
        measured += QStringLiteral(", worst %1×").arg(*std::max_element(ratios.begin(), ratios.end()), 0, 'f', 2);
    report(figure, measured, QStringLiteral("≤ %1×").arg(budget, 0, 'f', 2), ratio <= budget);
}

// Processor time from launch to the first pixels.
void cpuLine(const char* what, const std::vector<double>& own, const std::vector<double>& floor) {
    ratioLine(QStringLiteral("X: %1 CPU from launch to first pixels").arg(QLatin1String(what)), own, floor, 1.20);
}

// Start-up rounds without the memory wait, the program and its floor taking turns,
// on one processor when a core is given.
struct Rounds {
    std::vector<double> pixels, floorPixels, mainCpu, floorMainCpu, processCpu, floorProcessCpu;
};
Rounds startRounds(bench::XServer& x, int rounds, int core) {
    Rounds r;
    for (int round = 0; round < rounds; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool own = (turn == 0) == (round % 2 == 0);
            const Start s = startOnX(x, bin(own ? "keisan" : "keisan-bare-window"), {}, core, false);
            (own ? r.pixels : r.floorPixels).push_back(s.pixelsMs);
            (own ? r.mainCpu : r.floorMainCpu).push_back(s.mainCpuMs);
            (own ? r.processCpu : r.floorProcessCpu).push_back(s.processCpuMs);
            end(s.pid);
        }
    }
    return r;
}

// The start-up rounds again with the program and its floor on one processor, which a
// busy loop shares with them, as on an old computer running something else.
void oneBusyCore(bench::XServer& x) {
    constexpr int kCore = 0;
    const BusyLoop busy(kCore);
    const Rounds r = startRounds(x, kRounds, kCore);
    ratioLine(QStringLiteral("X, one core shared with a busy loop: start to first pixels"), r.pixels, r.floorPixels,
              1.10, "ms", 1, true);
}

// The start-up rounds alone, many of them: what to look at while working on the start.
void startOnly(bench::XServer& x, int rounds) {
    const Rounds r = startRounds(x, rounds, -1);
    ratioLine(QStringLiteral("X: start to its first pixels (median of %1)").arg(rounds), r.pixels, r.floorPixels, 1.10);
    cpuLine("main-thread", r.mainCpu, r.floorMainCpu);
    cpuLine("whole-process", r.processCpu, r.floorProcessCpu);
}

void onX(bench::XServer& x) {
    const QRect back(keisan::twips(3960), keisan::twips(6960), keisan::twips(1695), keisan::twips(375));
    std::vector<double> mapped, pixels, kib, floorMapped, floorPixels, floorKib;
    std::vector<double> mainCpu, processCpu, floorMainCpu, floorProcessCpu;
    std::vector<double> navMapped, navPixels, navCpu, pairMapped, pairPixels, pairCpu, previewFirst, previewSecond;
    const auto program = [&] {
        const Start s = startOnX(x, bin("keisan"), {});
        mapped.push_back(s.mappedMs), pixels.push_back(s.pixelsMs), kib.push_back(s.kib);
        mainCpu.push_back(s.mainCpuMs), processCpu.push_back(s.processCpuMs);
        const Navigation n = navigateOnX(x, s, back);
        navMapped.push_back(n.mappedMs), navPixels.push_back(n.pixelsMs), navCpu.push_back(n.cpuMs);
        const Preview p = previewOnX(x, n.window);
        previewFirst.push_back(p.firstMs), previewSecond.push_back(p.secondMs);
        end(s.pid);
    };
    const auto floors = [&] {
        const Start s = startOnX(x, bin("keisan-bare-window"), {});
        floorMapped.push_back(s.mappedMs), floorPixels.push_back(s.pixelsMs), floorKib.push_back(s.kib);
        floorMainCpu.push_back(s.mainCpuMs), floorProcessCpu.push_back(s.processCpuMs);
        end(s.pid);
        const Start pair = startOnX(x, bin("keisan-bare-window"), {QStringLiteral("--pair")});
        const Navigation n = navigateOnX(x, pair, back);
        pairMapped.push_back(n.mappedMs), pairPixels.push_back(n.pixelsMs), pairCpu.push_back(n.cpuMs);
        end(pair.pid);
    };
    for (int round = 0; round < kRounds; ++round) {
        if (round % 2 == 0) program();
        floors();
        if (round % 2 == 1) program();
    }
    report(QStringLiteral("X: start to the first window mapped (median of %1)").arg(kRounds),
           QStringLiteral("%1 ms vs floor %2 ms = %3×")
               .arg(ms(median(mapped)), ms(median(floorMapped)))
               .arg(median(mapped) / median(floorMapped), 0, 'f', 2),
           QStringLiteral("(shown)"), true);
    ratioLine(QStringLiteral("X: start to its first pixels (XDamage)"), pixels, floorPixels, 1.10);
    cpuLine("main-thread", mainCpu, floorMainCpu);
    cpuLine("whole-process", processCpu, floorProcessCpu);
    ratioLine(QStringLiteral("X: resident memory 2 s after mapping"), kib, floorKib, 1.10, "MiB", 1024);
    report(QStringLiteral("X: click on かけ算にもどる to the new window mapped"),
           QStringLiteral("%1 ms vs bare pair %2 ms").arg(ms(median(navMapped)), ms(median(pairMapped))),
           QStringLiteral("(shown)"), true);
    report(QStringLiteral("X: click on かけ算にもどる to its first pixels"),
           QStringLiteral("%1 ms vs bare pair %2 ms").arg(ms(median(navPixels)), ms(median(pairPixels))),
           QStringLiteral("< 16.7 ms"), median(navPixels) > 0 && median(navPixels) < 16.7);
    report(QStringLiteral("X: main-thread CPU from that click's release"),
           QStringLiteral("%1 ms vs bare pair %2 ms").arg(ms(median(navCpu)), ms(median(pairCpu))),
           QStringLiteral("(shown)"), true);
    oneBusyCore(x);
    report(QStringLiteral("X: Ctrl+P to the print preview's first pixels, first"),
           QStringLiteral("%1 ms").arg(ms(median(previewFirst))), QStringLiteral("(shown)"), median(previewFirst) > 0);
    report(QStringLiteral("X: Ctrl+P to the print preview's first pixels, again"),
           QStringLiteral("%1 ms").arg(ms(median(previewSecond))), QStringLiteral("(shown)"),
           median(previewSecond) > 0);
}

struct Program : tools::ProgramWindows<> {
    explicit Program(const QString& home) : ProgramWindows(home) { settle(); }
    void open(Sheet s) {
        windows.navigate(windows.sheet(), s);
        settle();
    }
    static void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QAbstractButton* button(const char* name) const {
        return windows.sheet()->findChild<QAbstractButton*>(QLatin1String(name));
    }
};

void mouse(QWidget* w, QEvent::Type type) {
    QMouseEvent e(type, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void handlers(Program& program) {
    double worst = 0;
    QString worstName;
    const auto time = [&](const QString& name, const std::function<void()>& handler) {
        std::vector<double> us;
        for (int run = 0; run < 200; ++run) {
            QElapsedTimer t;
            t.start();
            handler();
            us.push_back(t.nsecsElapsed() / 1e3);
        }
        const double p = percentile95(us);
        if (p > worst) {
            worst = p;
            worstName = name;
        }
    };
    const QStringList leaving{QStringLiteral("終わる"), QStringLiteral("ホームページ"), QStringLiteral("九九"),
                              QStringLiteral("かけ算にもどる")};
    for (Sheet s : {Sheet::Subtraction, Sheet::Addition, Sheet::Multiplication, Sheet::Division, Sheet::TimesTable}) {
        program.open(s);
        QWidget* w = program.windows.sheet();
        for (QPushButton* b : w->findChildren<QPushButton*>()) {
            if (leaving.contains(b->text()) || b->text().endsWith(QStringLiteral("に行く"))) continue;
            const QString name = w->objectName() + u' ' + b->objectName() + u' ' + b->text();
            if (b->objectName() == QLatin1String("Command2")) {
                b->setEnabled(true);
                time(name + QStringLiteral(" press"), [b] { mouse(b, QEvent::MouseButtonPress); });
                time(name + QStringLiteral(" release"), [b] { mouse(b, QEvent::MouseButtonRelease); });
            } else {
                time(name, [b] { b->click(); });
            }
        }
        if (auto* box = w->findChild<QLineEdit*>(QStringLiteral("Text5")))
            time(w->objectName() + QStringLiteral(" Text5 click"), [box] { mouse(box, QEvent::MouseButtonPress); });
        program.settle();
    }
    report(QStringLiteral("offscreen: slowest sheet-window handler (95th pct of 200)"),
           QStringLiteral("%1 µs (%2)").arg(worst, 0, 'f', 1).arg(worstName), QStringLiteral("< 1000 µs"),
           worst < 1000);
}

void thousandPresses(Program& program) {
    program.open(Sheet::Subtraction);
    QAbstractButton* aid = program.button("Command11");  // 3桁
    QElapsedTimer t;
    t.start();
    for (int n = 0; n < 1000; ++n) aid->click();
    const double perPress = t.nsecsElapsed() / 1e3 / 1000;
    auto* box = program.windows.sheet()->findChild<QLineEdit*>(QStringLiteral("Text1(0)"));
    const bool exact = box->text() == QString::number(355 + 999 * 105);
    report(QStringLiteral("offscreen: a thousand presses of one aid (mean per press)"),
           QStringLiteral("%1 µs, row 0 %2 %3")
               .arg(perPress, 0, 'f', 1)
               .arg(box->text(), exact ? QStringLiteral("exact") : QStringLiteral("WRONG")),
           QStringLiteral("< 1000 µs, exact"), perPress < 1000 && exact);
}

// The processes right under a process.
QList<pid_t> childrenOf(pid_t pid) {
    QList<pid_t> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (entry.toInt() <= 0 || !stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.value(0) != "Z" && fields.value(1).toInt() == pid) children << pid_t(entry.toInt());
    }
    return children;
}

// Where the browser window's web view shows the page for parents' margin, in the
// window's coordinates, and its colour.
const QPoint kPagePoint(keisan::twips(50) + 2, keisan::twips(1215) + keisan::twips(3000));
constexpr uint32_t kPageMargin = 0xc0c0ff;

// A click on the button with this design geometry in a window, to the first drawing
// after which the window it opened shows the page; 0 when none does.
double openOnX(bench::XServer& x, xcb_window_t from, QRect button, xcb_window_t* opened) {
    const long long released = x.click(x.origin(from) + button.center(), 40);
    xcb_window_t next = 0;
    x.waitUntil([&] { return (next = x.firstShownSince(released)) != 0; }, 60000);
    if (!next) return 0;
    *opened = next;
    return (x.window(next).pixelShown - released) / 1e6;
}

// Opening a browser window in the running program: its multiplication window's
// "ホームページ" clicked, to the page's first pixels; against the same click in a bare
// program that starts a bare view with the same toolbar and address box in a process of
// its own, as the program starts its browser windows (and, for scale, one that opens the
// view in its own process, paying no process start at the click). Then the
// browser window is closed, and the program's memory read 5 s after its process ended,
// against its memory just before the click.
void browserOnX(bench::XServer& x, const QString& page) {
    constexpr int kBrowserRounds = 7;
    const QRect back(keisan::twips(3960), keisan::twips(6960), keisan::twips(1695), keisan::twips(375));
    const QRect home(keisan::twips(5160), keisan::twips(4920), keisan::twips(1695), keisan::twips(375));
    x.watchPixel(kPagePoint, kPageMargin);
    std::vector<double> own, floor, ownProcessFloor, before, after;
    const auto settle = [&x](int ms) { x.waitUntil([] { return false; }, ms); };
    const auto program = [&] {
        const Start s = startOnX(x, bin("keisan"), {}, -1, false);
        const Navigation n = navigateOnX(x, s, back);
        settle(1500);
        const double kib = residentKiB(s.pid);
        xcb_window_t browser = 0;
        own.push_back(n.window ? openOnX(x, n.window, home, &browser) : 0);
        if (browser) {
            settle(500);
            x.close(browser);
            x.waitUntil([&s] { return childrenOf(s.pid).isEmpty(); }, 20000);
            settle(5000);
            before.push_back(kib);
            after.push_back(residentKiB(s.pid));
        }
        end(s.pid);
    };
    const auto bare = [&](bool ownProcess) {
        const Start s =
            startOnX(x, bin("keisan-bare-webview"),
                     ownProcess ? QStringList{QStringLiteral("--process"), page} : QStringList{page}, -1, false);
        settle(1500);
        xcb_window_t browser = 0;
        (ownProcess ? ownProcessFloor : floor).push_back(s.window ? openOnX(x, s.window, home, &browser) : 0);
        for (pid_t view : childrenOf(s.pid)) kill(view, SIGKILL);
        end(s.pid);
    };
    // The program and the bare view in a process of its own take turns; the bare view in
    // the bare program's own process follows, for scale.
    for (int round = 0; round < kBrowserRounds; ++round) {
        if (round % 2 == 0) program();
        bare(true);
        if (round % 2 == 1) program();
        bare(false);
    }
    ratioLine(QStringLiteral("X: click on ホームページ to the page's first pixels (%1 rounds)").arg(kBrowserRounds),
              own, ownProcessFloor, 1.00, "ms", 1, true);
    std::vector<double> ratios;
    for (std::size_t i = 0; i < own.size() && i < floor.size(); ++i)
        ratios.push_back(floor[i] > 0 ? own[i] / floor[i] : 0);
    report(QStringLiteral("X: the same against a bare view inside the bare program's process"),
           QStringLiteral("%1 ms vs %2 ms; rounds' median %3×")
               .arg(ms(median(own)), ms(median(floor)))
               .arg(median(ratios), 0, 'f', 2),
           QStringLiteral("(shown)"), true);
    ratioLine(QStringLiteral("X: memory 5 s after the last browser window closed"), after, before, 1.10, "MiB", 1024);
}

// The offscreen platform warns on every raise of the study-time window, which the
// handler timings press hundreds of times; that one line says nothing here.
QtMessageHandler standardMessages = nullptr;
void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message == QLatin1String("This plugin does not support raise()")) return;
    standardMessages(type, context, message);
}

}  // namespace

int main(int argc, char* argv[]) {
    standardMessages = qInstallMessageHandler(quietMessages);
    tools::prepareToolApplication();
    QApplication app(argc, argv);
    keisan::setUpApplication();
    const QStringList args = QCoreApplication::arguments();
    const QString url = keisan::homePageAddress();

    bench::XServer x;
    const bool started = x.start();
    if (!started)
        report(QStringLiteral("an X server of its own (Xvfb)"), QStringLiteral("could not start"),
               QStringLiteral("runs"), false);
    else if (!x.startSessionBus())
        report(QStringLiteral("a session bus of its own (dbus-daemon)"), QStringLiteral("could not start"),
               QStringLiteral("runs"), false);
    const qsizetype startAt = args.indexOf(QStringLiteral("--start"));
    if (startAt > 0) {
        // tools/benchmark --start [rounds]: the start-up lines alone.
        if (started) startOnly(x, std::max(1, args.value(startAt + 1, QStringLiteral("31")).toInt()));
    } else if (args.contains(QStringLiteral("--browser"))) {
        // tools/benchmark --browser: the browser lines alone.
        if (started) browserOnX(x, url);
    } else {
        if (started) onX(x);
        if (started) browserOnX(x, url);
        Program program(url);
        handlers(program);
        thousandPresses(program);
    }

    bool all = true;
    const auto pad = [](const QString& text, int width) { return text.leftJustified(width).toUtf8(); };
    std::printf("%s | %s | %s | verdict\n", pad(QStringLiteral("figure"), 58).constData(),
                pad(QStringLiteral("measured"), 56).constData(), pad(QStringLiteral("budget"), 10).constData());
    for (const Row& r : rows) {
        std::printf("%s | %s | %s | %s\n", pad(r.figure, 58).constData(), pad(r.measured, 56).constData(),
                    pad(r.budget, 10).constData(), r.holds ? "holds" : "MISSES");
        all = all && r.holds;
    }
    return all ? 0 : 1;
}
