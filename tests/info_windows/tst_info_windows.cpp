// The Help and About windows, opened from the main window's menus as the user does.

#include "info_windows/frm_about.h"
#include "info_windows/frm_help.h"
#include "platform/geometry.h"
#include "platform/windows.h"
#include "resources/dialog_style.h"
#include "resources/icons.h"
#include "support/form_fixture.h"
#include "support/window_checks.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
template <class W> int openCount() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<W*>(w) && w->isVisible())
            ++n;
    return n;
}

bool hasNoResizeOrMinMax(const QWidget* w) {
    const Qt::WindowFlags flags = w->windowFlags();
    return !(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) &&
           w->minimumSize() == w->maximumSize();
}
} // namespace

class TestInfoWindows : public QObject {
    Q_OBJECT
private slots:
    void helpOpensOnceFromItsMenu();
    void helpLayout();
    void helpIgnoresEnterAndEsc();
    void helpOutlivesTheMainWindow();
    void aboutOpensOnceOwnedByTheMainWindow();
    void aboutLayout();
    void controlsInPlace_data();
    void controlsInPlace();
    void aboutClosesOnEnterAndEsc_data();
    void aboutClosesOnEnterAndEsc();
    void aboutClosesWithTheMainWindow();
    void iconsHaveBothSizes();
};

void TestInfoWindows::helpOpensOnceFromItsMenu() {
    FormFixture f;
    f.form->mnuFileImage->trigger();
    QPointer<frmHelp> help = openInstance<frmHelp>();
    QVERIFY(help);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    f.form->mnuFileImage->trigger();
    f.form->mnuFileImage->trigger();
    QCOMPARE(openInstance<frmHelp>(), help);
    QCOMPARE(openCount<frmHelp>(), 1);

    QTest::mouseClick(help->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    flushDeletes();
    QVERIFY(!help);
    QVERIFY(!openInstance<frmHelp>());

    // Once closed, the menu makes a new one.
    f.form->mnuFileImage->trigger();
    QVERIFY(openInstance<frmHelp>());
    QCOMPARE(openCount<frmHelp>(), 1);
}

void TestInfoWindows::helpLayout() {
    FormFixture f;
    f.form->mnuFileImage->trigger();
    frmHelp* help = openInstance<frmHelp>();
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QCOMPARE(help->windowTitle(), QStringLiteral("Help"));
    QVERIFY(!help->parentWidget());
    QCOMPARE(help->size(), twipsSize(4680, 1665));
    QVERIFY(hasNoResizeOrMinMax(help));
    QCOMPARE(help->palette().color(QPalette::Window), DialogBackground);

    auto* label = help->findChild<QLabel*>(QStringLiteral("Label1"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("For help with Pictosort, send your questions and comments to :"));
    QCOMPARE(label->geometry(), twipsRect(180, 45, 4335, 690));
    QVERIFY(label->font().bold());

    auto* address = help->findChild<QLineEdit*>(QStringLiteral("Text1"));
    QVERIFY(address);
    QCOMPARE(address->text(), QStringLiteral(PICTOSORT_SUPPORT_ADDRESS));
    QVERIFY(address->isReadOnly());
    QCOMPARE(address->palette().color(QPalette::Base), DialogControls);
    QTRY_COMPARE(QApplication::focusWidget(), address);
    QCOMPARE(clippedLabels(help), QStringList{});
    QVERIFY(address->fontMetrics().horizontalAdvance(address->text()) < address->width());

    auto* ok = help->findChild<QPushButton*>(QStringLiteral("Command1"));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("Ok"));
    QCOMPARE(ok->geometry(), twipsRect(1935, 1215, 825, 375));
    QCOMPARE(ok->palette().color(QPalette::Button), DialogControls);
}

void TestInfoWindows::helpIgnoresEnterAndEsc() {
    FormFixture f;
    f.form->mnuFileImage->trigger();
    QPointer<frmHelp> help = openInstance<frmHelp>();
    QVERIFY(QTest::qWaitForWindowExposed(help));
    auto* address = help->findChild<QLineEdit*>(QStringLiteral("Text1"));
    auto* ok = help->findChild<QPushButton*>(QStringLiteral("Command1"));
    for (QWidget* focus : {static_cast<QWidget*>(address), static_cast<QWidget*>(ok)}) {
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Return);
        QTest::keyClick(focus, Qt::Key_Escape);
        flushDeletes();
        QVERIFY(help);
        QVERIFY(help->isVisible());
    }
}

void TestInfoWindows::helpOutlivesTheMainWindow() {
    FormFixture f;
    f.form->mnuFileImage->trigger();
    QPointer<frmHelp> help = openInstance<frmHelp>();
    QVERIFY(f.closeForm());
    QVERIFY(help);
    QVERIFY(help->isVisible());
    help->close();
    flushDeletes();
    QVERIFY(!help);
}

void TestInfoWindows::aboutOpensOnceOwnedByTheMainWindow() {
    FormFixture f;
    f.form->mnuAboutItemAbout->trigger();
    QPointer<frmAbout> about = openInstance<frmAbout>();
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowExposed(about));
    f.form->mnuAboutItemAbout->trigger();
    QCOMPARE(openInstance<frmAbout>(), about);
    QCOMPARE(openCount<frmAbout>(), 1);
    QCOMPARE(about->parentWidget(), f.form.data());
    QVERIFY(about->isWindow());
    QVERIFY(!about->isModal());

    // Help and About are separate windows; opening one leaves the other alone.
    f.form->mnuFileImage->trigger();
    QCOMPARE(openCount<frmHelp>(), 1);
    QCOMPARE(openCount<frmAbout>(), 1);
}

void TestInfoWindows::aboutLayout() {
    FormFixture f;
    f.form->mnuAboutItemAbout->trigger();
    frmAbout* about = openInstance<frmAbout>();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QCOMPARE(about->windowTitle(), QStringLiteral("Pictosort"));
    QCOMPARE(about->size(), twipsSize(3495, 2055));
    QVERIFY(hasNoResizeOrMinMax(about));
    QCOMPARE(about->windowType(), Qt::Dialog);

    const auto text = [about](const char* name) {
        auto* label = about->findChild<QLabel*>(QLatin1String(name));
        return label ? label->text() : QStringLiteral("<missing>");
    };
    QCOMPARE(text("Label1"), QStringLiteral("Pictosort"));
    QCOMPARE(text("Label5"), QStringLiteral("Ver: 2.1"));
    QCOMPARE(text("Label4"), QStringLiteral(PICTOSORT_RIGHTS));
    QCOMPARE(text("Label2"), QStringLiteral(PICTOSORT_MAKER));
    QCOMPARE(text("Label3"),
             QStringLiteral("For more info, send E-mail to: ") + QStringLiteral(PICTOSORT_SUPPORT_ADDRESS));
    QCOMPARE(clippedLabels(about), QStringList{});

    auto* ok = about->findChild<QPushButton*>(QStringLiteral("cmdOK"));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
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
    const auto row = [](bool about, const char* control, int x, int y, int w, int h, int bold = -1) {
        QTest::addRow("%s %s", about ? "frmAbout" : "frmHelp", *control ? control : "window")
            << about << QString::fromLatin1(control) << QRect(x, y, w, h) << bold;
    };
    row(false, "", 4575, 4590, 4680, 1665);
    row(false, "Label1", 180, 45, 4335, 690, 1);
    row(false, "Text1", 1035, 810, 2625, 330, 1);
    row(false, "Command1", 1935, 1215, 825, 375);
    row(true, "", 5085, 4845, 3495, 2055);
    row(true, "Label1", 630, 0, 2325, 615, 1);
    row(true, "Label5", 2880, 225, 600, 240, 0);
    row(true, "Label4", 1215, 495, 1140, 240, 0);
    row(true, "Label2", 360, 720, 2850, 255, 1);
    row(true, "Label3", 630, 1215, 2310, 375, 0);
    row(true, "cmdOK", 1170, 1665, 1080, 345);
}

void TestInfoWindows::controlsInPlace() {
    QFETCH(bool, about);
    QFETCH(QString, control);
    QFETCH(QRect, box);
    QFETCH(int, bold);
    FormFixture f;
    (about ? f.form->mnuAboutItemAbout : f.form->mnuFileImage)->trigger();
    QWidget* window = about ? static_cast<QWidget*>(openInstance<frmAbout>()) : openInstance<frmHelp>();
    QVERIFY(window);
    if (control.isEmpty()) {
        QCOMPARE(window->size(), twipsSize(box.width(), box.height()));
        QCOMPARE(window->pos(), twipsPoint(box.x(), box.y()));
        return;
    }
    auto* widget = window->findChild<QWidget*>(control);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), twipsRect(box.x(), box.y(), box.width(), box.height()));
    if (bold >= 0)
        QCOMPARE(widget->font().bold(), bool(bold));
    if (qobject_cast<QPushButton*>(widget))
        QCOMPARE(widget->palette().color(QPalette::Button), DialogControls);
}

void TestInfoWindows::aboutClosesOnEnterAndEsc_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
    QTest::newRow("OK clicked") << 0;
}

void TestInfoWindows::aboutClosesOnEnterAndEsc() {
    QFETCH(int, key);
    FormFixture f;
    f.form->mnuAboutItemAbout->trigger();
    QPointer<frmAbout> about = openInstance<frmAbout>();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    auto* ok = about->findChild<QPushButton*>(QStringLiteral("cmdOK"));
    if (key)
        QTest::keyClick(ok, Qt::Key(key));
    else
        QTest::mouseClick(ok, Qt::LeftButton);
    flushDeletes();
    QVERIFY(!about);
    QVERIFY(f.form);
    QVERIFY(f.form->isVisible());
}

void TestInfoWindows::aboutClosesWithTheMainWindow() {
    FormFixture f;
    f.form->mnuAboutItemAbout->trigger();
    QPointer<frmAbout> about = openInstance<frmAbout>();
    QVERIFY(about);
    QVERIFY(f.closeForm());
    flushDeletes();
    QVERIFY(!about);
    QVERIFY(!openInstance<frmAbout>());
}

void TestInfoWindows::iconsHaveBothSizes() {
    const QIcon icon = programIcon();
    QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
    QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
    for (int size : {32, 16}) {
        const QImage picture = targetCursorPicture(size).toImage();
        QCOMPARE(picture.size(), QSize(size, size));
        // Red in the middle, transparent in the corners.
        const QColor centre = picture.pixelColor(size / 2, size / 2);
        QVERIFY(centre.red() > 200 && centre.green() < 60);
        QCOMPARE(picture.pixelColor(0, 0).alpha(), 0);
    }
    const QCursor cursor = targetCursor();
    QCOMPARE(cursor.hotSpot(), QPoint(16, 16));
}

QTEST_MAIN(TestInfoWindows)
#include "tst_info_windows.moc"
