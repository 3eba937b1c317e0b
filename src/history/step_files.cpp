#include "history/step_files.h"

#include "filesystem/paths.h"
#include "filesystem/test_hooks.h"
#include "history/history_files.h"

#include <cerrno>

// The history compares identities with sameFileAndContent(): moving a file, or sending it to the trash and
// back, changes its change time and not the file, and the journal keeps no change time.

namespace {

HistoryNote note(HistoryNote::Code code, StepOperation operation, int file) {
    HistoryNote n;
    n.code = code;
    n.operation = operation;
    n.file = file;
    return n;
}

/// What stands at `after` may be replaced by doing the step (again): nothing, the file the step replaced
/// before (back from the trash, unchanged), or the same-content file it found there before and then left. That
/// one may be another file by now with the same bytes (the copy of an older step undone and done again), which
/// a Copy keeps and a Move replaces as before, so nothing of it is lost either.
bool destinationIsFree(const StepFile& file) {
    const FileIdentity at = FileIdentity::of(file.after);
    return !at.isValid() || (file.replacedIdentity.isValid() && at.sameFileAndContent(file.replacedIdentity)) ||
           (file.replacedSameContent &&
            (at.sameFileAndContent(file.afterIdentity) || sameBytes(file.before, file.after)));
}

/// Takes the file a filing replaced back from the trash to `after`, which the picture has left. A replaced
/// file that is no longer in the trash as it went there stays wherever it is, and `remark` says so.
void restoreReplaced(StepFile& file, int index, std::optional<HistoryNote>& remark) {
    if (file.replaced.isEmpty())
        return;
    callHistoryCheckpoint(HistoryCheckpoint::Restoring, index);
    const FileIdentity inTrash = FileIdentity::of(file.replaced);
    if (!inTrash.isValid()) {
        remark = note(HistoryNote::Code::ReplacedGone, StepOperation::Undo, index);
    } else if (!inTrash.sameFileAndContent(file.replacedIdentity)) {
        remark = note(HistoryNote::Code::ReplacedChanged, StepOperation::Undo, index);
    } else if (!restoreFromTrash(trashed(file.replaced, file.replacedInfo), file.after)) {
        remark = note(HistoryNote::Code::ReplacedStaysInTrash, StepOperation::Undo, index);
        remark->errorCode = errno;
    }
    if (remark)
        file.replacedIdentity = FileIdentity();
    file.replaced.clear();
    file.replacedInfo.clear();
}

/// How a file of a step treats a symbolic link: the picture (file 0) is what the preview showed, read through a
/// link; a companion that is a link is filed as the link, so that nothing it leads to (another user's file, a
/// secret) is ever copied into a target folder. Its undo and redo move that same link.
SourceLink linkRule(int index) {
    return index == 0 ? SourceLink::Follow : SourceLink::AsLink;
}

} // namespace

TrashResult trashed(const QString& file, const QString& info) {
    TrashResult result;
    result.trashedFile = file;
    result.infoFile = info;
    return result;
}

QString fileNameOf(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

bool copiesData(const FilingStep& step) {
    if (step.kind == StepKind::Copy)
        return true;
    for (const StepFile& file : step.files)
        if (step.kind == StepKind::Move && !file.temporary.isEmpty())
            return true;
    return false;
}

bool doFile(StepKind kind, StepFile& file, int index, FileOpResult& fileResult, TrashResult& trashResult) {
    if (kind == StepKind::Delete) {
        trashResult = file.previewed ? moveShownFileToTrash(file.before, *file.previewed, file.trashEntry)
                                     : moveToTrash(file.before, file.trashEntry);
        file.previewed.reset();
        if (!trashResult.ok())
            return false;
        file.after = trashResult.trashedFile;
        file.afterInfo = trashResult.infoFile;
        file.afterIdentity = FileIdentity::of(file.after);
        file.filed = true;
        return true;
    }
    const TransferNames names{encodeName(file.temporary), file.trashEntry};
    fileResult = kind == StepKind::Move
                     ? moveFile(file.before, file.after, file.previewed, linkRule(index), names, file.existing)
                     : copyFile(file.before, file.after, file.previewed, linkRule(index), names, file.existing);
    // Checked once, when the user files what they saw; a redo files what the undo put back, after its own
    // checks of the place.
    file.previewed.reset();
    file.existing = ExistingFile::Replace;
    if (!fileResult.ok())
        return false;
    file.filed = true;
    file.afterIdentity = FileIdentity::of(file.after);
    file.replaced = fileResult.trashedDestination;
    file.replacedInfo = file.replaced.isEmpty() ? QString() : trashInfoFor(file.replaced);
    file.replacedIdentity = FileIdentity::of(file.replaced);
    // Something stood there and did not go to the trash: it had the same content and was simply replaced.
    file.replacedSameContent = file.replaced.isEmpty() && file.displaced.isValid();
    return true;
}

bool undoFile(const FilingStep& step, StepFile& file, int index, std::optional<HistoryNote>& failure,
              std::optional<HistoryNote>& remark) {
    switch (step.kind) {
    case StepKind::Move: {
        // A same-content file stood at the destination before: the picture goes back as a copy, so that both
        // folders hold it again as they did.
        const TransferNames names{encodeName(file.temporary), QString()};
        const FileOpResult r = file.replacedSameContent
                                   ? copyFile(file.after, file.before, std::nullopt, linkRule(index), names)
                                   : moveFile(file.after, file.before, std::nullopt, linkRule(index), names);
        if (!r.ok()) {
            if (r.status == FileOpStatus::SourceKept) {
                // A copy reached the old place, but the filed file could not be removed: two copies, and
                // the one in the target is still the step's.
                removeFile(file.before);
            }
            failure = note(HistoryNote::Code::NotMovedBack, StepOperation::Undo, index);
            failure->fileResult = r;
            return false;
        }
        break;
    }
    case StepKind::Copy:
        if (!file.replacedSameContent) {
            // Never unlinked: the copy may have been worked on since, even if it looks the same.
            const TrashResult r = moveToTrash(file.after, file.trashEntry);
            if (!r.ok()) {
                failure = note(HistoryNote::Code::CopyNotTrashed, StepOperation::Undo, index);
                failure->trashResult = r;
                return false;
            }
        }
        break;
    case StepKind::Delete:
        if (!restoreFromTrash(trashed(file.after, file.afterInfo), file.before)) {
            failure = note(HistoryNote::Code::NotTakenFromTrash, StepOperation::Undo, index);
            failure->errorCode = errno;
            return false;
        }
        file.after.clear();
        file.afterInfo.clear();
        break;
    }
    file.filed = false;
    file.beforeIdentity = FileIdentity::of(file.before);
    if (step.kind != StepKind::Delete)
        restoreReplaced(file, index, remark);
    return true;
}

std::optional<HistoryNote> undoRefusal(const FilingStep& step) {
    for (int i = 0; i < step.files.size(); ++i) {
        const StepFile& file = step.files[i];
        if (!file.filed)
            continue;
        const FileIdentity now = FileIdentity::of(file.after);
        if (!now.isValid())
            return note(HistoryNote::Code::FileGone, StepOperation::Undo, i);
        if (!now.sameFileAndContent(file.afterIdentity))
            return note(HistoryNote::Code::FileChanged, StepOperation::Undo, i);
        if (step.kind != StepKind::Copy && FileIdentity::of(file.before).isValid())
            return note(HistoryNote::Code::PlaceTaken, StepOperation::Undo, i);
    }
    return std::nullopt;
}

std::optional<HistoryNote> redoRefusal(const FilingStep& step) {
    for (int i = 0; i < step.files.size(); ++i) {
        const StepFile& file = step.files[i];
        if (file.filed)
            continue;
        const FileIdentity now = FileIdentity::of(file.before);
        if (!now.isValid())
            return note(HistoryNote::Code::FileGone, StepOperation::Redo, i);
        if (!now.sameFileAndContent(file.beforeIdentity))
            return note(HistoryNote::Code::FileChanged, StepOperation::Redo, i);
        if (step.kind != StepKind::Delete && !destinationIsFree(file))
            return note(HistoryNote::Code::PlaceTaken, StepOperation::Redo, i);
    }
    return std::nullopt;
}
