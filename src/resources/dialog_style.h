#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QSize>

class QString;

/// The colours every dialog shares: a pale yellow background, and pale blue buttons and text boxes.
inline const QColor DialogBackground{0xF8, 0xE8, 0xB8};
inline const QColor DialogControls{0xC0, 0xC0, 0xFF};

/// `base` with the dialog colours: set on a dialog, its buttons, text boxes and lists take them over.
QPalette dialogPalette(QPalette base);

/// `font`, made smaller in quarter points where needed so that `text` fits in `box` (wrapped at words when
/// `wrap`). The layouts were made for a narrow sans serif; a wider family would otherwise cut texts off.
QFont fittedFont(QFont font, const QString& text, const QSize& box, bool wrap);
