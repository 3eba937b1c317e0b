#include "pictures/picture_loader.h"

#include "filesystem/paths.h"
#include "pictures/jpeg_region.h"
#include "pictures/picture_decoders.h"
#include "pictures/picture_decoding.h"
#include "pictures/picture_formats.h"
#include "pictures/picture_signature.h"
#include "pictures/qt_image_decoder.h"

#include <QFile>
#include <QImageReader>
#include <QStringDecoder>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
PictureLoad unreadable(int error) {
    return unreadableLoad(QString::fromLocal8Bit(std::strerror(error)));
}

/// Whether the first bytes of a file read as text: UTF-8 (a character cut off at the end of `head` included)
/// with no control character but tab, line and page breaks. A text file is a file of another type whatever
/// its name, while bytes in no format at all under a picture's name are a damaged picture.
bool looksLikeText(QByteArrayView head) {
    for (const char c : head) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f') || byte == 0x7F)
            return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(head);
    return !utf8.hasError() && !text.isEmpty();
}

/// A picture of the module's formats when the module cannot be used (not installed, or of another version): named,
/// with what would decode it.
PictureLoad decoderMissing(PictureSignature signature) {
    const PictureFormat* format = pictureFormatFor(signature);
    const bool otherVersion = decoderModuleState() == DecoderModuleState::OtherVersion;
    PictureLoad load = failedLoad(
        otherVersion ? PictureProblem::DecoderOfAnotherVersion : PictureProblem::DecoderMissing, format->name);
    load.decoder = format->decoder;
    return load;
}

void raiseQtAllocationLimit() {
    // Qt refuses to allocate a picture above 128 MB by default, which an 8000 × 6000 BMP already is; the limit
    // becomes what this machine can hold, checked before each decode (see fitsInMemoryBudget()).
    static const bool raised = [] {
        QImageReader::setAllocationLimit(int(std::min<qint64>(pictureMemoryBudget() >> 20, INT_MAX)));
        return true;
    }();
    Q_UNUSED(raised);
}
} // namespace

PictureLoad loadPicture(const QString& path, QSize target, PictureFit fit) {
    // Opened without blocking and checked to be a regular file before anything reads it: a pipe or a device
    // put in the picture's place would otherwise hang the window.
    const int fd = ::open(encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return unreadable(errno);
    return loadPictureFrom(fd, path, target, fit);
}

namespace {
/// The part `region` says of a whole picture loaded at full size.
PictureLoad cutToRegion(PictureLoad load, const PictureRegion& region) {
    if (!load.ok() || load.image.isNull())
        return load;
    // The picture's own size is the one the part is taken from (a RAW decoded from its sensor may differ from
    // what its header says by a few pixels).
    load.fullSize = load.image.size();
    load.region = region.rectIn(load.fullSize);
    load.image = scaledImage(load.image.copy(load.region), region.decodedSize(load.region));
    return load;
}
} // namespace

PictureLoad loadPictureFrom(int fd, const QString& path, QSize target, PictureFit fit, const PictureRegion& region) {
    if (!region.isNull()) {
        // A part at full resolution is asked with no target; a JPEG decodes only the part, anything else whole.
        QFile file;
        if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
            ::close(fd);
            return unreadable(EBADF);
        }
        struct stat st {};
        const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        if (regular && pictureSignature(file.read(PictureSignatureBytes)) == PictureSignature::Jpeg) {
            if (std::optional<PictureLoad> part = decodeJpegRegion(file, region)) {
                file.close();
                ::close(fd);
                return *part;
            }
        }
        file.close();
        if (::lseek(fd, 0, SEEK_SET) != 0) {
            const int error = errno;
            ::close(fd);
            return unreadable(error);
        }
        return cutToRegion(loadPictureFrom(fd, path, QSize(), fit), region);
    }
    raiseQtAllocationLimit();
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return unreadable(error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return unreadable(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return unreadable(EBADF);
    }
    const QByteArray head = file.read(PictureSignatureBytes);
    if (head.isEmpty() && file.error() != QFileDevice::NoError)
        return unreadableLoad(file.errorString());
    if (head.isEmpty())
        return failedLoad(PictureProblem::Empty);

    const PictureRequest request{target, fit};
    const PictureSignature signature = pictureSignature(head);
    switch (signature) {
    case PictureSignature::Heic:
    case PictureSignature::Avif:
    case PictureSignature::Heif:
        if (const PictureDecoders* d = pictureDecoders())
            return d->decodeHeif(file, signature, request);
        return decoderMissing(signature);
    case PictureSignature::JpegXl:
        if (const PictureDecoders* d = pictureDecoders())
            return d->decodeJxl(file, request);
        return decoderMissing(signature);
    case PictureSignature::CameraRaw:
        if (const PictureDecoders* d = pictureDecoders()) {
            if (std::optional<PictureLoad> raw = d->decodeRaw(file, request))
                return *raw;
            return failedLoad(PictureProblem::Damaged, pictureFormatFor(signature)->name);
        }
        return decoderMissing(signature);
    case PictureSignature::Tiff:
        // CR2, NEF, ARW, DNG, PEF and SRW files are TIFF files too, whose first picture is often a small
        // thumbnail: LibRaw has the first look, and an ordinary TIFF goes on to Qt.
        if (const PictureDecoders* d = pictureDecoders())
            if (std::optional<PictureLoad> raw = d->decodeRaw(file, request))
                return *raw;
        break;
    default:
        break;
    }
    PictureLoad load = decodeWithQt(file, signature, request);
    if (load.problem == PictureProblem::UnknownFormat && !looksLikeText(head)) {
        // The content is in no format, but the name says which one it should be in.
        if (const PictureFormat* named = pictureFormatNamedBy(path))
            return failedLoad(PictureProblem::Damaged, named->name);
    }
    return load;
}
