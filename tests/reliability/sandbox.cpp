/*
 * Builds a throwaway folder tree for one test case and makes real faults in it through system
 * calls and chattr. The constructor makes the root and the xdg folder, which environment() gives
 * to child processes as home and data folder. A mount or an immutable folder goes into its list
 * only once it has succeeded, and the destructor works through both lists before it empties the
 * root. The free functions stand apart: they generate picture content, tell which kind of root the
 * process is, or restart it as one.
 */
#include "sandbox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Both output channels are merged so that chattr's own error text ends up in `why`, which may be
// null, as in the destructor.
bool runChattr(const QByteArray& flag, const QByteArray& path, QString* why) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("chattr"), {QString::fromLatin1(flag), QFile::decodeName(path)});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (why)
            *why = QStringLiteral("chattr %1 failed: %2")
                       .arg(QString::fromLatin1(flag), QString::fromLocal8Bit(p.readAll()).trimmed());
        return false;
    }
    return true;
}

/// Empties a folder with the *at() calls, so paths longer than PATH_MAX go too (QTemporaryDir cannot
/// remove those).
void removeContents(int dirFd) {
    // closedir() also closes the descriptor it works on, so the listing uses a duplicate and dirFd
    // stays usable for unlinkat().
    const int listFd = ::dup(dirFd);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return;
    }
    QList<QByteArray> names;
    while (const dirent* entry = ::readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names << QByteArray(entry->d_name);
    ::closedir(dir);
    for (const QByteArray& name : std::as_const(names)) {
        if (::unlinkat(dirFd, name.constData(), 0) == 0)
            continue;
        // unlinkat() without a flag refuses folders, so what is left is tried as one. O_NOFOLLOW
        // keeps the descent from leaving the tree through a link, and the fchmod() gives back
        // write and search bits a test took away.
        const int sub = ::openat(dirFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub < 0)
            continue;
        ::fchmod(sub, 0700);
        removeContents(sub);
        ::close(sub);
        ::unlinkat(dirFd, name.constData(), AT_REMOVEDIR);
    }
}

} // namespace

// m_root is computed from m_dir, so m_dir must stay declared before it in the class.
Sandbox::Sandbox() : m_root(QFile::encodeName(m_dir.path())) {
    // Open to everyone, so a helper that runs as another user can reach the folders it is given.
    ::chmod(m_root.constData(), 0755);
    makeFolder("xdg", 0700);
}

Sandbox::~Sandbox() {
    // The locks go first: nothing can be removed from a folder that is still immutable.
    for (const QByteArray& path : std::as_const(m_immutable))
        runChattr("-i", path, nullptr);
    // Newest first, so a tmpfs mounted inside another goes before the outer one. MNT_DETACH works
    // even while a process still has files open there.
    for (auto it = m_mounts.crbegin(); it != m_mounts.crend(); ++it)
        if (::umount2(it->constData(), MNT_DETACH) != 0)
            qWarning("could not unmount %s: %s", it->constData(), std::strerror(errno));
    const int fd = ::open(m_root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // Only the content goes here; m_dir is destroyed after this body and removes the emptied
        // root.
        removeContents(fd);
        ::close(fd);
    }
}

QProcessEnvironment Sandbox::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), QFile::decodeName(path("xdg")));
    env.insert(QStringLiteral("HOME"), QFile::decodeName(path("xdg")));
    return env;
}

bool Sandbox::makeFolder(const QByteArray& relative, mode_t mode) {
    const QByteArray full = path(relative);
    if (::mkdir(full.constData(), mode) != 0 && errno != EEXIST)
        return false;
    // mkdir() cuts the mode by the umask (0755 becomes 0700 under 077) and leaves an existing
    // folder's mode alone, so it is set explicitly.
    return ::chmod(full.constData(), mode) == 0;
}

bool Sandbox::writeFile(const QByteArray& relative, const QByteArray& content, mode_t mode) {
    const QByteArray full = path(relative);
    const int fd = ::open(full.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    ok = ::fchmod(fd, mode) == 0 && ok;
    // 2021-03-04 05:06:07 and an odd number of nanoseconds: a copy that rounds or drops the time shows.
    const timespec times[2] = {{1614834367, 123456789}, {1614834367, 987654321}};
    // Must follow the write, which sets the modification time to now.
    ok = ::futimens(fd, times) == 0 && ok;
    return ::close(fd) == 0 && ok;
}

bool Sandbox::mountTmpfs(const QByteArray& relative, int kilobytes, QString* why) {
    if (!makeFolder(relative))
        return false;
    const QByteArray full = path(relative);
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
    if (::mount("tmpfs", full.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
        *why = QStringLiteral("cannot mount a tmpfs here (%1): run as root, or in a user and mount namespace "
                              "(unshare -Urm)")
                   .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    m_mounts << full;
    return true;
}

bool Sandbox::fillUp(const QByteArray& relative, qint64 keepBytes) {
    const QByteArray filler = path(relative) + "/.filler";
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    static const char block[4096] = {};
    const auto available = [&] {
        struct statvfs vfs;
        return ::fstatvfs(fd, &vfs) == 0 ? qint64(vfs.f_bavail) * qint64(vfs.f_frsize) : 0;
    };
    bool ok = true;
    // A block is written only if keepBytes remain afterwards. With 16384 bytes free and keepBytes
    // 10000, 16384 > 14096 allows one block; the 12288 then left allow no other.
    while (ok && available() > keepBytes + qint64(sizeof block))
        ok = ::write(fd, block, sizeof block) == qint64(sizeof block);
    if (keepBytes == 0) {
        // Byte by byte to the last one, so not even a small file fits afterwards.
        while (::write(fd, block, 1) > 0) {
        }
        ok = errno == ENOSPC;
    }
    return ::close(fd) == 0 && ok;
}

bool Sandbox::makeImmutable(const QByteArray& relative, QString* why) {
    const QByteArray full = path(relative);
    if (!runChattr("+i", full, why))
        return false;
    m_immutable << full;
    return true;
}

QByteArray pictureBytes(int seed, qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    // The multiplier is odd, so different seeds stay different after the wrap to 32 bits, and the
    // same seed gives the same bytes in every run.
    QRandomGenerator random(quint32(seed) * 2654435761u + 1);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(random.generate() & 0xFF);
    static const char jpegStart[] = "\xFF\xD8\xFF\xE0";
    for (qsizetype i = 0; i < 4 && i < size; ++i)
        bytes[i] = jpegStart[i];
    return bytes;
}

namespace {
/// The first line of /proc/self/uid_map: "0 0 4294967295" in the system's own user namespace.
QByteArray uidMap() {
    QFile f(QStringLiteral("/proc/self/uid_map"));
    return f.open(QIODevice::ReadOnly) ? f.readLine().simplified() : QByteArray();
}
} // namespace

bool runningAsRoot() {
    // Root made by unshare has uid 0 too, but its map covers a single user, such as "0 1000 1" for
    // user 1000.
    return ::geteuid() == 0 && uidMap() == "0 0 4294967295";
}

bool inUserNamespace() {
    return ::geteuid() == 0 && !runningAsRoot();
}

void enterMountNamespaceUnlessRoot(char** argv) {
    static const char marker[] = "PICTOSORT_TEST_NAMESPACE";
    // The marker survives the exec, so a rerun that is still not root carries on instead of
    // starting itself again without end.
    if (::geteuid() == 0 || std::getenv(marker))
        return;
    ::setenv(marker, "1", 1);
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return;
    self[n] = 0;
    QList<char*> args{const_cast<char*>("unshare"), const_cast<char*>("--user"), const_cast<char*>("--map-root-user"),
                      const_cast<char*>("--mount"), const_cast<char*>("--"),     self};
    for (int i = 1; argv[i]; ++i)
        args << argv[i];
    args << nullptr;
    ::execvp("unshare", args.data());
    // No unshare, or no user namespaces here: the rows that need a mount say so and are skipped.
}
