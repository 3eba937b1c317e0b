#include "browsing/date_fixtures.h"

#include "filesystem/paths.h"

#include <QColor>
#include <QImage>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>

// Exiv2 0.27 hands its images out as std::auto_ptr, which C++17 deprecated.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace {
Exiv2::ExifData exifData(const QString& taken, const QString& subSeconds) {
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Pictosort test camera";
    exif["Exif.Photo.DateTimeOriginal"] = taken.toStdString();
    if (!subSeconds.isEmpty())
        exif["Exif.Photo.SubSecTimeOriginal"] = subSeconds.toStdString();
    return exif;
}
} // namespace

QByteArray exifWithDate(const QString& taken, const QString& subSeconds) {
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exifData(taken, subSeconds));
    return QByteArray(reinterpret_cast<const char*>(blob.data()), qsizetype(blob.size()));
}

bool writePictureTaken(const QString& path, const char* format, const QString& taken, const QString& subSeconds) {
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    if (!picture.save(path, format))
        return false;
    if (taken.isEmpty())
        return true;
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(encodeName(path).toStdString());
        image->readMetadata();
        image->setExifData(exifData(taken, subSeconds));
        image->writeMetadata();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
#pragma GCC diagnostic pop

bool setModified(const QString& path, const QDateTime& when) {
    const qint64 ms = when.toMSecsSinceEpoch();
    const timespec times[2] = {{time_t(ms / 1000), long(ms % 1000) * 1000000},
                               {time_t(ms / 1000), long(ms % 1000) * 1000000}};
    return ::utimensat(AT_FDCWD, encodeName(path).constData(), times, 0) == 0;
}
