#pragma once

// A file being written that must not be seen, under any name, until it is complete: the copy of a picture on
// its way into a target folder, a .trashinfo on its way into the trash.

#include "filesystem/posix_io.h"

#include <QByteArray>
#include <functional>

/// A new, empty, locked file in a folder. Where the file system has O_TMPFILE the file has no name at all, so
/// a crash leaves nothing behind; elsewhere it is a hidden file named `prefix` + six random characters
/// (mkostemp's pattern), which removeStaleLeftovers() clears away later. The file is locked with flock() for
/// as long as this object holds it, so that a cleaner can tell it from one a crash left behind.
///
/// Unless it was given its final name, the file goes with the object: an unnamed one simply vanishes, a named
/// one is unlinked.
class PendingFile {
public:
    PendingFile() = default;
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    /// Makes the file in `folder`, mode 0600; false with errno set when it cannot be made. `wantedName` (of
    /// the prefix's pattern) is the hidden name to take when the file gets one, if that name is free: a caller
    /// that recorded it beforehand can then find a leftover after a crash.
    bool create(const QByteArray& folder, const QByteArray& prefix, const QByteArray& wantedName = {});
    /// As create(), but never a named file: false with errno EOPNOTSUPP where there is no O_TMPFILE.
    bool createUnnamed(const QByteArray& folder);

    int fd() const { return m_fd.get(); }
    /// True when the file has a (hidden) name of its own.
    bool isNamed() const { return !m_name.isEmpty(); }
    /// Its hidden name, when it has one.
    const QByteArray& name() const { return m_name; }

    /// Gives the complete file the name `path` only if nothing has that name yet (EEXIST otherwise): linkat()
    /// for an unnamed file, a rename without replacing for a named one. The file is then no longer this
    /// object's to remove.
    bool publish(const QByteArray& path);
    /// Gives an unnamed file a hidden name of the same pattern as a named one (nothing for a named one), so
    /// that it can be renamed over an existing file: no call puts an unnamed file in the place of another.
    bool giveHiddenName();
    /// Tells the object that its named file was renamed away by the caller.
    void release() { m_name.clear(); }

private:
    bool lock();
    void discard();

    FileDescriptor m_fd;
    QByteArray m_folder;
    QByteArray m_prefix;
    QByteArray m_wanted;
    QByteArray m_name;
};

/// The prefix of the hidden temporary files the file operations make in a target folder.
inline constexpr char CopyTemporaryPrefix[] = ".pictosort-";

/// A name of the temporaries' pattern, `prefix` and six random letters or digits, for a caller that records the
/// name before the file is made.
QByteArray newTemporaryName(const QByteArray& prefix);

/// True for a name made of `prefix` and exactly six letters or digits: mkostemp()'s pattern, and that of
/// PendingFile's names.
bool hasTemporaryPattern(const QByteArray& name, const QByteArray& prefix);

/// Removes, from `folder`, the temporary files that a crash left behind: those whose name `isOurs` accepts that
/// are a regular file of this user with one link, unchanged for longer than `maxAgeSeconds` (by the change
/// time, which no program can set back; a copy carries its picture's old modification time), and locked by no
/// running program. Errors are ignored: a leftover that stays is removed another time. Returns how many went.
int removeStaleLeftovers(const QByteArray& folder, const std::function<bool(const QByteArray&)>& isOurs,
                         qint64 maxAgeSeconds);

/// The time, in seconds since the epoch, that leftovers are judged by: the clock, moved on by the test seam
/// (setClockAheadForTest(), filesystem/test_hooks.h).
qint64 leftoverClock();
