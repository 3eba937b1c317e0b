#include "pictures/decoders/raw_decoder.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <cmath>
#include <libraw.h>
#include <memory>

namespace {
const QString CameraRaw = QStringLiteral("camera RAW");

// LibRaw's flip (0, 3, 5, 6, and the mirrored 1, 2, 4, 7) as the EXIF orientation it was read from.
int exifOrientationOfFlip(int flip) {
    static constexpr int orientations[8] = {1, 2, 4, 3, 5, 8, 6, 7};
    return flip >= 0 && flip < 8 ? orientations[flip] : 1;
}

PictureLoad rawFailure(int code, QSize fullSize = QSize()) {
    if (code == LIBRAW_UNSUFFICIENT_MEMORY || code == LIBRAW_TOO_BIG || code == LIBRAW_MEMPOOL_OVERFLOW)
        return tooLarge(CameraRaw, fullSize);
    return failedLoad(PictureProblem::Damaged, CameraRaw, fullSize);
}

struct MemoryImageRelease {
    void operator()(libraw_processed_image_t* image) const { LibRaw::dcraw_clear_mem(image); }
};
using MemoryImage = std::unique_ptr<libraw_processed_image_t, MemoryImageRelease>;

// A bitmap from LibRaw as a picture that owns its pixels.
QImage bitmapImage(const libraw_processed_image_t& bitmap) {
    if (bitmap.bits != 8 || (bitmap.colors != 3 && bitmap.colors != 1))
        return QImage();
    const QImage wrapped(bitmap.data, bitmap.width, bitmap.height, qsizetype(bitmap.width) * bitmap.colors,
                         bitmap.colors == 3 ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    return wrapped.convertToFormat(QImage::Format_RGB32);
}

class RawPicture {
public:
    RawPicture(QSize stored, int orientation, const PictureRequest& request)
        : m_orientation(orientation), m_upright(orientationSwapsSides(orientation) ? stored.transposed() : stored),
          m_output(request.outputSize(m_upright)) {}

    QSize upright() const { return m_upright; }

    /// Whether a preview stored at `stored` can stand for the picture: it has the picture's proportions (a
    /// preview with bars above and below does not) and at least the pixels that are to be shown.
    bool previewCovers(QSize stored) const {
        const QSize upright = orientationSwapsSides(m_orientation) ? stored.transposed() : stored;
        if (upright.isEmpty() || m_upright.isEmpty())
            return false;
        const double ratio = double(upright.width()) / upright.height();
        const double pictureRatio = double(m_upright.width()) / m_upright.height();
        return std::abs(ratio / pictureRatio - 1) < 0.03 && upright.width() >= m_output.width() &&
               upright.height() >= m_output.height();
    }

    /// The stored-orientation size to decode a preview or bitmap at.
    QSize storedOutput() const { return orientationSwapsSides(m_orientation) ? m_output.transposed() : m_output; }

    /// A preview decoded in the stored orientation, turned upright at the size to show.
    QImage fromStored(const QImage& stored) const {
        return orientedImage(scaledImage(stored, storedOutput()), m_orientation);
    }

    /// A picture that LibRaw already turned upright, at the size to show.
    QImage fromUpright(const QImage& upright) const { return scaledImage(upright, m_output); }

private:
    int m_orientation;
    QSize m_upright;
    QSize m_output;
};

QImage embeddedPreview(LibRaw& raw, const RawPicture& picture) {
    const libraw_thumbnail_t& thumbnail = raw.imgdata.thumbnail;
    if (thumbnail.tlength == 0)
        return QImage();
    // The header's size of the preview, where it gives one, saves reading a preview too small to use.
    if (thumbnail.twidth > 0 && thumbnail.theight > 0 &&
        !picture.previewCovers(QSize(thumbnail.twidth, thumbnail.theight)))
        return QImage();
    if (raw.unpack_thumb() != LIBRAW_SUCCESS)
        return QImage();
    int error = 0;
    const MemoryImage preview(raw.dcraw_make_mem_thumb(&error));
    if (!preview)
        return QImage();
    if (preview->type == LIBRAW_IMAGE_BITMAP) {
        const QImage bitmap = bitmapImage(*preview);
        return picture.previewCovers(bitmap.size()) ? picture.fromStored(bitmap) : QImage();
    }
    if (preview->type != LIBRAW_IMAGE_JPEG)
        return QImage();
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(preview->data), preview->data_size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    // The RAW file's orientation is the one that counts; a preview carries none of its own or the same one.
    reader.setAutoTransform(false);
    if (!picture.previewCovers(reader.size()))
        return QImage();
    reader.setScaledSize(picture.storedOutput());
    const QImage stored = reader.read();
    return stored.isNull() ? QImage() : picture.fromStored(stored);
}
} // namespace

std::optional<PictureLoad> decodeRaw(QFile& file, const PictureRequest& request) {
    // LibRaw reads the file mapped into memory (kept until LibRaw is gone): it would open files by name, which
    // a decoder helper may not, and the name of the descriptor could be another file by now.
    QByteArray contents;
    const auto raw = std::make_unique<LibRaw>();
    int code;
    if (uchar* mapped = file.size() > 0 ? file.map(0, file.size()) : nullptr) {
        code = raw->open_buffer(mapped, size_t(file.size()));
    } else {
        if (!file.seek(0))
            return unreadableLoad(file.errorString(), CameraRaw);
        contents = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return unreadableLoad(file.errorString(), CameraRaw);
        code = raw->open_buffer(contents.data(), size_t(contents.size()));
    }
    if (code == LIBRAW_FILE_UNSUPPORTED)
        return std::nullopt;
    if (code != LIBRAW_SUCCESS)
        return rawFailure(code);

    const libraw_image_sizes_t& sizes = raw->imgdata.sizes;
    const RawPicture picture(QSize(sizes.width, sizes.height), exifOrientationOfFlip(sizes.flip), request);
    PictureLoad load;
    load.format = CameraRaw;
    load.fullSize = picture.upright();
    load.image = embeddedPreview(*raw, picture);
    if (!load.image.isNull())
        return load;

    // The sensor data (two bytes a photosite), the picture made from it (eight bytes a pixel) and LibRaw's
    // working copies: measured at about eight bytes a photosite for a half-size decode and twelve for a full
    // one, so a header's size is checked against that before anything is unpacked.
    const bool halfSize = request.target.isValid() && !request.target.isEmpty();
    if (!fitsInMemoryBudget(QSize(sizes.raw_width, sizes.raw_height), halfSize ? 8 : 16) ||
        !fitsInMemoryBudget(QSize(sizes.width, sizes.height), halfSize ? 8 : 16))
        return tooLarge(CameraRaw, picture.upright());
    raw->imgdata.params.half_size = halfSize;
    raw->imgdata.params.use_camera_wb = 1;
    raw->imgdata.params.output_bps = 8;
    if ((code = raw->unpack()) != LIBRAW_SUCCESS || (code = raw->dcraw_process()) != LIBRAW_SUCCESS)
        return rawFailure(code, picture.upright());
    const MemoryImage bitmap(raw->dcraw_make_mem_image(&code));
    if (!bitmap)
        return rawFailure(code, picture.upright());
    // LibRaw's bitmap is already upright.
    load.image = picture.fromUpright(bitmapImage(*bitmap));
    if (load.image.isNull())
        return failedLoad(PictureProblem::Damaged, CameraRaw, picture.upright());
    return load;
}
