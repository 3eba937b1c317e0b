#include "dialogs/frm_browse_edit.h"

#include "dialogs/dialog_support.h"
#include "dialogs/frm_edit_target.h"
#include "main_window/browsing.h"
#include "main_window/dir_list.h"
#include "main_window/drive_list.h"
#include "platform/windows.h"

#include <QLineEdit>
#include <QPushButton>

frmBrowseEdit::frmBrowseEdit() {
    const BrowserControls c = buildBrowser(this, "frmBrowseEdit");
    Label1 = c.Label1;
    Drive1 = c.Drive1;
    Dir1 = c.Dir1;
    Command1 = c.Command1;
    Command2 = c.Command2;

    connect(Command1, &QPushButton::clicked, this, &frmBrowseEdit::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmBrowseEdit::Command2_Click);
    connect(Drive1, &DriveList::changed, this, &frmBrowseEdit::Drive1_Change);
}

void frmBrowseEdit::Command1_Click() {
    // The opened folder, not a highlighted entry: unlike the add flow's Browser.
    const QString folder = Dir1->Path();
    if (!acceptTargetText(folder, this))
        return;
    // The Edit Target dialog may have been closed meanwhile; then there is no folder box to fill.
    if (frmEditTarget* edit = openInstance<frmEditTarget>())
        edit->Text2->setText(folder);
    close();
}

void frmBrowseEdit::Command2_Click() {
    close();
}

void frmBrowseEdit::Drive1_Change() {
    openDriveWithRetry(*Drive1, *Dir1, this);
}
