#include "main_window/picture_view.h"

#include "main_window/picture_fit.h"

#include <QPainter>

PictureView::PictureView(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
}

void PictureView::setPicture(const QImage& picture) {
    m_picture = picture;
    m_problem.clear();
    update();
}

void PictureView::setProblem(const QString& text) {
    m_picture = QImage();
    m_problem = text;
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
    QPainter painter(this);
    if (!m_problem.isEmpty()) {
        painter.drawText(contentsRect().adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap, m_problem);
        return;
    }
    if (m_picture.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), m_picture);
}
