#include "filesystem/trash.h"

#include "filesystem/paths.h"
#include "filesystem/pending_file.h"
#include "filesystem/posix_io.h"

#include <QFile>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// Built on POSIX calls rather than QFile::moveToTrash: Qt 6.4 renames the file into the trash first and writes
// its .trashinfo afterwards without checking that write, so a full disk or a crash leaves a file in the trash
// that no trash tool can put back. Here the .trashinfo is written, flushed and checked before the rename.

namespace {

TrashResult trashFailure(TrashStatus status, int error) {
    TrashResult result;
    result.status = status;
    result.errorCode = error;
    result.errorText = errorText(error);
    return result;
}

} // namespace

QByteArray homeTrash() {
    QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    if (!dataHome.startsWith('/')) {
        QByteArray home = qgetenv("HOME");
        if (home.isEmpty()) {
            if (const passwd* pw = ::getpwuid(::getuid()))
                home = pw->pw_dir;
        }
        dataHome = joinPath(home, QByteArrayLiteral(".local/share"));
    }
    return joinPath(dataHome, QByteArrayLiteral("Trash"));
}

namespace {

/// The device of a path that may not exist yet: that of its nearest existing ancestor. A home trash below a
/// regular file thus counts as being on that file's file system, where it then cannot be made.
bool deviceOf(QByteArray path, dev_t& device) {
    struct stat st;
    while (::stat(path.constData(), &st) != 0) {
        if (path == "/" || path.isEmpty())
            return false;
        QByteArray folder, name;
        splitPath(path, folder, name);
        path = folder;
    }
    device = st.st_dev;
    return true;
}

/// A trash folder of our own on a shared volume: made 0700 if missing, and accepted only as a real folder
/// (not a link to one somewhere else) that belongs to us.
bool ownTrashFolder(const QByteArray& path) {
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
        errno = EACCES;
        return false;
    }
    return true;
}

bool hasTrashFolders(const QByteArray& trash) {
    return makeFolders(joinPath(trash, QByteArrayLiteral("files"))) &&
           makeFolders(joinPath(trash, QByteArrayLiteral("info")));
}

/// The mount point of the file system that holds `folder` (a resolved path): the highest ancestor still on
/// the same device.
QByteArray topFolder(QByteArray folder, dev_t device) {
    while (folder != "/") {
        QByteArray parent, name;
        splitPath(folder, parent, name);
        struct stat st;
        if (::stat(parent.constData(), &st) != 0 || st.st_dev != device)
            break;
        folder = parent;
    }
    return folder;
}

/// "IMG_0001.jpg" as the n-th name in the trash: "IMG_0001.2.jpg". A leading dot does not start an
/// extension (".hidden" gives ".hidden.2").
QByteArray numberedName(const QByteArray& name, int n) {
    if (n == 1)
        return name;
    const QByteArray number = '.' + QByteArray::number(n);
    const qsizetype dot = name.lastIndexOf('.');
    if (dot <= 0)
        return name + number;
    return name.left(dot) + number + name.mid(dot);
}

/// The name a file gets in the trash: numberedName(), cut where it is so long that its .trashinfo name
/// would not fit in NAME_MAX (a 255-byte name could not be trashed at all). The cut keeps the number and a
/// short extension and never splits a UTF-8 character; the .trashinfo keeps the whole original path, so a
/// restore puts the file back under its own name.
QByteArray trashNameFor(const QByteArray& name, int n) {
    constexpr qsizetype room = NAME_MAX - qsizetype(sizeof(".trashinfo") - 1);
    const QByteArray numbered = numberedName(name, n);
    if (numbered.size() <= room)
        return numbered;
    const qsizetype dot = name.lastIndexOf('.');
    const QByteArray extension = dot > 0 && name.size() - dot <= 16 ? name.mid(dot) : QByteArray();
    const QByteArray number = n == 1 ? QByteArray() : '.' + QByteArray::number(n);
    const QByteArray stem = name.left(name.size() - extension.size());
    qsizetype keep = room - extension.size() - number.size();
    while (keep > 0 && (static_cast<unsigned char>(stem[keep]) & 0xC0) == 0x80)
        --keep;
    return stem.left(keep) + number + extension;
}

QByteArray deletionDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return QByteArray(text, qsizetype(n));
}

bool isUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

} // namespace

QByteArray trashInfoEncode(const QByteArray& path) {
    static const char hex[] = "0123456789ABCDEF";
    QByteArray encoded;
    encoded.reserve(path.size() * 3);
    for (const char c : path) {
        if (isUnreserved(c) || c == '/') {
            encoded += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0xF];
        }
    }
    return encoded;
}

namespace {

enum class TrashMode { Rename, Link };

/// The trash that takes a file in `realFolder` on device `device`, made if missing, and the path its
/// .trashinfo names the file by. False (errno set) when none can take it.
bool trashFor(const QByteArray& realFolder, const QByteArray& original, dev_t device, QByteArray& trash,
              QByteArray& infoPath) {
    // The home trash takes the files of its own file system; every other file system has its trash at its
    // top, so that a trashed file is only ever renamed or linked, never copied.
    infoPath = original;
    dev_t homeDevice = 0;
    const QByteArray home = homeTrash();
    if (deviceOf(home, homeDevice) && homeDevice == device) {
        trash = home;
        return hasTrashFolders(home);
    }
    const QByteArray top = topFolder(realFolder, device);
    const QByteArray uid = QByteArray::number(::getuid());
    const QByteArray shared = joinPath(top, QByteArrayLiteral(".Trash"));
    struct stat sharedSt;
    // The administrator's shared .Trash is used only when it is a real sticky folder: anything else may be a
    // trap laid by another user.
    if (::lstat(shared.constData(), &sharedSt) == 0 && S_ISDIR(sharedSt.st_mode) && (sharedSt.st_mode & S_ISVTX) &&
        ownTrashFolder(joinPath(shared, uid)) && hasTrashFolders(joinPath(shared, uid))) {
        trash = joinPath(shared, uid);
    } else {
        trash = joinPath(top, ".Trash-" + uid);
        if (!ownTrashFolder(trash) || !hasTrashFolders(trash))
            return false;
    }
    // A volume's trash names its files relative to the volume's top, so they can be restored wherever the
    // volume is mounted next time.
    infoPath = top == "/" ? original.mid(1) : original.mid(top.size() + 1);
    return true;
}

/// A .trashinfo is claimed a moment before its file goes into the trash; a program killed in that moment
/// leaves it without its file. Such a one, of this user and unchanged for a day (no trashing takes that long),
/// is removed so its name can be used again. True when it went.
bool removeOrphanInfo(const QByteArray& infoFile, const QByteArray& trashedFile) {
    constexpr qint64 OrphanAge = 24 * 60 * 60;
    struct stat info, file;
    const bool orphan = ::lstat(trashedFile.constData(), &file) != 0 && errno == ENOENT &&
                        ::lstat(infoFile.constData(), &info) == 0 && S_ISREG(info.st_mode) &&
                        info.st_uid == ::geteuid() && leftoverClock() - qint64(info.st_ctim.tv_sec) > OrphanAge;
    if (orphan && ::unlink(infoFile.constData()) == 0)
        return true;
    errno = EEXIST; // the name stays taken
    return false;
}

/// The .trashinfo's text, written to an unnamed file in the info folder and flushed: linked under its name
/// only when complete, so no crash leaves a partial or orphaned one behind while it is written. False with
/// errno EOPNOTSUPP where the file system has no unnamed files.
bool writeUnnamedInfo(const QByteArray& infoFolder, const QByteArray& info, PendingFile& file) {
    if (!file.createUnnamed(infoFolder))
        return false;
    return writeFully(file.fd(), info.constData(), size_t(info.size()), 0) && ::fsync(file.fd()) == 0;
}

/// Claims `infoFile` with the complete text: the unnamed one linked there, or (without unnamed files) the
/// name made with O_EXCL and written. EEXIST when the name is taken.
bool claimInfo(PendingFile& unnamed, bool haveUnnamed, const QByteArray& infoFile, const QByteArray& info) {
    if (haveUnnamed)
        return unnamed.publish(infoFile);
    // O_EXCL claims the name, so two programs trashing at once never share one.
    FileDescriptor fd(::open(infoFile.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd.isOpen())
        return false;
    if (!writeFully(fd.get(), info.constData(), size_t(info.size()), 0) || ::fsync(fd.get()) != 0 || !fd.close()) {
        const int error = errno;
        ::unlink(infoFile.constData());
        errno = error;
        return false;
    }
    return true;
}

TrashResult trashFile(const QString& path, TrashMode mode) {
    const QByteArray file = nativePath(path);
    QByteArray folder, name;
    splitPath(file, folder, name);
    if (name.isEmpty() || name == "." || name == "..")
        return trashFailure(TrashStatus::Failed, EINVAL);

    struct stat st;
    if (::lstat(file.constData(), &st) != 0)
        return trashFailure(TrashStatus::Failed, errno);
    // Only files are ever deleted here; a folder reached by a path without a name must never go.
    if (S_ISDIR(st.st_mode))
        return trashFailure(TrashStatus::Failed, EISDIR);

    char resolved[PATH_MAX];
    if (!::realpath(folder.constData(), resolved))
        return trashFailure(TrashStatus::Failed, errno);
    const QByteArray realFolder(resolved);
    const QByteArray original = joinPath(realFolder, name);

    QByteArray trash, infoPath;
    if (!trashFor(realFolder, original, st.st_dev, trash, infoPath))
        return trashFailure(TrashStatus::NoTrash, errno);

    const QByteArray info =
        "[Trash Info]\nPath=" + trashInfoEncode(infoPath) + "\nDeletionDate=" + deletionDate() + '\n';
    const QByteArray filesFolder = joinPath(trash, QByteArrayLiteral("files"));
    const QByteArray infoFolder = joinPath(trash, QByteArrayLiteral("info"));
    PendingFile unnamedInfo;
    const bool haveUnnamed = writeUnnamedInfo(infoFolder, info, unnamedInfo);
    if (!haveUnnamed && errno != EOPNOTSUPP)
        return trashFailure(TrashStatus::NoTrash, errno);
    // The .trashinfo, once it has a name, moves on from name to name with a rename (an unnamed file can be
    // linked only once), and goes when no name can be had.
    QByteArray claimed;
    const auto giveUp = [&](TrashStatus status, int error) {
        if (!claimed.isEmpty())
            ::unlink(claimed.constData());
        return trashFailure(status, error);
    };
    for (int n = 1; n <= 10000; ++n) {
        const QByteArray trashName = trashNameFor(name, n);
        const QByteArray infoFile = joinPath(infoFolder, trashName + ".trashinfo");
        const QByteArray trashedFile = joinPath(filesFolder, trashName);
        bool gotName = claimed.isEmpty() ? claimInfo(unnamedInfo, haveUnnamed, infoFile, info)
                                         : renameNoReplace(claimed, infoFile);
        if (!gotName && errno == EEXIST && removeOrphanInfo(infoFile, trashedFile))
            gotName = claimed.isEmpty() ? claimInfo(unnamedInfo, haveUnnamed, infoFile, info)
                                        : renameNoReplace(claimed, infoFile);
        if (!gotName) {
            if (errno == EEXIST)
                continue;
            return giveUp(TrashStatus::NoTrash, errno);
        }
        claimed = infoFile;
        struct stat taken;
        // A file left in the trash without its .trashinfo: keep it, try the next name.
        if (::lstat(trashedFile.constData(), &taken) == 0)
            continue;
        // link() never follows a symbolic link: a link is trashed as the link, as by rename().
        const bool done = mode == TrashMode::Link ? ::link(file.constData(), trashedFile.constData()) == 0
                                                  : renameNoReplace(file, trashedFile);
        if (!done) {
            const int error = errno;
            if (error == EEXIST)
                continue;
            // EXDEV: the trash is on another file system after all (a bind mount); copying into the trash
            // is never done, so this trash cannot take the file.
            return giveUp(error == EXDEV ? TrashStatus::NoTrash : TrashStatus::Failed, error);
        }
        TrashResult result;
        result.trashedFile = decodeName(trashedFile);
        result.infoFile = decodeName(infoFile);
        return result;
    }
    return giveUp(TrashStatus::NoTrash, EEXIST);
}

} // namespace

TrashResult moveToTrash(const QString& path) {
    return trashFile(path, TrashMode::Rename);
}

TrashResult moveShownFileToTrash(const QString& path, const FileIdentity& shown) {
    struct stat checked;
    if (::lstat(nativePath(path).constData(), &checked) != 0)
        return trashFailure(TrashStatus::Failed, errno);
    TrashResult refused;
    refused.status = TrashStatus::NotShownFile;
    if (identifyFile(path) != shown)
        return refused;
    TrashResult r = moveToTrash(path);
    if (!r.ok())
        return r;
    // What went is the entry that was checked, unless a file took the name in between: that one comes back.
    struct stat gone;
    if (::lstat(nativePath(r.trashedFile).constData(), &gone) == 0 && gone.st_dev == checked.st_dev &&
        gone.st_ino == checked.st_ino)
        return r;
    restoreFromTrash(r, path);
    return refused;
}

TrashResult linkIntoTrash(const QString& path) {
    return trashFile(path, TrashMode::Link);
}

bool unlinkFromTrash(const TrashResult& linked) {
    if (!linked.ok() || linked.trashedFile.isEmpty())
        return false;
    if (::unlink(nativePath(linked.trashedFile).constData()) != 0)
        return false;
    ::unlink(nativePath(linked.infoFile).constData());
    return true;
}

bool restoreFromTrash(const TrashResult& trashed, const QString& originalPath) {
    // A default TrashResult says Ok but names nothing: callers that trashed nothing pass one, and an empty
    // name must never reach rename().
    if (!trashed.ok() || trashed.trashedFile.isEmpty() ||
        !renameNoReplace(nativePath(trashed.trashedFile), nativePath(originalPath)))
        return false;
    ::unlink(nativePath(trashed.infoFile).constData());
    return true;
}
