#include "dialogs/frm_add_target.h"

#include "dialogs/dialog_support.h"
#include "dialogs/frm_browse.h"
#include "main_window/form1.h"
#include "platform/geometry.h"
#include "platform/windows.h"
#include "registry/module1.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmAddTarget::frmAddTarget(Form1* form) : m_form(form) {
    setUpDialog(this, "frmAddTarget", QStringLiteral("Add Target"), 4410, 960, 4170, 4935);

    Label1 = place(new QLabel(QStringLiteral("Please Enter The Name Of The New Target:"), this), "Label1",
                   twipsRect(45, 45, 3435, 420));
    Label1->setFont(sansFont(8.25, true));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fitText(Label1);
    Text1 = place(new QLineEdit(this), "Text1", twipsRect(45, 540, 2625, 330));
    Command1 = dialogButton(this, "Command1", QStringLiteral("OK"), twipsRect(3510, 90, 825, 375), true);
    Command2 = dialogButton(this, "Command2", QStringLiteral("Cancel"), twipsRect(3510, 540, 825, 375));

    QWidget::setTabOrder(Text1, Command1);
    QWidget::setTabOrder(Command1, Command2);
    Text1->setFocus();

    connect(Command1, &QPushButton::clicked, this, &frmAddTarget::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmAddTarget::Command2_Click);
}

void frmAddTarget::keyPressEvent(QKeyEvent* event) {
    // Esc is not Cancel here: a stray Esc must not throw the typed name away.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAddTarget::Command1_Click() {
    // With the main window gone there is no target list to add to.
    if (!m_form) {
        close();
        return;
    }
    const QString name = Text1->text();
    if (!acceptTargetText(name, this))
        return;
    TargetTable& targets = m_form->module().targets;
    if (!targets.append(name)) {
        refuseTargetLimit(this);
        close();
        return;
    }

    // An open Browser keeps its drive and folder; from now on it chooses the folder of this name.
    frmBrowse* browser = openInstance<frmBrowse>();
    if (!browser)
        browser = new frmBrowse(m_form);
    browser->setTarget(targets.index(targets.count() - 1));
    close();
    showOnce<frmBrowse>([browser] { return browser; });
}

void frmAddTarget::Command2_Click() {
    close();
}
