#pragma once

#include "pictures/picture_decoding.h"
#include "pictures/picture_signature.h"

class QFile;

/// Decodes `file` (open for reading, at its start) through Qt's image plugins. `signature` is what its first
/// bytes say, so that a format whose plugin is missing, or whose content is damaged, is named as such.
PictureLoad decodeWithQt(QFile& file, PictureSignature signature, const PictureRequest& request);

/// The orientation (1 to 8) in a block of EXIF data (a TIFF structure, with or without the "Exif\0\0" that
/// JPEG puts before it), or 0 when it has none.
int exifOrientation(QByteArrayView exif);

/// How many scans (SOS markers) the JPEG in `file` (at its start) holds, counted up to `limit` + 1. libjpeg
/// decodes every scan a progressive file gives, even one repeated thousands of times (it only warns), and Qt's
/// plugin cannot be told to stop; so the markers are walked first.
int jpegScanCount(QFile& file, int limit);

/// The most scans a JPEG may have: a progressive JPEG as encoders write it has about ten (libjpeg's default
/// script for colour has ten), one with an optimised script a few more.
inline constexpr int MaxJpegScans = 100;
