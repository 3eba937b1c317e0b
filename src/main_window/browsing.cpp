/*
 * Opens the selected drive in a loop that ends on success, on a failure other than an unavailable
 * device, or when the user declines to retry.
 */
#include "main_window/browsing.h"

#include "main_window/drive_list.h"
#include "main_window/folder_list.h"
#include "platform/message_box.h"

#include <QCoreApplication>

void openDriveWithRetry(DriveList& drives, FolderList& folders, QWidget* parent) {
    for (;;) {
        // The selected drive is asked for anew on each try.
        const FolderOpen opened = folders.setPath(drives.drive());
        if (opened != FolderOpen::DeviceUnavailable)
            return;
        const MessageAnswer answer = messageBox(QCoreApplication::translate("Browsing", "Drive not ready!"),
                                                MessageIcon::None, MessageButtons::RetryCancel, parent);
        if (answer != MessageAnswer::Retry)
            return;
    }
}
