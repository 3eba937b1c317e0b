#pragma once

// The recovery of a step that a crash cut short: its files are looked at, and it is finished or rolled back
// accordingly.

#include "history/filing_history.h"
#include "history/step_record.h"

/// Finishes or rolls back the step of `begun` (a Begin whose instance is gone), judging by what is on the
/// disk: the outcome holds the step as it now stands, and what was done.
RecoveryOutcome recoverStep(const StepRecord& begun);

/// Chooses, for each file the operation is to act on, the names of what it may leave on its way (a hidden
/// temporary, a trash entry), to be named in its Begin record. `looked` holds what the caller has just looked at
/// of the sources (RenameCheck::lookAt()).
void planLeftovers(FilingStep& step, StepOperation operation, RenameCheck looked = {});
/// Clears those names once the operation has ended.
void forgetLeftovers(FilingStep& step);
