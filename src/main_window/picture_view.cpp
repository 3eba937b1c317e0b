/*
 * Shows one picture, or two side by side for comparison, in a framed widget. The setters store
 * what to show and ask for a repaint; paintEvent() then works out the boxes and rectangles from
 * the stored state and the current size. Each ZoomedPicture holds its picture and zoom,
 * pairBoxes() splits the contents rectangle and fittedRect() places a picture in its half. A
 * picture and its problem text replace each other: setting one drops the other.
 */
#include "main_window/picture_view.h"

#include "main_window/picture_fit.h"

#include <QPainter>

PictureView::PictureView(QWidget* parent) : QFrame(parent), m_gestures(new ZoomGestures(this)) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
}

void PictureView::setPicture(const QImage& picture, QSize fullSize) {
    m_picture.setPicture(picture, fullSize);
    m_problem.clear();
    update();
}

void PictureView::setFullPicture(const QImage& full, const QRect& region, QSize fullSize) {
    m_picture.setFullPicture(full, region, fullSize);
    update();
}

void PictureView::setPairSide(PairSide side) {
    m_side = side;
    if (side == PairSide::None) {
        m_second.setPicture(QImage(), QSize());
        m_secondProblem.clear();
    }
    update();
}

void PictureView::setSecondPicture(const QImage& picture, QSize fullSize) {
    m_second.setPicture(picture, fullSize);
    m_secondProblem.clear();
    update();
}

void PictureView::setSecondProblem(const QString& text) {
    m_second.setPicture(QImage(), QSize());
    m_secondProblem = text;
    update();
}

void PictureView::setSecondFullPicture(const QImage& full) {
    m_second.setFullPicture(full);
    update();
}

void PictureView::setZoom(const PictureZoom& zoom) {
    // Both pictures get one zoom, whose centre is a fraction: 0.25 across is pixel 1500 of a
    // picture 6000 wide and pixel 1000 of one 4000 wide, so a pair shows the same spot.
    m_picture.setZoom(zoom);
    m_second.setZoom(zoom);
    update();
}

ZoomGeometry PictureView::zoomGeometry() const {
    // A snapshot of the present box, ratio and zoom: ask again after a resize or a new zoom.
    return m_picture.geometry(selectedBox(), pictureRect(), devicePixelRatioF());
}

void PictureView::setProblem(const QString& text) {
    m_picture.setPicture(QImage(), QSize());
    m_problem = text;
    update();
}

void PictureView::setEnlargeSmall(bool enlarge) {
    m_enlargeSmall = enlarge;
    update();
}

QSize PictureView::pictureSize() const {
    return selectedBox().size() * devicePixelRatioF();
}

QRect PictureView::pictureRect() const {
    // Image pixels become view units here: at a ratio of 1.5 an image of 1200 x 800 counts as 800
    // x 533.
    const QImage& picture = m_picture.picture();
    if (picture.isNull())
        return {};
    // The picture's own size in the view's units, so that a picture decoded for this view fills it exactly.
    const QSize size = (QSizeF(picture.size()) / devicePixelRatioF()).toSize();
    return fittedRect(size, selectedBox(), m_enlargeSmall);
}

QRect PictureView::secondPictureRect() const {
    const QImage& picture = m_second.picture();
    if (picture.isNull() || m_side == PairSide::None)
        return {};
    const QSize size = (QSizeF(picture.size()) / devicePixelRatioF()).toSize();
    return fittedRect(size, secondBox(), m_enlargeSmall);
}

void PictureView::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    emit resized();
}

void PictureView::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    if (!m_problem.isEmpty()) {
        painter.drawText(selectedBox().adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap, m_problem);
    } else {
        m_picture.draw(painter, selectedBox(), pictureRect(), devicePixelRatioF());
    }
    // secondBox() is empty without a pair, so the side is tested before the text or the picture is
    // drawn.
    if (m_side != PairSide::None && !m_secondProblem.isEmpty())
        painter.drawText(secondBox().adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap, m_secondProblem);
    else if (m_side != PairSide::None)
        m_second.draw(painter, secondBox(), secondPictureRect(), devicePixelRatioF());
}
