#pragma once

#include <QPointF>
#include <QRect>
#include <QString>
#include <optional>

/// Where a picture of `pictureSize` is drawn in `box`: as large as fits with its proportions kept, centred.
/// A picture smaller than the box keeps its own size unless `enlarge` is set.
QRect fittedRect(QSize pictureSize, const QRect& box, bool enlarge);

/// How a picture is shown: fitted, or at a scale of device pixels per picture pixel (1 is 100 %: one picture
/// pixel on each pixel of the screen), with a point of it at the middle of the view.
struct PictureZoom {
    /// 0 for fitted.
    double scale = 0;
    /// The picture's point at the middle of the view, as a fraction of its width and height: the same spot is
    /// shown for the next picture whatever its size.
    QPointF centre{0.5, 0.5};

    bool isFitted() const { return scale <= 0; }
    bool operator==(const PictureZoom&) const = default;
};

/// The scales Ctrl+plus and Ctrl+minus step through beyond fitted: 25, 50, 100, 200 and 400 %.
inline constexpr double ZoomSteps[] = {0.25, 0.5, 1, 2, 4};

/// "100 %" for a scale of 1.
QString zoomPercent(double scale);

/// Where a picture is drawn in a view at a zoom, and what the zoom becomes when the user changes it. The
/// picture's size is its full size in its own pixels (upright); the box and the fitted rectangle are in the
/// view's units, which are `ratio` device pixels each.
class ZoomGeometry {
public:
    ZoomGeometry(QSize fullSize, const QRect& box, const QRect& fitted, qreal ratio, const PictureZoom& zoom);

    /// Where the picture is drawn: the fitted rectangle when fitted, else the picture at its scale with the
    /// zoom's centre (held so that the picture covers as much of the box as it can) at the box's middle, its
    /// corner on a device pixel.
    QRectF drawnRect() const;
    /// Fitted to 100 % centred on the picture's point under `pointer` (the picture's middle when the pointer
    /// is not over it), and 100 % or any other scale back to fitted, keeping the place for later.
    PictureZoom toggled(std::optional<QPointF> pointer) const;
    /// The zoom after dragging the picture by `delta` in the view's units.
    PictureZoom panned(QPointF delta) const;
    /// One step larger (`direction` > 0) or smaller, around the middle of the box: from fitted to the first
    /// step above the fitted scale, and below the smallest step, or the fitted scale, to fitted.
    PictureZoom stepped(int direction) const;
    /// The scale the picture is shown at, also when fitted.
    double shownScale() const;

private:
    /// `centre` held where the picture at `scale` covers the box, or in the middle where it is smaller.
    QPointF heldCentre(QPointF centre, double scale) const;

    QSize m_fullSize;
    QRect m_box;
    QRect m_fitted;
    qreal m_ratio;
    PictureZoom m_zoom;
};
