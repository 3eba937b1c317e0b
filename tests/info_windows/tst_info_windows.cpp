// The Help and About windows, opened from the main window's menus as the user does.

#include "info_windows/about_dialog.h"
#include "info_windows/help_window.h"
#include "platform/geometry.h"
#include "resources/dialog_style.h"
#include "resources/icons.h"
#include "support/main_window_fixture.h"
#include "support/widgets.h"
#include "support/window_checks.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {
// Counts by type, not by object name, so a second window shows up whatever it is called. Hidden
// windows are left out, and qobject_cast also accepts classes derived from W.
template <class W> int openCount() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<W*>(w) && w->isVisible())
            ++n;
    return n;
}

// Both title bar buttons must be absent, and equal minimum and maximum sizes leave the user no
// other size to drag the window to.
bool hasNoResizeOrMinMax(const QWidget* w) {
    const Qt::WindowFlags flags = w->windowFlags();
    return !(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) &&
           w->minimumSize() == w->maximumSize();
}
} // namespace

// Each window test builds its own MainWindowFixture, triggers a menu action, and looks the window
// up by type and object name before checking it, so no test depends on what another left open.
// Where a window should be gone, the test holds it in a QPointer, closes it, calls flushDeletes()
// and expects null. iconsHaveBothSizes() needs no window.
class TestInfoWindows : public QObject {
    Q_OBJECT
private slots:
    void helpOpensOnceFromItsMenu();
    void helpLayout();
    void helpIgnoresEnterClosesOnEsc();
    void helpClosesWithTheMainWindow();
    void aboutOpensOnceOwnedByTheMainWindow();
    void aboutLayout();
    // Qt Test pairs a slot with its table by the _data suffix, then runs the slot once per row.
    // Renaming one means renaming the other.
    void controlsInPlace_data();
    void controlsInPlace();
    void aboutClosesOnEnterAndEsc_data();
    void aboutClosesOnEnterAndEsc();
    void aboutClosesWithTheMainWindow();
    void iconsHaveBothSizes();
    void windowIconIsTheInstalledSvg();
};

void TestInfoWindows::helpOpensOnceFromItsMenu() {
    MainWindowFixture f;
    helpAction(f.mainWindow)->trigger();
    // The QPointer becomes null when the window is destroyed, which lets the checks below tell a
    // deleted window from one that is merely hidden.
    QPointer<HelpWindow> help = openWindow<HelpWindow>("helpWindow");
    QVERIFY(help);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    // Triggered twice more while the window is open: the same object must still be found, and the
    // count must stay at one.
    helpAction(f.mainWindow)->trigger();
    helpAction(f.mainWindow)->trigger();
    QCOMPARE(openWindow<HelpWindow>("helpWindow"), help);
    QCOMPARE(openCount<HelpWindow>(), 1);

    QTest::mouseClick(help->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    flushDeletes();
    QVERIFY(!help);
    QVERIFY(!openWindow<HelpWindow>("helpWindow"));

    // Once closed, the menu makes a new one.
    helpAction(f.mainWindow)->trigger();
    QVERIFY(openWindow<HelpWindow>("helpWindow"));
    QCOMPARE(openCount<HelpWindow>(), 1);
}

void TestInfoWindows::helpLayout() {
    MainWindowFixture f;
    helpAction(f.mainWindow)->trigger();
    HelpWindow* help = openWindow<HelpWindow>("helpWindow");
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QCOMPARE(help->windowTitle(), QStringLiteral("Help"));
    QCOMPARE(help->parentWidget(), f.mainWindow.data());
    // parentWidget() is Qt's ownership, while transientParent() is what the window system goes by
    // to keep Help above the main window, so both are checked.
    QCOMPARE(help->windowHandle()->transientParent(), f.mainWindow->windowHandle());
    // The window's first rows, a line below them that names the targets file in use, and the keys of the zoom and
    // of the compare view.
    QCOMPARE(help->size(), twipsSize(4680, 1665) + QSize(0, twips(480) + twips(1320) + twips(1080) + twips(720)));
    auto* keys = help->findChild<QLabel*>(QStringLiteral("keysLabel"));
    QVERIFY(keys && keys->isVisible());
    QVERIFY(keys->text().startsWith(QStringLiteral("Z shows the picture at its actual size")));
    QVERIFY(keys->text().contains(QStringLiteral("\nC shows the picture beside the next one")));
    QVERIFY(keys->text().contains(QStringLiteral("H holds the left one")));
    // Under them, how the target keys follow the keyboard layout, and Ctrl for the other of Copy and Move.
    auto* layoutKeys = help->findChild<QLabel*>(QStringLiteral("layoutKeysLabel"));
    QVERIFY(layoutKeys && layoutKeys->isVisible());
    QVERIFY(layoutKeys->text().contains(QStringLiteral("only Ctrl does")));
    // QRect::bottom() is the last row inside the rectangle: a label at top 100 with height 20 ends
    // at 119. With >= the next label may start on 119 itself, while the strict > used for the
    // folder keys demands 120 or later.
    QVERIFY(layoutKeys->geometry().top() >= keys->geometry().bottom());
    // Below everything, the keys of the folder lists, on a line of their own that shows whole.
    auto* folderKeys = help->findChild<QLabel*>(QStringLiteral("folderKeysLabel"));
    QVERIFY(folderKeys && folderKeys->isVisible());
    QVERIFY(folderKeys->text().contains(QStringLiteral("Right or Ctrl+Down opens the highlighted folder")));
    QVERIFY(folderKeys->geometry().top() > layoutKeys->geometry().bottom());
    // The window's last pixel row is height() - 1, so a bottom below height() means the label is
    // not cut off.
    QVERIFY(folderKeys->geometry().bottom() < help->height());
    auto* targetsFile = help->findChild<QLabel*>(QStringLiteral("targetsFileLabel"));
    QVERIFY(targetsFile);
    QCOMPARE(targetsFile->text(),
             QStringLiteral("Your targets are saved in ") + QDir::toNativeSeparators(f.targetsFile()) + u'.');
    QVERIFY(targetsFile->isVisible());
    QVERIFY(hasNoResizeOrMinMax(help));
    QCOMPARE(help->palette().color(QPalette::Window), DialogBackground);

    auto* label = help->findChild<QLabel*>(QStringLiteral("addressHeading"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("For help with Pictosort, send your questions and comments to :"));
    QCOMPARE(label->geometry(), twipsRect(180, 45, 4335, 690));
    QVERIFY(label->font().bold());

    auto* address = help->findChild<QLineEdit*>(QStringLiteral("addressEdit"));
    QVERIFY(address);
    QCOMPARE(address->text(), QStringLiteral(PICTOSORT_SUPPORT_ADDRESS));
    QVERIFY(address->isReadOnly());
    QCOMPARE(address->palette().color(QPalette::Base), DialogControls);
    // Focus arrives only once the window is active, which can come after it is exposed, so this
    // retries instead of comparing once.
    QTRY_COMPARE(QApplication::focusWidget(), address);
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // entries found.
    QCOMPARE(clippedLabels(help), QStringList{});
    // A line edit scrolls text that is too long instead of wrapping it, so the address is measured
    // against the field's width.
    QVERIFY(address->fontMetrics().horizontalAdvance(address->text()) < address->width());

    auto* ok = help->findChild<QPushButton*>(QStringLiteral("okButton"));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("&Ok"));
    QCOMPARE(ok->geometry(), twipsRect(1935, 1215, 825, 375));
    QCOMPARE(ok->palette().color(QPalette::Button), DialogControls);
}

void TestInfoWindows::helpIgnoresEnterClosesOnEsc() {
    // Enter does nothing wherever the focus is; Esc closes the window, from the address and from its button.
    for (const char* from : {"addressEdit", "okButton"}) {
        // Esc destroys the window, so each starting control gets a fresh fixture and a fresh Help
        // window.
        MainWindowFixture f;
        helpAction(f.mainWindow)->trigger();
        QPointer<HelpWindow> help = openWindow<HelpWindow>("helpWindow");
        QVERIFY(QTest::qWaitForWindowExposed(help));
        // A widget holds the keyboard focus only in the active window, so activation comes before
        // setFocus().
        help->activateWindow();
        QWidget* focus = widget(help, from);
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Return);
        flushDeletes();
        // Deletions have been flushed by now, so a window that Enter had closed would already be
        // null here.
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QTest::keyClick(focus, Qt::Key_Escape);
        flushDeletes();
        // The control's name is the failure message, which tells the two passes of the loop apart.
        QVERIFY2(!help, from);
    }
}

void TestInfoWindows::helpClosesWithTheMainWindow() {
    MainWindowFixture f;
    helpAction(f.mainWindow)->trigger();
    QPointer<HelpWindow> help = openWindow<HelpWindow>("helpWindow");
    // Without this check the last one would pass even if the window had never opened.
    QVERIFY(help);
    // A transient child of the main window, which a click on that window never hides behind it: it goes with it.
    QVERIFY(f.closeMainWindow());
    flushDeletes();
    QVERIFY(!help);
}

void TestInfoWindows::aboutOpensOnceOwnedByTheMainWindow() {
    MainWindowFixture f;
    aboutAction(f.mainWindow)->trigger();
    QPointer<AboutDialog> about = openWindow<AboutDialog>("aboutDialog");
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowExposed(about));
    aboutAction(f.mainWindow)->trigger();
    QCOMPARE(openWindow<AboutDialog>("aboutDialog"), about);
    QCOMPARE(openCount<AboutDialog>(), 1);
    QCOMPARE(about->parentWidget(), f.mainWindow.data());
    // A widget with a parent is normally embedded in it; this confirms that About is owned by the
    // main window yet stands as a window of its own.
    QVERIFY(about->isWindow());
    QVERIFY(!about->isModal());

    // Help and About are separate windows; opening one leaves the other alone.
    helpAction(f.mainWindow)->trigger();
    QCOMPARE(openCount<HelpWindow>(), 1);
    QCOMPARE(openCount<AboutDialog>(), 1);
}

void TestInfoWindows::aboutLayout() {
    MainWindowFixture f;
    aboutAction(f.mainWindow)->trigger();
    AboutDialog* about = openWindow<AboutDialog>("aboutDialog");
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QCOMPARE(about->windowTitle(), QStringLiteral("Pictosort"));
    QCOMPARE(about->size(), twipsSize(3495, 2055));
    QVERIFY(hasNoResizeOrMinMax(about));
    QCOMPARE(about->windowType(), Qt::Dialog);

    // A label that is not found gives "<missing>", so the comparison fails with a readable text
    // instead of following a null pointer.
    const auto text = [about](const char* name) {
        auto* label = about->findChild<QLabel*>(QLatin1String(name));
        return label ? label->text() : QStringLiteral("<missing>");
    };
    QCOMPARE(text("nameLabel"), QStringLiteral("Pictosort"));
    // The version is written out here, so this line has to change together with the one the dialog
    // shows.
    QCOMPARE(text("versionLabel"), QStringLiteral("Ver: 2.1"));
    QCOMPARE(text("rightsLabel"), QStringLiteral(PICTOSORT_RIGHTS));
    QCOMPARE(text("makerLabel"), QStringLiteral(PICTOSORT_MAKER));
    QCOMPARE(text("supportLabel"),
             QStringLiteral("For more info, send E-mail to: ") + QStringLiteral(PICTOSORT_SUPPORT_ADDRESS));
    QCOMPARE(clippedLabels(about), QStringList{});

    auto* ok = about->findChild<QPushButton*>(QStringLiteral("okButton"));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("&OK"));
    // The default button is the one a dialog presses on Enter, which aboutClosesOnEnterAndEsc()
    // relies on.
    QVERIFY(ok->isDefault());
    QCOMPARE(ok->geometry(), twipsRect(1170, 1665, 1080, 345));
    QTRY_COMPARE(QApplication::focusWidget(), ok);
}

void TestInfoWindows::controlsInPlace_data() {
    // Each control's box in twips; an empty control name stands for the window itself (its client size and
    // screen position). `bold`: 1 bold, 0 regular, -1 not checked.
    QTest::addColumn<bool>("about");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<int>("bold");
    // The row's name joins window and control, as in "aboutDialog nameLabel" or "helpWindow
    // window". Leaving out the last argument gives -1, so the font is not checked.
    const auto row = [](bool about, const char* control, int x, int y, int w, int h, int bold = -1) {
        QTest::addRow("%s %s", about ? "aboutDialog" : "helpWindow", *control ? control : "window")
            << about << QString::fromLatin1(control) << QRect(x, y, w, h) << bold;
    };
    row(false, "", 4575, 4590, 4680, 1665 + 480 + 1320 + 1080 + 720);
    row(false, "addressHeading", 180, 45, 4335, 690, 1);
    row(false, "addressEdit", 1035, 810, 2625, 330, 1);
    row(false, "okButton", 1935, 1215, 825, 375);
    row(true, "", 5085, 4845, 3495, 2055);
    row(true, "nameLabel", 630, 0, 2325, 615, 1);
    row(true, "versionLabel", 2880, 225, 600, 240, 0);
    row(true, "rightsLabel", 1215, 495, 1140, 240, 0);
    row(true, "makerLabel", 360, 720, 2850, 255, 1);
    row(true, "supportLabel", 630, 1215, 2310, 375, 0);
    row(true, "okButton", 1170, 1665, 1080, 345);
}

void TestInfoWindows::controlsInPlace() {
    QFETCH(bool, about);
    QFETCH(QString, control);
    QFETCH(QRect, box);
    QFETCH(int, bold);
    MainWindowFixture f;
    (about ? aboutAction(f.mainWindow) : helpAction(f.mainWindow))->trigger();
    // The two branches have unrelated pointer types, so one is cast to QWidget* to give the
    // conditional a common type.
    QWidget* window =
        about ? static_cast<QWidget*>(openWindow<AboutDialog>("aboutDialog")) : openWindow<HelpWindow>("helpWindow");
    QVERIFY(window);
    if (control.isEmpty()) {
        // size() leaves out a window frame, while pos() includes one.
        QCOMPARE(window->size(), twipsSize(box.width(), box.height()));
        QCOMPARE(window->pos(), twipsPoint(box.x(), box.y()));
        return;
    }
    // The search goes to any depth, but geometry() is relative to the direct parent, so a control
    // moved into a container would report other coordinates than the table's.
    auto* widget = window->findChild<QWidget*>(control);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), twipsRect(box.x(), box.y(), box.width(), box.height()));
    // The -1 rows must be skipped here, because bool(-1) is true and would demand a bold font.
    if (bold >= 0)
        QCOMPARE(widget->font().bold(), bool(bold));
    if (qobject_cast<QPushButton*>(widget))
        QCOMPARE(widget->palette().color(QPalette::Button), DialogControls);
}

void TestInfoWindows::aboutClosesOnEnterAndEsc_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
    // Zero stands for no key and sends the test down its mouse click branch.
    QTest::newRow("OK clicked") << 0;
}

void TestInfoWindows::aboutClosesOnEnterAndEsc() {
    QFETCH(int, key);
    MainWindowFixture f;
    aboutAction(f.mainWindow)->trigger();
    QPointer<AboutDialog> about = openWindow<AboutDialog>("aboutDialog");
    QVERIFY(QTest::qWaitForWindowExposed(about));
    auto* ok = about->findChild<QPushButton*>(QStringLiteral("okButton"));
    if (key)
        QTest::keyClick(ok, Qt::Key(key));
    else
        QTest::mouseClick(ok, Qt::LeftButton);
    flushDeletes();
    QVERIFY(!about);
    // Closing About must leave the main window both alive and on screen.
    QVERIFY(f.mainWindow);
    QVERIFY(f.mainWindow->isVisible());
}

void TestInfoWindows::aboutClosesWithTheMainWindow() {
    MainWindowFixture f;
    aboutAction(f.mainWindow)->trigger();
    QPointer<AboutDialog> about = openWindow<AboutDialog>("aboutDialog");
    QVERIFY(about);
    QVERIFY(f.closeMainWindow());
    flushDeletes();
    QVERIFY(!about);
    QVERIFY(!openWindow<AboutDialog>("aboutDialog"));
}

void TestInfoWindows::iconsHaveBothSizes() {
    const QIcon icon = paintedProgramIcon();
    QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
    QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
    // The sampled centre is pixel (16, 16) of the 32-pixel picture and (8, 8) of the 16-pixel one.
    for (int size : {32, 16}) {
        const QImage picture = targetCursorPicture(size).toImage();
        QCOMPARE(picture.size(), QSize(size, size));
        // Red in the middle, transparent in the corners.
        const QColor centre = picture.pixelColor(size / 2, size / 2);
        // The limits allow some variation in the shade; the low green rules out white and yellow,
        // whose red is just as high.
        QVERIFY(centre.red() > 200 && centre.green() < 60);
        QCOMPARE(picture.pixelColor(0, 0).alpha(), 0);
    }
    const QCursor cursor = targetCursor();
    // The hot spot is the centre pixel of a 32 x 32 picture, the same point found red above.
    QCOMPARE(cursor.hotSpot(), QPoint(16, 16));
}

void TestInfoWindows::windowIconIsTheInstalledSvg() {
    // The file the desktop shows, read here through Qt's SVG image plugin; the window's icon is drawn from the
    // same SVG at every size a window system asks for, not from a 32 x 32 picture of its own.
    QImageReader reader(QStringLiteral(PICTOSORT_INSTALLED_ICON));
    if (!reader.canRead())
        QSKIP("Qt's SVG plugins (libqt6svg6) are not installed, and the window keeps its painted icon");
    MainWindowFixture f;
    aboutAction(f.mainWindow)->trigger();
    QWidget* about = openWindow<AboutDialog>("aboutDialog");
    QVERIFY(about);
    for (const int size : {16, 32, 64, 256}) {
        // Reading uses up the file, so the name is set again to start from the beginning for each
        // size.
        reader.setFileName(QStringLiteral(PICTOSORT_INSTALLED_ICON));
        reader.setScaledSize(QSize(size, size));
        // Images in different formats do not compare equal, so both sides are converted to one.
        // Premultiplying also turns fully transparent pixels into the same value, whatever colour
        // they carried.
        const QImage installed = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(installed.size(), QSize(size, size));
        for (QWidget* window : {static_cast<QWidget*>(f.mainWindow.data()), about}) {
            // The ratio of 1.0 asks for exactly size x size pixels, even on a screen with a higher
            // scale factor.
            const QImage shown = window->windowIcon()
                                     .pixmap(QSize(size, size), 1.0)
                                     .toImage()
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            // QIcon may return a smaller pixmap than requested, so the size is compared first,
            // which gives a clearer failure than the pixel comparison.
            QCOMPARE(shown.size(), QSize(size, size));
            QVERIFY2(shown == installed, qPrintable(QStringLiteral("%1 at %2 px").arg(window->objectName()).arg(size)));
        }
    }
}

// Supplies main() with the application object the widgets need. The .moc include that follows is
// required because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestInfoWindows)
#include "tst_info_windows.moc"
