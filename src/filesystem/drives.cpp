#include "filesystem/drives.h"

#include "filesystem/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {
QList<DriveInfo>& testDrives() {
    static QList<DriveInfo> drives;
    return drives;
}

// The kernel's file systems that hold no user files. Most of them also have no size, which leaves them out
// anyway; this list keeps them out should one report a size.
bool isPseudoFileSystem(const QByteArray& type) {
    static const QList<QByteArray> pseudo{"proc",       "sysfs",    "cgroup",    "cgroup2", "devpts",     "devtmpfs",
                                          "securityfs", "debugfs",  "tracefs",   "pstore",  "bpf",        "mqueue",
                                          "hugetlbfs",  "configfs", "fusectl",   "autofs",  "rpc_pipefs", "binfmt_misc",
                                          "efivarfs",   "nsfs",     "selinuxfs", "rootfs"};
    return pseudo.contains(type);
}

// Memory file systems under these roots hold the system's run-time state, not the user's files.
bool isSystemMount(const QString& root) {
    for (const char* top : {"/proc", "/sys", "/dev", "/run"}) {
        const QString prefix = QLatin1String(top);
        if (root == prefix || root.startsWith(prefix + u'/'))
            return true;
    }
    return false;
}

bool isInside(const QString& path, const QString& root) {
    if (root == QLatin1String("/"))
        return path.startsWith(u'/');
    return path == root || path.startsWith(root + u'/');
}

const DriveInfo* testDriveOf(const QString& path) {
    const DriveInfo* best = nullptr;
    for (const DriveInfo& d : testDrives())
        if (isInside(path, d.name) && (!best || d.name.size() > best->name.size()))
            best = &d;
    return best;
}

// The drives as last worked out from the mount table, and what tells whether the table changed since.
struct MountCache {
    QMutex mutex;
    QString path;              // the table read; empty for the process's own
    int fd = -1;               // kept open: the kernel flags a change on the open file
    bool flagsChanges = false; // the kernel's table, whose changes poll() reports
    bool valid = false;
    bool recheck = false; // read the table on the next call even without the kernel's flag
    QByteArray table;     // its content when the drives were worked out
    QList<DriveInfo> drives;
    int reads = 0;

    ~MountCache() {
        if (fd >= 0)
            ::close(fd);
    }
};

MountCache& mountCache() {
    static MountCache cache;
    return cache;
}

bool readWhole(int fd, QByteArray& content) {
    content.clear();
    if (::lseek(fd, 0, SEEK_SET) < 0)
        return false;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        content.append(buffer, n);
    }
}

// The kernel marks the open mount table with POLLPRI (and POLLERR) after a mount or an unmount, once per
// change: poll() itself takes the mark off again.
bool flaggedAsChanged(int fd) {
    pollfd watched{fd, POLLPRI, 0};
    int result;
    do
        result = ::poll(&watched, 1, 0);
    while (result < 0 && errno == EINTR);
    // A poll that fails says nothing: the table is read again to be sure.
    return result != 0;
}

// The mount table escapes a blank, a tab, a line break and a backslash in a path as three octal digits.
QByteArray unescapeMountPath(const QByteArray& field) {
    const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    QByteArray path;
    path.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) && isOctal(field[i + 2]) &&
            isOctal(field[i + 3])) {
            path.append(char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
            i += 3;
            continue;
        }
        path.append(field[i]);
    }
    return path;
}

// Whether a mount is a drive to show, as Qt's QStorageInfo::mountedVolumes() chooses them (nothing mounted in
// /dev, /proc, /sys, /var/run or /var/lock, and only file systems that have a size), less the kernel's own
// file systems and the system's run-time memory file systems.
bool isDrive(const QString& root, const QByteArray& type) {
    for (const char* special : {"/dev", "/proc", "/sys", "/var/run", "/var/lock"}) {
        const QString prefix = QLatin1String(special);
        if (root == prefix || root.startsWith(prefix + u'/'))
            return false;
    }
    if (isPseudoFileSystem(type) || (type == "tmpfs" && isSystemMount(root)))
        return false;
    // Containers bind single files (/etc/hosts) as mounts; only folders can be browsed.
    if (!QFileInfo(root).isDir())
        return false;
    struct statvfs fs {};
    int result;
    do
        result = ::statvfs(encodeName(root).constData(), &fs);
    while (result < 0 && errno == EINTR);
    return result == 0 && (root == QLatin1String("/") || fs.f_blocks * fs.f_frsize > 0);
}

void addDrive(QList<DriveInfo>& drives, const DriveInfo& drive) {
    auto same = [&drive](const DriveInfo& d) { return d.name == drive.name; };
    auto it = std::find_if(drives.begin(), drives.end(), same);
    if (it == drives.end())
        drives.append(drive);
    else
        *it = drive;
}

// One line per mount: ID, parent ID, device, root, mount point, options, optional fields, "-", type, source and
// the file system's options, separated by blanks.
QList<DriveInfo> drivesFromMountTable(const QByteArray& table) {
    QList<DriveInfo> drives{DriveInfo{QStringLiteral("/"), true}};
    for (const QByteArray& line : table.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf(QByteArray("-"), 6);
        if (dash < 0 || dash + 1 >= fields.size())
            continue;
        const QString root = QDir::cleanPath(decodeName(unescapeMountPath(fields[4])));
        if (root.startsWith(u'/') && isDrive(root, fields[dash + 1]))
            addDrive(drives, DriveInfo{root, true});
    }
    return drives;
}

// Brings the cache up to date with the mount table: reads it when it may have changed and works the drives
// out again when it did. With m_mutex held.
void refresh(MountCache& cache) {
    if (cache.fd < 0) {
        const QByteArray file =
            cache.path.isEmpty() ? QByteArrayLiteral("/proc/self/mountinfo") : encodeName(cache.path);
        cache.fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
        cache.valid = false;
        struct statfs fs {};
        cache.flagsChanges = cache.fd >= 0 && ::fstatfs(cache.fd, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
    }
    if (cache.fd < 0) {
        // No mount table (no /proc mounted): the root is the one drive known. The table is looked for again
        // on the next call.
        cache.drives = {DriveInfo{QStringLiteral("/"), true}};
        return;
    }
    if (cache.valid && cache.flagsChanges && !cache.recheck && !flaggedAsChanged(cache.fd))
        return;
    cache.recheck = false;
    QByteArray table;
    if (!readWhole(cache.fd, table)) {
        // The drives known stay; the table is opened afresh on the next call.
        ::close(cache.fd);
        cache.fd = -1;
        if (!cache.valid)
            cache.drives = {DriveInfo{QStringLiteral("/"), true}};
        return;
    }
    if (cache.valid && table == cache.table)
        return;
    cache.drives = drivesFromMountTable(table);
    cache.table = std::move(table);
    cache.valid = true;
    ++cache.reads;
}
} // namespace

QList<DriveInfo> mountedDrives() {
    MountCache& cache = mountCache();
    QList<DriveInfo> drives;
    {
        QMutexLocker lock(&cache.mutex);
        refresh(cache);
        drives = cache.drives;
    }
    for (const DriveInfo& d : testDrives())
        addDrive(drives, d);
    std::sort(drives.begin(), drives.end(), [](const DriveInfo& a, const DriveInfo& b) { return a.name < b.name; });
    return drives;
}

QString driveOf(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    QString best = QStringLiteral("/");
    const QList<DriveInfo> drives = mountedDrives();
    for (const DriveInfo& d : drives)
        if (isInside(clean, d.name) && d.name.size() > best.size())
            best = d.name;
    return best;
}

FolderOpen folderOpenFromErrno(int error) {
    switch (error) {
    case ENOMEDIUM:
    case ENODEV:
    case ENXIO:
    case EIO:
    case ETIMEDOUT:
    case EHOSTDOWN:
    case ESTALE:
        return FolderOpen::DeviceUnavailable;
    default:
        return FolderOpen::Failed;
    }
}

FolderOpen checkFolder(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    if (const DriveInfo* test = testDriveOf(clean); test && !test->ready)
        return FolderOpen::DeviceUnavailable;
    DIR* dir = opendir(encodeName(clean).constData());
    if (!dir)
        return folderOpenFromErrno(errno);
    closedir(dir);
    return FolderOpen::Ok;
}

void setTestDrive(const QString& root, bool ready) {
    const QString clean = QDir::cleanPath(root);
    for (DriveInfo& d : testDrives())
        if (d.name == clean) {
            d.ready = ready;
            return;
        }
    testDrives().append(DriveInfo{clean, ready});
}

void clearTestDrives() {
    testDrives().clear();
}

void recheckMountTable() {
    MountCache& cache = mountCache();
    QMutexLocker lock(&cache.mutex);
    cache.recheck = true;
}

void setMountTableFile(const QString& path) {
    MountCache& cache = mountCache();
    QMutexLocker lock(&cache.mutex);
    if (cache.fd >= 0)
        ::close(cache.fd);
    cache.fd = -1;
    cache.path = path;
    cache.valid = false;
}

int mountTableReads() {
    MountCache& cache = mountCache();
    QMutexLocker lock(&cache.mutex);
    return cache.reads;
}
