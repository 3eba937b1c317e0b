#pragma once

// Pictures with the date they were taken in their EXIF, made at run time: Qt writes the picture, Exiv2 its date.

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QString>

/// An EXIF block (its TIFF structure) holding DateTimeOriginal `taken` ("2021:03:04 05:06:07") and, when not
/// empty, SubSecTimeOriginal `subSeconds`.
QByteArray exifWithDate(const QString& taken, const QString& subSeconds = {});

/// Writes a small picture in `format` ("jpg", "tif") of one colour to `path`, and into it with Exiv2 the date
/// taken as exifWithDate() holds it, unless `taken` is empty. False when either failed.
bool writePictureTaken(const QString& path, const char* format, const QString& taken, const QString& subSeconds = {},
                       const QColor& colour = QColor(40, 120, 200));

/// A TIFF structure (no pixels) whose first directory, pointing to its EXIF directory with DateTimeOriginal
/// `taken`, starts at `offset` (at least 8): a date that far into the file, as some RAW formats keep it.
QByteArray tiffWithDateAt(quint32 offset, const QString& taken);

/// Sets the modification time of `path`.
bool setModified(const QString& path, const QDateTime& when);
