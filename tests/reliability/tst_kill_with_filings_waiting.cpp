// The real program, killed with SIGKILL while one filing runs and two more wait behind it: nothing is lost. The
// user sorts in the full-screen view on a real X server (xdotool types the keys): the first target's key moves
// a large picture to another file system, which strace holds at one moment of it (a write of the copy, or the
// removal of the source once the copy is in place), the next two pictures are filed into two other targets
// meanwhile, and the program is killed there. At the next start the program settles the step the kill cut short
// from the journal; the two that waited never started; every picture is in exactly one place, whole.

#include "history/filing_history.h"
#include "support/real_program.h"
#include "support/scratch_fs.h"
#include "support/test_files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <unistd.h>

namespace {
/// A small JPEG of one colour, followed by `padding` bytes that decoders ignore: a picture that is a large file.
QByteArray pictureFile(const QColor& colour, qsizetype padding) {
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes + QByteArray(padding, '\0');
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}
} // namespace

class TestKillWithFilingsWaiting : public QObject {
    Q_OBJECT
private slots:
    void nothingLostAndTheWaitingNeverStart_data();
    void nothingLostAndTheWaitingNeverStart();
};

void TestKillWithFilingsWaiting::nothingLostAndTheWaitingNeverStart_data() {
    QTest::addColumn<QString>("held");
    QTest::addColumn<bool>("copyInPlace");
    // strace holds the program inside a call of the filing's: the first write of the copy (at its end), or the
    // removal of the source (at its start), each for longer than the test waits.
    QTest::newRow("killed while the picture is copied") << "pwrite64" << false;
    QTest::newRow("killed with the copy in place, the source not yet removed") << "unlink" << true;
}

void TestKillWithFilingsWaiting::nothingLostAndTheWaitingNeverStart() {
    QFETCH(QString, held);
    QFETCH(bool, copyInPlace);
    if (const QString why = whyTypingCannotRun(); !why.isEmpty())
        QSKIP(qPrintable(why));
    // The full-screen view is a state a window manager gives; evilwm is a light one that does.
    if (QStandardPaths::findExecutable(QStringLiteral("evilwm")).isEmpty())
        QSKIP("needs evilwm to give the window the full-screen state");
    ScratchFileSystem disk(64 * 1024 * 1024, true);
    if (!disk.isValid())
        QSKIP(disk.reason().constData());

    // The program beside its targets file, the pictures in a folder beside it, the targets on the other disk.
    QTemporaryDir install;
    QTemporaryDir home;
    QVERIFY(install.isValid() && home.isValid());
    const QString exe = install.filePath(QStringLiteral("pictosort"));
    QVERIFY(QFile::copy(QStringLiteral(PICTOSORT_EXE), exe));
    const QStringList targets{QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")};
    QByteArray record;
    for (int n = 0; n < 25; ++n) {
        const QString folder = n < targets.size() ? disk.path() + u'/' + targets[n] : QString();
        QVERIFY(folder.isEmpty() || QDir().mkpath(folder));
        record += (n > 0 ? ",\"" : "\"") + targets.value(n).toUtf8() + "\",\"" + QFile::encodeName(folder) + '"';
    }
    QVERIFY(writeFile(install.filePath(QStringLiteral("targets.ini")), record + "\r\n"));
    const QString pictures = QDir::cleanPath(install.filePath(QStringLiteral("pictures")));
    QVERIFY(QDir().mkpath(pictures));
    const QStringList names{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")};
    const QList<QByteArray> bytes{pictureFile(Qt::red, 8 * 1024 * 1024), pictureFile(Qt::green, 0),
                                  pictureFile(Qt::blue, 0)};
    for (int n = 0; n < names.size(); ++n)
        QVERIFY(writeFile(pictures + u'/' + names[n], bytes[n]));
    const QString source = pictures + QStringLiteral("/a.jpg");

    // F11 until the window manager has made the window fill the screen shows it has the keyboard (it takes keys
    // only once it has the focus); the sorting view then has it, and its keys file and step. Shift+Insert opens
    // Add Target, a window of its own: the window handles keys in order, so once that is up, the keys before it
    // were handled. The waits are guards against a program that never gets there, not measures.
    const QString trace =
        held == u"unlink" ? QStringLiteral("-P '%1' -e trace=unlink -e inject=unlink:delay_enter=120000000").arg(source)
                          : QStringLiteral("-e trace=pwrite64 -e inject=pwrite64:delay_exit=120000000");
    const QString actions =
        QStringLiteral(
            "strace -f -qq -o trace.log %1 -e signal=none sh -c 'echo $$ > pid; exec ./pictosort \"$0\"' '%2' & s=$!\n"
            "w=$(timeout 20 xdotool search --sync --onlyvisible --name '^Pictosort$' | head -n 1)\n"
            "full() { xdotool getwindowgeometry \"$w\" | grep -q 'Geometry: 1280x1024'; }\n"
            "for i in $(seq 20); do\n"
            "  xdotool windowfocus \"$w\" 2>/dev/null; xdotool key --window \"$w\" F11\n"
            "  for j in $(seq 20); do full && break; sleep 0.1; done\n"
            "  full && echo 'full screen' && break\n"
            "done\n"
            "xdotool key --window \"$w\" 1\n"
            "for i in $(seq 400); do grep -q %3 trace.log && echo held && break; sleep 0.05; done\n"
            "xdotool key --window \"$w\" Right 2 Right 3 shift+Insert\n"
            "timeout 20 xdotool search --sync --onlyvisible --name '^Add Target$' >/dev/null && echo asked\n"
            "echo \"calls $(grep -c %3 trace.log)\"\n"
            "p=$(cat pid); echo \"pid $p\"; [ \"$p\" -gt 1 ] && kill -KILL \"$p\"\n"
            // Dead once it is a zombie: strace, which would sit out its delay first, is ended then.
            "for i in $(seq 400); do\n"
            "  if grep -q '^State:.*Z' /proc/$p/status 2>/dev/null || [ ! -e /proc/$p ]; then echo dead; break; fi\n"
            "  sleep 0.05\n"
            "done\n"
            "kill -KILL $s; wait $s\n"
            "kill $m; wait $m\n")
            .arg(trace, source, held);
    QProcessEnvironment env = sandboxedForOwnDisplay(home);
    QProcess run;
    startOnOwnXServer(run, env, install.path(), windowManagerStartLines() + actions);
    QVERIFY2(run.waitForFinished(120000), "the program was never killed");
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    const QStringList lines = out.split(u'\n');
    for (const char* step : {"full screen", "held", "asked", "dead"})
        QVERIFY2(lines.contains(QString::fromLatin1(step)),
                 qPrintable(QStringLiteral("no \"%1\" in:\n%2").arg(QLatin1String(step), out)));
    const auto value = [&lines](const QString& what) {
        for (const QString& line : lines)
            if (line.startsWith(what + u' '))
                return line.section(u' ', 1);
        return QString();
    };
    // Held in the one call, still: the filing was cut short there.
    QCOMPARE(value(QStringLiteral("calls")), QStringLiteral("1"));
    const QString pid = value(QStringLiteral("pid"));
    QVERIFY(pid.toInt() > 1);

    // As the kill left it: a.jpg's step begun under the dead program's lease, and nothing of the other two.
    const QString stateFolder = home.filePath(QStringLiteral("state/pictosort"));
    const QStringList leases = QDir(stateFolder).entryList({QStringLiteral("lease-") + pid + QStringLiteral("-*")});
    QCOMPARE(leases.size(), 1);
    const QString lease = stateFolder + u'/' + leases.first();
    QVERIFY(QFile::exists(source));
    QCOMPARE(entries(disk.path() + QStringLiteral("/First")),
             copyInPlace ? QStringList{QStringLiteral("a.jpg")} : QStringList());
    for (const QString& target : targets.mid(1))
        QCOMPARE(entries(disk.path() + u'/' + target), QStringList());

    // The next start settles the step: its lease goes once the step's end is in the journal.
    QProcess next;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    next.setProcessEnvironment(env);
    next.setWorkingDirectory(install.path());
    next.start(exe, {});
    QVERIFY(next.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(lease), 30000);
    QCOMPARE(next.state(), QProcess::Running);
    const pid_t nextPid = pid_t(next.processId());
    QVERIFY(nextPid > 0);
    QCOMPARE(::kill(nextPid, SIGTERM), 0);
    QVERIFY(next.waitForFinished(20000));
    QCOMPARE(next.exitStatus(), QProcess::NormalExit);
    QCOMPARE(next.exitCode(), 0);

    // Nothing left to recover, and the history holds what the disk shows: a.jpg moved (its step done) or where
    // it was (no step), and no step of the two that waited.
    FilingHistory history(stateFolder);
    QVERIFY(history.takeRecoveries().isEmpty());
    QVERIFY(history.redoSteps().isEmpty());
    const QList<FilingStep> steps = history.undoSteps();
    const bool moved = !QFile::exists(source);
    QCOMPARE(steps.size(), moved ? 1 : 0);
    if (moved) {
        QCOMPARE(steps.first().pictureName(), QStringLiteral("a.jpg"));
        QCOMPARE(steps.first().target, QStringLiteral("First"));
    }

    // Every picture in exactly one place, whole; nothing else in the target folders, nothing in any trash.
    const QString filed = disk.path() + QStringLiteral("/First/a.jpg");
    QCOMPARE(QFile::exists(filed), moved);
    QCOMPARE(readFile(moved ? filed : source), bytes[0]);
    QCOMPARE(entries(disk.path() + QStringLiteral("/First")),
             moved ? QStringList{QStringLiteral("a.jpg")} : QStringList());
    for (const QString& target : targets.mid(1))
        QCOMPARE(entries(disk.path() + u'/' + target), QStringList());
    QCOMPARE(entries(pictures), moved ? names.mid(1) : names);
    for (int n = 1; n < names.size(); ++n)
        QCOMPARE(readFile(pictures + u'/' + names[n]), bytes[n]);
    for (const QString& trash :
         {home.filePath(QStringLiteral("data/Trash/files")),
          QString(disk.path() + QStringLiteral("/.Trash-") + QString::number(::getuid()) + QStringLiteral("/files"))})
        QCOMPARE(entries(trash), QStringList());
}

QTEST_GUILESS_MAIN(TestKillWithFilingsWaiting)
#include "tst_kill_with_filings_waiting.moc"
