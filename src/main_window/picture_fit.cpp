/*
 * Places a picture inside a view's box and works out what a zoom, pan or step turns the current
 * zoom into. A zoom's centre is a fraction of the picture from 0 to 1, and a scale of 0 means
 * fitted. Boxes and pointer positions are in logical pixels, while scales count device pixels per
 * picture pixel, so the ratio converts between them. The zoom methods change nothing in the
 * object: they return a new zoom, its centre passed through heldCentre() whenever they set one.
 */
#include "main_window/picture_fit.h"

#include <algorithm>
#include <cmath>
#include <iterator>

QRect fittedRect(QSize pictureSize, const QRect& box, bool enlarge) {
    if (pictureSize.isEmpty() || box.isEmpty())
        return {};
    QSize size = pictureSize;
    if (enlarge || size.width() > box.width() || size.height() > box.height())
        size = pictureSize.scaled(box.size(), Qt::KeepAspectRatio);
    // A very long, thin picture can scale to nothing: 10000 x 1 in a box of 100 x 100 gives 100 x
    // 0, which becomes 100 x 1 here.
    QRect fitted(QPoint(), size.expandedTo(QSize(1, 1)));
    fitted.moveCenter(box.center());
    return fitted;
}

QString zoomPercent(double scale) {
    return QString::number(qRound(scale * 100)) + QStringLiteral(" %");
}

ZoomGeometry::ZoomGeometry(QSize fullSize, const QRect& box, const QRect& fitted, qreal ratio, const PictureZoom& zoom)
    : m_fullSize(fullSize), m_box(box), m_fitted(fitted), m_ratio(ratio > 0 ? ratio : 1), m_zoom(zoom) {}

QPointF ZoomGeometry::heldCentre(QPointF centre, double scale) const {
    if (m_fullSize.isEmpty() || scale <= 0)
        return {0.5, 0.5};
    // In device pixels: the picture's size at the scale, and half the box.
    const double width = m_fullSize.width() * scale;
    const double height = m_fullSize.height() * scale;
    const double halfBoxWidth = m_box.width() * m_ratio / 2;
    const double halfBoxHeight = m_box.height() * m_ratio / 2;
    const auto hold = [](double value, double half, double size) {
        // A picture no larger than the box is centred; this also keeps the clamp's lower bound
        // below its upper one. With half 400 and size 2000 the centre stays within 0.2 to 0.8.
        if (size <= 2 * half)
            return 0.5;
        return std::clamp(value, half / size, 1 - half / size);
    };
    return {hold(centre.x(), halfBoxWidth, width), hold(centre.y(), halfBoxHeight, height)};
}

QRectF ZoomGeometry::drawnRect() const {
    if (m_zoom.isFitted() || m_fullSize.isEmpty())
        return m_fitted;
    const QPointF centre = heldCentre(m_zoom.centre, m_zoom.scale);
    const QSizeF size = QSizeF(m_fullSize) * m_zoom.scale;
    const QPointF boxMiddle = QRectF(m_box).center() * m_ratio;
    // On a whole device pixel, so that at 100 % each picture pixel falls on one pixel of the screen.
    const QPointF corner(std::round(boxMiddle.x() - centre.x() * size.width()),
                         std::round(boxMiddle.y() - centre.y() * size.height()));
    return QRectF(corner / m_ratio, size / m_ratio);
}

PictureZoom ZoomGeometry::toggled(std::optional<QPointF> pointer) const {
    PictureZoom zoom = m_zoom;
    if (!zoom.isFitted()) {
        zoom.scale = 0;
        return zoom;
    }
    zoom.scale = 1;
    zoom.centre = {0.5, 0.5};
    // A pointer outside the fitted picture leaves the middle as the centre.
    if (pointer && m_fitted.contains(pointer->toPoint()) && !m_fitted.isEmpty())
        zoom.centre = {(pointer->x() - m_fitted.x()) / m_fitted.width(),
                       (pointer->y() - m_fitted.y()) / m_fitted.height()};
    zoom.centre = heldCentre(zoom.centre, zoom.scale);
    return zoom;
}

PictureZoom ZoomGeometry::panned(QPointF delta) const {
    if (m_zoom.isFitted() || m_fullSize.isEmpty())
        return m_zoom;
    PictureZoom zoom = m_zoom;
    // Starts from the centre actually drawn, so a stored one beyond the edge does not swallow the
    // first part of a pan.
    const QPointF held = heldCentre(m_zoom.centre, m_zoom.scale);
    // The picture follows the pointer: its middle moves the other way.
    zoom.centre = heldCentre(QPointF(held.x() - delta.x() * m_ratio / (m_fullSize.width() * m_zoom.scale),
                                     held.y() - delta.y() * m_ratio / (m_fullSize.height() * m_zoom.scale)),
                             m_zoom.scale);
    return zoom;
}

double ZoomGeometry::shownScale() const {
    if (!m_zoom.isFitted())
        return m_zoom.scale;
    if (m_fullSize.isEmpty())
        return 1;
    return m_fitted.width() * m_ratio / m_fullSize.width();
}

PictureZoom ZoomGeometry::stepped(int direction) const {
    PictureZoom zoom = m_zoom;
    const double fittedScale = ZoomGeometry(m_fullSize, m_box, m_fitted, m_ratio, PictureZoom{}).shownScale();
    const double now = shownScale();
    if (direction > 0) {
        for (double step : ZoomSteps) {
            // The margin keeps rounding from choosing the current step again; past the last step
            // the scale stays.
            if (step > now + 1e-9) {
                zoom.scale = step;
                break;
            }
        }
    } else if (!zoom.isFitted()) {
        zoom.scale = 0;
        for (auto it = std::rbegin(ZoomSteps); it != std::rend(ZoomSteps); ++it) {
            if (*it < now - 1e-9) {
                // A lower step that is no larger than the fitted scale goes back to fitted.
                zoom.scale = *it > fittedScale + 1e-9 ? *it : 0;
                break;
            }
        }
    }
    if (!zoom.isFitted())
        zoom.centre =
            heldCentre(m_zoom.isFitted() ? QPointF(0.5, 0.5) : heldCentre(m_zoom.centre, m_zoom.scale), zoom.scale);
    return zoom;
}
