#include "dialogs/add_target_dialog.h"

#include "dialogs/dialog_support.h"
#include "dialogs/folder_picker_dialog.h"
#include "filesystem/paths.h"
#include "main_window/main_window.h"
#include "main_window/target_keys.h"
#include "platform/fitted_text.h"
#include "platform/geometry.h"
#include "platform/windows.h"
#include "registry/program_state.h"

#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString NewTargetFolderPicker = QStringLiteral("newTargetFolderPicker");

/// The folder picker of the add flow for `window`: the open one, which keeps its drive and folder, or a new one.
/// Its OK writes the folder of the target it was last given.
FolderPickerDialog* showNewTargetFolderPicker(MainWindow* window) {
    return window->windows().showOnce<FolderPickerDialog>(NewTargetFolderPicker, [window] {
        auto* picker = new FolderPickerDialog(NewTargetFolderPicker, FolderPickerDialog::Choice::HighlightedEntry);
        QObject::connect(picker, &FolderPickerDialog::folderChosen, window, [window, picker](const QString& folder) {
            if (picker->target().isValid())
                window->state().targets.setSlot(picker->target().row(), folder);
            else
                sayTargetGone(picker);
        });
        // The table outlives the main window, but the picker lets go of its row together with the window: after
        // that OK writes nothing, and no index is held into a table that may be gone before the picker is.
        QObject::connect(window, &QObject::destroyed, picker, [picker] { picker->setTarget(QModelIndex()); });
        return picker;
    });
}
} // namespace

AddTargetDialog::AddTargetDialog(MainWindow* window) : m_window(window) {
    setUpDialog(this, QStringLiteral("addTargetDialog"), tr("Add Target"), 4410, 960, 4170, 4935);

    const NamePrompt controls = addNamePrompt(this, tr("Please Enter The Name Of The New Target:"));
    m_promptLabel = controls.prompt;
    m_nameEdit = controls.nameEdit;
    m_okButton = controls.okButton;
    m_cancelButton = controls.cancelButton;

    connect(m_okButton, &QPushButton::clicked, this, &AddTargetDialog::addTarget);
    connect(m_cancelButton, &QPushButton::clicked, this, &QWidget::close);
}

AddTargetDialog::AddTargetDialog(MainWindow* window, const QString& folder) : AddTargetDialog(window) {
    setObjectName(QStringLiteral("newTargetFromFolderDialog"));
    setWindowTitle(tr("New Target from Folder"));
    setFixedSize(twipsSize(4410, 1380));
    // Right of the name box, the key it will file with; below it, across the dialog, the folder.
    m_keyLabel = place(new QLabel(this), "keyLabel", twipsRect(2715, 585, 750, 330));
    m_keyLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_folderLabel = place(new QLabel(this), "folderLabel", twipsRect(45, 990, 4320, 330));
    m_folderLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFolder(folder);
    showNextKey();
    // The key is the one of the next free place, which another target added meanwhile takes.
    if (m_window) {
        TargetTable* targets = &m_window->state().targets;
        connect(targets, &QAbstractItemModel::rowsInserted, this, &AddTargetDialog::showNextKey);
        connect(targets, &QAbstractItemModel::rowsRemoved, this, &AddTargetDialog::showNextKey);
        connect(targets, &QAbstractItemModel::modelReset, this, &AddTargetDialog::showNextKey);
    }
}

void AddTargetDialog::setFolder(const QString& folder) {
    m_folder = folder;
    // The last name of the path, shown as the user reads it: the name box holds text the user may change, and
    // the targets file keeps the folder's own bytes in the folder, not in the name.
    const qsizetype slash = folder.lastIndexOf(u'/');
    m_nameEdit->setText(displayName(slash < 0 ? folder : folder.mid(slash + 1)));
    m_nameEdit->selectAll();
    m_nameEdit->setFocus();
    if (m_folderLabel) {
        const QString shown = QDir::toNativeSeparators(displayName(folder));
        const QString text = tr("Folder: %1").arg(shown);
        m_folderLabel->setText(
            m_folderLabel->fontMetrics().elidedText(text, Qt::ElideMiddle, m_folderLabel->contentsRect().width()));
        m_folderLabel->setToolTip(shown);
    }
}

void AddTargetDialog::showNextKey() {
    if (!m_window || !m_keyLabel)
        return;
    const QString key = targetKeyLabel(m_window->state().targets.count());
    setFittedText(m_keyLabel, key.isEmpty() ? QString() : tr("Key: %1").arg(key));
}

void AddTargetDialog::addTarget() {
    // With the main window gone there is no target list to add to.
    if (!m_window) {
        close();
        return;
    }
    const QString name = m_nameEdit->text();
    if (!acceptTargetText(name, this))
        return;
    TargetTable& targets = m_window->state().targets;
    if (!targets.append(name)) {
        refuseTargetLimit(this);
        close();
        return;
    }

    if (m_folder) {
        targets.setSlot(targets.count() - 1, *m_folder);
        close();
        return;
    }

    MainWindow* window = m_window;
    close();
    // An open picker keeps its drive and folder; from now on it chooses the folder of this name.
    showNewTargetFolderPicker(window)->setTarget(targets.index(targets.count() - 1));
}
