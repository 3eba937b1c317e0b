#include "history/filing_history.h"

#include "filesystem/paths.h"
#include "filesystem/test_hooks.h"
#include "history/history_journal.h"
#include "history/history_lease.h"
#include "history/step_files.h"
#include "history/step_record.h"
#include "history/step_recovery.h"

#include <QFile>
#include <QMap>
#include <memory>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <unistd.h>
#include <utility>
#include <vector>

// The state machine of the history: the steps and the boundary between the undo and the redo list, changed
// only by applying the journal's records (this instance's and the others'), and the operations that write
// those records around the file steps (step_files) and the recovery of a step a crash cut short
// (step_recovery).

namespace {

constexpr int DefaultMaxSteps = 10000;
constexpr qint64 DefaultMaxBytes = 4 * 1024 * 1024;

} // namespace

QString FilingStep::pictureName() const {
    return files.isEmpty() ? QString() : fileNameOf(files.first().before);
}

bool FilingStep::isDone() const {
    for (const StepFile& file : files)
        if (file.filed)
            return true;
    return false;
}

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
    /// What the recoveries did, until takeRecoveries().
    QList<RecoveryOutcome> recoveries;
    int maxSteps = DefaultMaxSteps;
    qint64 maxBytes = DefaultMaxBytes;

    void reset() {
        steps.clear();
        position = 0;
        pending.clear();
    }

    void apply(const StepRecord& record);
    /// Takes the step out of the undo or redo list, as its Skip record says.
    void setAside(qint64 id);
    void place(StepRecord::Operation operation, const FilingStep& step);
    /// Reads what was appended since (by any instance) and applies it. With the lock held.
    void readNew();
    /// Reads what was appended since and recovers the steps whose instance is gone. With the lock held.
    void refresh();
    void recoverAbandoned();
    /// Whether a step another instance began has no End yet: that instance may be killed in it.
    bool othersUnderWay() const {
        for (const StepRecord& begun : pending)
            if (!lease.isHeld() || begun.lease != lease.name())
                return true;
        return false;
    }
    void saveRecovered(const StepRecord& begun, const RecoveryOutcome& outcome);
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
    case StepRecord::Type::Skip:
        setAside(record.step.id);
        break;
    }
}

void FilingHistory::State::setAside(qint64 id) {
    for (int i = 0; i < steps.size(); ++i) {
        if (steps[i].id != id)
            continue;
        // Out of both lists: the steps around it keep their order, and a compaction keeps nothing of it.
        steps.removeAt(i);
        if (i < position)
            --position;
        return;
    }
}

void FilingHistory::State::readNew() {
    journal.readNew(
        [this] {
            reset();
            ++recordsRead;
        },
        [this](const QByteArray& bytes) {
            ++recordsRead;
            if (const std::optional<StepRecord> record = StepRecord::fromBytes(bytes))
                apply(*record);
        });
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
    for (const StepRecord& begun : oldKind)
        saveRecovered(begun, recoverStep(begun));
    if (taken.empty())
        return;
    // The files are looked at (a duplicate compared byte for byte) without the journal's lock: the leases
    // taken keep every other instance off these steps meanwhile, as their owners' did.
    journal.unlock();
    QList<RecoveryOutcome> recovered;
    for (const auto& claim : taken)
        recovered.append(recoverStep(claim.first));
    if (!journal.lock(true))
        return;
    readNew();
    for (size_t i = 0; i < taken.size(); ++i)
        saveRecovered(taken[i].first, recovered[qsizetype(i)]);
    // The leases go (their files removed) once their steps' Ends are in the journal.
}

void FilingHistory::State::saveRecovered(const StepRecord& begun, const RecoveryOutcome& outcome) {
    if (!pending.contains(begun.step.id))
        return;
    commit(StepRecord::Type::End, begun.operation, outcome.step, true);
    recoveries.append(outcome);
}

void FilingHistory::State::commit(StepRecord::Type type, StepRecord::Operation operation, const FilingStep& step,
                                  bool sync) {
    StepRecord record;
    record.type = type;
    record.operation = operation;
    record.step = step;
    // What an operation may leave on its way is named in its Begin only.
    if (type != StepRecord::Type::Begin)
        forgetLeftovers(record.step);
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
    const StaleTemporarySweepOnce sweepOnce;
    FilingOutcome outcome;
    QList<int> done;
    for (int i = 0; i < step.files.size(); ++i) {
        StepFile& file = step.files[i];
        if (file.filed)
            continue;
        callHistoryCheckpoint(HistoryCheckpoint::BeforeFile, i);
        FileOpResult fileResult;
        TrashResult trashResult;
        if (doFile(step.kind, file, i, fileResult, trashResult)) {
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
            std::optional<HistoryNote> failure, remark;
            if (!undoFile(step, step.files[done[k]], done[k], failure, remark))
                outcome.rolledBack = false;
        }
        return outcome;
    }
    outcome.ok = true;
    for (const StepFile& file : std::as_const(step.files))
        if (!file.replaced.isEmpty())
            outcome.replaced.append(fileNameOf(file.after));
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

FilingOutcome FilingHistory::move(const QList<FileTransfer>& files, const QString& target, int pictures) {
    return transfer(StepKind::Move, files, target, pictures);
}

FilingOutcome FilingHistory::copy(const QList<FileTransfer>& files, const QString& target, int pictures) {
    return transfer(StepKind::Copy, files, target, pictures);
}

FilingOutcome FilingHistory::transfer(StepKind kind, const QList<FileTransfer>& files, const QString& target,
                                      int pictures) {
    State::Lock lock(*d, true);
    FilingStep step = newStep(d->lastId + 1, kind, target);
    step.pictures = qBound(1, pictures, int(files.size()));
    RenameCheck looked;
    for (const FileTransfer& transfer : files) {
        StepFile file;
        file.before = transfer.source;
        file.after = transfer.destination;
        file.beforeIdentity = looked.lookAt(transfer.source);
        file.displaced = FileIdentity::of(transfer.destination);
        file.previewed = transfer.previewed;
        file.existing = transfer.existing;
        step.files.append(file);
    }
    if (step.files.isEmpty())
        return FilingOutcome();
    // The record reaches the disk before the files are touched when a copy of their data is made (a Copy, a
    // Move to another file system): a power cut in the middle then finds it. A rename is not flushed either,
    // so flushing the record before one would buy nothing; a crash of the program finds the record whether
    // flushed or not.
    planLeftovers(step, StepOperation::File, std::move(looked));
    d->commit(StepRecord::Type::Begin, StepRecord::Operation::File, step, copiesData(step));
    lock.releaseForFiles();
    const FilingOutcome outcome = d->perform(step);
    lock.relock();
    d->commit(StepRecord::Type::End, StepRecord::Operation::File, step, false);
    d->compactIfNeeded();
    return outcome;
}

FilingOutcome FilingHistory::trash(const QStringList& files, const std::optional<FileIdentity>& shown, int pictures) {
    State::Lock lock(*d, true);
    FilingStep step = newStep(d->lastId + 1, StepKind::Delete, QString());
    step.pictures = qBound(1, pictures, int(files.size()));
    for (const QString& path : files) {
        StepFile file;
        file.before = path;
        file.beforeIdentity = FileIdentity::of(path);
        if (step.files.isEmpty())
            file.previewed = shown;
        step.files.append(file);
    }
    if (step.files.isEmpty())
        return FilingOutcome();
    // Into the trash is a rename, whose own .trashinfo is flushed: the record needs no flush of its own.
    planLeftovers(step, StepOperation::File);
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

namespace {

HistoryResult changed(StepOperation operation) {
    HistoryResult result;
    result.status = HistoryStatus::Changed;
    HistoryNote note;
    note.code = HistoryNote::Code::OtherStep;
    note.operation = operation;
    result.notes.append(note);
    return result;
}

/// The step is being undone or redone by another instance (or another request of this one): left to it.
HistoryResult underWay(const FilingStep& step, StepOperation operation) {
    HistoryResult result;
    result.status = HistoryStatus::Changed;
    result.step = step;
    HistoryNote note;
    note.code = HistoryNote::Code::UnderWay;
    note.operation = operation;
    result.notes.append(note);
    return result;
}

HistoryResult refused(const FilingStep& step, const HistoryNote& why) {
    HistoryResult result;
    result.status = HistoryStatus::Refused;
    result.step = step;
    result.notes.append(why);
    return result;
}

} // namespace

HistoryResult FilingHistory::undoExpecting(std::optional<qint64> expected) {
    State::Lock lock(*d, true);
    // The step the caller named must still be the newest done one; nothing else is undone in its place.
    const qint64 newest = d->position == 0 ? 0 : d->steps[d->position - 1].id;
    if (expected && *expected != newest)
        return changed(StepOperation::Undo);
    if (d->position == 0)
        return HistoryResult();
    FilingStep step = d->steps[d->position - 1];
    if (const auto begun = d->pending.constFind(step.id); begun != d->pending.cend())
        return underWay(step, begun->operation);
    if (const std::optional<HistoryNote> why = undoRefusal(step))
        return refused(step, *why);
    planLeftovers(step, StepOperation::Undo);
    d->commit(StepRecord::Type::Begin, StepOperation::Undo, step, true);
    lock.releaseForFiles();
    HistoryResult result;
    result.status = HistoryStatus::Done;
    for (int i = 0; i < step.files.size(); ++i) {
        StepFile& file = step.files[i];
        if (!file.filed)
            continue;
        callHistoryCheckpoint(HistoryCheckpoint::BeforeFile, i);
        std::optional<HistoryNote> failure, remark;
        if (!undoFile(step, file, i, failure, remark)) {
            // The rest stay filed with it: a later undo takes up where this one stopped.
            result.status = HistoryStatus::Failed;
            result.notes.prepend(*failure);
            break;
        }
        if (remark)
            result.notes.append(*remark);
    }
    lock.relock();
    d->commit(StepRecord::Type::End, StepOperation::Undo, step, false);
    d->compactIfNeeded();
    result.step = step;
    if (!step.files.first().filed)
        result.selectPath = step.files.first().before;
    return result;
}

HistoryResult FilingHistory::redoExpecting(std::optional<qint64> expected) {
    State::Lock lock(*d, true);
    const qint64 next = d->position >= d->steps.size() ? 0 : d->steps[d->position].id;
    if (expected && *expected != next)
        return changed(StepOperation::Redo);
    if (d->position >= d->steps.size())
        return HistoryResult();
    FilingStep step = d->steps[d->position];
    if (const auto begun = d->pending.constFind(step.id); begun != d->pending.cend())
        return underWay(step, begun->operation);
    if (const std::optional<HistoryNote> why = redoRefusal(step))
        return refused(step, *why);
    for (StepFile& file : step.files)
        if (!file.filed && step.kind != StepKind::Delete)
            file.displaced = FileIdentity::of(file.after);
    planLeftovers(step, StepOperation::Redo);
    d->commit(StepRecord::Type::Begin, StepOperation::Redo, step, true);
    lock.releaseForFiles();
    const FilingOutcome outcome = d->perform(step);
    lock.relock();
    d->commit(StepRecord::Type::End, StepOperation::Redo, step, false);
    d->compactIfNeeded();
    HistoryResult result;
    result.step = step;
    if (outcome.ok) {
        result.status = HistoryStatus::Done;
    } else {
        result.status = HistoryStatus::Failed;
        HistoryNote failure;
        failure.code = HistoryNote::Code::NotDoneAgain;
        failure.operation = StepOperation::Redo;
        failure.file = outcome.failedIndex;
        failure.fileResult = outcome.fileResult;
        failure.trashResult = outcome.trashResult;
        result.notes.append(failure);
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

HistoryResult FilingHistory::skip(qint64 expectedStepId) {
    State::Lock lock(*d, true);
    const qint64 newest = d->position == 0 ? 0 : d->steps[d->position - 1].id;
    if (expectedStepId != newest)
        return changed(StepOperation::Undo);
    if (d->position == 0)
        return HistoryResult();
    const FilingStep step = d->steps[d->position - 1];
    // Another instance's Undo or Redo of it would end with a record for a step no list holds any more.
    if (const auto begun = d->pending.constFind(step.id); begun != d->pending.cend())
        return underWay(step, begun->operation);
    // No file is touched, so nothing needs the record on the disk before anything else happens.
    d->commit(StepRecord::Type::Skip, StepOperation::Undo, step, false);
    d->compactIfNeeded();
    HistoryResult result;
    result.status = HistoryStatus::Done;
    result.step = step;
    return result;
}

bool FilingHistory::refreshIfChanged() {
    std::unique_lock<std::mutex> guard(d->mutex);
    // A step of another instance is looked at again even when nothing came in: a kill in its middle leaves the
    // journal as it was.
    if (!d->journal.changedSinceRead() && !d->othersUnderWay())
        return false;
    const quint64 before = d->recordsRead;
    const qsizetype recoveredBefore = d->recoveries.size();
    guard.unlock();
    State::Lock lock(*d, false);
    return d->recordsRead != before || d->recoveries.size() != recoveredBefore;
}

bool FilingHistory::stepsOfOthersUnderWay() const {
    std::lock_guard<std::mutex> guard(d->mutex);
    return d->othersUnderWay();
}

QList<RecoveryOutcome> FilingHistory::takeRecoveries() {
    std::lock_guard<std::mutex> guard(d->mutex);
    return std::exchange(d->recoveries, {});
}

JournalError FilingHistory::journalError() const {
    std::lock_guard<std::mutex> guard(d->mutex);
    return d->journal.error();
}

QList<JournalError> FilingHistory::takeJournalNotes() {
    std::lock_guard<std::mutex> guard(d->mutex);
    return d->journal.takeNotes();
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
