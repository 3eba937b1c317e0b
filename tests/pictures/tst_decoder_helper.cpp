// Decoding in helper processes: a good picture comes back exactly as the process itself decodes it, and a
// decoder that crashes, hangs or tries to open a file ends only its helper, which is replaced.

#include "browsing/date_fixtures.h"
#include "main_window/picture_words.h"
#include "picture_fixtures.h"
#include "pictures/date_taken.h"
#include "pictures/decoder_helper.h"
#include "pictures/picture_formats.h"
#include "pictures/picture_loader.h"
#include "support/test_files.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

#include <poll.h>
#include <unistd.h>

Q_DECLARE_METATYPE(PictureRegion)

namespace {
QString describe(const PictureLoad& load) {
    return QStringLiteral("failure %1, problem %2, format \"%3\", error \"%4\"")
        .arg(int(load.failure))
        .arg(int(load.problem))
        .arg(load.format, load.errorText);
}

/// Sets a helper hook for one test and takes it away again, whatever the test's end.
struct HookFor {
    explicit HookFor(DecoderHelperHook hook) { setDecoderHelperHookForTests(hook); }
    ~HookFor() { setDecoderHelperHookForTests(DecoderHelperHook::None); }
};

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

class TestDecoderHelper : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        return writeFile(path, bytes) ? path : QString();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY2(decoderHelperInstalled(), "the helper is built with the program");
    }

    void goodPicturesAreTheSameThroughTheHelper_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("target");
        const QImage upright = markerPicture(QSize(192, 128));
        QTest::newRow("PNG at preview size") << "a.png" << png(upright) << QSize(64, 48);
        QTest::newRow("PNG at full size") << "a.png" << png(upright) << QSize();
        // Decoded with its palette (QImage::Format_Indexed8), whose colours travel with the pixels.
        QTest::newRow("PNG of a palette at full size")
            << "p.png" << png(upright.convertToFormat(QImage::Format_Indexed8)) << QSize();
        QTest::newRow("JPEG on its side (EXIF 6)")
            << "b.jpg" << jpegWithOrientation(storedForOrientation(upright, 6), 6) << QSize(64, 48);
        QTest::newRow("DNG (LibRaw, in the decoder module)")
            << "c.dng" << dngFile(storedForOrientation(upright, 8), QImage(), 8) << QSize(64, 48);
        QString why;
        QTest::newRow("HEIC on its side (libheif, in the decoder module)")
            << "f.heic" << heifWithOrientation(storedForOrientation(upright, 6), 6, false, &why) << QSize(64, 48);
        QTest::newRow("no picture") << "d.jpg" << QByteArray(4096, '\0') << QSize(64, 48);
    }

    void goodPicturesAreTheSameThroughTheHelper() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, target);
        if (bytes.isEmpty())
            QSKIP("libheif has no HEVC encoder here");
        const QString path = file(name, bytes);
        QVERIFY(!path.isEmpty());
        const PictureLoad here = loadPicture(path, target, PictureFit::KeepProportions);
        const PictureLoad helped = loadPictureInHelper(path, target, PictureFit::KeepProportions);
        QCOMPARE(helped.failure, here.failure);
        QCOMPARE(helped.problem, here.problem);
        QCOMPARE(helped.format, here.format);
        QCOMPARE(helped.fullSize, here.fullSize);
        QCOMPARE(helped.image, here.image);
    }

    void aDecoderThatFailsIsSaidAndReplaced_data() {
        QTest::addColumn<int>("hook");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("message");
        QTest::newRow("crash") << int(DecoderHelperHook::Crash) << int(PictureProblem::DecoderFailed)
                               << "a.png cannot be shown: the decoder failed.";
        QTest::newRow("hang") << int(DecoderHelperHook::Hang) << int(PictureProblem::TimedOut)
                              << "a.png cannot be shown: its decoding took too long.";
        // The three ways a decoder runs out of memory under the helper's limit.
        const QString memory = QStringLiteral("a.png cannot be shown: it needs more memory than a picture may take.");
        QTest::newRow("std::bad_alloc at the limit")
            << int(DecoderHelperHook::TakeTooMuchMemory) << int(PictureProblem::TooLarge) << memory;
        QTest::newRow("malloc() null at the limit, then a crash")
            << int(DecoderHelperHook::CrashWithoutMemory) << int(PictureProblem::TooLarge) << memory;
        QTest::newRow("killed by the kernel for memory")
            << int(DecoderHelperHook::KilledForMemory) << int(PictureProblem::TooLarge) << memory;
        // A helper a hostile file took over is believed no more than the file: pixels it describes falsely are
        // never mapped, so the program reads nothing beyond them.
        const QString failed = QStringLiteral("a.png cannot be shown: the decoder failed.");
        QTest::newRow("rows said to be shorter than the picture")
            << int(DecoderHelperHook::LieAboutRows) << int(PictureProblem::DecoderFailed) << failed;
        QTest::newRow("pixels in a memfd emptied after they were handed over")
            << int(DecoderHelperHook::UnsealedPixels) << int(PictureProblem::DecoderFailed) << failed;
    }

    void aDecoderThatFailsIsSaidAndReplaced() {
        QFETCH(int, hook);
        QFETCH(int, problem);
        QFETCH(QString, message);
        const QString path = file(QStringLiteral("a.png"), png(markerPicture(QSize(40, 30))));
        // Only a hang waits for the limit, cut short here; any other helper answers well within the usual one,
        // its start after the one before ended included, however loaded the machine.
        if (DecoderHelperHook(hook) == DecoderHelperHook::Hang)
            setDecoderHelperTimeLimitForTests(500);
        {
            const HookFor failing{DecoderHelperHook(hook)};
            // More decodes than helpers: each failing one is replaced in turn.
            for (int i = 0; i < decoderHelperCount() + 1; ++i) {
                const PictureLoad load = loadPictureInHelper(path, QSize(), PictureFit::KeepProportions);
                QVERIFY2(load.problem == PictureProblem(problem), qPrintable(describe(load)));
                QCOMPARE(pictureFailureMessage(load, QStringLiteral("a.png")), message);
            }
        }
        setDecoderHelperTimeLimitForTests(DecoderHelperTimeLimitMs);
        for (int i = 0; i < decoderHelperCount() + 1; ++i) {
            const PictureLoad load = loadPictureInHelper(path, QSize(), PictureFit::KeepProportions);
            QVERIFY2(load.ok(), qPrintable(describe(load)));
            QCOMPARE(load.image, loadPicture(path, QSize()).image);
        }
    }

    void helpersCannotOpenFilesNorSignalTheProgram_data() {
        QTest::addColumn<int>("hook");
        QTest::newRow("open a file") << int(DecoderHelperHook::TryToOpen);
        QTest::newRow("signal the program") << int(DecoderHelperHook::TryToSignalTheProgram);
    }

    void helpersCannotOpenFilesNorSignalTheProgram() {
        // The hook crashes a helper that could; the picture comes back only when its filter held.
        QFETCH(int, hook);
        const QString path = file(QStringLiteral("e.png"), png(markerPicture(QSize(40, 30))));
        const HookFor trying{DecoderHelperHook(hook)};
        for (int i = 0; i < decoderHelperCount() + 1; ++i) {
            const PictureLoad load = loadPictureInHelper(path, QSize(), PictureFit::KeepProportions);
            QVERIFY2(load.ok(), qPrintable(describe(load)));
        }
    }

    void onlyTheShownFileIsHandedToAHelper_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("shown");
        QTest::newRow("unchanged") << "none" << true;
        QTest::newRow("another file renamed over it") << "swap" << false;
        QTest::newRow("rewritten with its size and time kept") << "rewrite" << false;
        QTest::newRow("a link to another file put in its place") << "link" << false;
        QTest::newRow("shown through a link, unchanged") << "through link" << true;
        QTest::newRow("shown through a link that now leads elsewhere") << "relink" << false;
    }

    void onlyTheShownFileIsHandedToAHelper() {
        QFETCH(QString, change);
        QFETCH(bool, shown);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("IMG_0001.PNG"));
        const QString other = dir.filePath(QStringLiteral("other.png"));
        const QByteArray red = png(flatPicture(QSize(8, 8)));
        QImage blueImage(8, 8, QImage::Format_RGB32);
        blueImage.fill(Qt::blue);
        const QByteArray blue = png(blueImage);
        QVERIFY(writeFile(other, blue));
        if (change.contains(QLatin1String("link"))) {
            QVERIFY(writeFile(dir.filePath(QStringLiteral("target.png")), red));
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("target.png")), path));
        } else {
            QVERIFY(writeFile(path, red));
        }
        // What the preview believed it showed: the file through its name, as a picture is read.
        const std::optional<FileIdentity> seen = identifyFile(path);
        QVERIFY(seen);

        if (change == QLatin1String("swap")) {
            QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0);
        } else if (change == QLatin1String("rewrite")) {
            QVERIFY(rewriteKeepingSizeAndTime(path, red));
        } else if (change == QLatin1String("link") || change == QLatin1String("relink")) {
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::link(other, path));
        }
        const PictureLoad load = loadPictureInHelper(path, QSize(), PictureFit::KeepProportions, seen);
        if (shown) {
            QVERIFY2(load.ok(), qPrintable(describe(load)));
            QCOMPARE(load.image, loadPicture(path, QSize()).image);
        } else {
            QCOMPARE(load.failure, PictureFailure::Changed);
            QVERIFY(load.image.isNull());
            QCOMPARE(pictureFailureMessage(load), QStringLiteral("The file changed while it was opened."));
        }
    }

    void hostilePicturesEndNoHelper() {
        const QString bomb = file(QStringLiteral("IMG_0002.JPG"), jpegScanBomb(QSize(512, 384), 3000));
        const PictureLoad load = loadPictureInHelper(bomb, QSize(64, 48), PictureFit::KeepProportions);
        QVERIFY2(load.problem == PictureProblem::TooSlow, qPrintable(describe(load)));
        const QString zeros = file(QStringLiteral("bomb.png"), pngOfZeros(QSize(30000, 30000)));
        const PictureLoad large = loadPictureInHelper(zeros, QSize(64, 48), PictureFit::KeepProportions);
        QVERIFY2(large.problem == PictureProblem::TooLarge, qPrintable(describe(large)));
    }

    void datesOfHostileFilesCostOnlyTheirDate_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        const auto sample = [](const char* name) { return readAll(QStringLiteral(HOSTILE_SAMPLES "/") + name); };
        for (const char* name : {"raw_68KB_needs_11.8GB.pef", "raw_304KB_16s_4GB.pef", "jpeg_scanbomb_8000_x5000.jpg"})
            QTest::newRow(name) << QString::fromLatin1(name) << sample(name);
        QTest::newRow("DNG asking for gigapixels") << QStringLiteral("IMG_0003.DNG") << dngAsking(QSize(60000, 60000));
        QTest::newRow("PNG of zeros") << QStringLiteral("bomb.png") << pngOfZeros(QSize(30000, 30000));
        // An EXIF block whose TIFF directory points far beyond the file, and one cut short in its segment.
        const QByteArray exif = exifWithDate(QStringLiteral("2021:01:01 00:00:00"));
        QByteArray pointing = exif;
        pointing[4] = char(0xF0);
        pointing[7] = char(0x7F);
        const auto jpeg = [](const QByteArray& block, int length) {
            QByteArray bytes = QByteArrayLiteral("\xFF\xD8\xFF\xE1");
            bytes.append(char(length >> 8)).append(char(length & 0xFF)).append("Exif\0\0", 6).append(block);
            return bytes;
        };
        QTest::newRow("EXIF pointing beyond the file")
            << QStringLiteral("a.jpg") << jpeg(pointing, pointing.size() + 8);
        QTest::newRow("EXIF cut short") << QStringLiteral("b.jpg") << jpeg(exif.left(20), 0xFFFF);
        QTest::newRow("TIFF cut short") << QStringLiteral("c.tif") << exif.left(30);
    }

    void datesOfHostileFilesCostOnlyTheirDate() {
        // A hostile file yields no date (or one that is a date), and the helpers read the next file's.
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QVERIFY(!bytes.isEmpty());
        const QString path = file(name, bytes);
        const std::optional<ExifDateText> text = readExifDateInHelper(path, DecodePriority::Shown);
        QVERIFY(!text || dateTakenFromExif(*text));
        const QString dated = m_dir.filePath(QStringLiteral("dated.jpg"));
        QVERIFY(writePictureTaken(dated, "jpg", QStringLiteral("2021:02:03 04:05:06"), QStringLiteral("7")));
        const std::optional<ExifDateText> good = readExifDateInHelper(dated, DecodePriority::Shown);
        QVERIFY(good);
        QCOMPARE(good->dateTime, QByteArrayLiteral("2021:02:03 04:05:06"));
        QCOMPARE(good->subSeconds, QByteArrayLiteral("7"));
    }

    void aTiffsDateIsFoundAnywhere_data() {
        QTest::addColumn<quint32>("offset");
        QTest::newRow("at its start") << quint32(8);
        QTest::newRow("beyond its first 64 KB") << quint32(ExifDateHeadBytes + 5000);
    }

    void aTiffsDateIsFoundAnywhere() {
        QFETCH(quint32, offset);
        const QString path =
            file(QStringLiteral("IMG_0004.TIF"), tiffWithDateAt(offset, QStringLiteral("2019:09:09 09:09:09")));
        const std::optional<ExifDateText> text = readExifDateInHelper(path, DecodePriority::Shown);
        QVERIFY(text);
        QCOMPARE(text->dateTime, QByteArrayLiteral("2019:09:09 09:09:09"));
    }

    void aDateReaderThatCrashesOrHangsIsReplaced_data() {
        QTest::addColumn<int>("hook");
        QTest::newRow("crash") << int(DecoderHelperHook::Crash);
        QTest::newRow("hang") << int(DecoderHelperHook::Hang);
        QTest::newRow("killed") << int(DecoderHelperHook::KilledForMemory);
    }

    void aDateReaderThatCrashesOrHangsIsReplaced() {
        QFETCH(int, hook);
        const QString dated = m_dir.filePath(QStringLiteral("dated.jpg"));
        QVERIFY(writePictureTaken(dated, "jpg", QStringLiteral("2021:02:03 04:05:06")));
        setDecoderHelperTimeLimitForTests(300);
        {
            const HookFor failing{DecoderHelperHook(hook)};
            QVERIFY(!readExifDateInHelper(dated, DecodePriority::Shown));
        }
        setDecoderHelperTimeLimitForTests(DecoderHelperTimeLimitMs);
        const std::optional<DateTaken> date = [&]() -> std::optional<DateTaken> {
            const std::optional<ExifDateText> text = readExifDateInHelper(dated, DecodePriority::Shown);
            return text ? dateTakenFromExif(*text) : std::nullopt;
        }();
        QVERIFY(date);
        QCOMPARE(date->dateTime(), QDateTime(QDate(2021, 2, 3), QTime(4, 5, 6)));
    }

    void helpersInheritNoOtherDescriptor() {
        // A descriptor the program holds without close-on-exec when a helper starts (a pipe another thread made a
        // moment ago) does not go into it, or a reader of that pipe would wait for the helper's end. A crash has
        // the helper started again while this pipe is open.
        const QString path = file(QStringLiteral("g.png"), png(markerPicture(QSize(40, 30))));
        int ends[2];
        QCOMPARE(::pipe(ends), 0);
        {
            const HookFor crashing(DecoderHelperHook::Crash);
            const PictureLoad load = loadPictureInHelper(path, QSize(), PictureFit::KeepProportions);
            QCOMPARE(load.problem, PictureProblem::DecoderFailed);
        }
        QVERIFY(loadPictureInHelper(path, QSize(), PictureFit::KeepProportions).ok());
        ::close(ends[1]);
        pollfd reading{ends[0], POLLIN, 0};
        const int ready = ::poll(&reading, 1, 0);
        ::close(ends[0]);
        // Readable at once: the pipe has ended, no helper holds its writing end.
        QCOMPARE(ready, 1);
    }

    void aPartOfAPictureIsThatPartUpright_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<PictureRegion>("region");
        const QSize view(200, 120);
        const struct {
            const char* name;
            QPointF centre;
        } places[] = {{"middle", {0.5, 0.5}},
                      {"top left corner", {0, 0}},
                      {"off centre", {0.3, 0.7}},
                      {"bottom right corner", {1, 1}}};
        for (const char* format : {"JPEG", "PNG"}) {
            for (int orientation = 1; orientation <= 8; ++orientation) {
                for (const auto& place : places)
                    QTest::addRow("%s, EXIF %d, %s", format, orientation, place.name)
                        << QString::fromLatin1(format) << orientation << PictureRegion{view, 1, place.centre, 20};
            }
            // Below 100 %, at half the resolution (a JPEG by libjpeg's DCT scaling).
            QTest::addRow("%s, EXIF 6, 50 %%", format)
                << QString::fromLatin1(format) << 6 << PictureRegion{view, 0.5, {0.4, 0.6}, 20};
        }
        // One channel, which libjpeg turns into the program's RGB.
        for (int orientation : {1, 6})
            QTest::addRow("grey JPEG, EXIF %d, off centre", orientation)
                << QStringLiteral("grey JPEG") << orientation << PictureRegion{view, 1, {0.3, 0.7}, 20};
    }

    void aPartOfAPictureIsThatPartUpright() {
        QFETCH(QString, format);
        QFETCH(int, orientation);
        QFETCH(PictureRegion, region);
        // Red grows to the right and green downwards: a part from the wrong place, mirrored or turned, shows
        // other colours.
        const QSize size(900, 600);
        QImage upright(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                upright.setPixel(x, y, qRgb(x * 255 / (size.width() - 1), y * 255 / (size.height() - 1), 96));
        const bool grey = format == QLatin1String("grey JPEG");
        if (grey)
            upright = upright.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32);
        QImage stored = storedForOrientation(upright, orientation);
        if (grey)
            stored = stored.convertToFormat(QImage::Format_Grayscale8);
        // A PNG has no orientation: it is stored upright.
        const QString path = format != QLatin1String("PNG")
                                 ? file(QStringLiteral("part.jpg"), jpegWithOrientation(stored, orientation))
                                 : file(QStringLiteral("part.png"), png(upright));
        QVERIFY(!path.isEmpty());

        const PictureLoad load = loadPictureInHelper(path, QSize(), PictureFit::KeepProportions, std::nullopt,
                                                     DecodePriority::Shown, region);
        QVERIFY2(load.ok(), qPrintable(describe(load)));
        QCOMPARE(load.fullSize, size);
        // The view and its margin, at the scale's resolution (a JPEG widened to its whole blocks of 16 pixels
        // at most): never the whole picture.
        const QRect expected = region.rectIn(size);
        QCOMPARE(expected.size(), QSize(int(240 / region.scale), int(160 / region.scale)));
        const QRect part = load.region;
        QVERIFY2(
            part.contains(expected) && part.width() <= expected.width() + 32 && part.height() <= expected.height() + 32,
            qPrintable(
                QStringLiteral("%1, %2 %3 x %4").arg(part.x()).arg(part.y()).arg(part.width()).arg(part.height())));
        const QSize resolution = region.decodedSize(part);
        QVERIFY(qAbs(load.image.width() - resolution.width()) <= 1 &&
                qAbs(load.image.height() - resolution.height()) <= 1);

        // Each pixel of the part is the picture's pixel there (within what JPEG's compression changes).
        const double across = double(part.width()) / load.image.width();
        const double down = double(part.height()) / load.image.height();
        qint64 difference = 0;
        int worst = 0;
        for (int y = 0; y < load.image.height(); ++y) {
            for (int x = 0; x < load.image.width(); ++x) {
                const QRgb got = load.image.pixel(x, y);
                const QRgb want = upright.pixel(std::min(size.width() - 1, part.x() + int((x + 0.5) * across)),
                                                std::min(size.height() - 1, part.y() + int((y + 0.5) * down)));
                const int off = std::max(qAbs(qRed(got) - qRed(want)), qAbs(qGreen(got) - qGreen(want)));
                difference += off;
                worst = std::max(worst, off);
            }
        }
        const double mean = double(difference) / (qint64(load.image.width()) * load.image.height());
        QVERIFY2(mean < 3 && worst < 24, qPrintable(QStringLiteral("mean %1, worst %2").arg(mean).arg(worst)));
    }
};

QTEST_GUILESS_MAIN(TestDecoderHelper)
#include "tst_decoder_helper.moc"
