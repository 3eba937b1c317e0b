#include "app/pictosort.h"

#include "dialogs/target_commands.h"
#include "filing/filing_commands.h"
#include "filing/preview.h"
#include "info_windows/info_commands.h"
#include "main_window/main_window.h"

MainWindow* createPictosort(ProgramState& state, const QString& programFolder, const StartPlace& start) {
    auto* window = new MainWindow(state, programFolder, start);
    // Each command object is a child of the window, so it lives exactly as long as the window does.
    new Preview(*window);
    new FilingCommands(*window);
    new TargetCommands(*window);
    new InfoCommands(*window);
    return window;
}
