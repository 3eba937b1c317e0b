#pragma once

#include <QList>
#include <QString>

/// A drive: on Linux a mounted file system, named by its root path ("/", "/media/usb").
struct DriveInfo {
    QString name;
    bool ready = true;
};

/// How opening a folder or a drive went: unavailable devices are told apart from every other failure.
enum class FolderOpen { Ok, DeviceUnavailable, Failed };

/// The mounted file systems, pseudo file systems left out, sorted by name, with any test drives added.
QList<DriveInfo> mountedDrives();

/// The drive that holds a path: the longest drive name that is a prefix of it.
QString driveOf(const QString& path);

/// Checks that a folder can be opened for listing: Ok, DeviceUnavailable (a test drive not ready, or
/// ENOMEDIUM, ENODEV, ENXIO, EIO, ETIMEDOUT, EHOSTDOWN, ESTALE), or Failed.
FolderOpen checkFolder(const QString& path);

/// How a failed opendir() or open() of a folder counts: DeviceUnavailable for the errors of a device that
/// is missing or does not answer (ENOMEDIUM, ENODEV, ENXIO, EIO, ETIMEDOUT, EHOSTDOWN, ESTALE), else Failed.
FolderOpen folderOpenFromErrno(int error);

/// Test seam: a drive that the drive list shows beside the real ones, whose root is `root` (a real folder),
/// ready or not. Adding it again changes its readiness; clearTestDrives() removes them all.
void setTestDrive(const QString& root, bool ready);
void clearTestDrives();
