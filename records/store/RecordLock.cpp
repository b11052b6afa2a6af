// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/store/RecordLock.h"

#include <QFile>
#include <QList>
#include <QLoggingCategory>
#include <QSysInfo>
#include <QThread>

#include <fcntl.h>
#include <linux/magic.h>
#include <signal.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace keisan::records {
namespace {

Q_LOGGING_CATEGORY(lockLog, "keisan.records")

// More than any lock this program writes.
constexpr qint64 kLongestLock = 1024;

// A host name as a lock holds it, and as a parent is shown it: the characters of host
// names only.
QString hostName(const QByteArray& text) {
    QString host;
    for (const QChar c : QString::fromUtf8(text.left(255))) {
        if (c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_') host += c;
    }
    return host;
}

// The process's start time since boot, in clock ticks (the 22nd field of
// /proc/<pid>/stat); empty when it cannot be read.
QByteArray startOf(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return {};
    const QByteArray text = stat.readAll();
    const qsizetype name = text.lastIndexOf(')');  // the name may hold spaces and parentheses
    if (name < 0) return {};
    const QList<QByteArray> fields = text.mid(name + 2).split(' ');  // from the 3rd field on
    return fields.value(19);
}

// Whether the process that wrote a lock of this host still runs: its id is in use, and by
// the same process when the lock says when that one started.
bool running(qint64 pid, const QByteArray& start) {
    if (pid <= 0 || pid > INT_MAX) return false;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) return false;
    if (start.isEmpty()) return true;
    const QByteArray now = startOf(pid);
    return now.isEmpty() || now == start;
}

}  // namespace

bool onNetworkFileSystem(const QString& folder) {
    struct statfs info {};
    if (::statfs(QFile::encodeName(folder).constData(), &info) != 0) return false;
    switch (quint32(info.f_type)) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
    case FUSE_SUPER_MAGIC: return true;
    default: return false;
    }
}

RecordLock::RecordLock(const QString& record)
    : path_(record + QStringLiteral(".lock")), host_(hostName(QSysInfo::machineHostName().toUtf8())) {
    if (host_.isEmpty()) host_ = QStringLiteral("localhost");
    const QByteArray start = startOf(::getpid());
    mine_ = host_.toUtf8() + '\n' + QByteArray::number(::getpid()) + '\n';
    if (!start.isEmpty()) mine_ += start + '\n';
}

RecordLock::Outcome RecordLock::take() {
    if (taken_) return Outcome::Taken;
    const QByteArray path = QFile::encodeName(path_);
    bool waitedForMaker = false;
    for (int tries = 0; tries < 4; ++tries) {
        if (const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
            fd >= 0) {
            bool written = ::write(fd, mine_.constData(), size_t(mine_.size())) == mine_.size();
            if (!written) error_ = errno;
            if (::close(fd) != 0 && written) error_ = errno, written = false;
            if (!written) {
                ::unlink(path.constData());
                return Outcome::Failed;
            }
            taken_ = true;
            return Outcome::Taken;
        }
        if (errno != EEXIST) {
            error_ = errno;
            return Outcome::Failed;
        }
        QFile lock(path_);
        if (!lock.open(QIODevice::ReadOnly)) continue;  // let go of meanwhile
        const QByteArray text = lock.read(kLongestLock);
        lock.close();
        const QList<QByteArray> lines = text.split('\n');
        bool numbered = false;
        const qint64 pid = lines.value(1).toLongLong(&numbered);
        const QString host = hostName(lines.value(0));
        if (!text.endsWith('\n') || lines.size() < 3 || host.isEmpty() || !numbered) {
            // Its maker may be writing it still; once it could have, a program that ended
            // while writing it left it.
            if (!waitedForMaker) {
                waitedForMaker = true;
                QThread::msleep(50);
                continue;
            }
        } else if (host != host_ || running(pid, lines.value(2))) {
            holderHost_ = host;
            holderPid_ = pid;
            return Outcome::Held;
        }
        qCInfo(lockLog, "%s was left by a program that has ended; this one takes it over", path.constData());
        if (::unlink(path.constData()) != 0 && errno != ENOENT) {
            error_ = errno;
            return Outcome::Failed;
        }
    }
    error_ = EEXIST;
    return Outcome::Failed;
}

void RecordLock::release() {
    if (!taken_) return;
    taken_ = false;
    QFile lock(path_);
    if (!lock.open(QIODevice::ReadOnly) || lock.read(kLongestLock) != mine_) {
        qCWarning(lockLog, "%s is no longer this program's; it is left as it is", qPrintable(path_));
        return;
    }
    lock.close();
    ::unlink(QFile::encodeName(path_).constData());
}

}  // namespace keisan::records
