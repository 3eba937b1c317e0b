#pragma once

// Shared by the benchmark's two baseline windows: how they end, so that every program the benchmark starts is
// timed over the same stretch of its life as Pictosort with PICTOSORT_EXIT_AFTER_FIRST_PAINT (src/app/main.cpp).

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>

/// Ends the program once the watched window's first frame is out: queued after the first paint event, so the
/// paint finishes and is flushed to the window system first, then QGuiApplication::sync(), which on X11 waits
/// for the server's answer, so the server has drawn the frame. Offscreen there is nothing to wait for.
class EndAfterFirstFrame : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QTimer::singleShot(0, qApp, [] {
                QGuiApplication::sync();
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_painted = false;
};
