// The compare view (C) and the hold (H) through the real window, in the preview and in the full-screen view: the
// selected picture beside the next one, the pair following filing, Delete and Undo; a held picture staying on the
// left while the selection steps and files on the right; the hold ending; both at the same zoom and place. What
// is checked is what the view draws and the files on disk.

#include "filing/sorting_fixture.h"
#include "main_window/sorting_view.h"
#include "main_window/status_bar.h"
#include "pictures/picture_fixtures.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

using namespace sorting;

namespace {
bool near(QRgb pixel, const QColor& colour, int tolerance = 40) {
    return qAbs(qRed(pixel) - colour.red()) <= tolerance && qAbs(qGreen(pixel) - colour.green()) <= tolerance &&
           qAbs(qBlue(pixel) - colour.blue()) <= tolerance;
}

/// Each column says its number (red the low byte, green the high one); blue is `mark` throughout. Large enough
/// that fitted into half a view it is reduced to a tenth or less.
QImage numberedColumns(int mark) {
    QImage image(QSize(2400, 1800), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(x % 256, x / 256, mark);
    }
    return image;
}

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG") ? bytes : QByteArray();
}

/// Five pictures a … e in colours of their own, one target, and the first picture selected; in the full-screen
/// view when asked.
struct Comparing : Sorting {
    explicit Comparing(bool fullScreen, const QStringList& names = {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}) {
        addTarget(QStringLiteral("T0"), targetFolder(QStringLiteral("T0")));
        if (!names.isEmpty()) {
            showPictures(names);
            clickFile(0);
        }
        if (fullScreen)
            widget<QAction>(mainWindow(), "sortFullScreenAction")->trigger();
    }

    bool fullScreen() const { return mainWindow()->isSortingFullScreen(); }
    SortingView* sortingView() const { return widget<SortingView>(mainWindow(), "sortingView"); }
    QWidget* view() const { return fullScreen() ? static_cast<QWidget*>(sortingView()) : preview(mainWindow()); }
    /// Where the receiver of the keys is: the file list in the window, the view in full screen.
    QWidget* keys() const { return fullScreen() ? static_cast<QWidget*>(sortingView()) : files(); }
    QAction* action(const char* name) const { return widget<QAction>(mainWindow(), name); }
    /// The whole box the pictures are drawn in.
    QRect box() const { return fullScreen() ? sortingView()->pictureBox() : preview(mainWindow())->contentsRect(); }
    QRect leftBox() const {
        const QRect whole = box();
        return QRect(whole.left(), whole.top(), whole.width() / 2 - 2, whole.height());
    }
    QRect rightBox() const {
        const QRect whole = box();
        return QRect(whole.left() + whole.width() / 2 + 2, whole.top(), whole.width() / 2 - 2, whole.height());
    }
    /// Whether the view draws `left` in the middle of its left half and `right` in the middle of its right half.
    bool showsPair(const QColor& left, const QColor& right) const {
        const QImage shot = view()->grab().toImage();
        return near(shot.pixel(leftBox().center()), left) && near(shot.pixel(rightBox().center()), right);
    }
    bool showsLeft(const QColor& colour) const {
        return near(view()->grab().toImage().pixel(leftBox().center()), colour);
    }
    /// Whether the view draws `colour` alone, in its middle.
    bool showsOne(const QColor& colour) const { return near(view()->grab().toImage().pixel(box().center()), colour); }
    /// Down in the file list, or Right in the full-screen view; Up or Left.
    void next() const { QTest::keyClick(keys(), fullScreen() ? Qt::Key_Right : Qt::Key_Down); }
    void previous() const { QTest::keyClick(keys(), fullScreen() ? Qt::Key_Left : Qt::Key_Up); }
    QStringList inTarget() const { return entries(targetFolder(QStringLiteral("T0"))); }
    QString pairWords() const {
        return fullScreen() ? sortingView()->captionText() : widget<StatusText>(mainWindow(), "pairLabel")->fullText();
    }
};
} // namespace

class TestCompare : public QObject {
    Q_OBJECT
private slots:
    void viewMenuItems();
    void compareShowsThePairAndFollowsTheKeys_data();
    void compareShowsThePairAndFollowsTheKeys();
    void holdKeepsTheLeftPictureWhileTheRightOneSteps_data();
    void holdKeepsTheLeftPictureWhileTheRightOneSteps();
    void holdEndsWhenTheHeldPictureLeaves_data();
    void holdEndsWhenTheHeldPictureLeaves();
    void secondThatCannotBeShownSaysWhy();
    void holdNeedsAPictureAfterIt();
    void bothAtTheSameZoomAndPlace_data();
    void bothAtTheSameZoomAndPlace();
    void comparedUpright();
    void pairStaysWhenTheListIsReadAgain();
};

void TestCompare::viewMenuItems() {
    Comparing c(false);
    for (const auto& [name, key] : {std::pair{"compareAction", Qt::Key_C}, std::pair{"holdAction", Qt::Key_H}}) {
        QAction* action = c.action(name);
        QVERIFY2(action && action->isCheckable() && !action->isChecked(), name);
        QCOMPARE(action->shortcut(), QKeySequence(key));
        // In the View menu, beside Actual Size.
        QVERIFY(widget<QMenu>(c.mainWindow(), "viewMenu")->actions().contains(action));
    }
    // The pattern box types them.
    QLineEdit* pattern = patternEdit(c.mainWindow());
    pattern->setFocus();
    pattern->setText(QString());
    QTest::keyClicks(pattern, QStringLiteral("ch"));
    QCOMPARE(pattern->text(), QStringLiteral("ch"));
    QVERIFY(!c.action("compareAction")->isChecked());
    QVERIFY(!c.action("holdAction")->isChecked());
}

void TestCompare::compareShowsThePairAndFollowsTheKeys_data() {
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("preview") << false;
    QTest::newRow("full screen") << true;
}

void TestCompare::compareShowsThePairAndFollowsTheKeys() {
    QFETCH(bool, fullScreen);
    Comparing c(fullScreen);
    QTRY_VERIFY(c.showsOne(colourOf(0)));

    QTest::keyClick(c.keys(), Qt::Key_C);
    QVERIFY(c.action("compareAction")->isChecked());
    QTRY_VERIFY(c.showsPair(colourOf(0), colourOf(1)));
    QVERIFY2(c.pairWords().contains(QStringLiteral("a.jpg  |  b.jpg")), qPrintable(c.pairWords()));
    // Each is decoded for its half, the one beside from the decode ahead as the selected one is.
    QCOMPARE(c.mainWindow()->previewSize().width(), c.leftBox().width() * c.view()->devicePixelRatioF());

    // A target key files the left one, the selected one as always, and the next pair shows.
    QTest::keyClick(c.keys(), Qt::Key_1);
    QTRY_COMPARE(c.inTarget(), QStringList{QStringLiteral("a.jpg")});
    QTRY_VERIFY(c.showsPair(colourOf(1), colourOf(2)));
    QCOMPARE(c.files()->fileName(), QStringLiteral("b.jpg"));

    // Delete takes the left one too.
    QTest::keyClick(c.keys(), Qt::Key_Delete);
    QTRY_COMPARE(entries(c.trashFiles()), QStringList{QStringLiteral("b.jpg")});
    QTRY_VERIFY(c.showsPair(colourOf(2), colourOf(3)));

    // Undo brings it back, selected, beside the one after it.
    QTest::keyClick(c.keys(), Qt::Key_Z, Qt::ControlModifier);
    QTRY_VERIFY(QFile::exists(c.picture(QStringLiteral("b.jpg"))));
    QTRY_VERIFY(c.showsPair(colourOf(1), colourOf(2)));
    QCOMPARE(c.files()->fileName(), QStringLiteral("b.jpg"));

    // The last picture has none beside it.
    QTest::keyClick(c.keys(), Qt::Key_End);
    QTRY_VERIFY(c.showsLeft(colourOf(4)));
    const QRgb right = c.view()->grab().toImage().pixel(c.rightBox().center());
    for (int n = 0; n < 6; ++n)
        QVERIFY(!near(right, colourOf(n)));

    // C again: the selected picture alone, in the whole view.
    QTest::keyClick(c.keys(), Qt::Key_C);
    QVERIFY(!c.action("compareAction")->isChecked());
    QTRY_VERIFY(c.showsOne(colourOf(4)));
    QVERIFY(!c.pairWords().contains(u'|'));
    QCOMPARE(c.messages.shown().size(), 0);
}

void TestCompare::holdKeepsTheLeftPictureWhileTheRightOneSteps_data() {
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("preview") << false;
    QTest::newRow("full screen") << true;
}

void TestCompare::holdKeepsTheLeftPictureWhileTheRightOneSteps() {
    QFETCH(bool, fullScreen);
    Comparing c(fullScreen);
    QTRY_VERIFY(c.showsOne(colourOf(0)));

    // H compares too: the held picture on the left, the selection on the right one.
    QTest::keyClick(c.keys(), Qt::Key_H);
    QVERIFY(c.action("holdAction")->isChecked());
    QVERIFY(c.action("compareAction")->isChecked());
    QCOMPARE(c.files()->fileName(), QStringLiteral("b.jpg"));
    QTRY_VERIFY(c.showsPair(colourOf(0), colourOf(1)));
    QVERIFY2(c.pairWords().contains(QStringLiteral("Held a.jpg  |  b.jpg")), qPrintable(c.pairWords()));

    // The arrow keys step the right side; the held one stays.
    c.next();
    QCOMPARE(c.files()->fileName(), QStringLiteral("c.jpg"));
    QTRY_VERIFY(c.showsPair(colourOf(0), colourOf(2)));

    // A target key files the right one, and the one after it comes beside the held one.
    QTest::keyClick(c.keys(), Qt::Key_1);
    QTRY_COMPARE(c.inTarget(), QStringList{QStringLiteral("c.jpg")});
    QVERIFY(QFile::exists(c.picture(QStringLiteral("a.jpg"))));
    QTRY_VERIFY(c.showsPair(colourOf(0), colourOf(3)));
    QCOMPARE(c.files()->fileName(), QStringLiteral("d.jpg"));
    QVERIFY(c.action("holdAction")->isChecked());

    // Undo brings the filed one back on the right, beside the held one.
    QTest::keyClick(c.keys(), Qt::Key_Z, Qt::ControlModifier);
    QTRY_VERIFY(QFile::exists(c.picture(QStringLiteral("c.jpg"))));
    QTRY_COMPARE(c.files()->fileName(), QStringLiteral("c.jpg"));
    QTRY_VERIFY(c.showsPair(colourOf(0), colourOf(2)));
    QVERIFY(c.action("holdAction")->isChecked());

    // Stepping back stops short of the held one, which is never beside itself.
    c.previous();
    QCOMPARE(c.files()->fileName(), QStringLiteral("b.jpg"));
    c.previous();
    QCOMPARE(c.files()->fileName(), QStringLiteral("b.jpg"));
    QTRY_VERIFY(c.showsPair(colourOf(0), colourOf(1)));

    // Delete takes the right one as well.
    QTest::keyClick(c.keys(), Qt::Key_Delete);
    QTRY_COMPARE(entries(c.trashFiles()), QStringList{QStringLiteral("b.jpg")});
    QTRY_VERIFY(c.showsPair(colourOf(0), colourOf(2)));
    QVERIFY(QFile::exists(c.picture(QStringLiteral("a.jpg"))));

    // H again: no hold; the selection stays and is compared with the one after it.
    QTest::keyClick(c.keys(), Qt::Key_H);
    QVERIFY(!c.action("holdAction")->isChecked());
    QVERIFY(c.action("compareAction")->isChecked());
    QCOMPARE(c.files()->fileName(), QStringLiteral("c.jpg"));
    QTRY_VERIFY(c.showsPair(colourOf(2), colourOf(3)));
    QCOMPARE(c.messages.shown().size(), 0);
}

void TestCompare::holdEndsWhenTheHeldPictureLeaves_data() {
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<QString>("how");
    for (bool fullScreen : {false, true}) {
        const char* where = fullScreen ? "full screen" : "preview";
        QTest::addRow("%s, gone from the folder", where) << fullScreen << QStringLiteral("gone");
        QTest::addRow("%s, selected and filed", where) << fullScreen << QStringLiteral("filed");
    }
}

void TestCompare::holdEndsWhenTheHeldPictureLeaves() {
    QFETCH(bool, fullScreen);
    QFETCH(QString, how);
    Comparing c(fullScreen);
    QTRY_VERIFY(c.showsOne(colourOf(0)));
    QTest::keyClick(c.keys(), Qt::Key_H);
    c.next();
    QTRY_VERIFY(c.showsPair(colourOf(0), colourOf(2)));

    if (how == u"gone") {
        // Another program takes it away; the folder's watch, or Refresh, reads the folder again.
        QVERIFY(QFile::remove(c.picture(QStringLiteral("a.jpg"))));
        QTest::keyClick(c.keys(), Qt::Key_F2);
        QTRY_VERIFY(!c.action("holdAction")->isChecked());
        QCOMPARE(c.files()->fileName(), QStringLiteral("c.jpg"));
        QTRY_VERIFY(c.showsPair(colourOf(2), colourOf(3)));
    } else {
        // Selected, the held one ends the hold: it is compared with the one after it, and filed as any.
        c.clickFile(0);
        QVERIFY(!c.action("holdAction")->isChecked());
        QTRY_VERIFY(c.showsPair(colourOf(0), colourOf(1)));
        QTest::keyClick(c.keys(), Qt::Key_1);
        QTRY_COMPARE(c.inTarget(), QStringList{QStringLiteral("a.jpg")});
        QTRY_VERIFY(c.showsPair(colourOf(1), colourOf(2)));
    }
    QVERIFY(c.action("compareAction")->isChecked());
    QVERIFY(!c.pairWords().contains(QStringLiteral("Held")));
}

void TestCompare::secondThatCannotBeShownSaysWhy() {
    Comparing c(false, {QStringLiteral("a.jpg"), QStringLiteral("c.jpg")});
    QVERIFY(writeFile(c.picture(QStringLiteral("b.jpg")), "no picture"));
    c.files()->reload();
    QVERIFY(c.files()->setCurrentRow(0));
    QTRY_VERIFY(c.showsOne(colourOf(0)));
    QTest::keyClick(c.keys(), Qt::Key_C);
    QTRY_VERIFY(preview(c.mainWindow())->secondProblem().startsWith(QStringLiteral("b.jpg\n\n")));
    QTRY_VERIFY(c.showsLeft(colourOf(0)));
    // Only the selected picture's failure is said in a box.
    QCOMPARE(c.messages.shown().size(), 0);
    // Once it has gone, the picture after it comes beside the selected one.
    QVERIFY(QFile::remove(c.picture(QStringLiteral("b.jpg"))));
    QTest::keyClick(c.keys(), Qt::Key_F2);
    QTRY_VERIFY(c.showsPair(colourOf(0), colourOf(1)));
    QVERIFY(preview(c.mainWindow())->secondProblem().isEmpty());
}

void TestCompare::holdNeedsAPictureAfterIt() {
    Comparing c(false);
    QTRY_VERIFY(c.showsOne(colourOf(0)));
    QTest::keyClick(c.keys(), Qt::Key_End);
    QTest::keyClick(c.keys(), Qt::Key_H);
    QVERIFY(!c.action("holdAction")->isChecked());
    QCOMPARE(c.files()->fileName(), QStringLiteral("e.jpg"));
    QVERIFY(c.mainWindow()->lastAction().contains(QStringLiteral("e.jpg")));
}

void TestCompare::bothAtTheSameZoomAndPlace_data() {
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("preview") << false;
    QTest::newRow("full screen") << true;
}

void TestCompare::bothAtTheSameZoomAndPlace() {
    QFETCH(bool, fullScreen);
    Comparing c(fullScreen, {});
    QVERIFY(QDir().mkpath(c.pictures()));
    QVERIFY(writeFile(c.picture(QStringLiteral("a.png")), png(numberedColumns(10))));
    QVERIFY(writeFile(c.picture(QStringLiteral("b.png")), png(numberedColumns(200))));
    c.files()->setPath(c.pictures());
    c.files()->setPattern(QStringLiteral("*"));
    QCOMPARE(c.files()->count(), 2);
    c.clickFile(0);
    QTest::keyClick(c.keys(), Qt::Key_C);
    QTRY_VERIFY(!c.mainWindow()->fullPicture().isNull() || !preview(c.mainWindow())->secondPicture().isNull());
    QTest::keyClick(c.keys(), Qt::Key_Z);
    QTRY_VERIFY(c.mainWindow()->hasFullPicture() && c.mainWindow()->hasSecondFullPicture());

    // The column shown at the middle of each half, and the picture's mark.
    const auto columns = [&c] {
        const QImage shot = c.view()->grab().toImage();
        const QRgb left = shot.pixel(c.leftBox().center());
        const QRgb right = shot.pixel(c.rightBox().center());
        return std::tuple{qGreen(left) * 256 + qRed(left), qBlue(left), qGreen(right) * 256 + qRed(right),
                          qBlue(right)};
    };
    const auto [leftColumn, leftMark, rightColumn, rightMark] = columns();
    QCOMPARE(leftMark, 10);
    QCOMPARE(rightMark, 200);
    QCOMPARE(leftColumn, rightColumn);
    QVERIFY2(qAbs(leftColumn - 1200) <= 2, qPrintable(QString::number(leftColumn)));

    // Panned together: Shift+Right moves both by the same.
    QTest::keyClick(c.keys(), Qt::Key_Right, Qt::ShiftModifier);
    const auto [pannedLeft, mark1, pannedRight, mark2] = columns();
    QVERIFY(pannedLeft > leftColumn + 10);
    QCOMPARE(pannedRight, pannedLeft);
    QCOMPARE(mark2, 200);
}

void TestCompare::comparedUpright() {
    // The second picture stored on its side with EXIF orientation 6: upright, red above its middle, blue below.
    QImage upright(QSize(60, 80), QImage::Format_RGB32);
    upright.fill(QColor(220, 0, 0));
    for (int y = upright.height() / 2; y < upright.height(); ++y)
        for (int x = 0; x < upright.width(); ++x)
            upright.setPixel(x, y, qRgb(0, 0, 220));
    Comparing c(false, {QStringLiteral("a.jpg")});
    QVERIFY(writeFile(c.picture(QStringLiteral("b.jpg")), jpegWithOrientation(storedForOrientation(upright, 6), 6)));
    c.files()->reload();
    QVERIFY(c.files()->setCurrentRow(0));
    QTest::keyClick(c.keys(), Qt::Key_C);
    QTRY_VERIFY(!preview(c.mainWindow())->secondPicture().isNull());
    QCOMPARE(preview(c.mainWindow())->secondPicture().size(), upright.size());
    const QImage shot = c.view()->grab().toImage();
    QVERIFY(near(shot.pixel(c.rightBox().center() - QPoint(0, 20)), QColor(220, 0, 0)));
    QVERIFY(near(shot.pixel(c.rightBox().center() + QPoint(0, 20)), QColor(0, 0, 220)));
}

void TestCompare::pairStaysWhenTheListIsReadAgain() {
    Comparing c(false);
    QTest::keyClick(c.keys(), Qt::Key_C);
    QTRY_VERIFY(c.showsPair(colourOf(0), colourOf(1)));
    // Another program puts a picture before them: the list is read again, the selection and the one beside it
    // stay.
    QVERIFY(writePicture(c.picture(QStringLiteral("0.jpg")), colourOf(5)));
    refreshAction(c.mainWindow())->trigger();
    QTRY_COMPARE(c.files()->count(), 6);
    QCOMPARE(c.files()->fileName(), QStringLiteral("a.jpg"));
    QTRY_VERIFY(c.showsPair(colourOf(0), colourOf(1)));
    QVERIFY2(c.pairWords().contains(QStringLiteral("a.jpg  |  b.jpg")), qPrintable(c.pairWords()));
}

QTEST_MAIN(TestCompare)
#include "tst_compare.moc"
