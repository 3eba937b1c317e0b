#include "info_windows/info_commands.h"

#include "info_windows/frm_about.h"
#include "info_windows/frm_help.h"
#include "main_window/form1.h"
#include "platform/windows.h"

#include <QAction>

InfoCommands::InfoCommands(Form1& form) : QObject(&form), m_form(form) {
    connect(m_form.mnuFileImage, &QAction::triggered, this, &InfoCommands::mnuFileImage_Click);
    connect(m_form.mnuAboutItemAbout, &QAction::triggered, this, &InfoCommands::mnuAboutItemAbout_Click);
}

void InfoCommands::mnuFileImage_Click() {
    // No owner: Help stays open after the main window has closed.
    showOnce<frmHelp>([] { return new frmHelp; });
}

void InfoCommands::mnuAboutItemAbout_Click() {
    showOnce<frmAbout>([] { return new frmAbout; }, &m_form);
}
