#pragma once

#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>

/// The colours of a key's badge: white on a dark grey, 11:1 by WCAG 2's contrast ratio (4.5:1 is asked of
/// text), on the list's white rows and on its highlight alike.
inline const QColor BadgeFace{0x3C, 0x3C, 0x3C};
inline const QColor BadgeText{Qt::white};

/// The badge's font, from the list's: DejaVu Sans Mono, bold, whose I has serifs and whose 1 has a flag and a
/// foot, so the keys I and 1 are told apart (and O from 0, which it draws with a dot).
QFont badgeFont(const QFont& listFont);

/// Draws each target of the target list with its key in a badge in front of its name (see target_keys.h).
/// Only the drawing changes: the list's model, and so the names in the targets file, stay as they are.
class TargetKeyDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    /// The text of the badge drawn in front of the target at `index`: its key on the user's layout.
    QString badgeText(const QModelIndex& index) const;

private:
    static int badgeWidth(const QFont& font);
};
