#pragma once

#include "pictures/picture_decoding.h"

#include <optional>

class QFile;

/// Decodes a camera RAW file through LibRaw: from the preview that the camera embedded when it is at least the
/// size asked for (in the picture's proportions), else from a half-size decode of the sensor data (a full one
/// for an empty target), upright by the file's orientation. `file` is open for reading. Nothing when LibRaw
/// does not take the file for a camera RAW file, as with an ordinary TIFF.
std::optional<PictureLoad> decodeRaw(QFile& file, const PictureRequest& request);
