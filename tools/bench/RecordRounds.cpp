// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordRounds.h"

#include "Figures.h"
#include "Processes.h"
#include "XRounds.h"
#include "XServer.h"
#include "app/Program.h"
#include "records/Recorder.h"
#include "records/module/ParentsWindow.h"
#include "records/module/ReviewPanel.h"
#include "support/Program.h"
#include "ui/Look.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <sys/wait.h>
#include <csignal>

#include <algorithm>
#include <vector>

namespace bench {

namespace {

constexpr int kWindowRounds = 7;
// At ten years every opening is held to the budget: eleven of them, the slowest shown.
constexpr int kTenYearOpenings = 11;
constexpr int kGradedSheets = 300;
constexpr int kYears[] = {0, 1, 10};
constexpr int kLoggedRuns = 8;
constexpr int kSheetsARun = 10;
constexpr int kGradingRuns = 11;
constexpr int kHeldSheets = 30;

// Ctrl+Shift+K in the multiplication window, after a click into its first answer box
// (with no window manager, that gives it the keyboard), to the first pixels of the
// parents' window. The program has been running for a second: the module, loaded after
// its first paint, is there.
double parentsWindowOnX(XServer& x) {
    const Start s = startOnX(x, bin("keisan"), {}, -1, false);
    double result = 0;
    const Navigation n = navigateOnX(x, s, backButton());
    if (n.window) {
        x.waitUntil([] { return false; }, 1000);
        x.click(x.origin(n.window) + firstAnswerBox(), 40);
        x.waitUntil([] { return false; }, 200);
        const long long pressed = x.keys({0xffe3 /* Control_L */, 0xffe1 /* Shift_L */, 0x6b /* k */});
        xcb_window_t parents = 0;
        x.waitUntil([&] { return (parents = x.firstMappedSince(pressed)) && x.window(parents).firstDamage; }, 10000);
        if (parents) result = (x.window(parents).firstDamage - pressed) / 1e6;
    }
    end(s.pid);
    return result;
}

// The parents' window over a record, in this process: from its making to its first
// paint, whether that paint already held the にがて list (not "しらべています…"), and when
// the list was first there to be painted.
struct FirstPaint final : QObject {
    QElapsedTimer since;
    double milliseconds = 0, listMs = 0;
    bool withList = false;
    keisan::records::ParentsWindow* window = nullptr;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window && event->type() == QEvent::Paint) {
            const bool ready = window->review()->ready();
            if (milliseconds == 0) {
                milliseconds = since.nsecsElapsed() / 1e6;
                withList = ready;
            }
            if (ready && listMs == 0) listMs = since.nsecsElapsed() / 1e6;
        }
        return QObject::eventFilter(watched, event);
    }
};

struct Painted {
    double milliseconds = 0, listMs = 0;
    bool withList = false;
};

Painted parentsWindowInProcess(keisan::records::RecordBook& book) {
    FirstPaint paint;
    paint.since.start();
    keisan::records::ParentsWindow window(book);
    paint.window = &window;
    window.installEventFilter(&paint);
    window.show();
    QElapsedTimer wait;
    wait.start();
    while ((paint.milliseconds == 0 || paint.listMs == 0) && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    window.removeEventFilter(&paint);
    return {paint.milliseconds, paint.listMs, paint.withList};
}

// An addition sheet of six one-digit facts, different each time, as grading hands it on.
keisan::GradedSheet gradedSheet(int n) {
    keisan::GradedSheet sheet;
    sheet.sheet = keisan::Sheet::Addition;
    sheet.milliseconds = 20000 + n % 7 * 1000;
    for (int row = 0; row < 6; ++row) {
        const int left = (n * 7 + row * 3) % 10, right = (n * 3 + row * 5) % 10;
        const bool wrong = (n + row) % 9 == 0;
        const QString sum = QString::number(left + right);
        sheet.rows.append({QString::number(left), QString::number(right),
                           wrong ? QString::number(left + right + 1) : sum,
                           wrong ? QStringLiteral("×") : QStringLiteral("○"), sum});
    }
    return sheet;
}

// A run of the program as a child uses it on a day of logging out: the multiplication
// window, so many sheets graded there (a digit more in the first answer box, then
// さいてんする, each waited for in the log), then SIGTERM. How many sheets reached the log.
int loggedOutRun(XServer& x, const QString& file) {
    const QString log = file + QStringLiteral("-wal");
    const auto written = [&log] { return std::pair(QFileInfo(log).size(), QFileInfo(log).lastModified()); };
    const Start s = startOnX(x, bin("keisan"), {}, -1, false);
    int graded = 0;
    const Navigation n = navigateOnX(x, s, backButton());
    if (n.window) {
        x.waitUntil([] { return false; }, 1000);  // the module loads after the first paint
        const QPoint grade =
            x.origin(n.window) + keisan::support::designedCentre(keisan::Sheet::Multiplication, keisan::Role::Grade);
        for (int sheet = 0; sheet < kSheetsARun; ++sheet) {
            x.click(x.origin(n.window) + firstAnswerBox(), 40);
            x.waitUntil([] { return false; }, 100);
            x.keys({uint32_t(0x30 + sheet % 10)});
            x.waitUntil([] { return false; }, 100);
            const auto before = written();
            x.click(grade, 40);
            if (!x.waitUntil([&] { return written() != before; }, 5000)) break;
            ++graded;
        }
    }
    if (s.pid < 0) return graded;
    kill(s.pid, SIGTERM);
    int status = 0;
    if (!x.waitUntil([&] { return waitpid(s.pid, &status, WNOHANG) == s.pid; }, 10000)) {
        end(s.pid);
        return 0;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? graded : 0;
}

// The record's log run after run ended by SIGTERM (a logout): copied into the file as the
// program ends, it stays the size one run leaves, where it grew by each run's sheets.
void loggedOutFigure(XServer& x, Figures& figures) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("keisan/records.sqlite"));
    {
        keisan::records::Recorder recorder(file);
        if (recorder.loadNow()) recorder.store()->setRecording(true);
    }
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder.path()));
    const QString log = file + QStringLiteral("-wal");
    qint64 afterOne = -1;
    int graded = 0;
    for (int run = 0; run < kLoggedRuns; ++run) {
        graded += loggedOutRun(x, file);
        if (run == 0) afterOne = QFileInfo(log).size();
    }
    const qint64 afterAll = QFileInfo(log).size();
    figures.add(QStringLiteral("the record's log after %1 runs of %2 sheets ended by SIGTERM")
                    .arg(kLoggedRuns)
                    .arg(kSheetsARun),
                QStringLiteral(
                    "%1 KB (%2 KB after one run), the file %3 KB; %4 of %5 sheets kept, each run ended with status 0")
                    .arg(afterAll / 1000.0, 0, 'f', 1)
                    .arg(afterOne / 1000.0, 0, 'f', 1)
                    .arg(QFileInfo(file).size() / 1000.0, 0, 'f', 1)
                    .arg(graded)
                    .arg(kLoggedRuns * kSheetsARun),
                QStringLiteral("≤ the size after one run"),
                graded == kLoggedRuns * kSheetsARun && afterOne >= 0 && afterAll <= afterOne);
}

// The event loop run for so long; the longest it went without running a 1 ms timer.
double longestStall(int milliseconds) {
    QElapsedTimer clock, since;
    clock.start();
    since.start();
    double longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, &tick,
                     [&] { longest = std::max(longest, since.nsecsElapsed() / 1e6), since.restart(); });
    tick.start(1);
    while (clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return longest;
}

// One run of the program as grading meets the record: the store opened as it is after
// the first paint, a second for a child to type, then each sheet's graded() timed from
// entry to return, the first of the run among them, and the time until the writer has
// committed it.
struct GradingRun {
    std::vector<double> costs;  // the first is the run's first sheet
    double slowestOnDisk = 0;
};
GradingRun gradingRun(const QString& file, int sheets, int from) {
    GradingRun run;
    keisan::records::Recorder recorder(file);
    if (!recorder.loadNow()) return run;
    longestStall(1000);
    QElapsedTimer timer, written;
    for (int n = 0; n < sheets; ++n) {
        const keisan::GradedSheet sheet = gradedSheet(from + n);
        timer.start();
        recorder.graded(sheet);
        run.costs.push_back(timer.nsecsElapsed() / 1e6);
        written.start();
        if (recorder.store()->waitForWriter(1000))
            run.slowestOnDisk = std::max(run.slowestOnDisk, written.nsecsElapsed() / 1e6);
        else
            run.slowestOnDisk = 1000;
        longestStall(20);
    }
    return run;
}

// Another program (sqlite3) holding the record's write lock until it is sent COMMIT.
bool holdRecord(QProcess& holder, const QString& file) {
    holder.start(QStringLiteral("sqlite3"), {file});
    if (!holder.waitForStarted()) return false;
    holder.write("BEGIN EXCLUSIVE;\nSELECT 'held';\n");
    QByteArray said;
    while (!said.contains("held") && holder.waitForReadyRead(10000)) said += holder.readAll();
    return said.contains("held");
}

}  // namespace

void gradingFigures(Figures& figures, DataFolders& data) {
    for (int years : {0, 10}) {
        const QString file = data.useRecord(years);
        std::vector<double> firsts, all;
        double onDisk = 0;
        for (int round = 0; round < kGradingRuns && !file.isEmpty(); ++round) {
            const GradingRun run = gradingRun(file, 10, round * 10);
            if (run.costs.empty()) continue;
            firsts.push_back(run.costs.front());
            all.insert(all.end(), run.costs.begin(), run.costs.end());
            onDisk = std::max(onDisk, run.slowestOnDisk);
        }
        const double slowestFirst = firsts.empty() ? 0 : *std::max_element(firsts.begin(), firsts.end());
        const double slowest = all.empty() ? 0 : *std::max_element(all.begin(), all.end());
        figures.add(QStringLiteral("main thread: the first graded sheet of a run, %1 (%2 runs of 10 sheets)")
                        .arg(years == 0 ? QStringLiteral("an empty record") : QStringLiteral("ten years of records"))
                        .arg(kGradingRuns),
                    QStringLiteral("first sheets: median %1 ms, slowest %2 ms; every sheet: slowest %3 ms; on disk "
                                   "within %4 ms of the grading")
                        .arg(firsts.empty() ? 0 : median(firsts), 0, 'f', 2)
                        .arg(slowestFirst, 0, 'f', 2)
                        .arg(slowest, 0, 'f', 2)
                        .arg(onDisk, 0, 'f', 1),
                    QStringLiteral("≤ 2 ms, every sheet; on disk ≤ 100 ms"),
                    firsts.size() == kGradingRuns && slowest <= 2 && onDisk <= 100);
    }

    // While another program holds the record: the sheets are handed over as ever, the
    // writer waits and retries on its own thread, and the window's event loop never stops.
    const QString file = data.useRecord(0);
    std::vector<double> costs;
    double stall = 0;
    bool allWritten = false;
    {
        keisan::records::Recorder recorder(file);
        QProcess holder;
        if (!file.isEmpty() && recorder.loadNow() && holdRecord(holder, file)) {
            longestStall(200);
            QElapsedTimer timer;
            for (int n = 0; n < kHeldSheets; ++n) {
                const keisan::GradedSheet sheet = gradedSheet(5000 + n);
                timer.start();
                recorder.graded(sheet);
                costs.push_back(timer.nsecsElapsed() / 1e6);
                stall = std::max(stall, longestStall(150));
            }
            holder.write("COMMIT;\n");
            holder.closeWriteChannel();
            holder.waitForFinished();
            QElapsedTimer wait;
            wait.start();
            while (recorder.store()->waitingSheets() > 0 && wait.elapsed() < 5000) longestStall(20);
            allWritten = recorder.store()->waitingSheets() == 0;
        }
    }
    const double slowest = costs.empty() ? 0 : *std::max_element(costs.begin(), costs.end());
    figures.add(QStringLiteral("main thread: the slowest grading while another program holds the record's lock "
                               "(%1 sheets over %2 s)")
                    .arg(kHeldSheets)
                    .arg(kHeldSheets * 0.15, 0, 'f', 1),
                QStringLiteral("%1 ms (median %2 ms); the event loop's longest stall %3 ms; %4 once the lock is let go")
                    .arg(slowest, 0, 'f', 2)
                    .arg(costs.empty() ? 0 : median(costs), 0, 'f', 2)
                    .arg(stall, 0, 'f', 1)
                    .arg(allWritten ? QStringLiteral("all written") : QStringLiteral("NOT all written")),
                QStringLiteral("≤ 2 ms; no stall over a 60 Hz frame (16.7 ms)"),
                costs.size() == kHeldSheets && slowest <= 2 && stall <= 16.7 && allWritten);
    data.useEmpty();
}

DataFolders::DataFolders() : root_(std::make_unique<QTemporaryDir>()) { useEmpty(); }

void DataFolders::useEmpty() {
    const QString empty = root_->filePath(QStringLiteral("none"));
    QDir().mkpath(empty);
    qputenv("XDG_DATA_HOME", QFile::encodeName(empty));
}

QString DataFolders::recordFile(int years) const {
    return root_->filePath(QStringLiteral("years-%1/keisan/records.sqlite").arg(years));
}

QString DataFolders::useRecord(int years) {
    const QString file = recordFile(years);
    if (!QFileInfo::exists(file)) {
        QDir().mkpath(QFileInfo(file).path());
        QProcess make;
        make.start(bin("keisan-make-records"), {QString::number(years), file});
        if (!make.waitForFinished(300000) || make.exitCode() != 0) return {};
    }
    qputenv("XDG_DATA_HOME", QFile::encodeName(root_->filePath(QStringLiteral("years-%1").arg(years))));
    return file;
}

void recordFigures(XServer& x, Figures& figures, DataFolders& data) {
    std::vector<double> medians;
    for (int years : kYears) {
        const QString file = data.useRecord(years);
        std::vector<double> times;
        const int openings = years == 10 ? kTenYearOpenings : kWindowRounds;
        for (int round = 0; round < openings && !file.isEmpty(); ++round) times.push_back(parentsWindowOnX(x));
        const double m = times.empty() ? 0 : median(times);
        medians.push_back(m);
        const bool found = !times.empty() && *std::min_element(times.begin(), times.end()) > 0;
        const double slowest = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
        const QString record = years == 0 ? QStringLiteral("an empty record")
                                          : QStringLiteral("%1 year%2 of records").arg(years).arg(years > 1 ? "s" : "");
        figures.add(QStringLiteral("X: Ctrl+Shift+K to the parents' window's first pixels, %1 (median of %2)")
                        .arg(record)
                        .arg(openings),
                    QStringLiteral("%1 ms, slowest %2 ms").arg(ms(m), ms(slowest)),
                    years == 10 ? QStringLiteral("≤ 100 ms") : QStringLiteral("(shown)"),
                    found && (years != 10 || m <= 100));
        if (years == 10)
            figures.add(QStringLiteral("X: the parents' window at ten years, slowest of %1 openings").arg(openings),
                        QStringLiteral("%1 ms (median %2 ms)").arg(ms(slowest), ms(m)), QStringLiteral("≤ 100 ms"),
                        found && slowest <= 100);
    }
    // Ten times the record may cost a little more, far from ten times as much.
    const double growth = medians[1] > 0 ? medians[2] / medians[1] : 0;
    figures.add(
        QStringLiteral("X: the parents' window, ten years against one"),
        QStringLiteral("%1×, for a record %2× the size")
            .arg(growth, 0, 'f', 2)
            .arg(double(QFileInfo(data.recordFile(10)).size()) / QFileInfo(data.recordFile(1)).size(), 0, 'f', 1),
        QStringLiteral("≤ 1.50×"), growth > 0 && growth <= 1.5);

    const double year = QFileInfo(data.recordFile(1)).size() / 1048576.0;
    const double decade = QFileInfo(data.recordFile(10)).size() / 1048576.0;
    figures.add(QStringLiteral("the record file's size per year (20 sheets a day)"),
                QStringLiteral("%1 MiB for one year, %2 MiB for ten (%3 MiB a year)")
                    .arg(year, 0, 'f', 2)
                    .arg(decade, 0, 'f', 1)
                    .arg(decade / 10, 0, 'f', 2),
                QStringLiteral("(shown)"), year > 0);

    // One graded sheet kept in the ten-year record, on the main thread, as grading hands
    // it on to the store's writer.
    std::vector<double> costs;
    {
        keisan::records::Recorder recorder(data.useRecord(10));
        if (recorder.loadNow()) {
            std::vector<double> paints, lists;
            int withList = 0;
            for (int round = 0; round < kTenYearOpenings; ++round) {
                const Painted paint = parentsWindowInProcess(*recorder.store());
                paints.push_back(paint.milliseconds);
                lists.push_back(paint.listMs > 0 ? paint.listMs : 5000);
                withList += paint.withList;
            }
            const double slowest = *std::max_element(paints.begin(), paints.end());
            figures.add(QStringLiteral("in this process: the parents' window at ten years, to a first paint that "
                                       "holds the にがて list (median of %1)")
                            .arg(kTenYearOpenings),
                        QStringLiteral("%1 ms, slowest %2 ms; the list on %3 of %4 first paints")
                            .arg(ms(median(paints)), ms(slowest))
                            .arg(withList)
                            .arg(kTenYearOpenings),
                        QStringLiteral("≤ 100 ms, the list on every one"),
                        withList == kTenYearOpenings && slowest <= 100);
            // The list's arrival: from the window's making to the first paint that holds it.
            const double lastList = *std::max_element(lists.begin(), lists.end());
            figures.add(QStringLiteral("in this process: the にがて list's arrival at ten years (slowest of %1)")
                            .arg(kTenYearOpenings),
                        QStringLiteral("%1 ms (median %2 ms)").arg(ms(lastList), ms(median(lists))),
                        QStringLiteral("≤ 100 ms"), lastList <= 100);
            // What the practice graphs read once the window's practice part is painted,
            // on the main thread.
            std::vector<double> reads;
            qsizetype runs = 0;
            for (int round = 0; round < kWindowRounds; ++round) {
                QElapsedTimer read;
                read.start();
                const QString child = recorder.store()->currentChild();
                runs = recorder.store()->practice(child, keisan::PracticeKind::Grid).size() +
                       recorder.store()->practice(child, keisan::PracticeKind::Cards).size();
                reads.push_back(read.nsecsElapsed() / 1e6);
            }
            figures.add(QStringLiteral("main thread, after the first paint: the practice graphs' runs read at ten "
                                       "years (median of %1)")
                            .arg(kWindowRounds),
                        QStringLiteral("%1 ms for %2 runs, slowest %3 ms")
                            .arg(median(reads), 0, 'f', 2)
                            .arg(runs)
                            .arg(*std::max_element(reads.begin(), reads.end()), 0, 'f', 2),
                        QStringLiteral("(shown)"), runs > 0);
            QElapsedTimer timer;
            for (int n = 0; n < kGradedSheets; ++n) {
                const keisan::GradedSheet sheet = gradedSheet(n);
                timer.start();
                recorder.graded(sheet);
                costs.push_back(timer.nsecsElapsed() / 1e6);
            }
        }
    }
    data.useEmpty();
    const double p95 = costs.empty() ? 0 : percentile95(costs);
    figures.add(QStringLiteral("main thread: one graded sheet recorded at ten years (%1 sheets)").arg(kGradedSheets),
                QStringLiteral("median %1 ms, 95th percentile %2 ms, slowest %3 ms")
                    .arg(costs.empty() ? 0 : median(costs), 0, 'f', 2)
                    .arg(p95, 0, 'f', 2)
                    .arg(costs.empty() ? 0 : *std::max_element(costs.begin(), costs.end()), 0, 'f', 2),
                QStringLiteral("≤ 2 ms (95th percentile)"), !costs.empty() && p95 <= 2);

    gradingFigures(figures, data);
    loggedOutFigure(x, figures);
    data.useEmpty();
}

void startWithRecordFigures(XServer& x, Figures& figures, DataFolders& data, int rounds) {
    if (data.useRecord(10).isEmpty()) {
        figures.add(QStringLiteral("a record file of ten years"), QStringLiteral("could not be made"),
                    QStringLiteral("made"), false);
        return;
    }
    startFigures(x, figures, rounds, QStringLiteral(", ten-year record there, recording on"));
    data.useEmpty();
}

}  // namespace bench
