#pragma once
// For the start-up probes: once the first window has painted, print how long since
// the benchmark launched this process (BENCH_T0, monotonic nanoseconds) and the
// resident memory, then end at once.

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace bench {

inline long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1'000'000'000LL + ts.tv_nsec;
}

inline long long residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

class FirstPaint final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // After the whole window has painted and been flushed.
            QTimer::singleShot(0, [] {
                const long long t0 = qEnvironmentVariable("BENCH_T0").toLongLong();
                std::printf("paint_ns %lld\nrss_kib %lld\n", monotonicNs() - t0, residentKiB());
                std::fflush(stdout);
                _exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

inline void exitOnFirstPaint() {
    qApp->installEventFilter(new FirstPaint);
}

}  // namespace bench
