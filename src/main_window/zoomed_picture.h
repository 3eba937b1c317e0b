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
/// resolution, and once it has come the part of it decoded at full resolution (the whole picture, or the part
/// the view shows and a margin). At a zoom the part is drawn where it lies in the picture, and the fitted one
/// enlarged around it and until it comes. The zoom is a value the view is given, so several views can show
/// their pictures at one zoom.
class ZoomedPicture {
public:
    /// A new picture: the full one of the picture before is dropped.
    void setPicture(const QImage& fitted, QSize fullSize);
    /// The picture decoded at full resolution, for the picture set last: the whole picture when `region` is
    /// empty, else the part `region` of a picture of `fullSize` pixels (the image may be that part reduced,
    /// for a zoom below 100 %).
    void setFullPicture(const QImage& full, const QRect& region = QRect(), QSize fullSize = QSize());
    void setZoom(const PictureZoom& zoom) { m_zoom = zoom; }

    const QImage& picture() const { return m_fitted; }
    const QImage& fullPicture() const { return m_full; }
    /// The part of the picture the full picture shows, in the picture's pixels: all of it when it is whole.
    QRect fullRegion() const;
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
    /// The part m_full shows, empty when it is the whole picture, and the size of the picture it is part of.
    QRect m_fullRegion;
    QSize m_partOf;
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
