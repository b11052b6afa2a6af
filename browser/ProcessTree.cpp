// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessTree.h"

#include <QDir>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace keisan::browser {
namespace {

qint64 parentOf(qint64 pid) {
    const QByteArray stat = procFile(pid, "stat");
    return stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(1).toLongLong();
}

}  // namespace

// With the system's calls alone: the memory watch reads these often.
QByteArray procFile(qint64 pid, const char* name) {
    const QByteArray path = "/proc/" + QByteArray::number(pid) + '/' + name;
    const int fd = open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    QByteArray text("");  // not null: the file is there
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    close(fd);
    return text;
}

// From the process's threads' lists of children, which the kernel keeps; where it keeps
// none, from every process's parent.
QList<qint64> childrenOf(qint64 pid) {
    QList<qint64> children;
    bool listed = false;
    const QByteArray tasks = "/proc/" + QByteArray::number(pid) + "/task";
    if (DIR* dir = opendir(tasks.constData())) {
        while (const dirent* task = readdir(dir)) {
            if (task->d_name[0] == '.') continue;
            const QByteArray name = "task/" + QByteArray(task->d_name) + "/children";
            const QByteArray list = procFile(pid, name.constData());
            if (list.isNull()) continue;
            listed = true;
            for (const QByteArray& child : list.split(' '))
                if (const qint64 id = child.trimmed().toLongLong(); id > 0) children << id;
        }
        closedir(dir);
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
