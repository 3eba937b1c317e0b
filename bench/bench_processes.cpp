#include "bench_processes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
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
        qputenv(variable, QFile::encodeName(path));
    }
}
