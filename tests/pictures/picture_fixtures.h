#pragma once

// Pictures made at run time for the decoding tests: a marker that shows which way up a picture is, the same
// picture stored as a camera stores it on its side, and the files that no Qt writer makes (EXIF orientation
// in a JPEG or WebP, a DNG, an oriented HEIF).

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include "hostile_pictures.h"

/// A grey picture whose quadrants tell every turn and mirror apart: top left light, top right mid grey, the
/// bottom half dark.
QImage markerPicture(QSize upright);

/// The same picture in one grey everywhere, for a picture that must not be the one shown.
QImage flatPicture(QSize size);

/// The pixels a camera stores for `upright` when it writes EXIF orientation `orientation` (1 to 8): shown as
/// that orientation says, they are `upright` again.
QImage storedForOrientation(const QImage& upright, int orientation);

/// Empty when `image` shows markerPicture() upright (at any size), else what is wrong with it.
QString markerProblem(const QImage& image);

/// A JPEG (as Qt writes it) with an EXIF block that gives `orientation`.
QByteArray jpegWithOrientation(const QImage& stored, int orientation);

/// A JPEG (as Qt writes it) of `stored` with an EXIF block that gives `orientation` and holds `thumbnail` (the
/// bytes of a JPEG, or any bytes) as its thumbnail.
QByteArray jpegWithThumbnail(const QImage& stored, const QByteArray& thumbnail, int orientation);

/// A WebP (as Qt writes it) in the extended layout, with an EXIF chunk that gives `orientation`.
QByteArray webpWithOrientation(const QImage& stored, int orientation);

/// A DNG as a camera writes one: sensor data behind a Bayer (RGGB) filter, one 16-bit sample a photosite, with
/// the grey of `storedSensor`; an embedded JPEG preview of `storedPreview` unless it is null; `orientation` in
/// its first IFD.
QByteArray dngFile(const QImage& storedSensor, const QImage& storedPreview, int orientation);

/// A TIFF header and directory for a picture of `size` (one bit a pixel) without its pixels.
QByteArray tiffHeaderOnly(QSize size);

/// Encodes `stored` as HEIC (HEVC) or AVIF (AV1) through libheif, which records `orientation` as the file's
/// rotation and mirroring. Empty, with `why` set, when libheif has no encoder for it.
QByteArray heifWithOrientation(const QImage& stored, int orientation, bool avif, QString* why);

/// Encodes `stored` as HEIC with `thumbnail`, scaled to fit in a square of `bboxSize`, as its thumbnail. Empty,
/// with `why` set, when libheif has no HEVC encoder.
QByteArray heicWithThumbnail(const QImage& stored, const QImage& thumbnail, int bboxSize, QString* why);

/// Encodes `stored` as HEIC with the EXIF block `exif` (a TIFF structure) as its metadata. Empty, with `why` set,
/// when libheif has no HEVC encoder.
QByteArray heicWithExif(const QImage& stored, const QByteArray& exif, QString* why);

/// Runs `program` with `arguments` to its end; empty when it succeeded, else what went wrong.
QString runTool(const QString& program, const QStringList& arguments);
