// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The benchmark's child processes: where its programs lie, what /proc says of a process
// (memory, processor time, context switches, children), its end, and a busy loop that shares a processor.

#include <QHash>
#include <QList>
#include <QString>

#include <sys/types.h>

namespace bench {

// A program beside the benchmark's own.
QString bin(const char* name);

// A process's resident memory in KiB; -1 when it cannot be read.
long long residentKiB(pid_t pid);
// Nanoseconds that a process's main thread has run on a processor.
long long cpuNs(pid_t pid);
// Nanoseconds that all of a process's threads have run, those that have ended too.
long long processCpuNs(pid_t pid);
// The processes right under a process.
QList<pid_t> childrenOf(pid_t pid);
// A process and every process under it.
QList<pid_t> treeOf(pid_t pid);
// Each thread's context switches, voluntary and involuntary, by thread id: the times it
// was woken or put aside.
QHash<pid_t, long long> switchesOfThreads(pid_t pid);

// Kills a child process and waits for it.
void end(pid_t pid);

// A busy loop on one processor, as another program keeps an old computer's one core
// busy: started, and ended with the object.
class BusyLoop {
public:
    explicit BusyLoop(int core);
    ~BusyLoop();
    BusyLoop(const BusyLoop&) = delete;
    BusyLoop& operator=(const BusyLoop&) = delete;

private:
    pid_t pid_ = -1;
};

}  // namespace bench
