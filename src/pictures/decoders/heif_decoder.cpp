#include "pictures/decoders/heif_decoder.h"

#include "pictures/picture_formats.h"

#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <libheif/heif.h>
#include <memory>

namespace {
void initialiseLibheif() {
    // Counted by libheif and never matched by heif_deinit(): the codecs stay loaded for the process.
    static const bool initialised = [] { return heif_init(nullptr).code == heif_error_Ok; }();
    Q_UNUSED(initialised);
}

// libheif reads through these, so the file is the one already opened and checked, not one found again by name.
int64_t readerPosition(void* file) {
    return static_cast<QFile*>(file)->pos();
}

int readerRead(void* data, size_t size, void* file) {
    return static_cast<QFile*>(file)->read(static_cast<char*>(data), qint64(size)) == qint64(size) ? 0 : 1;
}

int readerSeek(int64_t position, void* file) {
    return static_cast<QFile*>(file)->seek(position) ? 0 : 1;
}

heif_reader_grow_status readerWaitForSize(int64_t size, void* file) {
    return size <= static_cast<QFile*>(file)->size() ? heif_reader_grow_status_size_reached
                                                     : heif_reader_grow_status_size_beyond_eof;
}

PictureLoad heifFailure(const heif_error& error, QFile& file, const PictureFormat& format, QSize fullSize = QSize()) {
    if (file.error() != QFileDevice::NoError)
        return unreadableLoad(file.errorString(), format.name);
    if (error.code == heif_error_Memory_allocation_error || error.subcode == heif_suberror_Security_limit_exceeded)
        return tooLarge(format.name, fullSize);
    if (error.code == heif_error_Unsupported_feature && error.subcode == heif_suberror_Unsupported_codec) {
        PictureLoad load = failedLoad(PictureProblem::DecoderMissing, format.name, fullSize);
        load.decoder = format.decoder;
        return load;
    }
    return failedLoad(PictureProblem::Damaged, format.name, fullSize);
}
/// The thumbnail of `picture` (upright at `upright`) that has its proportions and at least the size `request`
/// gives it, the smallest such; null when it has none.
heif_image_handle* coveringThumbnail(heif_image_handle* picture, QSize upright, const PictureRequest& request) {
    const QSize output = request.outputSize(upright);
    const int count = heif_image_handle_get_number_of_thumbnails(picture);
    if (output.isEmpty() || output == upright || count <= 0 || count > 16)
        return nullptr;
    heif_item_id ids[16];
    const int listed = heif_image_handle_get_list_of_thumbnail_IDs(picture, ids, count);
    heif_image_handle* best = nullptr;
    for (int i = 0; i < listed; ++i) {
        heif_image_handle* candidate = nullptr;
        if (heif_image_handle_get_thumbnail(picture, ids[i], &candidate).code != heif_error_Ok || !candidate)
            continue;
        const QSize size(heif_image_handle_get_width(candidate), heif_image_handle_get_height(candidate));
        const qint64 across = qint64(size.width()) * upright.height();
        const qint64 down = qint64(size.height()) * upright.width();
        const bool fits = size.width() >= output.width() && size.height() >= output.height() &&
                          size.width() <= upright.width() && size.height() <= upright.height() &&
                          std::abs(across - down) * 50 <= std::max(across, down);
        if (fits && (!best || size.width() < heif_image_handle_get_width(best))) {
            if (best)
                heif_image_handle_release(best);
            best = candidate;
        } else {
            heif_image_handle_release(candidate);
        }
    }
    return best;
}
} // namespace

bool heifCanDecode(HeifCodec codec) {
    initialiseLibheif();
    return heif_have_decoder_for_format(codec == HeifCodec::Hevc ? heif_compression_HEVC : heif_compression_AV1);
}

PictureLoad decodeHeif(QFile& file, PictureSignature signature, const PictureRequest& request) {
    initialiseLibheif();
    const PictureFormat& format = *pictureFormatFor(signature);
    // A HEIF that names no codec in its brands: libheif says whether it has one when it tries.
    const bool codecThere = signature == PictureSignature::Heic   ? heifCanDecode(HeifCodec::Hevc)
                            : signature == PictureSignature::Avif ? heifCanDecode(HeifCodec::Av1)
                                                                  : true;
    if (!codecThere)
        return heifFailure({heif_error_Unsupported_feature, heif_suberror_Unsupported_codec, ""}, file, format);
    if (!file.seek(0))
        return heifFailure({heif_error_Invalid_input, heif_suberror_Unspecified, ""}, file, format);

    const std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(), heif_context_free);
    static const heif_reader reader{1, readerPosition, readerRead, readerSeek, readerWaitForSize};
    heif_error error = heif_context_read_from_reader(context.get(), &reader, &file, nullptr);
    if (error.code != heif_error_Ok)
        return heifFailure(error, file, format);
    heif_image_handle* rawHandle = nullptr;
    error = heif_context_get_primary_image_handle(context.get(), &rawHandle);
    if (error.code != heif_error_Ok)
        return heifFailure(error, file, format);
    const std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handle(rawHandle,
                                                                                          heif_image_handle_release);

    // The handle's size, turned or not, has the picture's number of pixels.
    const QSize upright(heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get()));
    // The codec's planes and the interleaved copy are in memory at once while it is decoded.
    if (!fitsInMemoryBudget(upright, 8))
        return tooLarge(format.name, upright);

    // A small picture asked for (the filmstrip's) is the file's own thumbnail where that is large enough: a
    // fraction of the picture's decode, which HEVC cannot do at a reduced size.
    const std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> thumbnail(
        coveringThumbnail(handle.get(), upright, request), heif_image_handle_release);
    heif_image_handle* source = thumbnail ? thumbnail.get() : handle.get();

    const bool alpha = heif_image_handle_has_alpha_channel(source);
    const std::unique_ptr<heif_decoding_options, decltype(&heif_decoding_options_free)> options(
        heif_decoding_options_alloc(), heif_decoding_options_free);
    options->convert_hdr_to_8bit = 1;
    heif_image* rawImage = nullptr;
    // Four bytes a pixel even without alpha: Qt scales RGBX as it is, where three-byte RGB is converted first.
    error = heif_decode_image(source, &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, options.get());
    if (error.code != heif_error_Ok)
        return heifFailure(error, file, format, upright);
    const std::unique_ptr<heif_image, decltype(&heif_image_release)> image(rawImage, heif_image_release);

    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const QSize decoded(heif_image_get_width(image.get(), heif_channel_interleaved),
                        heif_image_get_height(image.get(), heif_channel_interleaved));
    if (!pixels || decoded.isEmpty())
        return failedLoad(PictureProblem::Damaged, format.name, upright);
    // Wraps libheif's pixels without a copy; the scaled or copied picture below owns its own.
    const QImage wrapped(pixels, decoded.width(), decoded.height(), stride,
                         alpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
    const QSize output = thumbnail ? request.outputSize(upright) : request.outputSize(decoded);
    PictureLoad load;
    load.format = format.name;
    load.fullSize = thumbnail ? upright : decoded;
    load.image =
        output == decoded ? wrapped.copy() : wrapped.scaled(output, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    load.image.convertTo(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return load;
}
