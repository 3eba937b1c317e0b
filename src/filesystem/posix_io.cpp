/*
 * Wraps the POSIX calls that the saving code builds on, so that short transfers, interrupted calls
 * and file systems lacking a feature are dealt with in one place. Failures come back as false or
 * -1 with the reason in errno, so a caller must read errno before making another call.
 */
#include "filesystem/posix_io.h"

#include "filesystem/paths.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileDescriptor::~FileDescriptor() {
    if (m_fd >= 0)
        ::close(m_fd);
}

void FileDescriptor::reset(int fd) {
    close();
    m_fd = fd;
}

bool FileDescriptor::close() {
    // The member is cleared first, so the destructor cannot close the same number again after it
    // has been reused.
    const int fd = m_fd;
    m_fd = -1;
    // Linux releases the descriptor even when close() fails, so it is never retried (not even on EINTR).
    return fd < 0 || ::close(fd) == 0;
}

QByteArray nativePath(const QString& path) {
    return encodeName(path);
}

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

void splitPath(const QByteArray& path, QByteArray& folder, QByteArray& name) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) {
        folder = QByteArrayLiteral(".");
        name = path;
        return;
    }
    // `folder` is written before `path` is read again, so the two must not be the same object. A
    // path that ends in a separator gives an empty name.
    folder = slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
    name = path.mid(slash + 1);
}

bool writeFully(int fd, const char* data, size_t size, off_t offset) {
    while (size > 0) {
        // After a short write the rest follows on: 4 of 10 bytes written at 100 leaves 6 to write
        // at 104.
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            // Writing nothing is made an error, as the loop would otherwise never end.
            errno = EIO;
            return false;
        }
        data += n;
        size -= size_t(n);
        offset += n;
    }
    return true;
}

ssize_t readFully(int fd, char* data, size_t size, off_t offset) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data + done, size - done, offset + off_t(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        done += size_t(n);
    }
    return ssize_t(done);
}

bool renameNoReplace(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without RENAME_NOREPLACE (some network and FUSE ones): check, then rename.
    struct stat st;
    // lstat() does not follow links, so even a link to nowhere counts as taking the name.
    if (::lstat(to.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

bool syncFolder(const QByteArray& folder) {
    FileDescriptor fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.isOpen())
        return false;
    // EINVAL means this file system cannot sync a folder, which is not counted as a failure.
    if (::fsync(fd.get()) != 0 && errno != EINVAL)
        return false;
    return fd.close();
}

bool makeFolders(const QByteArray& path) {
    struct stat st;
    if (::stat(path.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return true;
        errno = ENOTDIR;
        return false;
    }
    if (errno != ENOENT)
        return false;
    QByteArray folder, name;
    splitPath(path, folder, name);
    // splitPath() gives "/" for "/" and "." for ".", so the comparison ends the recursion there.
    if (folder != path && !makeFolders(folder))
        return false;
    // EEXIST is accepted because "a/b/" recurses into "a/b", which makes the folder first.
    return ::mkdir(path.constData(), 0700) == 0 || errno == EEXIST;
}
