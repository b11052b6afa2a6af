// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What is wrong with the record now, as the store knows it: a fault, and the file or
// folder it concerns (or who has the record). The parents' window turns it into a
// sentence; the store says no sentence of its own.

#include <QString>

namespace keisan::records {

enum class Fault {
    None,
    Newer,                   // made by a newer keisan: read no further, written not at all
    CannotMakeFolder,        // path: the folder
    FolderNotWritable,       // path: the folder
    DiskFull,                // while recording
    Busy,                    // another keisan holds the file
    CannotReadWrite,         // path: the file
    DamagedCannotMoveAside,  // path: the folder; the file is touched no more
    MovedAside,              // path: the damaged file's new name; recording goes on in a new one
    CannotSave,              // path: the file a parent chose (the CSV)
    DiskFullSaving,          // the CSV
    CannotRead,              // the record could not be read for the CSV
    HeldByAnotherMachine,    // path: that machine's host name; the record is read here, not written
    HeldByAnotherProgram,    // path: its process id, on this machine; read here, not written
    NotOurs,                 // path: the file, another program's database; left as it is
    FolderNotPrivate,        // path: the folder, another user's or writable by others
    NotTheUsersFile,         // path: the file, a link or another user's
    FolderInPlace,           // path: the file's name, which a folder has; left as it is
    NotAFile,                // path: the file's name, which a pipe, socket or device has
    FolderNotReadable,       // path: the folder, which cannot be searched; sheets wait
};

struct Problem {
    Fault fault = Fault::None;
    QString path;
    bool isNone() const { return fault == Fault::None; }
    friend bool operator==(const Problem&, const Problem&) = default;
};

// Whether a record may lie on disk that cannot be read now: nothing is then said of what
// it holds, not even that it holds nothing.
inline bool leavesTheRecordUnread(Fault fault) {
    switch (fault) {
    case Fault::Newer:
    case Fault::Busy:
    case Fault::CannotReadWrite:
    case Fault::DamagedCannotMoveAside:
    case Fault::FolderNotPrivate:
    case Fault::NotTheUsersFile:
    case Fault::FolderNotReadable: return true;
    default: return false;
    }
}

// For logs and tools: the fault's name in English.
inline const char* faultName(Fault fault) {
    switch (fault) {
    case Fault::None: return "none";
    case Fault::Newer: return "made by a newer keisan";
    case Fault::CannotMakeFolder: return "the folder cannot be made";
    case Fault::FolderNotWritable: return "the folder cannot be written";
    case Fault::DiskFull: return "the disk is full";
    case Fault::Busy: return "another keisan holds the file";
    case Fault::CannotReadWrite: return "the file cannot be read or written";
    case Fault::DamagedCannotMoveAside: return "the file is damaged and cannot be moved aside";
    case Fault::MovedAside: return "the damaged file was moved aside";
    case Fault::CannotSave: return "the file cannot be saved";
    case Fault::DiskFullSaving: return "the disk is full";
    case Fault::CannotRead: return "the record cannot be read";
    case Fault::HeldByAnotherMachine: return "another machine has the record";
    case Fault::HeldByAnotherProgram: return "another program on this machine has the record";
    case Fault::NotOurs: return "the file is another program's database";
    case Fault::FolderNotPrivate: return "the folder is not the user's alone";
    case Fault::NotTheUsersFile: return "the file is a link or another user's";
    case Fault::FolderInPlace: return "a folder has the file's name";
    case Fault::NotAFile: return "something that is no file has the file's name";
    case Fault::FolderNotReadable: return "the folder cannot be read";
    }
    return "";
}

}  // namespace keisan::records
