#pragma once

#include "filesystem/safe_save.h"
#include "registry/target_table.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <optional>

/// The targets file's path: the program folder, a separator, and "targets.ini". A folder that already ends
/// in a separator (the root folder "/") gets no second one.
QString targetsFilePath(const QString& programFolder);

/// How many fields the targets file holds: a name and a folder for each of the MaxTargets targets.
inline constexpr int TargetsFieldCount = 2 * MaxTargets;

/// The longest targets file that is read: 50 fields of a path's length each fit many times over. A longer file
/// is not a targets file the program wrote, and reading it would only slow the start-up.
inline constexpr qint64 MaxTargetsFileSize = 1024 * 1024;

/// The longest text a field is read as, in bytes: the length a path can have. The field's bytes in the file
/// are kept whole all the same (see TargetTable::nameAsRead()).
inline constexpr qsizetype MaxTargetsFieldBytes = 4096;

/// Why a field's text is not what the file holds, so that the file could not be written back as it was from
/// the text alone.
enum class TargetsFieldProblem {
    /// Its bytes are not UTF-8 (text from an older program, Latin-1 "Caf\xE9"): shown with U+FFFD.
    NotUtf8,
    /// It holds a double quote, which the format has no way to write: a quoted text ends at the first one.
    DoubleQuote,
    /// It is longer than MaxTargetsFieldBytes: the text is cut there.
    TooLong,
};

/// A field the format cannot hold as text. The file keeps its bytes unless the user edits that target.
struct TargetsFieldIssue {
    int target = 0;      ///< 0-based position of the target the field belongs to
    bool folder = false; ///< the folder field, otherwise the name
    TargetsFieldProblem problem = TargetsFieldProblem::NotUtf8;

    bool operator==(const TargetsFieldIssue&) const = default;
};

/// How the targets file was found at start-up.
enum class TargetsFileState {
    /// Read (any fields the format cannot hold are in fieldIssues).
    Loaded,
    /// There is no file: nothing was loaded, and a save makes one.
    Missing,
    /// The file exists but could not be read (errorText or notRegularFile says why; also a folder or a device of
    /// that name):
    /// nothing was loaded, and a save does not replace it unless told to.
    Unreadable,
    /// The file is longer than MaxTargetsFileSize: not loaded, and a save does not replace it unless told to.
    TooLarge,
};

struct TargetsLoadResult {
    TargetsFileState state = TargetsFileState::Loaded;
    /// The OS's words for an Unreadable file; empty when no call failed (notRegularFile).
    QString errorText;
    /// An Unreadable "file" that is a pipe, a socket or a device, which is never read.
    bool notRegularFile = false;
    /// The file's size, for TooLarge.
    qint64 size = 0;
    QList<TargetsFieldIssue> fieldIssues;

    /// True when the file is there but was not read, so a save keeps it unless told otherwise.
    bool fileKept() const { return state == TargetsFileState::Unreadable || state == TargetsFileState::TooLarge; }
};

/// Fills the table from the targets file once at start-up. Never shows anything, never creates, empties or
/// rewrites the file: a missing, short or damaged file loads what it holds and is left as it is. Only a
/// regular file of at most MaxTargetsFileSize bytes is read (a pipe or device of that name would block or
/// never end); one that cannot be read to its end loads nothing. A file that exists but was not read is
/// remembered in the table (TargetTable::unreadFile()), so that saveTargets() keeps it.
TargetsLoadResult loadTargets(TargetTable& table, const QString& path);

/// Whether a save may replace a targets file that exists but was not read at start-up.
enum class TargetsOverwrite {
    /// No: such a file is kept, and the save fails with keptUnreadFile set.
    KeepUnreadFile,
    /// Yes: the user was asked and chose to replace it.
    ReplaceUnreadFile,
};

struct TargetsSaveResult : SaveResult {
    /// Nothing was written because the file was not read at start-up (see TargetsOverwrite); no OS call failed,
    /// so `error` is empty.
    bool keptUnreadFile = false;
};

/// Whether `name` is a temporary of the targets file `fileName`'s save (QSaveFile's: the file's name, a dot and
/// six random letters of both cases) that a crash may have left, which saveTargets() removes once it is old. A
/// name a user would give a copy ("targets.ini.backup", "targets.ini.Before") has its letters in one case, or
/// only its first letter capital, and is left alone; so is the one random name in about twenty that looks the
/// same (all six letters in one case, or only the first a capital).
bool isSaveTemporaryOf(const QByteArray& name, const QByteArray& fileName);

/// Writes the 50-field record. The old file is replaced only by a complete new one: on any failure it is left
/// as it was and the result carries the first error met. A file that was not read at start-up is replaced
/// only with ReplaceUnreadFile. A temporary of the save (targets.ini.XXXXXX) that a crash left beside the file
/// more than ten minutes ago is removed first. After a successful save the table counts as unmodified.
TargetsSaveResult saveTargets(TargetTable& table, const QString& path,
                              TargetsOverwrite overwrite = TargetsOverwrite::KeepUnreadFile);

/// What a targets file holds, field by field, before anything is placed in a table.
struct TargetsRecord {
    /// Name n+1 of the file (odd field 2n+1); unset when that field was an unquoted empty one or was not
    /// in the file at all.
    std::array<std::optional<QString>, MaxTargets> names;
    /// Folder n+1 of the file (even field 2n+2), unset in the same way.
    std::array<FolderSlot, MaxTargets> folders;
    /// The bytes of a field where the writer would not write them so from its text; unset elsewhere.
    std::array<std::optional<QByteArray>, MaxTargets> nameBytes;
    std::array<std::optional<QByteArray>, MaxTargets> folderBytes;
    /// The fields whose text is not what the file holds.
    QList<TargetsFieldIssue> issues;
    /// How many fields the file held, up to TargetsFieldCount; fewer means it ended early.
    int fieldCount = 0;
};

/// Reads the record from the file's bytes (UTF-8). Any bytes at all are accepted, in time linear in their
/// size: this is where a damaged or hostile file ends up.
TargetsRecord parseTargets(const QByteArray& bytes);

/// Places a record in the table: each folder field that was read overwrites its slot, and names are placed
/// at the position of their field, so every name keeps its own folder. Names after the last non-empty one
/// are not placed; empty names before it are placed as empty entries. The bytes of fields the writer would
/// write otherwise go with them (TargetTable::nameAsRead()).
void placeTargets(TargetTable& table, const TargetsRecord& record);

/// The bytes saveTargets writes for the table: one line of 50 fields and CR LF. A field still holding the
/// text it was read as is written with the bytes it was read from.
QByteArray formatTargets(const TargetTable& table);
