/*
 * Recolours its own copy of a palette; setColor() without a group sets active, inactive and
 * disabled widgets alike.
 */
#include "resources/dialog_palette.h"

QPalette dialogPalette(QPalette base) {
    base.setColor(QPalette::Window, DialogBackground);
    base.setColor(QPalette::Button, DialogControls);
    base.setColor(QPalette::Base, DialogControls);
    base.setColor(QPalette::WindowText, Qt::black);
    base.setColor(QPalette::ButtonText, Qt::black);
    base.setColor(QPalette::Text, Qt::black);
    return base;
}
