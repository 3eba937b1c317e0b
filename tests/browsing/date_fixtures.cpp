/*
 * Builds the dated pictures and raw EXIF bytes that date tests read. One helper fills the EXIF
 * tags, which are either encoded into a bare block or written by Exiv2 into a picture Qt has
 * already saved. The TIFF with a far-off directory is instead laid out byte by byte, and file
 * times are set through the system call.
 */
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

bool writePictureTaken(const QString& path, const char* format, const QString& taken, const QString& subSeconds,
                       const QColor& colour) {
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(colour);
    if (!picture.save(path, format))
        return false;
    if (taken.isEmpty())
        return true;
    // Exiv2 reports failures by throwing; the picture saved above then stays on disk although the
    // result is false.
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(encodeName(path).toStdString());
        image->readMetadata();
        // This replaces the metadata in memory only; the file changes at writeMetadata().
        image->setExifData(exifData(taken, subSeconds));
        image->writeMetadata();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
#pragma GCC diagnostic pop

QByteArray tiffWithDateAt(quint32 offset, const QString& taken) {
    QByteArray bytes(qsizetype(offset), '\0');
    bytes.replace(0, 4, QByteArrayLiteral("II*\0"));
    // Both helpers append low byte first, as the "II" mark demands, so values must be put in file
    // order.
    const auto put16 = [&bytes](quint16 value) { bytes.append(char(value & 0xFF)).append(char(value >> 8)); };
    const auto put32 = [&](quint32 value) {
        put16(quint16(value & 0xFFFF));
        put16(quint16(value >> 16));
    };
    bytes[4] = char(offset & 0xFF);
    bytes[5] = char((offset >> 8) & 0xFF);
    bytes[6] = char((offset >> 16) & 0xFF);
    bytes[7] = char(offset >> 24);
    // The first directory: one entry, the EXIF directory's place (tag 0x8769, a LONG), then no next directory.
    const quint32 exifAt = offset + 2 + 12 + 4;
    // With offset 8, this directory fills bytes 8 to 25, so exifAt is 26 and textAt 44.
    put16(1);
    put16(0x8769);
    put16(4);
    put32(1);
    put32(exifAt);
    put32(0);
    // The EXIF directory: DateTimeOriginal (0x9003, ASCII of 20 bytes) kept right after it.
    const quint32 textAt = exifAt + 2 + 12 + 4;
    put16(1);
    put16(0x9003);
    put16(2);
    put32(20);
    put32(textAt);
    put32(0);
    // Padded or cut to 19 characters plus the NUL, the text always matches the count of 20 above.
    bytes.append(taken.toLatin1().leftJustified(19, ' ', true)).append('\0');
    return bytes;
}

bool setModified(const QString& path, const QDateTime& when) {
    const qint64 ms = when.toMSecsSinceEpoch();
    // Access time comes first, then modification time; 1500 ms becomes 1 s and 500000000 ns.
    const timespec times[2] = {{time_t(ms / 1000), long(ms % 1000) * 1000000},
                               {time_t(ms / 1000), long(ms % 1000) * 1000000}};
    return ::utimensat(AT_FDCWD, encodeName(path).constData(), times, 0) == 0;
}
