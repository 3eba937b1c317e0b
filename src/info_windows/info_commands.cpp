/*
 * Answers the main window's help and about signals by asking its window set for a window under a
 * fixed name, passing a factory that builds it.
 */
#include "info_windows/info_commands.h"

#include "info_windows/about_dialog.h"
#include "info_windows/help_window.h"
#include "main_window/main_window.h"
#include "main_window/targets_words.h"
#include "platform/windows.h"
#include "registry/program_state.h"

// Parenting to the window ties this object's lifetime to the one `m_window` refers to.
InfoCommands::InfoCommands(MainWindow& window) : QObject(&window), m_window(window) {
    connect(&m_window, &MainWindow::helpRequested, this, &InfoCommands::showHelp);
    connect(&m_window, &MainWindow::aboutRequested, this, &InfoCommands::showAbout);
}

void InfoCommands::showHelp() {
    // Owned by the main window, as every window of its set: kept above it, and closed with it.
    const QString targetsFile = targetsFileInUseText(m_window.state().targetsLocation);
    // The text is captured by value, so the factory needs no local; when empty, the help window
    // gives its targets line no height.
    m_window.windows().showOnce<HelpWindow>(QStringLiteral("helpWindow"),
                                            [targetsFile] { return new HelpWindow(targetsFile); });
}

void InfoCommands::showAbout() {
    m_window.windows().showOnce<AboutDialog>(
        QStringLiteral("aboutDialog"), [] { return new AboutDialog; }, &m_window);
}
