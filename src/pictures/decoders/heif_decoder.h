#pragma once

#include "pictures/picture_decoding.h"
#include "pictures/picture_signature.h"

class QFile;

/// The codecs a HEIF file is compressed with.
enum class HeifCodec { Hevc, Av1 };

/// Whether libheif has a decoder for `codec` in this process (Debian's libheif has both built in; other builds
/// load them as plugins, which may not be installed).
bool heifCanDecode(HeifCodec codec);

/// Decodes the primary picture of a HEIF file (HEIC, AVIF) through libheif, upright by the file's rotation and
/// mirroring, at the size asked for. `file` is open for reading.
PictureLoad decodeHeif(QFile& file, PictureSignature signature, const PictureRequest& request);
