#include "pictures/picture_loader.h"

#include <QFile>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
PictureLoad failed(PictureFailure failure) {
    PictureLoad load;
    load.failure = failure;
    return load;
}
} // namespace

PictureLoad loadPicture(const QString& path, QSize target) {
    // Opened without blocking and checked to be a regular file before anything reads it: a pipe or a device
    // put in the picture's place would otherwise hang the window.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failed(PictureFailure::Unreadable);
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return failed(PictureFailure::Unreadable);
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failed(PictureFailure::Unreadable);
    }

    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        // canRead() also fails when the first bytes cannot be read at all; that is not the content's fault.
        return failed(file.error() == QFileDevice::NoError ? PictureFailure::NotAPicture : PictureFailure::Unreadable);
    }
    if (target.isValid() && !target.isEmpty()) {
        // The reader scales before it turns the picture upright, so the size it is given is in the file's
        // stored orientation: a picture stored on its side is decoded to the target's height by its width.
        const bool onItsSide = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const QSize stored = reader.size();
        const QSize upright = onItsSide ? stored.transposed() : stored;
        // Fitted into the target with its proportions kept, and never decoded larger than it is stored.
        const QSize fitted = !upright.isValid() ? target
                             : upright.width() <= target.width() && upright.height() <= target.height()
                                 ? upright
                                 : upright.scaled(target, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        if (fitted != upright)
            reader.setScaledSize(onItsSide ? fitted.transposed() : fitted);
    }
    PictureLoad load;
    if (!reader.read(&load.image)) {
        if (file.error() != QFileDevice::NoError || reader.error() == QImageReader::DeviceError)
            return failed(PictureFailure::Unreadable);
        return failed(PictureFailure::NotAPicture);
    }
    return load;
}
