#pragma once

#include "filesystem/file_identity.h"
#include "registry/target_table.h"
#include "registry/targets_location.h"

#include <QString>

class Settings;

/// The program-wide state: the targets, the file last selected for transfer, and the program's folder. One
/// instance lives for the whole run; its creator hands it to the main window, so tests can give each main
/// window a fresh one.
struct ProgramState {
    TargetTable targets;
    /// The full path of the file last selected in the file list; empty until the first selection.
    QString sourcePath;
    /// What that file was when the preview showed it: filing files that one file, or nothing.
    std::optional<FileIdentity> sourceIdentity;
    /// The folder that holds the program, where the targets file lives. Set by the main window's start-up.
    QString programFolder;
    /// Where the targets are loaded from and saved to; with an empty path, the file beside the program (set
    /// so by the main window's start-up).
    TargetsLocation targetsLocation;
    /// What the user set that the next start brings back; null keeps nothing between runs (tests, unless one
    /// gives a file of its own).
    Settings* settings = nullptr;
    /// The folder of the undo history's journal; empty: the user's state folder.
    QString historyFolder;
};
