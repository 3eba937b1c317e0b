/*
 * Draws a list row in layers: the style paints the background and highlight with the text emptied,
 * then come a rounded badge with the row's key label and the name, elided to the room left.
 * paint() and sizeHint() both take the badge's width from badgeWidth(), so the room asked for
 * matches the room used. A label depends on the row number alone, so a target that moves in the
 * list takes the key of its new place.
 */
#include "main_window/target_key_delegate.h"

#include "main_window/keyboard_layout.h"
#include "main_window/target_keys.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>

namespace {
constexpr int Gap = 4;
}

QFont badgeFont(const QFont& listFont) {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setBold(true);
    // A QFont holds its size in pixels or in points, and pixelSize() is -1 when it was set in
    // points, so the size is copied in the unit the list's font uses.
    if (listFont.pixelSize() > 0)
        font.setPixelSize(listFont.pixelSize());
    else
        font.setPointSizeF(listFont.pointSizeF());
    return font;
}

int TargetKeyDelegate::badgeWidth(const QFont& font) {
    // As wide as the widest key, so the names line up.
    const QFontMetrics metrics(badgeFont(font));
    int widest = metrics.horizontalAdvance(QLatin1Char('W'));
    for (int row = 0; row < KeyboardLayout::PlaceCount; ++row)
        widest = std::max(widest, metrics.horizontalAdvance(targetKeyLabel(row)));
    // The label is centred, so the 6 extra leave at least 3 on each side of it.
    return widest + 6;
}

void TargetKeyDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    // The name has to be taken before the text is cleared, as it is drawn last, beside the badge.
    const QString name = item.text;
    item.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The row's background and highlight as the style draws them, without its text.
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    const bool highlighted = item.state & QStyle::State_Selected;
    const QRect badge(item.rect.left() + 2, item.rect.top() + 1, badgeWidth(item.font), item.rect.height() - 2);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(BadgeFace);
    painter->drawRoundedRect(badge, 3, 3);
    painter->setPen(BadgeText);
    painter->setFont(badgeFont(item.font));
    painter->drawText(badge, Qt::AlignCenter, badgeText(index));
    painter->setFont(item.font);

    // With a badge 16 wide in a row that starts at 0, the badge spans 2 to 18 and the name starts
    // at 16 + 2 + 4 = 22.
    const QRect text = item.rect.adjusted(badge.width() + 2 + Gap, 0, -2, 0);
    painter->setPen(item.palette.color(highlighted ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      item.fontMetrics.elidedText(name, Qt::ElideRight, text.width()));
    painter->restore();
}

QSize TargetKeyDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    // The item is filled in just for its font, which the model may set per index; the base class
    // gets the untouched option and does the same itself.
    return QStyledItemDelegate::sizeHint(option, index) + QSize(badgeWidth(item.font) + 2 + Gap, 0);
}

QString TargetKeyDelegate::badgeText(const QModelIndex& index) const {
    return targetKeyLabel(index.row());
}
