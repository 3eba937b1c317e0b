#include "main_window/pane_splitter.h"

#include <QPainter>
#include <QSplitterHandle>

namespace {
class RidgeHandle : public QSplitterHandle {
public:
    RidgeHandle(Qt::Orientation orientation, QSplitter* parent) : QSplitterHandle(orientation, parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        // A ridge in the window's grey: a light line and a dark one along the handle, as the window's other
        // raised edges are drawn, with a darker grip at its middle where the pointer finds it.
        QPainter painter(this);
        const bool across = orientation() == Qt::Horizontal;
        // Qt makes a thin handle wider than its place for the pointer's sake; the ridge is drawn in its place.
        const QRect r = contentsRect();
        const int thickness = across ? r.width() : r.height();
        const auto lineAt = [&](int offset, int from, int to) {
            return across ? QRect(r.left() + offset, from, 1, to - from) : QRect(from, r.top() + offset, to - from, 1);
        };
        const int length = across ? r.height() : r.width();
        painter.fillRect(lineAt(0, 0, length), Qt::white);
        painter.fillRect(lineAt(thickness - 1, 0, length), QColor(0x80, 0x80, 0x80));
        const int grip = qMin(length, 40);
        const int gripFrom = (length - grip) / 2;
        for (int offset = 1; offset < thickness - 1; ++offset)
            painter.fillRect(lineAt(offset, gripFrom, gripFrom + grip), QColor(0x60, 0x60, 0x60));
    }
};
} // namespace

PaneSplitter::PaneSplitter(Qt::Orientation orientation, const QList<int>& baseSizes, const QList<bool>& stretches,
                           int handleWidth, QWidget* parent)
    : QSplitter(orientation, parent) {
    setChildrenCollapsible(false);
    setHandleWidth(handleWidth);
    setOpaqueResize(true);
    for (int index = 0; index < baseSizes.size(); ++index) {
        auto* pane = new QWidget(this);
        // Nothing is drawn in a pane and nothing there is clicked: the controls above it are what the user
        // sees and uses.
        pane->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (orientation == Qt::Horizontal)
            pane->setMinimumWidth(baseSizes[index]);
        else
            pane->setMinimumHeight(baseSizes[index]);
        addWidget(pane);
        setStretchFactor(index, stretches.value(index) ? 1 : 0);
    }
    // QSplitter shares the room by the sizes last set or dragged to, not by those the panes have now, so the
    // proportions hold however often the window grows and shrinks again.
    m_proportions = baseSizes;
    setSizes(baseSizes);
    connect(this, &QSplitter::splitterMoved, this, [this] { m_proportions = sizes(); });
}

void PaneSplitter::setProportions(const QList<int>& sizes) {
    if (sizes.size() != count())
        return;
    for (int index = 0; index < count(); ++index) {
        const QWidget* shown = widget(index);
        const int least = orientation() == Qt::Horizontal ? shown->minimumWidth() : shown->minimumHeight();
        // A size below the pane's least, or beyond any screen (a hand-edited file), was never the user's.
        if (sizes[index] < least || sizes[index] > 1 << 16)
            return;
    }
    m_proportions = sizes;
    setSizes(sizes);
}

QSplitterHandle* PaneSplitter::createHandle() {
    auto* handle = new RidgeHandle(orientation(), this);
    handle->setAccessibleName(orientation() == Qt::Horizontal ? tr("Column divider") : tr("Divider between the lists"));
    return handle;
}
