#include "pictures/qt_image_decoder.h"

#include "pictures/picture_formats.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>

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

int bytesPerPixel(QImage::Format format) {
    if (format == QImage::Format_Invalid)
        return 4;
    return std::max(4, QImage::toPixelFormat(format).bitsPerPixel() / 8);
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

    // The reader scales before it turns the picture upright, so the size it is given is in the file's stored
    // orientation: a picture stored on its side is decoded to the target's height by its width.
    const bool qtTurnsSides = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const bool onItsSide = qtTurnsSides || orientationSwapsSides(webpTurn);
    const QSize stored = reader.size();
    const QSize upright = onItsSide ? stored.transposed() : stored;
    if (stored.isValid()) {
        // A plugin that cannot decode at a reduced size decodes the whole picture first.
        const bool decodedWhole = !request.target.isValid() || !reader.supportsOption(QImageIOHandler::ScaledSize);
        if (decodedWhole && !fitsInMemoryBudget(stored, bytesPerPixel(reader.imageFormat())))
            return tooLarge(format, upright);
        const QSize output = request.outputSize(upright);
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
    if (webpTurn)
        load.image = orientedImage(load.image, webpTurn);
    if (!stored.isValid()) {
        // A plugin that does not say the size before decoding gives the whole picture, scaled here.
        load.fullSize = load.image.size();
        load.image = scaledImage(load.image, request.outputSize(load.image.size()));
    }
    return load;
}
