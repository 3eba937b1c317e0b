#pragma once

#include "history/filing_history.h"

#include <QString>
#include <optional>

// The sentences the window says about the history's steps, made from the steps themselves.

/// "Move of IMG_0017.JPG to Cats", "Copy of IMG_0017.JPG to Cats", "Delete of IMG_0017.JPG".
QString stepText(const FilingStep& step);
/// The Edit menu's items: "Undo Move of IMG_0017.JPG to Cats", or "Undo" when there is no step.
QString undoText(const std::optional<FilingStep>& step);
QString redoText(const std::optional<FilingStep>& step);
