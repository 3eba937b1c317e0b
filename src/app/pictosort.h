#pragma once

#include <QString>

class MainWindow;
struct ProgramState;

/// Creates the program's main window with all its commands attached, started up and ready to show. The
/// window deletes itself when closed. `state` must outlive it.
MainWindow* createPictosort(ProgramState& state, const QString& programFolder);
