#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

/// How one run of a separate program went.
struct ProcessRun {
    double ms = 0;     ///< from just before it was started until it had ended
    double peakMb = 0; ///< its peak resident memory
};

/// Runs `program` with `arguments` in `folder` with `environment` until it ends by itself (at most a minute), through
/// the launcher that measures it. Its output goes to `log`. Nothing, with the reason in `error`, when it could not
/// start or did not end with status 0.
std::optional<ProcessRun> runProgram(const QString& program, const QStringList& arguments, const QString& folder,
                                     const QProcessEnvironment& environment, const QString& log, QString& error);

/// Points the user's settings, undo history and trash (XDG_CONFIG_HOME, XDG_STATE_HOME, XDG_DATA_HOME) into
/// `folder`, for this process and every program it starts from then on: nothing the benchmark runs reads or
/// writes the user's own.
void keepToOwnFolders(const QString& folder);

/// Nanoseconds of CLOCK_MONOTONIC, the clock every process of the machine shares.
long long monotonicNs();

/// pictosort_bench_filer (filer.cpp): another instance's filing through the same undo history, told what to do
/// and answering line by line. Ended when destroyed.
class OtherInstance {
public:
    OtherInstance() = default;
    ~OtherInstance();
    OtherInstance(const OtherInstance&) = delete;
    OtherInstance& operator=(const OtherInstance&) = delete;

    /// Starts it and waits until its history is open.
    bool start(const QProcessEnvironment& environment, QString& error);
    /// Sends one command (its fields joined by tabs).
    void send(const QStringList& fields);
    /// Its next answer, or nothing when none came within `timeoutMs`.
    std::optional<QString> answer(int timeoutMs);

private:
    QProcess m_process;
};
