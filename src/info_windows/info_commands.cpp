#include "info_windows/info_commands.h"

#include "main_window/form1.h"

#include <QAction>

InfoCommands::InfoCommands(Form1& form) : QObject(&form), m_form(form) {
    connect(m_form.mnuFileImage, &QAction::triggered, this, &InfoCommands::mnuFileImage_Click);
    connect(m_form.mnuAboutItemAbout, &QAction::triggered, this, &InfoCommands::mnuAboutItemAbout_Click);
}

void InfoCommands::mnuFileImage_Click() {}
void InfoCommands::mnuAboutItemAbout_Click() {}
