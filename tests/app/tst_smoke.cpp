// The real program, started as a user starts it: it comes up with its targets file, stays up, and ends
// cleanly when asked to, leaving the targets file as it found it.

#include "registry/targets_file.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

class TestSmoke : public QObject {
    Q_OBJECT
private slots:
    void startsStaysUpAndEndsCleanly();
    void refusesToStartWithoutDisplay();
    void titleBarsShowTheCaptions();
    void answersHelpAndVersionWithoutDisplay_data();
    void answersHelpAndVersionWithoutDisplay();
    void badArgumentSaysSoInOneLineAndStarts();
};

namespace {
/// The program's environment with the user's folders (settings, undo history, trash) in `home`, so a run
/// never touches the real ones.
QProcessEnvironment sandboxed(const QTemporaryDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.remove(QStringLiteral("PICTOSORT_TEST"));
    return env;
}
} // namespace

void TestSmoke::startsStaysUpAndEndsCleanly() {
    QTemporaryDir install;
    const QString exe = install.filePath(QStringLiteral("pictosort"));
    QVERIFY(QFile::copy(QStringLiteral(PICTOSORT_EXE), exe));
    const QByteArray targets = "\"Cats\",\"/pics/cats\"" + QByteArray(",\"\",").repeated(24) + "\r\n";
    {
        QFile f(targetsFilePath(install.path()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(targets);
    }

    QProcess program;
    QTemporaryDir home;
    QProcessEnvironment env = sandboxed(home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(install.path());
    program.start(exe, {});
    QVERIFY(program.waitForStarted());
    // Staying up for a couple of seconds shows start-up finished without a crash or an early exit.
    QVERIFY(!program.waitForFinished(2000));
    QCOMPARE(program.state(), QProcess::Running);

    program.terminate();
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QFile f(targetsFilePath(install.path()));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), targets);
}

void TestSmoke::refusesToStartWithoutDisplay() {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "PICTOSORT_TEST"})
        env.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(PICTOSORT_EXE), {});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY(program.exitCode() != 0);
    QVERIFY(program.readAllStandardError().contains("no display"));
}

void TestSmoke::titleBarsShowTheCaptions() {
    // What a window manager puts in a title bar is the X11 window's _NET_WM_NAME, which Qt composes from the
    // window's title; only a real X server shows it.
    for (const char* tool : {"xvfb-run", "Xvfb", "xdotool", "xprop"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("needs %1 to read the title bars").arg(QLatin1String(tool))));
    QTemporaryDir install;
    const QString exe = install.filePath(QStringLiteral("pictosort"));
    QVERIFY(QFile::copy(QStringLiteral(PICTOSORT_EXE), exe));

    // Starts the program, opens Add Target with its shortcut (Shift+Ins), and prints the title of each window
    // shown.
    const QString script = QStringLiteral(
        "./pictosort & p=$!\n"
        "w=$(timeout 20 xdotool search --sync --onlyvisible --name '^Pictosort$' | head -n 1)\n"
        // Without a window manager the window takes keys only once it has the focus, and it may be mapped
        // before it takes them; a second Shift+Ins only brings the dialog forward.
        "for i in $(seq 40); do\n"
        "  xdotool windowfocus \"$w\" 2>/dev/null; xdotool key --window \"$w\" shift+Insert; sleep 0.25\n"
        "  xdotool search --onlyvisible --name 'Add Target' >/dev/null && break\n"
        "done\n"
        "for id in $(xdotool search --onlyvisible --name .); do xprop -id \"$id\" _NET_WM_NAME; done\n"
        "kill $p; wait $p\n");
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "PICTOSORT_TEST", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    run.setProcessEnvironment(env);
    run.setWorkingDirectory(install.path());
    run.start(QStringLiteral("xvfb-run"), {QStringLiteral("-a"), QStringLiteral("sh"), QStringLiteral("-c"), script});
    QVERIFY(run.waitForFinished(60000));
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    QStringList titles;
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts))
        if (line.startsWith(QLatin1String("_NET_WM_NAME")))
            titles.append(line.section(u'"', 1, -2));
    titles.sort();
    QCOMPARE(titles, (QStringList{QStringLiteral("Add Target"), QStringLiteral("Pictosort")}));
}

void TestSmoke::answersHelpAndVersionWithoutDisplay_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("output");
    QTest::newRow("--help") << "--help"
                            << "Usage: pictosort [FOLDER | PICTURE]\n";
    QTest::newRow("-h") << "-h"
                        << "Usage: pictosort [FOLDER | PICTURE]\n";
    QTest::newRow("--version") << "--version"
                               << "pictosort " PICTOSORT_VERSION "\n";
}

void TestSmoke::answersHelpAndVersionWithoutDisplay() {
    QFETCH(QString, argument);
    QFETCH(QString, output);
    QTemporaryDir home;
    QProcessEnvironment env = sandboxed(home);
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(PICTOSORT_EXE), {argument});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(QString::fromUtf8(program.readAllStandardOutput()).startsWith(output), qPrintable(output));
    QCOMPARE(program.readAllStandardError(), QByteArray());
}

void TestSmoke::badArgumentSaysSoInOneLineAndStarts() {
    QTemporaryDir home;
    QProcessEnvironment env = sandboxed(home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.qpa.*=false"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("PICTOSORT_EXIT_AFTER_FIRST_PAINT"), QStringLiteral("1"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(home.path());
    program.start(QStringLiteral(PICTOSORT_EXE), {home.filePath(QStringLiteral("missing.jpg"))});
    QVERIFY(program.waitForFinished(20000));
    // It started (and ended after its first paint, as asked), with one line that says what was wrong.
    QCOMPARE(program.exitCode(), 0);
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(errors.startsWith(QStringLiteral("pictosort: cannot open ") +
                               home.filePath(QStringLiteral("missing.jpg")) +
                               QStringLiteral(": No such file or directory\n")),
             qPrintable(errors));
    QCOMPARE(errors.count(QStringLiteral("pictosort:")), 1);
}

QTEST_GUILESS_MAIN(TestSmoke)
#include "tst_smoke.moc"
