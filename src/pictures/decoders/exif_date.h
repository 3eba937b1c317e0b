#pragma once

#include "pictures/picture_decoders.h"

/// The date a picture was taken as its EXIF says (DateTimeOriginal and SubSecTimeOriginal), read by Exiv2 from
/// the `size` bytes at `data`: a JPEG's first bytes (its EXIF block is within the first 64 KB), or the start of
/// another format, or the whole of it. Nothing when the bytes hold no such date or cannot be read.
std::optional<ExifDateText> readExifDate(const unsigned char* data, qsizetype size);
