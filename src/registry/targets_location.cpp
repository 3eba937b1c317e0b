#include "registry/targets_location.h"

#include "filesystem/paths.h"
#include "filesystem/posix_io.h"
#include "registry/targets_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

QString osReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

/// A folder that could not be made, and the OS's words for why; both empty when nothing failed.
struct FolderFailure {
    QString folder;
    QString reason;
    bool failed() const { return !reason.isEmpty(); }
};

/// Makes a folder and the missing folders above it. QDir::mkpath() only says that it failed, not why.
FolderFailure makeFolders(const QString& folder) {
    if (::makeFolders(encodeName(folder)))
        return {};
    return {folder, osReason(errno)};
}

/// Where the copy of the targets file failed, and the OS's words for why; both empty when it did not.
struct CopyFailure {
    QString file;
    QString reason;
};

/// Copies the file beside the program to the per-user file. The copy goes through the safe save, so a copy
/// cut short (a full disk) never becomes the per-user file that every later start would trust.
CopyFailure copyTargetsFile(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return {from, source.errorString()};
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return {from, source.errorString()};

    const FolderFailure folder = makeFolders(QFileInfo(to).absolutePath());
    if (folder.failed())
        return {folder.folder, folder.reason};
    const SaveResult saved = saveFileSafely(to, bytes);
    if (!saved.ok)
        return {to, saved.error};
    return {};
}

/// Whether the program in `programFolder` is installed under a prefix: the prefix's share/pictosort is there
/// beside its bin folder. Such a program is one of the system's, whoever runs it; root could write into
/// /usr/local/bin, but a targets file there would be everyone's and would outlive the package.
bool installedUnderPrefix(const QString& programFolder) {
    struct stat status {};
    const QByteArray shared = encodeName(programFolder + QStringLiteral("/../share/pictosort"));
    return ::stat(shared.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

QString perUserTargetsFilePath() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        return QString();
    return joinPath(joinPath(config, QStringLiteral("pictosort")), QStringLiteral("targets.ini"));
}

TargetsLocation locateTargetsFile(const QString& programFolder) {
    TargetsLocation location;
    const QString beside = targetsFilePath(programFolder);
    const QString perUser = perUserTargetsFilePath();
    // Writable as the OS decides for this process (access(2)): a read-only mount says no even to root. With
    // no configuration folder at all (no home), the file beside the program is all there is. An installed
    // program always keeps the user's own file; only a portable copy or a build keeps its file beside it.
    if ((!installedUnderPrefix(programFolder) && QFileInfo(programFolder).isWritable()) || perUser.isEmpty()) {
        location.path = beside;
        location.loadPath = beside;
        return location;
    }

    location.perUser = true;
    location.path = perUser;
    location.loadPath = perUser;
    // Only a regular file is copied: a pipe or device of that name would block the start or never end. Even
    // an empty per-user file is the user's (a table emptied and saved), so an existing one is never replaced.
    const QFileInfo besideInfo(beside);
    if (QFileInfo(perUser).exists() || !besideInfo.isFile() || !besideInfo.isReadable())
        return location;
    const CopyFailure failure = copyTargetsFile(beside, perUser);
    location.copyFailedAt = failure.file;
    location.copyReason = failure.reason;
    if (failure.reason.isEmpty()) {
        location.copy = TargetsLocation::Copy::Copied;
    } else {
        location.copy = TargetsLocation::Copy::Failed;
        location.loadPath = beside;
    }
    return location;
}

TargetsSaveResult saveTargets(TargetTable& table, const TargetsLocation& location, TargetsOverwrite overwrite) {
    if (location.perUser) {
        // Only the reason is passed on: the message that shows it names the targets file already.
        const FolderFailure folder = makeFolders(QFileInfo(location.path).absolutePath());
        if (folder.failed()) {
            TargetsSaveResult failed;
            failed.ok = false;
            failed.error = folder.reason;
            return failed;
        }
    }
    return saveTargets(table, location.path, overwrite);
}
