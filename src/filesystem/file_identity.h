#pragma once

#include <QString>
#include <optional>

struct stat;

/// What a file is, to tell later whether it is still that file: the same inode, neither written to nor touched
/// since. Taken when a picture is previewed (filing then files that one file or nothing) and when the history
/// records a step (undo then moves that one file back or nothing).
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 mtimeSec = 0;
    qint64 mtimeNsec = 0;

    /// False for the identity of a file that was not there.
    bool isValid() const { return size >= 0; }
    /// The same file, whatever was done to it since.
    bool sameInode(const FileIdentity& other) const {
        return isValid() && other.isValid() && device == other.device && inode == other.inode;
    }
    bool operator==(const FileIdentity&) const = default;

    /// The identity of what is at `path` now (a link as the link); invalid when nothing is there.
    static FileIdentity of(const QString& path);
    /// "device:inode:size:seconds:nanoseconds", empty when invalid; fromText() reads it back.
    QString toText() const;
    static FileIdentity fromText(const QString& text);
    /// The identity that a stat() or fstat() read.
    static FileIdentity fromStat(const struct stat& st);
};

/// The identity of the file at `path` through a symbolic link, as a picture is read, or none when there is no
/// such file.
std::optional<FileIdentity> identifyFile(const QString& path);
