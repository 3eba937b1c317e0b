#include "dialogs/frm_browse.h"

#include "dialogs/dialog_support.h"
#include "main_window/browsing.h"
#include "main_window/dir_list.h"
#include "main_window/drive_list.h"
#include "main_window/form1.h"
#include "registry/module1.h"

#include <QPushButton>

frmBrowse::frmBrowse(Form1* form) : m_form(form) {
    const BrowserControls c = buildBrowser(this, "frmBrowse");
    Label1 = c.Label1;
    Drive1 = c.Drive1;
    Dir1 = c.Dir1;
    Command1 = c.Command1;
    Command2 = c.Command2;

    connect(Command1, &QPushButton::clicked, this, &frmBrowse::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmBrowse::Command2_Click);
    connect(Drive1, &DriveList::changed, this, &frmBrowse::Drive1_Change);
    // The table outlives the main window, but let go of its row together with the window: after that OK
    // writes nothing, and no index is held into a table that may be gone before this dialog is.
    if (form)
        connect(form, &QObject::destroyed, this, [this] { m_target = QPersistentModelIndex(); });
}

void frmBrowse::setTarget(const QModelIndex& target) {
    m_target = target;
}

void frmBrowse::Command1_Click() {
    // The highlighted entry, which is the opened folder unless the user single-clicked another one.
    const QString folder = Dir1->List(Dir1->ListIndex());
    if (!acceptTargetText(folder, this))
        return;
    if (m_form && m_target.isValid())
        m_form->module().targets.setSlot(m_target.row(), folder);
    close();
}

void frmBrowse::Command2_Click() {
    close();
}

void frmBrowse::Drive1_Change() {
    openDriveWithRetry(*Drive1, *Dir1, this);
}
