#pragma once

#include "main_window/picture_fit.h"

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QSize>
#include <functional>

class QPainter;
class QWidget;

/// What a view shows of one picture at a zoom: the picture decoded for the view (fitted), its size at full
/// resolution, and once it has come the picture decoded at that size. At a zoom the full picture is drawn
/// where it has come, and the fitted one enlarged until then.
class ZoomedPicture {
public:
    /// A new picture: the full one of the picture before is dropped.
    void setPicture(const QImage& fitted, QSize fullSize);
    /// The picture decoded at full size, for the picture set last.
    void setFullPicture(const QImage& full);
    void setZoom(const PictureZoom& zoom) { m_zoom = zoom; }

    const QImage& picture() const { return m_fitted; }
    const QImage& fullPicture() const { return m_full; }
    const PictureZoom& zoom() const { return m_zoom; }
    /// The picture's full size: the full picture's own where it has come, else what the file said, else the
    /// fitted picture's.
    QSize fullSize() const;

    /// The zoom's geometry in a view whose picture box is `box` and fitted picture `fitted`.
    ZoomGeometry geometry(const QRect& box, const QRect& fitted, qreal ratio) const;
    /// Draws the picture, clipped to `box`.
    void draw(QPainter& painter, const QRect& box, const QRect& fitted, qreal ratio) const;

private:
    QImage m_fitted;
    QImage m_full;
    QSize m_fullSize;
    PictureZoom m_zoom;
};

/// The mouse on a picture view: a double-click asks for 100 % (or fitted again), a drag with the left button
/// pans, and the wheel with Ctrl steps the zoom. Installed on the view as an event filter; a double-click or a
/// press outside the view's picture box (`box`, the whole view when not given) is left to the view.
class ZoomGestures : public QObject {
    Q_OBJECT
public:
    explicit ZoomGestures(QWidget* view, std::function<QRect()> box = {});

signals:
    /// A double-click at `position` in the view.
    void toggleRequested(QPointF position);
    /// The pointer dragged the picture by `delta` in the view's units.
    void panRequested(QPointF delta);
    /// Ctrl+wheel: one step larger (`direction` > 0) or smaller.
    void stepRequested(int direction);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool inBox(QPointF position) const;

    QWidget* m_view;
    std::function<QRect()> m_box;
    bool m_dragging = false;
    QPointF m_last;
    int m_wheelAngle = 0;
};
