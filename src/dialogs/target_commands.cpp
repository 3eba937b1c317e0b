#include "dialogs/target_commands.h"

#include "dialogs/add_target_dialog.h"
#include "dialogs/dialog_support.h"
#include "dialogs/edit_target_dialog.h"
#include "dialogs/folder_picker_dialog.h"
#include "main_window/main_window.h"
#include "platform/message_box.h"
#include "platform/windows.h"
#include "registry/program_state.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
void warnNothingToRemove(QWidget* parent) {
    messageBox(QCoreApplication::translate("TargetCommands", "There are no Targets to remove!"), MessageIcon::Warning,
               MessageButtons::Ok, parent);
}
} // namespace

TargetCommands::TargetCommands(MainWindow& window) : QObject(&window), m_window(window) {
    connect(&m_window, &MainWindow::addTargetRequested, this, &TargetCommands::addTarget);
    connect(&m_window, &MainWindow::newTargetFromFolderRequested, this, &TargetCommands::newTargetFromFolder);
    connect(&m_window, &MainWindow::editTargetRequested, this, &TargetCommands::editTarget);
    connect(&m_window, &MainWindow::removeTargetRequested, this, &TargetCommands::removeTarget);
}

void TargetCommands::addTarget() {
    // Both the button and the menu item stop where the targets file does, at 25 names.
    if (m_window.state().targets.count() >= MaxTargets) {
        refuseTargetLimit(&m_window);
        return;
    }
    MainWindow* window = &m_window;
    window->windows().showOnce<AddTargetDialog>(QStringLiteral("addTargetDialog"),
                                                [window] { return new AddTargetDialog(window); });
}

void TargetCommands::newTargetFromFolder() {
    if (m_window.state().targets.count() >= MaxTargets) {
        refuseTargetLimit(&m_window);
        return;
    }
    // The folder first, made on the spot if need be; then Add Target for it, with its name to confirm or change.
    MainWindow* window = &m_window;
    const QString pickerName = QStringLiteral("newTargetFromFolderPicker");
    window->windows().showOnce<FolderPickerDialog>(pickerName, [window, pickerName] {
        auto* picker = new FolderPickerDialog(pickerName, FolderPickerDialog::Choice::HighlightedEntry);
        // The picker closes with the main window; its OK while the window is going adds nothing.
        QPointer<MainWindow> owner = window;
        connect(picker, &FolderPickerDialog::folderChosen, window, [owner](const QString& folder) {
            if (!owner)
                return;
            AddTargetDialog* add = owner->windows().showOnce<AddTargetDialog>(
                QStringLiteral("newTargetFromFolderDialog"), [&] { return new AddTargetDialog(owner, folder); });
            add->setFolder(folder);
        });
        return picker;
    });
}

void TargetCommands::editTarget() {
    if (m_window.state().targets.selected() < 0) {
        messageBox(tr("No Target Selected"), MessageIcon::Warning, MessageButtons::Ok, &m_window);
        return;
    }
    MainWindow* window = &m_window;
    window->windows().showOnce<EditTargetDialog>(QStringLiteral("editTargetDialog"),
                                                 [window] { return new EditTargetDialog(window); });
}

void TargetCommands::removeTarget(bool selectNeighbour) {
    if (selectNeighbour)
        removeHighlightedAndSelectNeighbour();
    else
        removeHighlighted();
}

void TargetCommands::removeHighlightedAndSelectNeighbour() {
    TargetTable& targets = m_window.state().targets;
    const int row = targets.selected();
    if (targets.count() == 0) {
        warnNothingToRemove(&m_window);
        return;
    }
    // A step that is not possible ends the command with the warning when the list is empty by then, and is
    // skipped otherwise: so removing the only target warns once, when re-selecting finds nothing.
    const auto stepFailed = [&] {
        if (targets.count() != 0)
            return false;
        warnNothingToRemove(&m_window);
        return true;
    };
    if (!targets.removeAt(row) && stepFailed())
        return;
    if (!targets.select(row == 0 ? 0 : row - 1))
        stepFailed();
}

void TargetCommands::removeHighlighted() {
    TargetTable& targets = m_window.state().targets;
    if (targets.count() == 0) {
        warnNothingToRemove(&m_window);
        return;
    }
    // Removing fails only with nothing selected, on a list that is not empty: skipped silently. Emptying the
    // list is not a failure, so removing the only target shows nothing.
    targets.removeAt(targets.selected());
}
