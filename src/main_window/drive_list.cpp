#include "main_window/drive_list.h"

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {}
QString DriveList::Drive() const { return currentText(); }
bool DriveList::setDrive(const QString&) { return false; }
void DriveList::Refresh() {}
