#pragma once

#include "pictures/date_taken.h"
#include "pictures/picture_loader.h"

#include <QString>
#include <QStringList>

/// The sentence for a file whose content is not a picture: "This file type is not supported. Please select a
/// file with the extension .jpg; .jpeg; ...; or .srw.", naming the extensions really shown.
QString unsupportedFileMessage();

/// One sentence saying why `load` has no picture: unsupportedFileMessage() for content in no format the program
/// knows, and its own sentence for an empty file, a damaged picture, a missing decoder (named), a picture too
/// large or too slow to decode (naming the file `fileName`, "IMG_0001.CR2 cannot be shown: it needs more memory
/// than a picture may take.", or "This picture" without one), a file that could not be read (with the system's
/// reason); empty for a picture that loaded.
QString pictureFailureMessage(const PictureLoad& load, const QString& fileName = QString());

/// What the status line says of a picture's date: "Taken 2024-05-01 14:03:22", or "Modified 2024-05-01
/// 14:03:22" when the picture holds no date taken; empty when invalid.
QString dateTakenText(const DateTaken& date);

/// Both forms of dateTakenText() in the user's language, at a time of the widest digits: what the status line
/// needs room for.
QStringList dateTakenTextForms();
