// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record on a network file system (NFS, SMB, FUSE). SQLite's write-ahead log needs
// memory shared by every program using the file, and SQLite's own locks cannot be
// trusted there, so the record is kept with the rollback journal and one program at a
// time writes it: the one holding the lock file beside it, `records.sqlite.lock` (0600),
// which names its host and process ("host\npid\nstart\n", the start being the process's
// start time since boot as /proc/<pid>/stat gives it, which tells a reused process id
// from the holder).

#include <QString>

namespace keisan::records {

// Whether the folder lies on NFS, SMB or FUSE (statfs(2)); false when it cannot be told.
bool onNetworkFileSystem(const QString& folder);

class RecordLock {
public:
    explicit RecordLock(const QString& record);
    ~RecordLock() { release(); }
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;

    enum class Outcome { Taken, Held, Failed };
    // Takes the lock, or finds who holds it. A lock of this host whose process is gone is
    // stale and taken over, and so is one left empty by a program that ended writing it.
    Outcome take();
    // Removes the lock, when it is still this program's.
    void release();
    bool taken() const { return taken_; }

    // After Outcome::Held: the holder, on this host or another.
    QString holderHost() const { return holderHost_; }
    qint64 holderPid() const { return holderPid_; }
    bool heldHere() const { return holderHost_ == host_; }
    // After Outcome::Failed: errno of the lock file's making.
    int error() const { return error_; }

private:
    QString path_;
    QString host_;
    QByteArray mine_;
    bool taken_ = false;
    QString holderHost_;
    qint64 holderPid_ = 0;
    int error_ = 0;
};

}  // namespace keisan::records
