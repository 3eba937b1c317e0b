#pragma once

#include <QString>

/// The folder that holds the program's executable, without a trailing separator except at the root ("/").
QString programFolder();

/// The process's current folder, where the drive and directory lists start.
QString currentFolder();

/// Ends the program at once: every window closes and the event loop stops, so no further handler runs.
void endProgram();
