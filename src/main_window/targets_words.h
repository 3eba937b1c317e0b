#pragma once

#include "registry/targets_file.h"
#include "registry/targets_location.h"

#include <QString>

/// What to tell the user at start-up about the load, once: that the file could not be read and will not be
/// overwritten, or which fields it holds that the format cannot. Empty when there is nothing to say.
QString targetsLoadMessage(const TargetsLoadResult& result, const QString& path);

/// The warning for a failed save, naming the file once: "Could not save the targets to FILE: REASON", with
/// REASON the OS's words, or why a file that was not read at start-up was kept.
QString targetsSaveFailureMessage(const QString& path, const TargetsSaveResult& result);

/// One sentence for Help that says which targets file is in use.
QString targetsFileInUseText(const TargetsLocation& location);

/// What the program says on its standard error after a failed copy of the targets file beside it to the
/// per-user one: "FILE: REASON", naming the file or folder the copy failed at, with the OS's words.
QString targetsCopyFailureText(const TargetsLocation& location);
