#include "main_window/drive_list.h"

#include "filesystem/drives.h"
#include "platform/program.h"
#include "platform/solid_buttons.h"

#include <QAbstractItemView>
#include <QDir>

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    useSolidFace(this);
    // On Linux Qt names a drop-down list by its current entry (the drive); its open list has a name of its own.
    view()->setAccessibleName(tr("Drives"));
    fill(driveOf(currentFolder()));
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            emit changed();
    });
}

QString DriveList::drive() const {
    return currentData().toString();
}

bool DriveList::setDrive(const QString& name) {
    const int row = findData(QDir::cleanPath(name));
    if (row < 0)
        return false;
    setCurrentIndex(row);
    return true;
}

void DriveList::reload() {
    recheckMountTable();
    const QString before = drive();
    fill(before);
    // The selected drive went away (a medium was taken out): the drive that now holds its place is shown.
    if (drive() != before)
        emit changed();
}

void DriveList::fill(const QString& selected) {
    m_filling = true;
    clear();
    const QList<DriveInfo> drives = mountedDrives();
    for (const DriveInfo& d : drives)
        addItem(QDir::toNativeSeparators(d.name), d.name);
    int row = findData(selected);
    if (row < 0 && !selected.isEmpty())
        row = findData(driveOf(selected));
    setCurrentIndex(row < 0 ? 0 : row);
    m_filling = false;
}
