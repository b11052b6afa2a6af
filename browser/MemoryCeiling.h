// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The memory a browser process may hold, with the engine's processes under it. A page
// that eats memory would otherwise take the family's computer: the engine lets a page
// grow until the machine has none left. Two fences: the engine's own limit on a page's
// script heap, and a watch on the memory of the whole process tree that ends the page
// process over the ceiling, after which the window says why. (RLIMIT_AS does not serve:
// the engine reserves far more address space than it ever uses, and fails to start
// under any limit a family's computer could afford.)

#include <QObject>

#include <atomic>
#include <functional>
#include <thread>

namespace keisan::browser {

// The ceiling for a computer with this much memory: a quarter of it, at least 512 MiB
// and at most 1 GiB.
qint64 memoryCeilingFor(qint64 physicalBytes);
// The ceiling of this computer.
qint64 memoryCeiling();

// Adds the engine's limit on a page's script heap to the engine's command line
// (QTWEBENGINE_CHROMIUM_FLAGS), before the engine starts: half as much again as the
// ceiling, so that the watch, which says why the page went, comes first, and the limit
// holds should the watch ever fall behind.
void limitScriptHeap(qint64 ceilingBytes);

// The private memory (resident, anonymous) of a process and of every process under it.
qint64 treeMemory(qint64 pid);

// Watches this process and those under it. Memory grows only while a process runs: so
// the watch looks at the tree's memory each time one of its processes has spent a few
// milliseconds of processor time, no more than the memory left below the ceiling could
// be filled in, and not at all while the window is idle. The kernel keeps the count: a
// processor-time timer on each process (timer_create on its CPU clock), which signals
// the watch's own thread. A process that the engine starts is found at the next look,
// since the browser process works for every one it starts (its own timer runs out after
// 10 ms at most); a look rescans the tree only when the system has made a task since
// the last (the newest pid of /proc/loadavg). Over the ceiling, the largest page process
// is ended and `pageEnded` runs on the thread that made the watch, from its event loop.
// (A memory cgroup would tell of the ceiling itself, but a user's own is seldom
// writable; the kernel's pressure stall figures speak of the whole computer short of
// memory, not of a window over its share.) Where a process's timer cannot be set, the
// watch looks ten times a second instead.
class MemoryWatch {
public:
    MemoryWatch(qint64 ceilingBytes, std::function<void()> pageEnded);
    ~MemoryWatch();
    MemoryWatch(const MemoryWatch&) = delete;
    MemoryWatch& operator=(const MemoryWatch&) = delete;

private:
    void watch();

    const qint64 ceiling_;
    std::function<void()> pageEnded_;
    QObject here_;  // of the thread that made the watch, where pageEnded runs
    std::atomic<bool> stopping_ = false;
    const int stop_;  // an eventfd, written when the watch ends
    std::thread thread_;
};

}  // namespace keisan::browser
