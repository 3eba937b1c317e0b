#pragma once

#include <QByteArray>
#include <QString>

struct SaveResult {
    bool ok = false;
    QString error; ///< the OS's words when the save failed
};

/// Replaces the file at `path` with `bytes`, or leaves it as it was: the new text is written to an unnamed file
/// beside it (a temporary name where the file system has none), every write and the sync are checked, and only
/// then is it named and renamed over the old file, whose permission bits it keeps. On failure the result
/// carries the first error met, and nothing is left beside the file; after a kill, at most a temporary that
/// removeSaveLeftovers() recognises.
SaveResult saveFileSafely(const QString& path, const QByteArray& bytes);

/// Whether `entry` has the pattern of a temporary of a save of the file named `fileName` (".targets.ini.k4QvbX":
/// hidden, the file's name, a dot and six letters and digits, a small letter, a capital and a digit among them).
bool isSaveLeftoverOf(const QByteArray& entry, const QByteArray& fileName);

/// Removes, beside the file at `path`, the temporaries of its saves that a kill left (any age, but none that
/// a running save holds). Returns how many went.
int removeSaveLeftovers(const QString& path);
