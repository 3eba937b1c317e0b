#include "dialogs/folder_picker_dialog.h"

#include "dialogs/dialog_support.h"
#include "main_window/browsing.h"
#include "main_window/drive_list.h"
#include "main_window/folder_list.h"
#include "platform/geometry.h"
#include "platform/program.h"

#include <QLabel>
#include <QPushButton>

FolderPickerDialog::FolderPickerDialog(const QString& name, Choice choice, QWidget* parent)
    : QDialog(parent), m_choice(choice) {
    setUpDialog(this, name, QStringLiteral("Browser"), 2055, 3780, 5550, 3555);

    m_heading = place(new QLabel(QStringLiteral("Drive/Directory"), this), "driveFolderHeading",
                      twipsRect(120, 120, 1815, 255));
    m_heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_heading->setFont(sansFont(8.25, true));
    fitText(m_heading);
    m_driveList = place(new DriveList(this), "driveList", twipsRect(0, 360, 2055, 315));
    m_folderList = place(new FolderList(this), "folderList", twipsRect(0, 720, 2055, 2565));
    m_okButton = dialogButton(this, "okButton", QStringLiteral("OK"), twipsRect(120, 3360, 735, 375), true);
    m_cancelButton = dialogButton(this, "cancelButton", QStringLiteral("Cancel"), twipsRect(1200, 3360, 735, 375));

    // Each picker starts where the process is, like the main window's lists.
    m_folderList->setPath(currentFolder());

    QWidget::setTabOrder(m_folderList, m_driveList);
    QWidget::setTabOrder(m_driveList, m_okButton);
    QWidget::setTabOrder(m_okButton, m_cancelButton);
    m_folderList->setFocus();

    connect(m_okButton, &QPushButton::clicked, this, &FolderPickerDialog::chooseFolder);
    connect(m_cancelButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_driveList, &DriveList::changed, this, &FolderPickerDialog::openSelectedDrive);
}

void FolderPickerDialog::chooseFolder() {
    const QString folder = m_choice == Choice::HighlightedEntry ? m_folderList->entryPath(m_folderList->currentRow())
                                                                : m_folderList->path();
    if (!acceptTargetText(folder, this))
        return;
    emit folderChosen(folder);
    close();
}

void FolderPickerDialog::openSelectedDrive() {
    openDriveWithRetry(*m_driveList, *m_folderList, this);
}
