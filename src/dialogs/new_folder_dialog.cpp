/*
 * Joins a typed name to the parent folder given at construction and makes that folder. OK checks
 * the name alone, then the joined path, then tries the creation; the first failure returns with
 * the dialog still open. Only success emits the new path and accepts.
 */
#include "dialogs/new_folder_dialog.h"

#include "dialogs/dialog_support.h"
#include "filesystem/folders.h"
#include "filesystem/paths.h"
#include "platform/geometry.h"
#include "platform/message_box.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

NewFolderDialog::NewFolderDialog(const QString& parentFolder, QWidget* picker)
    : QDialog(picker), m_parentFolder(parentFolder) {
    setUpDialog(this, QStringLiteral("newFolderDialog"), tr("New Folder"), 4410, 960, 0, 0);
    // Over the lower part of the picker, where its folder list is, rather than at a fixed place on the screen.
    if (picker)
        move(picker->frameGeometry().topLeft() + twipsPoint(120, 2400));

    const NamePrompt controls = addNamePrompt(this, tr("Please Enter The Name Of The New Folder:"));
    m_promptLabel = controls.prompt;
    m_nameEdit = controls.nameEdit;
    m_okButton = controls.okButton;
    m_cancelButton = controls.cancelButton;

    connect(m_okButton, &QPushButton::clicked, this, &NewFolderDialog::createFolder);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The text is compared whole and untrimmed: ".." is refused, while "..." and ".cache" pass.
QString NewFolderDialog::refusal(const QString& name) {
    if (name.isEmpty())
        return tr("Please enter a name for the new folder.");
    if (name.contains(u'/'))
        return tr("A folder name cannot contain \"/\", which separates the folders of a path.");
    // POSIX calls end a path at its first null, so a name typed past one would be cut short there.
    if (name.contains(QChar(0)))
        return tr("A folder name cannot contain a null character.");
    if (name == u"." || name == u"..")
        return tr("\".\" and \"..\" stand for the folder itself and the one above it; they cannot be "
                  "the name of a new folder.");
    return {};
}

void NewFolderDialog::createFolder() {
    const QString name = m_nameEdit->text();
    const QString refused = refusal(name);
    if (!refused.isEmpty()) {
        messageBox(refused, MessageIcon::Warning, MessageButtons::Ok, this);
        m_nameEdit->setFocus();
        return;
    }
    // The picker chooses the new folder at once, and a folder the targets file cannot hold is no target's.
    const QString folder = joinPath(m_parentFolder, name);
    if (!acceptTargetText(folder, this)) {
        m_nameEdit->setFocus();
        return;
    }
    const MakeFolderResult made = makeFolder(folder);
    if (!made.ok()) {
        // Both values go into one arg() call, which fills the markers in a single pass: a folder
        // named "50%2" keeps its "%2" instead of receiving the error text.
        messageBox(tr("The folder %1 could not be created: %2.")
                       .arg(QDir::toNativeSeparators(displayName(folder)), made.errorText),
                   MessageIcon::Warning, MessageButtons::Ok, this);
        // Selected whole, the name is replaced by the next typing; the earlier refusals leave the
        // cursor where it was.
        m_nameEdit->selectAll();
        m_nameEdit->setFocus();
        return;
    }
    // Directly connected receivers run here, before accept() hides the dialog and reports it
    // finished.
    emit folderMade(folder);
    accept();
}
