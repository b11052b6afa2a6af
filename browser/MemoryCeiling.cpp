// SPDX-License-Identifier: GPL-3.0-or-later
#include "MemoryCeiling.h"

#include "ProcessTree.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QSet>

#include <algorithm>
#include <csignal>
#include <ctime>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace keisan::browser {
namespace {

Q_LOGGING_CATEGORY(memoryLog, "keisan.browser")

constexpr qint64 kMiB = 1024 * 1024;

// The most memory a process can fill in a second of processor time, zeroed pages handed
// to it by the kernel included, with room to spare.
constexpr qint64 kFastestGrowth = 16 * 1024 * kMiB;
// The processor time between two looks, at most and at least (the kernel's clock tick
// makes the timers no finer); the browser process's own is short, as its work tells of
// a new process of the engine's.
constexpr qint64 kLongestQuantumNs = 100'000'000, kShortestQuantumNs = 1'000'000;
constexpr qint64 kBrowserQuantumNs = 10'000'000;
constexpr int kUntimedPauseMs = 100;  // between looks where a timer could not be set

// Resident anonymous memory, from a process's statm: its resident pages less those
// shared with files and shared memory.
qint64 privateMemoryOf(const QByteArray& statm) {
    const QList<QByteArray> pages = statm.split(' ');
    if (pages.size() < 3) return 0;
    static const qint64 pageSize = sysconf(_SC_PAGESIZE);
    return (pages[1].toLongLong() - pages[2].toLongLong()) * pageSize;
}

qint64 privateMemory(qint64 pid) { return privateMemoryOf(procFile(pid, "statm")); }

// The last pid the system gave out, to a process or a thread.
qint64 newestPid() {
    QFile loadavg(QStringLiteral("/proc/loadavg"));
    if (!loadavg.open(QIODevice::ReadOnly)) return -1;
    return loadavg.readAll().trimmed().split(' ').value(4).toLongLong();
}

qint64 nanoseconds(const timespec& t) { return t.tv_sec * 1'000'000'000LL + t.tv_nsec; }

// A processor-time timer on each process of a list: each signals this thread once its
// process has spent a quantum more.
class CpuTimers {
public:
    explicit CpuTimers(int signal) : signal_(signal) {}
    ~CpuTimers() {
        for (timer_t t : std::as_const(timers_)) timer_delete(t);
    }
    CpuTimers(const CpuTimers&) = delete;
    CpuTimers& operator=(const CpuTimers&) = delete;

    // Whether every process that is still there has its timer set.
    bool arm(const QList<qint64>& processes, qint64 quantumNs) {
        for (auto i = timers_.begin(); i != timers_.end();) {
            if (processes.contains(i.key())) {
                ++i;
            } else {
                timer_delete(i.value());
                i = timers_.erase(i);
            }
        }
        bool all = true;
        for (qint64 pid : processes) {
            clockid_t clock;
            timespec now{};
            if (clock_getcpuclockid(pid_t(pid), &clock) != 0 || clock_gettime(clock, &now) != 0) continue;  // gone
            auto timer = timers_.find(pid);
            if (timer == timers_.end()) {
                sigevent event{};
                event.sigev_notify = SIGEV_THREAD_ID;
                event.sigev_signo = signal_;
                event._sigev_un._tid = gettid();
                timer_t made;
                if (timer_create(clock, &event, &made) != 0) {
                    all = false;
                    continue;
                }
                timer = timers_.insert(pid, made);
            }
            const qint64 at = nanoseconds(now) + (pid == getpid() ? std::min(quantumNs, kBrowserQuantumNs) : quantumNs);
            const itimerspec when{.it_interval = {}, .it_value = {at / 1'000'000'000, at % 1'000'000'000}};
            if (timer_settime(*timer, TIMER_ABSTIME, &when, nullptr) != 0) all = false;
        }
        return all;
    }

private:
    const int signal_;
    QHash<qint64, timer_t> timers_;
};

}  // namespace

qint64 memoryCeilingFor(qint64 physicalBytes) { return std::clamp(physicalBytes / 4, 512 * kMiB, 1024 * kMiB); }

qint64 memoryCeiling() {
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    return memoryCeilingFor(pages > 0 && size > 0 ? qint64(pages) * size : 0);
}

void limitScriptHeap(qint64 ceilingBytes) {
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains("--js-flags")) return;  // the user's own engine flags stand
    if (!flags.isEmpty()) flags += ' ';
    flags += "--js-flags=--max-old-space-size=" + QByteArray::number(ceilingBytes * 3 / 2 / kMiB);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

qint64 treeMemory(qint64 pid) {
    qint64 sum = 0;
    for (qint64 id : treeOf(pid)) sum += privateMemory(id);
    return sum;
}

MemoryWatch::MemoryWatch(qint64 ceilingBytes, std::function<void()> pageEnded)
    : ceiling_(ceilingBytes),
      pageEnded_(std::move(pageEnded)),
      stop_(eventfd(0, EFD_CLOEXEC)),
      thread_([this] { watch(); }) {}

MemoryWatch::~MemoryWatch() {
    stopping_ = true;
    if (stop_ >= 0) eventfd_write(stop_, 1);
    thread_.join();
    if (stop_ >= 0) close(stop_);
}

void MemoryWatch::watch() {
    // The timers' signal is blocked on this thread, which reads it from a descriptor;
    // the kernel sends it to this thread alone.
    const int timerSignal = SIGRTMIN + 4;
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, timerSignal);
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
    const int fired = signalfd(-1, &blocked, SFD_CLOEXEC | SFD_NONBLOCK);
    CpuTimers timers(timerSignal);
    QList<qint64> tree;
    QSet<qint64> ended;  // ended by the watch, not yet gone
    qint64 newest = -1;
    bool stale = true;
    while (!stopping_) {
        if (const qint64 now = newestPid(); stale || now != newest || now < 0) {
            newest = now;
            tree = treeOf(getpid());
            ended.intersect(QSet<qint64>(tree.begin(), tree.end()));
            stale = false;
        }
        qint64 sum = 0;
        for (qint64 id : std::as_const(tree)) {
            if (ended.contains(id)) continue;
            const QByteArray statm = procFile(id, "statm");
            if (statm.isEmpty()) stale = true;  // gone: the next look rescans
            sum += privateMemoryOf(statm);
        }
        if (sum > ceiling_) {
            qint64 largest = 0, page = 0;
            for (qint64 id : pageProcessesUnder(getpid()))
                if (const qint64 memory = privateMemory(id); memory > largest && !ended.contains(id))
                    largest = memory, page = id;
            if (page != 0) {
                qCWarning(memoryLog,
                          "a page took %lld MiB, more than the %lld MiB a browser window may hold: it is ended",
                          sum / kMiB, ceiling_ / kMiB);
                ::kill(pid_t(page), SIGKILL);
                ended << page;
                sum -= largest;
                QMetaObject::invokeMethod(&here_, pageEnded_, Qt::QueuedConnection);
            }
        }
        const qint64 quantum =
            std::clamp(qint64(double(ceiling_ - sum) / kFastestGrowth * 1e9), kShortestQuantumNs, kLongestQuantumNs);
        const bool timed = fired >= 0 && stop_ >= 0 && timers.arm(tree, quantum);
        if (!timed) stale = true;
        pollfd wait[] = {{.fd = fired, .events = POLLIN, .revents = 0}, {.fd = stop_, .events = POLLIN, .revents = 0}};
        poll(wait, 2, timed ? -1 : kUntimedPauseMs);  // interrupted or not, a look does no harm
        if (wait[1].revents) break;
        signalfd_siginfo info;
        while (fired >= 0 && read(fired, &info, sizeof info) == sizeof info) {}
    }
    if (fired >= 0) close(fired);
}

}  // namespace keisan::browser
