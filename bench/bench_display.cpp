/*
 * Runs Xvfb as a child process and learns its display number from what it prints. start() has to
 * succeed before name() holds a display, and the destructor ends the server.
 */
#include "bench_display.h"

#include <QStandardPaths>

VirtualDisplay::~VirtualDisplay() {
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    // A polite end first, then a forced one; each wait is bounded to five seconds.
    if (!m_server.waitForFinished(5000)) {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
}

bool VirtualDisplay::start(const QString& log, QString& error) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        error = QStringLiteral("Xvfb is not installed (Debian package xvfb)");
        return false;
    }
    // -displayfd makes the server pick a free display number and write it to its output once it accepts
    // clients, so nothing is guessed and nothing is waited for blindly.
    m_server.setProgram(xvfb);
    m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                           QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                           QStringLiteral("1280x1024x24")});
    m_server.setStandardErrorFile(log, QIODevice::Append);
    m_server.start();
    if (!m_server.waitForStarted(10000)) {
        error = QStringLiteral("Xvfb did not start: ") + m_server.errorString();
        return false;
    }
    QByteArray output;
    // The number may arrive in pieces, so reading goes on until the line is complete. A server
    // that exits or stays silent for ten seconds ends the loop, and empty output then fails the
    // conversion below.
    while (!output.contains('\n') && m_server.waitForReadyRead(10000))
        output += m_server.readAllStandardOutput();
    bool ok = false;
    const int number = output.trimmed().toInt(&ok);
    if (!ok) {
        error = QStringLiteral("Xvfb did not say its display (its messages are in ") + log + u')';
        return false;
    }
    m_name = QStringLiteral(":%1").arg(number);
    return true;
}
