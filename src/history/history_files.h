#pragma once

// What the history looks at on the disk, besides the file operations themselves.

#include "history/filing_history.h"

#include <QString>

/// True when both paths are regular files with the same bytes.
bool sameBytes(const QString& a, const QString& b);

/// The .trashinfo of a file in a trash's files/ folder: .../files/NAME gives .../info/NAME.trashinfo.
QString trashInfoFor(const QString& trashedFile);

/// Where the file `identity` now is in a trash that takes files from `originalPath`'s folder (the home
/// trash, or the trash at the top of that file system), found by its inode, since a trashing renames it.
/// Empty when it is in none of them. Used only to recover from a crash, when the trashing's own answer was
/// lost.
QString findInTrash(const FileIdentity& identity, const QString& originalPath);

/// Removes a file (a leftover .trashinfo, or one of two identical copies). False when it could not.
bool removeFile(const QString& path);
