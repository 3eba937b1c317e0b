#include "filesystem/safe_save.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

SaveResult saveFileSafely(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {false, file.errorString()};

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
        const QString error = QString::fromLocal8Bit(std::strerror(errno));
        file.cancelWriting();
        return {false, error};
    }
    if (!file.commit())
        return {false, file.errorString()};
    return {true, QString()};
}
