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

#include <condition_variable>
#include <functional>
#include <mutex>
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

// Watches this process and those under it, ten times a second, on a thread of its own
// (so that a busy window does not hold the watch up). Over the ceiling, the largest page
// process is ended and `pageEnded` runs on the thread that made the watch, from its
// event loop.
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
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace keisan::browser
