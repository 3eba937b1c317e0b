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

/// The program's environment, as sandboxed(), for a run on a window system the test starts itself: with neither
/// the platform nor the Wayland display the test itself was given.
inline QProcessEnvironment sandboxedForOwnDisplay(const QTemporaryDir& home) {
    QProcessEnvironment env = sandboxed(home);
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    return env;
}

/// Starts the shell `script` in `folder` with `env`, on an X server of its own (xvfb-run, one 1280 x 1024
/// screen of 24 bits); the test waits for `run` to finish.
inline void startOnOwnXServer(QProcess& run, const QProcessEnvironment& env, const QString& folder,
                              const QString& script) {
    run.setProcessEnvironment(env);
    run.setWorkingDirectory(folder);
    run.start(QStringLiteral("xvfb-run"),
              {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"),
               QStringLiteral("sh"), QStringLiteral("-c"), script});
}

/// The shell lines that start evilwm, a light window manager that gives the full-screen state, on the X server
/// ($m is its process, which `kill $m; wait $m` ends), and wait until it manages windows. Its default font is
/// not on a bare X server, so it is given the server's own.
inline QString windowManagerStartLines() {
    return QStringLiteral(
        "evilwm -fn fixed & m=$!\n"
        "for i in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' && break; sleep 0.1; "
        "done\n");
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
