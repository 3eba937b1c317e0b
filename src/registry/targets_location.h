#pragma once

#include "filesystem/safe_save.h"
#include "registry/targets_file.h"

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
    /// After a failed copy, the file or folder it failed at, and the OS's words for why; else both empty.
    QString copyFailedAt;
    QString copyReason;
};

/// The per-user targets file: "pictosort/targets.ini" in the user's configuration folder
/// ($XDG_CONFIG_HOME, ~/.config when unset), as QStandardPaths finds it.
QString perUserTargetsFilePath();

/// Decides where the targets live. The file beside the program (targetsFilePath(programFolder)) is used when
/// the program's folder can be written and the program is not installed under a prefix (a folder
/// share/pictosort beside its bin folder): a build folder or a portable copy keeps its targets with it.
/// Otherwise (an installed program, even run by root, who can write into /usr/local/bin) the per-user file is
/// used; when that file does not
/// exist yet and a readable regular file is beside the program, the per-user file starts as a complete copy
/// of it (its folders made as needed).
///
/// A file beside the program that can be written in a folder that cannot is not used for saving: the file is
/// only ever replaced by a complete new one, which has to be made in its folder first, so every save there
/// would fail. Such a file is copied like any other. Never changes the file beside the program.
TargetsLocation locateTargetsFile(const QString& programFolder);

/// Saves the table to the location's file. For the per-user file, the folders it needs are made first
/// (with mode 0700, as the XDG base directory rules ask), so a configuration folder removed while the
/// program runs does not stop the save.
TargetsSaveResult saveTargets(TargetTable& table, const TargetsLocation& location,
                              TargetsOverwrite overwrite = TargetsOverwrite::KeepUnreadFile);
