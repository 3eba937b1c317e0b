#include "filesystem/file_ops.h"

#include "filesystem/paths.h"
#include "filesystem/pending_file.h"
#include "filesystem/posix_io.h"
#include "filesystem/test_hooks.h"
#include "filesystem/trash.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// Built on POSIX calls rather than QFile: QFile::rename across file systems onto a full disk unlinks the
// source, leaves an empty destination and reports success (Qt 6.4.2), and QFile::copy drops the modification
// time and fills sparse files.

namespace {

constexpr size_t BufferSize = 256 * 1024;
/// A hidden temporary of ours is left over from a crash once nothing has changed it for a day: no copy takes
/// that long, and a running one also holds a lock on it.
constexpr qint64 StaleTemporaryAge = 24 * 60 * 60;

FileOpResult result(FileOpStatus status, int error = 0) {
    FileOpResult r;
    r.status = status;
    r.errorCode = error;
    if (error != 0)
        r.errorText = errorText(error);
    return r;
}

/// A failure whose reason is not an OS error.
FileOpResult result(FileOpStatus status, FileOpReason why) {
    FileOpResult r;
    r.status = status;
    r.reason = why;
    return r;
}

FileOpResult failure(int error) {
    return result(FileOpStatus::Failed, error);
}

FileOpResult ok() {
    return result(FileOpStatus::Ok);
}

bool samePath(const QString& a, const QString& b) {
    // The paths filed are absolute: the current folder (a getcwd() each) is asked only for one that is not.
    const auto absolute = [](const QString& path) {
        return QDir::cleanPath(path.startsWith(u'/') ? path : QDir::current().absoluteFilePath(path));
    };
    return absolute(a) == absolute(b);
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

/// The same file with the same content as far as the OS can tell: size, modification time, and the change
/// time, which no program can set back (a tool that restores the modification time after an edit still moves
/// it).
bool unchanged(const struct stat& before, const struct stat& now) {
    return sameFile(before, now) && before.st_size == now.st_size && sameTime(before.st_mtim, now.st_mtim) &&
           sameTime(before.st_ctim, now.st_ctim);
}

/// The source, opened once: everything later (same-file checks, the copy, the check before deleting) refers
/// to this one file, whatever happens to its name meanwhile.
struct Source {
    QByteArray path;
    FileDescriptor fd;
    struct stat file {};  // the file, through any link
    struct stat entry {}; // the name itself: the link when the source is a symbolic link
    /// True when `entry` was read already, just before, by the look for a link to file as the link.
    bool entryRead = false;
    bool isLink() const { return S_ISLNK(entry.st_mode); }
};

FileOpResult openSource(const QString& path, Source& source) {
    source.path = nativePath(path);
    if (!source.entryRead && ::lstat(source.path.constData(), &source.entry) != 0)
        return failure(errno);
    // O_NONBLOCK: a FIFO put under the name would otherwise block the open until someone writes to it.
    source.fd.reset(::open(source.path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!source.fd.isOpen())
        return errno == ENXIO ? result(FileOpStatus::NotRegularFile, FileOpReason::NotRegularFile) : failure(errno);
    if (::fstat(source.fd.get(), &source.file) != 0)
        return failure(errno);
    if (S_ISDIR(source.file.st_mode))
        return result(FileOpStatus::NotRegularFile, EISDIR);
    if (!S_ISREG(source.file.st_mode))
        return result(FileOpStatus::NotRegularFile, FileOpReason::NotRegularFile);
    if (!source.isLink() && !sameFile(source.entry, source.file))
        return failure(EAGAIN); // swapped between the lstat and the open
    return ok();
}

enum class Existing { None, SameContent, OtherContent };

/// The destination: its path and folder, and what stood there when it was looked at.
struct Destination {
    QByteArray path;
    QByteArray folder;
    Existing existing = Existing::None;
    /// The names the caller chose for the temporary and the old file's trash entry.
    TransferNames names;
    /// Whether a file of other content there may go to the trash.
    ExistingFile rule = ExistingFile::Replace;
};

/// Under ExistingFile::Keep, a file of other content at the destination stops the transfer before anything
/// is touched.
FileOpResult keepOtherContent(const Destination& destination) {
    if (destination.rule == ExistingFile::Keep && destination.existing == Existing::OtherContent)
        return result(FileOpStatus::DestinationTaken, EEXIST);
    return ok();
}

/// A free name that a file took between the look and the link or rename (which never replace: EEXIST) is,
/// under ExistingFile::Keep, what the caller asked to hear about as such.
FileOpResult takenMeanwhile(FileOpResult r, ExistingFile rule) {
    if (rule == ExistingFile::Keep && r.status == FileOpStatus::Failed && r.errorCode == EEXIST)
        r.status = FileOpStatus::DestinationTaken;
    return r;
}

bool sameContent(const Source& source, const QByteArray& destination, const struct stat& destSt) {
    if (destSt.st_size != source.file.st_size)
        return false;
    FileDescriptor fd(::open(destination.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (!fd.isOpen() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || !sameFile(st, destSt))
        return false;
    std::unique_ptr<char[]> a(new char[BufferSize]), b(new char[BufferSize]);
    for (off_t offset = 0; offset < source.file.st_size;) {
        const ssize_t n = readFully(source.fd.get(), a.get(), BufferSize, offset);
        if (n <= 0 || readFully(fd.get(), b.get(), size_t(n), offset) != n || std::memcmp(a.get(), b.get(), size_t(n)))
            return false;
        offset += n;
    }
    return true;
}

/// What is at the destination now. A folder there is an error (it is never replaced); a link is judged by the
/// file it leads to, and one that leads nowhere (or to anything but a file) counts as other content, so it is
/// kept in the trash rather than lost.
FileOpResult inspectDestination(const Source& source, Destination& destination) {
    destination.existing = Existing::None;
    struct stat entry;
    if (::lstat(destination.path.constData(), &entry) != 0)
        return errno == ENOENT ? ok() : failure(errno);
    struct stat st;
    if (::stat(destination.path.constData(), &st) == 0) {
        if (sameFile(st, source.file) || sameFile(entry, source.entry))
            return result(FileOpStatus::SameFile, FileOpReason::AlreadyThere);
        if (S_ISDIR(st.st_mode))
            return failure(EISDIR);
        if (S_ISREG(st.st_mode) && sameContent(source, destination.path, st)) {
            destination.existing = Existing::SameContent;
            return ok();
        }
    }
    destination.existing = Existing::OtherContent;
    return ok();
}

/// Copies the source's data into `out`. Only the data regions are read and written (SEEK_DATA/SEEK_HOLE), so
/// the holes of a sparse file stay holes; the final ftruncate sets the length past a trailing hole.
std::atomic<qint64> copiedBytes{0};
std::atomic<qint64> bytesToCopy{0};

bool copyData(const Source& source, int out) {
    const off_t size = source.file.st_size;
    copiedBytes = 0;
    bytesToCopy = size;
    std::unique_ptr<char[]> buffer(new char[BufferSize]);
    bool first = true;
    for (off_t offset = 0; offset < size;) {
        off_t data = ::lseek(source.fd.get(), offset, SEEK_DATA);
        off_t hole = size;
        if (data < 0) {
            if (errno == ENXIO)
                break; // nothing but a hole up to the end
            if (errno != EINVAL && errno != EOPNOTSUPP)
                return false;
            data = offset; // the file system cannot say: copy everything
        } else {
            hole = ::lseek(source.fd.get(), data, SEEK_HOLE);
            if (hole < 0 || hole > size)
                hole = size;
        }
        while (data < hole) {
            const size_t want = size_t(std::min<off_t>(hole - data, off_t(BufferSize)));
            const ssize_t n = readFully(source.fd.get(), buffer.get(), want, data);
            if (n < 0)
                return false;
            if (size_t(n) < want) {
                errno = EIO; // the source got shorter while it was copied
                return false;
            }
            if (!writeFully(out, buffer.get(), want, data))
                return false;
            data += n;
            copiedBytes = data;
            if (first)
                callCopyCheckpoint();
            first = false;
            if (const qint64 delay = writeDelayForTest(); delay > 0)
                std::this_thread::sleep_for(std::chrono::microseconds(delay));
        }
        offset = hole;
    }
    return ::ftruncate(out, size) == 0;
}

/// The source is still the file it was when it was opened, unchanged: what was read from it is one version of
/// it, not a mix of two.
FileOpResult checkSourceUnchanged(const Source& source) {
    struct stat now;
    if (::fstat(source.fd.get(), &now) != 0)
        return failure(errno);
    if (!unchanged(source.file, now))
        return result(FileOpStatus::SourceChanged, FileOpReason::ChangedWhileCopied);
    return ok();
}

bool isCopyTemporary(const QByteArray& name) {
    return hasTemporaryPattern(name, QByteArray(CopyTemporaryPrefix));
}

/// A complete copy of the source in a new file of the destination's folder that has no name yet (or a hidden
/// one), flushed to the disk, with the source's mode and times. On failure nothing is left behind.
FileOpResult writeCopy(const Source& source, const Destination& destination, PendingFile& copy) {
    if (!copy.create(destination.folder, QByteArray(CopyTemporaryPrefix), destination.names.temporary))
        return failure(errno);
    const timespec times[2] = {source.file.st_atim, source.file.st_mtim};
    // The mode and times are set on the open file, after the data: every write and the ftruncate would change
    // the modification time again.
    if (!copyData(source, copy.fd()) || ::fchmod(copy.fd(), source.file.st_mode & 07777) != 0 ||
        ::futimens(copy.fd(), times) != 0 || ::fsync(copy.fd()) != 0)
        return failure(errno);
    return checkSourceUnchanged(source);
}

/// An old destination with other content, on its way to the trash.
struct Replaced {
    TrashResult trashed;
    /// Linked into the trash, so still under its name as well (the usual way); otherwise renamed into it.
    bool linked = false;

    bool any() const { return !trashed.trashedFile.isEmpty(); }
};

/// Puts the old destination in the trash before anything takes its name. Linked there, it stays under its
/// name until the new file is renamed over it, so the name never stands empty; where the file system has no
/// hard links it is renamed into the trash instead. When no trash can take it, nothing may be filed.
FileOpResult trashOld(const Destination& destination, Replaced& replaced) {
    const QString path = decodeName(destination.path);
    replaced.trashed = linkIntoTrash(path, destination.names.trashEntry);
    replaced.linked = replaced.trashed.ok();
    const int error = replaced.trashed.errorCode;
    if (!replaced.trashed.ok() && replaced.trashed.status == TrashStatus::Failed &&
        (error == EPERM || error == EMLINK || error == EOPNOTSUPP || error == ENOSYS))
        replaced.trashed = moveToTrash(path, destination.names.trashEntry);
    if (!replaced.trashed.ok())
        return result(FileOpStatus::NotTrashed, replaced.trashed.errorCode);
    callReplaceCheckpoint(ReplaceCheckpoint::OldInTrash);
    return ok();
}

/// Undoes trashOld() while the destination still holds the old file (or, when it was renamed into the
/// trash, holds nothing).
void untrashOld(const Destination& destination, Replaced& replaced) {
    if (!replaced.any())
        return;
    const int saved = errno;
    if (replaced.linked)
        unlinkFromTrash(replaced.trashed);
    else
        restoreFromTrash(replaced.trashed, decodeName(destination.path));
    replaced.trashed = TrashResult();
    errno = saved;
}

/// Renames `from` to the destination's name, replacing in one step whatever the destination held when it was
/// inspected (and nothing else: a file that took a free name meanwhile is not overwritten unseen). On failure
/// the old destination is where it was.
FileOpResult takeName(const QByteArray& from, const Destination& destination, Replaced& replaced) {
    bool renamed = false;
    if (destination.existing == Existing::OtherContent && replaced.linked) {
        // The name must still lead to the file that is now safe in the trash.
        struct stat now, inTrash;
        if (::lstat(destination.path.constData(), &now) != 0 ||
            ::lstat(nativePath(replaced.trashed.trashedFile).constData(), &inTrash) != 0 || !sameFile(now, inTrash)) {
            untrashOld(destination, replaced);
            return result(FileOpStatus::Failed, FileOpReason::DestinationChanged);
        }
        renamed = ::rename(from.constData(), destination.path.constData()) == 0;
    } else if (destination.existing == Existing::SameContent) {
        renamed = ::rename(from.constData(), destination.path.constData()) == 0;
    } else {
        renamed = renameNoReplace(from, destination.path);
    }
    if (!renamed) {
        const int error = errno;
        untrashOld(destination, replaced);
        return failure(error);
    }
    return ok();
}

/// Gives the complete copy the destination's name: a free name by linking it there, a taken one by renaming
/// it over the old file once that is in the trash.
FileOpResult placeCopy(PendingFile& copy, const Destination& destination, Replaced& replaced) {
    if (destination.existing == Existing::None) {
        if (!copy.publish(destination.path))
            return failure(errno);
        return ok();
    }
    if (destination.existing == Existing::OtherContent) {
        const FileOpResult r = trashOld(destination, replaced);
        if (!r.ok())
            return r;
    }
    // No call puts an unnamed file in the place of another: it gets a hidden name for the rename.
    if (!copy.giveHiddenName()) {
        const int error = errno;
        untrashOld(destination, replaced);
        return failure(error);
    }
    callReplaceCheckpoint(ReplaceCheckpoint::CopyNamed);
    const FileOpResult r = takeName(joinPath(destination.folder, copy.name()), destination, replaced);
    if (r.ok())
        copy.release();
    return r;
}

thread_local int sweepOnceDepth = 0;
thread_local QList<QByteArray> sweptFolders;

void removeStaleTemporaries(const Destination& destination) {
    // Within one step its folders are read once, not once a file: a leftover is stale only after a day.
    if (sweepOnceDepth > 0 && sweptFolders.contains(destination.folder))
        return;
    removeStaleLeftovers(destination.folder, isCopyTemporary, StaleTemporaryAge);
    if (sweepOnceDepth > 0)
        sweptFolders.append(destination.folder);
}

/// Copy by way of a file without a name: it is complete before the old destination is touched, and one call
/// puts it in place.
FileOpResult copyInto(const Source& source, const Destination& destination, Replaced& replaced, PendingFile& copy) {
    removeStaleTemporaries(destination);
    FileOpResult r = writeCopy(source, destination, copy);
    if (!r.ok())
        return r;
    r = placeCopy(copy, destination, replaced);
    if (r.ok())
        r.trashedDestination = replaced.trashed.trashedFile;
    return r;
}

/// Takes a placed copy back out of the target folder: the file it replaced returns to its name, or the name is
/// freed. Only while the name still leads to the copy. False (errno set) when the copy stays.
bool withdrawCopy(const PendingFile& copy, const Destination& destination, Replaced& replaced) {
    struct stat placed, now;
    if (::fstat(copy.fd(), &placed) != 0 || ::lstat(destination.path.constData(), &now) != 0)
        return false;
    if (!sameFile(placed, now)) {
        errno = EEXIST;
        return false;
    }
    if (replaced.any()) {
        // The trash and the destination are on one file system: the old file comes back in one rename.
        if (::rename(nativePath(replaced.trashed.trashedFile).constData(), destination.path.constData()) != 0)
            return false;
        ::unlink(nativePath(replaced.trashed.infoFile).constData());
        replaced.trashed = TrashResult();
        return true;
    }
    return ::unlink(destination.path.constData()) == 0;
}

/// Whether the destination, whose bytes are the source's, is already what a copy would make of it: a regular
/// file under that name itself (not a link, no second name), the caller's, with the source's permission bits
/// and modification time (an earlier copy of the same picture is). Anything else is replaced as before.
bool isCopyAlready(const Source& source, const QByteArray& path) {
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid() &&
           (st.st_mode & 07777) == (source.file.st_mode & 07777) && sameTime(st.st_mtim, source.file.st_mtim);
}

// What a copy and a move check before either touches anything: not one file twice, a regular source that is
// the file the caller identified, and what stands at the destination now.
FileOpResult prepareTransfer(const QString& sourcePath, const QString& destinationPath,
                             const std::optional<FileIdentity>& previewed, Source& source, Destination& destination) {
    if (samePath(sourcePath, destinationPath))
        return result(FileOpStatus::SameFile, FileOpReason::AlreadyThere);
    FileOpResult r = openSource(sourcePath, source);
    if (!r.ok())
        return r;
    if (previewed && FileIdentity::fromStat(source.file) != *previewed)
        return result(FileOpStatus::NotPreviewedFile, FileOpReason::NotPreviewedFile);
    destination.path = nativePath(destinationPath);
    QByteArray name;
    splitPath(destination.path, destination.folder, name);
    r = inspectDestination(source, destination);
    return r.ok() ? keepOtherContent(destination) : r;
}

/// A symbolic link filed as the link: its name, what lstat() saw, and its target text, read once.
struct LinkSource {
    QByteArray path;
    struct stat entry {};
    QByteArray target;
};

/// The target text of the link at `path`, however long; false with errno set when it cannot be read.
bool readLinkText(const QByteArray& path, QByteArray& text) {
    for (qsizetype size = 256;; size *= 4) {
        text.resize(size);
        const ssize_t n = ::readlink(path.constData(), text.data(), size_t(size));
        if (n < 0)
            return false;
        if (n < size) {
            text.resize(n);
            return true;
        }
    }
}

/// A link at the destination with the same target text counts as the same content; any other file as other
/// content (kept in the trash); a folder is never replaced.
FileOpResult inspectLinkDestination(const LinkSource& link, Destination& destination) {
    destination.existing = Existing::None;
    struct stat entry;
    if (::lstat(destination.path.constData(), &entry) != 0)
        return errno == ENOENT ? ok() : failure(errno);
    if (sameFile(entry, link.entry))
        return result(FileOpStatus::SameFile, FileOpReason::AlreadyThere);
    if (S_ISDIR(entry.st_mode))
        return failure(EISDIR);
    QByteArray text;
    destination.existing = S_ISLNK(entry.st_mode) && readLinkText(destination.path, text) && text == link.target
                               ? Existing::SameContent
                               : Existing::OtherContent;
    return ok();
}

/// Gives a new link the source link's times, as a copied file keeps its picture's.
void keepLinkTimes(const LinkSource& link, const QByteArray& path) {
    const timespec times[2] = {link.entry.st_atim, link.entry.st_mtim};
    ::utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW);
}

/// Makes a link with the source's target text at the destination. A free name is taken by symlink() itself,
/// which never replaces anything; a taken one by a hidden link of the copies' pattern renamed over it, once
/// an old file with other content is in the trash.
FileOpResult makeLinkAt(const LinkSource& link, const Destination& destination, Replaced& replaced) {
    if (destination.existing == Existing::None) {
        if (::symlink(link.target.constData(), destination.path.constData()) != 0)
            return failure(errno);
        keepLinkTimes(link, destination.path);
        return ok();
    }
    if (destination.existing == Existing::OtherContent) {
        const FileOpResult r = trashOld(destination, replaced);
        if (!r.ok())
            return r;
    }
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray hidden;
    for (int attempt = 0;; ++attempt) {
        // The name the caller chose first, so that the recovery after a crash finds a link left there.
        QByteArray name(CopyTemporaryPrefix);
        if (attempt == 0 && !destination.names.temporary.isEmpty())
            name = destination.names.temporary;
        else
            for (int i = 0; i < 6; ++i)
                name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        hidden = joinPath(destination.folder, name);
        if (::symlink(link.target.constData(), hidden.constData()) == 0)
            break;
        if (errno != EEXIST || attempt == 100) {
            const int error = errno;
            untrashOld(destination, replaced);
            return failure(error);
        }
    }
    keepLinkTimes(link, hidden);
    FileOpResult r = takeName(hidden, destination, replaced);
    if (!r.ok())
        ::unlink(hidden.constData());
    return r;
}

/// Files a symbolic link as the link (SourceLink::AsLink).
FileOpResult transferLink(const LinkSource& link, const QString& destinationPath, const TransferNames& names,
                          ExistingFile rule, bool moving) {
    Destination destination;
    destination.names = names;
    destination.rule = rule;
    destination.path = nativePath(destinationPath);
    QByteArray name;
    splitPath(destination.path, destination.folder, name);
    FileOpResult r = inspectLinkDestination(link, destination);
    if (r.ok())
        r = keepOtherContent(destination);
    if (!r.ok())
        return r;
    struct stat folderSt;
    if (::stat(destination.folder.constData(), &folderSt) != 0)
        return failure(errno);
    if (!S_ISDIR(folderSt.st_mode))
        return failure(ENOTDIR);

    if (moving && folderSt.st_dev == link.entry.st_dev) {
        Replaced replaced;
        if (destination.existing == Existing::OtherContent) {
            r = trashOld(destination, replaced);
            if (!r.ok())
                return r;
        }
        r = takeName(link.path, destination, replaced);
        if (r.ok()) {
            r.trashedDestination = replaced.trashed.trashedFile;
            return r;
        }
        if (r.errorCode != EXDEV)
            return r;
    }

    // A link there that already is what a copy would make (an earlier copy of this one: the same text and
    // modification time, one name, the caller's) stays, as a copied file does, so the step that made it
    // still finds it.
    struct stat there;
    if (!moving && destination.existing == Existing::SameContent &&
        ::lstat(destination.path.constData(), &there) == 0 && S_ISLNK(there.st_mode) && there.st_nlink == 1 &&
        there.st_uid == ::geteuid() && sameTime(there.st_mtim, link.entry.st_mtim))
        return ok();
    Replaced replaced;
    r = makeLinkAt(link, destination, replaced);
    if (!r.ok())
        return r;
    r.trashedDestination = replaced.trashed.trashedFile;
    if (!moving)
        return r;
    if (!syncFolder(destination.folder))
        return result(FileOpStatus::SourceKept, errno);
    callMoveCheckpoint();
    // The source link goes only while its name still holds that very link: one put there since is someone
    // else's.
    struct stat now;
    if (::lstat(link.path.constData(), &now) != 0)
        return errno == ENOENT ? r : result(FileOpStatus::SourceKept, errno);
    if (!unchanged(link.entry, now))
        return result(FileOpStatus::SourceKept, FileOpReason::NameTaken);
    if (::unlink(link.path.constData()) != 0)
        return result(FileOpStatus::SourceKept, errno);
    QByteArray sourceFolder, sourceName;
    splitPath(link.path, sourceFolder, sourceName);
    syncFolder(sourceFolder);
    return r;
}

/// True when the source was filed as a link (AsLink, and a link at `sourcePath`), with the result in `r`; false
/// when it is to be filed the usual way.
bool filedAsLink(const QString& sourcePath, const QString& destinationPath,
                 const std::optional<FileIdentity>& previewed, SourceLink rule, const TransferNames& names,
                 ExistingFile existing, bool moving, FileOpResult& r, Source& source) {
    if (rule != SourceLink::AsLink)
        return false;
    LinkSource link;
    link.path = nativePath(sourcePath);
    if (::lstat(link.path.constData(), &link.entry) != 0)
        return false; // its absence said the usual way
    if (!S_ISLNK(link.entry.st_mode)) {
        // Filed the usual way, from what this look saw: the open that follows checks it is still that file.
        source.entry = link.entry;
        source.entryRead = true;
        return false;
    }
    if (samePath(sourcePath, destinationPath)) {
        r = result(FileOpStatus::SameFile, FileOpReason::AlreadyThere);
        return true;
    }
    if (previewed && FileIdentity::fromStat(link.entry) != *previewed) {
        r = result(FileOpStatus::NotPreviewedFile, FileOpReason::NotPreviewedFile);
        return true;
    }
    struct stat again;
    if (!readLinkText(link.path, link.target)) {
        r = failure(errno);
        return true;
    }
    // The text read is this link's, not that of one put under its name meanwhile.
    if (::lstat(link.path.constData(), &again) != 0 || !unchanged(link.entry, again)) {
        r = failure(EAGAIN);
        return true;
    }
    r = takenMeanwhile(transferLink(link, destinationPath, names, existing, moving), existing);
    return true;
}

} // namespace

FileOpResult copyFile(const QString& sourcePath, const QString& destinationPath,
                      const std::optional<FileIdentity>& previewed, SourceLink link, const TransferNames& names,
                      ExistingFile existing) {
    Source source;
    if (FileOpResult asLink;
        filedAsLink(sourcePath, destinationPath, previewed, link, names, existing, false, asLink, source))
        return asLink;
    Destination destination;
    destination.names = names;
    destination.rule = existing;
    const FileOpResult r = prepareTransfer(sourcePath, destinationPath, previewed, source, destination);
    if (!r.ok())
        return r;
    if (link == SourceLink::AsLink && source.isLink())
        return failure(EAGAIN); // made a link since it was looked at: never read through
    if (destination.existing == Existing::SameContent && isCopyAlready(source, destination.path)) {
        // The file there already holds every byte of the source: it stays, so whatever refers to it (the
        // history's step that put it there) still finds the same file. Only a source that changed while it was
        // compared may have matched a mix of two versions.
        return checkSourceUnchanged(source);
    }
    Replaced replaced;
    PendingFile copy;
    return takenMeanwhile(copyInto(source, destination, replaced, copy), existing);
}

FileOpResult moveFile(const QString& sourcePath, const QString& destinationPath,
                      const std::optional<FileIdentity>& previewed, SourceLink link, const TransferNames& names,
                      ExistingFile existing) {
    Source source;
    if (FileOpResult asLink;
        filedAsLink(sourcePath, destinationPath, previewed, link, names, existing, true, asLink, source))
        return asLink;
    Destination destination;
    destination.names = names;
    destination.rule = existing;
    FileOpResult r = prepareTransfer(sourcePath, destinationPath, previewed, source, destination);
    if (!r.ok())
        return r;
    if (link == SourceLink::AsLink && source.isLink())
        return failure(EAGAIN); // made a link since it was looked at: never read through

    struct stat folderSt;
    if (::stat(destination.folder.constData(), &folderSt) != 0)
        return failure(errno);
    if (!S_ISDIR(folderSt.st_mode))
        return failure(ENOTDIR);

    // A link followed is not renamed: a relative one would point nowhere from the target folder, and the
    // picture would not be there. Its file is copied and the link removed instead, as across file systems.
    if (!source.isLink() && folderSt.st_dev == source.entry.st_dev) {
        removeStaleTemporaries(destination);
        Replaced replaced;
        if (destination.existing == Existing::OtherContent) {
            r = trashOld(destination, replaced);
            if (!r.ok())
                return r;
        }
        r = takeName(source.path, destination, replaced);
        if (r.ok()) {
            r.trashedDestination = replaced.trashed.trashedFile;
            return r;
        }
        // EXDEV: one device but two mounts (a bind mount); go the copying way.
        if (r.errorCode != EXDEV)
            return takenMeanwhile(r, existing);
    }

    Replaced replaced;
    PendingFile copy;
    r = copyInto(source, destination, replaced, copy);
    if (!r.ok())
        return takenMeanwhile(r, existing);
    // The copy's name must be on the disk before the only other copy goes.
    if (!syncFolder(destination.folder))
        return result(FileOpStatus::SourceKept, errno);
    callMoveCheckpoint();
    // Delete the source only if its name still leads to the file that was copied and the file did not change
    // meanwhile: a file put under the same name since is someone else's.
    struct stat entryNow, fileNow;
    if (::lstat(source.path.constData(), &entryNow) != 0) {
        // Gone already (another program moved or deleted it): the picture is in the target folder alone.
        if (errno == ENOENT)
            return r;
        return result(FileOpStatus::SourceKept, errno);
    }
    if (!sameFile(entryNow, source.entry))
        return result(FileOpStatus::SourceKept, FileOpReason::NameTaken);
    if (::fstat(source.fd.get(), &fileNow) != 0)
        return result(FileOpStatus::SourceKept, errno);
    if (!unchanged(source.file, fileNow)) {
        // The copy is of the picture as it was; the user's picture is now another. Filing the old version and
        // deleting the new one would lose the change, so the copy is taken back.
        if (!withdrawCopy(copy, destination, replaced))
            return result(FileOpStatus::SourceKept, FileOpReason::ChangedWhileMoved);
        syncFolder(destination.folder);
        return result(FileOpStatus::SourceChanged, FileOpReason::ChangedWhileCopied);
    }
    if (::unlink(source.path.constData()) != 0)
        return result(FileOpStatus::SourceKept, errno);
    QByteArray sourceFolder, sourceName;
    splitPath(source.path, sourceFolder, sourceName);
    syncFolder(sourceFolder);
    return r;
}

StaleTemporarySweepOnce::StaleTemporarySweepOnce() {
    ++sweepOnceDepth;
}

StaleTemporarySweepOnce::~StaleTemporarySweepOnce() {
    if (--sweepOnceDepth == 0)
        sweptFolders.clear();
}

bool moveIsRename(const QString& sourcePath, const QString& destinationPath) {
    struct stat source, folder;
    QByteArray destinationFolder, name;
    splitPath(nativePath(destinationPath), destinationFolder, name);
    // A link followed is copied wherever it leads, and one filed as the link may be made again: either way the
    // caller is told it is no rename, which errs on the safe side (a flush more, never one fewer).
    return ::lstat(nativePath(sourcePath).constData(), &source) == 0 && !S_ISLNK(source.st_mode) &&
           ::stat(destinationFolder.isEmpty() ? "/" : destinationFolder.constData(), &folder) == 0 &&
           source.st_dev == folder.st_dev;
}

bool RenameCheck::operator()(const QString& sourcePath, const QString& destinationPath) {
    QByteArray destinationFolder, name;
    splitPath(nativePath(destinationPath), destinationFolder, name);
    if (destinationFolder.isEmpty())
        destinationFolder = "/";
    auto known = m_folders.find(destinationFolder);
    if (known == m_folders.end()) {
        struct stat folder;
        known = m_folders.insert(destinationFolder, ::stat(destinationFolder.constData(), &folder) == 0
                                                        ? std::optional<dev_t>(folder.st_dev)
                                                        : std::nullopt);
    }
    std::optional<SourceEntry> entry;
    if (const auto looked = m_sources.find(sourcePath); looked != m_sources.end()) {
        entry = *looked;
        m_sources.erase(looked);
    } else if (struct stat source; ::lstat(nativePath(sourcePath).constData(), &source) == 0) {
        entry = SourceEntry{source.st_dev, S_ISLNK(source.st_mode)};
    }
    return known->has_value() && entry && !entry->link && entry->device == **known;
}

FileIdentity RenameCheck::lookAt(const QString& sourcePath) {
    struct stat source;
    if (sourcePath.isEmpty() || ::lstat(nativePath(sourcePath).constData(), &source) != 0) {
        m_sources.insert(sourcePath, std::nullopt);
        return FileIdentity();
    }
    m_sources.insert(sourcePath, SourceEntry{source.st_dev, S_ISLNK(source.st_mode)});
    return FileIdentity::fromStat(source);
}

CopyProgress currentCopyProgress() {
    return {copiedBytes.load(), bytesToCopy.load()};
}
