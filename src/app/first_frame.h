#pragma once

// How a program ends after its first frame and says when that frame was out: for the benchmark (bench/), which
// times Pictosort (with PICTOSORT_EXIT_AFTER_FIRST_PAINT, src/app/main.cpp) and its own baseline windows over
// the same stretch of their lives. Header only, so the baseline windows use it without linking the program.

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <functional>
#include <unistd.h>

/// Writes the time of CLOCK_MONOTONIC in nanoseconds to the descriptor named by PICTOSORT_FIRST_FRAME_FD, for
/// the process that started the program to time it to its first frame rather than to its end.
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

/// Ends the program normally once the watched object's first frame is out, or, when `painted` is given, the
/// first frame in which it holds true. Queued after the paint, so the paint finishes and is flushed first; then
/// QGuiApplication::sync() waits for the window system's answer, so on X11 the server has drawn the frame
/// (offscreen there is nothing to wait for), and reportFirstFrame() says so.
class EndAfterFirstFrame : public QObject {
public:
    explicit EndAfterFirstFrame(QObject* watched, std::function<bool()> painted = {})
        : QObject(watched), m_painted(std::move(painted)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_done && (!m_painted || m_painted())) {
            m_done = true;
            QTimer::singleShot(0, qApp, [] {
                QGuiApplication::sync();
                reportFirstFrame();
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> m_painted;
    bool m_done = false;
};
