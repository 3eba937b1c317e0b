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
    // What is English in a format's name and its decoder's is marked for the window, which shows it translated;
    // the names of formats and libraries stay as they are.
    formats.append({QStringLiteral("JPEG"),
                    {QStringLiteral("jpg"), QStringLiteral("jpeg")},
                    QStringLiteral(QT_TRANSLATE_NOOP("PictureFormats", "Qt's JPEG image plugin")),
                    qtReads(qt, "jpeg")});
    formats.append({QStringLiteral("PNG"),
                    {QStringLiteral("png")},
                    QStringLiteral(QT_TRANSLATE_NOOP("PictureFormats", "Qt's PNG support")),
                    qtReads(qt, "png")});
    formats.append({QStringLiteral("GIF"),
                    {QStringLiteral("gif")},
                    QStringLiteral(QT_TRANSLATE_NOOP("PictureFormats", "Qt's GIF image plugin")),
                    qtReads(qt, "gif")});
    formats.append({QStringLiteral("BMP"),
                    {QStringLiteral("bmp")},
                    QStringLiteral(QT_TRANSLATE_NOOP("PictureFormats", "Qt's BMP support")),
                    qtReads(qt, "bmp")});
    formats.append({QStringLiteral("ICO"),
                    {QStringLiteral("ico")},
                    QStringLiteral(QT_TRANSLATE_NOOP("PictureFormats", "Qt's ICO image plugin")),
                    qtReads(qt, "ico")});
    formats.append(
        {QStringLiteral("WebP"),
         {QStringLiteral("webp")},
         QStringLiteral(QT_TRANSLATE_NOOP("PictureFormats", "Qt's WebP image plugin, from qt6-image-formats-plugins")),
         qtReads(qt, "webp")});
    formats.append(
        {QStringLiteral("TIFF"),
         {QStringLiteral("tif"), QStringLiteral("tiff")},
         QStringLiteral(QT_TRANSLATE_NOOP("PictureFormats", "Qt's TIFF image plugin, from qt6-image-formats-plugins")),
         qtReads(qt, "tiff")});
    formats.append({QStringLiteral("HEIC"),
                    {QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("hif")},
                    QStringLiteral(QT_TRANSLATE_NOOP("PictureFormats", "libheif with an HEVC decoder")),
                    decoderModuleAvailable()});
    formats.append({QStringLiteral("AVIF"),
                    {QStringLiteral("avif")},
                    QStringLiteral(QT_TRANSLATE_NOOP("PictureFormats", "libheif with an AV1 decoder")),
                    decoderModuleAvailable()});
    formats.append(
        {QStringLiteral("JPEG XL"), {QStringLiteral("jxl")}, QStringLiteral("libjxl"), decoderModuleAvailable()});
    formats.append({QStringLiteral(QT_TRANSLATE_NOOP("PictureFormats", "camera RAW")),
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
