#include "dialogs/edit_target_dialog.h"

#include "dialogs/dialog_support.h"
#include "dialogs/folder_picker_dialog.h"
#include "filesystem/folders.h"
#include "main_window/main_window.h"
#include "platform/geometry.h"
#include "platform/message_box.h"
#include "platform/windows.h"
#include "registry/program_state.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString EditTargetDialogName = QStringLiteral("editTargetDialog");
const QString EditTargetFolderPicker = QStringLiteral("editTargetFolderPicker");
} // namespace

EditTargetDialog::EditTargetDialog(MainWindow* window) : m_window(window) {
    setUpDialog(this, EditTargetDialogName, tr("Edit Target"), 5070, 1110, 3945, 4935);

    m_nameLabel = place(new QLabel(tr("Target Name:"), this), "nameLabel", twipsRect(45, 225, 1005, 330));
    m_nameLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    fitText(m_nameLabel);
    m_nameEdit = place(new QLineEdit(this), "nameEdit", twipsRect(1125, 180, 2220, 330));
    m_nameEdit->setAccessibleName(tr("Target name"));
    m_folderLabel = place(new QLabel(tr("Target Dir:"), this), "folderLabel", twipsRect(180, 675, 870, 330));
    m_folderLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    fitText(m_folderLabel);
    m_folderEdit = place(new QLineEdit(this), "folderEdit", twipsRect(1125, 630, 2220, 330));
    m_folderEdit->setAccessibleName(tr("Target folder"));
    m_folderEdit->setAccessibleDescription(tr("Type a folder, or choose one with Browse."));
    m_okButton = dialogButton(this, "okButton", tr("&OK"), twipsRect(4230, 180, 735, 330), true);
    m_cancelButton = dialogButton(this, "cancelButton", tr("&Cancel"), twipsRect(4230, 630, 735, 330));
    m_browseButton = dialogButton(this, "browseButton", tr("&Browse"), twipsRect(3420, 630, 735, 330));

    QWidget::setTabOrder(m_nameEdit, m_folderEdit);
    QWidget::setTabOrder(m_folderEdit, m_cancelButton);
    QWidget::setTabOrder(m_cancelButton, m_okButton);
    QWidget::setTabOrder(m_okButton, m_browseButton);
    m_nameEdit->setFocus();

    connect(m_okButton, &QPushButton::clicked, this, &EditTargetDialog::storeTarget);
    connect(m_cancelButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_browseButton, &QPushButton::clicked, this, &EditTargetDialog::browseForFolder);

    showSelectedTarget();
}

void EditTargetDialog::setFolder(const QString& folder) {
    m_folderEdit->setText(folder);
}

void EditTargetDialog::showSelectedTarget() {
    if (!m_window)
        return;
    const TargetTable& targets = m_window->state().targets;
    const int row = targets.selected();
    m_nameEdit->setText(targets.name(row));
    m_folderEdit->setText(slotText(targets.slot(row)));
    m_openedFolder = m_folderEdit->text();
    m_target = targets.index(row);
    // The table outlives the main window; no index into it is held past the window.
    connect(m_window, &QObject::destroyed, this, [this] { m_target = QPersistentModelIndex(); });
}

void EditTargetDialog::storeTarget() {
    // With the main window gone there is no target list to edit.
    if (!m_window) {
        close();
        return;
    }
    const QString name = m_nameEdit->text();
    const QString folder = m_folderEdit->text();
    if (!acceptTargetText(name, this) || !acceptTargetText(folder, this))
        return;

    // The target selected now, which the user may have changed in the main window since the dialog opened.
    // With nothing selected both steps fail and are skipped; the dialog still closes.
    TargetTable& targets = m_window->state().targets;
    const int row = targets.selected();
    // A folder that is not there may still be right (a card that is not in yet): said, never refused. An empty
    // box is no folder, and stored as such.
    if (row >= 0 && !folder.isEmpty() && folder != m_openedFolder && folderIsMissing(folder) &&
        !settleMissingFolder(folder))
        return;
    targets.setName(row, name);
    targets.setSlot(row, folder);
    close();
}

bool EditTargetDialog::settleMissingFolder(const QString& folder) {
    const QString shown = QDir::toNativeSeparators(folder);
    const MessageAnswer answer =
        messageBox(tr("The folder %1 does not exist.\nCreate it now, or keep it for a drive or card that is not "
                      "connected yet?")
                       .arg(shown),
                   MessageIcon::Warning, MessageButtons::CreateFolderKeepCancel, this);
    if (answer == MessageAnswer::Keep)
        return true;
    if (answer == MessageAnswer::CreateFolder) {
        const MakeFolderResult made = makeFolders(folder);
        if (made.ok())
            return true;
        messageBox(tr("The folder %1 could not be created: %2.").arg(shown, made.errorText), MessageIcon::Warning,
                   MessageButtons::Ok, this);
    }
    m_folderEdit->setFocus();
    return false;
}

void EditTargetDialog::browseForFolder() {
    MainWindow* window = m_window;
    if (!window)
        return;
    FolderPickerDialog* picker = window->windows().showOnce<FolderPickerDialog>(EditTargetFolderPicker, [] {
        return new FolderPickerDialog(EditTargetFolderPicker, FolderPickerDialog::Choice::OpenedFolder);
    });
    // The picker may outlive this dialog (it belongs to the main window, not to the dialog). Its OK fills the folder
    // box of the dialog that last asked for it, for the target that dialog was opened for, never that of another Edit
    // Target dialog opened since: once this dialog has closed, OK only closes the picker.
    disconnect(picker, &FolderPickerDialog::folderChosen, nullptr, nullptr);
    connect(picker, &FolderPickerDialog::folderChosen, this, [this, picker](const QString& folder) {
        if (!m_window)
            return;
        if (!m_target.isValid()) {
            sayTargetGone(picker);
            return;
        }
        setFolder(folder);
    });
}
