#pragma once

#include "pictures/decoder_helper.h"

#include <QDateTime>
#include <QString>
#include <optional>

struct stat;

/// When a picture was taken: its EXIF DateTimeOriginal with its SubSecTimeOriginal, or, where the picture holds
/// none, the file's modification time. The EXIF date has no time zone; it is taken as the local time it reads,
/// as the camera's clock showed it.
struct DateTaken {
    enum class Source { None, Exif, Modified };

    Source source = Source::None;
    /// Microseconds since 1970 (UTC), for the order.
    qint64 microseconds = 0;

    bool isValid() const { return source != Source::None; }
    QDateTime dateTime() const;
    bool operator==(const DateTaken&) const = default;
};

/// The date an EXIF DateTimeOriginal ("2024:05:01 14:03:22") and SubSecTimeOriginal ("25" for a quarter second)
/// say; nothing for a text that is no date and time (a camera that was never set writes "0000:00:00 00:00:00").
std::optional<DateTaken> dateTakenFromExif(const ExifDateText& text);

/// The date taken that `text` (read from the file whose stat() is `file`) says, else the file's modification time.
DateTaken dateTakenOf(const std::optional<ExifDateText>& text, const struct stat& file);

/// The date the picture at `path` was taken, its EXIF read in a decoder helper (readExifDateInHelper()) with
/// `priority`; its modification time when it holds none, or when the helper failed on it; invalid when the file
/// is not there.
DateTaken readDateTaken(const QString& path, DecodePriority priority);
