#pragma once

#include <QColor>
#include <QPalette>

/// The colours every dialog shares: a pale yellow background, and pale blue buttons and text boxes.
inline const QColor DialogBackground{0xF8, 0xE8, 0xB8};
inline const QColor DialogControls{0xC0, 0xC0, 0xFF};

/// `base` with the dialog colours: set on a dialog, its buttons, text boxes and lists take them over.
QPalette dialogPalette(QPalette base);
