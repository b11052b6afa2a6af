// SPDX-License-Identifier: GPL-3.0-or-later
#include "Processes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sched.h>
#include <sys/wait.h>
#include <time.h>
#include <csignal>

namespace bench {

QString bin(const char* name) { return QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(name)); }

long long residentKiB(pid_t pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

long long cpuNs(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/schedstat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    return stat.readAll().split(' ').value(0).toLongLong();
}

long long processCpuNs(pid_t pid) {
    clockid_t clock;
    timespec t{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0) return 0;
    return t.tv_sec * 1'000'000'000LL + t.tv_nsec;
}

QList<pid_t> childrenOf(pid_t pid) {
    QList<pid_t> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (entry.toInt() <= 0 || !stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.value(0) != "Z" && fields.value(1).toInt() == pid) children << pid_t(entry.toInt());
    }
    return children;
}

QList<pid_t> treeOf(pid_t pid) {
    QList<pid_t> tree{pid};
    for (qsizetype i = 0; i < tree.size(); ++i) tree << childrenOf(tree[i]);
    return tree;
}

QHash<pid_t, long long> switchesOfThreads(pid_t pid) {
    QHash<pid_t, long long> switches;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly)) continue;
        long long sum = 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.contains("ctxt_switches:")) sum += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        switches.insert(pid_t(task.toInt()), sum);
    }
    return switches;
}

void end(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

BusyLoop::BusyLoop(int core) {
    pid_ = fork();
    if (pid_ == 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(core, &set);
        sched_setaffinity(0, sizeof set, &set);
        volatile unsigned long spins = 0;
        for (;;) spins = spins + 1;
    }
}

BusyLoop::~BusyLoop() {
    if (pid_ > 0) end(pid_);
}

}  // namespace bench
