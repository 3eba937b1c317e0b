#include "filesystem/safe_save.h"

#include "filesystem/paths.h"
#include "filesystem/pending_file.h"
#include "filesystem/posix_io.h"
#include "filesystem/test_hooks.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Built on POSIX calls rather than QSaveFile, whose temporary keeps a name beside the file for the whole save
// (a kill leaves it there), and whose commit() on Qt 6.4 reports success after a failed buffered write or sync.
// Here the new text is written to a file without a name (O_TMPFILE), flushed, and linked under a temporary
// name only for the rename over the old file; where the file system has no unnamed files, the temporary is
// named from the start. Either name is of a pattern that removeSaveLeftovers() recognises, and the file is
// locked while the save holds it, so the next start removes what a kill left at once.

namespace {

QString osReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

SaveResult failed(int error) {
    return {false, osReason(error)};
}

/// Six letters and digits with a small letter, a capital and a digit among them: no word a user would name a
/// copy with.
bool isRandomPart(const QByteArray& part) {
    bool lower = false, upper = false, digit = false;
    for (const char c : part) {
        lower |= c >= 'a' && c <= 'z';
        upper |= c >= 'A' && c <= 'Z';
        digit |= c >= '0' && c <= '9';
    }
    return lower && upper && digit;
}

/// ".targets.ini.k4QvbX": hidden, the file's name, a dot and six random letters and digits, of each kind.
QByteArray temporaryName(const QByteArray& name) {
    const QByteArray prefix = name + '.';
    QByteArray random;
    do
        random = newTemporaryName(prefix);
    while (!isRandomPart(random.mid(prefix.size())));
    return '.' + random;
}

/// A new, locked file for the text: unnamed in `folder` where the file system allows, else under a temporary
/// name (`named` set). Mode 0666 less the umask, as a new file gets.
bool createTemporary(const QByteArray& folder, const QByteArray& name, FileDescriptor& fd, QByteArray& named) {
    named.clear();
    if (unnamedFilesAllowed() && ::access("/proc/self/fd", X_OK) == 0) {
        fd.reset(::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        if (fd.isOpen()) {
            ::flock(fd.get(), LOCK_EX | LOCK_NB);
            return true;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return false;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray candidate = temporaryName(name);
        fd.reset(::open(joinPath(folder, candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.isOpen()) {
            ::flock(fd.get(), LOCK_EX | LOCK_NB);
            named = candidate;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

/// Gives the unnamed file a temporary name beside the file, for the rename.
bool nameTemporary(const QByteArray& folder, const QByteArray& name, int fd, QByteArray& named) {
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray candidate = temporaryName(name);
        if (::linkat(AT_FDCWD, proc.constData(), AT_FDCWD, joinPath(folder, candidate).constData(),
                     AT_SYMLINK_FOLLOW) == 0) {
            named = candidate;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

} // namespace

SaveResult saveFileSafely(const QString& path, const QByteArray& bytes) {
    QByteArray file = nativePath(path);
    // A link is saved through, as before: the file it leads to is replaced, and the link stays.
    struct stat entry {};
    char resolved[PATH_MAX];
    if (::lstat(file.constData(), &entry) == 0 && S_ISLNK(entry.st_mode) && ::realpath(file.constData(), resolved))
        file = QByteArray(resolved);
    QByteArray folder, name;
    splitPath(file, folder, name);
    if (folder.isEmpty())
        folder = ".";
    // An existing file keeps its permission bits; a folder in its place is never replaced.
    struct stat existing {};
    const bool exists = ::stat(file.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return failed(EISDIR);
    if (exists && ::access(file.constData(), W_OK) != 0)
        return failed(errno);

    FileDescriptor fd;
    QByteArray named;
    if (!createTemporary(folder, name, fd, named))
        return failed(errno);
    const auto discard = [&](int error) {
        if (!named.isEmpty())
            ::unlink(joinPath(folder, named).constData());
        return failed(error);
    };
    // Every write and the sync are checked: after a failed fsync the data may never reach the disk, and
    // renaming that file over the old one could leave neither after a crash.
    if (!writeFully(fd.get(), bytes.constData(), size_t(bytes.size()), 0) ||
        (exists && ::fchmod(fd.get(), existing.st_mode & 07777) != 0) || ::fsync(fd.get()) != 0)
        return discard(errno);
    if (named.isEmpty() && !nameTemporary(folder, name, fd.get(), named))
        return discard(errno);
    if (::rename(joinPath(folder, named).constData(), file.constData()) != 0)
        return discard(errno);
    syncFolder(folder);
    return {true, QString()};
}

bool isSaveLeftoverOf(const QByteArray& entry, const QByteArray& fileName) {
    const QByteArray prefix = fileName + '.';
    return entry.startsWith('.') && hasTemporaryPattern(entry.mid(1), prefix) &&
           isRandomPart(entry.mid(1 + prefix.size()));
}

int removeSaveLeftovers(const QString& path) {
    QByteArray folder, name;
    splitPath(nativePath(path), folder, name);
    if (folder.isEmpty())
        folder = ".";
    // No save takes long, and a running one holds the lock on its file: what no one holds is a kill's.
    return removeStaleLeftovers(
        folder, [&](const QByteArray& entry) { return isSaveLeftoverOf(entry, name); },
        std::numeric_limits<qint64>::min());
}
