#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

/// A folder on a file system of its own: a small tmpfs mounted over a fresh temporary folder (tests run as
/// root), unmounted when the object goes. Used to fill a disk, and to move files between file systems.
class ScratchFileSystem {
public:
    /// Mounts a tmpfs of `sizeBytes` bytes. With `allowShm`, a temporary folder in /dev/shm stands in when
    /// mounting is not allowed, as long as /dev/shm is another file system than the temporary folder.
    explicit ScratchFileSystem(qint64 sizeBytes = 4 * 1024 * 1024, bool allowShm = false);
    ~ScratchFileSystem();
    ScratchFileSystem(const ScratchFileSystem&) = delete;
    ScratchFileSystem& operator=(const ScratchFileSystem&) = delete;

    /// True when path() is on another file system than QDir::tempPath().
    bool isValid() const { return m_valid; }
    /// Why there is no file system of its own (for QSKIP).
    QByteArray reason() const { return m_reason; }
    /// True when path() is the top of a tmpfs of the requested size.
    bool isMounted() const { return m_mounted; }
    QString path() const;

private:
    QTemporaryDir m_mountPoint;
    std::unique_ptr<QTemporaryDir> m_shm;
    bool m_mounted = false;
    bool m_valid = false;
    QByteArray m_reason;
};

/// Sets an environment variable for a test's lifetime and puts back what was there.
class EnvironmentOverride {
public:
    EnvironmentOverride(const char* name, const QByteArray& value);
    ~EnvironmentOverride();
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    QByteArray m_name;
    QByteArray m_old;
    bool m_wasSet;
};
