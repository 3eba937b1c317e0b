#include "history/step_recovery.h"

#include "filesystem/paths.h"
#include "filesystem/pending_file.h"
#include "filesystem/posix_io.h"
#include "history/history_files.h"
#include "history/step_files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Crash recovery: a step whose record was begun but not completed is judged by what is on the disk, and every
// file the operation was acting on ends in one place. Each is found where it came from, where it was going,
// or in both (a whole copy whose original was not yet removed). When every one has arrived, the step is
// finished (a duplicate left by a copy across file systems removed once both are byte for byte the same);
// otherwise the files that arrived are taken back with the undo's own file steps, so the capture is where it
// was before. An undo cut short is finished instead: its files were checked before it began, and the undo's
// file steps put the rest back too. Either way, what the operation left on its way goes: a hidden temporary
// it named, the trash's link to a file that is still in place, a .trashinfo whose file never came, and a
// replaced file whose place the picture never took is put back.

namespace {

/// Where a file of the step is, for the operation that was under way: still where the operation takes it
/// from, where it was taking it, in both (a whole copy, the original not yet removed), or neither.
enum class Place { From, To, Both, Lost };

QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

/// The Path= of the .trashinfo at `info` names a file called as `path` is. False when there is no such file.
bool infoNames(const QString& info, const QString& path) {
    FileDescriptor fd(::open(nativePath(info).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (!fd.isOpen() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > 64 * 1024)
        return false;
    QByteArray text(qsizetype(st.st_size), Qt::Uninitialized);
    if (readFully(fd.get(), text.data(), size_t(text.size()), 0) != text.size())
        return false;
    const qsizetype at = text.indexOf("\nPath=");
    if (at < 0)
        return false;
    const qsizetype start = at + 6;
    const qsizetype end = text.indexOf('\n', start);
    const QByteArray named = QByteArray::fromPercentEncoding(text.mid(start, end < 0 ? -1 : end - start));
    const QByteArray name = '/' + encodeName(fileNameOf(path));
    return named.endsWith(name) || '/' + named == name;
}

/// Removes the hidden temporary the operation named for `file` in `folder`, when a crash left it there: only a
/// regular file of one link with that name, not the file at `keep` or `keepToo`, that no running copy holds, or
/// a symbolic link of that name.
void removeTemporary(const StepFile& file, const QString& folder, const FileIdentity& keep,
                     const FileIdentity& keepToo) {
    const QByteArray name = encodeName(file.temporary);
    if (!hasTemporaryPattern(name, QByteArray(CopyTemporaryPrefix)))
        return;
    const QByteArray path = joinPath(nativePath(folder), name);
    // A companion filed as a link takes a taken name through a hidden link of that name; removing it touches
    // nothing it leads to.
    struct stat entry;
    if (::lstat(path.constData(), &entry) == 0 && S_ISLNK(entry.st_mode)) {
        ::unlink(path.constData());
        return;
    }
    FileDescriptor fd(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (!fd.isOpen() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1)
        return;
    const FileIdentity found = FileIdentity::fromStat(st);
    if (found.sameInode(keep) || found.sameInode(keepToo))
        return;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return;
    ::unlink(path.constData());
}

/// The trash entry a record names is in the trash that takes the file at `path`: a journal's field never
/// leads the recovery anywhere else.
bool inTrashFor(const QString& entry, const QString& path) {
    const QString planned = plannedTrashEntry(path);
    return !entry.isEmpty() && !planned.isEmpty() && folderOf(planned) == folderOf(entry);
}

/// A .trashinfo claimed at the planned trash entry for `path` whose file never came into the trash goes.
void removeOrphanInfo(const QString& entry, const QString& path) {
    if (entry.isEmpty() || FileIdentity::of(entry).isValid() || !inTrashFor(entry, path))
        return;
    const QString info = trashInfoFor(entry);
    if (infoNames(info, path))
        removeFile(info);
}

/// The file at `after` (`inPlace`) still stands where it stood: a link to it that a replacement made in the
/// trash, and its .trashinfo, go; the file stays where it is.
void removeTrashLink(const StepFile& file, const FileIdentity& inPlace) {
    QString link;
    if (FileIdentity::of(file.trashEntry).sameInode(inPlace) && inTrashFor(file.trashEntry, file.after))
        link = file.trashEntry;
    else
        link = findInTrash(inPlace, file.after); // a record without the entry, or its name was taken
    if (link.isEmpty())
        return;
    const QString info = trashInfoFor(link);
    if (!infoNames(info, file.after))
        return; // not the trashing of this place: someone else's link
    if (removeFile(link))
        removeFile(info);
}

/// Where the file that stood at `after` is in the trash: at the planned entry, or found by its inode.
QString displacedInTrash(const StepFile& file) {
    if (!file.trashEntry.isEmpty() && FileIdentity::of(file.trashEntry).sameInode(file.displaced))
        return file.trashEntry;
    return findInTrash(file.displaced, file.after);
}

/// After a filing reached `after`: what it did with what stood there.
void findReplaced(StepFile& file) {
    file.replaced.clear();
    file.replacedInfo.clear();
    file.replacedIdentity = FileIdentity();
    file.replacedSameContent = false;
    if (!file.displaced.isValid())
        return;
    file.replaced = displacedInTrash(file);
    if (file.replaced.isEmpty()) {
        file.replacedSameContent = true;
        return;
    }
    file.replacedInfo = trashInfoFor(file.replaced);
    file.replacedIdentity = FileIdentity::of(file.replaced);
}

/// Where a file of a filing (or redo) cut short is. Touches nothing; a Delete's file found in the trash is
/// recorded there.
Place placeDoing(StepKind kind, StepFile& file) {
    const FileIdentity atBefore = FileIdentity::of(file.before);
    const bool sourceThere = atBefore.sameInode(file.beforeIdentity);
    if (kind == StepKind::Delete) {
        if (sourceThere)
            return Place::From;
        QString inTrash;
        if (!file.trashEntry.isEmpty() && FileIdentity::of(file.trashEntry).sameInode(file.beforeIdentity))
            inTrash = file.trashEntry;
        else
            inTrash = findInTrash(file.beforeIdentity, file.before);
        if (inTrash.isEmpty())
            return Place::Lost;
        file.after = inTrash;
        file.afterInfo = trashInfoFor(inTrash);
        file.afterIdentity = FileIdentity::of(inTrash);
        return Place::To;
    }
    const FileIdentity atAfter = FileIdentity::of(file.after);
    // A file at the destination that is not what stood there before: the step's, when it holds the picture.
    const bool newThere = atAfter.isValid() && !atAfter.sameInode(file.displaced);
    if (kind == StepKind::Move && atAfter.sameInode(file.beforeIdentity))
        return Place::To; // renamed
    // A whole copy (a Copy, or a Move across file systems that had not yet removed the original): it was
    // flushed before it took the name.
    if (newThere && sourceThere && sameBytes(file.before, file.after))
        return kind == StepKind::Copy ? Place::To : Place::Both;
    if (kind == StepKind::Move && newThere && !atBefore.isValid())
        return Place::To; // copied across file systems, and the original removed
    if (sourceThere || (kind == StepKind::Copy && atBefore.isValid()))
        return Place::From;
    return Place::Lost;
}

/// A file of a Move or Copy that is not (or no longer) at `after`: what the operation left on the way goes, and
/// what stood at `after` is there again.
void settleUnfiled(StepFile& file) {
    const FileIdentity atAfter = FileIdentity::of(file.after);
    removeTemporary(file, folderOf(file.after), atAfter, FileIdentity::of(file.before));
    if (file.displaced.isValid()) {
        if (!atAfter.isValid()) {
            const QString inTrash = displacedInTrash(file);
            if (!inTrash.isEmpty())
                restoreFromTrash(trashed(inTrash, trashInfoFor(inTrash)), file.after);
        } else if (atAfter.sameInode(file.displaced)) {
            removeTrashLink(file, atAfter);
        }
    }
    removeOrphanInfo(file.trashEntry, file.after);
}

/// A file of a filing that arrived: recorded as filed, with what it replaced.
void markFiled(StepKind kind, StepFile& file) {
    file.filed = true;
    if (kind == StepKind::Delete)
        return;
    file.afterIdentity = FileIdentity::of(file.after);
    findReplaced(file);
    removeTemporary(file, folderOf(file.after), file.afterIdentity, FileIdentity::of(file.before));
    removeOrphanInfo(file.trashEntry, file.after);
}

/// Takes a file of a filing that arrived back to `before`, as its undo would; a copy that holds nothing its
/// original does not is removed rather than sent to the trash. False when it stays filed.
bool takeBack(const FilingStep& step, StepFile& file, int index) {
    FilingStep one = step;
    one.files = {file};
    if (undoRefusal(one))
        return false;
    if (step.kind == StepKind::Copy && !file.replacedSameContent && sameBytes(file.before, file.after)) {
        if (!removeFile(file.after))
            return false;
        file.filed = false;
        file.beforeIdentity = FileIdentity::of(file.before);
        if (!file.replaced.isEmpty() && !restoreFromTrash(trashed(file.replaced, file.replacedInfo), file.after))
            file.replacedIdentity = FileIdentity();
        file.replaced.clear();
        file.replacedInfo.clear();
        return true;
    }
    std::optional<HistoryNote> failure, remark;
    return undoFile(step, file, index, failure, remark);
}

/// A filing (or redo) cut short: every file arrived, and it is finished, or it is rolled back.
void recoverDoing(RecoveryOutcome& outcome) {
    FilingStep& step = outcome.step;
    QList<Place> places;
    bool allArrived = true;
    for (const int i : std::as_const(outcome.files)) {
        places.append(placeDoing(step.kind, step.files[i]));
        if (places.last() == Place::From)
            allArrived = false;
        if (places.last() == Place::Lost)
            outcome.lost.append(fileNameOf(step.files[i].before));
    }
    for (qsizetype k = outcome.files.size() - 1; k >= 0; --k) {
        const int i = outcome.files[k];
        StepFile& file = step.files[i];
        switch (places[k]) {
        case Place::Both:
            // The copy in place and its original: one of them goes.
            if (allArrived) {
                if (removeFile(file.before))
                    markFiled(step.kind, file);
            } else if (removeFile(file.after)) {
                settleUnfiled(file);
            }
            break;
        case Place::To:
            markFiled(step.kind, file);
            if (!allArrived && takeBack(step, file, i) && step.kind != StepKind::Delete)
                settleUnfiled(file);
            break;
        case Place::From:
        case Place::Lost:
            if (step.kind == StepKind::Delete)
                removeOrphanInfo(file.trashEntry, file.before);
            else
                settleUnfiled(file);
            break;
        }
    }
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

/// An undo of `file` was cut short: sets `file.filed` to where it is, finishing the file's own undo when its
/// copy back is whole.
void placeUndoing(StepKind kind, StepFile& file, bool& lost) {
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
        removeTemporary(file, folderOf(file.before), FileIdentity::of(file.before), atAfter);
        break;
    case StepKind::Copy:
        back = file.replacedSameContent || !stillFiled;
        removeOrphanInfo(file.trashEntry, file.after);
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

/// An undo cut short: when it had reached any file, the rest are undone too.
void recoverUndoing(RecoveryOutcome& outcome) {
    FilingStep& step = outcome.step;
    bool reachedAny = false;
    QList<int> left;
    for (const int i : std::as_const(outcome.files)) {
        bool lost = false;
        placeUndoing(step.kind, step.files[i], lost);
        if (lost)
            outcome.lost.append(fileNameOf(step.files[i].before));
        else if (step.files[i].filed)
            left.append(i);
        else
            reachedAny = true;
    }
    if (!reachedAny)
        return;
    for (const int i : std::as_const(left)) {
        FilingStep one = step;
        one.files = {step.files[i]};
        if (undoRefusal(one))
            continue;
        std::optional<HistoryNote> failure, remark;
        undoFile(step, step.files[i], i, failure, remark);
    }
}

} // namespace

void planLeftovers(FilingStep& step, StepOperation operation, RenameCheck isRename) {
    // What stands at a destination: a filing has just looked (the file it displaces), an undo or a redo looks
    // now.
    const auto taken = [operation](const StepFile& file) {
        return operation == StepOperation::File ? file.displaced.isValid() : FileIdentity::of(file.after).isValid();
    };
    for (StepFile& file : step.files) {
        file.temporary.clear();
        file.trashEntry.clear();
        const bool undoing = operation == StepOperation::Undo;
        if (file.filed != undoing)
            continue;
        switch (step.kind) {
        case StepKind::Move:
            // A copy is made across file systems, and by the undo of a Move that replaced a same-content file.
            if (undoing ? file.replacedSameContent || !isRename(file.after, file.before)
                        : !isRename(file.before, file.after))
                file.temporary = decodeName(newTemporaryName(QByteArray(CopyTemporaryPrefix)));
            if (!undoing && taken(file))
                file.trashEntry = plannedTrashEntry(file.after);
            break;
        case StepKind::Copy:
            if (!undoing) {
                file.temporary = decodeName(newTemporaryName(QByteArray(CopyTemporaryPrefix)));
                if (taken(file))
                    file.trashEntry = plannedTrashEntry(file.after);
            } else if (!file.replacedSameContent) {
                file.trashEntry = plannedTrashEntry(file.after);
            }
            break;
        case StepKind::Delete:
            if (!undoing)
                file.trashEntry = plannedTrashEntry(file.before);
            break;
        }
    }
}

void forgetLeftovers(FilingStep& step) {
    for (StepFile& file : step.files) {
        file.temporary.clear();
        file.trashEntry.clear();
    }
}

RecoveryOutcome recoverStep(const StepRecord& begun) {
    RecoveryOutcome outcome;
    outcome.operation = begun.operation;
    outcome.step = begun.step;
    const bool undoing = begun.operation == StepOperation::Undo;
    for (int i = 0; i < outcome.step.files.size(); ++i) {
        // A file already as the operation leaves it was not part of it.
        if (outcome.step.files[i].filed == undoing)
            outcome.files.append(i);
    }
    outcome.acted = int(outcome.files.size());
    if (undoing)
        recoverUndoing(outcome);
    else
        recoverDoing(outcome);
    for (const int i : std::as_const(outcome.files))
        if (outcome.step.files[i].filed != undoing)
            ++outcome.reached;
    forgetLeftovers(outcome.step);
    return outcome;
}
