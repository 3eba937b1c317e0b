#pragma once

#include "pictures/picture_decoding.h"

class QFile;

/// Decodes the first frame of a JPEG XL file through libjxl, upright by its orientation, at the size asked for.
/// `file` is open for reading.
PictureLoad decodeJxl(QFile& file, const PictureRequest& request);
