// The picture at its actual size: Z and a double-click show it at 100 % and fitted again, in the preview and in
// the full-screen view; the zoom and its place stay for the next picture; dragging and Shift+arrows pan;
// Ctrl+plus, Ctrl+minus and Ctrl+wheel step the zoom. What is checked is what the view draws.

#include "browsing/fixtures.h"
#include "filesystem/test_hooks.h"
#include "filing/preview_cache.h"
#include "main_window/file_list.h"
#include "main_window/folder_list.h"
#include "main_window/main_window.h"
#include "main_window/picture_view.h"
#include "main_window/sorting_view.h"
#include "pictures/decoder_helper.h"
#include "pictures/picture_fixtures.h"
#include "support/main_window_fixture.h"
#include "support/widgets.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

using namespace fixtures;

namespace {
// Large enough that fitted into any of the views it is reduced to a third or less.
const QSize PictureSize(2400, 1800);

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG") ? bytes : QByteArray();
}

/// Squares of one pixel in two colours: fitted they blend, at 100 % each shows.
QImage checkerboard(const QColor& first, const QColor& second) {
    QImage image(PictureSize, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = ((x + y) % 2 ? second : first).rgb();
    }
    return image;
}

/// Each column says its number (red the low byte, green the high one); blue is `mark` throughout.
QImage numberedColumns(int mark, QSize size = PictureSize) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(x % 256, x / 256, mark);
    }
    return image;
}

bool near(QRgb pixel, const QColor& colour, int tolerance = 24) {
    return qAbs(qRed(pixel) - colour.red()) <= tolerance && qAbs(qGreen(pixel) - colour.green()) <= tolerance &&
           qAbs(qBlue(pixel) - colour.blue()) <= tolerance;
}

/// Whether around `middle` every pixel is `first` or `second` and, along each row, the colours change every
/// `run` pixels: the picture's squares, `run` screen pixels wide.
bool showsSquares(const QImage& shot, QPoint middle, const QColor& first, const QColor& second, int run = 1) {
    for (int y = middle.y() - 6; y <= middle.y() + 6; ++y) {
        bool firstRun = true;
        int length = 0;
        bool wasFirst = false;
        for (int x = middle.x() - 12; x <= middle.x() + 12; ++x) {
            const QRgb pixel = shot.pixel(x, y);
            if (!near(pixel, first) && !near(pixel, second))
                return false;
            const bool isFirst = near(pixel, first);
            if (length > 0 && isFirst != wasFirst) {
                // The first run is cut where the sample begins.
                if (!firstRun && length != run)
                    return false;
                firstRun = false;
                length = 0;
            }
            wasFirst = isFirst;
            ++length;
        }
        if (firstRun || length > run)
            return false;
    }
    return true;
}

/// Whether around `middle` the squares blend into one colour halfway between `first` and `second`.
bool showsBlend(const QImage& shot, QPoint middle, const QColor& first, const QColor& second) {
    const QColor blend((first.red() + second.red()) / 2, (first.green() + second.green()) / 2,
                       (first.blue() + second.blue()) / 2);
    for (int y = middle.y() - 6; y <= middle.y() + 6; ++y)
        for (int x = middle.x() - 12; x <= middle.x() + 12; ++x)
            if (!near(shot.pixel(x, y), blend, 48))
                return false;
    return true;
}

/// The main window on a folder of pictures, every file listed.
struct ZoomWindow {
    QTemporaryDir dir;
    MainWindowFixture f;

    ZoomWindow() {
        patternEdit(f.mainWindow)->setText(QStringLiteral("*"));
        folderList(f.mainWindow)->setPath(dir.path());
    }

    bool add(const QString& name, const QImage& image) {
        const bool ok = writeFile(dir.filePath(name), png(image));
        fileList(f.mainWindow)->reload();
        return ok;
    }
    bool select(int row) { return fileList(f.mainWindow)->setCurrentRow(row); }
    bool fullScreen() const { return f.mainWindow->isSortingFullScreen(); }
    QWidget* view() const {
        return fullScreen() ? widget<QWidget>(f.mainWindow, "sortingView")
                            : static_cast<QWidget*>(preview(f.mainWindow));
    }
    /// The middle of the box the picture is drawn in.
    QPoint middle() const {
        if (fullScreen())
            return widget<SortingView>(f.mainWindow, "sortingView")->pictureBox().center();
        return preview(f.mainWindow)->contentsRect().center();
    }
    /// Waits until the shown picture is the one decoded for the view's size (after the full-screen view, a
    /// moment after it opened).
    bool waitFitted() const {
        const auto fitted = [this] {
            return preview(f.mainWindow)->picture().size() ==
                   PictureSize.scaled(f.mainWindow->previewSize(), Qt::KeepAspectRatio);
        };
        return QTest::qWaitFor(fitted);
    }
    /// Down in the file list, or Right in the full-screen view.
    void next() const {
        if (fullScreen())
            QTest::keyClick(view(), Qt::Key_Right);
        else
            QTest::keyClick(fileList(f.mainWindow), Qt::Key_Down);
    }
    QImage shot() const { return view()->grab().toImage(); }
    QString zoomText() const {
        return fullScreen() ? widget<SortingView>(f.mainWindow, "sortingView")->captionText()
                            : widget<QLabel>(f.mainWindow, "zoomLabel")->text();
    }
    /// The column of the numbered picture shown at the middle, and its mark.
    std::pair<int, int> columnAtMiddle() const {
        const QRgb pixel = shot().pixel(middle());
        return {qGreen(pixel) * 256 + qRed(pixel), qBlue(pixel)};
    }
    void sendMouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) const {
        QMouseEvent event(type, at, view()->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(view(), &event);
    }
    void drag(QPoint from, QPoint to) const {
        sendMouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        sendMouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        sendMouse(QEvent::MouseMove, to, Qt::LeftButton);
        sendMouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    void ctrlWheel(int angle) const {
        const QPoint at = middle();
        QWheelEvent event(at, view()->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view(), &event);
    }
};
} // namespace

class TestZoom : public QObject {
    Q_OBJECT
private slots:
    void actualSizeShowsThePixels_data();
    void actualSizeShowsThePixels();
    void panningMovesWhatIsShownAndTheNextKeepsThePlace_data();
    void panningMovesWhatIsShownAndTheNextKeepsThePlace();
    void actualSizeCentresOnThePointUnderThePointer_data();
    void actualSizeCentresOnThePointUnderThePointer();
    void zoomSteps_data();
    void zoomSteps();
    void onlyThePartShownIsKeptAndAFarPanDecodesAnother_data();
    void onlyThePartShownIsKeptAndAFarPanDecodesAnother();
    void theNextPicturesPartIsDecodedAhead_data();
    void theNextPicturesPartIsDecodedAhead();
    void actualSizeIsUpright();
    void rawAtActualSize_data();
    void rawAtActualSize();
    void onePicturePixelPerDevicePixel_data();
    void onePicturePixelPerDevicePixel();
};

void TestZoom::actualSizeShowsThePixels_data() {
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<QString>("how");
    for (bool fullScreen : {false, true}) {
        const char* where = fullScreen ? "full screen" : "preview";
        for (const char* how : {"Z", "double-click", "menu"})
            QTest::addRow("%s, %s", where, how) << fullScreen << QString::fromLatin1(how);
    }
}

void TestZoom::actualSizeShowsThePixels() {
    QFETCH(bool, fullScreen);
    QFETCH(QString, how);
    ZoomWindow w;
    const QColor red(220, 0, 0), blue(0, 0, 220);
    QVERIFY(w.add(QStringLiteral("a.png"), checkerboard(Qt::black, Qt::white)));
    QVERIFY(w.add(QStringLiteral("b.png"), checkerboard(red, blue)));
    QVERIFY(w.select(0));
    if (fullScreen)
        widget<QAction>(w.f.mainWindow, "sortFullScreenAction")->trigger();
    QAction* actualSize = widget<QAction>(w.f.mainWindow, "actualSizeAction");
    QVERIFY(actualSize && actualSize->isCheckable() && !actualSize->isChecked());
    QCOMPARE(actualSize->shortcut(), QKeySequence(Qt::Key_Z));
    QVERIFY(w.waitFitted());
    QVERIFY(showsBlend(w.shot(), w.middle(), Qt::black, Qt::white));

    if (how == QLatin1String("Z"))
        QTest::keyClick(w.view(), Qt::Key_Z);
    else if (how == QLatin1String("double-click"))
        QTest::mouseDClick(w.view(), Qt::LeftButton, {}, w.middle());
    else
        actualSize->trigger();
    QTRY_VERIFY(showsSquares(w.shot(), w.middle(), Qt::black, Qt::white));
    QVERIFY(actualSize->isChecked());
    QVERIFY2(w.zoomText().contains(QStringLiteral("100 %")), qPrintable(w.zoomText()));

    // The next picture comes at the same zoom.
    w.next();
    QCOMPARE(fileList(w.f.mainWindow)->currentRow(), 1);
    QTRY_VERIFY(showsSquares(w.shot(), w.middle(), red, blue));

    QTest::keyClick(w.view(), Qt::Key_Z);
    QTRY_VERIFY(showsBlend(w.shot(), w.middle(), red, blue));
    QVERIFY(!actualSize->isChecked());
    QVERIFY(!w.zoomText().contains(u'%'));
    // Fitted, the picture at full size is not kept.
    QVERIFY(!w.f.mainWindow->hasFullPicture());
}

void TestZoom::panningMovesWhatIsShownAndTheNextKeepsThePlace_data() {
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<bool>("byKeys");
    QTest::newRow("preview, drag") << false << false;
    QTest::newRow("preview, Shift+arrow") << false << true;
    QTest::newRow("full screen, drag") << true << false;
    QTest::newRow("full screen, Shift+arrow") << true << true;
}

void TestZoom::panningMovesWhatIsShownAndTheNextKeepsThePlace() {
    QFETCH(bool, fullScreen);
    QFETCH(bool, byKeys);
    ZoomWindow w;
    QVERIFY(w.add(QStringLiteral("a.png"), numberedColumns(10)));
    QVERIFY(w.add(QStringLiteral("b.png"), numberedColumns(200)));
    QVERIFY(w.select(0));
    if (fullScreen)
        widget<QAction>(w.f.mainWindow, "sortFullScreenAction")->trigger();
    QVERIFY(w.waitFitted());
    // Z with the pointer away from the picture: its middle.
    QCursor::setPos(0, 0);
    widget<QAction>(w.f.mainWindow, "actualSizeAction")->trigger();
    QTRY_VERIFY(w.f.mainWindow->hasFullPicture());
    const auto [middleColumn, firstMark] = w.columnAtMiddle();
    QCOMPARE(firstMark, 10);
    QVERIFY2(qAbs(middleColumn - PictureSize.width() / 2) <= 1, qPrintable(QString::number(middleColumn)));

    if (byKeys) {
        QTest::keyClick(w.view(), Qt::Key_Right, Qt::ShiftModifier);
        QVERIFY(w.columnAtMiddle().first > middleColumn + 10);
        QTest::keyClick(w.view(), Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(w.columnAtMiddle().first, middleColumn);
        QTest::keyClick(w.view(), Qt::Key_Right, Qt::ShiftModifier);
    } else {
        // The picture follows the pointer: dragged 50 pixels left, the middle shows what was 50 to the right.
        w.drag(w.middle(), w.middle() - QPoint(50, 0));
        QCOMPARE(w.columnAtMiddle().first, middleColumn + 50);
    }
    const int panned = w.columnAtMiddle().first;

    w.next();
    QTRY_VERIFY(w.f.mainWindow->hasFullPicture() && w.columnAtMiddle().second == 200);
    QCOMPARE(w.columnAtMiddle().first, panned);
}

void TestZoom::actualSizeCentresOnThePointUnderThePointer_data() {
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<bool>("byKey");
    QTest::newRow("preview, double-click") << false << false;
    QTest::newRow("preview, Z") << false << true;
    QTest::newRow("full screen, double-click") << true << false;
    QTest::newRow("full screen, Z") << true << true;
}

void TestZoom::actualSizeCentresOnThePointUnderThePointer() {
    QFETCH(bool, fullScreen);
    QFETCH(bool, byKey);
    ZoomWindow w;
    QVERIFY(w.add(QStringLiteral("a.png"), numberedColumns(10)));
    QVERIFY(w.select(0));
    if (fullScreen)
        widget<QAction>(w.f.mainWindow, "sortFullScreenAction")->trigger();
    QVERIFY(w.waitFitted());
    const QRectF fitted = fullScreen ? widget<SortingView>(w.f.mainWindow, "sortingView")->zoomGeometry().drawnRect()
                                     : QRectF(preview(w.f.mainWindow)->pictureRect());
    // Right of the middle and above it: the column there comes to the middle.
    const QPoint pointer = w.middle() + QPoint(int(fitted.width() / 4), -int(fitted.height() / 5));
    const int column = int((pointer.x() - fitted.x()) / fitted.width() * PictureSize.width());
    if (byKey) {
        QCursor::setPos(w.view()->mapToGlobal(pointer));
        QTest::keyClick(w.view(), Qt::Key_Z);
    } else {
        QTest::mouseDClick(w.view(), Qt::LeftButton, {}, pointer);
    }
    QTRY_VERIFY(w.f.mainWindow->hasFullPicture());
    const int shown = w.columnAtMiddle().first;
    QVERIFY2(qAbs(shown - column) <= PictureSize.width() / fitted.width() + 1,
             qPrintable(QStringLiteral("%1 shown, %2 under the pointer").arg(shown).arg(column)));
}

void TestZoom::zoomSteps_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("run");
    QTest::newRow("Ctrl+plus") << "plus" << 200 << 2;
    QTest::newRow("Ctrl+=") << "equal" << 200 << 2;
    QTest::newRow("Ctrl+wheel up") << "wheel up" << 200 << 2;
    QTest::newRow("Ctrl+minus") << "minus" << 50 << 0;
    QTest::newRow("Ctrl+wheel down") << "wheel down" << 50 << 0;
}

void TestZoom::zoomSteps() {
    QFETCH(QString, how);
    QFETCH(int, percent);
    QFETCH(int, run);
    ZoomWindow w;
    QVERIFY(w.add(QStringLiteral("a.png"), checkerboard(Qt::black, Qt::white)));
    QVERIFY(w.select(0));
    QVERIFY(w.waitFitted());
    QVERIFY(showsBlend(w.shot(), w.middle(), Qt::black, Qt::white));
    QTest::keyClick(w.view(), Qt::Key_Z);
    QTRY_VERIFY(showsSquares(w.shot(), w.middle(), Qt::black, Qt::white));

    if (how == QLatin1String("plus"))
        QTest::keyClick(w.view(), Qt::Key_Plus, Qt::ControlModifier);
    else if (how == QLatin1String("equal"))
        QTest::keyClick(w.view(), Qt::Key_Equal, Qt::ControlModifier);
    else if (how == QLatin1String("minus"))
        QTest::keyClick(w.view(), Qt::Key_Minus, Qt::ControlModifier);
    else
        w.ctrlWheel(how == QLatin1String("wheel up") ? 120 : -120);
    QCOMPARE(w.zoomText(), QStringLiteral("Zoom %1 %").arg(percent));
    QCOMPARE(w.f.mainWindow->zoom().scale, percent / 100.0);
    if (run > 0)
        QVERIFY(showsSquares(w.shot(), w.middle(), Qt::black, Qt::white, run));
    else
        QVERIFY(!showsSquares(w.shot(), w.middle(), Qt::black, Qt::white));

    // Stepping down past the smallest step comes back to fitted.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(w.view(), Qt::Key_Minus, Qt::ControlModifier);
    QVERIFY(w.f.mainWindow->zoom().isFitted());
    QVERIFY(!widget<QAction>(w.f.mainWindow, "actualSizeAction")->isChecked());
    QVERIFY(showsBlend(w.shot(), w.middle(), Qt::black, Qt::white));
}

void TestZoom::onlyThePartShownIsKeptAndAFarPanDecodesAnother_data() {
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("preview") << false;
    QTest::newRow("full screen") << true;
}

void TestZoom::onlyThePartShownIsKeptAndAFarPanDecodesAnother() {
    QFETCH(bool, fullScreen);
    // Far wider than any view and its margin.
    const QSize wide(6000, 900);
    ZoomWindow w;
    QVERIFY(w.add(QStringLiteral("a.png"), numberedColumns(10, wide)));
    QVERIFY(w.add(QStringLiteral("b.png"), numberedColumns(200, wide)));
    QVERIFY(w.select(0));
    if (fullScreen)
        widget<QAction>(w.f.mainWindow, "sortFullScreenAction")->trigger();
    QTRY_VERIFY(!preview(w.f.mainWindow)->picture().isNull());
    QCursor::setPos(0, 0);
    widget<QAction>(w.f.mainWindow, "actualSizeAction")->trigger();
    QTRY_VERIFY(w.f.mainWindow->hasFullPicture());
    QTRY_COMPARE(w.columnAtMiddle().second, 10);
    const int middleColumn = w.columnAtMiddle().first;
    QVERIFY2(qAbs(middleColumn - wide.width() / 2) <= 1, qPrintable(QString::number(middleColumn)));
    const QRect first = w.f.mainWindow->fullPictureRegion();
    QCOMPARE(w.f.mainWindow->fullPictureSize(), wide);
    // What is kept is the view and a margin, not the picture.
    const QSize view = w.f.mainWindow->previewSize();
    const QImage part = w.f.mainWindow->fullPicture();
    QCOMPARE(part.size(), first.size());
    QVERIFY2(part.width() < wide.width() && part.width() <= view.width() + 1024,
             qPrintable(QStringLiteral("%1 wide for a view of %2").arg(part.width()).arg(view.width())));

    // Dragged 2000 pixels to the left, far beyond the part: the middle shows the column 2000 to the right,
    // from a part decoded there.
    for (int i = 0; i < 10; ++i)
        w.drag(w.middle(), w.middle() - QPoint(200, 0));
    const int column = middleColumn + 2000;
    QTRY_COMPARE(w.columnAtMiddle(), std::make_pair(column, 10));
    const QRect moved = w.f.mainWindow->fullPictureRegion();
    QVERIFY(moved.contains(column, wide.height() / 2) && !first.contains(column, wide.height() / 2));
    QVERIFY(w.f.mainWindow->fullPicture().width() <= view.width() + 1024);

    // The next picture at the same place.
    w.next();
    QTRY_COMPARE(w.columnAtMiddle(), std::make_pair(column, 200));
}

void TestZoom::theNextPicturesPartIsDecodedAhead_data() {
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("preview") << false;
    QTest::newRow("full screen") << true;
}

void TestZoom::theNextPicturesPartIsDecodedAhead() {
    QFETCH(bool, fullScreen);
    QVERIFY(decoderHelperInstalled());
    ZoomWindow w;
    const QColor red(220, 0, 0), blue(0, 0, 220);
    QVERIFY(w.add(QStringLiteral("a.png"), checkerboard(Qt::black, Qt::white)));
    QVERIFY(w.add(QStringLiteral("b.png"), checkerboard(red, blue)));
    QVERIFY(w.select(0));
    if (fullScreen)
        widget<QAction>(w.f.mainWindow, "sortFullScreenAction")->trigger();
    QVERIFY(w.waitFitted());
    QTest::keyClick(w.view(), Qt::Key_Z);
    QTRY_VERIFY(showsSquares(w.shot(), w.middle(), Qt::black, Qt::white));
    // The view's own part comes first, then the part with its margin, upon which the next one's is asked for.
    QTRY_VERIFY(w.f.mainWindow->fullPictureRegion().width() > w.f.mainWindow->previewSize().width());
    const QList<PreviewCache*> caches = w.f.mainWindow->findChildren<PreviewCache*>();
    QVERIFY(caches.size() >= 2);
    for (PreviewCache* cache : caches)
        cache->waitForIdle();

    // From here every decoder hangs: the next picture's squares can only come from what was decoded ahead.
    setDecoderHelperTimeLimitForTests(1000);
    setDecoderHelperHookForTests(DecoderHelperHook::Hang);
    const auto restored = qScopeGuard([&caches] {
        setDecoderHelperHookForTests(DecoderHelperHook::None);
        for (PreviewCache* cache : caches)
            cache->waitForIdle();
        setDecoderHelperTimeLimitForTests(DecoderHelperTimeLimitMs);
    });
    w.next();
    QCOMPARE(fileList(w.f.mainWindow)->currentRow(), 1);
    // Shown with the selection, before any event is handled.
    QVERIFY(showsSquares(w.shot(), w.middle(), red, blue));
}

void TestZoom::actualSizeIsUpright() {
    // Stored on its side with EXIF orientation 6: upright, red is above the middle and blue below.
    QImage upright(QSize(1800, 2400), QImage::Format_RGB32);
    upright.fill(QColor(220, 0, 0));
    for (int y = upright.height() / 2; y < upright.height(); ++y)
        for (int x = 0; x < upright.width(); ++x)
            upright.setPixel(x, y, qRgb(0, 0, 220));
    ZoomWindow w;
    QVERIFY(writeFile(w.dir.filePath(QStringLiteral("turned.jpg")),
                      jpegWithOrientation(storedForOrientation(upright, 6), 6)));
    fileList(w.f.mainWindow)->reload();
    QVERIFY(w.select(0));
    QTRY_VERIFY(!preview(w.f.mainWindow)->picture().isNull());
    QTest::keyClick(w.view(), Qt::Key_Z);
    QTRY_VERIFY(w.f.mainWindow->hasFullPicture());
    QCOMPARE(w.f.mainWindow->fullPictureSize(), upright.size());
    const QImage shot = w.shot();
    QVERIFY(near(shot.pixel(w.middle() - QPoint(0, 20)), QColor(220, 0, 0), 40));
    QVERIFY(near(shot.pixel(w.middle() + QPoint(0, 20)), QColor(0, 0, 220), 40));
}

void TestZoom::rawAtActualSize_data() {
    QTest::addColumn<QSize>("previewSize");
    QTest::addColumn<bool>("fromPreview");
    // Fitted, the small preview is enough; at 100 % only a preview as large as the RAW is.
    QTest::newRow("preview smaller than the RAW: the sensor decoded") << QSize(480, 360) << false;
    QTest::newRow("preview as large as the RAW: the preview") << QSize(960, 720) << true;
}

void TestZoom::rawAtActualSize() {
    QFETCH(QSize, previewSize);
    QFETCH(bool, fromPreview);
    const QSize rawSize(960, 720);
    QImage sensor(rawSize, QImage::Format_RGB32);
    sensor.fill(QColor(128, 128, 128));
    QImage shownPreview(previewSize, QImage::Format_RGB32);
    shownPreview.fill(QColor(230, 0, 0));
    ZoomWindow w;
    QVERIFY(writeFile(w.dir.filePath(QStringLiteral("IMG_0001.DNG")), dngFile(sensor, shownPreview, 1)));
    fileList(w.f.mainWindow)->reload();
    QVERIFY(w.select(0));
    QTRY_VERIFY(!preview(w.f.mainWindow)->picture().isNull());
    QVERIFY(near(w.shot().pixel(w.middle()), QColor(230, 0, 0), 40));
    QTest::keyClick(w.view(), Qt::Key_Z);
    QTRY_VERIFY(w.f.mainWindow->hasFullPicture());
    const QSize full = w.f.mainWindow->fullPictureSize();
    QVERIFY2(qAbs(full.width() - rawSize.width()) <= 16 && qAbs(full.height() - rawSize.height()) <= 16,
             qPrintable(QStringLiteral("%1 × %2").arg(full.width()).arg(full.height())));
    const QRgb middle = w.shot().pixel(w.middle());
    QCOMPARE(near(middle, QColor(230, 0, 0), 40), fromPreview);
}

void TestZoom::onePicturePixelPerDevicePixel_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRectF>("drawn");
    // A 1000 × 800 picture in a box of 200 × 100 units, its middle at the box's middle.
    QTest::newRow("100 %, 1 device pixel a unit") << qreal(1) << 1.0 << QRectF(-400, -350, 1000, 800);
    QTest::newRow("100 %, 2 device pixels a unit") << qreal(2) << 1.0 << QRectF(-150, -150, 500, 400);
    QTest::newRow("200 %, 2 device pixels a unit") << qreal(2) << 2.0 << QRectF(-400, -350, 1000, 800);
    QTest::newRow("50 %, 1.5 device pixels a unit")
        << qreal(1.5) << 0.5 << QRectF(-100 / 1.5, -125 / 1.5, 500 / 1.5, 400 / 1.5);
}

void TestZoom::onePicturePixelPerDevicePixel() {
    QFETCH(qreal, ratio);
    QFETCH(double, scale);
    QFETCH(QRectF, drawn);
    const QRect box(0, 0, 200, 100);
    const ZoomGeometry geometry(QSize(1000, 800), box, QRect(38, 0, 125, 100), ratio, PictureZoom{scale, {0.5, 0.5}});
    const QRectF rect = geometry.drawnRect();
    QCOMPARE(rect, drawn);
    // Its corner on a whole device pixel.
    QCOMPARE(rect.x() * ratio, std::round(rect.x() * ratio));
}

QTEST_MAIN(TestZoom)
#include "tst_zoom.moc"
