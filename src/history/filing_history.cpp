#include "history/filing_history.h"

#include "filesystem/paths.h"
#include "filesystem/posix_io.h"
#include "history/history_files.h"
#include "history/history_journal.h"
#include "history/history_lease.h"
#include "history/step_record.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <cerrno>
#include <memory>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int DefaultMaxSteps = 10000;
constexpr qint64 DefaultMaxBytes = 4 * 1024 * 1024;

std::function<void(HistoryCheckpoint, int)>& historyCheckpoint() {
    static std::function<void(HistoryCheckpoint, int)> checkpoint;
    return checkpoint;
}

void checkpoint(HistoryCheckpoint point, int fileIndex) {
    if (historyCheckpoint())
        historyCheckpoint()(point, fileIndex);
}

QString fileName(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

/// The name of the folder that holds `path`, as the messages call it ("Pictures"; "/" for the root).
QString folderName(const QString& path) {
    const QString folder = path.left(path.lastIndexOf(u'/'));
    const QString name = fileName(folder);
    return name.isEmpty() ? QStringLiteral("/") : name;
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString kindWord(StepKind kind) {
    switch (kind) {
    case StepKind::Move:
        return QStringLiteral("Move");
    case StepKind::Copy:
        return QStringLiteral("Copy");
    case StepKind::Delete:
        break;
    }
    return QStringLiteral("Delete");
}

QString pastTense(StepKind kind) {
    switch (kind) {
    case StepKind::Move:
        return QStringLiteral("moved");
    case StepKind::Copy:
        return QStringLiteral("copied");
    case StepKind::Delete:
        break;
    }
    return QStringLiteral("deleted");
}

QString gerund(StepKind kind) {
    switch (kind) {
    case StepKind::Move:
        return QStringLiteral("moving");
    case StepKind::Copy:
        return QStringLiteral("copying");
    case StepKind::Delete:
        break;
    }
    return QStringLiteral("deleting");
}

/// Where a filed file is, as the messages name it: the target, or the trash.
QString filedPlace(const FilingStep& step, const StepFile& file) {
    if (step.kind == StepKind::Delete)
        return QStringLiteral("the trash");
    return step.target.isEmpty() ? folderName(file.after) : step.target;
}

/// "Move of IMG_0017.JPG to Cats", "Delete of IMG_0017.JPG".
QString stepText(const FilingStep& step) {
    QString text = kindWord(step.kind) + QStringLiteral(" of ") + step.pictureName();
    if (step.kind != StepKind::Delete)
        text += QStringLiteral(" to ") + filedPlace(step, step.files.first());
    return text;
}

/// "moving IMG_0017.JPG to Cats", "deleting IMG_0017.JPG".
QString activityText(const FilingStep& step) {
    QString text = gerund(step.kind) + u' ' + step.pictureName();
    if (step.kind != StepKind::Delete)
        text += QStringLiteral(" to ") + filedPlace(step, step.files.first());
    return text;
}

TrashResult trashed(const QString& file, const QString& info) {
    TrashResult result;
    result.trashedFile = file;
    result.infoFile = info;
    return result;
}

// The history compares identities with sameFileAndContent(): moving a file, or sending it to the trash and
// back, changes its change time and not the file, and the journal keeps no change time.

/// What stands at `after` may be replaced by doing the step (again): nothing, the file the step replaced
/// before (back from the trash, unchanged), or the same-content file it replaced before and then left.
bool destinationIsFree(const StepFile& file) {
    const FileIdentity at = FileIdentity::of(file.after);
    return !at.isValid() || (file.replacedIdentity.isValid() && at.sameFileAndContent(file.replacedIdentity)) ||
           (file.replacedSameContent && at.sameFileAndContent(file.afterIdentity));
}

/// Takes the file a filing replaced back from the trash to `after`, which the picture has left. A replaced
/// file that is no longer in the trash as it went there stays wherever it is, and `note` says so.
void restoreReplaced(const FilingStep& step, StepFile& file, int index, QString& note) {
    if (file.replaced.isEmpty())
        return;
    checkpoint(HistoryCheckpoint::Restoring, index);
    const QString earlier = QStringLiteral("The earlier ") + fileName(file.after) +
                            QStringLiteral(" that was replaced in ") + filedPlace(step, file);
    const FileIdentity inTrash = FileIdentity::of(file.replaced);
    if (!inTrash.isValid())
        note = earlier + QStringLiteral(" is no longer in the trash, so it could not be put back.");
    else if (!inTrash.sameFileAndContent(file.replacedIdentity))
        note = earlier + QStringLiteral(" was changed in the trash, so it was left there.");
    else if (!restoreFromTrash(trashed(file.replaced, file.replacedInfo), file.after))
        note = earlier + QStringLiteral(" stays in the trash: ") + errorText(errno) + u'.';
    if (!note.isEmpty())
        file.replacedIdentity = FileIdentity();
    file.replaced.clear();
    file.replacedInfo.clear();
}

/// Whether filing the step copies file data: a Move to another file system does.
bool copiesData(const FilingStep& step) {
    for (const StepFile& file : step.files)
        if (!moveIsRename(file.before, file.after))
            return true;
    return false;
}

/// Files one file of a step through the safe file operations (filing it first, or again).
bool doFile(StepKind kind, StepFile& file, FileOpResult& fileResult, TrashResult& trashResult) {
    if (kind == StepKind::Delete) {
        trashResult = moveToTrash(file.before);
        if (!trashResult.ok())
            return false;
        file.after = trashResult.trashedFile;
        file.afterInfo = trashResult.infoFile;
        file.afterIdentity = FileIdentity::of(file.after);
        file.filed = true;
        return true;
    }
    fileResult = kind == StepKind::Move ? moveFile(file.before, file.after, file.previewed)
                                        : copyFile(file.before, file.after, file.previewed);
    // Checked once, when the user files what they saw; a redo files what the undo put back.
    file.previewed.reset();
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

/// Puts one filed file back where it came from, and what it replaced back in its place. False (with `error`)
/// when the file stays where the step put it.
bool undoFile(const FilingStep& step, StepFile& file, int index, QString& error, QString& note) {
    const QString name = fileName(file.before);
    switch (step.kind) {
    case StepKind::Move: {
        // A same-content file stood at the destination before: the picture goes back as a copy, so that both
        // folders hold it again as they did.
        const FileOpResult r =
            file.replacedSameContent ? copyFile(file.after, file.before) : moveFile(file.after, file.before);
        if (!r.ok()) {
            if (r.status == FileOpStatus::SourceKept) {
                // A copy reached the old place, but the filed file could not be removed: two copies, and
                // the one in the target is still the step's.
                removeFile(file.before);
            }
            error = name + QStringLiteral(" could not be moved back to ") + folderName(file.before) +
                    (r.errorText.isEmpty() ? QString() : QStringLiteral(": ") + r.errorText) + u'.';
            return false;
        }
        break;
    }
    case StepKind::Copy:
        if (!file.replacedSameContent) {
            // Never unlinked: the copy may have been worked on since, even if it looks the same.
            const TrashResult r = moveToTrash(file.after);
            if (!r.ok()) {
                error = QStringLiteral("The copy of ") + name + QStringLiteral(" in ") + filedPlace(step, file) +
                        QStringLiteral(" could not be moved to the trash: ") + r.errorText + u'.';
                return false;
            }
        }
        break;
    case StepKind::Delete:
        if (!restoreFromTrash(trashed(file.after, file.afterInfo), file.before)) {
            error = name + QStringLiteral(" could not be taken back from the trash: ") + errorText(errno) + u'.';
            return false;
        }
        file.after.clear();
        file.afterInfo.clear();
        break;
    }
    file.filed = false;
    file.beforeIdentity = FileIdentity::of(file.before);
    if (step.kind != StepKind::Delete)
        restoreReplaced(step, file, index, note);
    return true;
}

/// Why a step cannot be undone now without risk, or empty when it can.
QString undoRefusal(const FilingStep& step) {
    for (const StepFile& file : step.files) {
        if (!file.filed)
            continue;
        const QString name = fileName(file.before);
        const QString place = filedPlace(step, file);
        const FileIdentity now = FileIdentity::of(file.after);
        if (!now.isValid())
            return name + QStringLiteral(" is no longer in ") + place + QStringLiteral(", so the ") +
                   kindWord(step.kind).toLower() + QStringLiteral(" cannot be undone; nothing was changed.");
        if (!now.sameFileAndContent(file.afterIdentity))
            return name + QStringLiteral(" in ") + place + QStringLiteral(" was changed since it was ") +
                   pastTense(step.kind) + QStringLiteral("; it was left where it is.");
        if (step.kind != StepKind::Copy && FileIdentity::of(file.before).isValid())
            return QStringLiteral("Something now stands at ") + shown(file.before) + QStringLiteral(", where ") + name +
                   QStringLiteral(" in ") + place + QStringLiteral(" would go back; it was left where it is.");
    }
    return QString();
}

/// Why an undone step cannot be done again now without risk, or empty when it can.
QString redoRefusal(const FilingStep& step) {
    for (const StepFile& file : step.files) {
        if (file.filed)
            continue;
        const QString name = fileName(file.before);
        const QString place = folderName(file.before);
        const FileIdentity now = FileIdentity::of(file.before);
        if (!now.isValid())
            return name + QStringLiteral(" is no longer in ") + place + QStringLiteral(", so the ") +
                   kindWord(step.kind).toLower() + QStringLiteral(" cannot be done again; nothing was changed.");
        if (!now.sameFileAndContent(file.beforeIdentity))
            return name + QStringLiteral(" in ") + place + QStringLiteral(" was changed since its ") +
                   kindWord(step.kind).toLower() + QStringLiteral(" was undone; it was left where it is.");
        if (step.kind != StepKind::Delete && !destinationIsFree(file))
            return QStringLiteral("Something now stands at ") + shown(file.after) + QStringLiteral(", where ") + name +
                   QStringLiteral(" would go; it was left where it is.");
    }
    return QString();
}

QString failureText(const FilingStep& step, const StepFile& file, const FileOpResult& fileResult,
                    const TrashResult& trashResult) {
    const QString name = fileName(file.before);
    if (step.kind == StepKind::Delete)
        return name + QStringLiteral(" could not be moved to the trash again: ") + trashResult.errorText + u'.';
    QString reason = fileResult.errorText;
    if (fileResult.status == FileOpStatus::NotTrashed)
        reason = fileName(file.after) + QStringLiteral(" in ") + filedPlace(step, file) +
                 QStringLiteral(" could not be moved to the trash");
    else if (fileResult.status == FileOpStatus::SourceKept)
        reason = QStringLiteral("the original could not be removed");
    return name + QStringLiteral(" could not be ") + pastTense(step.kind) + QStringLiteral(" to ") +
           filedPlace(step, file) + QStringLiteral(" again") +
           (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason) + u'.';
}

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

QString FilingStep::pictureName() const {
    return files.isEmpty() ? QString() : fileName(files.first().before);
}

bool FilingStep::isDone() const {
    for (const StepFile& file : files)
        if (file.filed)
            return true;
    return false;
}

void setHistoryCheckpointForTest(std::function<void(HistoryCheckpoint, int)> checkpoint) {
    historyCheckpoint() = std::move(checkpoint);
}

namespace {

/// Finishes or rolls back a step whose instance is gone, judging by what is on the disk: `step` becomes the
/// step as it now stands. Returns the sentence that says what was done.
QString recoverStep(const StepRecord& begun, FilingStep& step) {
    step = begun.step;
    const bool undoing = begun.operation == StepRecord::Operation::Undo;
    int acted = 0;
    int reached = 0;
    QStringList lost;
    for (StepFile& file : step.files) {
        // A file already as the operation leaves it was not part of it.
        if (file.filed != undoing)
            continue;
        ++acted;
        bool isLost = false;
        if (undoing)
            recoverUndoing(step.kind, file, isLost);
        else
            recoverDoing(step.kind, file, isLost);
        if (file.filed != undoing)
            ++reached;
        if (isLost)
            lost.append(fileName(file.before));
    }

    QString activity = activityText(step);
    if (begun.operation == StepRecord::Operation::Undo)
        activity = QStringLiteral("undoing the ") + kindWord(step.kind).toLower() + QStringLiteral(" of ") +
                   step.pictureName();
    else if (begun.operation == StepRecord::Operation::Redo)
        activity = QStringLiteral("redoing the ") + kindWord(step.kind).toLower() + QStringLiteral(" of ") +
                   step.pictureName();
    if (begun.operation != StepRecord::Operation::File && step.kind != StepKind::Delete)
        activity += QStringLiteral(" to ") + filedPlace(step, step.files.first());
    QString outcome;
    if (reached == acted)
        outcome = QStringLiteral("it has been finished.");
    else if (reached == 0)
        outcome = QStringLiteral("it has been rolled back, and the files are where they were before.");
    else
        outcome = QStringLiteral("it has been finished for the files it had reached; the others are where they "
                                 "were before.");
    QString message = QStringLiteral("Pictosort stopped while ") + activity + QStringLiteral("; ") + outcome;
    if (!lost.isEmpty())
        message +=
            u' ' + lost.join(QStringLiteral(", ")) + QStringLiteral(" could not be found where the step left it.");
    return message;
}

/// "Undo Move of IMG_0017.JPG to Cats", or `word` alone when there is no step.
QString menuText(const QString& word, const std::optional<FilingStep>& step) {
    return step ? word + u' ' + stepText(*step) : word;
}

QString changedText(bool undoing) {
    return undoing ? QStringLiteral("The history changed since Undo named its step, so nothing was undone; Undo now "
                                    "names the step it takes.")
                   : QStringLiteral("The history changed since Redo named its step, so nothing was redone; Redo now "
                                    "names the step it takes.");
}

/// The step is being undone or redone by another instance (or another request of this one).
QString underWayText(const FilingStep& step, StepRecord::Operation operation) {
    QString activity =
        operation == StepRecord::Operation::Redo ? QStringLiteral("redoing the ") : QStringLiteral("undoing the ");
    activity += kindWord(step.kind).toLower() + QStringLiteral(" of ") + step.pictureName();
    if (step.kind != StepKind::Delete)
        activity += QStringLiteral(" to ") + filedPlace(step, step.files.first());
    return QStringLiteral("Pictosort is ") + activity + QStringLiteral(" in another window; nothing was changed.");
}

} // namespace

struct FilingHistory::State {
    explicit State(const QString& historyFolder) : folder(historyFolder), journal(historyFolder) {
        if (journal.isOpen())
            lease.create(folder);
    }

    QString folder;
    HistoryJournal journal;
    /// This instance's lease, named in the Begin of each of its steps. Without one (its file could not be
    /// made) a step holds the journal's lock from its Begin to its End, as older versions did, and its Begin
    /// names no lease.
    HistoryLease lease;
    /// Guards everything here between the threads of this process: the journal's flock() is one per open
    /// file, so it keeps other processes out, not other threads.
    std::mutex mutex;
    /// Every step, oldest first; those before `position` are done (the undo list), the rest undone.
    QList<FilingStep> steps;
    int position = 0;
    qint64 lastId = 0;
    /// The Begin of each step under way (or cut short), by the step's id, read without its End.
    QMap<qint64, StepRecord> pending;
    /// Counts the records read from the journal, so refreshIfChanged() can tell whether anything came in.
    quint64 recordsRead = 0;
    QString recoveryMessage;
    int maxSteps = DefaultMaxSteps;
    qint64 maxBytes = DefaultMaxBytes;

    void reset() {
        steps.clear();
        position = 0;
        pending.clear();
    }

    void apply(const StepRecord& record);
    void place(StepRecord::Operation operation, const FilingStep& step);
    /// Reads what was appended since (by any instance) and applies it. With the lock held.
    void readNew();
    /// Reads what was appended since and recovers the steps whose instance is gone. With the lock held.
    void refresh();
    void recoverAbandoned();
    void saveRecovered(const StepRecord& begun, const FilingStep& step, const QString& message);
    /// Writes a record and applies it; a Begin names this instance's lease.
    void commit(StepRecord::Type type, StepRecord::Operation operation, const FilingStep& step, bool sync);
    void compactIfNeeded();
    FilingOutcome perform(FilingStep& step);

    /// Holds this process's mutex and the journal's lock for the parts of one operation that read and write
    /// the journal, having read what other instances appended.
    class Lock {
    public:
        /// Waits for the lock only while another instance reads or appends (or recovers a step of an older
        /// version); without `wait`, not at all: the history is then as last read.
        Lock(State& state, bool wait) : m_state(state), m_guard(state.mutex) {
            m_locked = state.journal.lock(wait);
            if (m_locked)
                state.refresh();
        }
        ~Lock() { unlock(); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

        /// Lets go while a step's files are worked on, once its Begin is written: the step's lease marks it
        /// as under way meanwhile. Without a lease the lock is kept.
        void releaseForFiles() {
            if (m_state.lease.isHeld())
                unlock();
        }
        /// Takes it again after the files, and reads what came in meanwhile.
        void relock() {
            if (m_guard.owns_lock())
                return;
            m_guard.lock();
            m_locked = m_state.journal.lock(true);
            if (m_locked)
                m_state.refresh();
        }

    private:
        void unlock() {
            if (m_locked)
                m_state.journal.unlock();
            m_locked = false;
            if (m_guard.owns_lock())
                m_guard.unlock();
        }

        State& m_state;
        std::unique_lock<std::mutex> m_guard;
        bool m_locked = false;
    };
};

void FilingHistory::State::place(StepRecord::Operation operation, const FilingStep& step) {
    if (operation == StepRecord::Operation::File) {
        // A new step that filed anything ends the redo list, as in every editor.
        if (step.isDone()) {
            steps.erase(steps.begin() + position, steps.end());
            steps.append(step);
            position = int(steps.size());
        }
        return;
    }
    int index = -1;
    for (int i = 0; i < steps.size(); ++i)
        if (steps[i].id == step.id)
            index = i;
    // Steps of other instances may have ended while this one was under way, so it is not always next to the
    // boundary between the lists any more.
    if (operation == StepRecord::Operation::Undo) {
        if (index < 0)
            return; // dropped by a compaction meanwhile
        steps[index] = step;
        if (step.isDone() || index >= position)
            return; // partly undone, it stays in the undo list
        if (index == position - 1) {
            --position;
        } else {
            // Undone while newer steps were filed: they ended the redo list it would have joined.
            steps.removeAt(index);
            --position;
        }
        return;
    }
    if (!step.isDone()) {
        // Nothing was done again (it failed at its first file): it stays in the redo list, if still there.
        if (index >= 0)
            steps[index] = step;
        return;
    }
    if (index == position) {
        steps[index] = step;
        ++position;
        return;
    }
    // Done again while the lists changed (a step filed meanwhile dropped it from the redo list): it is the
    // newest done step now, as a new one would be.
    if (index >= 0) {
        steps.removeAt(index);
        if (index < position)
            --position;
    }
    steps.insert(position, step);
    ++position;
}

void FilingHistory::State::apply(const StepRecord& record) {
    lastId = qMax(lastId, record.step.id);
    switch (record.type) {
    case StepRecord::Type::Begin:
        pending.insert(record.step.id, record);
        break;
    case StepRecord::Type::End:
        pending.remove(record.step.id);
        place(record.operation, record.step);
        break;
    case StepRecord::Type::State:
        steps.append(record.step);
        if (record.step.isDone())
            position = int(steps.size());
        break;
    }
}

void FilingHistory::State::readNew() {
    bool restarted = false;
    const QList<QByteArray> records = journal.readNew(restarted);
    if (restarted)
        reset();
    recordsRead += quint64(records.size()) + (restarted ? 1 : 0);
    for (const QByteArray& bytes : records)
        if (const std::optional<StepRecord> record = StepRecord::fromBytes(bytes))
            apply(*record);
}

void FilingHistory::State::refresh() {
    readNew();
    if (journal.size() == 0)
        journal.append(journalHeader(), false);
    recoverAbandoned();
}

void FilingHistory::State::recoverAbandoned() {
    // Each step under way names the lease of its instance: one that can be taken has no owner any more. A
    // Begin without a lease comes from an older version, whose steps held this lock to their End, so one found
    // now was cut short; it is recovered here, under the lock, as that version did.
    QList<StepRecord> oldKind;
    std::vector<std::pair<StepRecord, std::unique_ptr<HistoryLease>>> taken;
    for (const StepRecord& begun : std::as_const(pending)) {
        if (lease.isHeld() && begun.lease == lease.name())
            continue; // this instance's own, under way in another thread
        if (begun.lease.isEmpty()) {
            oldKind.append(begun);
            continue;
        }
        auto owner = std::make_unique<HistoryLease>();
        switch (owner->take(folder, begun.lease)) {
        case HistoryLease::Probe::Live:
            break;
        case HistoryLease::Probe::Taken:
            taken.emplace_back(begun, std::move(owner));
            break;
        case HistoryLease::Probe::Unusable:
            oldKind.append(begun);
            break;
        }
    }
    for (const StepRecord& begun : oldKind) {
        FilingStep step;
        const QString message = recoverStep(begun, step);
        saveRecovered(begun, step, message);
    }
    if (taken.empty())
        return;
    // The files are looked at (a duplicate compared byte for byte) without the journal's lock: the leases
    // taken keep every other instance off these steps meanwhile, as their owners' did.
    journal.unlock();
    QList<FilingStep> recovered;
    QStringList messages;
    for (const auto& claim : taken) {
        FilingStep step;
        messages.append(recoverStep(claim.first, step));
        recovered.append(step);
    }
    if (!journal.lock(true))
        return;
    readNew();
    for (size_t i = 0; i < taken.size(); ++i)
        saveRecovered(taken[i].first, recovered[qsizetype(i)], messages[qsizetype(i)]);
    // The leases go (their files removed) once their steps' Ends are in the journal.
}

void FilingHistory::State::saveRecovered(const StepRecord& begun, const FilingStep& step, const QString& message) {
    if (!pending.contains(begun.step.id))
        return;
    commit(StepRecord::Type::End, begun.operation, step, true);
    recoveryMessage = recoveryMessage.isEmpty() ? message : recoveryMessage + u'\n' + message;
}

void FilingHistory::State::commit(StepRecord::Type type, StepRecord::Operation operation, const FilingStep& step,
                                  bool sync) {
    StepRecord record;
    record.type = type;
    record.operation = operation;
    record.step = step;
    if (type == StepRecord::Type::Begin && lease.isHeld())
        record.lease = lease.name();
    journal.append(record.toBytes(), sync);
    apply(record);
}

void FilingHistory::State::compactIfNeeded() {
    if (steps.size() <= maxSteps && journal.size() <= maxBytes)
        return;
    // Down to three quarters of each limit, so that the next steps do not compact again at once.
    const qsizetype keepSteps = qMax(1, maxSteps * 3 / 4);
    const qint64 keepBytes = maxBytes * 3 / 4;
    QList<QByteArray> kept;
    qint64 bytes = 0;
    for (qsizetype i = steps.size() - 1; i >= 0 && kept.size() < keepSteps; --i) {
        StepRecord record;
        record.type = StepRecord::Type::State;
        record.step = steps[i];
        const QByteArray line = record.toBytes();
        bytes += line.size() + 6;
        if (bytes > keepBytes && !kept.isEmpty())
            break;
        kept.prepend(line);
    }
    const qsizetype dropped = steps.size() - kept.size();
    steps.erase(steps.begin(), steps.begin() + dropped);
    position = int(qMax<qsizetype>(0, position - dropped));
    kept.prepend(journalHeader());
    // The steps under way keep their Begin: their End comes later, or their recovery needs it.
    for (const StepRecord& begun : std::as_const(pending))
        kept.append(begun.toBytes());
    journal.rewrite(kept);
}

FilingOutcome FilingHistory::State::perform(FilingStep& step) {
    FilingOutcome outcome;
    QList<int> done;
    for (int i = 0; i < step.files.size(); ++i) {
        StepFile& file = step.files[i];
        if (file.filed)
            continue;
        checkpoint(HistoryCheckpoint::BeforeFile, i);
        FileOpResult fileResult;
        TrashResult trashResult;
        if (doFile(step.kind, file, fileResult, trashResult)) {
            done.append(i);
            if (i == 0) {
                outcome.fileResult = fileResult;
                outcome.trashResult = trashResult;
            }
            continue;
        }
        outcome.failedIndex = i;
        outcome.fileResult = fileResult;
        outcome.trashResult = trashResult;
        // All or none: the files already filed go back, the last first.
        for (qsizetype k = done.size() - 1; k >= 0; --k) {
            QString error, note;
            if (!undoFile(step, step.files[done[k]], done[k], error, note))
                outcome.rolledBack = false;
        }
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

QString FilingHistory::defaultFolder() {
    QByteArray state = qgetenv("XDG_STATE_HOME");
    if (!state.startsWith('/')) {
        QByteArray home = qgetenv("HOME");
        if (home.isEmpty()) {
            if (const passwd* pw = ::getpwuid(::getuid()))
                home = pw->pw_dir;
        }
        state = joinPath(home, QByteArrayLiteral(".local/state"));
    }
    return joinPath(decodeName(state), QStringLiteral("pictosort"));
}

FilingHistory::FilingHistory(const QString& folder) : d(std::make_unique<State>(folder)) {
    State::Lock lock(*d, true);
    // Leases left by instances that ended without removing theirs (a kill, a crash before any step).
    QStringList named;
    for (const StepRecord& begun : std::as_const(d->pending))
        named.append(begun.lease);
    if (d->journal.isOpen())
        HistoryLease::removeStale(folder, named);
}

FilingHistory::~FilingHistory() = default;

namespace {
FilingStep newStep(qint64 id, StepKind kind, const QString& target) {
    FilingStep step;
    step.id = id;
    step.kind = kind;
    step.target = target;
    return step;
}
} // namespace

FilingOutcome FilingHistory::move(const QList<FileTransfer>& files, const QString& target) {
    return transfer(StepKind::Move, files, target);
}

FilingOutcome FilingHistory::copy(const QList<FileTransfer>& files, const QString& target) {
    return transfer(StepKind::Copy, files, target);
}

FilingOutcome FilingHistory::transfer(StepKind kind, const QList<FileTransfer>& files, const QString& target) {
    State::Lock lock(*d, true);
    FilingStep step = newStep(d->lastId + 1, kind, target);
    for (const FileTransfer& transfer : files) {
        StepFile file;
        file.before = transfer.source;
        file.after = transfer.destination;
        file.beforeIdentity = FileIdentity::of(transfer.source);
        file.displaced = FileIdentity::of(transfer.destination);
        file.previewed = transfer.previewed;
        step.files.append(file);
    }
    if (step.files.isEmpty())
        return FilingOutcome();
    // The record reaches the disk before the files are touched when a copy of their data is made (a Copy, a
    // Move to another file system): a power cut in the middle then finds it. A rename is not flushed either,
    // so flushing the record before one would buy nothing; a crash of the program finds the record whether
    // flushed or not.
    d->commit(StepRecord::Type::Begin, StepRecord::Operation::File, step, kind == StepKind::Copy || copiesData(step));
    lock.releaseForFiles();
    const FilingOutcome outcome = d->perform(step);
    lock.relock();
    d->commit(StepRecord::Type::End, StepRecord::Operation::File, step, false);
    d->compactIfNeeded();
    return outcome;
}

FilingOutcome FilingHistory::trash(const QStringList& files) {
    State::Lock lock(*d, true);
    FilingStep step = newStep(d->lastId + 1, StepKind::Delete, QString());
    for (const QString& path : files) {
        StepFile file;
        file.before = path;
        file.beforeIdentity = FileIdentity::of(path);
        step.files.append(file);
    }
    if (step.files.isEmpty())
        return FilingOutcome();
    // Into the trash is a rename, whose own .trashinfo is flushed: the record needs no flush of its own.
    d->commit(StepRecord::Type::Begin, StepRecord::Operation::File, step, false);
    lock.releaseForFiles();
    const FilingOutcome outcome = d->perform(step);
    lock.relock();
    d->commit(StepRecord::Type::End, StepRecord::Operation::File, step, false);
    d->compactIfNeeded();
    return outcome;
}

bool FilingHistory::canUndo() {
    State::Lock lock(*d, false);
    return d->position > 0;
}

bool FilingHistory::canRedo() {
    State::Lock lock(*d, false);
    return d->position < d->steps.size();
}

std::optional<FilingStep> FilingHistory::undoStep() {
    State::Lock lock(*d, false);
    if (d->position == 0)
        return std::nullopt;
    return d->steps[d->position - 1];
}

std::optional<FilingStep> FilingHistory::redoStep() {
    State::Lock lock(*d, false);
    if (d->position >= d->steps.size())
        return std::nullopt;
    return d->steps[d->position];
}

QString FilingHistory::undoTextOf(const std::optional<FilingStep>& step) {
    return menuText(QStringLiteral("Undo"), step);
}

QString FilingHistory::redoTextOf(const std::optional<FilingStep>& step) {
    return menuText(QStringLiteral("Redo"), step);
}

QString FilingHistory::undoText() {
    return undoTextOf(undoStep());
}

QString FilingHistory::redoText() {
    return redoTextOf(redoStep());
}

HistoryResult FilingHistory::undo() {
    return undoExpecting(std::nullopt);
}

HistoryResult FilingHistory::undo(qint64 expectedStepId) {
    return undoExpecting(expectedStepId);
}

HistoryResult FilingHistory::redo() {
    return redoExpecting(std::nullopt);
}

HistoryResult FilingHistory::redo(qint64 expectedStepId) {
    return redoExpecting(expectedStepId);
}

HistoryResult FilingHistory::undoExpecting(std::optional<qint64> expected) {
    State::Lock lock(*d, true);
    HistoryResult result;
    // The step the caller named must still be the newest done one; nothing else is undone in its place.
    const qint64 newest = d->position == 0 ? 0 : d->steps[d->position - 1].id;
    if (expected && *expected != newest) {
        result.status = HistoryStatus::Changed;
        result.message = changedText(true);
        return result;
    }
    if (d->position == 0)
        return result;
    FilingStep step = d->steps[d->position - 1];
    if (const auto begun = d->pending.constFind(step.id); begun != d->pending.cend()) {
        result.status = HistoryStatus::Changed;
        result.message = underWayText(step, begun->operation);
        return result;
    }
    result.message = undoRefusal(step);
    if (!result.message.isEmpty()) {
        result.status = HistoryStatus::Refused;
        return result;
    }
    d->commit(StepRecord::Type::Begin, StepRecord::Operation::Undo, step, true);
    lock.releaseForFiles();
    QStringList notes;
    result.status = HistoryStatus::Done;
    for (int i = 0; i < step.files.size(); ++i) {
        StepFile& file = step.files[i];
        if (!file.filed)
            continue;
        checkpoint(HistoryCheckpoint::BeforeFile, i);
        QString error, note;
        if (!undoFile(step, file, i, error, note)) {
            // The rest stay filed with it: a later undo takes up where this one stopped.
            result.status = HistoryStatus::Failed;
            notes.prepend(error);
            break;
        }
        if (!note.isEmpty())
            notes.append(note);
    }
    lock.relock();
    d->commit(StepRecord::Type::End, StepRecord::Operation::Undo, step, false);
    d->compactIfNeeded();
    result.message = notes.join(u' ');
    if (!step.files.first().filed)
        result.selectPath = step.files.first().before;
    return result;
}

HistoryResult FilingHistory::redoExpecting(std::optional<qint64> expected) {
    State::Lock lock(*d, true);
    HistoryResult result;
    const qint64 next = d->position >= d->steps.size() ? 0 : d->steps[d->position].id;
    if (expected && *expected != next) {
        result.status = HistoryStatus::Changed;
        result.message = changedText(false);
        return result;
    }
    if (d->position >= d->steps.size())
        return result;
    FilingStep step = d->steps[d->position];
    if (const auto begun = d->pending.constFind(step.id); begun != d->pending.cend()) {
        result.status = HistoryStatus::Changed;
        result.message = underWayText(step, begun->operation);
        return result;
    }
    result.message = redoRefusal(step);
    if (!result.message.isEmpty()) {
        result.status = HistoryStatus::Refused;
        return result;
    }
    for (StepFile& file : step.files)
        if (!file.filed && step.kind != StepKind::Delete)
            file.displaced = FileIdentity::of(file.after);
    d->commit(StepRecord::Type::Begin, StepRecord::Operation::Redo, step, true);
    lock.releaseForFiles();
    const FilingOutcome outcome = d->perform(step);
    lock.relock();
    d->commit(StepRecord::Type::End, StepRecord::Operation::Redo, step, false);
    d->compactIfNeeded();
    if (outcome.ok) {
        result.status = HistoryStatus::Done;
    } else {
        result.status = HistoryStatus::Failed;
        result.message = failureText(step, step.files[outcome.failedIndex], outcome.fileResult, outcome.trashResult);
    }
    const StepFile& picture = step.files.first();
    if (step.kind == StepKind::Copy || (step.kind == StepKind::Move && !picture.filed))
        result.selectPath = picture.before;
    else if (step.kind == StepKind::Move)
        result.selectPath = picture.after;
    else if (!picture.filed)
        result.selectPath = picture.before;
    return result;
}

bool FilingHistory::refreshIfChanged() {
    std::unique_lock<std::mutex> guard(d->mutex);
    if (!d->journal.changedSinceRead())
        return false;
    const quint64 before = d->recordsRead;
    guard.unlock();
    State::Lock lock(*d, false);
    return d->recordsRead != before;
}

QString FilingHistory::takeRecoveryMessage() {
    std::lock_guard<std::mutex> guard(d->mutex);
    return std::exchange(d->recoveryMessage, QString());
}

QString FilingHistory::journalError() const {
    std::lock_guard<std::mutex> guard(d->mutex);
    return d->journal.error();
}

QList<FilingStep> FilingHistory::undoSteps() {
    State::Lock lock(*d, false);
    return d->steps.mid(0, d->position);
}

QList<FilingStep> FilingHistory::redoSteps() {
    State::Lock lock(*d, false);
    return d->steps.mid(d->position);
}

void FilingHistory::setLimits(int maxSteps, qint64 maxBytes) {
    std::lock_guard<std::mutex> guard(d->mutex);
    d->maxSteps = maxSteps;
    d->maxBytes = maxBytes;
}

QString FilingHistory::journalPath() const {
    return d->journal.path();
}
