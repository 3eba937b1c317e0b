#include "filing/filing_commands.h"

#include "main_window/form1.h"

#include <QAction>
#include <QListView>
#include <QPushButton>

FilingCommands::FilingCommands(Form1& form) : QObject(&form), m_form(form) {
    connect(m_form.List1, &QListView::doubleClicked, this, &FilingCommands::List1_DblClick);
    connect(m_form.Command4, &QPushButton::clicked, this, &FilingCommands::Command4_Click);
    connect(m_form.mnuFileImageDeleteFile, &QAction::triggered, this, &FilingCommands::mnuFileImageDeleteFile_Click);
}

void FilingCommands::List1_DblClick() {}

void FilingCommands::Command4_Click() {}

void FilingCommands::mnuFileImageDeleteFile_Click() {}
