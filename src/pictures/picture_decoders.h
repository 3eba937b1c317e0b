#pragma once

#include "pictures/decoder_files.h"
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

/// The name of the function the module exports, `const PictureDecoders* entry(const DecoderModuleVersion* program)`:
/// its decoders when `program` is the module's own version (decoderModuleVersionOfThisBuild() of its build), null
/// otherwise. A module from before the check exports no such name.
inline constexpr char PictureDecodersEntry[] = "pictosortDecoderModule";
using PictureDecodersEntryFunction = const PictureDecoders* (*)(const DecoderModuleVersion* program);

/// What came of opening the decoder module.
enum class DecoderModuleState {
    /// Not opened yet, or (in a process that has not opened it) nothing heard of it.
    Unknown,
    /// Not installed, or it cannot be loaded (a library it needs is missing).
    Missing,
    /// Installed, but of another version of the program, of its interface or of Qt: it is not used.
    OtherVersion,
    /// Opened, and its decoders are used.
    Opened,
};

/// The decoders, the module (programFilePath(ProgramFile::DecoderModule)) opened on the first call (from any
/// thread); null when it is not installed, cannot be opened or is of another version.
const PictureDecoders* pictureDecoders();

/// What came of opening the module in this process (pictureDecoders() opens it), or what a decoder helper said of its
/// own: a module of another version is said so whichever process met it.
DecoderModuleState decoderModuleState();

/// Notes what a decoder helper said of the module it opened (decoder_helper.cpp, with each reply).
void noteHelpersDecoderModule(DecoderModuleState state);
