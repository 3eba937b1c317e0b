/*
 * Recolours palettes and shrinks fonts for dialogs, working on copies that are returned to the
 * caller.
 */
#include "resources/dialog_style.h"

#include <QFontMetricsF>
#include <QString>

QPalette dialogPalette(QPalette base) {
    base.setColor(QPalette::Window, DialogBackground);
    base.setColor(QPalette::Button, DialogControls);
    base.setColor(QPalette::Base, DialogControls);
    base.setColor(QPalette::WindowText, Qt::black);
    base.setColor(QPalette::ButtonText, Qt::black);
    base.setColor(QPalette::Text, Qt::black);
    return base;
}

QFont fittedFont(QFont font, const QString& text, const QSize& box, bool wrap) {
    constexpr qreal Smallest = 6.0;
    const QRectF area(QPointF(0, 0), QSizeF(box));
    const int flags = wrap ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine);
    const auto fits = [&] {
        const QRectF needed = QFontMetricsF(font).boundingRect(area, flags, text);
        return needed.width() <= area.width() && needed.height() <= area.height();
    };
    // Text too large at 9 points is tried at 8.75 next; at 6 or below the loop ends, fitting or
    // not. A font sized in pixels reports -1 and stays unchanged.
    while (font.pointSizeF() > Smallest && !fits())
        font.setPointSizeF(font.pointSizeF() - 0.25);
    return font;
}
