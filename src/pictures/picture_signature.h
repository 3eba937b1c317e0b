#pragma once

#include <QByteArrayView>

/// What the first bytes of a file say it holds. Each decoder checks the whole file again; this only chooses
/// which one is asked, and names a format whose decoder is missing or that turns out to be damaged.
enum class PictureSignature {
    Unknown,
    Jpeg,
    Png,
    Gif,
    Bmp,
    Ico,
    WebP,
    /// TIFF, and the camera RAW files built on it (CR2, NEF, ARW, DNG, PEF, SRW), which only a closer look tells
    /// apart.
    Tiff,
    /// HEIF with HEVC, as phones write it.
    Heic,
    /// HEIF with AV1.
    Avif,
    /// HEIF with another or an unnamed codec.
    Heif,
    JpegXl,
    /// Camera RAW files whose first bytes are their own: Canon CR3, Fujifilm RAF, Olympus ORF, Panasonic RW2.
    CameraRaw,
};

/// How many of a file's first bytes pictureSignature() needs to see.
constexpr int PictureSignatureBytes = 256;

/// The signature of a file that starts with `head` (fewer bytes when the file is shorter).
PictureSignature pictureSignature(QByteArrayView head);
