#include "pictures/decoders/exif_date.h"

#include "pictures/picture_signature.h"

#include <cstring>
#include <exception>
#include <libheif/heif.h>
#include <memory>
#include <vector>

// Exiv2 0.27 hands its images out as std::auto_ptr, which C++17 deprecated.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace {
/// The TIFF structure of a JPEG's EXIF block (APP1, "Exif\0\0"), found by walking the markers before the picture
/// data: a view into `data`, or null. Exiv2 is then handed only that block, never the rest of the file.
const unsigned char* jpegExifBlock(const unsigned char* data, qsizetype size, qsizetype* blockSize) {
    qsizetype at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF)
            return nullptr;
        const unsigned char marker = data[at + 1];
        // Fill bytes, and the markers that carry no length.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        // The start of the picture data or its end: the EXIF block comes before either.
        if (marker == 0xDA || marker == 0xD9)
            return nullptr;
        const qsizetype length = (qsizetype(data[at + 2]) << 8) | data[at + 3];
        if (length < 2)
            return nullptr;
        const qsizetype body = at + 4;
        const qsizetype bodySize = length - 2;
        if (marker == 0xE1 && bodySize > 6 && body + 6 <= size && std::memcmp(data + body, "Exif\0\0", 6) == 0) {
            *blockSize = std::min(bodySize, size - body) - 6;
            return data + body + 6;
        }
        at = body + bodySize;
    }
    return nullptr;
}

/// The most bytes a HEIF's EXIF block may have: far more than any camera writes.
constexpr size_t MaxHeifExif = 4 << 20;

/// The EXIF block of a HEIF's primary picture, found by libheif (which the program decodes these files with):
/// Exiv2 0.27 misses the block in files whose item locations use a base offset, as libheif writes them. Empty
/// when there is none.
std::vector<unsigned char> heifExifBlock(const unsigned char* data, qsizetype size) {
    heif_init(nullptr);
    const std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(), heif_context_free);
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_read_from_memory_without_copy(context.get(), data, size_t(size), nullptr).code != heif_error_Ok ||
        heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return {};
    const std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handle(rawHandle,
                                                                                          heif_image_handle_release);
    heif_item_id id = 0;
    if (heif_image_handle_get_list_of_metadata_block_IDs(handle.get(), "Exif", &id, 1) != 1)
        return {};
    const size_t blockSize = heif_image_handle_get_metadata_size(handle.get(), id);
    if (blockSize < 8 || blockSize > MaxHeifExif)
        return {};
    std::vector<unsigned char> block(blockSize);
    if (heif_image_handle_get_metadata(handle.get(), id, block.data()).code != heif_error_Ok)
        return {};
    // The block starts with the distance from its fifth byte to the TIFF header.
    const size_t skip = (size_t(block[0]) << 24) | (size_t(block[1]) << 16) | (size_t(block[2]) << 8) | block[3];
    if (skip > blockSize - 8)
        return {};
    block.erase(block.begin(), block.begin() + 4 + qsizetype(skip));
    return block;
}

std::optional<ExifDateText> dateIn(const Exiv2::ExifData& exif) {
    const auto taken = exif.findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"));
    if (taken == exif.end())
        return std::nullopt;
    ExifDateText text;
    text.dateTime = QByteArray::fromStdString(taken->toString());
    const auto subSeconds = exif.findKey(Exiv2::ExifKey("Exif.Photo.SubSecTimeOriginal"));
    if (subSeconds != exif.end())
        text.subSeconds = QByteArray::fromStdString(subSeconds->toString());
    return text;
}

/// Exiv2 writes its warnings and errors to stderr unless told otherwise; a damaged file is no news here.
void quietExiv2() {
    static const bool quiet = [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::enableBMFF(true);
        return true;
    }();
    Q_UNUSED(quiet);
}
} // namespace

std::optional<ExifDateText> readExifDate(const unsigned char* data, qsizetype size) {
    quietExiv2();
    if (size < 4 || size > qsizetype(0x7fffffff))
        return std::nullopt;
    try {
        if (data[0] == 0xFF && data[1] == 0xD8) {
            qsizetype blockSize = 0;
            const unsigned char* block = jpegExifBlock(data, size, &blockSize);
            if (!block || blockSize <= 0)
                return std::nullopt;
            Exiv2::ExifData exif;
            Exiv2::ExifParser::decode(exif, block, uint32_t(blockSize));
            return dateIn(exif);
        }
        const PictureSignature signature =
            pictureSignature(QByteArrayView(data, std::min<qsizetype>(size, PictureSignatureBytes)));
        if (signature == PictureSignature::Heic || signature == PictureSignature::Heif ||
            signature == PictureSignature::Avif) {
            const std::vector<unsigned char> block = heifExifBlock(data, size);
            if (block.empty())
                return std::nullopt;
            Exiv2::ExifData exif;
            Exiv2::ExifParser::decode(exif, block.data(), uint32_t(block.size()));
            return dateIn(exif);
        }
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(data, long(size));
        if (!image.get())
            return std::nullopt;
        image->readMetadata();
        return dateIn(image->exifData());
    } catch (const std::exception&) {
        // Exiv2::AnyError and what the standard library throws for a size from a damaged header alike: no date.
        return std::nullopt;
    }
}
#pragma GCC diagnostic pop
