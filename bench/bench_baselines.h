#pragma once

#include <QImage>
#include <QLocale>
#include <QSize>
#include <QString>
#include <QStringList>

/// Decodes a JPEG file through libjpeg at 1/8 of its size (the DCT scaling that needs no full-size pixels),
/// reading it from disk: the least work that gives a preview-sized picture. The decoded size, or an empty size
/// when the file could not be decoded.
QSize decodeJpegEighth(const QString& path);

/// Decodes a JPEG through libjpeg at the smallest of its DCT scalings (n/8 of its size, n from 1 to 16) that
/// still gives at least `cover` pixels each way: the least work that gives a picture for a view that shows it at
/// `cover`. From a file or from bytes in memory; a null picture when it could not be decoded.
QImage decodeJpegCovering(const QString& path, QSize cover);
QImage decodeJpegCovering(const QByteArray& data, QSize cover);

/// The language whose collation the benchmark orders names by, in the program and in the baselines alike: a
/// real collation whatever the machine's locale (the C locale has none).
inline QLocale benchCollation() {
    return QLocale(QLocale::German, QLocale::Germany);
}

/// Lists a folder with readdir: the regular, non-hidden files whose names match one of the ";"-separated
/// wildcards without regard to case, sorted as the file list sorts them. The least work a file list can do.
QStringList listFolderBaseline(const QString& folder, const QString& patterns);
/// The same for a folder and its subfolders, each folder read once: a folder's files as above, then each
/// subfolder (not a link, not hidden) in that order with its own before the next, named relative to `root`.
QStringList listTreeBaseline(const QString& root, const QString& patterns);

/// libjpeg's version, for the report.
QString libjpegVersion();
