#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

/// Why a picture could not be loaded.
enum class PictureFailure {
    None,
    /// The file opened, but its content cannot be shown; PictureLoad::problem says why (no picture format the
    /// program knows, a damaged picture, a decoder that is not installed, too many pixels).
    NotAPicture,
    /// The file is missing, is not a regular file, or could not be opened or read (errorText says why).
    Unreadable,
    /// The file under the name is no longer the one asked for (loadPictureInHelper() with the identity of the
    /// file shown): nothing of it was read.
    Changed,
};

/// What exactly keeps the content of a file that opened from being shown.
enum class PictureProblem {
    None,
    /// The content is no picture format the program knows.
    UnknownFormat,
    /// The content is a format the program knows (format names it), but it is damaged beyond decoding. Also a
    /// file named as a picture (IMG_0001.JPG) whose bytes are in no format at all and are not text: what a card
    /// holds where a write failed; format is then the one its name gives.
    Damaged,
    /// The content is a format the program knows (format), but its decoder (decoder) is not installed.
    DecoderMissing,
    /// A valid picture with more pixels (fullSize) than this machine's memory can decode.
    TooLarge,
    /// A picture whose decoding would take far longer than any picture should: a progressive JPEG of more
    /// scans than an encoder writes (a real one has about ten; one repeated thousands of times ties the
    /// decoder up for most of a minute).
    TooSlow,
    /// The decoder ran past its time (the decoder helper's limit) and was stopped.
    TimedOut,
    /// The decoder crashed, or was ended by the system for its memory, while it decoded the picture.
    DecoderFailed,
    /// The file holds no bytes at all.
    Empty,
    /// The content is a format of the decoder module (format), whose decoder (decoder) is installed, but the module
    /// installed is of another version of the program: it is not used.
    DecoderOfAnotherVersion,
};

/// How a picture is fitted to the size it is asked for.
enum class PictureFit {
    /// Exactly the size asked for, whatever the picture's proportions.
    Stretch,
    /// The largest size with the picture's own proportions that fits in the size asked for, and never larger
    /// than the picture is stored.
    KeepProportions,
};

/// The part of a picture a view shows at a zoom, and a margin around it: what is decoded at full resolution
/// for the view, so that memory holds about one screen's worth however large the picture is. Given by the view
/// rather than by a rectangle, so it can be asked for a picture whose size is not known yet (the next one,
/// decoded ahead at the same zoom and place).
struct PictureRegion {
    /// The view's size in device pixels; empty for no region (the whole picture).
    QSize view;
    /// Device pixels per picture pixel.
    double scale = 1;
    /// The picture's point at the view's middle, as a fraction of its width and height (upright).
    QPointF centre{0.5, 0.5};
    /// Device pixels beyond the view on each side, so that a short pan needs no new decode.
    int margin = 0;

    bool isNull() const { return view.isEmpty() || scale <= 0; }
    bool operator==(const PictureRegion&) const = default;
    /// The rectangle of a picture of `fullSize` (upright, in its own pixels) that this covers: the view and
    /// its margin around the centre, moved inside the picture where it would reach past an edge, and cut to
    /// the picture. The whole picture when this is null.
    QRect rectIn(QSize fullSize) const;
    /// The size the rectangle `rect` is decoded at: its own at 100 % and above, reduced by the scale below
    /// (at least one pixel each way).
    QSize decodedSize(const QRect& rect) const;
};

/// A decoded picture, or why there is none.
struct PictureLoad {
    QImage image;
    PictureFailure failure = PictureFailure::None;
    /// For NotAPicture: why.
    PictureProblem problem = PictureProblem::None;
    /// The format the content was recognised as ("JPEG", "HEIC", "camera RAW", ...), also when it failed (for a
    /// Damaged file in no format, the one its name gives); empty when the content is not a picture or could not
    /// be read.
    QString format;
    /// For DecoderMissing: what would decode the format ("libheif with an HEVC decoder", ...).
    QString decoder;
    /// The picture's size at full resolution, upright, when the file says it (also for TooLarge).
    QSize fullSize;
    /// For a load of a region: the part of the picture at full size (upright, in its pixels) that the image
    /// shows, at the image's own size (reduced below 100 %): at least what the region asked (a JPEG's whole
    /// blocks, a little more). Empty: the image is the whole picture.
    QRect region;
    /// For Unreadable: the operating system's words.
    QString errorText;

    bool ok() const { return failure == PictureFailure::None; }
};

/// Loads the picture stored in a file. The format is decided by the content, not the name: through Qt's image
/// plugins BMP, GIF's first frame, JPEG, ICO, PNG, WebP and TIFF; through libheif HEIC/HEIF and AVIF; through
/// libjxl JPEG XL; through LibRaw camera RAW files (from their embedded preview when that is at least the size
/// asked for, else from a half-size decode of the sensor data). The picture is turned upright by its
/// orientation (EXIF for JPEG, TIFF and WebP; the HEIF transformations; the RAW file's orientation).
///
/// With a valid `target` the picture is decoded straight to that size (or to the largest size with its
/// proportions within it, with KeepProportions), so that large photos are decoded at a fraction of their full
/// size where the format allows it; an empty `target` decodes at full size. A JPEG or HEIF asked for at a size its
/// EXIF or HEIF thumbnail covers (a strip of small pictures) is that thumbnail, when it has the picture's
/// proportions. Touches no
/// widget and no shared state, so it may run on any thread.
PictureLoad loadPicture(const QString& path, QSize target, PictureFit fit = PictureFit::Stretch);

/// loadPicture() of the file open as `fd` (which it closes), named `path` (whose name gives the format of a
/// file in no format at all).
///
/// With a `region` (and an empty target), only that part of the picture is given (PictureLoad::region says
/// which): a JPEG decodes just those rows and columns (libjpeg-turbo's cropping and skipping); every other
/// format is decoded whole and cut, so the caller still holds only the part.
PictureLoad loadPictureFrom(int fd, const QString& path, QSize target, PictureFit fit = PictureFit::Stretch,
                            const PictureRegion& region = PictureRegion());

/// How many bytes one picture may take while it is decoded: a quarter of the machine's memory (less when the
/// process is limited further), and never above 4 GB, so that the preview and a decode ahead fit together with
/// room to spare. Every decoder checks the size its header gives against it before it decodes a pixel. Qt's
/// own allocation limit is raised to this on the first load.
qint64 pictureMemoryBudget();
