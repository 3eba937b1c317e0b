/*
 * Keeps a list of items with their base rectangles and sets every widget's geometry from them in
 * place(), the one step all changes lead to. A new rectangle for the layout arrives through
 * setGeometry(), while a move or resize of a registered pane arrives through the event filter.
 * Both run the same calculation, which starts from the base rectangles each time, so rounding
 * never adds up over repeated resizes. A pane has to be registered with addPane() for its movement
 * to be noticed and for its followers to have a base to measure against.
 */
#include "main_window/anchored_layout.h"

#include <QEvent>
#include <QWidget>
#include <QWidgetItem>
#include <cmath>

AnchoredLayout::AnchoredLayout(QWidget* parent, QSize baseSize) : QLayout(parent), m_baseSize(baseSize) {
    setContentsMargins(0, 0, 0, 0);
}

AnchoredLayout::~AnchoredLayout() {
    // QLayout leaves its items to the subclass. Deleting a QWidgetItem does not delete its widget,
    // which belongs to the parent widget.
    for (const Entry& entry : std::as_const(m_entries))
        delete entry.item;
}

void AnchoredLayout::addAnchored(QWidget* widget, const QRect& base, Share share) {
    addAnchored(widget, base, share, {}, {});
}

void AnchoredLayout::addAnchored(QWidget* widget, const QRect& base, Share share, Follow column, Follow row) {
    addChildWidget(widget);
    m_entries.append({new QWidgetItem(widget), base, share, column, row});
    widget->setGeometry(base);
    invalidate();
}

void AnchoredLayout::addPane(QWidget* pane, const QRect& base) {
    m_paneBases.insert(pane, base);
    pane->installEventFilter(this);
}

void AnchoredLayout::addItem(QLayoutItem* item) {
    // An item added through QLayout's general interface keeps its present rectangle as base and,
    // with an empty Share, takes none of the extra room.
    m_entries.append({item, item->geometry(), {}, {}, {}});
}

QLayoutItem* AnchoredLayout::itemAt(int index) const {
    return index >= 0 && index < m_entries.size() ? m_entries[index].item : nullptr;
}

QLayoutItem* AnchoredLayout::takeAt(int index) {
    if (index < 0 || index >= m_entries.size())
        return nullptr;
    // The caller owns the item from here on, as QLayout's contract for takeAt() asks.
    return m_entries.takeAt(index).item;
}

int AnchoredLayout::count() const {
    return int(m_entries.size());
}

QSize AnchoredLayout::sizeHint() const {
    return m_baseSize;
}

QSize AnchoredLayout::minimumSize() const {
    return m_baseSize;
}

void AnchoredLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    place();
}

bool AnchoredLayout::eventFilter(QObject* watched, QEvent* event) {
    // Qt sends these events once the widget has its new geometry, so place() already reads the
    // pane's new position.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        m_paneBases.contains(static_cast<QWidget*>(watched)))
        place();
    return QLayout::eventFilter(watched, event);
}

void AnchoredLayout::place() {
    // Placing a splitter lays out its panes, which calls here again: that pass is run after this one, so the
    // widgets that follow a pane see where it has gone.
    if (m_placing) {
        m_placeAgain = true;
        return;
    }
    const QWidget* parent = parentWidget();
    if (!parent)
        return;
    m_placing = true;
    // A splitter inside a splitter's pane may move it once more; two further passes settle any such chain here.
    for (int pass = 0; pass < 3; ++pass) {
        m_placeAgain = false;
        const QRect rect = geometry();
        // With a base width of 800 and 1000 given, 200 is extra: moveX 0.25 shifts a widget by 50.
        // Below the base size the extra is 0, so nothing shrinks.
        const int extraWidth = qMax(0, rect.width() - m_baseSize.width());
        const int extraHeight = qMax(0, rect.height() - m_baseSize.height());
        const auto share = [](double fraction, int extra) { return int(std::lround(fraction * extra)); };
        // Where a pane is now, against its base rectangle, both in the layout's coordinates.
        const auto paneNow = [&](const QWidget* pane) {
            // mapTo() requires the layout's parent widget to be an ancestor of the pane.
            return QRect(pane->mapTo(parent, QPoint()) - rect.topLeft(), pane->size());
        };
        const auto follow = [&](const Follow& along, Qt::Orientation axis, int& start, int& length) {
            const QRect now = paneNow(along.pane);
            const QRect base = m_paneBases.value(along.pane);
            const bool across = axis == Qt::Horizontal;
            // For a pane going from x 200, width 300 to x 250, width 400, a stretching widget at x
            // 210, width 280 gets x 260, width 380: both 10-pixel margins stay.
            start += across ? now.x() - base.x() : now.y() - base.y();
            if (along.stretch)
                length += across ? now.width() - base.width() : now.height() - base.height();
        };
        for (const Entry& entry : std::as_const(m_entries)) {
            const QRect& b = entry.base;
            const Share& s = entry.share;
            QWidget* widget = entry.item->widget();
            if (!widget) {
                entry.item->setGeometry(b.translated(rect.topLeft()));
                continue;
            }
            int x = b.x() + share(s.moveX, extraWidth), width = b.width() + share(s.growX, extraWidth);
            int y = b.y() + share(s.moveY, extraHeight), height = b.height() + share(s.growY, extraHeight);
            // A followed pane replaces the Share on this axis, so the extra room is not counted
            // twice.
            if (entry.column.pane) {
                x = b.x();
                width = b.width();
                follow(entry.column, Qt::Horizontal, x, width);
            }
            if (entry.row.pane) {
                y = b.y();
                height = b.height();
                follow(entry.row, Qt::Vertical, y, height);
            }
            // Straight onto the widget: a QWidgetItem would bound the rectangle by the widget's size hints.
            widget->setGeometry(QRect(rect.x() + x, rect.y() + y, width, height));
        }
        if (!m_placeAgain)
            break;
    }
    m_placing = false;
}
