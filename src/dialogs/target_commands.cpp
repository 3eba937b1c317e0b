#include "dialogs/target_commands.h"

#include "dialogs/dialog_support.h"
#include "dialogs/frm_add_target.h"
#include "dialogs/frm_edit_target.h"
#include "main_window/form1.h"
#include "platform/message_box.h"
#include "platform/windows.h"
#include "registry/module1.h"

#include <QAction>
#include <QPushButton>

namespace {
void warnNothingToRemove(QWidget* parent) {
    messageBox(QStringLiteral("There are no Targets to remove!"), MessageIcon::Warning, MessageButtons::Ok, parent);
}
} // namespace

TargetCommands::TargetCommands(Form1& form) : QObject(&form), m_form(form) {
    connect(m_form.Command3, &QPushButton::clicked, this, &TargetCommands::Command3_Click);
    connect(m_form.mnuTargetsItemAddTargets, &QAction::triggered, this,
            &TargetCommands::mnuTargetsItemAddTargets_Click);
    connect(m_form.Command1, &QPushButton::clicked, this, &TargetCommands::Command1_Click);
    connect(m_form.mnuTargetItemEdit, &QAction::triggered, this, &TargetCommands::mnuTargetItemEdit_Click);
    connect(m_form.Command2, &QPushButton::clicked, this, &TargetCommands::Command2_Click);
    connect(m_form.mnuTargetsItemDeleteTarget, &QAction::triggered, this,
            &TargetCommands::mnuTargetsItemDeleteTarget_Click);
}

void TargetCommands::addTarget() {
    // Both the button and the menu item stop where the targets file does, at 25 names.
    if (m_form.module().targets.count() >= MaxTargets) {
        refuseTargetLimit(&m_form);
        return;
    }
    Form1* form = &m_form;
    showOnce<frmAddTarget>([form] { return new frmAddTarget(form); });
}

void TargetCommands::editTarget() {
    if (m_form.module().targets.selected() < 0) {
        messageBox(QStringLiteral("No Target Selected"), MessageIcon::Warning, MessageButtons::Ok, &m_form);
        return;
    }
    Form1* form = &m_form;
    showOnce<frmEditTarget>([form] { return new frmEditTarget(form); });
}

void TargetCommands::Command3_Click() {
    addTarget();
}

void TargetCommands::mnuTargetsItemAddTargets_Click() {
    addTarget();
}

void TargetCommands::Command1_Click() {
    editTarget();
}

void TargetCommands::mnuTargetItemEdit_Click() {
    editTarget();
}

void TargetCommands::Command2_Click() {
    TargetTable& targets = m_form.module().targets;
    const int idx = targets.selected();
    if (targets.count() == 0) {
        warnNothingToRemove(&m_form);
        return;
    }
    // A step that is not possible ends the command with the warning when the list is empty by then, and is
    // skipped otherwise: so removing the only target warns once, when re-selecting finds nothing.
    const auto stepFailed = [&] {
        if (targets.count() != 0)
            return false;
        warnNothingToRemove(&m_form);
        return true;
    };
    if (!targets.removeAt(idx) && stepFailed())
        return;
    if (!targets.select(idx == 0 ? 0 : idx - 1))
        stepFailed();
}

void TargetCommands::mnuTargetsItemDeleteTarget_Click() {
    TargetTable& targets = m_form.module().targets;
    if (targets.count() == 0) {
        warnNothingToRemove(&m_form);
        return;
    }
    // Removing fails only with nothing selected, on a list that is not empty: skipped silently. Emptying the
    // list is not a failure, so removing the only target shows nothing.
    targets.removeAt(targets.selected());
}
