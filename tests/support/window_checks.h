#pragma once

// Checks on real windows shared by the window tests.

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QStringList>
#include <QWidget>

/// Deletes the windows that closed since the last event loop pass, as the event loop would.
inline void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// Labels whose text does not fit their box, so part of it is cut off.
inline QStringList clippedLabels(const QWidget* window) {
    QStringList clipped;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        const int flags = label->wordWrap() ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine);
        const QRect needed = label->fontMetrics().boundingRect(label->contentsRect(), flags, label->text());
        if (needed.width() > label->contentsRect().width() || needed.height() > label->contentsRect().height())
            clipped.append(label->objectName());
    }
    return clipped;
}

/// The colour `widget` draws at `at` (in its own coordinates) on a screen of that scale: drawn with its
/// children into an image of that pixel ratio, over white.
inline QColor drawnColour(QWidget* widget, const QPoint& at, qreal scale = 1.0) {
    QImage image(widget->size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    widget->render(&image);
    return image.pixelColor((QPointF(at) * scale).toPoint());
}
