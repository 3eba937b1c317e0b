#pragma once

#include "main_window/main_window.h"

#include <QString>

struct ProgramState;

/// Creates the program's main window with all its commands attached, started up and ready to show. The
/// window deletes itself when closed. `state` must outlive it. `start` is the folder and picture it opens on.
MainWindow* createPictosort(ProgramState& state, const QString& programFolder, const StartPlace& start = {});
