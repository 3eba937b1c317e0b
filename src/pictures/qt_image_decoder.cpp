#include "pictures/qt_image_decoder.h"

#include "pictures/picture_formats.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <optional>

namespace {
template <typename T> T readNumber(QByteArrayView bytes, qsizetype at, bool bigEndian) {
    return bigEndian ? qFromBigEndian<T>(bytes.data() + at) : qFromLittleEndian<T>(bytes.data() + at);
}

// Qt's WebP plugin leaves the EXIF orientation alone, so the EXIF chunk is looked for here. The chunks are
// walked by their headers; only the EXIF chunk itself is read. A WebP file has a handful of chunks (VP8X,
// ICCP, ANIM, ALPH, the image, EXIF, XMP); a file of thousands of empty ones is not walked to its end.
int webpOrientation(QFile& file) {
    qint64 at = 12; // after "RIFF", the size and "WEBP"
    const qint64 end = file.size();
    for (int chunk = 0; chunk < 64 && at + 8 <= end; ++chunk) {
        if (!file.seek(at))
            return 0;
        const QByteArray header = file.read(8);
        if (header.size() != 8)
            return 0;
        const quint32 size = qFromLittleEndian<quint32>(header.constData() + 4);
        if (header.startsWith("EXIF")) {
            if (size > 1 << 20)
                return 0;
            return exifOrientation(file.read(size));
        }
        at += 8 + qint64(size) + (size & 1);
    }
    return 0;
}

/// Reads a file's bytes in order, a block at a time, for a walk through its structure that must not hold it all.
class ByteWalk {
public:
    explicit ByteWalk(QFile& file) : m_file(file) {}

    /// The next byte, or -1 at the end of the file or when it cannot be read.
    int next() {
        if (m_at == m_block.size()) {
            m_block = m_file.read(1 << 18);
            m_at = 0;
            if (m_block.isEmpty())
                return -1;
        }
        return static_cast<unsigned char>(m_block[m_at++]);
    }

    /// Skips to the next 0xFF and reads it; false at the end of the file.
    bool nextMarkerByte() {
        for (;;) {
            const char* from = m_block.constData() + m_at;
            if (const void* found = std::memchr(from, 0xFF, size_t(m_block.size() - m_at))) {
                m_at += static_cast<const char*>(found) - from + 1;
                return true;
            }
            m_block = m_file.read(1 << 18);
            m_at = 0;
            if (m_block.isEmpty())
                return false;
        }
    }

    /// Skips `count` bytes; false when the file ends before.
    bool skip(qint64 count) {
        const qint64 buffered = m_block.size() - m_at;
        if (count <= buffered) {
            m_at += count;
            return true;
        }
        const qint64 to = m_file.pos() + count - buffered;
        m_block.clear();
        m_at = 0;
        return to <= m_file.size() && m_file.seek(to);
    }

private:
    QFile& m_file;
    QByteArray m_block;
    qsizetype m_at = 0;
};

} // namespace

// A scan's coded data is gone through for the next marker (a 0xFF followed by anything but a stuffed zero or a
// restart marker).
int jpegScanCount(QFile& file, int limit) {
    ByteWalk walk(file);
    if (walk.next() != 0xFF || walk.next() != 0xD8)
        return 0;
    int scans = 0;
    for (;;) {
        // Coded data, or bytes between segments that the decoder skips as well, up to the next 0xFF.
        if (!walk.nextMarkerByte())
            return scans;
        int byte = 0xFF;
        while (byte == 0xFF)
            byte = walk.next(); // fill bytes
        if (byte < 0 || byte == 0xD9)
            return scans;
        if (byte == 0x00 || byte == 0x01 || (byte >= 0xD0 && byte <= 0xD7))
            continue; // a stuffed 0xFF in coded data, TEM, or a restart marker: no length follows
        const int high = walk.next();
        const int low = walk.next();
        if (high < 0 || low < 0)
            return scans;
        const int length = high << 8 | low;
        if (length < 2 || !walk.skip(length - 2))
            return scans;
        if (byte == 0xDA && ++scans > limit)
            return scans;
    }
}

namespace {

int bytesPerPixel(QImage::Format format) {
    if (format == QImage::Format_Invalid)
        return 4;
    return std::max(4, QImage::toPixelFormat(format).bitsPerPixel() / 8);
}

/// The size in which Qt's plugin holds a picture stored at `stored` while it decodes it to `output` (upright,
/// the same when it is not scaled). Only the JPEG plugin decodes at a reduced size, by libjpeg's scaling to a
/// half, a quarter or an eighth; the others (PNG, WebP, TIFF, GIF, BMP) decode the whole picture and scale it
/// afterwards (a scaled picture is converted and scaled from a whole copy: twice the memory).
QSize decodedSize(const QImageReader& reader, QSize stored, QSize output) {
    if (reader.format() != "jpeg" || output.isEmpty())
        return stored;
    int eighths = 8;
    while (eighths > 1 && (qint64(stored.width()) / eighths < std::min(output.width(), output.height()) ||
                           qint64(stored.height()) / eighths < std::min(output.width(), output.height())))
        eighths /= 2;
    return QSize((stored.width() + eighths - 1) / eighths, (stored.height() + eighths - 1) / eighths);
}

/// The EXIF block of a JPEG (`file` at its start): the first APP1 segment that begins "Exif\0\0", among the
/// segments before the first scan. Empty when there is none, or the segments are not as a JPEG has them.
QByteArray jpegExifBlock(QFile& file) {
    if (file.read(2) != QByteArrayView("\xFF\xD8", 2))
        return QByteArray();
    // An encoder writes a handful of segments before the scan (APP0, APP1, a few more APPn, DQT, SOF, DHT).
    for (int segment = 0; segment < 32; ++segment) {
        const QByteArray head = file.read(4);
        if (head.size() != 4 || uchar(head[0]) != 0xFF)
            return QByteArray();
        const int marker = uchar(head[1]);
        const int length = uchar(head[2]) << 8 | uchar(head[3]);
        if (marker == 0xDA || marker == 0xD9 || length < 2)
            return QByteArray();
        if (marker == 0xE1) {
            const QByteArray body = file.read(length - 2);
            if (body.startsWith(QByteArrayView("Exif\0\0", 6)))
                return body;
        } else if (!file.seek(file.pos() + length - 2)) {
            return QByteArray();
        }
    }
    return QByteArray();
}

/// The JPEG thumbnail that an EXIF block holds: the bytes its second directory points to (JPEGInterchangeFormat
/// and JPEGInterchangeFormatLength), or empty.
QByteArray exifThumbnail(QByteArrayView exif) {
    if (exif.startsWith(QByteArrayView("Exif\0\0", 6)))
        exif = exif.sliced(6);
    if (exif.size() < 8 || !(exif.startsWith("MM") || exif.startsWith("II")))
        return QByteArray();
    const bool bigEndian = exif.startsWith("MM");
    const quint32 first = readNumber<quint32>(exif, 4, bigEndian);
    if (first < 8 || qsizetype(first) + 2 > exif.size())
        return QByteArray();
    const qsizetype firstEntries = readNumber<quint16>(exif, first, bigEndian);
    const qsizetype link = qsizetype(first) + 2 + firstEntries * 12;
    if (link + 4 > exif.size())
        return QByteArray();
    const quint32 second = readNumber<quint32>(exif, link, bigEndian);
    if (second < 8 || qsizetype(second) + 2 > exif.size())
        return QByteArray();
    const int entries = readNumber<quint16>(exif, second, bigEndian);
    qint64 offset = -1, length = -1;
    for (int i = 0; i < entries; ++i) {
        const qsizetype entry = qsizetype(second) + 2 + qsizetype(i) * 12;
        if (entry + 12 > exif.size())
            break;
        const quint16 tag = readNumber<quint16>(exif, entry, bigEndian);
        const quint16 type = readNumber<quint16>(exif, entry + 2, bigEndian);
        const qint64 value = type == 3 ? readNumber<quint16>(exif, entry + 8, bigEndian)
                                       : readNumber<quint32>(exif, entry + 8, bigEndian);
        if (tag == 0x0201)
            offset = value;
        else if (tag == 0x0202)
            length = value;
    }
    if (offset < 8 || length < 4 || offset + length > exif.size())
        return QByteArray();
    const QByteArrayView thumbnail = exif.sliced(qsizetype(offset), qsizetype(length));
    return thumbnail.startsWith(QByteArrayView("\xFF\xD8", 2)) ? thumbnail.toByteArray() : QByteArray();
}

/// The picture from the EXIF thumbnail `thumbnail` of a JPEG stored at `stored` in `orientation`, when the
/// thumbnail has the picture's proportions and at least the size `output` (upright) asks for; else nothing.
std::optional<QImage> fromThumbnail(const QByteArray& thumbnail, QSize stored, int orientation, QSize output) {
    if (thumbnail.isEmpty() || output.isEmpty())
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(thumbnail);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > stored.width() || size.height() > stored.height())
        return std::nullopt;
    // A camera that pads its thumbnail to 4:3 for a 3:2 picture gives black bars: the picture is decoded instead.
    const qint64 across = qint64(size.width()) * stored.height();
    const qint64 down = qint64(size.height()) * stored.width();
    if (std::abs(across - down) * 50 > std::max(across, down))
        return std::nullopt;
    const QSize upright = orientationSwapsSides(orientation) ? size.transposed() : size;
    if (upright.width() < output.width() || upright.height() < output.height())
        return std::nullopt;
    QImage image;
    if (!reader.read(&image))
        return std::nullopt;
    return scaledImage(orientedImage(image, orientation), output);
}
} // namespace

int exifOrientation(QByteArrayView exif) {
    if (exif.startsWith(QByteArrayView("Exif\0\0", 6)))
        exif = exif.sliced(6);
    if (exif.size() < 8)
        return 0;
    bool bigEndian;
    if (exif.startsWith("MM"))
        bigEndian = true;
    else if (exif.startsWith("II"))
        bigEndian = false;
    else
        return 0;
    const quint32 ifd = readNumber<quint32>(exif, 4, bigEndian);
    if (ifd < 8 || qsizetype(ifd) + 2 > exif.size())
        return 0;
    const int entries = readNumber<quint16>(exif, ifd, bigEndian);
    for (int i = 0; i < entries; ++i) {
        const qsizetype entry = qsizetype(ifd) + 2 + qsizetype(i) * 12;
        if (entry + 12 > exif.size())
            return 0;
        if (readNumber<quint16>(exif, entry, bigEndian) != 0x0112)
            continue;
        const int orientation = readNumber<quint16>(exif, entry + 8, bigEndian);
        return orientation >= 1 && orientation <= 8 ? orientation : 0;
    }
    return 0;
}

PictureLoad decodeWithQt(QFile& file, PictureSignature signature, const PictureRequest& request) {
    const PictureFormat* known = pictureFormatFor(signature);
    const int webpTurn = signature == PictureSignature::WebP ? webpOrientation(file) : 0;
    if (!file.seek(0))
        return unreadableLoad(file.errorString());

    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        // canRead() also fails when the first bytes cannot be read at all; that is not the content's fault.
        if (file.error() != QFileDevice::NoError)
            return unreadableLoad(file.errorString());
        if (!known)
            return failedLoad(PictureProblem::UnknownFormat);
        if (!known->available) {
            PictureLoad load = failedLoad(PictureProblem::DecoderMissing, known->name);
            load.decoder = known->decoder;
            return load;
        }
        return failedLoad(PictureProblem::Damaged, known->name);
    }
    const QString format = known ? known->name : QString::fromLatin1(reader.format()).toUpper();
    QByteArray exif;
    if (reader.format() == "jpeg") {
        const bool walked = file.seek(0) && jpegScanCount(file, MaxJpegScans) > MaxJpegScans;
        if (!file.seek(0))
            return unreadableLoad(file.errorString(), format);
        if (walked)
            return failedLoad(PictureProblem::TooSlow, format, reader.size());
        // Read before the reader reads the header, which it does from where the file is then.
        exif = jpegExifBlock(file);
        if (!file.seek(0))
            return unreadableLoad(file.errorString(), format);
    }

    // The reader scales before it turns the picture upright, so the size it is given is in the file's stored
    // orientation: a picture stored on its side is decoded to the target's height by its width.
    const bool qtTurnsSides = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const bool onItsSide = qtTurnsSides || orientationSwapsSides(webpTurn);
    const QSize stored = reader.size();
    const QSize upright = onItsSide ? stored.transposed() : stored;
    if (stored.isValid() && !exif.isEmpty()) {
        // A small picture asked for (the filmstrip's) is the camera's own thumbnail where that is large enough:
        // a fraction of even libjpeg's eighth-size decode.
        if (std::optional<QImage> small =
                fromThumbnail(exifThumbnail(exif), stored, exifOrientation(exif), request.outputSize(upright))) {
            PictureLoad load;
            load.format = format;
            load.fullSize = upright;
            load.image = *small;
            return load;
        }
    }
    if (stored.isValid()) {
        const QSize output = request.outputSize(upright);
        const int copies = output == upright ? 1 : 2;
        if (!fitsInMemoryBudget(decodedSize(reader, stored, output), bytesPerPixel(reader.imageFormat()) * copies))
            return tooLarge(format, upright);
        if (output != upright)
            reader.setScaledSize(onItsSide ? output.transposed() : output);
    }

    PictureLoad load;
    load.format = format;
    load.fullSize = upright;
    if (!reader.read(&load.image)) {
        if (file.error() != QFileDevice::NoError || reader.error() == QImageReader::DeviceError)
            return unreadableLoad(file.errorString(), format);
        // A plugin that says it decodes at a reduced size may still hold the whole picture on the way, and Qt's
        // allocation limit (the memory budget) then stops it.
        if (stored.isValid() && !fitsInMemoryBudget(stored, bytesPerPixel(reader.imageFormat())))
            return tooLarge(format, upright);
        return failedLoad(PictureProblem::Damaged, format, upright);
    }
    // Qt's MNG plugin reports success for a damaged file of no frame, with no picture.
    if (load.image.isNull())
        return failedLoad(PictureProblem::Damaged, format, upright);
    if (webpTurn)
        load.image = orientedImage(load.image, webpTurn);
    if (!stored.isValid()) {
        // A plugin that does not say the size before decoding gives the whole picture, scaled here.
        load.fullSize = load.image.size();
        load.image = scaledImage(load.image, request.outputSize(load.image.size()));
    }
    return load;
}
