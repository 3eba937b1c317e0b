#pragma once

#include <QList>

class QRadioButton;

/// Makes `options`, the option buttons of one choice in the order they stand, one tab stop: Tab and Shift+Tab
/// land on the chosen one (the first when none is chosen), and the arrow keys choose the one before (Up, Left)
/// or after (Down, Right) and take the focus with them, as option buttons do on every desktop. Qt's own rule
/// gives the tab stop to whichever button had the focus last, which before any focus is the first one, so Tab
/// reached Copy even with Move chosen and never reached Move. The buttons must be auto-exclusive.
void makeOneTabStop(const QList<QRadioButton*>& options);
