// Decoding pictures for the preview: every format the program shows, from files made here by the tools that
// write them, is shown upright at the size asked for; and what cannot be shown says why.

#include "filesystem/folder_listing.h"
#include "main_window/picture_words.h"
#include "picture_fixtures.h"
#include "pictures/picture_formats.h"
#include "pictures/picture_loader.h"
#include "support/test_files.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cerrno>
#include <cstring>

namespace {
// Landscape 3:2 as cameras take it; the preview asks for 4:3, so a picture that kept its own proportions
// where it should have been stretched shows in its size.
const QSize Upright(192, 128);
const QSize Target(64, 48);

// ImageMagick's names for the EXIF orientations, as its -orient option takes them.
const char* const MagickOrientations[] = {"",        "TopLeft",  "TopRight",    "BottomRight", "BottomLeft",
                                          "LeftTop", "RightTop", "RightBottom", "LeftBottom"};

QString tool(const QString& name) {
    return QStandardPaths::findExecutable(name);
}

QString writeImage(const QImage& image, const QString& path) {
    return image.save(path) ? QString() : QStringLiteral("Qt could not write ") + path;
}

QString writeBytes(const QByteArray& bytes, const QString& path) {
    return !bytes.isEmpty() && writeFile(path, bytes) ? QString() : QStringLiteral("could not write ") + path;
}

/// Makes the fixture `kind` showing markerPicture(Upright) in `orientation` at `path`. Returns why it could not;
/// `skip` is set when that is because a tool is not installed.
QString makeFixture(const QString& kind, int orientation, const QDir& dir, const QString& path, bool* skip) {
    const QImage upright = markerPicture(Upright);
    const QImage stored = storedForOrientation(upright, orientation);
    const QString png = dir.filePath(QStringLiteral("source.png"));
    const auto needs = [skip](const QString& name, const QString& package) -> QString {
        if (!tool(name).isEmpty())
            return QString();
        *skip = true;
        return name + QStringLiteral(" is not installed (Debian package ") + package + u')';
    };
    if (kind == u"jpeg")
        return writeBytes(jpegWithOrientation(stored, orientation), path);
    if (kind == u"png" || kind == u"bmp" || kind == u"ico")
        return writeImage(stored, path);
    if (kind == u"webp")
        return orientation == 1 ? writeImage(stored, path) : writeBytes(webpWithOrientation(stored, orientation), path);
    if (kind == u"gif" || kind == u"tiff") {
        // Qt writes no GIF, and its TIFF writer no orientation; ImageMagick's -orient only records one.
        if (QString why = needs(QStringLiteral("convert"), QStringLiteral("imagemagick")); !why.isEmpty())
            return why;
        if (QString why = writeImage(stored, png); !why.isEmpty())
            return why;
        return runTool(tool(QStringLiteral("convert")),
                       {png, QStringLiteral("-orient"), QString::fromLatin1(MagickOrientations[orientation]), path});
    }
    if (kind == u"heic" || kind == u"avif") {
        const bool avif = kind == u"avif";
        if (orientation != 1) {
            // heif-enc keeps no orientation; libheif's encoder writes it as the file's rotation and mirroring.
            QString why;
            const QByteArray file = heifWithOrientation(stored, orientation, avif, &why);
            *skip = file.isEmpty();
            return file.isEmpty() ? why : writeBytes(file, path);
        }
        if (QString why = needs(QStringLiteral("heif-enc"), QStringLiteral("libheif-examples")); !why.isEmpty())
            return why;
        if (QString why = writeImage(stored, png); !why.isEmpty())
            return why;
        QStringList arguments{QStringLiteral("-q"), QStringLiteral("90"), png, QStringLiteral("-o"), path};
        if (avif)
            arguments.prepend(QStringLiteral("-A"));
        return runTool(tool(QStringLiteral("heif-enc")), arguments);
    }
    if (kind == u"jxl") {
        if (QString why = needs(QStringLiteral("cjxl"), QStringLiteral("libjxl-tools")); !why.isEmpty())
            return why;
        // cjxl takes the orientation from a JPEG's EXIF block into the JPEG XL header.
        const QString source = dir.filePath(QStringLiteral("source.jpg"));
        if (QString why = writeBytes(jpegWithOrientation(stored, orientation), source); !why.isEmpty())
            return why;
        return runTool(tool(QStringLiteral("cjxl")), {source, path, QStringLiteral("-j"), QStringLiteral("0")});
    }
    // The DNG rows tell by their content which picture was shown: the one that must not be is flat grey.
    const QSize preview = Upright * 3 / 4;
    if (kind == u"dng-preview") // a large preview: shown, the sensor data is not decoded
        return writeBytes(
            dngFile(flatPicture(stored.size()), storedForOrientation(markerPicture(preview), orientation), orientation),
            path);
    if (kind == u"dng-small-preview") // a preview smaller than the view: the sensor data is decoded
        return writeBytes(dngFile(stored, storedForOrientation(flatPicture(Upright / 4), orientation), orientation),
                          path);
    if (kind == u"dng-letterboxed-preview") // a preview large enough, in other proportions: not used
        return writeBytes(dngFile(stored, storedForOrientation(flatPicture(QSize(192, 108)), orientation), orientation),
                          path);
    if (kind == u"dng-no-preview")
        return writeBytes(dngFile(stored, QImage(), orientation), path);
    return QStringLiteral("no such fixture: ") + kind;
}

QString describe(const PictureLoad& load) {
    return QStringLiteral("failure %1, problem %2, format \"%3\", decoder \"%4\", error \"%5\"")
        .arg(int(load.failure))
        .arg(int(load.problem))
        .arg(load.format, load.decoder, load.errorText);
}

// The child run (see decoderMissing()) loads each file it is given with Qt's plugins out of reach, and
// prints what it found, one line each, for the parent to check.
int runWithoutQtPlugins(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setLibraryPaths({});
    QTextStream out(stdout);
    out << "shown=" << shownExtensions().join(u',') << '\n';
    out << "message=" << unsupportedFileMessage() << '\n';
    for (int i = 2; i < argc; ++i) {
        const PictureLoad load = loadPicture(QString::fromLocal8Bit(argv[i]), Target);
        out << "load=" << int(load.problem) << '|' << load.format << '|' << load.decoder << '\n';
    }
    return 0;
}
/// Loads the picture at `path` small, at `target`: of the whole picture's size `upright`, its pixels either the
/// marker picture (taken from the thumbnail) or the plain blue main picture.
void checkSmallPicture(const QString& path, QSize upright, QSize target, bool fromThumbnail) {
    const PictureLoad load = loadPicture(path, target, PictureFit::KeepProportions);
    QVERIFY2(load.ok(), qPrintable(describe(load)));
    QCOMPARE(load.fullSize, upright);
    QCOMPARE(load.image.size(), upright.scaled(target, Qt::KeepAspectRatio));
    if (fromThumbnail) {
        const QString wrong = markerProblem(load.image);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    } else {
        const QColor centre = load.image.pixelColor(load.image.width() / 2, load.image.height() / 2);
        QVERIFY2(centre.blue() > 200 && centre.red() < 60, qPrintable(centre.name()));
    }
}

} // namespace

class TestPictureLoader : public QObject {
    Q_OBJECT
private slots:
    void showsEachFormatUpright_data();
    void showsEachFormatUpright();
    void saysWhyAFileCannotBeShown_data();
    void saysWhyAFileCannotBeShown();
    void saysWhyAFileCannotBeRead_data();
    void saysWhyAFileCannotBeRead();
    void showsALargeBmpAtPreviewSize();
    void smallPictureFromTheExifThumbnail_data();
    void smallPictureFromTheExifThumbnail();
    void smallPictureFromTheHeifThumbnail_data();
    void smallPictureFromTheHeifThumbnail();
    void refusesHostilePicturesBeforeDecoding_data();
    void refusesHostilePicturesBeforeDecoding();
    void namesAFormatWhoseDecoderIsMissing();
    void defaultPatternListsEveryShownExtension();
    void unsupportedMessageListsTheShownExtensions();
};

void TestPictureLoader::showsEachFormatUpright_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("fit");
    QTest::addColumn<QString>("format");
    struct Row {
        const char* kind;
        const char* extension;
        const char* format;
        std::initializer_list<int> orientations;
        /// Also fitted with its proportions, stored on its side: it comes out as wide as it is shown.
        bool alsoKeepingProportions;
    };
    const Row rows[] = {
        {"jpeg", "jpg", "JPEG", {1, 2, 3, 5, 6, 8}, true},
        {"png", "png", "PNG", {1}, false},
        {"gif", "gif", "GIF", {1}, false},
        {"bmp", "bmp", "BMP", {1}, false},
        {"ico", "ico", "ICO", {1}, false},
        {"webp", "webp", "WebP", {1, 3, 6, 8}, true},
        {"tiff", "tif", "TIFF", {1, 6, 8}, false},
        {"heic", "heic", "HEIC", {1, 3, 6, 8}, true},
        {"avif", "avif", "AVIF", {1, 6}, false},
        {"jxl", "jxl", "JPEG XL", {1, 6, 8}, true},
        {"dng-preview", "dng", "camera RAW", {1, 2, 3, 4, 5, 6, 7, 8}, true},
        {"dng-small-preview", "dng", "camera RAW", {1, 3, 6, 8}, false},
        {"dng-letterboxed-preview", "dng", "camera RAW", {1}, false},
        {"dng-no-preview", "dng", "camera RAW", {1, 6}, true},
    };
    for (const Row& row : rows) {
        const auto add = [&row](int orientation, PictureFit fit, const char* how) {
            QTest::addRow("%s orientation %d%s", row.kind, orientation, how)
                << QString::fromLatin1(row.kind) << QString::fromLatin1(row.extension) << orientation << int(fit)
                << QString::fromLatin1(row.format);
        };
        for (int orientation : row.orientations)
            add(orientation, PictureFit::Stretch, "");
        if (row.alsoKeepingProportions)
            add(6, PictureFit::KeepProportions, " keeping its proportions");
    }
}

void TestPictureLoader::showsEachFormatUpright() {
    QFETCH(QString, kind);
    QFETCH(QString, extension);
    QFETCH(int, orientation);
    QFETCH(int, fit);
    QFETCH(QString, format);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("picture.") + extension);
    bool skip = false;
    const QString problem = makeFixture(kind, orientation, QDir(dir.path()), path, &skip);
    if (skip)
        QSKIP(qPrintable(problem));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    const PictureLoad load = loadPicture(path, Target, PictureFit(fit));
    QVERIFY2(load.ok(), qPrintable(describe(load)));
    QCOMPARE(load.format, format);
    QCOMPARE(load.fullSize, Upright);
    const QSize expected =
        PictureFit(fit) == PictureFit::Stretch ? Target : Upright.scaled(Target, Qt::KeepAspectRatio);
    QCOMPARE(load.image.size(), expected);
    const QString wrong = markerProblem(load.image);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestPictureLoader::saysWhyAFileCannotBeShown_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("problem");
    QTest::addColumn<QString>("format");

    const int notAPicture = int(PictureProblem::UnknownFormat);
    const int damaged = int(PictureProblem::Damaged);
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        markerPicture(Upright).save(&buffer, "jpg");
    }
    QTest::newRow("text named .jpg") << "notes.jpg" << QByteArray("Shopping: bread, milk\n") << notAPicture
                                     << QString();
    QTest::newRow("empty .jpg") << "empty.jpg" << QByteArray() << int(PictureProblem::Empty) << QString();
    // Bytes in no format under a picture's name: the picture the name promises, damaged.
    QTest::newRow("binary named .NEF") << "DSC_0001.NEF" << QByteArray("\x01\x02\x03\x04\x00\xF0", 6) << damaged
                                       << "camera RAW";
    QTest::newRow("binary without extension")
        << "photo" << QByteArray("\x01\x02\x03\x04\x00\xF0", 6) << notAPicture << QString();
    QTest::newRow("text named .heic") << "notes.heic" << QByteArray("not a picture at all\n") << notAPicture
                                      << QString();
    // A JPEG whose header is overwritten: the file says it is a JPEG, so it is a damaged one, not a file type
    // that is not supported.
    QByteArray broken = jpeg.left(4);
    broken.append(QByteArray(400, '\x55'));
    QTest::newRow("damaged .jpg") << "damaged.jpg" << broken << damaged << "JPEG";
    QTest::newRow("JPEG XL header only") << "cut.jxl" << QByteArray("\xFF\x0A\xFA\x7F", 4) << damaged << "JPEG XL";
    QByteArray heif("\0\0\0\x18"
                    "ftypheic\0\0\0\0mif1heic",
                    24);
    heif.append(QByteArray(100, '\0'));
    QTest::newRow("HEIC cut after its file type") << "cut.heic" << heif << damaged << "HEIC";
    QTest::newRow("RAF header only") << "cut.raf" << QByteArray("FUJIFILMCCD-RAW 0201FF393101") + QByteArray(64, '\0')
                                     << damaged << "camera RAW";
}

void TestPictureLoader::saysWhyAFileCannotBeShown() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, problem);
    QFETCH(QString, format);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    QVERIFY(writeFile(path, content));
    const PictureLoad load = loadPicture(path, Target);
    // Every one of them still fails as content that cannot be shown, which is what the window acts on.
    QCOMPARE(load.failure, PictureFailure::NotAPicture);
    QVERIFY2(int(load.problem) == problem, qPrintable(describe(load)));
    QCOMPARE(load.format, format);
    QVERIFY(load.image.isNull());
    const QString message = pictureFailureMessage(load);
    if (load.problem == PictureProblem::UnknownFormat)
        QCOMPARE(message, unsupportedFileMessage());
    else if (load.problem == PictureProblem::Empty)
        QCOMPARE(message, QStringLiteral("This file is empty: it holds no picture."));
    else
        QVERIFY2(message.contains(format) && message.contains(QStringLiteral("damaged")), qPrintable(message));
}

void TestPictureLoader::saysWhyAFileCannotBeRead_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "gone.jpg" << QString::fromLocal8Bit(std::strerror(ENOENT));
    QTest::newRow("a folder") << "folder.jpg" << QString::fromLocal8Bit(std::strerror(EISDIR));
    // The path's parent is a file: even root cannot get through that.
    QTest::newRow("under a file") << "file.jpg/picture.jpg" << QString::fromLocal8Bit(std::strerror(ENOTDIR));
}

void TestPictureLoader::saysWhyAFileCannotBeRead() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.jpg")));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("file.jpg")), jpegWithOrientation(markerPicture(Upright), 1)));
    const PictureLoad load = loadPicture(dir.filePath(name), Target);
    QCOMPARE(load.failure, PictureFailure::Unreadable);
    QCOMPARE(load.errorText, reason);
    QCOMPARE(pictureFailureMessage(load), QStringLiteral("The file could not be read: ") + reason + u'.');
}

void TestPictureLoader::showsALargeBmpAtPreviewSize() {
    // 8000 × 6000 is 183 MB as Qt holds it, above the 128 MB that Qt allows by default.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("large.bmp"));
    {
        const QSize size(8000, 6000);
        QImage large(size, QImage::Format_RGB32);
        QPainter painter(&large);
        painter.drawImage(QRect(QPoint(), size), markerPicture(Upright));
        painter.end();
        QVERIFY(large.save(path, "bmp"));
    }
    const QSize view(800, 600);
    const PictureLoad load = loadPicture(path, view);
    QVERIFY2(load.ok(), qPrintable(describe(load)));
    QCOMPARE(load.format, QStringLiteral("BMP"));
    QCOMPARE(load.fullSize, QSize(8000, 6000));
    QCOMPARE(load.image.size(), view);
    const QString wrong = markerProblem(load.image);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

    // A million pixels each way would take 4 TB: too large for any machine, and said so, not "not supported".
    const QString huge = dir.filePath(QStringLiteral("huge.tif"));
    QVERIFY(writeFile(huge, tiffHeaderOnly(QSize(1000000, 1000000))));
    const PictureLoad tooLarge = loadPicture(huge, view);
    QVERIFY2(tooLarge.problem == PictureProblem::TooLarge, qPrintable(describe(tooLarge)));
    QCOMPARE(tooLarge.format, QStringLiteral("TIFF"));
    QCOMPARE(tooLarge.fullSize, QSize(1000000, 1000000));
    QCOMPARE(pictureFailureMessage(tooLarge, QStringLiteral("huge.tif")),
             QStringLiteral("huge.tif cannot be shown: it needs more memory than a picture may take."));
}

void TestPictureLoader::smallPictureFromTheExifThumbnail_data() {
    QTest::addColumn<QSize>("thumbnail");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<bool>("fromThumbnail");
    QTest::newRow("the thumbnail covers the size") << QSize(160, 107) << 1 << QSize(108, 72) << false << true;
    QTest::newRow("on its side, turned upright") << QSize(160, 107) << 6 << QSize(108, 72) << false << true;
    QTest::newRow("larger than the thumbnail") << QSize(160, 107) << 1 << QSize(600, 400) << false << false;
    QTest::newRow("padded to other proportions") << QSize(160, 120) << 1 << QSize(108, 72) << false << false;
    QTest::newRow("a damaged thumbnail") << QSize(160, 107) << 1 << QSize(108, 72) << true << false;
}

void TestPictureLoader::smallPictureFromTheExifThumbnail() {
    // The picture is plain blue, upright 1200 × 800; its thumbnail (of the upright size given) is the marker
    // picture, so what is shown says which was decoded,
    // and whether it is upright.
    QFETCH(QSize, thumbnail);
    QFETCH(int, orientation);
    QFETCH(QSize, target);
    QFETCH(bool, damaged);
    QFETCH(bool, fromThumbnail);
    const QSize upright(1200, 800);
    QImage main(storedForOrientation(QImage(upright, QImage::Format_RGB32), orientation).size(), QImage::Format_RGB32);
    main.fill(Qt::blue);
    const QImage small = storedForOrientation(markerPicture(thumbnail), orientation);
    QByteArray thumbnailBytes;
    QBuffer buffer(&thumbnailBytes);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && small.save(&buffer, "JPEG", 95));
    if (damaged)
        thumbnailBytes = thumbnailBytes.left(2) + QByteArray(thumbnailBytes.size() - 2, '\x55');
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("camera.jpg"));
    QVERIFY(writeFile(path, jpegWithThumbnail(main, thumbnailBytes, orientation)));

    checkSmallPicture(path, upright, target, fromThumbnail);
}

void TestPictureLoader::smallPictureFromTheHeifThumbnail_data() {
    QTest::addColumn<QSize>("target");
    QTest::addColumn<bool>("fromThumbnail");
    QTest::newRow("the thumbnail covers the size") << QSize(108, 72) << true;
    QTest::newRow("larger than the thumbnail") << QSize(300, 200) << false;
}

void TestPictureLoader::smallPictureFromTheHeifThumbnail() {
    // As for JPEG: a plain blue picture, the marker picture as its thumbnail.
    QFETCH(QSize, target);
    QFETCH(bool, fromThumbnail);
    if (!pictureFormatFor(PictureSignature::Heic)->available)
        QSKIP("libheif has no HEVC decoder here");
    const QSize upright(480, 320);
    QImage main(upright, QImage::Format_RGB32);
    main.fill(Qt::blue);
    QString why;
    const QByteArray bytes = heicWithThumbnail(main, markerPicture(upright), 160, &why);
    if (bytes.isEmpty())
        QSKIP(qPrintable(why));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("phone.heic"));
    QVERIFY(writeFile(path, bytes));

    checkSmallPicture(path, upright, target, fromThumbnail);
}

void TestPictureLoader::refusesHostilePicturesBeforeDecoding_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<int>("problem");
    QTest::addColumn<QString>("format");
    const int tooLarge = int(PictureProblem::TooLarge);
    // 900 million pixels in a few hundred kilobytes: Qt's PNG plugin decodes them all before it scales.
    const QByteArray pngBomb = pngOfZeros(QSize(30000, 30000));
    QTest::newRow("PNG of 30000 × 30000 zeros at preview size") << "bomb.png" << pngBomb << Target << tooLarge << "PNG";
    // A billion photosites: LibRaw would take about eight gigabytes for them.
    const QByteArray rawBomb = dngAsking(QSize(50000, 20000));
    QTest::newRow("RAW asking for 8 GB at preview size")
        << "IMG_0001.DNG" << rawBomb << Target << tooLarge << "camera RAW";
    QTest::newRow("RAW asking for 8 GB at full size")
        << "IMG_0001.DNG" << rawBomb << QSize() << tooLarge << "camera RAW";
    // libjpeg decodes every scan a progressive file repeats, warning only.
    const QByteArray scanBomb = jpegScanBomb(QSize(512, 384), 3000);
    QTest::newRow("JPEG with a scan repeated 3000 times")
        << "IMG_0002.JPG" << scanBomb << Target << int(PictureProblem::TooSlow) << "JPEG";
    QTest::newRow("JPEG with a scan repeated 3000 times, full size")
        << "IMG_0002.JPG" << scanBomb << QSize() << int(PictureProblem::TooSlow) << "JPEG";
}

void TestPictureLoader::refusesHostilePicturesBeforeDecoding() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, target);
    QFETCH(int, problem);
    QFETCH(QString, format);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(!bytes.isEmpty());
    QVERIFY2(bytes.size() < 1 << 20, "a hostile picture is small");
    const QString path = dir.filePath(name);
    QVERIFY(writeFile(path, bytes));
    const PictureLoad load = loadPicture(path, target, PictureFit::KeepProportions);
    QVERIFY2(load.problem == PictureProblem(problem), qPrintable(describe(load)));
    QCOMPARE(load.format, format);
    QVERIFY(load.image.isNull());
    const QString why = problem == int(PictureProblem::TooLarge)
                            ? QStringLiteral(" cannot be shown: it needs more memory than a picture may take.")
                            : QStringLiteral(" cannot be shown: its decoding would take too long.");
    QCOMPARE(pictureFailureMessage(load, name), name + why);
}

void TestPictureLoader::namesAFormatWhoseDecoderIsMissing() {
    // Qt finds its image plugins (JPEG, GIF, ICO, WebP, TIFF) at run time, so a machine without them is real;
    // a child run of this program with no plugin path stands for it. PNG and BMP are built into Qt.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QImage picture = markerPicture(Upright);
    const QStringList files{dir.filePath(QStringLiteral("a.webp")), dir.filePath(QStringLiteral("a.jpg")),
                            dir.filePath(QStringLiteral("a.png"))};
    QVERIFY(picture.save(files[0], "webp"));
    QVERIFY(picture.save(files[1], "jpg"));
    QVERIFY(picture.save(files[2], "png"));

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--without-qt-plugins")} + files);
    QVERIFY(child.waitForFinished(-1));
    QCOMPARE(child.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 5);

    const QStringList shown = lines[0].section(u'=', 1).split(u',');
    QVERIFY2(!shown.contains(QStringLiteral("webp")) && !shown.contains(QStringLiteral("jpg")), qPrintable(lines[0]));
    QVERIFY2(shown.contains(QStringLiteral("png")) && shown.contains(QStringLiteral("heic")), qPrintable(lines[0]));
    QVERIFY2(!lines[1].contains(QStringLiteral(".webp")) && lines[1].contains(QStringLiteral(".png;")),
             qPrintable(lines[1]));

    const int missing = int(PictureProblem::DecoderMissing);
    QCOMPARE(lines[2],
             QStringLiteral("load=%1|WebP|Qt's WebP image plugin, from qt6-image-formats-plugins").arg(missing));
    QCOMPARE(lines[3], QStringLiteral("load=%1|JPEG|Qt's JPEG image plugin").arg(missing));
    QCOMPARE(lines[4], QStringLiteral("load=0|PNG|"));

    PictureLoad load;
    load.failure = PictureFailure::NotAPicture;
    load.problem = PictureProblem::DecoderMissing;
    load.format = QStringLiteral("WebP");
    load.decoder = QStringLiteral("Qt's WebP image plugin, from qt6-image-formats-plugins");
    QCOMPARE(pictureFailureMessage(load), QStringLiteral("This picture is in the WebP format, but its decoder (Qt's "
                                                         "WebP image plugin, from qt6-image-formats-plugins) is not "
                                                         "installed."));
}

void TestPictureLoader::defaultPatternListsEveryShownExtension() {
    // The preset as it has always read comes first, exactly; each further extension shown follows, once.
    const QString pattern = defaultFilePattern();
    const QString preset = QStringLiteral("*.jpg;*bmp;*.ico;*.gif");
    QVERIFY2(pattern.startsWith(preset + u';'), qPrintable(pattern));
    const QStringList shown = shownExtensions();
    QStringList further;
    for (const QString& extension : shown)
        if (!QStringList{"jpg", "bmp", "ico", "gif"}.contains(extension))
            further << QStringLiteral("*.") + extension;
    QCOMPARE(pattern.mid(preset.size() + 1).split(u';'), further);
    // The file list matches the pattern without regard to case, as cameras name their files in capitals.
    const WildcardPattern matcher(pattern);
    for (const char* name : {"IMG_0001.JPG", "IMG_0001.jpeg", "IMG_0001.CR2",  "IMG_0001.CR3", "DSC_0001.NEF",
                             "DSC00001.ARW", "IMG_0001.DNG",  "DSCF0001.RAF",  "P0000001.ORF", "P1000001.RW2",
                             "IMGP0001.PEF", "SAM_0001.SRW",  "IMG_0001.HEIC", "photo.heif",   "DSCF0001.HIF",
                             "photo.avif",   "photo.jxl",     "photo.png",     "photo.gif",    "photo.bmp",
                             "photo.ico",    "photo.webp",    "scan.tif",      "scan.tiff",    "photobmp"})
        QVERIFY2(matcher.matches(QString::fromLatin1(name)), name);
    for (const char* name : {"notes.txt", "IMG_0001.xmp", "IMG_0001.CR2.xmp", "photobmp.txt", "movie.mov"})
        QVERIFY2(!matcher.matches(QString::fromLatin1(name)), name);
}

void TestPictureLoader::unsupportedMessageListsTheShownExtensions() {
    const QString message = unsupportedFileMessage();
    const QStringList shown = shownExtensions();
    QVERIFY(shown.size() > 2);
    QVERIFY2(message.startsWith(QStringLiteral(
                 "This file type is not supported. Please select a file with the extension .jpg; .jpeg; ")),
             qPrintable(message));
    QVERIFY2(message.endsWith(QStringLiteral("; or .") + shown.last() + u'.'), qPrintable(message));
    for (const QString& extension : shown)
        QVERIFY2(message.contains(u'.' + extension + u';') || message.endsWith(u'.' + extension + u'.'),
                 qPrintable(extension));
}

int main(int argc, char** argv) {
    if (argc >= 2 && qstrcmp(argv[1], "--without-qt-plugins") == 0)
        return runWithoutQtPlugins(argc, argv);
    QCoreApplication app(argc, argv);
    TestPictureLoader test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_picture_loader.moc"
