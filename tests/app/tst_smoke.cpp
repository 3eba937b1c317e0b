// The real program, started as a user starts it: it comes up with its targets file, stays up, and ends
// cleanly when asked to, leaving the targets file as it found it.

#include "registry/targets_file.h"
#include "support/real_program.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestSmoke : public QObject {
    Q_OBJECT
private slots:
    void startsStaysUpAndEndsCleanly();
    void signalEndsTheProgram_data();
    void signalEndsTheProgram();
    void signalInTheWindowEndsAsExit_data();
    void signalInTheWindowEndsAsExit();
    void refusesToStartWithoutDisplay();
    void titleBarsShowTheCaptions();
    void answersHelpAndVersionWithoutDisplay_data();
    void answersHelpAndVersionWithoutDisplay();
    void badArgumentSaysSoInOneLineAndStarts();
    void argumentNotUtf8OpensItsOwnFile();
};

namespace {
/// A targets file's one line: the names and folders given, then unset targets up to 25.
QByteArray targetsLine(const QList<std::pair<QByteArray, QByteArray>>& targets) {
    QByteArray line;
    for (int n = 0; n < 25; ++n) {
        const auto target = targets.value(n);
        line += (n > 0 ? ",\"" : "\"") + target.first + "\",\"" + target.second + '"';
    }
    return line + "\r\n";
}

/// The program copied into a folder of its own, with its targets file beside it, as a portable copy is run.
struct Installed {
    QTemporaryDir folder;
    QString exe = folder.filePath(QStringLiteral("pictosort"));

    bool install(const QByteArray& targets) {
        QFile f(targetsFile());
        return QFile::copy(QStringLiteral(PICTOSORT_EXE), exe) && f.open(QIODevice::WriteOnly) &&
               f.write(targets) == targets.size();
    }
    QString targetsFile() const { return targetsFilePath(folder.path()); }
    /// The file's inode: saving replaces the file by a new one, even with the same bytes.
    ino_t targetsInode() const {
        struct stat st {};
        return ::stat(QFile::encodeName(targetsFile()).constData(), &st) == 0 ? st.st_ino : 0;
    }
    QByteArray targets() const {
        QFile f(targetsFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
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

namespace {
const std::pair<int, const char*> EndingSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
}

void TestSmoke::signalEndsTheProgram_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<QByteArray>("targets");
    // A start-up message box waits in an event loop of its own before the program's main loop has begun.
    const QList<std::pair<const char*, QByteArray>> moments{
        {"a start-up message for a hand-edited field", targetsLine({{"Caf\xe9", "/pics/cats"}})},
        {"a start-up message for a file too large to read", QByteArray(2 * 1024 * 1024, 'x')},
        {"the main window up", targetsLine({{"Cats", "/pics/cats"}})},
    };
    for (const auto& [signal, signalName] : EndingSignals)
        for (const auto& [moment, targets] : moments)
            QTest::addRow("%s during %s", signalName, moment) << int(signal) << targets;
}

void TestSmoke::signalEndsTheProgram() {
    // A session that ends sends SIGTERM (SIGHUP from a closed terminal, SIGINT for Ctrl+C): the program must
    // end whatever it is showing, and write nothing it was not asked to.
    QFETCH(int, signal);
    QFETCH(QByteArray, targets);
    Installed program;
    QVERIFY(program.install(targets));
    const ino_t inode = program.targetsInode();
    QTemporaryDir home;
    QProcessEnvironment env = sandboxed(home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(program.folder.path());
    process.start(program.exe, {});
    QVERIFY(process.waitForStarted());
    QVERIFY(!process.waitForFinished(1000));
    // Never 0, which would signal the whole process group (the test runner with every test it runs).
    const pid_t pid = pid_t(process.processId());
    QVERIFY(pid > 0);
    QCOMPARE(::kill(pid, signal), 0);
    // Not a measure of speed: a program that does not end on the signal never ends by itself.
    QVERIFY2(process.waitForFinished(10000), "still running after the signal");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(program.targets(), targets);
    QCOMPARE(program.targetsInode(), inode);
}

void TestSmoke::signalInTheWindowEndsAsExit_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("moment");
    for (const auto& [signal, signalName] : EndingSignals)
        for (const char* moment : {"a copy running", "a message box up"})
            QTest::addRow("%s with %s", signalName, moment) << signal << QString::fromLatin1(moment);
}

void TestSmoke::signalInTheWindowEndsAsExit() {
    // A real window on a real X server, which xdotool can type into. Shift with the first target's key copies
    // a picture of 8 MB into it, and strace makes each write of the copy (256 KB) take a tenth of a second, so
    // the copy runs for seconds when the signal comes. The second target's key, a target without a folder,
    // brings up a message box.
    QFETCH(int, signal);
    QFETCH(QString, moment);
    if (const QString why = whyTypingCannotRun(); !why.isEmpty())
        QSKIP(qPrintable(why));
    const bool copying = moment == QLatin1String("a copy running");
    Installed program;
    const QString target = program.folder.filePath(QStringLiteral("cats"));
    const QByteArray targets = targetsLine({{"Cats", QFile::encodeName(target)}, {"Dogs", ""}});
    QVERIFY(program.install(targets));
    const ino_t inode = program.targetsInode();
    QVERIFY(QDir().mkpath(target));
    const QString pictures = program.folder.filePath(QStringLiteral("pictures"));
    QVERIFY(QDir().mkpath(pictures));
    const QString source = QDir(pictures).filePath(QStringLiteral("IMG_0001.JPG"));
    {
        // A small JPEG followed by megabytes of padding, which decoders ignore: a picture that is a large file.
        QImage image(32, 24, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(source, "JPEG"));
        QFile f(source);
        QVERIFY(f.open(QIODevice::Append));
        QVERIFY(f.write(QByteArray(8 * 1024 * 1024, '\0')) > 0);
    }
    const QByteArray picture = [&source] {
        QFile f(source);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // The key is pressed until what it starts is seen: without a window manager the window takes keys only
    // once it has the focus, which may come after it is mapped.
    const QString started =
        copying ? QStringLiteral("[ \"$(grep -c pwrite64 trace.log)\" -ge 2 ]")
                : QStringLiteral("[ \"$(xdotool search --onlyvisible --name '^Pictosort$' | wc -l)\" -ge 2 ]");
    const QString script =
        QStringLiteral(
            "strace -f -qq -o trace.log -e trace=pwrite64 -e signal=none -e inject=pwrite64:delay_exit=100000 "
            "sh -c 'echo $$ > pid; exec ./pictosort pictures/IMG_0001.JPG' & s=$!\n"
            "w=$(timeout 20 xdotool search --sync --onlyvisible --name '^Pictosort$' | head -n 1)\n"
            "for i in $(seq 40); do\n"
            "  xdotool windowfocus \"$w\" 2>/dev/null; xdotool key --window \"$w\" %1; sleep 0.25\n"
            "  %2 && echo started && break\n"
            "done\n"
            "echo \"writes before $(grep -c pwrite64 trace.log)\"\n"
            "p=$(cat pid); [ \"$p\" -gt 1 ] && kill -%3 \"$p\"\n"
            "wait $s; echo \"exit $?\"\n"
            "echo \"writes after $(grep -c pwrite64 trace.log)\"\n")
            .arg(copying ? QStringLiteral("shift+1") : QStringLiteral("2"), started)
            .arg(signal);
    QTemporaryDir home;
    QProcessEnvironment env = sandboxed(home);
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    QProcess run;
    run.setProcessEnvironment(env);
    run.setWorkingDirectory(program.folder.path());
    run.start(QStringLiteral("xvfb-run"), {QStringLiteral("-a"), QStringLiteral("sh"), QStringLiteral("-c"), script});
    // Not a measure of speed: a program that does not end on the signal never ends by itself.
    QVERIFY2(run.waitForFinished(60000), "still running after the signal");
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    const QStringList lines = out.split(u'\n');
    QVERIFY2(lines.contains(QStringLiteral("started")), qPrintable(out));
    const auto count = [&lines](const QString& what) {
        for (const QString& line : lines)
            if (line.startsWith(what + u' '))
                return line.section(u' ', -1).toInt();
        return -1;
    };
    QVERIFY2(count(QStringLiteral("exit")) == 0, qPrintable(out));
    if (copying) {
        // The signal came while the copy still had writes to make, and they were made: the copy is whole.
        QVERIFY2(count(QStringLiteral("writes after")) > count(QStringLiteral("writes before")), qPrintable(out));
        QFile copied(QDir(target).filePath(QStringLiteral("IMG_0001.JPG")));
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QVERIFY2(copied.readAll() == picture, "the copy is not whole");
    }
    QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             copying ? QStringList{QStringLiteral("IMG_0001.JPG")} : QStringList());
    QFile kept(source);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QVERIFY(kept.readAll() == picture);
    // Ended as Exit ends it, less the save: the window's settings are remembered, the targets file is not
    // written.
    QVERIFY(QFile::exists(home.filePath(QStringLiteral("config/pictosort/pictosort.conf"))));
    QCOMPARE(program.targets(), targets);
    QCOMPARE(program.targetsInode(), inode);
}

void TestSmoke::refusesToStartWithoutDisplay() {
    QProcess program;
    QTemporaryDir home;
    QProcessEnvironment env = sandboxed(home);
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
    // The program remembers its settings and opens its undo history when it ends and starts: in a home of the
    // test's own, never the user's.
    QTemporaryDir home;
    QProcessEnvironment env = sandboxed(home);
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"})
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
    QTest::addColumn<QString>("language"); // LANGUAGE; empty for the session's own, here English
    QTest::addColumn<QString>("output");
    // The usage line names the program as it was called.
    QTest::newRow("--help") << "--help"
                            << ""
                            << "Usage: " PICTOSORT_EXE " [options] [FOLDER | PICTURE]\n";
    QTest::newRow("-h") << "-h"
                        << ""
                        << "Usage: " PICTOSORT_EXE " [options] [FOLDER | PICTURE]\n";
    QTest::newRow("--version") << "--version"
                               << ""
                               << "pictosort " PICTOSORT_VERSION "\nLicence: ";
    // In the user's language, as the window is, though no window is made.
    QTest::newRow("--help in German") << "--help"
                                      << "de"
                                      << "Aufruf: " PICTOSORT_EXE " [Optionen] [FOLDER | PICTURE]\n";
    QTest::newRow("--version in German") << "--version"
                                         << "de"
                                         << "pictosort " PICTOSORT_VERSION "\nLizenz: ";
}

void TestSmoke::answersHelpAndVersionWithoutDisplay() {
    QFETCH(QString, argument);
    QFETCH(QString, language);
    QFETCH(QString, output);
    QTemporaryDir home;
    QProcessEnvironment env = sandboxed(home);
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    if (!language.isEmpty())
        env.insert(QStringLiteral("LANGUAGE"), language);
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(PICTOSORT_EXE), {argument});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitCode(), 0);
    const QString printed = QString::fromUtf8(program.readAllStandardOutput());
    QVERIFY2(printed.startsWith(output), qPrintable(printed));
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

void TestSmoke::argumentNotUtf8OpensItsOwnFile() {
    // A picture named in Latin-1 on the command line is that picture, not "No such file or directory".
    QTemporaryDir home;
    const QByteArray picture = QFile::encodeName(home.path()) + "/caf\xe9.jpg";
    const int fd = ::open(picture.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    const QByteArray jpeg("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11);
    QVERIFY(::write(fd, jpeg.constData(), size_t(jpeg.size())) == jpeg.size());
    ::close(fd);
    // QTemporaryDir cannot remove a name that is not UTF-8.
    const auto removePicture = qScopeGuard([&picture] { ::unlink(picture.constData()); });
    QProcessEnvironment env = sandboxed(home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.qpa.*=false"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("PICTOSORT_EXIT_AFTER_FIRST_PAINT"), QStringLiteral("1"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(home.path());
    // QProcess would hand the name on as UTF-8 with U+FFFD in it: the shell makes the byte.
    program.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$1/$(printf 'caf\\351.jpg')\""),
                   QStringLiteral(PICTOSORT_EXE), home.path()});
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitCode(), 0);
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(!errors.contains(QStringLiteral("pictosort:")), qPrintable(errors));
}

QTEST_GUILESS_MAIN(TestSmoke)
#include "tst_smoke.moc"
