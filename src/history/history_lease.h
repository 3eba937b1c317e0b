#pragma once

#include "filesystem/posix_io.h"

#include <QString>
#include <QStringList>

/// A lease: a file in the history folder, "lease-PID-RANDOM", that one FilingHistory holds with flock() for as
/// long as it lives. Each step's Begin record names the lease of the instance doing it, so another instance
/// tells a step under way from one a crash cut short without waiting for anything: it tries to take the
/// lease, and gets it only when its owner is gone (the kernel releases a flock() with the last descriptor of
/// a process that ends, however it ends).
///
/// Whoever takes a dead lease holds it while it recovers the step, so a third instance sees that step as
/// under way too. A lease file is removed only by a holder of its flock(), after every step that names it has
/// its End in the journal; its owner, when done, removes it before it lets go.
class HistoryLease {
public:
    enum class Probe {
        /// Its owner is alive (or another instance is recovering its steps): leave them be.
        Live,
        /// Taken: its owner is gone, and this lease now holds it.
        Taken,
        /// Not a lease name, or its file cannot be opened: nobody can be told to hold it.
        Unusable,
    };

    HistoryLease() = default;
    /// Removes the file and lets go of it, when held.
    ~HistoryLease();
    HistoryLease(const HistoryLease&) = delete;
    HistoryLease& operator=(const HistoryLease&) = delete;

    /// Makes and holds a new lease of this process in `folder`; false (nothing held) when its file cannot be
    /// made.
    bool create(const QString& folder);
    /// Tries, without waiting, to take the lease `name` in `folder` that a record names. A lease file that is
    /// missing (removed by hand) is made again, since its owner is gone just the same.
    Probe take(const QString& folder, const QString& name);
    /// Removes the lease files in `folder` that no live instance holds, except those named in `keep` (leases of
    /// steps still to be recovered).
    static void removeStale(const QString& folder, const QStringList& keep);

    /// True for a name this class gives: "lease-" and digits, "-" and hexadecimal digits.
    static bool isLeaseName(const QString& name);

    bool isHeld() const { return m_file.isOpen(); }
    QString name() const { return m_name; }
    /// Removes the file and lets go of it.
    void release();

private:
    /// Takes the flock() on the open file (waiting when `wait`), and checks that `path` still names that very file: a
    /// lease removed by another between its open() and this lock is not held.
    bool hold(const QByteArray& path, bool wait);

    QString m_path;
    QString m_name;
    FileDescriptor m_file;
};
