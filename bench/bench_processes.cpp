/*
 * Starts the benchmark's separate programs and reads what they report. A one-off run goes through
 * a launcher process, whose single output line becomes a ProcessRun. OtherInstance instead keeps
 * one child alive and exchanges lines with it over its pipes, so start must succeed before send
 * and answer are used.
 */
#include "bench_processes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <ctime>
#include <utility>

std::optional<ProcessRun> runProgram(const QString& program, const QStringList& arguments, const QString& folder,
                                     const QProcessEnvironment& environment, const QString& log, QString& error) {
    QProcess launcher;
    launcher.setProcessEnvironment(environment);
    launcher.start(QStringLiteral(LAUNCH_EXE), QStringList{log, folder, program} + arguments);
    if (!launcher.waitForFinished(90000) || launcher.exitStatus() != QProcess::NormalExit || launcher.exitCode() != 0) {
        error = QStringLiteral("could not run ") + program + QStringLiteral(": ") +
                QString::fromLocal8Bit(launcher.readAllStandardError()).trimmed();
        return std::nullopt;
    }
    // simplified() drops the line end and collapses runs of spaces, so a good report splits into
    // exactly three fields: time, peak memory, exit status. Empty output gives one field and is
    // refused.
    const QList<QByteArray> fields = launcher.readAllStandardOutput().simplified().split(' ');
    if (fields.size() != 3) {
        error = QStringLiteral("the launcher's report was garbled");
        return std::nullopt;
    }
    if (fields[2].toInt() != 0) {
        QFile logFile(log);
        QString tail;
        if (logFile.open(QIODevice::ReadOnly))
            tail = QString::fromLocal8Bit(logFile.readAll().right(400)).trimmed();
        error = program + QStringLiteral(" ended with status ") + QString::fromLatin1(fields[2]) +
                (tail.isEmpty() ? QString() : QStringLiteral(": ") + tail);
        return std::nullopt;
    }
    ProcessRun run;
    // Nanoseconds to milliseconds: 2500000 becomes 2.5. The memory field is divided by 1024, so
    // 51200 becomes 50.
    run.ms = fields[0].toDouble() / 1e6;
    run.peakMb = fields[1].toDouble() / 1024.0;
    return run;
}

void keepToOwnFolders(const QString& folder) {
    const QDir own(folder);
    const std::pair<const char*, const char*> folders[] = {
        {"XDG_CONFIG_HOME", "config"}, {"XDG_STATE_HOME", "state"}, {"XDG_DATA_HOME", "data"}};
    for (const auto& [variable, name] : folders) {
        const QString path = own.filePath(QString::fromLatin1(name));
        QDir().mkpath(path);
        // A QProcessEnvironment captured before this call keeps the old values, so take the one
        // for runProgram or start afterwards.
        qputenv(variable, QFile::encodeName(path));
    }
}

long long monotonicNs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

OtherInstance::~OtherInstance() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The end of its input ends it, once whatever it is doing has ended.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(60000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

bool OtherInstance::start(const QProcessEnvironment& environment, QString& error) {
    m_process.setProcessEnvironment(environment);
    // The child's errors go straight to this process's stderr, leaving its stdout for answers.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(FILER_EXE), QStringList());
    if (!m_process.waitForStarted(10000)) {
        error = QStringLiteral("cannot start ") + QStringLiteral(FILER_EXE);
        return false;
    }
    const std::optional<QString> ready = answer(10000);
    // An empty optional differs from any string, so a timeout fails here as well as a wrong
    // answer.
    if (ready != QStringLiteral("ready")) {
        error = QStringLiteral("the other instance did not open the history: ") + ready.value_or(QString());
        return false;
    }
    return true;
}

void OtherInstance::send(const QStringList& fields) {
    // Tab and newline are the separators, so no field may contain either.
    m_process.write((fields.join(u'\t') + u'\n').toUtf8());
    m_process.waitForBytesWritten(1000);
}

std::optional<QString> OtherInstance::answer(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    // Output can arrive in pieces, so this waits for a whole line, with one deadline covering all
    // the waits.
    while (!m_process.canReadLine()) {
        if (deadline.hasExpired() || !m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
            return std::nullopt;
    }
    return QString::fromUtf8(m_process.readLine()).trimmed();
}
