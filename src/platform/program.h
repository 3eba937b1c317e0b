#pragma once

#include <QString>
#include <functional>

/// The folder that holds the program's executable, without a trailing separator except at the root ("/").
QString programFolder();

/// The process's current folder, where the drive and directory lists start.
QString currentFolder();

/// Ends the program at once: every window closes and the event loop stops, so no further handler runs.
void endProgram();

/// From here on SIGTERM (a session that ends, `kill`), SIGINT (Ctrl+C) and SIGHUP (a closed terminal) only note
/// that they came: the program ends from its next event loop through the function given to
/// endOnTerminationSignal(), or at the check of terminationRequested() that start-up makes before the main loop.
/// Called first thing, so a signal that comes while the program starts is not lost.
void catchTerminationSignals();

/// Once the application object exists: the first termination signal runs `end` in whichever event loop is
/// running then (the main one, or a modal box's, before the main loop or inside it), after which every event
/// loop stops, including one not yet entered; `end` closes the windows as endProgram() does.
void endOnTerminationSignal(std::function<void()> end);

/// True once a termination signal came, whether or not an event loop has handled it yet. Start-up asks before
/// it enters the main loop, and work that would start after a step just ended asks whether to start it at all.
bool terminationRequested();
