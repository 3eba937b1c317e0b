#pragma once

#include "history/filing_history.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The sentences the window says about filing and about the history's steps, made from the outcomes that the
// history and the file operations return (never cut back out of another text).

/// "Move of IMG_0017.JPG to Cats", "Copy of IMG_0017.JPG to Cats", "Delete of IMG_0017.JPG".
QString stepText(const FilingStep& step);
/// The Edit menu's items: "Undo Move of IMG_0017.JPG to Cats", or "Undo" when there is no step. Plain text: a
/// QAction needs its "&" doubled.
QString undoText(const std::optional<FilingStep>& step);
QString redoText(const std::optional<FilingStep>& step);

/// The sentence of one note about `step` (a HistoryResult's): "IMG_0017.JPG in Cats was changed since it was
/// moved; it was left where it is."
QString historyNoteText(const FilingStep& step, const HistoryNote& note);
/// What an undo or redo has to tell the user: the sentences of its notes, in order; empty when there are
/// none.
QString historyMessage(const HistoryResult& result);

/// Said in the message of a refused undo, beside its Skip This Step button.
QString skipOfferText();
/// Said once a step was set aside: "Skipped: Copy of IMG_0017.JPG to Cats. It stays as it is, and neither Undo nor
/// Redo will take it again."
QString skippedText(const FilingStep& step);
/// Why a step was not set aside (a skip's result that is Changed); empty when there is nothing to say.
QString skipMessage(const HistoryResult& result);

/// What the recovery of one step did, and where its files now are: "Pictosort stopped while moving IMG_0017.JPG
/// to Cats; it has been finished, and IMG_0017.JPG and IMG_0017.CR2 are in Cats.", "…; it has been rolled
/// back, and IMG_0017.JPG is in Pictures as before."
QString recoveryText(const RecoveryOutcome& recovery);
/// Every recovery, a line each; empty when there was none.
QString recoveryMessage(const QList<RecoveryOutcome>& recoveries);

/// What the history says about its journal: "The history cannot be written to PATH: REASON. Undo after a
/// restart will not reach the steps from now on.", "The history is kept for this session only: PATH is a
/// symbolic link."; empty for None.
QString journalErrorText(const JournalError& error);
/// Every note, a line each; empty when there is none.
QString journalNotesText(const QList<JournalError>& notes);

/// "IMG_0001.JPG", "IMG_0001.JPG and IMG_0001.CR2", "IMG_0001.JPG and 2 files".
QString withCompanions(const QString& name, const QStringList& companions);
/// What was done to a picture and its companions: "IMG_0001.JPG and IMG_0001.CR2 moved to Cats", "… copied
/// to Cats", "… moved to the trash" (a Delete, whose target is empty).
QString filedText(StepKind kind, const QString& name, const QStringList& companions, const QString& target);
/// filedText() after a Move or Copy that replaced files of other content in the target, `replaced` naming them:
/// "IMG_0069.JPG moved to Cats; the IMG_0069.JPG that was there is in the trash", "…; the IMG_0069.JPG and
/// IMG_0069.CR2 that were there are in the trash". Just filedText() when none was replaced.
QString filedReplacingText(StepKind kind, const QString& name, const QStringList& companions, const QString& target,
                           const QStringList& replaced);
/// After Keep Both numbered the capture because `taken` was taken in the target, `filedAs` the new names (the
/// picture's first): "IMG_0069.JPG moved to Cats as IMG_0069 (2).JPG; the IMG_0069.JPG there was kept",
/// "IMG_0069.JPG and IMG_0069.CR2 copied to Cats as IMG_0069 (2).JPG and IMG_0069 (2).CR2; …".
QString filedAsText(StepKind kind, const QString& name, const QStringList& companions, const QString& target,
                    const QStringList& filedAs, const QString& taken);
/// After Skip: "IMG_0069.JPG was not moved to Cats: the IMG_0069.JPG there was kept.", "IMG_0069.JPG and
/// IMG_0069.CR2 were not copied to Cats: …".
QString sameNameSkippedText(StepKind kind, const QString& name, const QStringList& companions, const QString& target,
                            const QString& taken);
/// The question when `taken` is taken in the target: both files' sizes (bytes) and modification times, and
/// what each answer does, Keep Both naming the picture `keepBothName` (none known: empty).
QString sameNameQuestion(StepKind kind, const QString& taken, const QString& target, qint64 incomingSize,
                         const QDateTime& incomingModified, qint64 existingSize, const QDateTime& existingModified,
                         const QString& keepBothName);
/// The check box of that question.
QString sameNameForSessionText();

/// Why the picture `name` was not deleted: "IMG_0001.JPG could not be moved to the trash (Permission denied), so it
/// was not deleted.", or that another file has taken the shown one's place. Empty for a result that is Ok.
QString deleteFailureText(const QString& name, const TrashResult& result);
/// Why a capture was not filed or deleted: which of its files stopped it (`failedIndex` 1 is the first
/// companion), with the reason, and whether the files already filed were taken back.
QString captureFailureText(StepKind kind, const QString& name, const QStringList& companions, const QString& target,
                           int failedIndex, const QString& reason, bool rolledBack);
