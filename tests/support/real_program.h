#pragma once

// Running the real program from a test: its environment, and the tools a test needs to type into its window.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

/// The program's environment with the user's folders (settings, undo history, trash) in `home`, so a run never
/// touches the real ones, and with message boxes shown as to a user.
inline QProcessEnvironment sandboxed(const QTemporaryDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.remove(QStringLiteral("PICTOSORT_TEST"));
    return env;
}

/// Why a test cannot type into the real program on a real X server and hold it inside a system call here
/// (xvfb-run, Xvfb, xdotool and a working strace); empty when it can.
inline QString whyTypingCannotRun() {
    for (const char* tool : {"xvfb-run", "Xvfb", "xdotool", "strace"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("needs %1 to type into the real program").arg(QLatin1String(tool));
    if (QProcess::execute(QStringLiteral("strace"), {QStringLiteral("-qq"), QStringLiteral("-o"),
                                                     QStringLiteral("/dev/null"), QStringLiteral("true")}) != 0)
        return QStringLiteral("strace cannot trace here");
    return QString();
}
