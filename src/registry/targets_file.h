#pragma once

#include "filesystem/safe_save.h"
#include "registry/target_table.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

/// The targets file's path: the program folder, a separator, and "targets.ini". A folder that already ends
/// in a separator (the root folder "/") gets no second one.
QString targetsFilePath(const QString& programFolder);

/// Fills the table from the targets file once at start-up. Never shows anything, never creates, empties or
/// rewrites the file: a missing, short or damaged file loads what it holds and is left as it is. Only a
/// regular file is read (a pipe or device of that name would block or never end); one that cannot be read
/// to its end loads nothing.
void loadTargets(TargetTable& table, const QString& path);

/// Writes the 50-field record. The old file is replaced only by a complete new one: on any failure it is
/// left as it was and the result carries the first error met.
SaveResult saveTargets(const TargetTable& table, const QString& path);

/// How many fields the targets file holds: a name and a folder for each of the MaxTargets targets.
inline constexpr int TargetsFieldCount = 2 * MaxTargets;

/// What a targets file holds, field by field, before anything is placed in a table.
struct TargetsRecord {
    /// Name n+1 of the file (odd field 2n+1); unset when that field was an unquoted empty one or was not
    /// in the file at all.
    std::array<std::optional<QString>, MaxTargets> names;
    /// Folder n+1 of the file (even field 2n+2), unset in the same way.
    std::array<FolderSlot, MaxTargets> folders;
    /// How many fields the file held, up to TargetsFieldCount; fewer means it ended early.
    int fieldCount = 0;
};

/// Reads the record from the file's bytes (UTF-8). Any bytes at all are accepted, in time linear in their
/// size: this is where a damaged or hostile file ends up.
TargetsRecord parseTargets(const QByteArray& bytes);

/// Places a record in the table: each folder field that was read overwrites its slot, and names are placed
/// at the position of their field, so every name keeps its own folder. Names after the last non-empty one
/// are not placed; empty names before it are placed as empty entries.
void placeTargets(TargetTable& table, const TargetsRecord& record);

/// The bytes saveTargets writes for the table: one line of 50 fields and CR LF.
QByteArray formatTargets(const TargetTable& table);
