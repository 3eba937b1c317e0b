#pragma once

#include <QString>

class Form1;
struct Module1;

/// Creates the program's main window with all its commands attached, started up and ready to show. The
/// window deletes itself when closed. `module` must outlive it.
Form1* createPictosort(Module1& module, const QString& programFolder);
