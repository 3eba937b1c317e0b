#include "dialogs/frm_edit_target.h"

#include "dialogs/dialog_support.h"
#include "dialogs/frm_browse_edit.h"
#include "main_window/form1.h"
#include "platform/geometry.h"
#include "platform/windows.h"
#include "registry/module1.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmEditTarget::frmEditTarget(Form1* form) : m_form(form) {
    setUpDialog(this, "frmEditTarget", QStringLiteral("Edit Target"), 5070, 1110, 3945, 4935);

    Label1 = place(new QLabel(QStringLiteral("Target Name:"), this), "Label1", twipsRect(45, 225, 1005, 330));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignTop);
    fitText(Label1);
    Text1 = place(new QLineEdit(this), "Text1", twipsRect(1125, 180, 2220, 330));
    Label2 = place(new QLabel(QStringLiteral("Target Dir:"), this), "Label2", twipsRect(180, 675, 870, 330));
    Label2->setAlignment(Qt::AlignRight | Qt::AlignTop);
    fitText(Label2);
    Text2 = place(new QLineEdit(this), "Text2", twipsRect(1125, 630, 2220, 330));
    Command1 = dialogButton(this, "Command1", QStringLiteral("OK"), twipsRect(4230, 180, 735, 330), true);
    Command2 = dialogButton(this, "Command2", QStringLiteral("Cancel"), twipsRect(4230, 630, 735, 330));
    Command3 = dialogButton(this, "Command3", QStringLiteral("Browse"), twipsRect(3420, 630, 735, 330));

    QWidget::setTabOrder(Text1, Text2);
    QWidget::setTabOrder(Text2, Command2);
    QWidget::setTabOrder(Command2, Command1);
    QWidget::setTabOrder(Command1, Command3);
    Text1->setFocus();

    connect(Command1, &QPushButton::clicked, this, &frmEditTarget::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmEditTarget::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmEditTarget::Command3_Click);

    Form_Load();
}

void frmEditTarget::keyPressEvent(QKeyEvent* event) {
    // Esc is not Cancel here: a stray Esc must not throw the edits away.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmEditTarget::Form_Load() {
    if (!m_form)
        return;
    const TargetTable& targets = m_form->module().targets;
    const int p = targets.selected();
    Text1->setText(targets.name(p));
    Text2->setText(slotText(targets.slot(p)));
}

void frmEditTarget::Command1_Click() {
    // With the main window gone there is no target list to edit.
    if (!m_form) {
        close();
        return;
    }
    const QString name = Text1->text();
    const QString folder = Text2->text();
    if (!acceptTargetText(name, this) || !acceptTargetText(folder, this))
        return;

    // The target selected now, which the user may have changed in the main window since the dialog opened.
    // With nothing selected both steps fail and are skipped; the dialog still closes.
    TargetTable& targets = m_form->module().targets;
    const int p = targets.selected();
    targets.setName(p, name);
    targets.setSlot(p, folder);
    close();
}

void frmEditTarget::Command2_Click() {
    close();
}

void frmEditTarget::Command3_Click() {
    showOnce<frmBrowseEdit>([] { return new frmBrowseEdit; });
}
