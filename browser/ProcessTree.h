// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What /proc says of the processes under this one: the browser process's own tree and
// the engine's page processes in it. Read by the memory watch and by the web view that
// ends a page process which does not answer.

#include <QByteArray>
#include <QList>

namespace keisan::browser {

// A file of /proc/<pid>/; null when the process is gone.
QByteArray procFile(qint64 pid, const char* name);

// The processes right under a process.
QList<qint64> childrenOf(qint64 pid);
// A process and every process under it, the process first.
QList<qint64> treeOf(qint64 pid);

// The engine's page processes are forked by its zygote processes, the browser process's
// children; a fork keeps the zygote's command line, so they are known by where they sit.
QList<qint64> pageProcessesUnder(qint64 pid);

// Whether a process is one that the engine started for the process `browser`: one of
// the engine's (its command line names a type), a few generations below it.
bool isEngineProcessOf(qint64 pid, qint64 browser);

}  // namespace keisan::browser
