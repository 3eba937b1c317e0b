#pragma once

#include "filesystem/file_identity.h"

#include <QHash>
#include <QString>
#include <optional>
#include <sys/types.h>

// The numbers of the statuses are part of the reliability probe's exit codes: new ones go at the end.
enum class FileOpStatus {
    Ok,
    /// Source and destination are one file (the same path, or one file reached through a link): nothing done.
    SameFile,
    /// The source is not a regular file (a folder, a FIFO, a device): nothing done.
    NotRegularFile,
    /// The destination held a file with other content, and no trash could take it: nothing done.
    NotTrashed,
    /// A Move put a complete copy in place, but the source was not removed (errorCode or reason says why): the picture
    /// is now in both places.
    SourceKept,
    /// An OS call failed (errorCode says why): the source and any old destination are as they were.
    Failed,
    /// The source changed while it was copied (its size, modification or change time): the copy, which may
    /// mix old and new content, was removed and any replaced file put back. Nothing was filed.
    SourceChanged,
    /// The file at the source path is not the one the caller identified (another file or a link put there
    /// since): nothing done.
    NotPreviewedFile,
    /// The destination holds a file with other content, or one took its free name meanwhile, and the caller
    /// asked that such a file be kept (ExistingFile::Keep): nothing done, that file untouched.
    DestinationTaken,
};

/// Why a copy or a move failed where no OS call did; the window's words say it.
enum class FileOpReason {
    /// errorCode says why (or nothing failed).
    OsError,
    /// The source is not a regular file (a FIFO, a device).
    NotRegularFile,
    /// The destination is the source itself.
    AlreadyThere,
    /// The file at the source is not the one the preview showed.
    NotPreviewedFile,
    /// The source changed while it was copied.
    ChangedWhileCopied,
    /// The source changed after it was copied, and the copy could not be taken back.
    ChangedWhileMoved,
    /// The file in the target folder changed between its trip to the trash and its replacement.
    DestinationChanged,
    /// Another file took the source's name while it was copied.
    NameTaken,
};

/// How a copy or a move went.
struct FileOpResult {
    FileOpStatus status = FileOpStatus::Ok;
    /// The errno value behind a failure; 0 when the reason is not an OS error.
    int errorCode = 0;
    /// The OS's words for errorCode; empty when there is none.
    QString errorText;
    /// Why it failed when errorCode is 0: a failure always has one or the other.
    FileOpReason reason = FileOpReason::OsError;
    /// Where an old destination with other content went in the trash; empty when none was replaced.
    QString trashedDestination;

    bool ok() const { return status == FileOpStatus::Ok; }
    /// True when a Move left the picture both at the source and in the target folder.
    bool inBothPlaces() const { return status == FileOpStatus::SourceKept; }
};

/// What a copy or a move does with a source that is a symbolic link.
enum class SourceLink {
    /// The file it leads to is filed (the picture the preview showed through the link), and a Move removes the
    /// link.
    Follow,
    /// The link itself is filed and never read through: a Move within one file system renames it; elsewhere,
    /// and for a Copy, a link with the same target text is made at the destination (one that leads nowhere
    /// alike). Where it leads is left untouched. A source that is not a link is filed as with Follow.
    AsLink,
};

/// What a copy or a move may leave on its way, named by the caller beforehand so that it can find and remove
/// them after a crash: a hidden temporary in the destination's folder (a name of newTemporaryName()'s pattern
/// with the prefix CopyTemporaryPrefix, filesystem/pending_file.h), and the place in the trash where an old
/// destination is linked (a plannedTrashEntry(), filesystem/trash.h). Each is used when still free; empty
/// means any.
struct TransferNames {
    QByteArray temporary;
    QString trashEntry;
};

/// What a copy or a move does with a file of other content that stands at its destination. A file there with
/// the same content is replaced (or kept, by a copy) under either rule.
enum class ExistingFile {
    /// It goes to the trash first, and the new file takes its name.
    Replace,
    /// It stays as it is, and nothing is filed (DestinationTaken). A name that was free when looked at is taken
    /// only by a call that never replaces (a link or a rename without replacing), so a file that appeared there
    /// meanwhile stays too.
    Keep,
};

/// Copies the regular file at `source` (a symbolic link to one is followed, unless `link` says otherwise) to
/// `destination`, keeping its modification time and permission bits, and holes in a sparse file. The copy is written as
/// an unnamed file in the destination's folder (a hidden temporary where the file system has no unnamed files) and
/// takes the destination's name only when complete, so a failure or a crash leaves the source, any old destination and
/// the folder as they were. An existing destination is replaced in one step (a link as the link itself, never
/// written through); one whose content differs is linked into the trash first. A destination that already is
/// such a copy (an earlier copy of the same picture: a file of its own with the same bytes, permission bits
/// and modification time) is kept as it is: nothing is written, and the result is Ok with no
/// trashedDestination. A file is never copied onto itself, and a source that changes while it is copied
/// gives SourceChanged and no copy.
///
/// With `previewed`, nothing is done unless the file at `source` still has that identity (NotPreviewedFile).
/// `existing` says what becomes of a file of other content at the destination.
/// Hidden temporaries of the program that a crash left in the destination's folder more than a day ago go.
FileOpResult copyFile(const QString& source, const QString& destination,
                      const std::optional<FileIdentity>& previewed = std::nullopt, SourceLink link = SourceLink::Follow,
                      const TransferNames& names = {}, ExistingFile existing = ExistingFile::Replace);

/// Moves `source` to `destination` under the same rules as copyFile(). Within one file system this is a
/// rename. Elsewhere (and for a source that is a symbolic link followed, whose file is copied and the link then
/// removed) the copy is flushed to the disk first, and the source is deleted only if it is still the file
/// that was copied, unchanged; if it changed, the copy is taken back out of the target folder (and any file it
/// replaced put back) and the result is SourceChanged.
FileOpResult moveFile(const QString& source, const QString& destination,
                      const std::optional<FileIdentity>& previewed = std::nullopt, SourceLink link = SourceLink::Follow,
                      const TransferNames& names = {}, ExistingFile existing = ExistingFile::Replace);

/// Whether moving the file at `source` to `destination` is a rename: both on one file system. False when either
/// cannot be looked at (a Move then copies, and finds out why), and for a source that is a symbolic link.
bool moveIsRename(const QString& source, const QString& destination);

/// moveIsRename() for the files of one step, filed within moments of each other: each destination folder is
/// looked at once, at its first file, and each source still at every file.
class RenameCheck {
public:
    bool operator()(const QString& source, const QString& destination);
    /// The identity of what is at `source` now (FileIdentity::of()); the next question about that source is
    /// answered from this same look.
    FileIdentity lookAt(const QString& source);

private:
    struct SourceEntry {
        dev_t device = 0;
        bool link = false;
    };
    /// The device of each destination folder looked at; none for one that could not be.
    QHash<QByteArray, std::optional<dev_t>> m_folders;
    /// Sources looked at by lookAt() and not asked about since; none for one that was not there.
    QHash<QString, std::optional<SourceEntry>> m_sources;
};

/// While one lives on the calling thread, moveFile() and copyFile() clear each destination folder of stale
/// temporaries once, at its first file, rather than at every file: for the files of one step (several pictures
/// with their captures), filed within moments of each other, where a leftover stale at the last file was
/// already stale at the first.
class StaleTemporarySweepOnce {
public:
    StaleTemporarySweepOnce();
    ~StaleTemporarySweepOnce();
    StaleTemporarySweepOnce(const StaleTemporarySweepOnce&) = delete;
    StaleTemporarySweepOnce& operator=(const StaleTemporarySweepOnce&) = delete;
};

/// How far the copy running now has come, in bytes, for a window to show while it waits. Any thread may ask;
/// total is 0 when no copy has run.
struct CopyProgress {
    qint64 done = 0;
    qint64 total = 0;
};
CopyProgress currentCopyProgress();
