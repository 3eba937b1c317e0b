#pragma once

#include "filesystem/file_identity.h"
#include "filesystem/file_ops.h"
#include "filesystem/trash.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

enum class StepKind { Move, Copy, Delete };

/// One file of a step: the picture, or a companion filed with it.
struct StepFile {
    /// Where the file is when the step is undone (the original of a Copy stays there all along).
    QString before;
    /// Where the step puts it: the destination of a Move or Copy; for a Delete its place in the trash, set
    /// once it is there, and its .trashinfo.
    QString after;
    QString afterInfo;
    /// The file at `before` when the step is undone (for a Copy: the original), and at `after` when done.
    FileIdentity beforeIdentity;
    FileIdentity afterIdentity;
    /// What stood at `after` when the step was last done, just before (invalid when nothing did).
    FileIdentity displaced;
    /// A file with other content that stood at `after` and went to the trash first, and its .trashinfo;
    /// empty while the step is undone (the file is then back at `after`) or when nothing was replaced.
    QString replaced;
    QString replacedInfo;
    /// That file, in the trash or back at `after`; invalid when nothing was replaced.
    FileIdentity replacedIdentity;
    /// `after` held a file with the same content, which a Move simply replaced and a Copy kept: undoing a Move
    /// then copies the picture back and leaves that file, and undoing a Copy leaves it as it was before.
    bool replacedSameContent = false;
    /// True when the file is where the step puts it.
    bool filed = false;
    /// What the operation under way may leave on its way, chosen before it starts and named in its Begin
    /// record, so that the recovery after a crash finds and removes (or finishes) them: the file name of the
    /// hidden temporary a copy into `after`'s folder takes, and where a file goes in the trash (what stood at
    /// `after` when it is replaced; for a Delete the file itself, and for the undo of a Copy the copy). Empty
    /// once the operation has ended, and in the records of older versions.
    QString temporary;
    QString trashEntry;
    /// The file the user saw, checked when the step is first done (filed or deleted); never kept in the journal.
    std::optional<FileIdentity> previewed;
    /// What the first filing does with a file of other content at `after` (Keep: a name chosen as free stays
    /// another's if one took it meanwhile, and nothing is filed); never kept in the journal, and an undo or redo
    /// goes by its own checks.
    ExistingFile existing = ExistingFile::Replace;
};

/// One filing or delete the user made, as the history keeps it.
struct FilingStep {
    qint64 id = 0;
    StepKind kind = StepKind::Move;
    /// The target's name, for the menu texts and messages; empty for a Delete.
    QString target;
    /// The picture first, then its companions.
    QList<StepFile> files;

    /// The picture's file name.
    QString pictureName() const;
    /// True while any of its files is where the step puts it: the step is then in the undo list.
    bool isDone() const;
};

/// One file to copy or move.
struct FileTransfer {
    QString source;
    QString destination;
    /// The file the user saw at `source`: anything else there (a file swapped in, a link planted) is not filed.
    std::optional<FileIdentity> previewed = std::nullopt;
    /// What becomes of a file of other content at `destination`.
    ExistingFile existing = ExistingFile::Replace;
};

/// How a Move, Copy or Delete through the history went.
struct FilingOutcome {
    /// True when every file arrived.
    bool ok = false;
    /// The file that stopped the step (0 is the picture), -1 when none did.
    int failedIndex = -1;
    /// The failed copy or move's result (Move, Copy), or the picture's when all went well.
    FileOpResult fileResult;
    /// The failed trashing's result (Delete), or the picture's when all went well.
    TrashResult trashResult;
    /// After a failure: false when a file already filed could not be taken back; it stays where it went, and
    /// the step, holding just the files that arrived, can be undone.
    bool rolledBack = true;
    /// After a Move or Copy: the names (in the target folder) whose earlier file, of other content, went to the
    /// trash to make room, the picture's first.
    QStringList replaced;
};

enum class HistoryStatus {
    /// The step was undone (or redone).
    Done,
    /// There was nothing to undo (or redo).
    Nothing,
    /// A check failed before anything was touched: every file is where it was, and the step stays.
    Refused,
    /// A file operation failed part way; a note names the file and the OS's reason. What was done stays done,
    /// and the step stays where it was for the files that remain.
    Failed,
    /// The step the caller named is not the one an undo (or redo) would take now: another instance filed,
    /// undid or redid meanwhile, or is undoing or redoing that very step. Nothing was touched.
    Changed,
};

/// What a journal's record, a recovery or a note speaks of: a step filed (made), undone, or done again.
enum class StepOperation { File, Undo, Redo };

/// One thing an undo or redo has to tell the user: a code for what happened and what it names. The window's
/// words make the sentence (filing/filing_words.h).
struct HistoryNote {
    enum class Code {
        // Refused: a check failed before anything was touched.
        /// The file is no longer where the step put it (undo), or where its undo put it back (redo).
        FileGone,
        /// The file there is not the one the step left there: written to, touched, replaced.
        FileChanged,
        /// Something stands where the file would go back (undo) or go (redo).
        PlaceTaken,
        // Changed.
        /// The step the caller named is not the one the undo (or redo) would take now.
        OtherStep,
        /// The step is being undone or redone by another instance (or another request of this one).
        UnderWay,
        // Failed: a file operation of the undo or redo failed.
        /// Undo of a Move: the file could not be moved back (fileResult says why).
        NotMovedBack,
        /// Undo of a Copy: the copy could not be moved to the trash (trashResult says why).
        CopyNotTrashed,
        /// Undo of a Delete: the file could not be taken back from the trash (errorCode says why).
        NotTakenFromTrash,
        /// Redo: the file could not be filed again (fileResult), or deleted again (trashResult).
        NotDoneAgain,
        // Remarks on a step undone: the file that the step had replaced in its target could not be put back.
        /// It is no longer in the trash.
        ReplacedGone,
        /// It was changed in the trash, and left there.
        ReplacedChanged,
        /// Taking it back failed (errorCode says why); it stays in the trash.
        ReplacedStaysInTrash,
    };

    Code code = Code::OtherStep;
    /// Undo or Redo: the operation that was asked (for UnderWay, the one the other is doing).
    StepOperation operation = StepOperation::Undo;
    /// The file of the result's step the note is about (0 is the picture); -1 for OtherStep and UnderWay.
    int file = -1;
    /// The failed copy or move (NotMovedBack, NotDoneAgain of a Move or Copy).
    FileOpResult fileResult;
    /// The failed trashing (CopyNotTrashed, NotDoneAgain of a Delete).
    TrashResult trashResult;
    /// The errno value behind NotTakenFromTrash and ReplacedStaysInTrash.
    int errorCode = 0;
};

/// What an undo or redo did, for the window to show.
struct HistoryResult {
    HistoryStatus status = HistoryStatus::Nothing;
    /// The step that was undone or redone, refused or found under way, with its files where they now are;
    /// no files (id 0) with Nothing and OtherStep.
    FilingStep step;
    /// What to tell the user, in order: why nothing was done (Refused, Changed), what failed and then any
    /// remark (Failed), or remarks on parts that could not be put back (Done). Empty when there is nothing to
    /// say.
    QList<HistoryNote> notes;
    /// The picture where it now is outside the trash (after undoing a Copy: the original), for the window to
    /// select when its folder is the one shown; empty when it is in the trash or nothing was done.
    QString selectPath;

    bool ok() const { return status == HistoryStatus::Done; }
};

/// What the recovery of one step that a crash cut short did.
struct RecoveryOutcome {
    /// What was under way: filing the step, or undoing it, or doing it again.
    StepOperation operation = StepOperation::File;
    /// The step as the recovery left it.
    FilingStep step;
    /// How many of its files the operation was acting on, and how many of those now are where it was taking
    /// them: all of them (it was finished), none (rolled back), or some (when neither could be done for every
    /// file; each file's `filed` then says where it is).
    int acted = 0;
    int reached = 0;
    /// The files of the step the operation was acting on (0 is the picture).
    QList<int> files;
    /// The names of the files found neither where they came from nor where they were going.
    QStringList lost;
};

/// What the history has to say about its journal: why it cannot be kept or written (the history is then
/// kept for this session only, or the steps from then on do not survive a restart), or what was found in it.
struct JournalError {
    enum class Code {
        /// It can be kept and written.
        None,
        /// The state folder, the journal or its lock could not be made or opened (`path` is which).
        CannotKeep,
        /// The state folder, the journal or its lock (`path`) is not one the program may use (`reason`); the
        /// history is kept for this session only.
        Refused,
        /// Appending to the journal (`path`) failed.
        CannotWrite,
        /// The journal was too large, or not a journal (`reason`), and was set aside under the name `path`;
        /// the history starts anew.
        SetAside,
        /// `count` records of the journal (`path`) were damaged and skipped.
        Damaged,
    };
    /// Why a file was refused or set aside.
    enum class Reason {
        None,
        /// A symbolic link.
        Linked,
        /// Shared with another name by a hard link.
        HardLinked,
        /// Owned by another user.
        OtherOwner,
        /// A folder that other users may read or write.
        OpenToOthers,
        /// Not a plain file (a folder, a device, a pipe).
        NotAFile,
        /// A journal above its largest size (64 MB).
        TooLarge,
        /// A file that does not start with the journal's header.
        NotAJournal,
    };
    Code code = Code::None;
    QString path;
    /// The errno value behind CannotKeep and CannotWrite.
    int errorCode = 0;
    Reason reason = Reason::None;
    /// How many records were damaged.
    qint64 count = 0;

    bool isNone() const { return code == Code::None; }
};

/// The undo and redo history of every Move, Copy and Delete, kept in an append-only journal so it survives
/// restarts and crashes, and shared by every running instance without one waiting for another's files: the
/// journal's lock is held only to read what the others appended and to append a record (and to compact),
/// never while files are moved or copied.
///
/// A step's Begin record is written (and flushed, when file data is copied) before its first file operation
/// starts, and its End after the last one ends. The Begin names this instance's lease (HistoryLease), a file
/// it holds locked for as long as it lives; steps of several instances may be under way at once. Another
/// instance that finds a begun step tries the lease: a live one is left alone, and one whose instance is gone
/// (killed, crashed) is recovered at once, on opening or on the next operation: its files are looked at, it
/// is finished or rolled back accordingly, and takeRecoveryMessage() says which, once.
///
/// The menu's texts name a step, and undo(id) and redo(id) act on exactly that step or on none (Changed),
/// so a window whose texts are old never undoes a step of another window it did not show. All calls may come
/// from any thread; the history guards itself.
///
/// When the journal cannot be written (a read-only state folder) or may not be used (a link, another user's)
/// filing still works and the history is kept for this session only; journalError() says why, and
/// takeJournalNotes() what to tell the user, once.
class FilingHistory {
public:
    /// $XDG_STATE_HOME/pictosort, or ~/.local/state/pictosort when that is unset or not absolute.
    static QString defaultFolder();

    /// Opens (or makes) the journal in `folder`, reads it and recovers any step a crash cut short.
    explicit FilingHistory(const QString& folder = defaultFolder());
    ~FilingHistory();
    FilingHistory(const FilingHistory&) = delete;
    FilingHistory& operator=(const FilingHistory&) = delete;

    /// Files a picture and its companions (the picture first) with moveFile() or copyFile(), all of them or
    /// none: when one fails, the ones already filed are taken back. `target` is the target's name, kept in
    /// the step for the menu texts. A step that filed anything clears the redo list.
    FilingOutcome move(const QList<FileTransfer>& files, const QString& target);
    FilingOutcome copy(const QList<FileTransfer>& files, const QString& target);
    /// Deletes a picture and its companions to the trash with moveToTrash(), all of them or none. With `shown`,
    /// the picture (the first file) goes only while it is still the file of that identity, the one the preview
    /// showed; else nothing goes (trashResult NotShownFile).
    FilingOutcome trash(const QStringList& files, const std::optional<FileIdentity>& shown = std::nullopt);

    bool canUndo();
    bool canRedo();
    /// The step an undo would take now (the newest done one), and the step a redo would take; none when
    /// there is none. Their `id` is what undo(id) and redo(id) take; the menu's texts name them.
    std::optional<FilingStep> undoStep();
    std::optional<FilingStep> redoStep();
    /// Reverses the last step, after checking that each of its files is still the one filed and that the
    /// place it goes back to is free; otherwise every file stays where it is, the step stays, and a note
    /// says why. A step that another instance is undoing or redoing right now is left to it (Changed).
    HistoryResult undo();
    /// The same, for the step `expectedStepId` only (an undoStep()'s id; 0 for "there was none"): when the
    /// step an undo would take is another by now, nothing is touched and the result is Changed.
    HistoryResult undo(qint64 expectedStepId);
    /// Does the last undone step again through the same file operations, after the same kind of checks.
    HistoryResult redo();
    /// The same, for the step `expectedStepId` (a redoStep()'s id) only, as undo(expectedStepId).
    HistoryResult redo(qint64 expectedStepId);
    /// Sets the step an undo would take now aside, for a step whose undo is refused: its files stay as they
    /// are, and it leaves the undo list for good (it never joins the redo list either), so that Undo takes the
    /// step before it, in every instance and after a restart. Only the step `expectedStepId` (an undoStep()'s
    /// id): when it is not the newest done one any more, or another instance is undoing or redoing it right
    /// now, nothing changes and the result is Changed. Done, with the step, when it was set aside.
    HistoryResult skip(qint64 expectedStepId);

    /// Reads what other instances appended to the journal since it was last read, and returns true when
    /// there was anything (the texts and steps may then have changed, also by the recovery of a step whose instance
    /// is gone). When nothing was appended and no other instance has a step under way it costs a stat() of the
    /// journal and takes no lock, so a window may ask it often (on a timer, when it is activated, or when a watch
    /// on journalPath() fires); it never waits for another instance.
    bool refreshIfChanged();
    /// Whether another instance has a step under way, as last read: while it has, a window asks
    /// refreshIfChanged() now and then, which finds the step when that instance is gone and recovers it.
    bool stepsOfOthersUnderWay() const;

    /// What the recoveries of steps cut short by a crash did, oldest first, each said once; empty when there
    /// was none since the last call.
    QList<RecoveryOutcome> takeRecoveries();
    /// Why the journal cannot be written; None when it can.
    JournalError journalError() const;
    /// What there is to tell the user about the journal since the last call, oldest first, each kind said
    /// once: that it is refused or cannot be kept (the history is then kept for this session only), the first
    /// failure to write it, a journal set aside, the damaged records found.
    QList<JournalError> takeJournalNotes();

    /// The steps that can be undone (oldest first), and those that can be redone (next first).
    QList<FilingStep> undoSteps();
    QList<FilingStep> redoSteps();

    /// The journal is compacted, dropping the oldest steps, when it holds more than `maxSteps` steps or
    /// `maxBytes` bytes (10,000 and 4 MB unless set).
    void setLimits(int maxSteps, qint64 maxBytes);
    /// The journal file.
    QString journalPath() const;

private:
    FilingOutcome transfer(StepKind kind, const QList<FileTransfer>& files, const QString& target);
    HistoryResult undoExpecting(std::optional<qint64> expected);
    HistoryResult redoExpecting(std::optional<qint64> expected);

    struct State;
    std::unique_ptr<State> d;
};
