/*
 * Checks for folders and makes them with stat() and mkdir(), on paths that encodeName() has turned
 * into the OS's bytes. A failure carries the errno value and its text, success a default result
 * with code 0. An empty path is refused with ENOENT before any mkdir().
 */
#include "filesystem/folders.h"

#include "filesystem/paths.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {
MakeFolderResult failed(int error) {
    return {error, QString::fromLocal8Bit(std::strerror(error))};
}
} // namespace

bool folderIsMissing(const QString& folder) {
    struct stat st {};
    if (::stat(encodeName(folder).constData(), &st) == 0)
        return false;
    // stat() follows links, so a link to nowhere counts as missing too.
    return errno == ENOENT || errno == ENOTDIR;
}

MakeFolderResult makeFolders(const QString& folder) {
    const QByteArray path = encodeName(folder);
    if (path.isEmpty())
        return failed(ENOENT);
    // Each folder on the way, from the first one down: "/a/b/c" makes "/a", "/a/b", "/a/b/c".
    for (qsizetype end = 1; end <= path.size(); ++end) {
        if (end < path.size() && path.at(end) != '/')
            continue;
        // A cut right after a separator adds no name: "/a//b/" makes "/a" at 2 and "/a//b" at 5,
        // and skips 6.
        if (path.at(end - 1) == '/')
            continue;
        const QByteArray step = path.left(end);
        if (::mkdir(step.constData(), 0777) == 0)
            continue;
        const int error = errno;
        if (error != EEXIST)
            return failed(error);
        struct stat st {};
        if (::stat(step.constData(), &st) != 0)
            return failed(EEXIST); // taken by a link to nowhere
        if (!S_ISDIR(st.st_mode))
            return failed(ENOTDIR);
    }
    return {};
}

MakeFolderResult makeFolder(const QString& folder) {
    const QByteArray path = encodeName(folder);
    if (path.isEmpty())
        return failed(ENOENT);
    if (::mkdir(path.constData(), 0777) != 0)
        return failed(errno);
    return {};
}
