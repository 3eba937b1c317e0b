#include "pictures/date_taken.h"

#include <QTest>
#include <ctime>
#include <thread>

namespace {
/// The time zone `zone` for the C library and Qt until the end of the scope, then the one before.
class TimeZone {
public:
    explicit TimeZone(const QByteArray& zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_was(qgetenv("TZ")) {
        qputenv("TZ", zone);
        ::tzset();
    }
    ~TimeZone() {
        if (m_had)
            qputenv("TZ", m_was);
        else
            qunsetenv("TZ");
        ::tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    bool m_had;
    QByteArray m_was;
};

/// The EXIF date text of `date` at `time`.
ExifDateText exifText(QDate date, QTime time) {
    ExifDateText text;
    text.dateTime = QDateTime(date, time, Qt::UTC).toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toLatin1();
    return text;
}
} // namespace

class TestDateTaken : public QObject {
    Q_OBJECT
private slots:
    void localTimesAroundAChangeOfOffset_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("day");
        // An hour forward and back at 02:00 and 03:00.
        QTest::newRow("Berlin, spring") << QByteArray("Europe/Berlin") << QDate(2021, 3, 28);
        QTest::newRow("Berlin, autumn") << QByteArray("Europe/Berlin") << QDate(2021, 10, 31);
        // Half an hour back and forward, in the middle of an hour of the day's other half-hours.
        QTest::newRow("Lord Howe, autumn") << QByteArray("Australia/Lord_Howe") << QDate(2021, 4, 4);
        QTest::newRow("Lord Howe, spring") << QByteArray("Australia/Lord_Howe") << QDate(2021, 10, 3);
        // At midnight, so the hour with the change begins another day.
        QTest::newRow("São Paulo, spring") << QByteArray("America/Sao_Paulo") << QDate(2018, 11, 4);
        QTest::newRow("São Paulo, autumn") << QByteArray("America/Sao_Paulo") << QDate(2018, 2, 17);
    }

    void localTimesAroundAChangeOfOffset() {
        // The date taken of an EXIF time is the local time it reads, as QDateTime has it, also in the hours around
        // a change of the zone's offset, whatever the reader remembered of the hours it converted before.
        QFETCH(QByteArray, zone);
        QFETCH(QDate, day);
        const TimeZone inZone(zone);
        const auto offsetAt = [](QDate date, QTime time) {
            return QDateTime(date, time, Qt::LocalTime).offsetFromUtc();
        };
        // The zone is in force here: its offset changes in the day.
        QVERIFY(offsetAt(day, QTime(0, 0)) != offsetAt(day.addDays(1), QTime(0, 0)) ||
                offsetAt(day.addDays(-1), QTime(12, 0)) != offsetAt(day, QTime(12, 0)));
        QStringList wrong;
        int compared = 0;
        // On a thread of its own, which has remembered nothing of another zone's hours; from the evening before
        // to the morning after, in steps of 7 min 13 s, so the times fall on ever different minutes and seconds.
        std::thread([&] {
            const QDateTime from(day.addDays(-1), QTime(20, 0), Qt::UTC);
            for (qint64 seconds = 0; seconds < 36 * 3600; seconds += 7 * 60 + 13) {
                const QDateTime at = from.addSecs(seconds);
                const std::optional<DateTaken> taken = dateTakenFromExif(exifText(at.date(), at.time()));
                const qint64 expected = QDateTime(at.date(), at.time(), Qt::LocalTime).toMSecsSinceEpoch() * 1000;
                ++compared;
                if (!taken || taken->microseconds != expected)
                    wrong.append(at.toString(Qt::ISODate));
            }
        }).join();
        QCOMPARE(compared, 36 * 3600 / (7 * 60 + 13) + 1);
        QCOMPARE(wrong, QStringList());
    }
};

QTEST_GUILESS_MAIN(TestDateTaken)
#include "tst_date_taken.moc"
