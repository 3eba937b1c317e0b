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

/// The mounted file systems, pseudo file systems left out, sorted by name, with any test drives added. The
/// mount table is read once and again only after it changed: the kernel flags /proc/self/mountinfo when a file
/// system is mounted or unmounted, and asking whether it did costs one poll(), so this can be called on every
/// folder change. Working the drives out asks each mounted file system for its size (statfs), which a hung
/// network mount would not answer; that happens at the first call and after a mount change only.
QList<DriveInfo> mountedDrives();

/// Makes the next mountedDrives() read the mount table and compare it with the last read even though the kernel
/// flagged no change (Refresh does, should a kernel not flag changes). Reading the table asks no file system
/// anything; the drives are worked out again only when it differs.
void recheckMountTable();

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

/// Test seam: reads the mount table from `path`, a file in the format of /proc/self/mountinfo, instead of the
/// process's own; an empty path goes back to it. A plain file cannot flag a change, so its content is compared
/// with the last read on each call.
void setMountTableFile(const QString& path);
/// How many times the drives have been worked out from the mount table since the program started (tests).
int mountTableReads();
