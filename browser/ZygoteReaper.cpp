// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZygoteReaper.h"

#include "ProcessTree.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace keisan::browser {
namespace {

constexpr int kLookMilliseconds = 250;
constexpr int kMostLooks = 40;  // ten seconds for the engine to start

}  // namespace

ZygoteReaper::ZygoteReaper(QObject* parent) : QObject(parent) {
    again_.setInterval(kLookMilliseconds);
    connect(&again_, &QTimer::timeout, this, &ZygoteReaper::look);
    look();
}

void ZygoteReaper::look() {
    for (qint64 child : childrenOf(QCoreApplication::applicationPid()))
        if (!watched_.contains(child) && procFile(child, "cmdline").contains("--type=zygote")) watch(child);
    if (!watched_.isEmpty() || ++looks_ >= kMostLooks)
        again_.stop();
    else if (!again_.isActive())
        again_.start();
}

// A pidfd reads as its process ends; the status taken is that process's alone, so the
// children Qt and the engine wait for themselves keep theirs.
void ZygoteReaper::watch(qint64 zygote) {
    const int ending = int(::syscall(SYS_pidfd_open, pid_t(zygote), 0));
    if (ending < 0) return;
    watched_.insert(zygote);
    auto* notifier = new QSocketNotifier(ending, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [notifier, ending, zygote] {
        ::waitpid(pid_t(zygote), nullptr, WNOHANG);
        notifier->deleteLater();
        ::close(ending);
    });
}

}  // namespace keisan::browser
