// keisan's benchmark: runs the program beside bare Qt windows in one run and prints
// each figure with its budget. Exits non-zero when a budget does not hold.
#include "FirstPaint.h"
#include "tools/ToolProgram.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSet>
#include <QTimer>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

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

// One child process; its "key value" lines. The event loop runs meanwhile, so that
// the loopback server can answer the child.
QMap<QString, double> runChild(const QString& program, const QStringList& args) {
    QProcess p;
    QEventLoop wait;
    QObject::connect(&p, &QProcess::finished, &wait, &QEventLoop::quit);
    QObject::connect(&p, &QProcess::errorOccurred, &wait, &QEventLoop::quit);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BENCH_T0"), QString::number(bench::monotonicNs()));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QTimer::singleShot(120000, &wait, &QEventLoop::quit);
    p.start(program, args);
    wait.exec();
    if (p.state() != QProcess::NotRunning) p.kill();
    p.waitForFinished();
    QMap<QString, double> values;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2) values.insert(QString::fromLatin1(parts[0]), parts[1].toDouble());
    }
    return values;
}

QString bin(const char* name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(name));
}

// Start to the first painted window, and memory then, against the bare window,
// run by turns so that a slower moment of the machine falls on both; which of the
// two goes first alternates, so that neither always finds the other's warm caches.
constexpr int kStartRuns = 21;
void startup() {
    std::vector<double> keisanMs, bareMs, keisanKiB, bareKiB;
    const auto run = [](const char* probe, std::vector<double>& ms, std::vector<double>& kib) {
        const auto values = runChild(bin(probe), {});
        ms.push_back(values.value(QStringLiteral("paint_ns")) / 1e6);
        kib.push_back(values.value(QStringLiteral("rss_kib")));
    };
    for (int n = 0; n < kStartRuns; ++n) {
        if (n % 2 == 0) run("keisan-startup-probe", keisanMs, keisanKiB);
        run("keisan-bare-window", bareMs, bareKiB);
        if (n % 2 == 1) run("keisan-startup-probe", keisanMs, keisanKiB);
    }
    const double ratio = median(keisanMs) / median(bareMs);
    report(QStringLiteral("start to first painted window (median of %1)").arg(kStartRuns),
           QStringLiteral("%1 ms vs bare %2 ms = %3×").arg(median(keisanMs), 0, 'f', 1).arg(median(bareMs), 0, 'f', 1).arg(ratio, 0, 'f', 2),
           QStringLiteral("≤ 1.15×"), ratio <= 1.15);
    const double memory = median(keisanKiB) / median(bareKiB);
    report(QStringLiteral("resident memory before any browser window"),
           QStringLiteral("%1 MiB vs bare %2 MiB = %3×").arg(median(keisanKiB) / 1024, 0, 'f', 1).arg(median(bareKiB) / 1024, 0, 'f', 1).arg(memory, 0, 'f', 2),
           QStringLiteral("≤ 1.2×"), memory <= 1.2);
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

// Notes the windows that have painted (a window may paint while it is being shown).
class PaintWatch final : public QObject {
public:
    QSet<QWidget*> painted;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            painted.insert(static_cast<QWidget*>(watched)->window());
        return QObject::eventFilter(watched, event);
    }
};

void navigation(Program& program) {
    struct Nav { Sheet from; const char* button; };
    const Nav table[] = {{Sheet::Subtraction, "Command5"}, {Sheet::Subtraction, "Command6"}, {Sheet::Subtraction, "Command8"},
                         {Sheet::Addition, "Command6"},    {Sheet::Addition, "Command13"},   {Sheet::Addition, "Command15"},
                         {Sheet::Multiplication, "Command6"}, {Sheet::Multiplication, "Command13"},
                         {Sheet::Multiplication, "Command15"}, {Sheet::Multiplication, "Command17"},
                         {Sheet::Division, "Command6"},    {Sheet::Division, "Command8"},    {Sheet::Division, "Command13"},
                         {Sheet::TimesTable, "Command3"}};
    PaintWatch watch;
    qApp->installEventFilter(&watch);
    double slowest = 0;
    QString slowestName;
    for (const Nav& nav : table) {
        std::vector<double> ms;
        for (int run = 0; run < 15; ++run) {
            program.open(nav.from);
            QAbstractButton* b = program.button(nav.button);
            watch.painted.clear();
            QElapsedTimer t;
            t.start();
            b->click();
            while (!watch.painted.contains(program.windows.sheet()) && t.elapsed() < 2000)
                QCoreApplication::processEvents();
            ms.push_back(t.nsecsElapsed() / 1e6);
        }
        const double m = median(ms);
        if (m > slowest) {
            slowest = m;
            slowestName = program.windows.sheet()->objectName() + QStringLiteral(" from ") + QLatin1String(nav.button);
        }
    }
    qApp->removeEventFilter(&watch);
    report(QStringLiteral("navigation press to new window painted (slowest median)"),
           QStringLiteral("%1 ms (%2)").arg(slowest, 0, 'f', 2).arg(slowestName), QStringLiteral("< 16.7 ms"), slowest < 16.7);
}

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
    report(QStringLiteral("slowest sheet-window handler (95th percentile of 200)"),
           QStringLiteral("%1 µs (%2)").arg(worst, 0, 'f', 1).arg(worstName), QStringLiteral("< 1000 µs"), worst < 1000);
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
    report(QStringLiteral("a thousand presses of one aid (mean per press)"),
           QStringLiteral("%1 µs, row 0 %2 %3").arg(perPress, 0, 'f', 1).arg(box->text(), exact ? QStringLiteral("exact") : QStringLiteral("WRONG")),
           QStringLiteral("< 1000 µs, exact"), perPress < 1000 && exact);
}

void browser(const QString& url) {
    std::vector<double> keisanMs, bareMs;
    for (int run = 0; run < 5; ++run) {
        keisanMs.push_back(runChild(QCoreApplication::applicationFilePath(), {QStringLiteral("--browser-child"), url})
                               .value(QStringLiteral("open_ms"), 1e9));
        bareMs.push_back(runChild(bin("keisan-bare-webview"), {url}).value(QStringLiteral("open_ms"), 1e9));
    }
    const double k = median(keisanMs), b = median(bareMs);
    report(QStringLiteral("opening a browser window at a loopback page (median of 5)"),
           QStringLiteral("%1 ms vs bare view %2 ms").arg(k, 0, 'f', 1).arg(b, 0, 'f', 1), QStringLiteral("≤ bare view"), k <= b);
}

// In a child process: the program on its subtraction window; the home-page press to
// the page shown in the new browser window.
int browserChild(const QString& url) {
    Program program(url);
    program.open(Sheet::Subtraction);
    QElapsedTimer t;
    t.start();
    program.button("Command10")->click();
    const QList<QWidget*> browsers = program.windows.browsers();
    if (browsers.isEmpty()) return 1;
    while (browsers.first()->windowTitle() != QLatin1String("bench") && t.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    std::printf("open_ms %.3f\n", t.nsecsElapsed() / 1e6);
    std::fflush(stdout);
    _exit(0);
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
    if (args.size() == 3 && args[1] == QLatin1String("--browser-child")) return browserChild(args[2]);

    QHttpServer server;
    server.route(QStringLiteral("/"), [] {
        return QHttpServerResponse(QByteArrayLiteral("text/html"),
                                   QByteArrayLiteral("<html><head><title>bench</title></head><body>keisan</body></html>"));
    });
    const quint16 port = server.listen(QHostAddress::LocalHost);
    const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(port);

    startup();
    {
        Program program(url);
        navigation(program);
        handlers(program);
        thousandPresses(program);
    }
    browser(url);

    bool all = true;
    std::printf("%-58s | %-52s | %-18s | %s\n", "figure", "measured", "budget", "verdict");
    for (const Row& r : rows) {
        std::printf("%-58s | %-52s | %-18s | %s\n", qPrintable(r.figure), qPrintable(r.measured), qPrintable(r.budget),
                    r.holds ? "holds" : "MISSES");
        all = all && r.holds;
    }
    return all ? 0 : 1;
}
