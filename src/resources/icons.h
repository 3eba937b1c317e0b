#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>

/// The program's icon: the SVG installed for the desktop, drawn at any size by Qt's SVG icon engine; where that
/// engine is missing, paintedProgramIcon().
QIcon programIcon();

/// The program's icon painted here: a yellow folder behind a small window, 32 x 32 and 16 x 16.
QIcon paintedProgramIcon();

/// The SVG of programIcon(), as a Qt resource path.
QString programIconFile();

/// The directory list's folder icons, 16 x 16 and 32 x 32: a yellow folder, closed for a subfolder and open for
/// the folders on the way down to the opened one. Drawn here, so listing a folder reads no image file and
/// searches no icon theme.
QIcon folderIcon(bool open);

/// The folder picker's New Folder button: the closed folder with a green plus, 16 x 16 and 32 x 32.
QIcon newFolderIcon();

/// The target list's mouse pointer: concentric yellow and red rings with a red centre, 32 x 32, its hot spot
/// in the middle.
QCursor targetCursor();

/// The pointer's picture at one of its two sizes, 32 or 16 pixels square (other sizes are drawn to scale).
QPixmap targetCursorPicture(int size);
