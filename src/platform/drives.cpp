/*
 * Treats the whole file system as one drive, "/", and reports every folder as Ok.
 */
#include "platform/drives.h"

QList<DriveInfo> mountedDrives() { return {DriveInfo{QStringLiteral("/"), true}}; }
QString driveOf(const QString&) { return QStringLiteral("/"); }
FolderOpen checkFolder(const QString&) { return FolderOpen::Ok; }
void setTestDrive(const QString&, bool) {}
void clearTestDrives() {}
