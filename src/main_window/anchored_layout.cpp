#include "main_window/anchored_layout.h"

#include <QWidget>
#include <QWidgetItem>
#include <cmath>

AnchoredLayout::AnchoredLayout(QWidget* parent, QSize baseSize) : QLayout(parent), m_baseSize(baseSize) {
    setContentsMargins(0, 0, 0, 0);
}

AnchoredLayout::~AnchoredLayout() {
    for (const Entry& entry : std::as_const(m_entries))
        delete entry.item;
}

void AnchoredLayout::addAnchored(QWidget* widget, const QRect& base, Share share) {
    addChildWidget(widget);
    m_entries.append({new QWidgetItem(widget), base, share});
    widget->setGeometry(base);
    invalidate();
}

void AnchoredLayout::addItem(QLayoutItem* item) {
    m_entries.append({item, item->geometry(), {}});
}

QLayoutItem* AnchoredLayout::itemAt(int index) const {
    return index >= 0 && index < m_entries.size() ? m_entries[index].item : nullptr;
}

QLayoutItem* AnchoredLayout::takeAt(int index) {
    if (index < 0 || index >= m_entries.size())
        return nullptr;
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
    const int extraWidth = qMax(0, rect.width() - m_baseSize.width());
    const int extraHeight = qMax(0, rect.height() - m_baseSize.height());
    const auto share = [](double fraction, int extra) { return int(std::lround(fraction * extra)); };
    for (const Entry& entry : std::as_const(m_entries)) {
        const QRect& b = entry.base;
        const Share& s = entry.share;
        // Straight onto the widget: a QWidgetItem would bound the rectangle by the widget's size hints.
        if (QWidget* widget = entry.item->widget())
            widget->setGeometry(
                QRect(rect.x() + b.x() + share(s.moveX, extraWidth), rect.y() + b.y() + share(s.moveY, extraHeight),
                      b.width() + share(s.growX, extraWidth), b.height() + share(s.growY, extraHeight)));
        else
            entry.item->setGeometry(b.translated(rect.topLeft()));
    }
}
