#pragma once

class FolderList;
class DriveList;
class QWidget;

/// Opens the drive list's selected drive in a directory list, asking "Drive not ready!" (Retry/Cancel)
/// while the device is unavailable. Cancel leaves the directory list on the folder it showed and the drive
/// list on the picked drive; any other failure changes nothing, silently. Every window with a drive list
/// runs this when a drive is picked.
void openDriveWithRetry(DriveList& drives, FolderList& folders, QWidget* parent);
