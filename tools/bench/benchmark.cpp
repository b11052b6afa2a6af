// SPDX-License-Identifier: GPL-3.0-or-later
// keisan's benchmark: runs the program beside bare Qt windows in one run and prints
// each figure with its budget. Exits non-zero when a budget does not hold.
//   keisan-benchmark            every figure
//   keisan-benchmark --start N  the start-up lines alone, quiet and with busy loops,
//                               over N rounds (31 by default)
//   keisan-benchmark --browser  the browser lines alone
//   keisan-benchmark --cards    the 九九カード window's lines alone
//   keisan-benchmark --idle S   the idle browser window's lines alone, over S seconds
//                               (60 by default, as in the other runs)
//   keisan-benchmark --records  the parents' record's lines alone
//   keisan-benchmark --grid     the 百ます計算 window's lines alone
// Its X server takes the display KEISAN_BENCHMARK_DISPLAY names, or the first free one.
//   keisan-benchmark --grading  the graded sheet's lines alone (no X server)
// Every program it starts has a data folder of its own: with no record file, or with the
// record a line names.
#include "CardRounds.h"
#include "Figures.h"
#include "GridRounds.h"
#include "InProcess.h"
#include "RecordRounds.h"
#include "XRounds.h"
#include "XServer.h"
#include "app/Program.h"
#include "support/Program.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// The offscreen platform warns on every raise of the study-time window, which the
// handler timings press hundreds of times; that one line says nothing here.
QtMessageHandler standardMessages = nullptr;
void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message == QLatin1String("This plugin does not support raise()")) return;
    standardMessages(type, context, message);
}

constexpr int kIdleSeconds = 60;

}  // namespace

int main(int argc, char* argv[]) {
    standardMessages = qInstallMessageHandler(quietMessages);
    // A desktop session gives its programs a runtime folder, where the browser process
    // keeps Mesa's compiled shaders: one of the run's own when the caller has none.
    const QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    keisan::support::preferOffscreen();
    QApplication app(argc, argv);
    keisan::setUpApplication();
    const QStringList args = QCoreApplication::arguments();
    const QString url = keisan::homePageAddress();

    bench::Figures figures;
    bench::DataFolders data;
    if (args.contains(QStringLiteral("--grading"))) {
        bench::gradingFigures(figures, data);
        return figures.print() ? 0 : 1;
    }
    bench::XServer x;
    const bool started = x.start();
    if (!started)
        figures.add(QStringLiteral("an X server of its own (Xvfb)"), QStringLiteral("could not start"),
                    QStringLiteral("runs"), false);
    else if (!x.startSessionBus())
        figures.add(QStringLiteral("a session bus of its own (dbus-daemon)"), QStringLiteral("could not start"),
                    QStringLiteral("runs"), false);
    const qsizetype startAt = args.indexOf(QStringLiteral("--start"));
    if (startAt > 0) {
        const int rounds = std::max(1, args.value(startAt + 1, QStringLiteral("31")).toInt());
        if (started) bench::startFigures(x, figures, rounds);
        if (started) bench::busyStartFigures(x, figures, rounds);
        if (started) bench::startWithRecordFigures(x, figures, data, rounds);
    } else if (args.contains(QStringLiteral("--browser"))) {
        if (started) bench::browserFigures(x, figures, url);
        if (started) bench::idleFigures(x, figures, url, kIdleSeconds);
    } else if (args.contains(QStringLiteral("--cards"))) {
        if (started) bench::cardFigures(x, figures);
    } else if (const qsizetype idleAt = args.indexOf(QStringLiteral("--idle")); idleAt > 0) {
        const int seconds = std::max(1, args.value(idleAt + 1, QString::number(kIdleSeconds)).toInt());
        if (started) bench::idleFigures(x, figures, url, seconds);
    } else if (args.contains(QStringLiteral("--click"))) {
        if (started) bench::startAndClickFigures(x, figures);
    } else if (args.contains(QStringLiteral("--records"))) {
        if (started) bench::recordFigures(x, figures, data);
    } else if (args.contains(QStringLiteral("--grid"))) {
        if (started) bench::gridFigures(x, figures);
        bench::gridHandlerFigures(figures);
    } else {
        if (started) bench::startAndClickFigures(x, figures);
        if (started) bench::startWithRecordFigures(x, figures, data, 21);
        if (started) bench::recordFigures(x, figures, data);
        if (started) bench::gridFigures(x, figures);
        if (started) bench::browserFigures(x, figures, url);
        if (started) bench::idleFigures(x, figures, url, kIdleSeconds);
        if (started) bench::cardFigures(x, figures);
        bench::inProcessFigures(figures, url);
        bench::gridHandlerFigures(figures);
    }
    return figures.print() ? 0 : 1;
}
