// The real program, started as a user starts it: it comes up with its targets file, stays up, and ends
// cleanly when asked to, leaving the targets file as it found it.

#include "registry/targets_file.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

class TestSmoke : public QObject {
    Q_OBJECT
private slots:
    void startsStaysUpAndEndsCleanly();
    void refusesToStartWithoutDisplay();
};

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
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("PICTOSORT_TEST"));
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

QTEST_GUILESS_MAIN(TestSmoke)
#include "tst_smoke.moc"
