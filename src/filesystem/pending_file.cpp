/*
 * Holds a file under construction as a locked descriptor, with a hidden name only where one is
 * needed, and clears away such names after a crash. create() tries an unnamed file first and falls
 * back to a named one only on EOPNOTSUPP. The caller then writes through fd() and either publishes
 * the file, or gives it a hidden name, renames it itself and calls release(). A non-empty m_name
 * means the destructor has a file to unlink, so publish() and release() clear it. The leftover
 * sweep relies on the same lock.
 */
#include "filesystem/pending_file.h"

#include "filesystem/paths.h"
#include "filesystem/test_hooks.h"

#include <QList>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// linkat() of an unnamed file goes through its /proc/self/fd entry (AT_EMPTY_PATH needs a capability most
/// users lack); without /proc no unnamed file could ever get a name, so none is made.
bool procFdAvailable() {
    static const bool available = ::access("/proc/self/fd", X_OK) == 0;
    return available;
}

QByteArray procPath(int fd) {
    return "/proc/self/fd/" + QByteArray::number(fd);
}

QByteArray randomSuffix() {
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix(6, Qt::Uninitialized);
    // sizeof counts the closing NUL, so one is taken off: bounded(62) gives 0 to 61 and never
    // picks it.
    for (char& c : suffix)
        c = letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))];
    return suffix;
}

bool isLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

} // namespace

PendingFile::~PendingFile() {
    // This runs before m_fd is destroyed, so a named file is unlinked while its lock is still
    // held.
    discard();
}

bool PendingFile::createUnnamed(const QByteArray& folder) {
    if (!unnamedFilesAllowed() || !procFdAvailable()) {
        errno = EOPNOTSUPP;
        return false;
    }
    m_folder = folder;
    m_fd.reset(::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (!m_fd.isOpen()) {
        // EISDIR: a kernel older than O_TMPFILE takes it for O_DIRECTORY alone.
        if (errno == EISDIR || errno == EINVAL)
            errno = EOPNOTSUPP;
        return false;
    }
    lock();
    return true;
}

bool PendingFile::create(const QByteArray& folder, const QByteArray& prefix, const QByteArray& wantedName) {
    m_prefix = prefix;
    // A wanted name outside the pattern is dropped, as hasTemporaryPattern() would not know it as
    // a leftover later. It is set before createUnnamed() because giveHiddenName() needs it for an
    // unnamed file too.
    m_wanted = hasTemporaryPattern(wantedName, prefix) ? wantedName : QByteArray();
    if (createUnnamed(folder))
        return true;
    if (errno != EOPNOTSUPP)
        return false;
    m_folder = folder;
    if (!m_wanted.isEmpty()) {
        m_fd.reset(::open(joinPath(folder, m_wanted).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (m_fd.isOpen()) {
            m_name = m_wanted;
            lock();
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    // mkostemp() writes its six characters over the X's in place, so afterwards `path` holds the
    // real name, which splitPath() takes out.
    QByteArray path = joinPath(folder, prefix + "XXXXXX");
    // mkostemp opens with O_CREAT | O_EXCL, so the temporary never takes over an existing file.
    m_fd.reset(::mkostemp(path.data(), O_CLOEXEC));
    if (!m_fd.isOpen())
        return false;
    QByteArray parent;
    splitPath(path, parent, m_name);
    lock();
    return true;
}

bool PendingFile::lock() {
    // Best effort: some network and FUSE file systems have no flock(); there a leftover is judged by its age.
    return ::flock(m_fd.get(), LOCK_EX | LOCK_NB) == 0;
}

bool PendingFile::publish(const QByteArray& path) {
    if (isNamed()) {
        if (!renameNoReplace(joinPath(m_folder, m_name), path))
            return false;
        m_name.clear();
        return true;
    }
    // linkat() never replaces: a file that took the name meanwhile stays, and the call fails with EEXIST.
    return ::linkat(AT_FDCWD, procPath(m_fd.get()).constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0;
}

bool PendingFile::giveHiddenName() {
    if (isNamed())
        return true;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The recorded name gets the first try only; once it proves taken, each further try draws
        // a new random one.
        const QByteArray name = attempt == 0 && !m_wanted.isEmpty() ? m_wanted : m_prefix + randomSuffix();
        if (::linkat(AT_FDCWD, procPath(m_fd.get()).constData(), AT_FDCWD, joinPath(m_folder, name).constData(),
                     AT_SYMLINK_FOLLOW) == 0) {
            m_name = name;
            return true;
        }
        // Only a taken name is worth another try. After 100 of them errno is still EEXIST for the
        // caller.
        if (errno != EEXIST)
            return false;
    }
    return false;
}

void PendingFile::discard() {
    if (isNamed()) {
        // unlink() may change errno, and the destructor often runs while a caller is returning a
        // failure, so the earlier value is put back.
        const int saved = errno;
        ::unlink(joinPath(m_folder, m_name).constData());
        errno = saved;
        m_name.clear();
    }
}

QByteArray newTemporaryName(const QByteArray& prefix) {
    return prefix + randomSuffix();
}

bool hasTemporaryPattern(const QByteArray& name, const QByteArray& prefix) {
    // With the prefix ".pictosort-" (11 characters) only names of 17 characters pass.
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < name.size(); ++i)
        if (!isLetterOrDigit(name[i]))
            return false;
    return true;
}

int removeStaleLeftovers(const QByteArray& folder, const std::function<bool(const QByteArray&)>& isOurs,
                         qint64 maxAgeSeconds) {
    FileDescriptor dirFd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dirFd.isOpen())
        return 0;
    // fdopendir() takes over the descriptor it is given and closedir() closes it, so it gets a
    // duplicate; dirFd stays open for the calls below, which look names up in this same folder
    // even if its path is renamed.
    const int listFd = ::dup(dirFd.get());
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return 0;
    }
    // Names are gathered first, so that no entry is removed while readdir() is still walking the
    // folder.
    QList<QByteArray> candidates;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (isOurs(name))
            candidates << name;
    }
    ::closedir(dir);

    const qint64 now = leftoverClock();
    int removed = 0;
    for (const QByteArray& name : std::as_const(candidates)) {
        struct stat st;
        // The age must exceed the limit: with 60, a file changed 60 seconds ago stays and one of
        // 61 goes. The lowest qint64 as the limit lets any age through.
        if (::fstatat(dirFd.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid() || st.st_nlink != 1 || now - qint64(st.st_ctim.tv_sec) <= maxAgeSeconds)
            continue;
        // The name may stand for something else by now, so the opened file must have the inode and
        // device just checked. O_NONBLOCK keeps the open from hanging on a FIFO.
        FileDescriptor fd(::openat(dirFd.get(), name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened;
        if (!fd.isOpen() || ::fstat(fd.get(), &opened) != 0 || opened.st_ino != st.st_ino || opened.st_dev != st.st_dev)
            continue;
        // A running copy holds the lock on its file for as long as it writes it.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            continue;
        if (::unlinkat(dirFd.get(), name.constData(), 0) == 0)
            ++removed;
    }
    return removed;
}

qint64 leftoverClock() {
    return qint64(std::time(nullptr)) + clockAheadForTest();
}
