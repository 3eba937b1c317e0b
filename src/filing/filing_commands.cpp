#include "filing/filing_commands.h"

#include "filesystem/file_ops.h"
#include "filesystem/paths.h"
#include "filesystem/trash.h"
#include "main_window/file_list.h"
#include "main_window/form1.h"
#include "platform/message_box.h"
#include "registry/module1.h"

#include <QAction>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>

namespace {
/// False for a folder that holds a NUL or another control character, which only a hand-edited targets file
/// can give: the OS would end the path at the NUL and file the picture somewhere else entirely, and a folder
/// named with control characters is far more likely a damaged line than the user's choice.
bool isUsableFolder(const QString& folder) {
    for (const QChar c : folder)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}
} // namespace

FilingCommands::FilingCommands(Form1& form) : QObject(&form), m_form(form) {
    connect(m_form.List1, &QListView::doubleClicked, this, &FilingCommands::List1_DblClick);
    connect(m_form.Command4, &QPushButton::clicked, this, &FilingCommands::Command4_Click);
    connect(m_form.mnuFileImageDeleteFile, &QAction::triggered, this, &FilingCommands::mnuFileImageDeleteFile_Click);
}

void FilingCommands::List1_DblClick() {
    FileList& files = *m_form.File1;
    const int idx = files.ListIndex();
    if (files.ListCount() == 0) {
        messageBox(QStringLiteral("Please Select A File To Place Into This Target"), MessageIcon::Warning,
                   MessageButtons::Ok, &m_form);
        return;
    }
    Module1& module = m_form.module();
    const int k = module.targets.selected();
    if (k < 0 || k >= MaxTargets)
        return;
    // A target without a folder would file into the root folder, and one whose folder the OS cannot take as
    // it stands into some other place; neither has a folder to file into. Nothing has happened yet, so the
    // selection and the preview stay as they are.
    const QString folder = slotText(module.targets.slot(k));
    if (folder.isEmpty() || !isUsableFolder(folder)) {
        messageBox(QStringLiteral("This target has no folder. Choose one with Edit Target."), MessageIcon::Warning,
                   MessageButtons::Ok, &m_form);
        return;
    }

    // With entries but none selected there is no name to file under: nothing is transferred, and the rule
    // below still runs, as after any other failed transfer.
    const QString name = files.FileName();
    if (idx >= 0 && !name.isEmpty()) {
        const QString destination = joinPath(folder, name);
        const FileOpResult result = m_form.Option1->isChecked() ? copyFile(module.SourcePath, destination)
                                                                : moveFile(module.SourcePath, destination);
        if (result.ok()) {
            ++m_filed;
            m_form.setStatusText(QStringLiteral("Files Moved/Copied ") + QString::number(m_filed));
        } else if (result.status == FileOpStatus::NotTrashed) {
            // The one failure that is not silent: an older picture of the same name would have been lost.
            messageBox(name +
                           QStringLiteral(" already exists in the target folder and could not be moved to the trash. "
                                          "Nothing was filed."),
                       MessageIcon::Warning, MessageButtons::Ok, &m_form);
        }
    }
    advanceSelection(idx);
}

void FilingCommands::Command4_Click() {
    deleteSelectedFile();
}

void FilingCommands::mnuFileImageDeleteFile_Click() {
    deleteSelectedFile();
}

void FilingCommands::advanceSelection(int idx) {
    FileList& files = *m_form.File1;
    const bool lastSelected = files.ListIndex() + 1 == files.ListCount();
    files.Refresh();
    // Selecting raises File1_Click, which previews the entry and makes it the next source.
    files.setListIndex(lastSelected ? idx - 1 : idx);
}

void FilingCommands::deleteSelectedFile() {
    FileList& files = *m_form.File1;
    const int idx = files.ListIndex();
    const QString name = files.FileName();
    // The file is named from the list, not from SourcePath. With nothing selected there is no name, and the
    // folder itself must never be taken for the file.
    TrashResult result;
    result.status = TrashStatus::Failed;
    if (!name.isEmpty())
        result = moveToTrash(joinPath(files.Path(), name));

    if (!result.ok() && files.ListIndex() == -1) {
        messageBox(QStringLiteral("No file selected!"), MessageIcon::Warning, MessageButtons::Ok, &m_form);
        return;
    }
    if (result.status == TrashStatus::NoTrash) {
        // Not deleted for good instead: the file stays, selected and previewed.
        messageBox(name + QStringLiteral(" could not be moved to the trash, so it was not deleted."),
                   MessageIcon::Warning, MessageButtons::Ok, &m_form);
        return;
    }
    advanceSelection(idx);
    if (files.ListIndex() == -1)
        messageBox(QStringLiteral("No file selected!"), MessageIcon::Warning, MessageButtons::Ok, &m_form);
}
