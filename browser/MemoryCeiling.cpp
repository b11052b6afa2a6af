// SPDX-License-Identifier: GPL-3.0-or-later
#include "MemoryCeiling.h"

#include "ProcessTree.h"

#include <QByteArray>
#include <QLoggingCategory>

#include <algorithm>
#include <chrono>
#include <csignal>

#include <unistd.h>

namespace keisan::browser {
namespace {

Q_LOGGING_CATEGORY(memoryLog, "keisan.browser")

constexpr qint64 kMiB = 1024 * 1024;

// A "Name:   1234 kB" line of a /proc status file, in bytes; 0 without one.
qint64 kibLine(const QByteArray& text, const QByteArray& name) {
    const qsizetype at = text.indexOf("\n" + name + ":");
    if (at < 0) return 0;
    const qsizetype end = text.indexOf('\n', at + 1);
    return text.mid(at + name.size() + 2, end - at - name.size() - 2).trimmed().split(' ').value(0).toLongLong() * 1024;
}

qint64 privateMemory(qint64 pid) { return kibLine(procFile(pid, "status"), "RssAnon"); }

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
    : ceiling_(ceilingBytes), pageEnded_(std::move(pageEnded)), thread_([this] { watch(); }) {}

MemoryWatch::~MemoryWatch() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void MemoryWatch::watch() {
    using namespace std::chrono_literals;
    std::unique_lock lock(mutex_);
    auto pause = 100ms;
    while (!wake_.wait_for(lock, pause, [this] { return stopping_; })) {
        pause = 100ms;
        const qint64 sum = treeMemory(getpid());
        if (sum <= ceiling_) continue;
        qint64 largest = 0, page = 0;
        for (qint64 id : pageProcessesUnder(getpid()))
            if (const qint64 memory = privateMemory(id); memory > largest) largest = memory, page = id;
        if (page == 0) continue;
        qCWarning(memoryLog, "a page took %lld MiB, more than the %lld MiB a browser window may hold: it is ended",
                  sum / kMiB, ceiling_ / kMiB);
        ::kill(pid_t(page), SIGKILL);
        QMetaObject::invokeMethod(&here_, pageEnded_, Qt::QueuedConnection);
        pause = 1000ms;  // time for the page process to go
    }
}

}  // namespace keisan::browser
