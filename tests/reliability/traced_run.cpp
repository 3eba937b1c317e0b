/*
 * Runs the probe program, under strace if asked, and turns what came back into a ProbeRun: its
 * output, its exit code or signal, and the system calls it made. A fault can be placed with two
 * runs: a traced runProbe() records the calls, injectionAt() picks among them by ordinal and
 * writes strace rules, and these go into the injections of a second runProbe(). The ordinals hold
 * only as long as both runs make the same calls in the same order.
 */
#include "traced_run.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <algorithm>
#include <csignal>

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// Reads an escaped text from `at` up to `close` (strace -xx prints every byte as \xHH).
QByteArray unescape(const QByteArray& line, qsizetype& at, char close) {
    QByteArray text;
    while (at < line.size() && line[at] != close) {
        if (line[at] == '\\' && at + 1 < line.size()) {
            const char c = line[at + 1];
            // \x4a gives 4 * 16 + 10 = 74, 'J'. An escaped closing sign, such as \x3e for '>', is
            // taken as text here and does not end the reading.
            if (c == 'x' && at + 3 < line.size() && hexValue(line[at + 2]) >= 0 && hexValue(line[at + 3]) >= 0) {
                text += char(hexValue(line[at + 2]) * 16 + hexValue(line[at + 3]));
                at += 4;
                continue;
            }
            const char plain = c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c == '0' ? '\0' : c;
            text += plain;
            at += 2;
            continue;
        }
        text += line[at++];
    }
    // Steps over the closing sign. On a line cut off before it, `at` ends up beyond the size,
    // which also ends the loop in parseTrace().
    ++at;
    return text;
}

/// The calls whose first string is the data they write or read, not a path.
const QStringList dataCalls = {QStringLiteral("write"),   QStringLiteral("pwrite64"), QStringLiteral("writev"),
                               QStringLiteral("pwritev"), QStringLiteral("pwritev2"), QStringLiteral("read"),
                               QStringLiteral("pread64")};

} // namespace

// The slash is added so that only whole folder names count: /t/a matches /t/a/x.jpg but not
// /t/ab.jpg.
bool Syscall::touches(const QByteArray& folderOrFile) const {
    for (const QByteArray& path : paths)
        if (path == folderOrFile || path.startsWith(QByteArray(folderOrFile + '/')))
            return true;
    return false;
}

QString ProbeRun::describe() const {
    // The signal is looked at before the exit code, which says nothing about a process that was
    // killed.
    QString text = !started      ? QStringLiteral("the probe did not start")
                   : signal != 0 ? QStringLiteral("killed by signal %1").arg(signal)
                                 : QStringLiteral("exit code %1").arg(exitCode);
    if (!output.isEmpty())
        text += QStringLiteral(", said: ") + QString::fromUtf8(output.trimmed());
    return text;
}

QString ProbeRun::reportedReason() const {
    const QByteArray line = output.left(output.indexOf('\n'));
    // The first two words of the line are dropped and the rest is the reason: "a b disk full"
    // gives "disk full", while "a b" gives an empty text.
    const QList<QByteArray> words = line.split(' ');
    return words.size() > 2 ? QString::fromUtf8(words.mid(2).join(' ')).trimmed() : QString();
}

QString probePath() {
    return QStringLiteral(RELIABILITY_PROBE);
}

// A call left out of this list never gets into the log, so touches() and injectionAt() cannot see
// it.
QStringList tracedSyscalls() {
    return {QStringLiteral("write"),     QStringLiteral("pwrite64"),
            QStringLiteral("writev"),    QStringLiteral("pwritev"),
            QStringLiteral("pwritev2"),  QStringLiteral("fsync"),
            QStringLiteral("fdatasync"), QStringLiteral("rename"),
            QStringLiteral("renameat"),  QStringLiteral("renameat2"),
            QStringLiteral("unlink"),    QStringLiteral("unlinkat"),
            QStringLiteral("link"),      QStringLiteral("linkat"),
            QStringLiteral("open"),      QStringLiteral("openat"),
            QStringLiteral("ftruncate"), QStringLiteral("fchmod"),
            QStringLiteral("utimensat"), QStringLiteral("mkdir"),
            QStringLiteral("mkdirat"),   QStringLiteral("copy_file_range"),
            QStringLiteral("sendfile"),  QStringLiteral("close"),
            QStringLiteral("read"),      QStringLiteral("pread64")};
}

// The line `812 rename("\x61", "\x62") = 0` becomes pid 812, name "rename", paths "a" and "b",
// result "0".
QList<Syscall> parseTrace(const QByteArray& log) {
    // Lines about signals and exits do not match, nor does the "<... resumed>" half of an
    // interrupted call, so such a call is counted once, where it starts.
    static const QRegularExpression head(QStringLiteral("^(\\d+) +([a-z0-9_]+)\\("));
    QList<Syscall> calls;
    QHash<QPair<int, QByteArray>, int> counts;
    for (const QByteArray& line : log.split('\n')) {
        const QRegularExpressionMatch m = head.match(QString::fromLatin1(line));
        if (!m.hasMatch())
            continue;
        Syscall call;
        call.pid = m.captured(1).toInt();
        call.name = m.captured(2).toLatin1();
        const bool isWrite = dataCalls.contains(QString::fromLatin1(call.name));
        // Latin-1 turns each byte into exactly one character, so the offset of the match is also
        // the offset in the byte line.
        qsizetype at = m.capturedEnd(0);
        qsizetype resultAt = -1;
        // Starts at 1 because the head has already taken the opening bracket. Brackets within
        // quoted texts are consumed by unescape(), so depth 0 marks the end of the arguments.
        int depth = 1;
        bool firstString = true;
        while (at < line.size()) {
            const char c = line[at];
            if (c == '"') {
                ++at;
                const QByteArray text = unescape(line, at, '"');
                // The data of a write or a read is not a path.
                if (!(isWrite && firstString))
                    call.paths << text;
                firstString = false;
            } else if (c == '<' && at > 0 &&
                       (std::isdigit(static_cast<unsigned char>(line[at - 1])) ||
                        (at >= 8 && line.mid(at - 8, 8) == "AT_FDCWD"))) {
                // A descriptor is printed as 5<path>. The digit or AT_FDCWD in front tells it from
                // the '<' of "<unfinished ...>", which follows a space.
                ++at;
                call.paths << unescape(line, at, '>');
            } else if (c == '(') {
                ++depth;
                ++at;
            } else if (c == ')') {
                ++at;
                if (--depth == 0) {
                    resultAt = line.indexOf(" = ", at);
                    break;
                }
            } else {
                ++at;
            }
        }
        if (resultAt >= 0) {
            const QByteArray result = line.mid(resultAt + 3);
            qsizetype from = 0;
            // With '\0' as the closing sign the whole rest of the line is read, so the path behind
            // a returned descriptor is decoded too.
            call.result = unescape(result, from, '\0');
        } else if (line.endsWith("= ?"))
            call.result = "?";
        // Numbered from 1 per process and call name, whatever file the call was for, because
        // injectionAt() puts this number behind when=.
        call.ordinal = ++counts[qMakePair(call.pid, call.name)];
        calls << call;
    }
    return calls;
}

bool straceWorks(QString* why) {
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty()) {
        *why = QStringLiteral("strace is not installed (./run test installs it)");
        return false;
    }
    QProcess p;
    // `true` succeeds by itself, so a failure here comes from strace: it may not trace, or it does
    // not know inject=.
    p.start(strace, {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                     QStringLiteral("-e"), QStringLiteral("inject=fsync:error=EIO"), QStringLiteral("true")});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *why = QStringLiteral("strace cannot trace here (ptrace refused?): ") +
               QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

ProbeRun runProbe(const QList<QByteArray>& arguments, const RunOptions& options) {
    ProbeRun run;
    QStringList args;
    QTemporaryFile log;
    QString logPath = options.traceLog;
    if (options.trace) {
        if (logPath.isEmpty()) {
            // The temporary log is deleted when `log` goes out of scope, so it has to live until
            // the trace has been read below.
            log.open();
            logPath = log.fileName();
        }
        // -y adds the path behind each descriptor, and -xx escapes every byte of a text, so quotes
        // or brackets in file names cannot mislead parseTrace(). -o keeps the trace out of the
        // probe's output.
        args << QStringLiteral("-f") << QStringLiteral("-q") << QStringLiteral("-y") << QStringLiteral("-xx")
             << QStringLiteral("-o") << logPath << QStringLiteral("-e")
             << QStringLiteral("trace=") + tracedSyscalls().join(u',');
        for (const QString& injection : options.injections)
            args << QStringLiteral("-e") << QStringLiteral("inject=") + injection;
        // Ends strace's own options, so those of the wrapper and the probe are passed on
        // untouched.
        args << QStringLiteral("--");
    }
    args << options.wrapper << (options.probe.isEmpty() ? probePath() : options.probe);
    for (const QByteArray& a : arguments)
        args << QFile::decodeName(a);
    // Without tracing, the first word is the program itself: the wrapper's if there is one,
    // otherwise the probe.
    const QString program = options.trace ? QStringLiteral("strace") : args.takeFirst();

    QProcessEnvironment env = options.environment;
    // LeakSanitizer cannot run under a tracer; the leak check belongs to the ordinary test runs.
    QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    // A detect_leaks the caller has set is kept; otherwise it is appended, so "verbosity=1"
    // becomes "verbosity=1:detect_leaks=0".
    if (!asan.contains(QStringLiteral("detect_leaks")))
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   (asan.isEmpty() ? QString() : asan + u':') + QStringLiteral("detect_leaks=0"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    run.started = p.waitForStarted(30000);
    if (!run.started)
        return run;
    // A probe that hangs (a FIFO opened for reading blocks) is a fault in itself; it is ended and reported.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(10000);
        run.output = p.readAll() + "\n(hung: killed after 60 s)";
        run.signal = SIGKILL;
        // Returns before the log is read, so trace and calls stay empty after a hang.
        return run;
    }
    run.output = p.readAll();
    // Under strace a code above 128 also counts as a signal: 137 is read as 137 - 128 = 9,
    // SIGKILL.
    if (p.exitStatus() == QProcess::CrashExit || (options.trace && p.exitCode() > 128)) {
        // On a crash QProcess gives the signal as the exit code; strace ends itself with its tracee's signal.
        run.signal = p.exitStatus() == QProcess::CrashExit ? p.exitCode() : p.exitCode() - 128;
    } else {
        run.exitCode = p.exitCode();
    }
    if (options.trace) {
        QFile f(logPath);
        if (f.open(QIODevice::ReadOnly))
            run.trace = f.readAll();
        run.calls = parseTrace(run.trace);
        // The first such line in the log overrides what was concluded from strace's own exit
        // status.
        static const QRegularExpression killed(QStringLiteral("\\+\\+\\+ killed by SIG([A-Z0-9]+)"));
        const QRegularExpressionMatch m = killed.match(QString::fromLatin1(run.trace));
        if (m.hasMatch()) {
            const QString sig = m.captured(1);
            run.signal = sig == QLatin1String("KILL") ? SIGKILL : sig == QLatin1String("XFSZ") ? SIGXFSZ : SIGTERM;
            run.exitCode = -1;
        }
    }
    return run;
}

QStringList injectionAt(const QList<Syscall>& calls, const QStringList& names,
                        const std::function<bool(const Syscall&)>& match, Occurrence which, const QString& action) {
    QList<Syscall> hits;
    for (const Syscall& call : calls)
        if (names.contains(QString::fromLatin1(call.name)) && match(call))
            hits << call;
    // An empty list tells the caller that no recorded call matched, so there is nothing to inject
    // into.
    if (hits.isEmpty())
        return {};
    if (which == Occurrence::All) {
        // Every call from the first matching one on: injecting into all of them would also fail what the
        // sanitizers' runtime writes while the program starts, and it then aborts.
        QStringList specs;
        for (const Syscall& call : hits) {
            const QString name = QString::fromLatin1(call.name);
            if (!specs.contains(name))
                specs << name;
        }
        for (QString& name : specs) {
            // The hits are in log order, so this is the earliest one of that name. Hits write 5,
            // write 7 and fsync 2 with error=EIO give "write:error=EIO:when=5+" and
            // "fsync:error=EIO:when=2+"; later calls of those names fail whether they match or
            // not.
            const auto first = std::find_if(hits.cbegin(), hits.cend(),
                                            [&](const Syscall& c) { return QString::fromLatin1(c.name) == name; });
            name = QStringLiteral("%1:%2:when=%3+").arg(name, action).arg(first->ordinal);
        }
        return specs;
    }
    // The middle rounds down: of 4 hits it takes index 1, of 5 index 2. A single hit is first,
    // middle and last at once.
    const qsizetype i = which == Occurrence::First  ? 0
                        : which == Occurrence::Last ? hits.size() - 1
                                                    : (hits.size() - 1) / 2;
    return {QString::fromLatin1(hits[i].name) + u':' + action + QStringLiteral(":when=") +
            QString::number(hits[i].ordinal)};
}
