#pragma once

#include <QProcess>
#include <QString>

/// An X server of the benchmark's own (Xvfb), for the scenarios that time a program until its first frame is on
/// the screen. It has no window manager and no other client, so nothing but the measured program draws on it.
/// It ends with this object.
class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    /// Starts the server, its messages going to `log`; false with the reason in `error` when Xvfb is missing or
    /// does not come up.
    bool start(const QString& log, QString& error);
    /// The value for DISPLAY (":N"), empty before start() succeeded.
    QString name() const { return m_name; }

private:
    QProcess m_server;
    QString m_name;
};
