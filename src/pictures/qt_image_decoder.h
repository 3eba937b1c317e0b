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
