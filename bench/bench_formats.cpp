/*
 * Writes HEIC, DNG and XMP files for the benchmark and decodes the picture formats at a wanted
 * size. The writers start from a photo read through Qt, except for the sidecar, whose text is
 * fixed, and report a failure as false with a message. The decoders report only a size, empty on
 * failure. For a RAW file the embedded preview is tried first and the sensor data is the fallback;
 * a JPEG preview goes through the libjpeg decoder of the baselines. Library objects are held by
 * owning pointers, so the early returns release them.
 */
#include "bench_formats.h"

#include "bench_baselines.h"
#include "pictures/picture_fixtures.h"

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <libheif/heif.h>
#include <libraw.h>
#include <memory>

namespace {
QImage readPhoto(const QString& photo, QString& error) {
    QImageReader reader(photo);
    // The pixels stay as stored, without the turn an EXIF orientation would ask for.
    reader.setAutoTransform(false);
    const QImage image = reader.read();
    if (image.isNull())
        error = QStringLiteral("cannot read ") + photo + QStringLiteral(": ") + reader.errorString();
    return image;
}

bool writeFile(const QString& path, const QByteArray& bytes, QString& error) {
    QFile file(path);
    // QFile buffers, so a full disk may show up only when the data is flushed; without that step a
    // short file could pass as written.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        error = QStringLiteral("cannot write ") + path;
        return false;
    }
    return true;
}

// The release function is a template argument, so the deleter holds no state. Handles and images
// name a const type because libheif's release functions take const pointers.
template <typename T, void (*Release)(T*)> struct Releaser {
    void operator()(T* p) const { Release(p); }
};
using HeifContext = std::unique_ptr<heif_context, Releaser<heif_context, heif_context_free>>;
using HeifHandle = std::unique_ptr<heif_image_handle, Releaser<const heif_image_handle, heif_image_handle_release>>;
using HeifImage = std::unique_ptr<heif_image, Releaser<const heif_image, heif_image_release>>;
using HeifEncoder = std::unique_ptr<heif_encoder, Releaser<heif_encoder, heif_encoder_release>>;

struct MemoryImageRelease {
    void operator()(libraw_processed_image_t* image) const { LibRaw::dcraw_clear_mem(image); }
};
using RawBitmap = std::unique_ptr<libraw_processed_image_t, MemoryImageRelease>;

// A LibRaw bitmap (8 bits, RGB or grey) as a picture of `size`.
QImage bitmapAt(const libraw_processed_image_t& bitmap, QSize size) {
    if (bitmap.bits != 8 || (bitmap.colors != 3 && bitmap.colors != 1))
        return QImage();
    // The row length is passed because the bitmap's rows are packed, while QImage would assume
    // rows padded to four bytes: 333 RGB pixels take 999 bytes, not 1000. The pixels are borrowed,
    // and scaled() may hand back the same picture when the size already fits, so the bitmap must
    // outlive the result.
    const QImage wrapped(bitmap.data, bitmap.width, bitmap.height, qsizetype(bitmap.width) * bitmap.colors,
                         bitmap.colors == 3 ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    return wrapped.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
} // namespace

bool makeHeic(const QString& photo, const QString& path, int quality, QString& error) {
    // RGB888 has the three-byte layout of libheif's interleaved RGB, so rows can be copied as they
    // are. A null photo stays null through the conversion, with `error` already set.
    const QImage rgb = readPhoto(photo, error).convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull())
        return false;
    heif_init(nullptr);
    const HeifContext context(heif_context_alloc());
    heif_encoder* rawEncoder = nullptr;
    heif_error result = heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &rawEncoder);
    if (result.code != heif_error_Ok) {
        error = QStringLiteral("libheif has no HEVC encoder: ") + QString::fromUtf8(result.message);
        return false;
    }
    // Ownership is taken only after the call succeeded.
    const HeifEncoder encoder(rawEncoder);
    heif_encoder_set_lossy_quality(encoder.get(), quality);

    heif_image* rawImage = nullptr;
    heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &rawImage);
    const HeifImage image(rawImage);
    heif_image_add_plane(image.get(), heif_channel_interleaved, rgb.width(), rgb.height(), 8);
    // libheif chooses its own row length, which may include padding, so the copy goes row by row:
    // width * 3 bytes of pixels, then on to the next multiple of the stride.
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
    for (int y = 0; y < rgb.height(); ++y)
        std::copy_n(rgb.constScanLine(y), rgb.width() * 3, plane + qsizetype(y) * stride);
    // Encoding adds the picture to the context in memory; the file is written from that context
    // only if encoding worked. Both results land in one variable and share the check below.
    result = heif_context_encode_image(context.get(), image.get(), encoder.get(), nullptr, nullptr);
    if (result.code == heif_error_Ok)
        result = heif_context_write_to_file(context.get(), QFile::encodeName(path).constData());
    if (result.code != heif_error_Ok) {
        error = QStringLiteral("libheif could not write ") + path + QStringLiteral(": ") +
                QString::fromUtf8(result.message);
        return false;
    }
    return true;
}

bool makeDng(const QString& photo, const QString& path, QString& error) {
    const QImage image = readPhoto(photo, error);
    // When the photo cannot be read, nothing is written and the message from readPhoto() stands.
    return !image.isNull() && writeFile(path, dngFile(image, image, 1), error);
}

bool makeXmpSidecar(const QString& path, QString& error) {
    const QByteArray xmp = R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <rdf:Description rdf:about=""
    xmlns:xmp="http://ns.adobe.com/xap/1.0/"
    xmlns:crs="http://ns.adobe.com/camera-raw-settings/1.0/"
    xmp:Rating="3"
    xmp:Label="Green"
    crs:WhiteBalance="As Shot"
    crs:Exposure2012="+0.35"
    crs:HasCrop="True"
    crs:CropTop="0.04"
    crs:CropLeft="0.02"
    crs:CropBottom="0.97"
    crs:CropRight="0.99"/>
 </rdf:RDF>
</x:xmpmeta>
<?xpacket end="w"?>
)";
    return writeFile(path, xmp, error);
}

QSize shownSize(QSize stored, QSize view) {
    if (stored.width() <= view.width() && stored.height() <= view.height())
        return stored;
    // A 6000 x 4000 picture in a 1920 x 1080 view becomes 1620 x 1080. The lower bound matters for
    // extreme shapes: 10000 x 2 in 1000 x 1000 would round to a height of 0 and is kept at 1.
    return stored.scaled(view, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QSize decodeHeifAt(const QString& path, QSize size) {
    heif_init(nullptr);
    const HeifContext context(heif_context_alloc());
    if (heif_context_read_from_file(context.get(), QFile::encodeName(path).constData(), nullptr).code != heif_error_Ok)
        return {};
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return {};
    const HeifHandle handle(rawHandle);
    heif_image* rawImage = nullptr;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code !=
        heif_error_Ok)
        return {};
    const HeifImage image(rawImage);
    heif_image* rawScaled = nullptr;
    // Scaling produces a second image with its own owner, after the primary picture was decoded in
    // full. The proportions are the caller's concern, as width and height are applied as given.
    if (heif_image_scale_image(image.get(), &rawScaled, size.width(), size.height(), nullptr).code != heif_error_Ok)
        return {};
    const HeifImage scaled(rawScaled);
    return QSize(heif_image_get_width(scaled.get(), heif_channel_interleaved),
                 heif_image_get_height(scaled.get(), heif_channel_interleaved));
}

QSize decodeRawAt(const QString& path, QSize size) {
    // A LibRaw object is large, so it lives on the heap and not on the stack.
    const auto raw = std::make_unique<LibRaw>();
    if (raw->open_file(QFile::encodeName(path).constData()) != LIBRAW_SUCCESS)
        return {};
    const libraw_thumbnail_t& thumbnail = raw->imgdata.thumbnail;
    // The preview's dimensions are known once the file is open, so one that is too small either
    // way is passed over before its data is read. A 160 x 120 preview for a wanted 1620 x 1080
    // goes straight to the sensor data.
    if (thumbnail.tlength > 0 && thumbnail.twidth >= size.width() && thumbnail.theight >= size.height() &&
        raw->unpack_thumb() == LIBRAW_SUCCESS) {
        int code = 0;
        const RawBitmap preview(raw->dcraw_make_mem_thumb(&code));
        QImage image;
        if (preview && preview->type == LIBRAW_IMAGE_JPEG) {
            // The array only refers to the preview's bytes, which stay valid because `preview` is
            // destroyed after it.
            const QByteArray jpeg =
                QByteArray::fromRawData(reinterpret_cast<const char*>(preview->data), qsizetype(preview->data_size));
            image = decodeJpegCovering(jpeg, size).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        } else if (preview && preview->type == LIBRAW_IMAGE_BITMAP) {
            image = bitmapAt(*preview, size);
        }
        // A preview of another type, or one that failed to decode, leaves the picture null and
        // falls through to the sensor data.
        if (!image.isNull())
            return image.size();
    }
    // These are read by dcraw_process(), so they must be set before it. Half size makes one pixel
    // of each 2 x 2 block of photosites, so 6000 x 4000 becomes 3000 x 2000, and 8 bits is the
    // depth bitmapAt() accepts.
    raw->imgdata.params.half_size = 1;
    raw->imgdata.params.use_camera_wb = 1;
    raw->imgdata.params.output_bps = 8;
    if (raw->unpack() != LIBRAW_SUCCESS || raw->dcraw_process() != LIBRAW_SUCCESS)
        return {};
    int code = 0;
    const RawBitmap bitmap(raw->dcraw_make_mem_image(&code));
    // A bitmap that bitmapAt() refuses gives 0 x 0 and a missing one the default QSize; isEmpty()
    // holds for both.
    return bitmap ? bitmapAt(*bitmap, size).size() : QSize();
}
