#pragma once

#include <QLayout>
#include <QList>

/// Places each widget at its own rectangle for the layout's base size, and shares out what the layout is given
/// beyond that: a widget moves right by `moveX` of the extra width and down by `moveY` of the extra height, and
/// grows by `growX` and `growY` of them (each a fraction, 0 to 1). At the base size every widget is exactly
/// where its rectangle says; the layout is never smaller than that.
class AnchoredLayout : public QLayout {
public:
    struct Share {
        double moveX = 0, moveY = 0, growX = 0, growY = 0;
    };

    AnchoredLayout(QWidget* parent, QSize baseSize);
    ~AnchoredLayout() override;

    /// Adds `widget` (already a child of the layout's widget) at `base` for the base size.
    void addAnchored(QWidget* widget, const QRect& base, Share share);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* item;
        QRect base;
        Share share;
    };
    QSize m_baseSize;
    QList<Entry> m_entries;
};
