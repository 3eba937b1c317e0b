#pragma once

#include <QString>
#include <optional>

struct stat;

/// What a file is, to tell later whether it is still that file: the same inode, neither written to nor touched
/// since. Taken when a picture is previewed (filing then files that one file or nothing), when the preview
/// cache keeps a decoded picture, and when the history records a step (undo then moves that one file back or
/// nothing).
///
/// Two comparisons, and each caller chooses one on purpose:
/// - `==` compares everything, the change time too: the file exactly as it was seen. Even a rewrite that keeps
///   the size and puts the modification time back changes the change time (to the kernel's clock tick), so
///   this is what "the file the user saw" and "the picture as it was decoded" need.
/// - sameFileAndContent() leaves the change time out. Renaming a file or giving it another hard link (as a
///   move to the trash and back does) changes its change time but not the file, so this is what the history
///   needs to tell a file it moved from one someone changed since.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 mtimeSec = 0;
    qint64 mtimeNsec = 0;
    qint64 ctimeSec = 0;
    qint64 ctimeNsec = 0;

    /// False for the identity of a file that was not there.
    bool isValid() const { return size >= 0; }
    /// The same file, whatever was done to it since.
    bool sameInode(const FileIdentity& other) const {
        return isValid() && other.isValid() && device == other.device && inode == other.inode;
    }
    /// The same file with the same size and modification time, whatever its change time says.
    bool sameFileAndContent(const FileIdentity& other) const {
        return device == other.device && inode == other.inode && size == other.size && mtimeSec == other.mtimeSec &&
               mtimeNsec == other.mtimeNsec;
    }
    /// The same file in exactly the state it was, its change time included.
    bool operator==(const FileIdentity&) const = default;

    /// The identity of what is at `path` now (a link as the link); invalid when nothing is there.
    static FileIdentity of(const QString& path);
    /// "device:inode:size:seconds:nanoseconds" (of the modification time), empty when invalid: the form the
    /// history's journal keeps. The change time is not written, since the history compares without it, and
    /// the form stays the one every earlier version reads. fromText() reads it back with a change time of 0.
    QString toText() const;
    static FileIdentity fromText(const QString& text);
    /// The identity that a stat() or fstat() read.
    static FileIdentity fromStat(const struct stat& st);
};

/// The identity of the file at `path` through a symbolic link, as a picture is read, or none when there is no
/// such file.
std::optional<FileIdentity> identifyFile(const QString& path);
