// The preview in the main window: selecting a file records it as the source and shows it stretched over the
// view; what is not a picture gets the message, what cannot be read changes nothing.

#include "app/pictosort.h"
#include "browsing/fixtures.h"
#include "filesystem/paths.h"
#include "filing/preview_cache.h"
#include "main_window/file_list.h"
#include "main_window/folder_list.h"
#include "main_window/main_window.h"
#include "main_window/picture_view.h"
#include "pictures/decoder_helper.h"
#include "pictures/hostile_pictures.h"
#include "pictures/picture_loader.h"
#include "registry/program_state.h"
#include "support/main_window_fixture.h"
#include "support/message_script.h"
#include "support/widgets.h"

#include <QBuffer>
#include <QImageWriter>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using namespace fixtures;

namespace {
// Every extension the program shows, as the box and the default pattern name them.
const QString NotSupported = QStringLiteral(
    "This file type is not supported. Please select a file with the extension .jpg; .jpeg; .png; .gif; .bmp; "
    ".ico; .webp; .tif; .tiff; .heic; .heif; .hif; .avif; .jxl; .cr2; .cr3; .nef; .arw; .dng; .raf; .orf; "
    ".rw2; .pef; or .srw.");

QImage filled(QSize size, const QColor& colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

/// Two colours split down the middle (left and right) or across it (top and bottom).
QImage halves(QSize size, const QColor& first, const QColor& second, Qt::Orientation split) {
    QImage image = filled(size, first);
    QPainter p(&image);
    if (split == Qt::Vertical)
        p.fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()), second);
    else
        p.fillRect(QRect(0, size.height() / 2, size.width(), size.height() - size.height() / 2), second);
    return image;
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, format, 95) ? bytes : QByteArray();
}

void putBig16(QByteArray& out, int v) {
    out.append(char((v >> 8) & 0xFF));
    out.append(char(v & 0xFF));
}

void putLittle16(QByteArray& out, int v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

/// A JPEG whose EXIF block says the camera was turned: `orientation` 6 means "turn 90° clockwise to view".
QByteArray jpegWithOrientation(const QImage& stored, int orientation) {
    QByteArray exif("Exif\0\0", 6);
    exif.append("MM\0\x2A\0\0\0\x08", 8); // big-endian TIFF header, first IFD right after it
    putBig16(exif, 1);                    // one entry
    putBig16(exif, 0x0112);               // Orientation
    putBig16(exif, 3);                    // SHORT
    exif.append("\0\0\0\x01", 4);         // one value
    putBig16(exif, orientation);
    putBig16(exif, 0);          // padding of the 4-byte value field
    exif.append("\0\0\0\0", 4); // no next IFD
    QByteArray segment("\xFF\xE1", 2);
    putBig16(segment, int(exif.size()) + 2);
    segment += exif;
    QByteArray jpeg = encoded(stored, "JPEG");
    return jpeg.left(2) + segment + jpeg.mid(2); // right after the start-of-image marker
}

/// A GIF of one colour. Qt reads GIF but cannot write it, so the bytes are put together here: a two-colour
/// palette and LZW data that sends a clear code before every two pixels, so the code width stays at 3 bits.
QByteArray gifOfColour(QSize size, const QColor& colour) {
    QByteArray gif("GIF89a");
    putLittle16(gif, size.width());
    putLittle16(gif, size.height());
    gif.append(char(0x80)); // a global palette of 2 entries
    gif.append('\0');
    gif.append('\0');
    for (int channel : {0, 0, 0, colour.red(), colour.green(), colour.blue()})
        gif.append(char(channel));
    gif.append(',');
    putLittle16(gif, 0);
    putLittle16(gif, 0);
    putLittle16(gif, size.width());
    putLittle16(gif, size.height());
    gif.append('\0');
    gif.append(char(2)); // minimum code size: clear = 4, end = 5

    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    auto put = [&](int code) {
        bits |= quint32(code) << count;
        count += 3;
        while (count >= 8) {
            data.append(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    const int pixels = size.width() * size.height();
    for (int i = 0; i < pixels; ++i) {
        if (i % 2 == 0)
            put(4);
        put(1);
    }
    put(5);
    if (count > 0)
        data.append(char(bits & 0xFF));
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        gif.append(char(block.size()));
        gif.append(block);
    }
    gif.append('\0');
    gif.append(';');
    return gif;
}

/// The same bytes on every run, as a card's damaged sectors might hold; none of them starts a known format.
QByteArray randomBytes(int size) {
    QRandomGenerator generator(20);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    bytes[0] = 'Z';
    return bytes;
}

bool near(const QColor& actual, const QColor& expected, int tolerance = 40) {
    return qAbs(actual.red() - expected.red()) <= tolerance && qAbs(actual.green() - expected.green()) <= tolerance &&
           qAbs(actual.blue() - expected.blue()) <= tolerance;
}

QByteArray describe(const QColor& c) {
    return c.name().toLatin1();
}

/// A main window started on a folder with one of its files selected, as `pictosort FOLDER/NAME` starts.
struct StartedOn {
    QTemporaryDir programFolder;
    ProgramState state;
    QPointer<MainWindow> window;

    StartedOn(const QString& folder, const QString& name) {
        // The undo history is the window's own, never the user's.
        state.historyFolder = programFolder.filePath(QStringLiteral("state"));
        window = createPictosort(state, programFolder.path(), StartPlace{folder, name});
    }
    ~StartedOn() {
        if (window)
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QImage picture() const { return preview(window)->picture(); }
    /// What the preview shows for `path` when it is selected by a click.
    QImage decodedForView(const QString& path) const {
        return loadPicture(path, window->previewSize(), PictureFit::KeepProportions).image;
    }
};

/// The main window browsing a temporary folder with every file listed.
struct PreviewWindow {
    QTemporaryDir dir;
    MainWindowFixture f;

    PreviewWindow() {
        patternEdit(f.mainWindow)->setText(QStringLiteral("*"));
        folderList(f.mainWindow)->setPath(dir.path());
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    PictureView* view() const { return preview(f.mainWindow); }
    QImage picture() const { return preview(f.mainWindow)->picture(); }

    bool add(const QString& name, const QByteArray& bytes) {
        const bool ok = writeFile(path(name), bytes);
        fileList(f.mainWindow)->reload();
        return ok;
    }
    bool select(const QString& name) {
        for (int i = 0; i < fileList(f.mainWindow)->count(); ++i)
            if (fileList(f.mainWindow)->fileName(i) == name)
                return fileList(f.mainWindow)->setCurrentRow(i);
        return false;
    }
};
} // namespace

class TestPreview : public QObject {
    Q_OBJECT
private slots:
    void formatsAreDecidedByContent_data();
    void formatsAreDecidedByContent();
    void notAPictureGetsTheMessage_data();
    void notAPictureGetsTheMessage();
    void hostilePicturesAreSaidAndTheWindowGoesOn_data();
    void hostilePicturesAreSaidAndTheWindowGoesOn();
    void aFailedDecoderNamesTheFileAsItIsShown();
    void aHangingDecoderHoldsNeitherTheWindowNorItsKeys();
    void aHangingDecoderDoesNotHoldAResize();
    void unreadableFilesAreSilent_data();
    void unreadableFilesAreSilent();
    void picturesKeepTheirProportions_data();
    void picturesKeepTheirProportions();
    void exifOrientationShowsUpright();
    void arrowKeysPreviewEachFile();
    void loaderDecodesAtTheAskedSize();
    void startPictureShowsOnceTheWindowIsUp();
    void startFileThatIsNoPictureSaysSo();
    void aClickBeforeTheStartPictureArrivesWins();
    void startPictureIsDecodedOnceAtTheSizeShown_data();
    void startPictureIsDecodedOnceAtTheSizeShown();
};

void TestPreview::formatsAreDecidedByContent_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    const QColor colour(30, 160, 90);
    const QImage image = filled(QSize(32, 32), colour);
    QTest::newRow("bmp") << "p.bmp" << encoded(image, "BMP");
    QTest::newRow("gif") << "p.gif" << gifOfColour(QSize(16, 12), colour);
    QTest::newRow("jpeg") << "p.jpg" << encoded(image, "JPEG");
    QTest::newRow("png") << "p.png" << encoded(image, "PNG");
    QTest::newRow("png of a palette") << "p.png" << encoded(image.convertToFormat(QImage::Format_Indexed8), "PNG");
    QTest::newRow("webp") << "p.webp" << encoded(image, "WEBP");
    QTest::newRow("tiff") << "p.tif" << encoded(image, "TIFF");
    QTest::newRow("ico") << "p.ico" << encoded(image, "ICO");
    QTest::newRow("jpeg named .gif") << "photo.gif" << encoded(image, "JPEG");
    QTest::newRow("png named .ico") << "icon.ico" << encoded(image, "PNG");
    QTest::newRow("png named .JPG") << "IMG_0013.JPG" << encoded(image, "PNG");
    QTest::newRow("gif without extension") << "photobmp" << gifOfColour(QSize(5, 7), colour);
}

void TestPreview::formatsAreDecidedByContent() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QVERIFY2(!bytes.isEmpty(), "this Qt cannot write the format");
    PreviewWindow w;
    MessageScript script;
    QVERIFY(w.add(name, bytes));
    QVERIFY(w.select(name));
    QCOMPARE(w.f.state->sourcePath, w.path(name));
    QTRY_VERIFY(!w.picture().isNull());
    // Smaller than the view, so decoded at its own size.
    QCOMPARE(w.picture().size(), QImage::fromData(bytes).size());
    const QColor centre = w.picture().pixelColor(w.picture().rect().center());
    QVERIFY2(near(centre, QColor(30, 160, 90)), describe(centre));
}

void TestPreview::notAPictureGetsTheMessage_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QString damagedJpeg = QStringLiteral("This JPEG picture is damaged and cannot be shown.");
    const QString empty = QStringLiteral("This file is empty: it holds no picture.");
    // Text is another type of file, whatever its name says.
    QTest::newRow("text named .jpg") << "notes.jpg" << QByteArray("shopping list\r\nmilk\r\n") << NotSupported;
    QTest::newRow("text named .txt") << "notes.txt" << QByteArray("shopping list\r\nmilk\r\n") << NotSupported;
    // What a card gives when a camera or a copy failed half-way: none of them is a file of another type.
    QTest::newRow("empty .JPG") << "IMG_0009.JPG" << QByteArray() << empty;
    QTest::newRow("empty .bmp") << "empty.bmp" << QByteArray() << empty;
    QTest::newRow("empty .txt") << "empty.txt" << QByteArray() << empty;
    QTest::newRow("random bytes .JPG") << "IMG_0010.JPG" << randomBytes(4096) << damagedJpeg;
    QTest::newRow("zeros .JPG") << "IMG_0011.JPG" << QByteArray(4096, '\0') << damagedJpeg;
    QTest::newRow("JPEG cut in its header")
        << "IMG_0012.JPG" << encoded(filled(QSize(64, 48), Qt::red), "JPEG").left(120) << damagedJpeg;
    // A picture that is damaged says so, not that its type is unknown.
    QTest::newRow("damaged png") << "broken.gif"
                                 << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0d", 12) + "IHDRnot-a-header-at-all"
                                 << QStringLiteral("This PNG picture is damaged and cannot be shown.");
}

void TestPreview::notAPictureGetsTheMessage() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    PreviewWindow w;
    QVERIFY(w.add(QStringLiteral("good.png"), encoded(filled(QSize(8, 8), Qt::red), "PNG")));
    QVERIFY(w.add(name, bytes));
    MessageScript script;
    QVERIFY(w.select(QStringLiteral("good.png")));
    QTRY_VERIFY(!w.picture().isNull());

    script.answer(MessageAnswer::Ok);
    QVERIFY(w.select(name));
    // Not decoded ahead, so it is decoded in the background; the picture before is not shown meanwhile.
    QVERIFY(w.picture().isNull());
    QTRY_COMPARE(script.texts(), QStringList{message});
    QCOMPARE(script.shown().first().icon, MessageIcon::None);
    QCOMPARE(script.shown().first().buttons, MessageButtons::Ok);
    // The picture before is gone from the preview: it shows which file this is and why it is not shown.
    QVERIFY(w.picture().isNull());
    QCOMPARE(w.view()->problem(), name + QStringLiteral("\n\n") + message);
    QCOMPARE(w.f.state->sourcePath, w.path(name));
    QCOMPARE(fileList(w.f.mainWindow)->fileName(), name);
}

void TestPreview::hostilePicturesAreSaidAndTheWindowGoesOn_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("hook");
    QTest::addColumn<QString>("why");
    const QString memory = QStringLiteral(" cannot be shown: it needs more memory than a picture may take.");
    const QString slow = QStringLiteral(" cannot be shown: its decoding would take too long.");
    const auto sample = [](const char* name) { return readAll(QStringLiteral(HOSTILE_SAMPLES "/") + name); };
    // Small files that would take gigabytes or most of a minute to decode, each refused before decoding.
    QTest::newRow("PNG of 30000 × 30000 zeros")
        << "bomb.png" << pngOfZeros(QSize(30000, 30000)) << int(DecoderHelperHook::None) << memory;
    QTest::newRow("DNG asking for 8 GB") << "IMG_0001.DNG" << dngAsking(QSize(50000, 20000))
                                         << int(DecoderHelperHook::None) << memory;
    QTest::newRow("PEF of 68 KB that LibRaw decodes with 11.8 GB")
        << "IMGP0001.PEF" << sample("raw_68KB_needs_11.8GB.pef") << int(DecoderHelperHook::None) << memory;
    QTest::newRow("JPEG with a scan repeated 3000 times")
        << "IMG_0002.JPG" << jpegScanBomb(QSize(512, 384), 3000) << int(DecoderHelperHook::None) << slow;
    QTest::newRow("JPEG of 8000 pixels with a scan repeated 5000 times")
        << "IMG_0003.JPG" << sample("jpeg_scanbomb_8000_x5000.jpg") << int(DecoderHelperHook::None) << slow;
    // A good file whose decoder is made to fail in its helper: each way a helper ends is said as what it was.
    const QByteArray good = encoded(filled(QSize(8, 8), Qt::blue), "PNG");
    QTest::newRow("a decoder that crashes")
        << "IMG.CR2" << good << int(DecoderHelperHook::Crash) << " cannot be shown: the decoder failed.";
    QTest::newRow("a decoder that hangs")
        << "IMG.CR2" << good << int(DecoderHelperHook::Hang) << " cannot be shown: its decoding took too long.";
    QTest::newRow("a decoder that meets std::bad_alloc at the memory limit")
        << "IMG.CR2" << good << int(DecoderHelperHook::TakeTooMuchMemory) << memory;
    QTest::newRow("a decoder that crashes after malloc() failed at the memory limit")
        << "IMG.CR2" << good << int(DecoderHelperHook::CrashWithoutMemory) << memory;
    QTest::newRow("a decoder killed by the kernel for its memory")
        << "IMG.CR2" << good << int(DecoderHelperHook::KilledForMemory) << memory;
}

void TestPreview::hostilePicturesAreSaidAndTheWindowGoesOn() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, hook);
    QFETCH(QString, why);
    QVERIFY(!bytes.isEmpty());
    QVERIFY(decoderHelperInstalled());
    PreviewWindow w;
    // The good picture comes first, so a hostile one is decoded ahead as its neighbour too. A file that only
    // the hook makes fail comes after that, or it would be shown from the decode ahead.
    const bool hooked = hook != int(DecoderHelperHook::None);
    QVERIFY(w.add(QStringLiteral("a_good.png"), encoded(filled(QSize(8, 8), Qt::red), "PNG")));
    if (!hooked)
        QVERIFY(w.add(name, bytes));
    MessageScript script;
    QVERIFY(w.select(QStringLiteral("a_good.png")));
    QTRY_VERIFY(!w.picture().isNull());
    auto* cache = w.f.mainWindow->findChild<PreviewCache*>();
    QVERIFY(cache);
    cache->waitForIdle();
    if (hooked)
        QVERIFY(w.add(name, bytes));

    script.answer(MessageAnswer::Ok);
    // A hang is cut short by a limit of a fifth of a second rather than ten seconds (only then: an ordinary
    // decode on a loaded machine may take that long). The hook reaches every helper's next picture, the one shown
    // and those decoded ahead.
    if (hook == int(DecoderHelperHook::Hang))
        setDecoderHelperTimeLimitForTests(200);
    setDecoderHelperHookForTests(DecoderHelperHook(hook));
    const bool selected = w.select(name);
    const QString message = name + why;
    // The picture is decoded in the background: the hook stays until its sentence is there.
    if (selected)
        QTRY_COMPARE_WITH_TIMEOUT(script.texts(), QStringList{message}, 20000);
    setDecoderHelperHookForTests(DecoderHelperHook::None);
    cache->waitForIdle();
    setDecoderHelperTimeLimitForTests(DecoderHelperTimeLimitMs);
    QVERIFY(selected);
    QCOMPARE(script.texts(), QStringList{message});
    QVERIFY(w.picture().isNull());
    QCOMPARE(w.view()->problem(), name + QStringLiteral("\n\n") + message);
    QCOMPARE(w.f.state->sourcePath, w.path(name));

    // The window goes on, its failed helpers replaced: the next picture is shown as ever.
    QVERIFY(w.select(QStringLiteral("a_good.png")));
    QVERIFY(!w.picture().isNull());
    QCOMPARE(w.picture().pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(script.shown().size(), 1);
    if (hooked) {
        // And the file itself, whose decoder failed only for the hook.
        QVERIFY(w.select(name));
        QTRY_VERIFY(!w.picture().isNull());
        QCOMPARE(w.picture().pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(script.shown().size(), 1);
    }
}

void TestPreview::aFailedDecoderNamesTheFileAsItIsShown() {
    // A name in Latin-1, as an old camera or a Windows card writes it: the sentence shows its byte as U+FFFD.
    PreviewWindow w;
    const QByteArray rawName("IMG_\xe9.CR2");
    const QString name = decodeName(rawName);
    const QByteArray png = encoded(filled(QSize(8, 8), Qt::red), "PNG");
    const QByteArray path = encodeName(w.dir.path()) + '/' + rawName;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    // QTemporaryDir removes its files by their names as text, which cannot name this one.
    const auto removed = qScopeGuard([&path] { ::unlink(path.constData()); });
    const bool written = ::write(fd, png.constData(), size_t(png.size())) == png.size();
    QVERIFY(::close(fd) == 0 && written);
    fileList(w.f.mainWindow)->reload();
    MessageScript script;
    script.answer(MessageAnswer::Ok);
    setDecoderHelperHookForTests(DecoderHelperHook::Crash);
    const bool selected = w.select(name);
    const QString message = QStringLiteral("IMG_\uFFFD.CR2 cannot be shown: the decoder failed.");
    if (selected)
        QTRY_COMPARE(script.texts(), QStringList{message});
    setDecoderHelperHookForTests(DecoderHelperHook::None);
    QVERIFY(selected);
    QCOMPARE(script.texts(), QStringList{message});
    QCOMPARE(w.view()->problem(), QStringLiteral("IMG_\uFFFD.CR2\n\n") + message);
}

void TestPreview::aHangingDecoderHoldsNeitherTheWindowNorItsKeys() {
    QVERIFY(decoderHelperInstalled());
    PreviewWindow w;
    ProgramState& state = *w.f.state;
    const QString kept = w.path(QStringLiteral("kept"));
    QVERIFY(makeFolder(kept));
    state.targets.append(QStringLiteral("Kept"));
    state.targets.setSlot(0, kept);
    QVERIFY(w.add(QStringLiteral("a.png"), encoded(filled(QSize(8, 8), Qt::red), "PNG")));
    QVERIFY(w.add(QStringLiteral("b.png"), encoded(filled(QSize(8, 8), Qt::blue), "PNG")));
    QVERIFY(w.add(QStringLiteral("c.png"), encoded(filled(QSize(8, 8), Qt::green), "PNG")));
    MessageScript script;
    script.answer(MessageAnswer::Ok);
    FileList* list = fileList(w.f.mainWindow);
    auto* cache = w.f.mainWindow->findChild<PreviewCache*>();
    QVERIFY(cache);
    // All three are decoded ahead while decoders work; b.png is written again once they hang, so its copy is
    // of the file before.
    QVERIFY(w.select(QStringLiteral("c.png")));
    QTRY_VERIFY(!w.picture().isNull());
    QVERIFY(w.select(QStringLiteral("a.png")));
    QTRY_VERIFY(!w.picture().isNull());
    cache->waitForIdle();

    // From here every decoder hangs until the limit (two seconds here) stops it.
    setDecoderHelperTimeLimitForTests(2000);
    setDecoderHelperHookForTests(DecoderHelperHook::Hang);
    const auto restored = qScopeGuard([cache] {
        setDecoderHelperHookForTests(DecoderHelperHook::None);
        cache->waitForIdle();
        setDecoderHelperTimeLimitForTests(DecoderHelperTimeLimitMs);
    });
    QVERIFY(w.add(QStringLiteral("b.png"), encoded(filled(QSize(8, 8), Qt::blue), "PNG")));
    bool eventsProcessed = false;
    QTimer::singleShot(0, w.f.mainWindow, [&eventsProcessed] { eventsProcessed = true; });
    QVERIFY(w.select(QStringLiteral("b.png")));
    // The selection is back while the decoder hangs: nothing is said yet, and the picture before is gone. A
    // window that waited for the decoder would have said why it cannot be shown by now.
    QCOMPARE(script.texts(), QStringList());
    QCOMPARE(w.view()->problem(), QString());
    QVERIFY(w.picture().isNull());
    QCOMPARE(state.sourcePath, w.path(QStringLiteral("b.png")));
    // The window goes on handling events, the timer posted before the selection first.
    QTRY_VERIFY(eventsProcessed);
    QCOMPARE(script.texts(), QStringList());
    // When the limit ends the hang, the picture is said as ever.
    const QString tooLong = QStringLiteral("b.png cannot be shown: its decoding took too long.");
    QTRY_COMPARE_WITH_TIMEOUT(script.texts(), QStringList{tooLong}, 20000);
    QCOMPARE(w.view()->problem(), QStringLiteral("b.png\n\n") + tooLong);
    QVERIFY(w.picture().isNull());

    // Selected again, it hangs again; the target's key files it meanwhile, and the next picture, decoded
    // ahead, is shown, while the decoder still hangs.
    QVERIFY(w.select(QStringLiteral("a.png")));
    QTRY_VERIFY(!w.picture().isNull());
    QVERIFY(w.select(QStringLiteral("b.png")));
    QVERIFY(w.picture().isNull());
    QCOMPARE(w.view()->problem(), QString());
    const QByteArray filed = readAll(w.path(QStringLiteral("b.png")));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_1);
    QTRY_COMPARE(readAll(kept + QStringLiteral("/b.png")), filed);
    QVERIFY(!QFile::exists(w.path(QStringLiteral("b.png"))));
    QTRY_COMPARE(list->fileName(), QStringLiteral("c.png"));
    QVERIFY(!w.picture().isNull());
    QCOMPARE(w.picture().pixelColor(0, 0), QColor(Qt::green));
    QCOMPARE(script.texts(), QStringList{tooLong});
    // The hang of the file filed ends unsaid: it is no longer the one selected.
    setDecoderHelperHookForTests(DecoderHelperHook::None);
    cache->waitForIdle();
    QCoreApplication::processEvents();
    QCOMPARE(script.texts(), QStringList{tooLong});
    QCOMPARE(w.view()->problem(), QString());
    QCOMPARE(w.picture().pixelColor(0, 0), QColor(Qt::green));
}

void TestPreview::aHangingDecoderDoesNotHoldAResize() {
    QVERIFY(decoderHelperInstalled());
    PreviewWindow w;
    QVERIFY(w.add(QStringLiteral("a.png"), encoded(filled(QSize(1600, 1200), Qt::red), "PNG")));
    QVERIFY(w.select(QStringLiteral("a.png")));
    QTRY_VERIFY(!w.picture().isNull());
    auto* cache = w.f.mainWindow->findChild<PreviewCache*>();
    QVERIFY(cache);
    cache->waitForIdle();
    const QSize first = w.picture().size();

    setDecoderHelperTimeLimitForTests(2000);
    setDecoderHelperHookForTests(DecoderHelperHook::Hang);
    const auto restored = qScopeGuard([cache] {
        setDecoderHelperHookForTests(DecoderHelperHook::None);
        cache->waitForIdle();
        setDecoderHelperTimeLimitForTests(DecoderHelperTimeLimitMs);
    });
    // The view grows: the picture is fitted anew in the background. Had the window decoded it while the
    // view's signal was handled, the decode (ended by the limit) would be counted by the time the signal is.
    const int decodes = cache->decodes();
    QSignalSpy resized(w.f.mainWindow, &MainWindow::previewResized);
    w.f.mainWindow->resize(w.f.mainWindow->size() + QSize(400, 300));
    QVERIFY(resized.wait());
    QCOMPARE(cache->decodes(), decodes);
    // Meanwhile the picture at its old size stays: it is of the file shown.
    QCOMPARE(w.picture().size(), first);
    QCOMPARE(w.picture().pixelColor(0, 0), QColor(Qt::red));

    // The decode hangs until the limit ends it, and a decode that failed is not shown; the next change of size
    // fits the picture to the view.
    QTRY_COMPARE_WITH_TIMEOUT(cache->decodes(), decodes + 1, 20000);
    QCoreApplication::processEvents();
    QCOMPARE(w.picture().size(), first);
    setDecoderHelperHookForTests(DecoderHelperHook::None);
    w.f.mainWindow->resize(w.f.mainWindow->size() + QSize(40, 30));
    QTRY_VERIFY(w.picture().width() > first.width());
    QCOMPARE(w.picture().pixelColor(0, 0), QColor(Qt::red));
}

void TestPreview::unreadableFilesAreSilent_data() {
    QTest::addColumn<QString>("replacement");
    QTest::newRow("deleted after listing") << "nothing";
    QTest::newRow("replaced by a folder") << "folder";
    // Reading a pipe would wait for a writer that never comes; the preview must not hang on one.
    QTest::newRow("replaced by a pipe") << "pipe";
}

void TestPreview::unreadableFilesAreSilent() {
    QFETCH(QString, replacement);
    PreviewWindow w;
    QVERIFY(w.add(QStringLiteral("good.png"), encoded(filled(QSize(8, 8), Qt::red), "PNG")));
    QVERIFY(w.add(QStringLiteral("later.jpg"), encoded(filled(QSize(8, 8), Qt::blue), "JPEG")));
    MessageScript script;
    QVERIFY(w.select(QStringLiteral("good.png")));
    QTRY_VERIFY(!w.picture().isNull());
    const QImage before = w.picture();

    const QString later = w.path(QStringLiteral("later.jpg"));
    QVERIFY(QFile::remove(later));
    if (replacement == QLatin1String("folder"))
        QVERIFY(makeFolder(later));
    else if (replacement == QLatin1String("pipe"))
        QCOMPARE(mkfifo(QFile::encodeName(later).constData(), 0644), 0);

    QVERIFY(!before.isNull());
    QVERIFY(w.select(QStringLiteral("later.jpg")));
    QVERIFY(w.picture().isNull());
    QTRY_VERIFY(w.view()->problem().startsWith(QStringLiteral("later.jpg\n\n")));
    QCOMPARE(script.shown().size(), 0);
    QVERIFY(w.picture().isNull());
    QCOMPARE(w.f.state->sourcePath, later);
}

void TestPreview::picturesKeepTheirProportions_data() {
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<bool>("enlarge");
    QTest::newRow("4:3, larger than the view") << QSize(400, 300) << false;
    QTest::newRow("1:3, larger than the view") << QSize(100, 300) << false;
    QTest::newRow("small, kept at its size") << QSize(40, 30) << false;
    QTest::newRow("small, enlarged by the View menu") << QSize(40, 30) << true;
}

void TestPreview::picturesKeepTheirProportions() {
    QFETCH(QSize, stored);
    QFETCH(bool, enlarge);
    PreviewWindow w;
    MessageScript script;
    if (enlarge)
        widget<QAction>(w.f.mainWindow, "enlargeSmallAction")->trigger();
    QVERIFY(w.add(QStringLiteral("p.png"), encoded(filled(stored, Qt::red), "PNG")));
    QVERIFY(w.select(QStringLiteral("p.png")));
    QTRY_VERIFY(!w.picture().isNull());
    const QSize box = w.view()->pictureSize();
    const QSize expected = stored.width() <= box.width() && stored.height() <= box.height()
                               ? stored
                               : stored.scaled(box, Qt::KeepAspectRatio);
    QCOMPARE(w.picture().size(), expected);

    // What the user sees: the picture centred in its proportions, the view's white around it.
    const QRect drawn = w.view()->pictureRect();
    const QRect inside = w.view()->contentsRect();
    QVERIFY(inside.contains(drawn));
    QCOMPARE(drawn.center().x(), inside.center().x());
    const double aspect = double(drawn.width()) / drawn.height();
    QVERIFY2(qAbs(aspect - double(stored.width()) / stored.height()) < 0.05, qPrintable(QString::number(aspect)));
    if (enlarge)
        QVERIFY(drawn.width() == inside.width() || drawn.height() == inside.height());
    // Grabbed from the window, so the background behind the view shows as it does on screen.
    const QImage shown = w.view()->parentWidget()->grab(w.view()->geometry()).toImage();
    const auto seen = [&](QPoint at) { return shown.pixelColor(at * shown.devicePixelRatio()); };
    QVERIFY(near(seen(drawn.center()), Qt::red));
    if (drawn.top() > inside.top() + 2)
        QVERIFY(near(seen(QPoint(inside.center().x(), inside.top() + 1)), Qt::white));
    if (drawn.left() > inside.left() + 2)
        QVERIFY(near(seen(QPoint(inside.left() + 1, inside.center().y())), Qt::white));
}

void TestPreview::exifOrientationShowsUpright() {
    // Stored on its side: red on the left, blue on the right; turned upright red is on top.
    PreviewWindow w;
    MessageScript script;
    const QImage stored = halves(QSize(80, 40), Qt::red, Qt::blue, Qt::Vertical);
    QVERIFY(w.add(QStringLiteral("turned.jpg"), jpegWithOrientation(stored, 6)));
    QVERIFY(w.select(QStringLiteral("turned.jpg")));
    QTRY_VERIFY(!w.picture().isNull());
    const QImage shown = w.picture();
    QCOMPARE(shown.size(), stored.size().transposed());
    const int x1 = shown.width() / 8;
    const int x2 = shown.width() * 7 / 8;
    const int y1 = shown.height() / 8;
    const int y2 = shown.height() * 7 / 8;
    for (const QPoint at : {QPoint(x1, y1), QPoint(x2, y1)})
        QVERIFY2(near(shown.pixelColor(at), Qt::red), describe(shown.pixelColor(at)));
    for (const QPoint at : {QPoint(x1, y2), QPoint(x2, y2)})
        QVERIFY2(near(shown.pixelColor(at), Qt::blue), describe(shown.pixelColor(at)));
}

void TestPreview::arrowKeysPreviewEachFile() {
    PreviewWindow w;
    MessageScript script;
    const QList<QPair<QString, QColor>> files{
        {"a.png", Qt::red}, {"b.png", Qt::green}, {"c.png", Qt::blue}, {"d.png", Qt::yellow}};
    for (const auto& [name, colour] : files)
        QVERIFY(w.add(name, encoded(filled(QSize(6, 6), colour), "PNG")));
    FileList* list = fileList(w.f.mainWindow);
    list->setFocus();
    QVERIFY(list->setCurrentRow(0));

    auto showing = [&w](int file, const QList<QPair<QString, QColor>>& all) {
        const QColor seen = w.picture().pixelColor(2, 2);
        return w.f.state->sourcePath == w.path(all[file].first) && near(seen, all[file].second, 8);
    };
    QTRY_VERIFY(showing(0, files));
    const QList<QPair<Qt::Key, int>> moves{
        {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}, {Qt::Key_End, 3}, {Qt::Key_Home, 0}};
    for (const auto& [key, expected] : moves) {
        QTest::keyClick(list, key);
        QCOMPARE(list->currentRow(), expected);
        QTRY_VERIFY2(showing(expected, files), qPrintable(w.f.state->sourcePath));
    }
}

void TestPreview::loaderDecodesAtTheAskedSize() {
    // The loader alone, as a worker thread would call it: the decode comes out at the size asked for.
    QTemporaryDir dir;
    const QString photo = dir.filePath("photo.jpg");
    QVERIFY(writeFile(photo, encoded(filled(QSize(1600, 1200), Qt::darkCyan), "JPEG")));
    const PictureLoad scaled = loadPicture(photo, QSize(200, 150));
    QVERIFY(scaled.ok());
    QCOMPARE(scaled.image.size(), QSize(200, 150));
    const PictureLoad full = loadPicture(photo, QSize());
    QCOMPARE(full.image.size(), QSize(1600, 1200));
    QCOMPARE(loadPicture(dir.filePath("missing.jpg"), QSize(10, 10)).failure, PictureFailure::Unreadable);
    QCOMPARE(loadPicture(dir.path(), QSize(10, 10)).failure, PictureFailure::Unreadable);
}

void TestPreview::startPictureShowsOnceTheWindowIsUp() {
    QTemporaryDir dir;
    const QList<QPair<QString, QColor>> files{{"a.png", Qt::red}, {"b.png", Qt::green}, {"c.png", Qt::blue}};
    for (const auto& [name, colour] : files)
        QVERIFY(writeFile(dir.filePath(name), encoded(filled(QSize(300, 200), colour), "PNG")));
    MessageScript script;
    StartedOn started(dir.path(), QStringLiteral("b.png"));
    // It is the source of the next filing at once, and selected, before any picture is decoded.
    QCOMPARE(started.state.sourcePath, dir.filePath("b.png"));
    QCOMPARE(fileList(started.window)->fileName(), QStringLiteral("b.png"));
    started.window->show();
    // The window is shown (and paints) before the picture is there: it is decoded in the background.
    QVERIFY(started.picture().isNull());
    QTRY_VERIFY(!started.picture().isNull());
    QCOMPARE(started.picture(), started.decodedForView(dir.filePath("b.png")));
    QCOMPARE(started.state.sourcePath, dir.filePath("b.png"));
    // From here on the preview is as after a click: its neighbours were decoded ahead.
    QVERIFY(fileList(started.window)->setCurrentRow(2));
    QCOMPARE(started.picture(), started.decodedForView(dir.filePath("c.png")));
    QCOMPARE(script.shown().size(), 0);
}

void TestPreview::startFileThatIsNoPictureSaysSo() {
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("notes.jpg"), "shopping list\r\n"));
    MessageScript script;
    script.answer(MessageAnswer::Ok);
    StartedOn started(dir.path(), QStringLiteral("notes.jpg"));
    started.window->show();
    QTRY_COMPARE(script.texts(), QStringList{NotSupported});
    QCOMPARE(preview(started.window)->problem(), QStringLiteral("notes.jpg\n\n") + NotSupported);
    QCOMPARE(started.state.sourcePath, dir.filePath("notes.jpg"));
}

void TestPreview::aClickBeforeTheStartPictureArrivesWins() {
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("a.png"), encoded(filled(QSize(300, 200), Qt::red), "PNG")));
    QVERIFY(writeFile(dir.filePath("b.png"), encoded(filled(QSize(300, 200), Qt::green), "PNG")));
    StartedOn started(dir.path(), QStringLiteral("b.png"));
    started.window->show();
    QVERIFY(fileList(started.window)->setCurrentRow(0));
    const QImage clicked = started.decodedForView(dir.filePath("a.png"));
    QTRY_COMPARE(started.picture(), clicked);
    // The start picture's decode comes in after the click, and is not shown.
    auto* cache = started.window->findChild<PreviewCache*>();
    QVERIFY(cache);
    cache->waitForIdle();
    QCoreApplication::processEvents();
    QCOMPARE(started.picture(), clicked);
    QCOMPARE(started.state.sourcePath, dir.filePath("a.png"));
}

void TestPreview::startPictureIsDecodedOnceAtTheSizeShown_data() {
    QTest::addColumn<int>("state");
    QTest::newRow("full screen") << int(Qt::WindowFullScreen);
    QTest::newRow("maximised") << int(Qt::WindowMaximized);
}

void TestPreview::startPictureIsDecodedOnceAtTheSizeShown() {
    // Started in a state the window system gives its size only once the window is up: the picture is decoded
    // for the size it is shown at, not first for the window's first size and then again.
    QFETCH(int, state);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("a.png"), encoded(filled(QSize(3000, 2000), Qt::green), "PNG")));
    StartedOn started(dir.path(), QStringLiteral("a.png"));
    auto* cache = started.window->findChild<PreviewCache*>();
    QVERIFY(cache);
    const QSize first = started.window->previewSize();
    started.window->setWindowState(Qt::WindowStates(state));
    started.window->show();
    QTRY_VERIFY(started.window->previewSize() != first);
    const QImage atItsSize = started.decodedForView(dir.filePath("a.png"));
    QTRY_COMPARE(started.picture().size(), atItsSize.size());
    QCOMPARE(started.picture(), atItsSize);
    cache->waitForIdle();
    QCOMPARE(cache->decodes(), 1);
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
