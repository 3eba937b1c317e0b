#pragma once

#include <QString>

class TargetTable;

/// The targets file's path: the program folder, a separator, and "targets.ini".
QString targetsFilePath(const QString& appFolder);

/// Fills the table from the targets file once at start-up. Never shows anything, never creates, empties or
/// rewrites the file: a missing, short or damaged file loads what it holds and is left as it is.
void loadTargets(TargetTable& table, const QString& path);

struct SaveResult {
    bool ok = false;
    QString error; ///< the OS's words when the save failed
};

/// Writes the 50-field record. The old file is replaced only by a complete new one.
SaveResult saveTargets(const TargetTable& table, const QString& path);
