#include "bench_dates.h"

#include "bench_window.h"

#include "browsing/date_fixtures.h"
#include "filesystem/paths.h"
#include "main_window/file_list.h"
#include "main_window/main_window.h"
#include "pictures/picture_decoders.h"
#include "support/widgets.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {
const Scenario dateOrder10k = scenarioNamed("date_order_10k");
const Scenario dateOrder10kStall = scenarioNamed("date_order_10k_stall");
constexpr int Pictures = 10000;
const QString TemplateDate = QStringLiteral("2020:01:01 00:00:00");

/// A small JPEG as a camera writes one: its EXIF block (a date taken and its sub-seconds) first.
QByteArray datedJpeg() {
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 85);
    const QByteArray exif = QByteArray("Exif\0\0", 6) + exifWithDate(TemplateDate, QStringLiteral("987"));
    QByteArray segment = QByteArrayLiteral("\xFF\xE1");
    segment.append(char((exif.size() + 2) >> 8)).append(char((exif.size() + 2) & 0xFF)).append(exif);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

/// The folder of 10,000 dated JPEGs, their dates in another order than their names; empty with `error` set.
QString datedFolder(const QString& root, QString& error) {
    const QString folder = QDir(root).filePath(QStringLiteral("dated"));
    if (QDir(folder).exists())
        return folder;
    const QByteArray jpeg = datedJpeg();
    const qsizetype at = jpeg.indexOf(TemplateDate.toLatin1());
    const qsizetype subAt = jpeg.indexOf(QByteArrayLiteral("987\0"));
    if (!QDir().mkpath(folder) || at < 0 || subAt < 0) {
        error = QStringLiteral("cannot make the dated pictures");
        return QString();
    }
    const QDateTime start(QDate(2020, 1, 1), QTime(0, 0));
    for (int i = 0; i < Pictures; ++i) {
        QByteArray bytes = jpeg;
        // 7919 is prime to the count: each picture another second, in an order unlike the names'.
        const QByteArray taken =
            start.addSecs(qint64(i) * 7919 % Pictures).toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toLatin1();
        bytes.replace(at, taken.size(), taken);
        bytes.replace(subAt, 3, QByteArray::number(i % 1000).rightJustified(3, '0'));
        QFile file(QDir(folder).filePath(QStringLiteral("IMG_%1.JPG").arg(i, 5, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            error = QStringLiteral("cannot write ") + file.fileName();
            return QString();
        }
    }
    return folder;
}

/// Order by Date Taken in a window new on the folder (so no date is known yet), until the list has settled:
/// how long it took, or with `stall` the longest the window's thread did not answer meanwhile.
std::optional<double> orderByDate(const SortingBenchContext& context, const QString& folder, bool stall,
                                  QString& error) {
    WindowUnderTest window(context.program, folder);
    if (!window.ready()) {
        error = window.error();
        return std::nullopt;
    }
    MainWindow& mainWindow = window.mainWindow();
    FileList* list = fileList(&mainWindow);
    bool settled = false;
    const QMetaObject::Connection heard =
        QObject::connect(list, &FileList::dateOrderSettled, [&settled] { settled = true; });
    // A timer that should fire every 5 ms: how late it comes is how long the thread did not answer.
    QElapsedTimer clock;
    double expected = 5, worst = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const double now = double(clock.nsecsElapsed()) / 1e6;
        worst = std::max(worst, now - expected);
        expected = now + 5;
    });
    clock.start();
    ticks.start(5);
    widget<QAction>(&mainWindow, "orderByDateAction")->trigger();
    QDeadlineTimer deadline(120000);
    while (!settled && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double took = double(clock.nsecsElapsed()) / 1e6;
    ticks.stop();
    QObject::disconnect(heard);
    if (!settled || list->count() != Pictures || list->fileName(0) != QStringLiteral("IMG_00000.JPG") ||
        list->fileName(1) == QStringLiteral("IMG_00001.JPG")) {
        error = QStringLiteral("the list did not settle into the order taken");
        return std::nullopt;
    }
    return stall ? worst : took;
}

/// Each picture's EXIF block read with Exiv2 on this thread, as the helpers read it: the file opened, its first
/// 64 KB read, the date taken parsed.
std::optional<double> readEachWithExiv2(const QString& folder, QString& error) {
    const PictureDecoders* decoders = pictureDecoders();
    if (!decoders) {
        error = QStringLiteral("the decoder module is not there");
        return std::nullopt;
    }
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    QElapsedTimer clock;
    clock.start();
    std::vector<unsigned char> head(64 * 1024);
    int dated = 0;
    for (const QString& name : names) {
        const int fd = ::open(encodeName(joinPath(folder, name)).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        const ssize_t got = ::pread(fd, head.data(), head.size(), 0);
        ::close(fd);
        if (got > 0 && decoders->readExifDate(head.data(), qsizetype(got)))
            ++dated;
    }
    const double took = double(clock.nsecsElapsed()) / 1e6;
    if (dated != Pictures) {
        error = QStringLiteral("Exiv2 read %1 dates of %2").arg(dated).arg(Pictures);
        return std::nullopt;
    }
    return took;
}
} // namespace

void runDateScenarios(const SortingBenchContext& context) {
    if (!context.wanted(dateOrder10k) && !context.wanted(dateOrder10kStall))
        return;
    QString error;
    const QString folder = datedFolder(context.root, error);
    for (const Scenario& s : {dateOrder10k, dateOrder10kStall}) {
        if (!context.wanted(s))
            continue;
        if (folder.isEmpty()) {
            context.record(unavailable(s, error));
            continue;
        }
        const bool stall = s.key == dateOrder10kStall.key;
        const Run measured = [&](QString& why) { return orderByDate(context, folder, stall, why); };
        const Run baseline = stall ? Run([](QString&) -> std::optional<double> { return 50.0; })
                                   : Run([&](QString& why) { return readEachWithExiv2(folder, why); });
        context.record(context.pairs(s, measured, baseline));
    }
}
