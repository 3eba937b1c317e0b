#include "main_window/picture_view.h"

#include "main_window/picture_fit.h"

#include <QPainter>

PictureView::PictureView(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
}

void PictureView::setPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

void PictureView::setEnlargeSmall(bool enlarge) {
    m_enlargeSmall = enlarge;
    update();
}

QSize PictureView::pictureSize() const {
    return contentsRect().size() * devicePixelRatioF();
}

QRect PictureView::pictureRect() const {
    if (m_picture.isNull())
        return {};
    // The picture's own size in the view's units, so that a picture decoded for this view fills it exactly.
    const QSize size = (QSizeF(m_picture.size()) / devicePixelRatioF()).toSize();
    return fittedRect(size, contentsRect(), m_enlargeSmall);
}

void PictureView::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    emit resized();
}

void PictureView::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), m_picture);
}
