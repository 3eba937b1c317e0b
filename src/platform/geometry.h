#pragma once

#include <QFont>
#include <QRect>
#include <QString>

/// Window layouts are given in twips (1/1440 inch); this converts them at the screen's logical DPI (15
/// twips a pixel at 96 DPI). Qt's high-DPI scaling takes it from there.
int twips(int value);
QRect twipsRect(int left, int top, int width, int height);
QSize twipsSize(int width, int height);
QPoint twipsPoint(int x, int y);

/// The platform's default sans-serif family at a point size: what the layouts call "MS Sans Serif".
QFont sansFont(double pointSize, bool bold = false);
/// A metric-compatible Arial (Liberation Sans where installed).
QFont arialFont(double pointSize, bool bold = false);

/// `wanted` moved (and made smaller where it does not fit) so that all of it lies in `available`.
QRect fitOnScreen(const QRect& wanted, const QRect& available);

/// Gives a control its name (its objectName, the one tests and tools find it by) and its place in its parent.
template <class W> W* place(W* widget, const char* name, const QRect& geometry) {
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}
