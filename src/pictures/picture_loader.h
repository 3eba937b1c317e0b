#pragma once

#include <QImage>
#include <QSize>
#include <QString>

/// Why a picture could not be loaded.
enum class PictureFailure {
    None,
    /// The file opened, but its content is not a picture the program reads (or is damaged beyond reading).
    NotAPicture,
    /// The file is missing, is not a regular file, or could not be opened or read.
    Unreadable,
};

/// A decoded picture, or why there is none.
struct PictureLoad {
    QImage image;
    PictureFailure failure = PictureFailure::None;
    bool ok() const { return failure == PictureFailure::None; }
};

/// Loads the picture stored in a file. The format is decided by the content, not the name (BMP, GIF's first
/// frame, JPEG, ICO, PNG, WebP, TIFF). The EXIF orientation is applied, so a picture taken upright shows
/// upright. With a valid `target` the picture is decoded straight to the largest size that fits in it with
/// its proportions kept (never larger than it is stored), which lets JPEG decode large photos at a fraction
/// of their size; an empty `target` decodes at full size.
/// Touches no widget and no shared state, so it may run on any thread.
PictureLoad loadPicture(const QString& path, QSize target);
