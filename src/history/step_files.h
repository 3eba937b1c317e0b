#pragma once

// The file steps: doing and undoing one file of a step through the safe file operations, and the checks made
// before an undo or a redo touches anything.

#include "history/filing_history.h"

#include <QString>
#include <optional>

/// A TrashResult for a file that is in the trash at `file`, with its .trashinfo `info`.
TrashResult trashed(const QString& file, const QString& info);

/// The file name of a path ("IMG_0017.JPG").
QString fileNameOf(const QString& path);

/// Whether filing the step copies file data: a Copy does, and a Move to another file system. Asked once
/// planLeftovers() has named a temporary for each file a Move copies.
bool copiesData(const FilingStep& step);

/// Files one file of a step (number `index`: filing it first, or again). False when it failed: `fileResult` (a
/// Move, a Copy) or `trashResult` (a Delete) says why, and the file is where it was.
bool doFile(StepKind kind, StepFile& file, int index, FileOpResult& fileResult, TrashResult& trashResult);

/// Puts one filed file (number `index` of the step) back where it came from, and what it replaced back in its
/// place. False, with `failure`, when the file stays where the step put it. `remark` is set when the file it
/// replaced could not be put back (the file itself went back).
bool undoFile(const FilingStep& step, StepFile& file, int index, std::optional<HistoryNote>& failure,
              std::optional<HistoryNote>& remark);

/// Why a step cannot be undone now without risk (a note of the first file that stops it), or none when it
/// can.
std::optional<HistoryNote> undoRefusal(const FilingStep& step);
/// Why an undone step cannot be done again now without risk, or none when it can.
std::optional<HistoryNote> redoRefusal(const FilingStep& step);
