// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for a browser window: a bare Qt WebEngine view showing a page. Prints
// the milliseconds from its launch (BENCH_T0, so that loading the engine's libraries
// counts, as it does for the program's module) to the page's load finishing.
#include "Monotonic.h"

#include <QApplication>

#include <QWebEngineView>

#include <unistd.h>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QWebEngineView view;
    view.resize(436, 335);
    QObject::connect(&view, &QWebEngineView::loadFinished, &view, [] {
        const long long t0 = qEnvironmentVariable("BENCH_T0").toLongLong();
        std::printf("open_ms %.3f\n", (bench::monotonicNs() - t0) / 1e6);
        std::fflush(stdout);
        _exit(0);
    });
    view.show();
    view.load(QUrl(QString::fromLocal8Bit(argv[argc - 1])));
    return app.exec();
}
