#include "pictures/jpeg_region.h"

#include "pictures/picture_decoding.h"
#include "pictures/qt_image_decoder.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {
const QString Jpeg = QStringLiteral("JPEG");

struct ErrorExit {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void leaveDecode(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorExit*>(info->err)->jump, 1);
}

void ignoreMessage(j_common_ptr) {}

/// The DCT scale's denominator for `scale` device pixels a picture pixel: 1 at 100 % and above, else the
/// largest power of two up to 8 that still gives at least the pixels shown.
int denominatorFor(double scale) {
    int denominator = 1;
    while (denominator < 8 && scale * denominator * 2 <= 1.0 + 1e-9)
        denominator *= 2;
    return denominator;
}

/// The EXIF orientation among the markers libjpeg kept, 0 when there is none.
int orientationOf(const jpeg_decompress_struct& info) {
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        const QByteArrayView data(reinterpret_cast<const char*>(marker->data), qsizetype(marker->data_length));
        if (marker->marker == JPEG_APP0 + 1 && data.startsWith(QByteArrayView("Exif\0\0", 6)))
            return exifOrientation(data);
    }
    return 0;
}
} // namespace

QSize PictureRegion::decodedSize(const QRect& rect) const {
    const int denominator = denominatorFor(scale);
    return QSize(std::max(1, (rect.width() + denominator - 1) / denominator),
                 std::max(1, (rect.height() + denominator - 1) / denominator));
}

QRect PictureRegion::rectIn(QSize fullSize) const {
    if (isNull() || fullSize.isEmpty())
        return QRect(QPoint(0, 0), fullSize);
    const auto span = [this](int viewSide, double at, int side, int* start) {
        const int length = int(std::min<double>(side, std::ceil((viewSide + 2.0 * margin) / scale)));
        *start = std::clamp(int(std::lround(at * side - length / 2.0)), 0, side - length);
        return length;
    };
    int left = 0, top = 0;
    const int width = span(view.width(), centre.x(), fullSize.width(), &left);
    const int height = span(view.height(), centre.y(), fullSize.height(), &top);
    return QRect(left, top, width, height);
}

QRect storedRectOf(const QRect& upright, QSize stored, int orientation) {
    const int w = stored.width(), h = stored.height();
    const int x = upright.x(), y = upright.y(), uw = upright.width(), uh = upright.height();
    switch (orientation) {
    case 2:
        return QRect(w - x - uw, y, uw, uh);
    case 3:
        return QRect(w - x - uw, h - y - uh, uw, uh);
    case 4:
        return QRect(x, h - y - uh, uw, uh);
    case 5:
        return QRect(y, x, uh, uw);
    case 6:
        return QRect(y, h - x - uw, uh, uw);
    case 7:
        return QRect(w - y - uh, h - x - uw, uh, uw);
    case 8:
        return QRect(w - y - uh, x, uh, uw);
    default:
        return upright;
    }
}

namespace {
/// What the header says, read in a function of its own: libjpeg leaves it by longjmp() on an error, past no
/// object that needs its destructor.
bool readHeader(jpeg_decompress_struct& info, ErrorExit& error, const uchar* bytes, qint64 size) {
    if (setjmp(error.jump))
        return false;
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    return jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
}

/// Decodes the rows `top` to `top + rows` of the columns from `*left` (`*width` wide; libjpeg widens them to
/// whole blocks and says so in both) into `pixels`, one row every `bytesPerLine`, which must hold `rows` rows
/// of `maxWidth` pixels.
/// Starts the decode and crops its scan lines to the columns from `*left`, `*width` wide (libjpeg widens them to
/// whole blocks and says so in both).
bool startCropped(jpeg_decompress_struct& info, ErrorExit& error, JDIMENSION* left, JDIMENSION* width) {
    if (setjmp(error.jump))
        return false;
    jpeg_start_decompress(&info);
    if (*width < info.output_width)
        jpeg_crop_scanline(&info, left, width);
    else
        *left = 0;
    *width = info.output_width;
    return true;
}

bool decodeRows(jpeg_decompress_struct& info, int top, int rows, uchar* pixels, qsizetype bytesPerLine) {
    if (top > 0 && jpeg_skip_scanlines(&info, JDIMENSION(top)) != JDIMENSION(top))
        return false;
    for (int row = 0; row < rows; ++row) {
        JSAMPROW line = pixels + qsizetype(row) * bytesPerLine;
        if (jpeg_read_scanlines(&info, &line, 1) != 1)
            return false;
    }
    return true;
}

/// Skips the rows above `top` and decodes `rows` rows into `pixels`, one every `bytesPerLine`; left by longjmp()
/// on an error.
bool readRows(jpeg_decompress_struct& info, ErrorExit& error, int top, int rows, uchar* pixels,
              qsizetype bytesPerLine) {
    if (setjmp(error.jump))
        return false;
    return decodeRows(info, top, rows, pixels, bytesPerLine);
}

/// The orientation that turns a picture back: a turn by a quarter the other way, every other its own.
int inverseOrientation(int orientation) {
    return orientation == 6 ? 8 : orientation == 8 ? 6 : orientation;
}
} // namespace

std::optional<PictureLoad> decodeJpegRegion(QFile& file, const PictureRegion& region) {
    if (!file.seek(0))
        return unreadableLoad(file.errorString(), Jpeg);
    if (jpegScanCount(file, MaxJpegScans) > MaxJpegScans)
        return failedLoad(PictureProblem::TooSlow, Jpeg);
    QByteArray contents;
    const uchar* bytes = file.size() > 0 ? file.map(0, file.size()) : nullptr;
    qint64 size = file.size();
    if (!bytes) {
        if (!file.seek(0))
            return unreadableLoad(file.errorString(), Jpeg);
        contents = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return unreadableLoad(file.errorString(), Jpeg);
        bytes = reinterpret_cast<const uchar*>(contents.constData());
        size = contents.size();
    }

    jpeg_decompress_struct info{};
    ErrorExit error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = leaveDecode;
    error.manager.output_message = ignoreMessage;
    jpeg_create_decompress(&info);
    const auto fail = [&info](const PictureLoad& load) {
        jpeg_destroy_decompress(&info);
        return std::make_optional(load);
    };
    if (!readHeader(info, error, bytes, size))
        return fail(failedLoad(PictureProblem::Damaged, Jpeg));
    const QSize stored(int(info.image_width), int(info.image_height));
    const int orientation = orientationOf(info);
    const QSize upright = orientationSwapsSides(orientation) ? stored.transposed() : stored;
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        // libjpeg gives no RGB of these; Qt's plugin converts them.
        jpeg_destroy_decompress(&info);
        return std::nullopt;
    }
    // A progressive JPEG holds every coefficient of the picture while it is decoded, whatever part is shown.
    if (!fitsInMemoryBudget(stored, 4))
        return fail(tooLarge(Jpeg, upright));

    const QRect wanted = region.rectIn(upright);
    const QRect storedRect = storedRectOf(wanted, stored, orientation);
    const int denominator = denominatorFor(region.scale);
    info.scale_num = 1;
    info.scale_denom = unsigned(denominator);
    info.out_color_space = JCS_EXT_BGRX;
    info.dct_method = JDCT_ISLOW;
    // The part in the scaled picture's pixels.
    const int scaledWidth = (stored.width() + denominator - 1) / denominator;
    const int scaledHeight = (stored.height() + denominator - 1) / denominator;
    const int left = std::clamp(storedRect.x() / denominator, 0, scaledWidth - 1);
    const int top = std::clamp(storedRect.y() / denominator, 0, scaledHeight - 1);
    const int right =
        std::clamp((storedRect.x() + storedRect.width() + denominator - 1) / denominator, left + 1, scaledWidth);
    const int bottom =
        std::clamp((storedRect.y() + storedRect.height() + denominator - 1) / denominator, top + 1, scaledHeight);
    JDIMENSION cropLeft = JDIMENSION(left);
    JDIMENSION cropWidth = JDIMENSION(right - left);
    if (!startCropped(info, error, &cropLeft, &cropWidth))
        return fail(failedLoad(PictureProblem::Damaged, Jpeg, upright));
    // Decoded as the crop gives it, widened to whole blocks: the part is what was decoded, so nothing is copied.
    QImage decoded(int(cropWidth), bottom - top, QImage::Format_RGB32);
    if (decoded.isNull())
        return fail(tooLarge(Jpeg, upright));
    if (!readRows(info, error, top, bottom - top, decoded.bits(), decoded.bytesPerLine()))
        return fail(failedLoad(PictureProblem::Damaged, Jpeg, upright));
    jpeg_destroy_decompress(&info);

    // What the rows and columns decoded are of the stored picture at full resolution, and so of the upright one.
    const int storedLeft = int(cropLeft) * denominator;
    const int storedTop = top * denominator;
    const QRect decodedRect(storedLeft, storedTop, std::min(stored.width() - storedLeft, decoded.width() * denominator),
                            std::min(stored.height() - storedTop, decoded.height() * denominator));
    PictureLoad load;
    load.format = Jpeg;
    load.fullSize = upright;
    load.region = storedRectOf(decodedRect, upright, inverseOrientation(orientation));
    load.image = orientedImage(decoded, orientation);
    return load;
}
