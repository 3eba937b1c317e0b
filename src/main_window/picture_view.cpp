#include "main_window/picture_view.h"

#include <QPainter>

PictureView::PictureView(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
}

void PictureView::setPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

QSize PictureView::pictureSize() const {
    return contentsRect().size() * devicePixelRatioF();
}

void PictureView::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(contentsRect(), m_picture);
}
