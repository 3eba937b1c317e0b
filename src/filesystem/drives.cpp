#include "filesystem/drives.h"

#include <QDir>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <dirent.h>

namespace {
QList<DriveInfo>& testDrives() {
    static QList<DriveInfo> drives;
    return drives;
}

// Qt already leaves out most kernel file systems; this list keeps them out should a Qt version list them.
bool isPseudoFileSystem(const QByteArray& type) {
    static const QList<QByteArray> pseudo{"proc",       "sysfs",    "cgroup",   "cgroup2", "devpts",     "devtmpfs",
                                          "securityfs", "debugfs",  "tracefs",  "pstore",  "bpf",        "mqueue",
                                          "hugetlbfs",  "configfs", "fusectl",  "autofs",  "rpc_pipefs", "binfmt_misc",
                                          "efivarfs",   "nsfs",     "selinuxfs"};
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
} // namespace

QList<DriveInfo> mountedDrives() {
    QList<DriveInfo> drives;
    auto add = [&drives](const DriveInfo& drive) {
        auto same = [&drive](const DriveInfo& d) { return d.name == drive.name; };
        auto it = std::find_if(drives.begin(), drives.end(), same);
        if (it == drives.end())
            drives.append(drive);
        else
            *it = drive;
    };
    add(DriveInfo{QStringLiteral("/"), true});
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& v : volumes) {
        const QString root = QDir::cleanPath(v.rootPath());
        if (!v.isValid() || root.isEmpty() || isPseudoFileSystem(v.fileSystemType()))
            continue;
        const bool inMemory = v.fileSystemType() == "tmpfs";
        if (inMemory && isSystemMount(root))
            continue;
        // Containers bind single files (/etc/hosts) as mounts; only folders can be browsed.
        if (!QFileInfo(root).isDir())
            continue;
        add(DriveInfo{root, v.isReady()});
    }
    for (const DriveInfo& d : testDrives())
        add(d);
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
    DIR* dir = opendir(QFile::encodeName(clean).constData());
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
