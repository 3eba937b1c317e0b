#include "pictures/date_taken.h"

#include "filesystem/paths.h"

#include <QHash>
#include <QRegularExpression>
#include <limits>
#include <sys/stat.h>

QDateTime DateTaken::dateTime() const {
    return isValid() ? QDateTime::fromMSecsSinceEpoch(microseconds / 1000) : QDateTime();
}

namespace {
/// The milliseconds since 1970 of `date` at `time` read as UTC: plain arithmetic.
qint64 asUtcMsecs(QDate date, QTime time) {
    constexpr qint64 JulianDayOf1970 = 2440588;
    return (date.toJulianDay() - JulianDayOf1970) * 86400000 + time.msecsSinceStartOfDay();
}

/// The milliseconds since 1970 of the local `date` at `time`, as QDateTime says. Qt converts a local time under a
/// lock of its own (and the C library's), so threads that convert thousands of dates would take turns at it; the
/// offset from UTC is remembered instead for each local hour that begins and ends with the same offset, which has
/// no change of offset within it, and only the times in an hour with a change are converted by Qt each.
qint64 localMsecs(QDate date, QTime time) {
    constexpr qint64 Changes = std::numeric_limits<qint64>::min();
    thread_local QHash<qint64, qint64> offsets;
    const qint64 hour = date.toJulianDay() * 24 + time.hour();
    auto known = offsets.constFind(hour);
    if (known == offsets.cend()) {
        if (offsets.size() >= 100000)
            offsets.clear();
        const QTime start(time.hour(), 0);
        const QDateTime next = QDateTime(date, start, Qt::UTC).addSecs(3600);
        const qint64 atStart = QDateTime(date, start, Qt::LocalTime).toMSecsSinceEpoch() - asUtcMsecs(date, start);
        const qint64 atEnd = QDateTime(next.date(), next.time(), Qt::LocalTime).toMSecsSinceEpoch() -
                             asUtcMsecs(next.date(), next.time());
        known = offsets.insert(hour, atStart == atEnd ? atStart : Changes);
    }
    return *known == Changes ? QDateTime(date, time, Qt::LocalTime).toMSecsSinceEpoch()
                             : asUtcMsecs(date, time) + *known;
}
} // namespace

std::optional<DateTaken> dateTakenFromExif(const ExifDateText& text) {
    static const QRegularExpression form(QStringLiteral("^(\\d{4}):(\\d{2}):(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2})"));
    const QRegularExpressionMatch match = form.match(QString::fromLatin1(text.dateTime.trimmed()));
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // The digits of a fraction of a second: "5" is half of one, "025" a fortieth; up to microseconds.
    const QByteArray digits = text.subSeconds.trimmed();
    qint64 fraction = 0;
    int places = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9')
            break;
        if (places < 6) {
            fraction = fraction * 10 + (digit - '0');
            ++places;
        }
    }
    for (; places < 6; ++places)
        fraction *= 10;
    DateTaken taken;
    taken.source = DateTaken::Source::Exif;
    taken.microseconds = localMsecs(date, time) * 1000 + fraction;
    return taken;
}

DateTaken readDateTaken(const QString& path, DecodePriority priority) {
    struct stat file {};
    if (::stat(encodeName(path).constData(), &file) != 0)
        return {};
    return dateTakenOf(S_ISREG(file.st_mode) ? readExifDateInHelper(path, priority) : std::nullopt, file);
}

DateTaken dateTakenOf(const std::optional<ExifDateText>& text, const struct stat& file) {
    if (text)
        if (const std::optional<DateTaken> taken = dateTakenFromExif(*text))
            return *taken;
    DateTaken modified;
    modified.source = DateTaken::Source::Modified;
    modified.microseconds = qint64(file.st_mtim.tv_sec) * 1000000 + file.st_mtim.tv_nsec / 1000;
    return modified;
}
