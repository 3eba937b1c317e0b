#pragma once

// A record of every entry under a folder (by name bytes, so names that are not valid UTF-8 are recorded too),
// and the check that a file operation kept every picture: what the operation allows is compared with what is
// on the disk afterwards.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QStringList>
#include <sys/types.h>

struct EntryFacts {
    char type = '?'; ///< 'f' file, 'l' symbolic link, 'd' folder, 'p' FIFO, 'o' other
    QByteArray hash; ///< of the content of a file, of the target text of a link
    qint64 size = 0;
    mode_t mode = 0; ///< permission bits
    qint64 mtimeNs = 0;
    qint64 blocks = 0; ///< 512-byte blocks allocated
    dev_t device = 0;
    ino_t inode = 0;

    /// The same picture, unchanged: content, size, permissions and modification time.
    bool sameFile(const EntryFacts& other) const {
        return type == other.type && hash == other.hash && size == other.size && mode == other.mode &&
               mtimeNs == other.mtimeNs;
    }
};

/// Every entry under a root, by its path relative to the root ("a.jpg", "sub/b.jpg"); links are not followed.
using FolderState = QMap<QByteArray, EntryFacts>;

/// Records `root` and everything under it, descending with openat() so that paths longer than PATH_MAX
/// and names in any encoding are recorded as well.
FolderState snapshot(const QByteArray& root);

/// The facts of one entry, or type '-' when there is none.
EntryFacts factsOf(const QByteArray& path);

/// A file's content hash as snapshot() takes it (holes read as zeros).
QByteArray contentHash(int fd, qint64 size);

/// What one operation on one picture was, and what it said.
struct FileOperation {
    enum Kind { Copy, Move, Trash };
    Kind kind = Copy;
    QByteArray source;      ///< relative to the snapshots' root
    QByteArray destination; ///< relative to the root; empty for Trash
    bool reportedOk = false;
    /// The process was killed part-way: a hidden temporary of the program in the destination's folder is
    /// then the one thing allowed to be left over (nothing can remove it in a killed process).
    bool crashed = false;
    /// unlink() was made to fail: a .trashinfo whose file was put back from the trash cannot be removed.
    bool unlinkFails = false;
    /// The identity ("DEV:INO:SIZE:MTIMENS") the file had when it was previewed, for the probe's --previewed;
    /// empty when the operation is not asked to check it.
    QByteArray previewed;
};

/// Compares the states before and after the operation and returns every way in which the picture or any
/// other file was not kept: a lost or damaged picture, a partial destination, a leftover temporary, a
/// false success, a changed bystander, a trash entry without its .trashinfo. Empty when all is well.
/// `rootPath` is the snapshots' root as the program saw it (to check the paths in .trashinfo files).
QStringList checkFileOperation(const FolderState& before, const FolderState& after, const FileOperation& op,
                               const QByteArray& rootPath);

/// Every path in `after` that is not in `before` or differs from it, and every path gone: for messages.
QString describeChanges(const FolderState& before, const FolderState& after);

/// The name in trash folder `files/NAME` of a trash path like ".../Trash/files/NAME", or empty when the
/// path is not a trashed file (nothing below the trash's files/ folder, or deeper than it).
QByteArray trashedName(const QByteArray& path, QByteArray* trashRoot = nullptr);

/// Decodes the Path= of a .trashinfo (%XX escapes); empty on a malformed file.
QByteArray trashInfoPath(const QByteArray& trashInfo);
