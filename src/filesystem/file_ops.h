#pragma once

#include <QString>
#include <functional>

enum class FileOpStatus {
    Ok,
    /// Source and destination are one file (the same path, or one file reached through a link): nothing done.
    SameFile,
    /// The source is not a regular file (a folder, a FIFO, a device): nothing done.
    NotRegularFile,
    /// The destination held a file with other content, and no trash could take it: nothing done.
    NotTrashed,
    /// A Move copied the file, but the source was not removed: it changed while it was copied, or could not
    /// be deleted. Both files are there.
    SourceKept,
    /// An OS call failed (errorCode says why): the source and any old destination are as they were.
    Failed,
};

/// How a copy or a move went.
struct FileOpResult {
    FileOpStatus status = FileOpStatus::Ok;
    int errorCode = 0;
    /// The OS's words for errorCode, empty when there is none.
    QString errorText;
    /// Where an old destination with other content went in the trash; empty when none was replaced.
    QString trashedDestination;

    bool ok() const { return status == FileOpStatus::Ok; }
};

/// Copies the regular file at `source` (a symbolic link to one is followed) to `destination`, keeping its
/// modification time and permission bits, and holes in a sparse file. The copy is written to a hidden
/// temporary file in the destination's folder and renamed over the destination only when complete, so a
/// failure leaves the source, any old destination and the folder as they were. An existing destination is
/// replaced (a link as the link itself, never written through); one whose content differs goes to the trash
/// first. A file is never copied onto itself.
FileOpResult copyFile(const QString& source, const QString& destination);

/// Moves `source` to `destination` under the same rules as copyFile(). Within one file system this is a
/// rename. Elsewhere (and for a source that is a symbolic link, whose file is copied and the link then
/// removed) the copy is flushed to the disk first, and the source is deleted only if it is still the file
/// that was copied, unchanged.
FileOpResult moveFile(const QString& source, const QString& destination);

/// Test seam: called by a move that copied its file, after the copy is in place and before the source is
/// checked and deleted, so a test can change or replace the source at that moment. Empty by default.
void setMoveCheckpointForTest(std::function<void()> checkpoint);
