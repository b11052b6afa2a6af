// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessTree.h"

#include <QDir>
#include <QFile>

namespace keisan::browser {
namespace {

qint64 parentOf(qint64 pid) {
    const QByteArray stat = procFile(pid, "stat");
    return stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(1).toLongLong();
}

}  // namespace

QByteArray procFile(qint64 pid, const char* name) {
    QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// From the process's threads' lists of children, which the kernel keeps; where it keeps
// none, from every process's parent.
QList<qint64> childrenOf(qint64 pid) {
    QList<qint64> children;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    bool listed = false;
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile list(tasks.filePath(task + QStringLiteral("/children")));
        if (!list.open(QIODevice::ReadOnly)) continue;
        listed = true;
        for (const QByteArray& child : list.readAll().split(' '))
            if (const qint64 id = child.trimmed().toLongLong(); id > 0) children << id;
    }
    if (listed) return children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        const qint64 id = entry.toLongLong();
        if (id > 0 && parentOf(id) == pid) children << id;
    }
    return children;
}

QList<qint64> treeOf(qint64 pid) {
    QList<qint64> tree{pid};
    for (qsizetype i = 0; i < tree.size(); ++i) tree << childrenOf(tree[i]);
    return tree;
}

QList<qint64> pageProcessesUnder(qint64 pid) {
    QList<qint64> pages;
    for (qint64 zygote : childrenOf(pid))
        if (procFile(zygote, "cmdline").contains("--type=zygote")) pages << treeOf(zygote).mid(1);
    return pages;
}

bool isEngineProcessOf(qint64 pid, qint64 browser) {
    if (pid <= 0 || !procFile(pid, "cmdline").contains("--type=")) return false;
    qint64 ancestor = pid;
    for (int generation = 0; generation < 4 && ancestor > 1; ++generation)
        if ((ancestor = parentOf(ancestor)) == browser) return true;
    return false;
}

}  // namespace keisan::browser
