#include "app/pictosort.h"

#include "dialogs/target_commands.h"
#include "filing/filing_commands.h"
#include "filing/preview.h"
#include "info_windows/info_commands.h"
#include "main_window/form1.h"

Form1* createPictosort(Module1& module, const QString& programFolder) {
    auto* form = new Form1(module, programFolder);
    // Each command object is a child of the window, so it lives exactly as long as the window does.
    new Preview(*form);
    new FilingCommands(*form);
    new TargetCommands(*form);
    new InfoCommands(*form);
    return form;
}
