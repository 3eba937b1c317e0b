#include "history/history_files.h"

#include "filesystem/paths.h"
#include "filesystem/posix_io.h"
#include "filesystem/trash.h"

#include <QFile>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

bool sameBytes(const QString& a, const QString& b) {
    FileDescriptor fa(::open(nativePath(a).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    FileDescriptor fb(::open(nativePath(b).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat sa, sb;
    if (!fa.isOpen() || !fb.isOpen() || ::fstat(fa.get(), &sa) != 0 || ::fstat(fb.get(), &sb) != 0 ||
        !S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode) || sa.st_size != sb.st_size)
        return false;
    constexpr size_t BufferSize = 256 * 1024;
    std::unique_ptr<char[]> bufferA(new char[BufferSize]), bufferB(new char[BufferSize]);
    for (off_t offset = 0; offset < sa.st_size;) {
        const ssize_t n = readFully(fa.get(), bufferA.get(), BufferSize, offset);
        if (n <= 0 || readFully(fb.get(), bufferB.get(), size_t(n), offset) != n ||
            std::memcmp(bufferA.get(), bufferB.get(), size_t(n)) != 0)
            return false;
        offset += n;
    }
    return true;
}

QString trashInfoFor(const QString& trashedFile) {
    const qsizetype slash = trashedFile.lastIndexOf(u'/');
    const QString filesFolder = trashedFile.left(slash);
    const QString trash = filesFolder.left(filesFolder.lastIndexOf(u'/'));
    return trash + QStringLiteral("/info/") + trashedFile.mid(slash + 1) + QStringLiteral(".trashinfo");
}

namespace {

/// The trash folders moveToTrash() may have chosen for a file from `folder`: the home trash, and the two
/// kinds of trash at the top of the folder's file system. Which one it was is not needed: the file is
/// looked for in each by its inode, which no other file shares.
QStringList trashFoldersFor(const QString& folder) {
    QStringList folders;
    folders.append(decodeName(homeTrash()));

    QByteArray top = nativePath(folder);
    struct stat st;
    while (::stat(top.constData(), &st) != 0) {
        if (top == "/" || top.isEmpty())
            return folders;
        QByteArray parent, name;
        splitPath(top, parent, name);
        top = parent;
    }
    while (top != "/") {
        QByteArray parent, name;
        splitPath(top, parent, name);
        struct stat up;
        if (::stat(parent.constData(), &up) != 0 || up.st_dev != st.st_dev)
            break;
        top = parent;
    }
    const QByteArray uid = QByteArray::number(::getuid());
    folders.append(decodeName(joinPath(joinPath(top, QByteArrayLiteral(".Trash")), uid)));
    folders.append(decodeName(joinPath(top, ".Trash-" + uid)));
    return folders;
}

} // namespace

QString findInTrash(const FileIdentity& identity, const QString& originalPath) {
    if (!identity.isValid())
        return QString();
    const qsizetype slash = originalPath.lastIndexOf(u'/');
    const QString folder = slash <= 0 ? QStringLiteral("/") : originalPath.left(slash);
    for (const QString& trash : trashFoldersFor(folder)) {
        const QByteArray files = nativePath(joinPath(trash, QStringLiteral("files")));
        DIR* dir = ::opendir(files.constData());
        if (!dir)
            continue;
        QString found;
        // Every entry is looked at with lstat(): readdir's d_ino is not the inode on every file system (an
        // overlay's lower layer gives another number).
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray path = joinPath(files, QByteArray(entry->d_name));
            if (FileIdentity::of(decodeName(path)).sameInode(identity)) {
                found = decodeName(path);
                break;
            }
        }
        ::closedir(dir);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

bool removeFile(const QString& path) {
    return ::unlink(nativePath(path).constData()) == 0;
}
