/*
 * Builds picture files in memory with known patterns, orientations, thumbnails and header sizes,
 * and judges whether a decoded picture shows its pattern upright. markerPicture() gives the
 * upright pattern, storedForOrientation() turns it into the pixels a file with that orientation
 * holds, and a format function wraps those pixels with the matching tag; a decoder that applies
 * the tag then yields a picture markerProblem() accepts. Both steps must get the same orientation.
 * TIFF and DNG files are laid out by tiffFile(), HEIF files by libheif, whose functions here
 * return an empty array and a reason on failure.
 */
#include "picture_fixtures.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QTransform>
#include <QtEndian>
#include <algorithm>
#include <libheif/heif.h>
#include <memory>

namespace {
// Neighbouring levels lie at least 100 grey steps apart (240 to 140, 140 to 25), four times the
// Margin in markerProblem(), which leaves room for what lossy coding and scaling shift.
constexpr int Light = 240;
constexpr int Mid = 140;
constexpr int Dark = 25;

void put16(QByteArray& bytes, quint16 value) {
    bytes.append(char(value & 0xFF));
    bytes.append(char(value >> 8));
}

// Low half first: 0x00010002 is written as 02 00 01 00. The TIFF and RIFF fields here are
// little-endian; JPEG segment lengths and PNG fields are big-endian and must not be written with
// this.
void put32(QByteArray& bytes, quint32 value) {
    put16(bytes, quint16(value & 0xFFFF));
    put16(bytes, quint16(value >> 16));
}

/// The EXIF block for an orientation: a little-endian TIFF structure with one IFD and one entry.
QByteArray exifOrientationBlock(int orientation) {
    QByteArray tiff("II*\0", 4);
    // Offsets count from the "II" mark. The directory starts at 8, right after this field, and
    // takes 2 + 12 + 4 bytes, which makes the block 26 bytes long.
    put32(tiff, 8);
    put16(tiff, 1);
    put16(tiff, 0x0112);
    put16(tiff, 3);
    put32(tiff, 1);
    // A SHORT fills the first two of the entry's four value bytes and the next zero pads the rest;
    // the 32-bit zero after them says that no further directory follows.
    put16(tiff, quint16(orientation));
    put16(tiff, 0);
    put32(tiff, 0);
    return tiff;
}

// The bytes stay empty when Qt has no writer for `format`; WebP, for one, comes from a separate
// plugin.
QByteArray encoded(const QImage& image, const char* format, int quality = 95) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// A TIFF directory entry; values of more than four bytes are placed after the directory by tiffFile().
struct TiffEntry {
    quint16 tag;
    quint16 type;
    // Counts values, not bytes: the three SHORTs {8, 8, 8} have count 3 and six bytes in `value`,
    // already little-endian.
    quint32 count;
    QByteArray value;
};

enum TiffType : quint16 { Byte = 1, Ascii = 2, Short = 3, Long = 4, Rational = 5, SRational = 10 };

TiffEntry shorts(quint16 tag, std::initializer_list<quint16> values) {
    TiffEntry entry{tag, Short, quint32(values.size()), {}};
    for (quint16 v : values)
        put16(entry.value, v);
    return entry;
}

TiffEntry longs(quint16 tag, std::initializer_list<quint32> values) {
    TiffEntry entry{tag, Long, quint32(values.size()), {}};
    for (quint32 v : values)
        put32(entry.value, v);
    return entry;
}

TiffEntry bytes(quint16 tag, std::initializer_list<quint8> values) {
    TiffEntry entry{tag, Byte, quint32(values.size()), {}};
    for (quint8 v : values)
        entry.value.append(char(v));
    return entry;
}

// TIFF counts the closing NUL as part of a text, so a text of 9 characters has count 10.
TiffEntry ascii(quint16 tag, const char* text) {
    QByteArray value(text);
    value.append('\0');
    return TiffEntry{tag, Ascii, quint32(value.size()), value};
}

// A rational is two 32-bit numbers, so even one takes 8 bytes and is placed after the directory.
// The casts to quint32 keep the bits of a negative number, as SRational needs.
TiffEntry rationals(quint16 tag, TiffType type, std::initializer_list<std::pair<qint32, qint32>> values) {
    TiffEntry entry{tag, type, quint32(values.size()), {}};
    for (const auto& [numerator, denominator] : values) {
        put32(entry.value, quint32(numerator));
        put32(entry.value, quint32(denominator));
    }
    return entry;
}

struct TiffIfd {
    QList<TiffEntry> entries;
    /// The strip the IFD's StripOffsets entry points to.
    QByteArray strip;
};

// Lays out a little-endian TIFF: ifds[0] is the first IFD, the others its SubIFDs. Each IFD's StripOffsets
// (0x111) and the first IFD's SubIFDs (0x14A) are filled in with where those ended up.
QByteArray tiffFile(QList<TiffIfd> ifds) {
    // Two passes that must agree to the byte: this one works out where each directory and strip
    // will lie, the next one writes them in the same order. With the nine short entries of
    // tiffHeaderOnly() the strip lies at 8 + 2 + 9 * 12 + 4 = 122.
    QList<quint32> ifdOffsets, stripOffsets;
    quint32 offset = 8;
    for (TiffIfd& ifd : ifds) {
        // TIFF wants a directory's entries in rising tag order; sorting here lets callers list or
        // append them in an order of their own.
        std::sort(ifd.entries.begin(), ifd.entries.end(),
                  [](const TiffEntry& a, const TiffEntry& b) { return a.tag < b.tag; });
        ifdOffsets << offset;
        offset += 2 + 12 * quint32(ifd.entries.size()) + 4;
        for (const TiffEntry& entry : ifd.entries) {
            // Values of up to four bytes sit inside their entry. Longer ones are padded to an even
            // length, so that whatever follows starts at an even offset.
            if (entry.value.size() > 4)
                offset += quint32(entry.value.size() + (entry.value.size() & 1));
        }
        stripOffsets << offset;
        offset += quint32(ifd.strip.size() + (ifd.strip.size() & 1));
    }
    QByteArray file("II*\0", 4);
    put32(file, 8);
    for (qsizetype i = 0; i < ifds.size(); ++i) {
        TiffIfd& ifd = ifds[i];
        for (TiffEntry& entry : ifd.entries) {
            // Filled in only now, as the offsets were unknown during the first pass. The new value
            // must be as long as the placeholder the layout was computed from, here one LONG.
            if (entry.tag == 0x111)
                entry.value = longs(0x111, {stripOffsets[i]}).value;
            // The placeholder must hold one LONG for each SubIFD, since its count is written
            // unchanged; the single {0} of dngFile() matches its one sensor directory.
            if (entry.tag == 0x14A && i == 0) {
                entry.value.clear();
                for (qsizetype sub = 1; sub < ifds.size(); ++sub)
                    put32(entry.value, ifdOffsets[sub]);
            }
        }
        quint32 valueOffset = ifdOffsets[i] + 2 + 12 * quint32(ifd.entries.size()) + 4;
        QByteArray values;
        put16(file, quint16(ifd.entries.size()));
        for (const TiffEntry& entry : ifd.entries) {
            put16(file, entry.tag);
            put16(file, entry.type);
            put32(file, entry.count);
            if (entry.value.size() <= 4) {
                // Short values are left-aligned in the field: the SHORT 1 becomes 01 00 00 00.
                file.append(entry.value.leftJustified(4, '\0'));
            } else {
                put32(file, valueOffset);
                values.append(entry.value);
                if (entry.value.size() & 1)
                    values.append('\0');
                valueOffset += quint32(entry.value.size() + (entry.value.size() & 1));
            }
        }
        // No next directory: the SubIFDs are reached through tag 0x14A, not through this chain.
        put32(file, 0);
        file.append(values);
        file.append(ifd.strip);
        if (ifd.strip.size() & 1)
            file.append('\0');
    }
    return file;
}
} // namespace

// Light is top left, Mid top right, and Dark fills the lower half. No turn or mirroring keeps both
// upper corners in place, so a wrong orientation shows. With an odd width the right part gets the
// extra column: 5 is split into 2 and 3.
QImage markerPicture(QSize upright) {
    QImage image(upright, QImage::Format_RGB32);
    const int halfWidth = upright.width() / 2;
    const int halfHeight = upright.height() / 2;
    QPainter painter(&image);
    painter.fillRect(0, 0, upright.width(), upright.height(), QColor(Dark, Dark, Dark));
    painter.fillRect(0, 0, halfWidth, halfHeight, QColor(Light, Light, Light));
    painter.fillRect(halfWidth, 0, upright.width() - halfWidth, halfHeight, QColor(Mid, Mid, Mid));
    return image;
}

// One grey throughout, so markerProblem() rejects it: a result showing this picture can be told
// from one showing the marker.
QImage flatPicture(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(Mid, Mid, Mid));
    return image;
}

QImage storedForOrientation(const QImage& upright, int orientation) {
    // Each orientation's display turn, undone: the mirrors and the transposes are their own inverse, and the
    // quarter turns are undone by the opposite quarter turn.
    switch (orientation) {
    case 2:
        return upright.mirrored(true, false);
    case 3:
        return upright.mirrored(true, true);
    case 4:
        return upright.mirrored(false, true);
    case 5:
        // Swaps x and y. Case 7 also negates both axes and depends on transformed() to shift the
        // result back to the origin. Orientations 5 to 8 exchange width and height.
        return upright.transformed(QTransform(0, 1, 1, 0, 0, 0));
    case 6:
        // Orientation 6 is displayed with a quarter turn clockwise, so the pixels are turned by
        // 270 degrees here: the marker's light corner is stored bottom left, and the display turn
        // brings it back to top left.
        return upright.transformed(QTransform().rotate(270));
    case 7:
        return upright.transformed(QTransform(0, -1, -1, 0, 0, 0));
    case 8:
        return upright.transformed(QTransform().rotate(90));
    default:
        // Orientation 1, like a value outside 1 to 8, leaves the pixels as they are.
        return upright;
    }
}

// Returns an empty string when the marker is upright, otherwise a description of what was found.
// The greys are judged by their order and distance, not by their exact values.
QString markerProblem(const QImage& image) {
    if (image.isNull())
        return QStringLiteral("no picture");
    // The mean grey around the middle of each quadrant, away from the edges that scaling and codecs blur.
    const auto grey = [&image](double fx, double fy) {
        const int cx = int(fx * image.width());
        const int cy = int(fy * image.height());
        // For 160 × 120 pixels r is 7, which gives a square of 15 × 15 around (40, 30) for the top
        // left quadrant. The loops clip the square to the picture, so tiny pictures can be
        // measured too.
        const int r = std::max(1, std::min(image.width(), image.height()) / 16);
        int sum = 0, count = 0;
        for (int y = std::max(0, cy - r); y <= std::min(image.height() - 1, cy + r); ++y) {
            for (int x = std::max(0, cx - r); x <= std::min(image.width() - 1, cx + r); ++x) {
                sum += qGray(image.pixel(x, y));
                ++count;
            }
        }
        return sum / std::max(1, count);
    };
    const int topLeft = grey(0.25, 0.25), topRight = grey(0.75, 0.25);
    const int bottomLeft = grey(0.25, 0.75), bottomRight = grey(0.75, 0.75);
    constexpr int Margin = 25;
    // The two lower quadrants are not compared with each other, as both are Dark in the marker.
    if (topLeft > topRight + Margin && topRight > bottomLeft + Margin && topRight > bottomRight + Margin)
        return QString();
    return QStringLiteral("not upright: quadrant greys TL %1 TR %2 BL %3 BR %4 (want TL > TR > BL, BR)")
        .arg(topLeft)
        .arg(topRight)
        .arg(bottomLeft)
        .arg(bottomRight);
}

QByteArray jpegWithOrientation(const QImage& stored, int orientation) {
    const QByteArray jpeg = encoded(stored, "jpg");
    QByteArray app1("Exif\0\0", 6);
    app1.append(exifOrientationBlock(orientation));
    QByteArray segment("\xFF\xE1", 2);
    // JPEG stores the segment length big-endian and counts the two length bytes but not the FF E1
    // marker: 6 + 26 bytes of content give 34, written 00 22.
    segment.append(char((app1.size() + 2) >> 8));
    segment.append(char((app1.size() + 2) & 0xFF));
    segment.append(app1);
    // The first two bytes are the start-of-image marker, which must stay in front; the EXIF
    // segment goes right behind it, before the segments Qt wrote.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QByteArray jpegWithThumbnail(const QImage& stored, const QByteArray& thumbnail, int orientation) {
    // The first directory (the orientation) at 8, the second (the thumbnail's place) at 26, the thumbnail at 56.
    QByteArray tiff("II*\0", 4);
    put32(tiff, 8);
    put16(tiff, 1);
    put16(tiff, 0x0112);
    put16(tiff, 3);
    put32(tiff, 1);
    put16(tiff, quint16(orientation));
    put16(tiff, 0);
    // Here the next-directory field is used, unlike in exifOrientationBlock(): EXIF keeps the
    // thumbnail's place in the second directory.
    put32(tiff, 26);
    put16(tiff, 2);
    put16(tiff, 0x0201);
    put16(tiff, 4);
    put32(tiff, 1);
    // Counted from the start of `tiff`, not of the file. One more entry in either directory moves
    // the thumbnail by 12 bytes, and one in the first moves the 26 above as well.
    put32(tiff, 56);
    put16(tiff, 0x0202);
    put16(tiff, 4);
    put32(tiff, 1);
    put32(tiff, quint32(thumbnail.size()));
    put32(tiff, 0);
    tiff.append(thumbnail);
    const QByteArray jpeg = encoded(stored, "jpg");
    const QByteArray app1 = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    // The length field has 16 bits and 6 + 56 + 2 bytes of it go to the rest, so the thumbnail may
    // have at most 65471 bytes.
    segment.append(char((app1.size() + 2) >> 8));
    segment.append(char((app1.size() + 2) & 0xFF));
    segment.append(app1);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QByteArray webpWithOrientation(const QImage& stored, int orientation) {
    const QByteArray simple = encoded(stored, "webp");
    // The simple layout is "RIFF", size, "WEBP" and one image chunk; the extended one puts a VP8X chunk (whose
    // flags announce the EXIF chunk, then the canvas size less one in 24 bits each) before it.
    QByteArray vp8x("VP8X", 4);
    // One byte of flags, three reserved bytes and two sizes of three bytes make 10.
    put32(vp8x, 10);
    vp8x.append(char(0x08));
    vp8x.append(QByteArray(3, '\0'));
    QByteArray width, height;
    put32(width, quint32(stored.width() - 1));
    put32(height, quint32(stored.height() - 1));
    // The first three bytes of a little-endian number are its 24-bit form: a width of 300 is
    // stored as 299, which is 2B 01 00.
    vp8x.append(width.left(3));
    vp8x.append(height.left(3));
    const QByteArray exif = exifOrientationBlock(orientation);
    QByteArray exifChunk("EXIF", 4);
    put32(exifChunk, quint32(exif.size()));
    exifChunk.append(exif);
    if (exif.size() & 1)
        exifChunk.append('\0');
    const QByteArray body = QByteArray("WEBP") + vp8x + simple.mid(12) + exifChunk;
    QByteArray file("RIFF");
    // The RIFF size covers what follows the size field, so "WEBP" and the chunks count but the
    // first eight bytes do not.
    put32(file, quint32(body.size()));
    return file + body;
}

QByteArray dngFile(const QImage& storedSensor, const QImage& storedPreview, int orientation) {
    const int width = storedSensor.width();
    const int height = storedSensor.height();
    TiffIfd sensor;
    // A photosite takes the grey of its pixel whatever filter colour lies over it, so that with
    // the neutral white below the developed picture is grey too. The factor 257 maps 0 to 255 onto
    // 0 to 65535: 240 becomes 61680.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            put16(sensor.strip, quint16(qGray(storedSensor.pixel(x, y)) * 257));
    }
    sensor.entries = {
        longs(0xFE, {0}), // the full-resolution picture
        longs(0x100, {quint32(width)}),
        longs(0x101, {quint32(height)}),
        shorts(0x102, {16}),
        shorts(0x103, {1}),     // uncompressed
        shorts(0x106, {32803}), // colour filter array
        longs(0x111, {0}),
        shorts(0x115, {1}),
        longs(0x116, {quint32(height)}),
        longs(0x117, {quint32(sensor.strip.size())}),
        shorts(0x11C, {1}),
        shorts(0x828D, {2, 2}),      // the filter pattern repeats every two photosites
        bytes(0x828E, {0, 1, 1, 2}), // red, green / green, blue
        longs(0xC61A, {0}),          // black level
        longs(0xC61D, {65535}),      // white level
    };
    // These entries go into the first directory: the sensor's when there is no preview, otherwise
    // the preview's. The orientation is thus written once for both, so sensor and preview must be
    // stored turned the same way.
    const QList<TiffEntry> camera = {
        ascii(0x10F, "Pictosort"),
        ascii(0x110, "Test Fixture"),
        shorts(0x112, {quint16(orientation)}),
        bytes(0xC612, {1, 4, 0, 0}), // DNG version
        bytes(0xC613, {1, 1, 0, 0}),
        ascii(0xC614, "Pictosort Test Fixture"),
        rationals(0xC621, SRational, {{1, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 1}}),
        rationals(0xC628, Rational, {{1, 1}, {1, 1}, {1, 1}}), // as-shot white: neutral
        shorts(0xC65A, {21}),                                  // calibrated for D65
    };
    if (storedPreview.isNull()) {
        sensor.entries.append(camera);
        return tiffFile({sensor});
    }
    // As cameras write it: the first IFD is the preview and names the sensor data as its SubIFD.
    TiffIfd preview;
    preview.strip = encoded(storedPreview, "jpg", 90);
    preview.entries = {
        longs(0xFE, {1}), // a reduced-resolution copy
        longs(0x100, {quint32(storedPreview.width())}),
        longs(0x101, {quint32(storedPreview.height())}),
        shorts(0x102, {8, 8, 8}),
        shorts(0x103, {7}), // JPEG
        shorts(0x106, {6}), // YCbCr
        longs(0x111, {0}),
        shorts(0x115, {3}),
        longs(0x116, {quint32(storedPreview.height())}),
        longs(0x117, {quint32(preview.strip.size())}),
        shorts(0x11C, {1}),
        longs(0x14A, {0}),
    };
    preview.entries.append(camera);
    return tiffFile({preview, sensor});
}

QByteArray dngAsking(QSize size) {
    // The sensor IFD of dngFile() with the size of the header, and a strip of a few bytes.
    QByteArray file = dngFile(flatPicture(QSize(4, 4)), QImage(), 1);
    const auto patch = [&file](quint16 tag, quint32 value) {
        // Each entry is tag, type, count, value (little-endian, as tiffFile() writes).
        const QByteArray entry =
            QByteArray(reinterpret_cast<const char*>(&tag), 2) + QByteArray("\x04\x00\x01\x00\x00\x00", 6);
        // The directory comes before the strip, so the first match is the entry itself. Type LONG
        // and count 1 are part of the pattern: a tag that dngFile() wrote with another type would
        // not be found, and its value would stay.
        const qsizetype at = file.indexOf(entry);
        if (at >= 0)
            qToLittleEndian<quint32>(value, file.data() + at + 8);
    };
    patch(0x100, quint32(size.width()));
    patch(0x101, quint32(size.height()));
    // Rows per strip must follow the height, so that the file still claims one strip for the whole
    // sensor. The strip's byte count stays at the 32 bytes of 4 × 4 photosites.
    patch(0x116, quint32(size.height()));
    return file;
}

namespace {
// The CRC that PNG asks for, worked out bit by bit: it starts with all ones, takes the low bit
// first and is inverted at the end.
quint32 crc32(QByteArrayView bytes) {
    quint32 crc = 0xFFFFFFFF;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

// The length counts the data alone, while the CRC covers type and data. An empty IEND chunk
// therefore has length 0 and the CRC AE 42 60 82.
QByteArray pngChunk(const char* type, const QByteArray& data) {
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    const QByteArray body = QByteArray(type, 4) + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32(body), crc.data());
    return chunk + body + crc;
}
} // namespace

QByteArray pngOfZeros(QSize size) {
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(size.width()), header.data());
    qToBigEndian<quint32>(quint32(size.height()), header.data() + 4);
    header[8] = 1; // one bit a pixel, grey: the rows stay small while they are compressed here
    header[9] = 0;
    // Each row: its filter byte and the pixels, all zeros. qCompress() puts the length before the zlib stream.
    const qsizetype row = 1 + (qsizetype(size.width()) + 7) / 8;
    // A width of 1000 gives rows of 1 + 125 bytes. They are held uncompressed at this point: 32768
    // × 32768 pixels take about 134 MB. As `row` is a qsizetype, the product is not computed in
    // int.
    const QByteArray rows(row * size.height(), '\0');
    const QByteArray compressed = qCompress(rows, 9).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", compressed) +
           pngChunk("IEND", QByteArray());
}

QByteArray jpegScanBomb(QSize size, int repeats) {
    QByteArray progressive;
    {
        QBuffer buffer(&progressive);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(true);
        writer.setQuality(90);
        if (!writer.write(markerPicture(size)))
            return QByteArray();
    }
    // The last scan runs from its SOS marker to the end of the picture (FF D9): a refinement scan, repeated
    // before the end as often as asked.
    const qsizetype lastScan = progressive.lastIndexOf(QByteArray("\xFF\xDA", 2));
    // Inside compressed data JPEG follows a data byte FF with 00, so neither search can stop in
    // the middle of a scan's data.
    const qsizetype end = progressive.lastIndexOf(QByteArray("\xFF\xD9", 2));
    if (lastScan < 0 || end < lastScan)
        return QByteArray();
    // The piece stops before FF D9, so copies can follow one another and the one end marker still
    // closes the file. Each copy adds only the scan's length to the file, but a decoder that runs
    // it goes over the picture again.
    const QByteArray scan = progressive.mid(lastScan, end - lastScan);
    return progressive.left(end) + scan.repeated(repeats) + progressive.mid(end);
}

QByteArray tiffHeaderOnly(QSize size) {
    TiffIfd ifd;
    // The strip is declared as one bit a pixel over the full height, though it carries 64 bytes.
    // Its byte count is computed in 64 bits and cut to the 32 of a LONG: 200000 × 200000 pixels
    // need 5000000000 bytes, stored as 705032704.
    ifd.entries = {
        longs(0x100, {quint32(size.width())}),
        longs(0x101, {quint32(size.height())}),
        shorts(0x102, {1}),
        shorts(0x103, {1}),
        shorts(0x106, {1}),
        longs(0x111, {0}),
        shorts(0x115, {1}),
        longs(0x116, {quint32(size.height())}),
        longs(0x117, {quint32((qint64(size.width() + 7) / 8 * size.height()) & 0xFFFFFFFF)}),
    };
    ifd.strip = QByteArray(64, '\0');
    return tiffFile({ifd});
}

namespace {

using HeifImage = std::unique_ptr<heif_image, decltype(&heif_image_release)>;

/// `picture` as an interleaved 8-bit RGB picture of libheif's.
HeifImage heifImageOf(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    heif_image* rawImage = nullptr;
    heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &rawImage);
    HeifImage image(rawImage, heif_image_release);
    heif_image_add_plane(image.get(), heif_channel_interleaved, rgb.width(), rgb.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
    // Copied row by row, since both sides may pad their rows: ten pixels are 30 bytes in a QImage
    // row of 32, and libheif's rows are `stride` bytes apart.
    for (int y = 0; y < rgb.height(); ++y)
        std::copy_n(rgb.constScanLine(y), rgb.width() * 3, plane + qsizetype(y) * stride);
    return image;
}

/// The file's bytes of what `context` holds.
QByteArray heifFileOf(heif_context* context) {
    QByteArray file;
    // The 1 is the version of the writer structure. libheif takes a plain C function, so the
    // lambda can capture nothing and reaches the array through `out`; append() copies the data,
    // which belongs to libheif.
    heif_writer writer{1, [](heif_context*, const void* data, size_t size, void* out) {
                           static_cast<QByteArray*>(out)->append(static_cast<const char*>(data), qsizetype(size));
                           return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
                       }};
    heif_context_write(context, &writer, &file);
    return file;
}

} // namespace

// `why` must point to a string; it is written when there is no encoder or the encoding fails, and
// left alone otherwise.
QByteArray heifWithOrientation(const QImage& stored, int orientation, bool avif, QString* why) {
    heif_init(nullptr);
    const std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(), heif_context_free);
    heif_encoder* rawEncoder = nullptr;
    heif_error error = heif_context_get_encoder_for_format(
        context.get(), avif ? heif_compression_AV1 : heif_compression_HEVC, &rawEncoder);
    if (error.code != heif_error_Ok) {
        *why = QStringLiteral("libheif has no %1 encoder: %2")
                   .arg(avif ? QStringLiteral("AV1") : QStringLiteral("HEVC"), QString::fromUtf8(error.message));
        return QByteArray();
    }
    const std::unique_ptr<heif_encoder, decltype(&heif_encoder_release)> encoder(rawEncoder, heif_encoder_release);
    heif_encoder_set_lossy_quality(encoder.get(), 90);

    const HeifImage image = heifImageOf(stored);

    const std::unique_ptr<heif_encoding_options, decltype(&heif_encoding_options_free)> options(
        heif_encoding_options_alloc(), heif_encoding_options_free);
    // libheif's enumeration uses the EXIF numbers 1 to 8, hence the plain cast. The pixels are
    // encoded as stored, and the orientation goes into the file as image properties for turn and
    // mirror.
    options->image_orientation = heif_orientation(orientation);
    error = heif_context_encode_image(context.get(), image.get(), encoder.get(), options.get(), nullptr);
    if (error.code != heif_error_Ok) {
        *why = QStringLiteral("libheif could not encode: ") + QString::fromUtf8(error.message);
        return QByteArray();
    }
    return heifFileOf(context.get());
}

QByteArray heicWithThumbnail(const QImage& stored, const QImage& thumbnail, int bboxSize, QString* why) {
    heif_init(nullptr);
    const std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(), heif_context_free);
    heif_encoder* rawEncoder = nullptr;
    if (heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &rawEncoder).code != heif_error_Ok) {
        *why = QStringLiteral("libheif has no HEVC encoder");
        return QByteArray();
    }
    const std::unique_ptr<heif_encoder, decltype(&heif_encoder_release)> encoder(rawEncoder, heif_encoder_release);
    heif_encoder_set_lossy_quality(encoder.get(), 90);
    // libheif scales the thumbnail's picture into the box itself. (heif_context_assign_thumbnail() of libheif
    // 1.15 takes its two pictures the wrong way round.)
    heif_image_handle* main = nullptr;
    heif_image_handle* small = nullptr;
    const HeifImage mainImage = heifImageOf(stored);
    const HeifImage smallImage = heifImageOf(thumbnail);
    // The order matters: the thumbnail is attached through `main`, which the first call sets.
    // libheif reports success without a handle when the picture already fits the box, so `small`
    // is checked too, and `thumbnail` must be larger than bboxSize on at least one side.
    const bool encoded =
        heif_context_encode_image(context.get(), mainImage.get(), encoder.get(), nullptr, &main).code ==
            heif_error_Ok &&
        heif_context_encode_thumbnail(context.get(), smallImage.get(), main, encoder.get(), nullptr, bboxSize, &small)
                .code == heif_error_Ok &&
        small;
    // The handles are released before the early return, on success and failure alike. The pictures
    // themselves stay in the context and can still be written.
    if (main)
        heif_image_handle_release(main);
    if (small)
        heif_image_handle_release(small);
    if (!encoded) {
        *why = QStringLiteral("libheif could not encode the picture and its thumbnail");
        return QByteArray();
    }
    return heifFileOf(context.get());
}

QByteArray heicWithExif(const QImage& stored, const QByteArray& exif, QString* why) {
    heif_init(nullptr);
    const std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(), heif_context_free);
    heif_encoder* rawEncoder = nullptr;
    if (heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &rawEncoder).code != heif_error_Ok) {
        *why = QStringLiteral("libheif has no HEVC encoder");
        return QByteArray();
    }
    const std::unique_ptr<heif_encoder, decltype(&heif_encoder_release)> encoder(rawEncoder, heif_encoder_release);
    heif_encoder_set_lossy_quality(encoder.get(), 90);
    heif_image_handle* handle = nullptr;
    const HeifImage image = heifImageOf(stored);
    // Null options mean that no turn is written as an image property, so an orientation named in
    // `exif` is the only one the file gets.
    const bool encoded =
        heif_context_encode_image(context.get(), image.get(), encoder.get(), nullptr, &handle).code == heif_error_Ok &&
        heif_context_add_exif_metadata(context.get(), handle, exif.constData(), int(exif.size())).code == heif_error_Ok;
    if (handle)
        heif_image_handle_release(handle);
    if (!encoded) {
        *why = QStringLiteral("libheif could not encode the picture with its EXIF");
        return QByteArray();
    }
    return heifFileOf(context.get());
}

QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Waits without a time limit; false means here that the program could not be started, for
    // example because it is not installed.
    if (!process.waitForFinished(-1))
        return program + QStringLiteral(" did not run: ") + process.errorString();
    // An exit code has a meaning only after a normal exit, so a crash is ruled out first. The
    // merged channels put the tool's error output into the returned text; an empty string means
    // success.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAll());
    return QString();
}
