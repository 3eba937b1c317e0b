#include "dialogs/target_commands.h"

#include "main_window/form1.h"

#include <QAction>
#include <QPushButton>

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

void TargetCommands::Command3_Click() {}
void TargetCommands::mnuTargetsItemAddTargets_Click() {}
void TargetCommands::Command1_Click() {}
void TargetCommands::mnuTargetItemEdit_Click() {}
void TargetCommands::Command2_Click() {}
void TargetCommands::mnuTargetsItemDeleteTarget_Click() {}
