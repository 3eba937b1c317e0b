#pragma once

#include <QString>

/// Which targets file the program uses, decided once at start-up.
struct TargetsLocation {
    enum class Copy {
        None,   ///< nothing was copied: the file beside the program is used, or the per-user file existed
        Copied, ///< the per-user file was made at this start as a copy of the file beside the program
        Failed, ///< the per-user file was missing and copying the file beside the program into it failed
    };

    /// The file the targets are saved to.
    QString path;
    /// The file to load at start-up: `path`, except after a failed copy, when it is the file beside the
    /// program, so the targets still show (and the next save goes to `path`).
    QString loadPath;
    /// True when `path` is the per-user file rather than the one beside the program.
    bool perUser = false;
    Copy copy = Copy::None;
    /// The OS's words when the copy failed, with the file they concern.
    QString copyError;
};

/// The per-user targets file: "pictosort/targets.ini" in the user's configuration folder
/// ($XDG_CONFIG_HOME, ~/.config when unset).
QString perUserTargetsFilePath();

/// Decides where the targets live. The file beside the program (targetsFilePath(programFolder)) is used when
/// the program's folder can be written, or when the file there exists and can be written: a build folder or
/// a portable copy keeps its targets with it. Otherwise (an installed program in a system folder) the
/// per-user file is used, its folder made as needed; when that file does not exist yet and a readable file
/// beside the program does, the per-user file starts as a complete copy of it. Never changes the file beside
/// the program.
TargetsLocation locateTargetsFile(const QString& programFolder);
