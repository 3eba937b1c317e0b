#pragma once

// Small POSIX helpers shared by the file operations and the trash. Every function keeps errno meaningful on
// failure, so a caller can report the OS's own reason.

#include <QByteArray>
#include <QString>
#include <sys/types.h>

/// An open file descriptor, closed when it goes out of scope. close() reports the error a deferred write
/// may only show at close time; call it where that matters.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    /// Takes over `fd`, closing the one held before.
    void reset(int fd);
    /// Closes now; false (errno set) when the OS reports an error for the file.
    bool close();

private:
    int m_fd = -1;
};

/// A path as the OS takes it (the locale's encoding, UTF-8 here).
QByteArray nativePath(const QString& path);

/// The OS's words for an errno value.
QString errorText(int error);

/// Splits a path at its last separator, as given (nothing is resolved, so the folder names the same place the
/// path does): "a/b/c" gives "a/b" and "c", "c" gives "." and "c", "/c" gives "/" and "c".
void splitPath(const QByteArray& path, QByteArray& folder, QByteArray& name);

/// Writes all of `size` bytes at `offset`, looping over short writes and EINTR.
bool writeFully(int fd, const char* data, size_t size, off_t offset);

/// Reads up to `size` bytes at `offset`, retrying EINTR; stops early only at the end of the file. Returns the
/// bytes read, or -1 on error.
ssize_t readFully(int fd, char* data, size_t size, off_t offset);

/// Renames `from` to `to` only if nothing is at `to` (EEXIST otherwise), where the file system allows the
/// check to be atomic; elsewhere it checks first and renames.
bool renameNoReplace(const QByteArray& from, const QByteArray& to);

/// Flushes a folder's entries to the disk, so a rename into it survives a crash.
bool syncFolder(const QByteArray& folder);

/// Makes a folder and the missing folders above it, each with mode 0700 (only the user reads what the program
/// keeps). True when the path then is a folder; otherwise errno says why.
bool makeFolders(const QByteArray& path);
