#pragma once

#include <QString>

/// Whether there is nothing at `folder`: no such path, or a file where a folder on its way should be. False for
/// a folder that is there, for a file in its place and for a path that cannot be looked at (no permission):
/// filing then says what stops it.
bool folderIsMissing(const QString& folder);

/// How making a folder went.
struct MakeFolderResult {
    /// The errno value behind a failure; 0 when the folder is there.
    int errorCode = 0;
    /// The OS's words for errorCode; empty when the folder is there.
    QString errorText;

    bool ok() const { return errorCode == 0; }
};

/// Makes `folder` and every folder on its way that is missing, as `mkdir -p` does (with the permissions the
/// process's umask leaves). A name on the way that is taken by anything but a folder (a file, a link to
/// nowhere) stops it: nothing is made in that name's place.
MakeFolderResult makeFolders(const QString& folder);

/// Makes the one folder `folder`, whose parent must be there (with the permissions the process's umask leaves).
/// Nothing on the way is made: a parent that has gone, or is a file, is a failure, and so is a name that is
/// taken by anything, a folder included (EEXIST).
MakeFolderResult makeFolder(const QString& folder);
