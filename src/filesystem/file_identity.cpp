/*
 * Turns what stat() and lstat() report of a file into a value that can be compared, and that value
 * into text and back. Both lookups fill it through fromStat(), but they differ in whether they
 * follow a symbolic link and in how they report failure.
 */
#include "filesystem/file_identity.h"

#include "filesystem/posix_io.h"

#include <QStringList>
#include <sys/stat.h>

FileIdentity FileIdentity::fromStat(const struct stat& st) {
    FileIdentity identity;
    identity.device = quint64(st.st_dev);
    identity.inode = quint64(st.st_ino);
    identity.size = qint64(st.st_size);
    identity.mtimeSec = qint64(st.st_mtim.tv_sec);
    identity.mtimeNsec = qint64(st.st_mtim.tv_nsec);
    identity.ctimeSec = qint64(st.st_ctim.tv_sec);
    identity.ctimeNsec = qint64(st.st_ctim.tv_nsec);
    return identity;
}

FileIdentity FileIdentity::of(const QString& path) {
    struct stat st;
    // lstat() describes a link itself, where identifyFile() describes its target. Whatever makes
    // the call fail, the result is the default identity, invalid by its size of -1.
    if (path.isEmpty() || ::lstat(nativePath(path).constData(), &st) != 0)
        return FileIdentity();
    return fromStat(st);
}

QString FileIdentity::toText() const {
    if (!isValid())
        return QString();
    return QString::number(device) + u':' + QString::number(inode) + u':' + QString::number(size) + u':' +
           QString::number(mtimeSec) + u':' + QString::number(mtimeNsec);
}

FileIdentity FileIdentity::fromText(const QString& text) {
    const QStringList parts = text.split(u':');
    FileIdentity identity;
    // An empty text, which toText() gives for an invalid identity, splits into one part and so
    // comes back invalid.
    if (parts.size() != 5)
        return identity;
    bool ok[5];
    identity.device = parts[0].toULongLong(&ok[0]);
    identity.inode = parts[1].toULongLong(&ok[1]);
    identity.size = parts[2].toLongLong(&ok[2]);
    identity.mtimeSec = parts[3].toLongLong(&ok[3]);
    identity.mtimeNsec = parts[4].toLongLong(&ok[4]);
    // One unreadable number discards the others too, so no half-filled identity gets out.
    for (const bool b : ok)
        if (!b)
            return FileIdentity();
    return identity;
}

std::optional<FileIdentity> identifyFile(const QString& path) {
    struct stat st;
    if (::stat(nativePath(path).constData(), &st) != 0)
        return std::nullopt;
    return FileIdentity::fromStat(st);
}
