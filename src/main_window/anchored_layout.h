#pragma once

#include <QHash>
#include <QLayout>
#include <QList>

/// Places each widget at its own rectangle for the layout's base size, and shares out what the layout is given
/// beyond that: a widget moves right by `moveX` of the extra width and down by `moveY` of the extra height, and
/// grows by `growX` and `growY` of them (each a fraction, 0 to 1). At the base size every widget is exactly
/// where its rectangle says; the layout is never smaller than that.
///
/// On either axis a widget may follow a pane instead (a splitter's part, which the user sizes by dragging its
/// handle): its near edge keeps its distance to the pane's near edge, and its far edge, when it stretches, to the
/// pane's far edge. With each pane at its base rectangle at the base size, the rule there is the same.
class AnchoredLayout : public QLayout {
public:
    struct Share {
        double moveX = 0, moveY = 0, growX = 0, growY = 0;
    };
    /// The pane a widget follows on one axis; none: the axis is shared out by the Share.
    struct Follow {
        const QWidget* pane = nullptr;
        bool stretch = true;
    };

    AnchoredLayout(QWidget* parent, QSize baseSize);
    ~AnchoredLayout() override;

    /// Adds `widget` (already a child of the layout's widget) at `base` for the base size.
    void addAnchored(QWidget* widget, const QRect& base, Share share);
    /// The same, and across (x) it follows `column` and down (y) `row` where they name a pane.
    void addAnchored(QWidget* widget, const QRect& base, Share share, Follow column, Follow row);
    /// Names a pane that widgets may follow, with its rectangle at the base size in the layout's coordinates.
    /// A pane that moves or changes its size (its splitter laid out, a handle dragged) places them again.
    void addPane(QWidget* pane, const QRect& base);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QLayoutItem* item;
        QRect base;
        Share share;
        Follow column;
        Follow row;
    };
    void place();

    QSize m_baseSize;
    QList<Entry> m_entries;
    QHash<const QWidget*, QRect> m_paneBases;
    bool m_placing = false;
    bool m_placeAgain = false;
};
