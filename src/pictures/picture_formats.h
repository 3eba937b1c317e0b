#pragma once

#include "pictures/picture_loader.h"
#include "pictures/picture_signature.h"

#include <QList>
#include <QString>
#include <QStringList>

/// One kind of picture the program knows, and whether the decoder it needs is installed.
struct PictureFormat {
    /// As the user is told it: "JPEG", "HEIC", "camera RAW".
    QString name;
    /// The file name extensions it is shown for, lower case, without the dot.
    QStringList extensions;
    /// What decodes it, as the user is told when it is missing: "Qt's WebP image plugin", "libheif with ...".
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

/// The sentence for a file whose content is not a picture: "This file type is not supported. Please select a
/// file with the extension .jpg; .jpeg; ...; or .srw.", naming the extensions really shown.
QString unsupportedFileMessage();

/// One sentence saying why `load` has no picture: unsupportedFileMessage() for content in no format the program
/// knows, and its own sentence for an empty file, a damaged picture, a missing decoder (named), a picture too
/// large or too slow to decode (naming the file `fileName`, "IMG_0001.CR2 cannot be shown: it needs more memory
/// than a picture may take.", or "This picture" without one), a file that could not be read (with the system's
/// reason); empty for a picture that loaded.
QString pictureFailureMessage(const PictureLoad& load, const QString& fileName = QString());
