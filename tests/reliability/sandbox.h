#pragma once

// A temporary folder for one case: the pictures, the target folders and the trash ($XDG_DATA_HOME points
// into it), and the real faults a test can make there (a small tmpfs, an immutable folder). Everything it
// mounted or locked is undone when it goes.

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    /// The root as the OS takes it.
    const QByteArray& root() const { return m_root; }
    /// A path below the root.
    QByteArray path(const QByteArray& relative) const { return m_root + '/' + relative; }
    /// The environment of a process that works here: its trash is below the root (xdg/Trash).
    QProcessEnvironment environment() const;

    bool makeFolder(const QByteArray& relative, mode_t mode = 0755);
    /// Writes a file and gives it a fixed, odd mode and modification time, so a copy that loses either shows.
    bool writeFile(const QByteArray& relative, const QByteArray& content, mode_t mode = 0640);

    /// Mounts a tmpfs of `kilobytes` at `relative` (made if missing). False with the reason when this
    /// process may not mount.
    bool mountTmpfs(const QByteArray& relative, int kilobytes, QString* why);
    /// Fills the file system that holds the folder `relative` until only about `keepBytes` are free (none:
    /// not one more byte fits).
    bool fillUp(const QByteArray& relative, qint64 keepBytes = 0);
    /// chattr +i: not even root may change the folder's entries. False with the reason when the file system
    /// or the process cannot.
    bool makeImmutable(const QByteArray& relative, QString* why);

private:
    QTemporaryDir m_dir;
    QByteArray m_root;
    QList<QByteArray> m_mounts;
    QList<QByteArray> m_immutable;
};

/// Content for test picture `seed`: `size` bytes that start like a JPEG and differ from every other seed.
QByteArray pictureBytes(int seed, qsizetype size);

/// True when the process runs as the system's root (then permission bits stop no write, and setpriv can run a
/// helper as another user). Root of a user namespace is not.
bool runningAsRoot();

/// True when the process is root of a user namespace of its own (see enterMountNamespaceUnlessRoot()).
bool inUserNamespace();

/// An unprivileged process may not mount a tmpfs; this runs the test program again in a user and mount
/// namespace of its own (unshare -Urm), where it may, and does not return then. Call first thing in main();
/// it returns as root, inside the namespace already, or where unshare cannot make one.
void enterMountNamespaceUnlessRoot(char** argv);
