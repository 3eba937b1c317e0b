#pragma once

#include "pictures/picture_loader.h"

#include <QRect>
#include <QSize>
#include <optional>

class QFile;

/// The rectangle of the stored picture (of `stored` pixels, as the file holds them) that the rectangle
/// `upright` of the picture turned upright by the EXIF orientation `orientation` shows.
QRect storedRectOf(const QRect& upright, QSize stored, int orientation);

/// The part `region` says of the JPEG in `file` (open, at its start), upright, through libjpeg-turbo: only the
/// rows of the part are decoded (those above are skipped, those below never read) and only the columns of its
/// blocks (a cropped scan line), at a reduced DCT scale below 100 %. Nothing for a JPEG in CMYK, which libjpeg
/// gives no RGB of: it is decoded whole by Qt and cut.
std::optional<PictureLoad> decodeJpegRegion(QFile& file, const PictureRegion& region);
