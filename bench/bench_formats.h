#pragma once

// The pictures beyond JPEG that the benchmark shows (a phone's HEIC, a camera's DNG and a photo program's XMP
// sidecar), made from the benchmark's photo, and the decoders that stand for the least work of showing them.

#include <QImage>
#include <QSize>
#include <QString>

/// Writes the JPEG `photo` again as a HEIC at `quality` (0 to 100) through libheif's HEVC encoder: one picture
/// of the photo's size, no thumbnail, as libheif's own tools store it.
bool makeHeic(const QString& photo, const QString& path, int quality, QString& error);

/// Writes a DNG as a camera stores one: the photo's grey as sensor data behind an RGGB filter, 16 bits a
/// photosite, uncompressed; and the photo itself as the embedded full-size preview JPEG, as most cameras keep
/// beside the sensor data.
bool makeDng(const QString& photo, const QString& path, QString& error);

/// Writes the small XMP sidecar a photo program leaves beside a picture (a rating, a label, a crop).
bool makeXmpSidecar(const QString& path, QString& error);

/// The size a picture of `stored` pixels is shown at in a view of `view` pixels: the largest with its
/// proportions that fits, never larger than stored (what the preview decodes to).
QSize shownSize(QSize stored, QSize view);

/// Decodes a HEIF file straight through libheif (its primary picture to interleaved RGB) and scales it to
/// `size` with libheif's own scaling. The decoded size, or an empty size on failure.
QSize decodeHeifAt(const QString& path, QSize size);

/// Decodes a camera RAW file straight through LibRaw at `size`: the embedded preview when it has at least
/// `size` pixels (a JPEG preview through libjpeg at its smallest DCT scale that does, then scaled to `size`),
/// else a half-size decode of the sensor data scaled to `size`. The decoded size, or an empty size on failure.
QSize decodeRawAt(const QString& path, QSize size);
