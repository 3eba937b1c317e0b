#pragma once

#include <QStyledItemDelegate>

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
    int badgeWidth(const QStyleOptionViewItem& option) const;
};
