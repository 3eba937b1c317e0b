#include "main_window/browsing.h"

void openDriveWithRetry(DriveList&, DirList&, QWidget*) {}
