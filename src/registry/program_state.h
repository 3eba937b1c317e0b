#pragma once

#include "registry/target_table.h"

#include <QString>

/// The program-wide state: the targets, the file last selected for transfer, and the program's folder. One
/// instance lives for the whole run; its creator hands it to the main window, so tests can give each main
/// window a fresh one.
struct ProgramState {
    TargetTable targets;
    /// The full path of the file last selected in the file list; empty until the first selection.
    QString sourcePath;
    /// The folder that holds the program, where the targets file lives. Set by the main window's start-up.
    QString programFolder;
};
