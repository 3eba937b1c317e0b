#pragma once

#include <QByteArray>
#include <QString>

struct SaveResult {
    bool ok = false;
    QString error; ///< the OS's words when the save failed
};

/// Replaces the file at `path` with `bytes`, or leaves it as it was: the new text is written beside it, every
/// write, the flush and the sync are checked, and only then is it renamed over the old file. On failure the
/// result carries the first error met.
SaveResult saveFileSafely(const QString& path, const QByteArray& bytes);
