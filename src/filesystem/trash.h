#pragma once

#include "filesystem/file_identity.h"

#include <QByteArray>
#include <QString>

enum class TrashStatus {
    Ok,
    /// No trash can take the file: none could be found or made on its file system, or the file could not be
    /// renamed into it. The file is where it was.
    NoTrash,
    /// The file itself could not be trashed: it does not exist, is a folder, or could not be taken out of its
    /// folder (errorCode says why). The file is where it was.
    Failed,
    /// The file at the path is not the one the caller identified (another program put another file there):
    /// nothing done (moveShownFileToTrash() only).
    NotShownFile,
};

/// How moving a file to the trash went.
struct TrashResult {
    TrashStatus status = TrashStatus::Ok;
    int errorCode = 0;
    /// The OS's words for errorCode, empty when there is none.
    QString errorText;
    /// Where the file now is, and its .trashinfo (set when status is Ok).
    QString trashedFile;
    QString infoFile;

    bool ok() const { return status == TrashStatus::Ok; }
};

/// Moves a file to the desktop's trash, as the freedesktop.org Trash standard describes: the home trash
/// ($XDG_DATA_HOME/Trash, read on every call) for a file on the home trash's file system, otherwise
/// $topdir/.Trash/$uid or $topdir/.Trash-$uid on the file's own. The .trashinfo is written first (as an
/// unnamed file, linked under its name when complete, where the file system allows) and the file then renamed
/// into the trash; it is never copied, so a file that cannot be renamed there stays where
/// it is (NoTrash). A symbolic link is trashed as the link. Folders are refused.
TrashResult moveToTrash(const QString& path);

/// As moveToTrash(), for the file the user saw only: nothing is done unless the file at `path` (through a link,
/// as a picture is read) still has the identity `shown` (NotShownFile otherwise). Should another file take the
/// name between that check and the rename, it is put back and the result is NotShownFile as well.
TrashResult moveShownFileToTrash(const QString& path, const FileIdentity& shown);

/// As moveToTrash(), but the file is linked into the trash (link()) and so also stays under its name: a
/// caller that then renames another file over that name replaces it in one step, with the old file already
/// safe in the trash. Fails (Failed, errorCode EPERM, EMLINK or EOPNOTSUPP) where the file system has no hard
/// links or the user may not link the file; moveToTrash() can still take it then.
TrashResult linkIntoTrash(const QString& path);

/// Undoes a linkIntoTrash() that returned Ok while the file is still under its own name: removes the trash's
/// link and the .trashinfo. False when the trash's link could not be removed.
bool unlinkFromTrash(const TrashResult& linked);

/// Undoes a moveToTrash() that returned Ok: puts the file back at `originalPath` (only if that name is free)
/// and removes its .trashinfo. False when the file stays in the trash.
bool restoreFromTrash(const TrashResult& trashed, const QString& originalPath);

/// The .trashinfo Path value of a path: every byte outside the URL path's unreserved characters and "/" as
/// %XX, so any name (a newline, a "%") reads back unchanged.
QByteArray trashInfoEncode(const QByteArray& path);

/// The user's own trash: $XDG_DATA_HOME/Trash, or ~/.local/share/Trash when that is unset, empty or not
/// absolute (as the XDG base directory rules say). Read on every call: tests point it elsewhere while the
/// program runs.
QByteArray homeTrash();
