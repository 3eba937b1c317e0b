#pragma once

#include "pictures/picture_loader.h"
#include "pictures/picture_signature.h"

#include <QList>
#include <QString>
#include <QStringList>

/// One kind of picture the program knows, and whether the decoder it needs is installed.
struct PictureFormat {
    /// As the user is told it, in English: "JPEG", "HEIC", "camera RAW" (translated in the context
    /// "PictureFormats").
    QString name;
    /// The file name extensions it is shown for, lower case, without the dot.
    QStringList extensions;
    /// What decodes it, as the user is told when it is missing, in English: "Qt's WebP image plugin", "libheif
    /// with ..." (translated in the context "PictureFormats").
    QString decoder;
    /// Whether that decoder is installed in this process.
    bool available = false;
};

/// Every format the program knows, installed or not, in the order the program lists them. Found out once per
/// process (Qt's plugins, libheif's codecs); call it after the application object exists.
const QList<PictureFormat>& pictureFormats();

/// The format that a file with `signature` is in, or nullptr for PictureSignature::Unknown.
const PictureFormat* pictureFormatFor(PictureSignature signature);

/// The format whose extension ends `fileName` ("IMG_0001.JPG" is JPEG, in any case of letters), installed or not;
/// nullptr for a name without such an extension.
const PictureFormat* pictureFormatNamedBy(const QString& fileName);

/// The extensions (lower case, no dot) of every format the program can show here, each once, in order.
QStringList shownExtensions();

/// The file list's default pattern: the preset "*.jpg;*bmp;*.ico;*.gif", then every other extension shown, as
/// "...;*.jpeg;*.png;...". The list matches names without regard to case, so "IMG_0001.JPG" and "photo.Heic"
/// are listed too.
QString defaultFilePattern();
