/*
 * Keeps and paints one picture at a zoom, and turns mouse and wheel events on a view into zoom and
 * pan requests. The two classes don't call each other: ZoomGestures only emits signals, and a new
 * zoom reaches the picture through setZoom(). Painting lays the image of full resolution over the
 * enlarged fitted one, at the place its region gives. setPicture() has to come before
 * setFullPicture(), because it drops the full image.
 */
#include "main_window/zoomed_picture.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>

// The full image goes together with its region and size, or the old picture's detail would be
// drawn over the new one. The zoom stays as it was.
void ZoomedPicture::setPicture(const QImage& fitted, QSize fullSize) {
    m_fitted = fitted;
    m_full = QImage();
    m_fullRegion = QRect();
    m_partOf = QSize();
    m_fullSize = fullSize;
}

void ZoomedPicture::setFullPicture(const QImage& full, const QRect& region, QSize fullSize) {
    m_full = full;
    // Region and picture size are kept both or not at all, so fullRegion() and fullSize() need to
    // test only the region. A region given without a picture size counts as the whole picture.
    const bool part = !full.isNull() && !region.isEmpty() && !fullSize.isEmpty();
    m_fullRegion = part ? region : QRect();
    m_partOf = part ? fullSize : QSize();
}

QRect ZoomedPicture::fullRegion() const {
    if (m_full.isNull())
        return QRect();
    return m_fullRegion.isEmpty() ? QRect(QPoint(0, 0), m_full.size()) : m_fullRegion;
}

QSize ZoomedPicture::fullSize() const {
    // A part's own size is not the picture's: for a region of 2000 x 1500 in a picture of 6000 x
    // 4000 the answer is 6000 x 4000, from m_partOf.
    if (!m_full.isNull())
        return m_fullRegion.isEmpty() ? m_full.size() : m_partOf;
    if (m_fullSize.isValid() && !m_fullSize.isEmpty())
        return m_fullSize;
    return m_fitted.size();
}

ZoomGeometry ZoomedPicture::geometry(const QRect& box, const QRect& fitted, qreal ratio) const {
    return ZoomGeometry(fullSize(), box, fitted, ratio, m_zoom);
}

void ZoomedPicture::draw(QPainter& painter, const QRect& box, const QRect& fitted, qreal ratio) const {
    if (m_fitted.isNull())
        return;
    if (m_zoom.isFitted()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(fitted, m_fitted);
        return;
    }
    const QRectF drawn = geometry(box, fitted, ratio).drawnRect();
    painter.save();
    // Above the fitted size the drawn rectangle can reach beyond the box, so painting is held to
    // it.
    painter.setClipRect(box);
    // The fitted picture enlarged, smoothly, where no part at full resolution is (yet): the whole view until it
    // comes, and around it after a pan, until the part there comes.
    const QRect part = fullRegion();
    const QSize size = fullSize();
    bool covered = false;
    if (!m_full.isNull() && !size.isEmpty() && drawn.width() > 0) {
        // The part of the picture the box shows, in the picture's pixels.
        const double perUnit = size.width() / drawn.width();
        // A picture 6000 pixels wide drawn 3000 units wide has 2 pixels per unit: a box 800 wide
        // that starts 500 units into it sees pixels 1000 to 2600.
        const QRectF seen((QRectF(box).topLeft() - drawn.topLeft()) * perUnit, QSizeF(box.size()) * perUnit);
        // Rounded outwards, so a pixel seen in part counts too, and cut to the picture, since the
        // box may show empty space beside it that no part could cover.
        covered = part.contains(seen.toAlignedRect() & QRect(QPoint(0, 0), size));
    }
    if (!covered) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(drawn, m_fitted);
    }
    if (!m_full.isNull() && !size.isEmpty()) {
        // At 100 % and above each picture pixel is to be seen as it is, for judging focus; below it smoothly.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, m_zoom.scale < 1);
        // The target comes from the region and not from the image's own size, so a reduced part
        // still fills its place. At 0.5 units per pixel and drawn.x() of -500, a region at 1000
        // and 2000 wide lands at 0, 1000 wide.
        const double across = drawn.width() / size.width();
        const double down = drawn.height() / size.height();
        painter.drawImage(QRectF(drawn.x() + part.x() * across, drawn.y() + part.y() * down, part.width() * across,
                                 part.height() * down),
                          m_full);
    }
    painter.restore();
}

// The view is also the parent, so the filter goes when the view does. The box is a function asked
// at each press, so it may change with the view's layout.
ZoomGestures::ZoomGestures(QWidget* view, std::function<QRect()> box)
    : QObject(view), m_view(view), m_box(std::move(box)) {
    view->installEventFilter(this);
}

bool ZoomGestures::inBox(QPointF position) const {
    return (m_box ? m_box() : m_view->rect()).contains(position.toPoint());
}

bool ZoomGestures::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_view)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && inBox(mouse->position())) {
            // Ends any drag, so that moving on with the button still down after the double-click
            // does not pan.
            m_dragging = false;
            emit toggleRequested(mouse->position());
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && inBox(mouse->position())) {
            m_dragging = true;
            m_last = mouse->position();
        }
        // The press is noted but not consumed: the view still receives it.
        break;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Only the press has to be in the box; a drag may leave it. Checking the button as well
        // stops panning if its release never arrived here.
        if (m_dragging && (mouse->buttons() & Qt::LeftButton)) {
            const QPointF delta = mouse->position() - m_last;
            m_last = mouse->position();
            if (!delta.isNull())
                emit panRequested(delta);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_dragging = false;
        break;
    case QEvent::Wheel: {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier))
            break;
        // A wheel notch is 120; a touchpad sends it in small parts, a step for every notch's worth.
        m_wheelAngle += wheel->angleDelta().y();
        // The remainder is kept for the next event: two turns of 90 give 180, one step, and leave
        // 60. A turn of -120 after that only brings the sum to -60, which is no step yet.
        while (m_wheelAngle >= 120) {
            m_wheelAngle -= 120;
            emit stepRequested(1);
        }
        while (m_wheelAngle <= -120) {
            m_wheelAngle += 120;
            emit stepRequested(-1);
        }
        // Consumed even when no step was due, so the view does not scroll between steps.
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
