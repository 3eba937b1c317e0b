#pragma once

#include <QList>
#include <QSplitter>

/// A splitter whose parts are empty panes that the window's controls follow (AnchoredLayout::Follow), so the
/// controls stay children of the window, where their places are described, while the user drags the handles
/// between them. Each pane is never smaller than its base size: at the window's first size the handles cannot
/// move and every control is where it belongs. Beyond it, the panes that stretch share the room in their
/// proportions, none below its base size; the others keep their size. The handles lie in the gaps between the
/// controls, under them, and are drawn as a raised ridge so they can be seen and grasped.
class PaneSplitter : public QSplitter {
    Q_OBJECT
public:
    /// Panes of the base sizes given along `orientation`, the handles `handleWidth` wide; `stretches` says for
    /// each pane whether it takes a share of what the splitter gains. The proportions start as the base sizes.
    PaneSplitter(Qt::Orientation orientation, const QList<int>& baseSizes, const QList<bool>& stretches,
                 int handleWidth, QWidget* parent);

    QWidget* pane(int index) const { return widget(index); }
    /// Sizes in the proportions the panes share the room in (for a pane that does not stretch, its size);
    /// dragging a handle sets them to the sizes the user left.
    QList<int> proportions() const { return m_proportions; }
    /// Sets them, as remembered from before; sizes that do not fit the panes are ignored.
    void setProportions(const QList<int>& sizes);

protected:
    QSplitterHandle* createHandle() override;

private:
    QList<int> m_proportions;
};
