#pragma once

// Small files that attack a decoder, made at run time (in picture_fixtures.cpp) for the decoding and preview
// tests: each would take gigabytes, or most of a minute, if it were decoded.

#include <QByteArray>
#include <QSize>

/// A DNG as dngFile() writes it whose header says its sensor is `size` photosites, with the data of a few.
QByteArray dngAsking(QSize size);

/// A PNG of `size` whose pixels are all zero (one bit a pixel): a few hundred kilobytes for a billion pixels.
QByteArray pngOfZeros(QSize size);

/// A progressive JPEG (as Qt writes it, of markerPicture(size)) whose last scan is repeated `repeats` times.
QByteArray jpegScanBomb(QSize size, int repeats);
