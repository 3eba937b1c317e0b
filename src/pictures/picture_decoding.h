#pragma once

// What the decoders behind loadPicture() share: the size asked for, turning a picture upright, the memory
// budget and the shape of a failure.

#include "pictures/picture_loader.h"

#include <QImage>
#include <QSize>
#include <QString>

/// The size and fit that loadPicture() was asked for.
struct PictureRequest {
    QSize target;
    PictureFit fit = PictureFit::Stretch;

    /// The size to give a picture whose upright size is `upright`: `upright` itself for an empty target.
    QSize outputSize(QSize upright) const;
};

/// Whether the EXIF orientation `orientation` (1 to 8) turns the picture on its side.
inline bool orientationSwapsSides(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

/// The stored picture turned as the EXIF orientation `orientation` says; anything but 2 to 8 leaves it.
QImage orientedImage(const QImage& stored, int orientation);

/// `image` at `size` (smoothly scaled; unchanged when it already has that size or the size is empty).
QImage scaledImage(const QImage& image, QSize size);

/// Whether a picture of `size` at `bytesPerPixel` fits in pictureMemoryBudget().
bool fitsInMemoryBudget(QSize size, int bytesPerPixel);

/// A load whose content cannot be shown for `problem`, naming the `format` the content was recognised as.
PictureLoad failedLoad(PictureProblem problem, const QString& format = QString(), QSize fullSize = QSize());

/// A load that failed because the picture of `fullSize` does not fit in memory.
inline PictureLoad tooLarge(const QString& format, QSize fullSize) {
    return failedLoad(PictureProblem::TooLarge, format, fullSize);
}

/// A load that failed because the file could not be read, for the reason `errorText`.
PictureLoad unreadableLoad(const QString& errorText, const QString& format = QString());
