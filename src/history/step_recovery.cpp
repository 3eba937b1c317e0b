#include "history/step_recovery.h"

#include "history/history_files.h"
#include "history/step_files.h"

namespace {

// Crash recovery: a step whose record was begun but not completed is judged by what is on the disk. Each
// file the operation was to act on is found where it came from, where it was going, or in between (both
// places, after a cross-device copy whose original was not yet removed), and the step is recorded as it
// stands; the only files touched are a duplicate left by such a copy (removed once both are byte for byte
// the same) and a replaced file left in the trash while the picture never took its place (put back).

/// Puts a file that a filing sent to the trash first back at `after`, which the picture never reached.
void restoreDisplaced(StepFile& file) {
    const QString inTrash = findInTrash(file.displaced, file.after);
    if (!inTrash.isEmpty())
        restoreFromTrash(trashed(inTrash, trashInfoFor(inTrash)), file.after);
}

/// After a filing reached `after`: what it did with what stood there.
void findReplaced(StepFile& file) {
    file.replaced.clear();
    file.replacedInfo.clear();
    file.replacedIdentity = FileIdentity();
    file.replacedSameContent = false;
    if (!file.displaced.isValid())
        return;
    file.replaced = findInTrash(file.displaced, file.after);
    if (file.replaced.isEmpty()) {
        file.replacedSameContent = true;
        return;
    }
    file.replacedInfo = trashInfoFor(file.replaced);
    file.replacedIdentity = FileIdentity::of(file.replaced);
}

/// A filing (or redo) of `file` was cut short: sets `file.filed` to where it is. `lost` when it is in neither
/// place.
void recoverDoing(StepKind kind, StepFile& file, bool& lost) {
    const FileIdentity atBefore = FileIdentity::of(file.before);
    const bool sourceThere = atBefore.sameInode(file.beforeIdentity);
    if (kind == StepKind::Delete) {
        if (sourceThere)
            return;
        const QString inTrash = findInTrash(file.beforeIdentity, file.before);
        if (inTrash.isEmpty()) {
            lost = true;
            return;
        }
        file.after = inTrash;
        file.afterInfo = trashInfoFor(inTrash);
        file.afterIdentity = FileIdentity::of(inTrash);
        file.filed = true;
        return;
    }
    const FileIdentity atAfter = FileIdentity::of(file.after);
    // A file at the destination that is not what stood there before: the step's, when it holds the picture.
    const bool newThere = atAfter.isValid() && !atAfter.sameInode(file.displaced);
    bool arrived = false;
    if (kind == StepKind::Move && atAfter.sameInode(file.beforeIdentity)) {
        arrived = true; // renamed
    } else if (newThere && sourceThere && sameBytes(file.before, file.after)) {
        // A whole copy (a Copy, or a Move across file systems that had not yet removed the original). A Move
        // is finished as it would have been: the copy was flushed before it took the name.
        arrived = kind == StepKind::Copy || removeFile(file.before);
    } else if (kind == StepKind::Move && newThere && !atBefore.isValid()) {
        arrived = true; // copied across file systems, and the original removed
    }
    if (arrived) {
        file.filed = true;
        file.afterIdentity = FileIdentity::of(file.after);
        findReplaced(file);
        return;
    }
    if (!sourceThere && !(kind == StepKind::Copy && atBefore.isValid()))
        lost = true;
    if (file.displaced.isValid() && !atAfter.isValid())
        restoreDisplaced(file);
}

/// After an undo reached `file`: the replaced file back at `after` (its .trashinfo removed), or left in the
/// trash when the place is taken.
void finishReplaced(StepFile& file) {
    if (file.replaced.isEmpty())
        return;
    const FileIdentity atAfter = FileIdentity::of(file.after);
    if (atAfter.sameInode(file.replacedIdentity)) {
        if (FileIdentity::of(file.replacedInfo).isValid())
            removeFile(file.replacedInfo);
    } else if (!atAfter.isValid() && FileIdentity::of(file.replaced).sameInode(file.replacedIdentity)) {
        restoreFromTrash(trashed(file.replaced, file.replacedInfo), file.after);
    } else {
        file.replacedIdentity = FileIdentity();
    }
    file.replaced.clear();
    file.replacedInfo.clear();
}

/// An undo of `file` was cut short: sets `file.filed` to where it is.
void recoverUndoing(StepKind kind, StepFile& file, bool& lost) {
    const FileIdentity atAfter = FileIdentity::of(file.after);
    const FileIdentity atBefore = FileIdentity::of(file.before);
    const bool stillFiled = atAfter.sameInode(file.afterIdentity);
    bool back = false;
    switch (kind) {
    case StepKind::Move:
        if (file.replacedSameContent)
            back = atBefore.isValid() && stillFiled && sameBytes(file.before, file.after);
        else if (atBefore.sameInode(file.afterIdentity))
            back = true; // renamed
        else if (atBefore.isValid() && stillFiled && sameBytes(file.before, file.after))
            back = removeFile(file.after); // copied back across file systems; the filed one not yet removed
        else if (atBefore.isValid() && !stillFiled)
            back = true;
        break;
    case StepKind::Copy:
        back = file.replacedSameContent || !stillFiled;
        break;
    case StepKind::Delete:
        if (atBefore.sameInode(file.afterIdentity)) {
            back = true;
            if (FileIdentity::of(file.afterInfo).isValid())
                removeFile(file.afterInfo);
            file.after.clear();
            file.afterInfo.clear();
        }
        break;
    }
    if (!back) {
        lost = !stillFiled;
        return;
    }
    file.filed = false;
    file.beforeIdentity = FileIdentity::of(file.before);
    if (kind != StepKind::Delete)
        finishReplaced(file);
}

} // namespace

RecoveryOutcome recoverStep(const StepRecord& begun) {
    RecoveryOutcome outcome;
    outcome.operation = begun.operation;
    outcome.step = begun.step;
    const bool undoing = begun.operation == StepOperation::Undo;
    for (StepFile& file : outcome.step.files) {
        // A file already as the operation leaves it was not part of it.
        if (file.filed != undoing)
            continue;
        ++outcome.acted;
        bool isLost = false;
        if (undoing)
            recoverUndoing(outcome.step.kind, file, isLost);
        else
            recoverDoing(outcome.step.kind, file, isLost);
        if (file.filed != undoing)
            ++outcome.reached;
        if (isLost)
            outcome.lost.append(fileNameOf(file.before));
    }
    return outcome;
}
