#include "registry/targets_location.h"

#include "filesystem/paths.h"
#include "filesystem/safe_save.h"
#include "registry/targets_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

/// Writable as the OS decides for this process (access(2)): a read-only mount says no even to root.
bool isWritable(const QString& path) {
    return QFileInfo(path).isWritable();
}

/// Copies the file beside the program to the per-user file. The copy goes through the safe save, so a copy
/// cut short (a full disk) never becomes the per-user file that every later start would trust.
QString copyTargetsFile(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(from), source.errorString());
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(from), source.errorString());

    const QString folder = QFileInfo(to).absolutePath();
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("%1: could not create the folder").arg(QDir::toNativeSeparators(folder));
    const SaveResult saved = saveFileSafely(to, bytes);
    if (!saved.ok)
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(to), saved.error);
    return QString();
}

} // namespace

QString perUserTargetsFilePath() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return joinPath(joinPath(config, QStringLiteral("pictosort")), QStringLiteral("targets.ini"));
}

TargetsLocation locateTargetsFile(const QString& programFolder) {
    TargetsLocation location;
    const QString beside = targetsFilePath(programFolder);
    const QFileInfo besideInfo(beside);
    if (isWritable(programFolder) || (besideInfo.exists() && isWritable(beside))) {
        location.path = beside;
        location.loadPath = beside;
        return location;
    }

    location.perUser = true;
    location.path = perUserTargetsFilePath();
    location.loadPath = location.path;
    // The folder is made now, so the first save has somewhere to go even when nothing is copied into it; a
    // folder that cannot be made shows as the save's failure, with the file named.
    QDir().mkpath(QFileInfo(location.path).absolutePath());
    // Only a regular file is copied: a pipe or device of that name would block the start or never end.
    if (QFileInfo::exists(location.path) || !besideInfo.isFile() || !besideInfo.isReadable())
        return location;
    location.copyError = copyTargetsFile(beside, location.path);
    if (location.copyError.isEmpty()) {
        location.copy = TargetsLocation::Copy::Copied;
    } else {
        location.copy = TargetsLocation::Copy::Failed;
        location.loadPath = beside;
    }
    return location;
}
