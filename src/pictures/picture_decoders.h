#pragma once

#include "pictures/picture_decoding.h"
#include "pictures/picture_signature.h"

#include <QByteArray>
#include <optional>

class QFile;

/// A picture's EXIF date taken as its text holds it: DateTimeOriginal ("2024:05:01 14:03:22") and
/// SubSecTimeOriginal (the digits of a fraction of a second, empty when there is none). Checked by its reader.
struct ExifDateText {
    QByteArray dateTime;
    QByteArray subSeconds;
};

/// The decoders of the formats Qt has no plugin for (libheif, libjxl, LibRaw), and Exiv2's reading of EXIF, kept in a
/// module of their own: those libraries and their codecs take a large part of a start when the program links them, and
/// most starts never meet a HEIC, a JPEG XL or a RAW file. The module is opened on the first such picture.
struct PictureDecoders {
    PictureLoad (*decodeHeif)(QFile& file, PictureSignature signature, const PictureRequest& request);
    PictureLoad (*decodeJxl)(QFile& file, const PictureRequest& request);
    std::optional<PictureLoad> (*decodeRaw)(QFile& file, const PictureRequest& request);
    /// The EXIF date taken, read by Exiv2 from a file's first bytes (or all of them): pictures/decoders/exif_date.h.
    std::optional<ExifDateText> (*readExifDate)(const unsigned char* data, qsizetype size);
};

/// The decoders, the module opened on the first call (from any thread); null when it is not installed or
/// cannot be opened.
const PictureDecoders* pictureDecoders();

/// Whether the module is there, without opening it.
bool pictureDecodersInstalled();

/// The name of the function the module exports, which returns its PictureDecoders.
inline constexpr char PictureDecodersEntry[] = "pictosortPictureDecoders";
