#pragma once

// Shared by the benchmark's two baseline windows: how they end, so that every program the benchmark starts is
// timed over the same stretch of its life as Pictosort with PICTOSORT_EXIT_AFTER_FIRST_PAINT (src/app/main.cpp).

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <unistd.h>

/// Tells the launcher (launch.cpp) when the first frame was out: the time of CLOCK_MONOTONIC in nanoseconds,
/// written to the descriptor named by PICTOSORT_FIRST_FRAME_FD, as Pictosort does.
inline void reportFirstFrame() {
    bool ok = false;
    const int fd = qEnvironmentVariableIntValue("PICTOSORT_FIRST_FRAME_FD", &ok);
    if (!ok || fd < 0)
        return;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    [[maybe_unused]] const ssize_t written = ::write(fd, text, length);
}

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
                reportFirstFrame();
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_painted = false;
};
