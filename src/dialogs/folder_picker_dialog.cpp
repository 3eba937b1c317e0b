#include "dialogs/folder_picker_dialog.h"

#include "dialogs/dialog_support.h"
#include "dialogs/new_folder_dialog.h"
#include "main_window/browsing.h"
#include "main_window/drive_list.h"
#include "main_window/folder_list.h"
#include "platform/geometry.h"
#include "platform/program.h"
#include "resources/icons.h"

#include <QLabel>
#include <QPushButton>
#include <QShortcut>

FolderPickerDialog::FolderPickerDialog(const QString& name, Choice choice, QWidget* parent)
    : QDialog(parent), m_choice(choice) {
    setUpDialog(this, name, tr("Browser"), 2055, 3780, 5550, 3555);

    m_heading = place(new QLabel(tr("Drive/Directory"), this), "driveFolderHeading", twipsRect(120, 120, 1815, 255));
    m_heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_heading->setFont(sansFont(8.25, true));
    fitText(m_heading);
    m_driveList = place(new DriveList(this), "driveList", twipsRect(0, 360, 2055, 315));
    m_driveList->setAccessibleName(tr("Drive"));
    m_heading->setBuddy(m_driveList);
    m_folderList = place(new FolderList(this), "folderList", twipsRect(0, 720, 2055, 2565));
    m_folderList->setAccessibleName(tr("Folders"));
    m_folderList->setAccessibleDescription(
        tr("Right or Ctrl+Down opens the highlighted folder, Left or Backspace its parent."));
    m_okButton = dialogButton(this, "okButton", tr("&OK"), twipsRect(120, 3360, 735, 375), true);
    m_cancelButton = dialogButton(this, "cancelButton", tr("&Cancel"), twipsRect(1200, 3360, 735, 375));
    // In the gap between OK and Cancel, so every control of the picker keeps its place. Out of the focus order,
    // which stays that of the picker without it; the keys reach it instead.
    m_newFolderButton = dialogButton(this, "newFolderButton", QString(), twipsRect(885, 3375, 285, 345));
    m_newFolderButton->setIcon(newFolderIcon());
    m_newFolderButton->setIconSize(QSize(twips(210), twips(210)));
    m_newFolderButton->setToolTip(tr("New Folder (Ctrl+Shift+N)"));
    m_newFolderButton->setAccessibleName(tr("New Folder"));
    m_newFolderButton->setAccessibleDescription(tr("Makes a folder in the opened one (Ctrl+Shift+N)"));
    m_newFolderButton->setFocusPolicy(Qt::NoFocus);
    m_newFolderButton->setAutoDefault(false);
    auto* newFolderKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), this);

    // Each picker starts where the process is, like the main window's lists.
    m_folderList->setPath(currentFolder());

    QWidget::setTabOrder(m_folderList, m_driveList);
    QWidget::setTabOrder(m_driveList, m_okButton);
    QWidget::setTabOrder(m_okButton, m_cancelButton);
    m_folderList->setFocus();

    connect(m_okButton, &QPushButton::clicked, this, &FolderPickerDialog::chooseFolder);
    connect(m_cancelButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_driveList, &DriveList::changed, this, &FolderPickerDialog::openSelectedDrive);
    connect(m_newFolderButton, &QPushButton::clicked, this, &FolderPickerDialog::askNewFolder);
    connect(newFolderKey, &QShortcut::activated, this, &FolderPickerDialog::askNewFolder);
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

void FolderPickerDialog::askNewFolder() {
    auto* ask = new NewFolderDialog(m_folderList->path(), this);
    ask->setAttribute(Qt::WA_DeleteOnClose);
    connect(ask, &NewFolderDialog::folderMade, this, [this](const QString& folder) {
        // Opened, the new folder is also the highlighted entry: OK takes it whichever folder it takes.
        m_folderList->setPath(folder);
        m_folderList->setFocus();
    });
    // Modal to the picker alone: the folder it is made in stays the one shown, and the main window stays usable.
    ask->open();
}
