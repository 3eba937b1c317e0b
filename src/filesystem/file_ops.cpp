#include "filesystem/file_ops.h"

#include "filesystem/posix_io.h"
#include "filesystem/trash.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// Built on POSIX calls rather than QFile: QFile::rename across file systems onto a full disk unlinks the
// source, leaves an empty destination and reports success (Qt 6.4.2), and QFile::copy drops the modification
// time and fills sparse files.

namespace {

constexpr size_t BufferSize = 256 * 1024;

std::function<void()>& moveCheckpoint() {
    static std::function<void()> checkpoint;
    return checkpoint;
}

FileOpResult result(FileOpStatus status, int error = 0) {
    FileOpResult r;
    r.status = status;
    r.errorCode = error;
    if (error != 0)
        r.errorText = errorText(error);
    return r;
}

FileOpResult failure(int error) {
    return result(FileOpStatus::Failed, error);
}

bool samePath(const QString& a, const QString& b) {
    return QDir::cleanPath(QDir::current().absoluteFilePath(a)) == QDir::cleanPath(QDir::current().absoluteFilePath(b));
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool unchanged(const struct stat& before, const struct stat& now) {
    return sameFile(before, now) && before.st_size == now.st_size && before.st_mtim.tv_sec == now.st_mtim.tv_sec &&
           before.st_mtim.tv_nsec == now.st_mtim.tv_nsec;
}

/// The source, opened once: everything later (same-file checks, the copy, the check before deleting) refers
/// to this one file, whatever happens to its name meanwhile.
struct Source {
    QByteArray path;
    FileDescriptor fd;
    struct stat file {};  // the file, through any link
    struct stat entry {}; // the name itself: the link when the source is a symbolic link
    bool isLink() const { return S_ISLNK(entry.st_mode); }
};

FileOpResult openSource(const QString& path, Source& source) {
    source.path = nativePath(path);
    if (::lstat(source.path.constData(), &source.entry) != 0)
        return failure(errno);
    // O_NONBLOCK: a FIFO put under the name would otherwise block the open until someone writes to it.
    source.fd.reset(::open(source.path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!source.fd.isOpen())
        return errno == ENXIO ? result(FileOpStatus::NotRegularFile, ENXIO) : failure(errno);
    if (::fstat(source.fd.get(), &source.file) != 0)
        return failure(errno);
    if (!S_ISREG(source.file.st_mode))
        return result(FileOpStatus::NotRegularFile, S_ISDIR(source.file.st_mode) ? EISDIR : EINVAL);
    if (!source.isLink() && !sameFile(source.entry, source.file))
        return failure(EAGAIN); // swapped between the lstat and the open
    return result(FileOpStatus::Ok);
}

enum class Existing { None, SameContent, OtherContent };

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
FileOpResult inspectDestination(const Source& source, const QByteArray& destination, Existing& existing) {
    existing = Existing::None;
    struct stat entry;
    if (::lstat(destination.constData(), &entry) != 0)
        return errno == ENOENT ? result(FileOpStatus::Ok) : failure(errno);
    struct stat st;
    if (::stat(destination.constData(), &st) == 0) {
        if (sameFile(st, source.file) || sameFile(entry, source.entry))
            return result(FileOpStatus::SameFile);
        if (S_ISDIR(st.st_mode))
            return failure(EISDIR);
        if (S_ISREG(st.st_mode) && sameContent(source, destination, st)) {
            existing = Existing::SameContent;
            return result(FileOpStatus::Ok);
        }
    }
    existing = Existing::OtherContent;
    return result(FileOpStatus::Ok);
}

/// Copies the source's data into `out`. Only the data regions are read and written (SEEK_DATA/SEEK_HOLE), so
/// the holes of a sparse file stay holes; the final ftruncate sets the length past a trailing hole.
bool copyData(const Source& source, int out) {
    const off_t size = source.file.st_size;
    std::unique_ptr<char[]> buffer(new char[BufferSize]);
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
        }
        offset = hole;
    }
    return ::ftruncate(out, size) == 0;
}

/// A complete copy of the source in a new hidden file in the destination's folder, flushed to the disk, with
/// the source's mode and times. On failure nothing is left behind.
FileOpResult writeTemporary(const Source& source, const QByteArray& destination, QByteArray& temporary) {
    QByteArray folder, name;
    splitPath(destination, folder, name);
    temporary = folder + "/.pictosort-XXXXXX";
    // mkostemp opens with O_CREAT | O_EXCL, so the temporary never takes over an existing file.
    FileDescriptor out(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!out.isOpen())
        return failure(errno);
    const timespec times[2] = {source.file.st_atim, source.file.st_mtim};
    // The mode and times are set on the open file: the name may be renamed at once, and every write and the
    // ftruncate would change the modification time again.
    const bool ok = copyData(source, out.get()) && ::fchmod(out.get(), source.file.st_mode & 07777) == 0 &&
                    ::futimens(out.get(), times) == 0 && ::fsync(out.get()) == 0 && out.close();
    if (!ok) {
        const int error = errno;
        ::unlink(temporary.constData());
        return failure(error);
    }
    return result(FileOpStatus::Ok);
}

/// Sends an old destination with other content to the trash. When none can take it, nothing may be filed.
FileOpResult trashExisting(const QByteArray& destination, TrashResult& trashed) {
    trashed = moveToTrash(QFile::decodeName(destination));
    if (!trashed.ok())
        return result(FileOpStatus::NotTrashed, trashed.errorCode);
    return result(FileOpStatus::Ok);
}

/// Copy by way of a temporary: the temporary is complete before the old destination is touched, and the
/// rename puts it in place in one step.
FileOpResult copyInto(const Source& source, const QByteArray& destination, Existing existing) {
    QByteArray temporary;
    FileOpResult r = writeTemporary(source, destination, temporary);
    if (!r.ok())
        return r;
    TrashResult trashed;
    if (existing == Existing::OtherContent) {
        r = trashExisting(destination, trashed);
        if (!r.ok()) {
            ::unlink(temporary.constData());
            return r;
        }
    }
    // When the name was free (or has just been freed) it must still be free: a file that appeared there
    // meanwhile is not overwritten unseen.
    const bool renamed = existing == Existing::SameContent
                             ? ::rename(temporary.constData(), destination.constData()) == 0
                             : renameNoReplace(temporary, destination);
    if (!renamed) {
        const int error = errno;
        ::unlink(temporary.constData());
        restoreFromTrash(trashed, QFile::decodeName(destination));
        return failure(error);
    }
    r = result(FileOpStatus::Ok);
    r.trashedDestination = trashed.trashedFile;
    return r;
}

} // namespace

namespace {
// What a copy and a move check before either touches anything: not one file twice, a regular source, and
// what stands at the destination now.
FileOpResult prepareTransfer(const QString& sourcePath, const QString& destinationPath, Source& source,
                             QByteArray& destination, Existing& existing) {
    if (samePath(sourcePath, destinationPath))
        return result(FileOpStatus::SameFile);
    FileOpResult r = openSource(sourcePath, source);
    if (!r.ok())
        return r;
    destination = nativePath(destinationPath);
    return inspectDestination(source, destination, existing);
}
} // namespace

FileOpResult copyFile(const QString& sourcePath, const QString& destinationPath) {
    Source source;
    QByteArray destination;
    Existing existing;
    const FileOpResult r = prepareTransfer(sourcePath, destinationPath, source, destination, existing);
    if (!r.ok())
        return r;
    return copyInto(source, destination, existing);
}

FileOpResult moveFile(const QString& sourcePath, const QString& destinationPath) {
    Source source;
    QByteArray destination;
    Existing existing;
    FileOpResult r = prepareTransfer(sourcePath, destinationPath, source, destination, existing);
    if (!r.ok())
        return r;

    QByteArray folder, name;
    splitPath(destination, folder, name);
    struct stat folderSt;
    if (::stat(folder.constData(), &folderSt) != 0)
        return failure(errno);
    if (!S_ISDIR(folderSt.st_mode))
        return failure(ENOTDIR);

    // A link is not renamed: a relative one would point nowhere from the target folder, and the picture
    // would not be there. Its file is copied and the link removed instead, as across file systems.
    if (!source.isLink() && folderSt.st_dev == source.entry.st_dev) {
        TrashResult trashed;
        if (existing == Existing::OtherContent) {
            r = trashExisting(destination, trashed);
            if (!r.ok())
                return r;
        }
        const bool renamed = existing == Existing::SameContent
                                 ? ::rename(source.path.constData(), destination.constData()) == 0
                                 : renameNoReplace(source.path, destination);
        if (renamed) {
            r = result(FileOpStatus::Ok);
            r.trashedDestination = trashed.trashedFile;
            return r;
        }
        const int error = errno;
        restoreFromTrash(trashed, destinationPath);
        // EXDEV: one device but two mounts (a bind mount); go the copying way.
        if (error != EXDEV)
            return failure(error);
    }

    r = copyInto(source, destination, existing);
    if (!r.ok())
        return r;
    // The copy's name must be on the disk before the only other copy goes.
    if (!syncFolder(folder))
        return result(FileOpStatus::SourceKept, errno);
    if (moveCheckpoint())
        moveCheckpoint()();
    // Delete the source only if its name still leads to the file that was copied and the file did not change
    // meanwhile: a file put under the same name since is someone else's.
    struct stat entryNow, fileNow;
    if (::lstat(source.path.constData(), &entryNow) != 0 || !sameFile(entryNow, source.entry) ||
        ::fstat(source.fd.get(), &fileNow) != 0 || !unchanged(source.file, fileNow) ||
        (!source.isLink() && !unchanged(source.entry, entryNow)))
        return result(FileOpStatus::SourceKept);
    if (::unlink(source.path.constData()) != 0)
        return result(FileOpStatus::SourceKept, errno);
    QByteArray sourceFolder, sourceName;
    splitPath(source.path, sourceFolder, sourceName);
    syncFolder(sourceFolder);
    return r;
}

void setMoveCheckpointForTest(std::function<void()> checkpoint) {
    moveCheckpoint() = std::move(checkpoint);
}
