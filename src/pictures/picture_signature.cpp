/*
 * Names a picture's format from its leading bytes by comparing them with fixed magic numbers. The
 * tests run from top to bottom and the first match wins; bytes that fit none go to the ISO brand
 * check, whose answer is final and may be Unknown. Each test checks the length before it reads, so
 * a short or empty head simply fails to match. No state is kept between calls.
 */
#include "pictures/picture_signature.h"

#include <QtEndian>
#include <algorithm>
#include <initializer_list>

namespace {
bool startsWith(QByteArrayView head, QByteArrayView magic, qsizetype at = 0) {
    return head.size() >= at + magic.size() && head.sliced(at, magic.size()) == magic;
}

bool anyOf(QByteArrayView brand, std::initializer_list<const char*> brands) {
    for (const char* b : brands) {
        // Exactly four bytes are compared, so an entry in the list must have four characters,
        // padding spaces included.
        if (brand == QByteArrayView(b, 4))
            return true;
    }
    return false;
}

// An ISO base media file starts with its "ftyp" box: a major brand, a minor version, then compatible brands.
PictureSignature isoBrandSignature(QByteArrayView head) {
    // Sixteen bytes cover the box size, "ftyp", the major brand and the minor version, which the
    // fixed offsets below rely on.
    if (!startsWith(head, "ftyp", 4) || head.size() < 16)
        return PictureSignature::Unknown;
    const qsizetype boxSize = qFromBigEndian<quint32>(head.data());
    const QByteArrayView major = head.sliced(8, 4);
    if (major == QByteArrayView("crx ", 4))
        return PictureSignature::CameraRaw;
    if (anyOf(major, {"avif", "avis"}))
        return PictureSignature::Avif;
    if (anyOf(major, {"heic", "heix", "hevc", "hevx", "heim", "heis", "hevm", "hevs"}))
        return PictureSignature::Heic;
    if (!anyOf(major, {"mif1", "msf1", "miaf"}))
        return PictureSignature::Unknown;
    // A generic major brand: the compatible brands say which codec it needs.
    const qsizetype end = std::min(head.size(), boxSize);
    // The first known brand in file order decides. A box size of 24 gives brands at 16 and 20; one
    // below 20 gives none, and the result is Heif.
    for (qsizetype at = 16; at + 4 <= end; at += 4) {
        const QByteArrayView brand = head.sliced(at, 4);
        if (anyOf(brand, {"avif", "avis"}))
            return PictureSignature::Avif;
        if (anyOf(brand, {"heic", "heix", "hevc", "hevx"}))
            return PictureSignature::Heic;
    }
    return PictureSignature::Heif;
}

bool isBmp(QByteArrayView head) {
    // "BM" alone starts too many texts; the size of the header that follows is one of a few fixed values.
    if (!startsWith(head, "BM") || head.size() < 18)
        return false;
    // The header size follows the 14-byte file header, hence the minimum of 18 bytes above.
    const quint32 headerSize = qFromLittleEndian<quint32>(head.data() + 14);
    for (quint32 known : {12u, 40u, 52u, 56u, 64u, 108u, 124u}) {
        if (headerSize == known)
            return true;
    }
    return false;
}

bool isIco(QByteArrayView head) {
    // Reserved 0, type 1 (icon), and at least one image.
    return head.size() >= 6 && startsWith(head, QByteArrayView("\0\0\1\0", 4)) &&
           qFromLittleEndian<quint16>(head.data() + 4) > 0;
}
} // namespace

PictureSignature pictureSignature(QByteArrayView head) {
    if (startsWith(head, "\xFF\xD8\xFF"))
        return PictureSignature::Jpeg;
    if (startsWith(head, "\x89PNG\r\n\x1A\n"))
        return PictureSignature::Png;
    if (startsWith(head, "GIF87a") || startsWith(head, "GIF89a"))
        return PictureSignature::Gif;
    if (startsWith(head, "RIFF") && startsWith(head, "WEBP", 8))
        return PictureSignature::WebP;
    // The explicit length matters: a view made from a literal alone ends at its first zero byte,
    // so this one would be empty and match every file.
    if (startsWith(head, "\xFF\x0A") || startsWith(head, QByteArrayView("\0\0\0\x0CJXL \r\n\x87\n", 12)))
        return PictureSignature::JpegXl;
    if (startsWith(head, "FUJIFILMCCD-RAW") || startsWith(head, "IIRO") || startsWith(head, "IIRS") ||
        startsWith(head, "MMOR") || startsWith(head, QByteArrayView("IIU\0", 4)))
        return PictureSignature::CameraRaw;
    if (startsWith(head, QByteArrayView("II*\0", 4)) || startsWith(head, QByteArrayView("MM\0*", 4)))
        return PictureSignature::Tiff;
    if (isBmp(head))
        return PictureSignature::Bmp;
    if (isIco(head))
        return PictureSignature::Ico;
    return isoBrandSignature(head);
}
