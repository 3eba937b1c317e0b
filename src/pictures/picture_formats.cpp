#include "pictures/picture_formats.h"

#include "pictures/decoder_files.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>

namespace {
/// The image formats Qt reads here: PNG and BMP are built in, the others come from plugins, found as files in
/// Qt's plugin folders. Only looked for, not loaded: QImageReader::supportedImageFormats() would load every
/// plugin there is, which costs the window's start a few milliseconds for formats it may never meet.
QList<QByteArray> qtImageFormats() {
    QList<QByteArray> formats{"png", "bmp"};
    const std::pair<const char*, const char*> plugins[] = {{"jpeg", "libqjpeg.so"},
                                                           {"gif", "libqgif.so"},
                                                           {"ico", "libqico.so"},
                                                           {"webp", "libqwebp.so"},
                                                           {"tiff", "libqtiff.so"}};
    for (const auto& [format, file] : plugins) {
        for (const QString& folder : QCoreApplication::libraryPaths()) {
            if (QFileInfo::exists(folder + QStringLiteral("/imageformats/") + QLatin1String(file))) {
                formats << format;
                break;
            }
        }
    }
    return formats;
}

bool qtReads(const QList<QByteArray>& formats, const char* format) {
    return formats.contains(QByteArray(format));
}

/// Whether the decoder module is there. It is only looked for, not opened (that is the point of the module):
/// whether its libheif has a codec, and whether it is of this version, is said when a picture needs it.
bool decoderModuleAvailable() {
    return decoderModuleInstalled();
}

QList<PictureFormat> findFormats() {
    const QList<QByteArray> qt = qtImageFormats();
    QList<PictureFormat> formats;
    formats.append({QStringLiteral("JPEG"),
                    {QStringLiteral("jpg"), QStringLiteral("jpeg")},
                    QStringLiteral("Qt's JPEG image plugin"),
                    qtReads(qt, "jpeg")});
    formats.append(
        {QStringLiteral("PNG"), {QStringLiteral("png")}, QStringLiteral("Qt's PNG support"), qtReads(qt, "png")});
    formats.append(
        {QStringLiteral("GIF"), {QStringLiteral("gif")}, QStringLiteral("Qt's GIF image plugin"), qtReads(qt, "gif")});
    formats.append(
        {QStringLiteral("BMP"), {QStringLiteral("bmp")}, QStringLiteral("Qt's BMP support"), qtReads(qt, "bmp")});
    formats.append(
        {QStringLiteral("ICO"), {QStringLiteral("ico")}, QStringLiteral("Qt's ICO image plugin"), qtReads(qt, "ico")});
    formats.append({QStringLiteral("WebP"),
                    {QStringLiteral("webp")},
                    QStringLiteral("Qt's WebP image plugin, from qt6-image-formats-plugins"),
                    qtReads(qt, "webp")});
    formats.append({QStringLiteral("TIFF"),
                    {QStringLiteral("tif"), QStringLiteral("tiff")},
                    QStringLiteral("Qt's TIFF image plugin, from qt6-image-formats-plugins"),
                    qtReads(qt, "tiff")});
    formats.append({QStringLiteral("HEIC"),
                    {QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("hif")},
                    QStringLiteral("libheif with an HEVC decoder"),
                    decoderModuleAvailable()});
    formats.append({QStringLiteral("AVIF"),
                    {QStringLiteral("avif")},
                    QStringLiteral("libheif with an AV1 decoder"),
                    decoderModuleAvailable()});
    formats.append(
        {QStringLiteral("JPEG XL"), {QStringLiteral("jxl")}, QStringLiteral("libjxl"), decoderModuleAvailable()});
    formats.append({QStringLiteral("camera RAW"),
                    {QStringLiteral("cr2"), QStringLiteral("cr3"), QStringLiteral("nef"), QStringLiteral("arw"),
                     QStringLiteral("dng"), QStringLiteral("raf"), QStringLiteral("orf"), QStringLiteral("rw2"),
                     QStringLiteral("pef"), QStringLiteral("srw")},
                    QStringLiteral("LibRaw"),
                    decoderModuleAvailable()});
    // A HEIF file that names no codec in its brands: libheif says whether it has one when it tries.
    formats.append({QStringLiteral("HEIF"), {}, QStringLiteral("libheif"), decoderModuleAvailable()});
    return formats;
}

const PictureFormat* formatNamed(const QString& name) {
    for (const PictureFormat& format : pictureFormats()) {
        if (format.name == name)
            return &format;
    }
    return nullptr;
}

QString extensionList(const QStringList& extensions) {
    QStringList dotted;
    for (const QString& extension : extensions)
        dotted << u'.' + extension;
    if (dotted.size() < 2)
        return dotted.join(QString());
    const QString last = dotted.takeLast();
    return dotted.join(QStringLiteral("; ")) + QStringLiteral("; or ") + last;
}
} // namespace

const QList<PictureFormat>& pictureFormats() {
    static const QList<PictureFormat> formats = findFormats();
    return formats;
}

const PictureFormat* pictureFormatFor(PictureSignature signature) {
    switch (signature) {
    case PictureSignature::Unknown:
        return nullptr;
    case PictureSignature::Jpeg:
        return formatNamed(QStringLiteral("JPEG"));
    case PictureSignature::Png:
        return formatNamed(QStringLiteral("PNG"));
    case PictureSignature::Gif:
        return formatNamed(QStringLiteral("GIF"));
    case PictureSignature::Bmp:
        return formatNamed(QStringLiteral("BMP"));
    case PictureSignature::Ico:
        return formatNamed(QStringLiteral("ICO"));
    case PictureSignature::WebP:
        return formatNamed(QStringLiteral("WebP"));
    case PictureSignature::Tiff:
        return formatNamed(QStringLiteral("TIFF"));
    case PictureSignature::Heic:
        return formatNamed(QStringLiteral("HEIC"));
    case PictureSignature::Avif:
        return formatNamed(QStringLiteral("AVIF"));
    case PictureSignature::Heif:
        return formatNamed(QStringLiteral("HEIF"));
    case PictureSignature::JpegXl:
        return formatNamed(QStringLiteral("JPEG XL"));
    case PictureSignature::CameraRaw:
        return formatNamed(QStringLiteral("camera RAW"));
    }
    return nullptr;
}

const PictureFormat* pictureFormatNamedBy(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0 || fileName.indexOf(u'/', dot) >= 0)
        return nullptr;
    const QString extension = fileName.mid(dot + 1).toLower();
    for (const PictureFormat& format : pictureFormats()) {
        if (format.extensions.contains(extension))
            return &format;
    }
    return nullptr;
}

QStringList shownExtensions() {
    QStringList extensions;
    for (const PictureFormat& format : pictureFormats()) {
        if (!format.available)
            continue;
        for (const QString& extension : format.extensions) {
            if (!extensions.contains(extension))
                extensions << extension;
        }
    }
    return extensions;
}

QString defaultFilePattern() {
    // The preset the program has always had comes first, exactly as it read, whatever is installed; its "*bmp"
    // has no dot and lists every name that ends in bmp. The other extensions shown follow it.
    const QStringList presetExtensions{QStringLiteral("jpg"), QStringLiteral("bmp"), QStringLiteral("ico"),
                                       QStringLiteral("gif")};
    QStringList patterns{QStringLiteral("*.jpg;*bmp;*.ico;*.gif")};
    for (const QString& extension : shownExtensions())
        if (!presetExtensions.contains(extension))
            patterns << QStringLiteral("*.") + extension;
    return patterns.join(u';');
}

QString unsupportedFileMessage() {
    return QStringLiteral("This file type is not supported. Please select a file with the extension ") +
           extensionList(shownExtensions()) + u'.';
}

QString pictureFailureMessage(const PictureLoad& load, const QString& fileName) {
    if (load.failure == PictureFailure::None)
        return QString();
    if (load.failure == PictureFailure::Changed)
        return QStringLiteral("The file changed while it was opened.");
    if (load.failure == PictureFailure::Unreadable) {
        if (load.errorText.isEmpty())
            return QStringLiteral("The file could not be read.");
        return QStringLiteral("The file could not be read: ") + load.errorText + u'.';
    }
    switch (load.problem) {
    case PictureProblem::Empty:
        return QStringLiteral("This file is empty: it holds no picture.");
    case PictureProblem::Damaged:
        return QStringLiteral("This ") + load.format + QStringLiteral(" picture is damaged and cannot be shown.");
    case PictureProblem::DecoderMissing:
        return QStringLiteral("This picture is in the ") + load.format + QStringLiteral(" format, but its decoder (") +
               load.decoder + QStringLiteral(") is not installed.");
    case PictureProblem::DecoderOfAnotherVersion:
        return QStringLiteral("This picture is in the ") + load.format +
               QStringLiteral(" format, but its decoder module is from another version of Pictosort.");
    case PictureProblem::TooLarge:
        return (fileName.isEmpty() ? QStringLiteral("This picture") : fileName) +
               QStringLiteral(" cannot be shown: it needs more memory than a picture may take.");
    case PictureProblem::TooSlow:
        return (fileName.isEmpty() ? QStringLiteral("This picture") : fileName) +
               QStringLiteral(" cannot be shown: its decoding would take too long.");
    case PictureProblem::TimedOut:
        return (fileName.isEmpty() ? QStringLiteral("This picture") : fileName) +
               QStringLiteral(" cannot be shown: its decoding took too long.");
    case PictureProblem::DecoderFailed:
        return (fileName.isEmpty() ? QStringLiteral("This picture") : fileName) +
               QStringLiteral(" cannot be shown: the decoder failed.");
    case PictureProblem::None:
    case PictureProblem::UnknownFormat:
        break;
    }
    return unsupportedFileMessage();
}
