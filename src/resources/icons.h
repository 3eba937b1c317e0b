#pragma once

#include <QCursor>
#include <QIcon>

/// The program's icon: a yellow folder behind a small window, 32 x 32 and 16 x 16.
QIcon programIcon();

/// The target list's mouse pointer: concentric yellow and red rings with a red centre.
QCursor targetCursor();
