#include "main_window/browsing.h"

#include "main_window/dir_list.h"
#include "main_window/drive_list.h"
#include "platform/message_box.h"

void openDriveWithRetry(DriveList& drives, DirList& folders, QWidget* parent) {
    for (;;) {
        const FolderOpen opened = folders.setPath(drives.Drive());
        if (opened != FolderOpen::DeviceUnavailable)
            return;
        const MessageAnswer answer =
            messageBox(QStringLiteral("Drive not ready!"), MessageIcon::None, MessageButtons::RetryCancel, parent);
        if (answer != MessageAnswer::Retry)
            return;
    }
}
