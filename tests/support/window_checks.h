#pragma once

// Checks on real windows shared by the window tests.

#include <QCoreApplication>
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
