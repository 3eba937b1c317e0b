#include "filesystem/safe_save.h"

#include "filesystem/paths.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString osReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

/// Why QSaveFile could not open `path`, in the OS's words. Qt words two of its refusals itself, one of them
/// with the path inside ("Existing file PATH is not writable"), which a message naming the file would then
/// show twice: those two are asked of the OS again. Every other refusal is already the OS's text.
QString openFailureReason(const QString& path, const QString& qtError) {
    const QByteArray encoded = encodeName(path);
    struct stat status {};
    if (::stat(encoded.constData(), &status) != 0)
        return qtError;
    if (S_ISDIR(status.st_mode))
        return osReason(EISDIR);
    if (::access(encoded.constData(), W_OK) != 0)
        return osReason(errno);
    return qtError;
}

} // namespace

SaveResult saveFileSafely(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {false, openFailureReason(path, file.errorString())};

    // QSaveFile::commit() on Qt 6.4 reports success and leaves an empty file when a buffered write failed
    // (a full disk): every step is checked here, and the first failure cancels the save so the old file
    // stays as it was.
    if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString error = file.errorString();
        file.cancelWriting();
        return {false, error};
    }
    // commit() syncs the new file to the disk but ignores a failure (Qt 6.4): after a failed fsync the data
    // may never reach the disk, and renaming that file over the old one could leave neither after a crash.
    if (::fsync(file.handle()) != 0) {
        const QString error = osReason(errno);
        file.cancelWriting();
        return {false, error};
    }
    if (!file.commit())
        return {false, file.errorString()};
    return {true, QString()};
}
