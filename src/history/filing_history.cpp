#include "history/filing_history.h"

#include "filesystem/paths.h"
#include "filesystem/posix_io.h"
#include "history/history_files.h"
#include "history/history_journal.h"
#include "history/step_record.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

/// What stands at `after` may be replaced by doing the step (again): nothing, the file the step replaced
/// before (back from the trash, unchanged), or the same-content file it replaced before and then left.
bool destinationIsFree(const StepFile& file) {
    const FileIdentity at = FileIdentity::of(file.after);
    return !at.isValid() || (file.replacedIdentity.isValid() && at == file.replacedIdentity) ||
           (file.replacedSameContent && at == file.afterIdentity);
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
    else if (inTrash != file.replacedIdentity)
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
        if (now != file.afterIdentity)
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
        if (now != file.beforeIdentity)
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

struct FilingHistory::State {
    explicit State(const QString& folder) : journal(folder) {}

    HistoryJournal journal;
    /// Every step, oldest first; those before `position` are done (the undo list), the rest undone.
    QList<FilingStep> steps;
    int position = 0;
    qint64 lastId = 0;
    /// A Begin read without its End.
    std::optional<StepRecord> pending;
    QString recoveryMessage;
    int maxSteps = DefaultMaxSteps;
    qint64 maxBytes = DefaultMaxBytes;

    void reset() {
        steps.clear();
        position = 0;
        pending.reset();
    }

    void apply(const StepRecord& record);
    void place(StepRecord::Operation operation, const FilingStep& step);
    /// Takes the lock, reads what was appended since and recovers a step a crash cut short. False when the
    /// lock was not taken: the journal cannot be used, or (without `wait`) another instance holds it.
    bool refresh(bool wait);
    /// Writes a record and applies it.
    void commit(StepRecord::Type type, StepRecord::Operation operation, const FilingStep& step, bool sync);
    void recover();
    void compactIfNeeded();
    FilingOutcome perform(FilingStep& step);

    /// Holds the journal's lock for one operation, having read what other instances appended.
    class Lock {
    public:
        Lock(State& state, bool wait) : m_state(state) { state.refresh(wait); }
        ~Lock() { m_state.journal.unlock(); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        State& m_state;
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
    if (index < 0)
        return;
    steps[index] = step;
    if (operation == StepRecord::Operation::Undo && !step.isDone() && index == position - 1)
        --position;
    else if (operation == StepRecord::Operation::Redo && step.isDone() && index == position)
        ++position;
}

void FilingHistory::State::apply(const StepRecord& record) {
    lastId = qMax(lastId, record.step.id);
    switch (record.type) {
    case StepRecord::Type::Begin:
        pending = record;
        break;
    case StepRecord::Type::End:
        pending.reset();
        place(record.operation, record.step);
        break;
    case StepRecord::Type::State:
        steps.append(record.step);
        if (record.step.isDone())
            position = int(steps.size());
        break;
    }
}

bool FilingHistory::State::refresh(bool wait) {
    if (!journal.lock(wait))
        return false;
    bool restarted = false;
    const QList<QByteArray> records = journal.readNew(restarted);
    if (restarted)
        reset();
    for (const QByteArray& bytes : records)
        if (const std::optional<StepRecord> record = StepRecord::fromBytes(bytes))
            apply(*record);
    if (journal.size() == 0)
        journal.append(journalHeader(), false);
    // The lock is free only when no instance is in the middle of a step, so a begun step is one whose
    // instance died.
    if (pending)
        recover();
    return true;
}

void FilingHistory::State::commit(StepRecord::Type type, StepRecord::Operation operation, const FilingStep& step,
                                  bool sync) {
    StepRecord record;
    record.type = type;
    record.operation = operation;
    record.step = step;
    journal.append(record.toBytes(), sync);
    apply(record);
}

void FilingHistory::State::recover() {
    const StepRecord begun = *pending;
    FilingStep step = begun.step;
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
    commit(StepRecord::Type::End, begun.operation, step, true);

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
    recoveryMessage = recoveryMessage.isEmpty() ? message : recoveryMessage + u'\n' + message;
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
    return joinPath(QFile::decodeName(state), QStringLiteral("pictosort"));
}

FilingHistory::FilingHistory(const QString& folder) : d(std::make_unique<State>(folder)) {
    State::Lock lock(*d, true);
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
    const FilingOutcome outcome = d->perform(step);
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
    const FilingOutcome outcome = d->perform(step);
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

QString FilingHistory::undoText() {
    State::Lock lock(*d, false);
    if (d->position == 0)
        return QStringLiteral("Undo");
    return QStringLiteral("Undo ") + stepText(d->steps[d->position - 1]);
}

QString FilingHistory::redoText() {
    State::Lock lock(*d, false);
    if (d->position >= d->steps.size())
        return QStringLiteral("Redo");
    return QStringLiteral("Redo ") + stepText(d->steps[d->position]);
}

HistoryResult FilingHistory::undo() {
    State::Lock lock(*d, true);
    HistoryResult result;
    if (d->position == 0)
        return result;
    FilingStep step = d->steps[d->position - 1];
    result.message = undoRefusal(step);
    if (!result.message.isEmpty()) {
        result.status = HistoryStatus::Refused;
        return result;
    }
    d->commit(StepRecord::Type::Begin, StepRecord::Operation::Undo, step, true);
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
    d->commit(StepRecord::Type::End, StepRecord::Operation::Undo, step, false);
    d->compactIfNeeded();
    result.message = notes.join(u' ');
    if (!step.files.first().filed)
        result.selectPath = step.files.first().before;
    return result;
}

HistoryResult FilingHistory::redo() {
    State::Lock lock(*d, true);
    HistoryResult result;
    if (d->position >= d->steps.size())
        return result;
    FilingStep step = d->steps[d->position];
    result.message = redoRefusal(step);
    if (!result.message.isEmpty()) {
        result.status = HistoryStatus::Refused;
        return result;
    }
    for (StepFile& file : step.files)
        if (!file.filed && step.kind != StepKind::Delete)
            file.displaced = FileIdentity::of(file.after);
    d->commit(StepRecord::Type::Begin, StepRecord::Operation::Redo, step, true);
    const FilingOutcome outcome = d->perform(step);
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

QString FilingHistory::takeRecoveryMessage() {
    return std::exchange(d->recoveryMessage, QString());
}

QString FilingHistory::journalError() const {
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
    d->maxSteps = maxSteps;
    d->maxBytes = maxBytes;
}

QString FilingHistory::journalPath() const {
    return d->journal.path();
}
