#pragma once

// Runs the file-operation probe (file_op_probe) in a process of its own, optionally under strace: once to
// see which system calls an operation makes, then again with one of them made to fail (or to kill the
// process) exactly where a real disk would.

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

/// One traced system call.
struct Syscall {
    int pid = 0;
    QByteArray name;
    /// The paths it names: its string arguments and, from strace -y, the paths of its descriptors.
    QList<QByteArray> paths;
    QByteArray result;
    /// 1-based: the how-manieth call of this name in this process (what strace's when= counts).
    int ordinal = 0;

    bool touches(const QByteArray& folderOrFile) const;
};

struct ProbeRun {
    bool started = false;
    int exitCode = -1; ///< -1 when the probe did not exit by itself
    int signal = 0;    ///< the signal that ended it
    QByteArray output; ///< the probe's standard output and error
    QByteArray trace;  ///< strace's log
    QList<Syscall> calls;

    bool reportedOk() const { return exitCode == 0; }
    /// The reason the probe gave with its result ("Failed 28 No space left on device" gives "No space left on
    /// device"); empty when it gave none.
    QString reportedReason() const;
    bool killed() const { return signal != 0; }
    QString describe() const;
};

struct RunOptions {
    /// strace -e inject= values, for instance "pwrite64:error=ENOSPC:when=3".
    QStringList injections;
    /// Run under strace (and record its calls); off for faults that need no tracer.
    bool trace = true;
    /// A command that runs the probe (its path and arguments follow), e.g. setpriv or a shell with a limit.
    QStringList wrapper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    /// Another copy of the probe to run (one a helper user can reach); probePath() when empty.
    QString probe;
    /// Where strace's log goes; a temporary file beside the probe's work when empty.
    QString traceLog;
};

/// The probe's path (built with the tests).
QString probePath();

/// True when strace can trace and inject here; otherwise `why` says what is missing.
bool straceWorks(QString* why);

/// Runs file_op_probe with `arguments` (paths as the OS takes them).
ProbeRun runProbe(const QList<QByteArray>& arguments, const RunOptions& options = {});

/// The system calls strace records, for the sets the fault rows choose from.
QStringList tracedSyscalls();

/// Which of the matching calls a fault hits.
enum class Occurrence { First, Middle, Last, All };

/// The strace -e inject= values that make `action` ("error=ENOSPC", "signal=KILL") happen at the chosen call
/// among those of `calls` with one of `names` that `match` accepts (with All, at each of them). Empty when no
/// call matches.
QStringList injectionAt(const QList<Syscall>& calls, const QStringList& names,
                        const std::function<bool(const Syscall&)>& match, Occurrence which, const QString& action);

/// Parses strace -f -y -xx output.
QList<Syscall> parseTrace(const QByteArray& log);
