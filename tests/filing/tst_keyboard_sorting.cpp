// Sorting from the keyboard: the target keys, Shift for the other of Copy and Move, Space and Enter in the
// target list, and the full-screen sorting view (its keys, and a double-click on its targets), through the real
// window on pictures made for each test.

#include "filing/sorting_fixture.h"
#include "main_window/sorting_view.h"
#include "main_window/target_key_delegate.h"
#include "main_window/target_keys.h"

#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>

using namespace sorting;

namespace {
/// A window with three pictures and `targets` targets T0, T1, … each with a folder of its own.
struct KeySorting : Sorting {
    explicit KeySorting(int targets = 25) {
        for (int row = 0; row < targets; ++row)
            addTarget(QStringLiteral("T") + QString::number(row),
                      targetFolder(QStringLiteral("T") + QString::number(row)));
        showPictures({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});
        clickFile(0);
    }

    QStringList inTarget(int row) const { return entries(targetFolder(QStringLiteral("T") + QString::number(row))); }
};

int targetsWithFiles(const KeySorting& s) {
    int count = 0;
    for (int row = 0; row < s.state().targets.count(); ++row)
        count += int(!s.inTarget(row).isEmpty());
    return count;
}
} // namespace

class TestKeyboardSorting : public QObject {
    Q_OBJECT
private slots:
    void keysByPlace_data();
    void keysByPlace();
    void eachKeyRowFilesIntoItsTarget_data();
    void eachKeyRowFilesIntoItsTarget();
    void shiftDoesTheOtherOfCopyAndMove_data();
    void shiftDoesTheOtherOfCopyAndMove();
    void keysTypeInThePatternBox();
    void keyWithoutTargetFilesNothing();
    void heldKeyFilesOnce();
    void spaceAndEnterInTheTargetList_data();
    void spaceAndEnterInTheTargetList();
    void enterWithNoTargetHighlightedIsAddTarget();
    void targetListShowsTheKeys();
    void sortingViewKeys();
    void sortingViewCoversTheScreenAndGivesTheWindowBack();
    void doubleClickOnASortingViewTargetFiles_data();
    void doubleClickOnASortingViewTargetFiles();
};

void TestKeyboardSorting::keysByPlace_data() {
    // Where the platform gives the keyboard's own key numbers, the place decides, whatever the layout
    // makes of the key; elsewhere the key itself.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("scanCode");
    QTest::addColumn<bool>("keyboardNumbers");
    QTest::addColumn<int>("row");
    QTest::newRow("1") << int(Qt::Key_1) << 0 << 10 << true << 0;
    QTest::newRow("Shift+2 on US is @") << int(Qt::Key_At) << int(Qt::ShiftModifier) << 11 << true << 1;
    QTest::newRow("0") << int(Qt::Key_0) << 0 << 19 << true << 9;
    QTest::newRow("French top row & is place 1") << int(Qt::Key_Ampersand) << 0 << 10 << true << 0;
    QTest::newRow("French A sits where Q does") << int(Qt::Key_A) << 0 << 24 << true << 10;
    QTest::newRow("P") << int(Qt::Key_P) << 0 << 33 << true << 19;
    QTest::newRow("G") << int(Qt::Key_G) << 0 << 42 << true << 24;
    QTest::newRow("H is no target key") << int(Qt::Key_H) << 0 << 43 << true << -1;
    QTest::newRow("Ctrl+1 is 1 (the other of Copy and Move)")
        << int(Qt::Key_1) << int(Qt::ControlModifier) << 10 << true << 0;
    QTest::newRow("Alt+Q") << int(Qt::Key_Q) << int(Qt::AltModifier) << 24 << true << -1;
    QTest::newRow("keypad 1") << int(Qt::Key_1) << int(Qt::KeypadModifier) << 87 << true << -1;
    QTest::newRow("no key number: @ is 2") << int(Qt::Key_At) << int(Qt::ShiftModifier) << 0 << false << 1;
    QTest::newRow("no key number: A") << int(Qt::Key_A) << 0 << 0 << false << 20;
    QTest::newRow("no key number: Space") << int(Qt::Key_Space) << 0 << 0 << false << -1;
}

void TestKeyboardSorting::keysByPlace() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, scanCode);
    QFETCH(bool, keyboardNumbers);
    QFETCH(int, row);
    QCOMPARE(targetRowForKey(key, Qt::KeyboardModifiers(modifiers), quint32(scanCode), keyboardNumbers), row);
}

void TestKeyboardSorting::eachKeyRowFilesIntoItsTarget_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("row");
    QTest::newRow("1") << int(Qt::Key_1) << 0;
    QTest::newRow("0") << int(Qt::Key_0) << 9;
    QTest::newRow("Q") << int(Qt::Key_Q) << 10;
    QTest::newRow("P") << int(Qt::Key_P) << 19;
    QTest::newRow("A") << int(Qt::Key_A) << 20;
    QTest::newRow("G") << int(Qt::Key_G) << 24;
}

void TestKeyboardSorting::eachKeyRowFilesIntoItsTarget() {
    QFETCH(int, key);
    QFETCH(int, row);
    KeySorting s;
    const QByteArray bytes = readAll(s.picture(QStringLiteral("a.jpg")));
    // Sent to the file list, whose own first-letter search would take a letter otherwise.
    QTest::keyClick(s.files(), Qt::Key(key));
    QCOMPARE(s.inTarget(row), QStringList{QStringLiteral("a.jpg")});
    QCOMPARE(readAll(s.targetFolder(QStringLiteral("T") + QString::number(row)) + QStringLiteral("/a.jpg")), bytes);
    QCOMPARE(targetsWithFiles(s), 1);
    QVERIFY(!QFile::exists(s.picture(QStringLiteral("a.jpg"))));
    // As a double-click does: the target highlighted, the count, the next picture selected and shown.
    QCOMPARE(s.state().targets.selected(), row);
    QCOMPARE(s.mainWindow()->statusText(), QStringLiteral("Files Moved/Copied 1"));
    QCOMPARE(s.mainWindow()->lastAction(), QStringLiteral("a.jpg moved to T") + QString::number(row));
    QCOMPARE(s.files()->fileName(), QStringLiteral("b.jpg"));
    QTRY_VERIFY(previewShows(preview(s.mainWindow()), colourOf(1)));
}

void TestKeyboardSorting::shiftDoesTheOtherOfCopyAndMove_data() {
    QTest::addColumn<bool>("copyChosen");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("sourceStays");
    QTest::newRow("Move") << false << false << false;
    QTest::newRow("Move, Shift copies") << false << true << true;
    QTest::newRow("Copy") << true << false << true;
    QTest::newRow("Copy, Shift moves") << true << true << false;
}

void TestKeyboardSorting::shiftDoesTheOtherOfCopyAndMove() {
    QFETCH(bool, copyChosen);
    QFETCH(bool, shift);
    QFETCH(bool, sourceStays);
    KeySorting s;
    if (copyChosen)
        QTest::mouseClick(copyOption(s.mainWindow()), Qt::LeftButton);
    // Shift+2 as a US layout delivers it.
    QTest::keyClick(s.files(), shift ? Qt::Key_At : Qt::Key_2, shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(s.inTarget(1), QStringList{QStringLiteral("a.jpg")});
    QCOMPARE(QFile::exists(s.picture(QStringLiteral("a.jpg"))), sourceStays);
    // Only that one press: the choice on the window is as it was, and the next press follows it.
    QCOMPARE(copyOption(s.mainWindow())->isChecked(), copyChosen);
    QCOMPARE(s.mainWindow()->transferMode(), copyChosen ? TransferMode::Copy : TransferMode::Move);
}

void TestKeyboardSorting::keysTypeInThePatternBox() {
    KeySorting s;
    QLineEdit* pattern = patternEdit(s.mainWindow());
    pattern->setFocus();
    pattern->selectAll();
    QTest::keyClicks(pattern, QStringLiteral("a1q"));
    QCOMPARE(pattern->text(), QStringLiteral("a1q"));
    QCOMPARE(targetsWithFiles(s), 0);
    QCOMPARE(s.mainWindow()->statusText(), QStringLiteral("Files Moved/Copied 0"));
}

void TestKeyboardSorting::keyWithoutTargetFilesNothing() {
    KeySorting s(2);
    QTest::keyClick(s.files(), Qt::Key_3);
    QTest::keyClick(s.files(), Qt::Key_B); // no target key at all: the file list's search, as before
    QCOMPARE(targetsWithFiles(s), 0);
    QVERIFY(QFile::exists(s.picture(QStringLiteral("a.jpg"))));
    QCOMPARE(s.mainWindow()->lastAction(), QStringLiteral("No target has the key 3"));
    QCOMPARE(s.mainWindow()->statusText(), QStringLiteral("Files Moved/Copied 0"));
    QCOMPARE(s.messages.shown().size(), 0);
    // The arrow keys still move in the file list.
    s.files()->setFocus();
    QTest::keyClick(s.files(), Qt::Key_Home);
    QTest::keyClick(s.files(), Qt::Key_Down);
    QCOMPARE(s.files()->currentRow(), 1);
}

void TestKeyboardSorting::heldKeyFilesOnce() {
    KeySorting s;
    QKeyEvent first(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"), true);
    QApplication::sendEvent(s.files(), &first);
    QApplication::sendEvent(s.files(), &repeated);
    QApplication::sendEvent(s.files(), &repeated);
    QCOMPARE(s.inTarget(0), QStringList{QStringLiteral("a.jpg")});
    QVERIFY(QFile::exists(s.picture(QStringLiteral("b.jpg"))));
}

void TestKeyboardSorting::spaceAndEnterInTheTargetList_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

void TestKeyboardSorting::spaceAndEnterInTheTargetList() {
    QFETCH(int, key);
    KeySorting s(3);
    QListView* targets = targetList(s.mainWindow());
    const QPoint centre = targets->visualRect(targets->model()->index(2, 0)).center();
    QTest::mouseClick(targets->viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(s.state().targets.selected(), 2);
    QTest::keyClick(targets, Qt::Key(key));
    QCOMPARE(s.inTarget(2), QStringList{QStringLiteral("a.jpg")});
    QCOMPARE(targetsWithFiles(s), 1);
    QVERIFY(!openWindow<QDialog>("addTargetDialog"));
}

void TestKeyboardSorting::enterWithNoTargetHighlightedIsAddTarget() {
    KeySorting s(3);
    QTest::keyClick(targetList(s.mainWindow()), Qt::Key_Return);
    QVERIFY(openWindow<QDialog>("addTargetDialog"));
    QCOMPARE(targetsWithFiles(s), 0);
}

void TestKeyboardSorting::targetListShowsTheKeys() {
    // The key is drawn beside the name; the name itself, and so the targets file, is unchanged.
    KeySorting s(12);
    QListView* targets = targetList(s.mainWindow());
    QCOMPARE(targets->model()->index(10, 0).data().toString(), QStringLiteral("T10"));
    const QRect row = targets->visualRect(targets->model()->index(0, 0));
    const QImage drawn = targets->viewport()->grab(row).toImage();
    // The badge's colour, then the white of the row behind the name.
    const QColor badge = BadgeFace;
    const auto at = [&](int x) { return drawn.pixelColor(QPoint(x, row.height() / 2) * drawn.devicePixelRatio()); };
    QCOMPARE(at(3).rgb(), badge.rgb());
    QCOMPARE(at(row.width() - 3).rgb(), QColor(Qt::white).rgb());
    QCOMPARE(targetKeyLabel(10), QStringLiteral("Q"));
    QCOMPARE(targetKeyLabel(9), QStringLiteral("0"));
    QCOMPARE(targetKeyLabel(25), QString());
}

void TestKeyboardSorting::sortingViewKeys() {
    KeySorting s;
    MainWindow* window = s.mainWindow();
    QTest::keyClick(window, Qt::Key_F11);
    QVERIFY(window->isSortingFullScreen());
    auto* view = widget<SortingView>(window, "sortingView");
    QVERIFY(view->isVisible());
    QVERIFY(!window->menuBar()->isVisible());
    QVERIFY(view->captionText().contains(QStringLiteral("a.jpg")));
    QVERIFY(view->captionText().contains(QStringLiteral("1 of 3")));
    QTRY_VERIFY(!view->picture().isNull());

    // Right and Left go to the next and the previous picture without filing; End and Home to the ends.
    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(s.files()->currentRow(), 1);
    QVERIFY(view->captionText().contains(QStringLiteral("2 of 3")));
    QTest::keyClick(view, Qt::Key_End);
    QCOMPARE(s.files()->currentRow(), 2);
    QTest::keyClick(view, Qt::Key_Home);
    QCOMPARE(s.files()->currentRow(), 0);
    QTest::keyClick(view, Qt::Key_Left);
    QCOMPARE(s.files()->currentRow(), 0);
    QCOMPARE(targetsWithFiles(s), 0);

    // A target key files and shows the next picture, with the last action in the line.
    QTest::keyClick(view, Qt::Key_W);
    QCOMPARE(s.inTarget(11), QStringList{QStringLiteral("a.jpg")});
    QVERIFY(view->captionText().contains(QStringLiteral("a.jpg moved to T11")));
    QVERIFY(view->captionText().contains(QStringLiteral("b.jpg")));
    QTRY_VERIFY(previewShows(preview(window), colourOf(1)));

    // Delete moves the picture to the trash, as the menu's Delete does.
    QTest::keyClick(view, Qt::Key_Delete);
    QVERIFY(!QFile::exists(s.picture(QStringLiteral("b.jpg"))));
    QCOMPARE(entries(s.trashFiles()), QStringList{QStringLiteral("b.jpg")});
    QCOMPARE(s.files()->fileName(), QStringLiteral("c.jpg"));

    // Esc leaves, and the window shows where the sorting is.
    QTest::keyClick(view, Qt::Key_Escape);
    QVERIFY(!window->isSortingFullScreen());
    QVERIFY(window->menuBar()->isVisible());
    QVERIFY(statusBar(window)->isVisible());
    QCOMPARE(s.files()->fileName(), QStringLiteral("c.jpg"));
    QVERIFY(!widget<QAction>(window, "sortFullScreenAction")->isChecked());
}

void TestKeyboardSorting::sortingViewCoversTheScreenAndGivesTheWindowBack() {
    KeySorting s;
    MainWindow* window = s.mainWindow();
    QImage large(1600, 1200, QImage::Format_RGB32);
    large.fill(Qt::red);
    QVERIFY(large.save(s.picture(QStringLiteral("large.jpg")), "JPEG"));
    s.files()->reload();
    s.clickFile(3);
    QCOMPARE(s.files()->fileName(), QStringLiteral("large.jpg"));
    const int previewWidth = preview(window)->picture().width();
    QVERIFY(previewWidth <= preview(window)->pictureSize().width());
    const QRect before = window->geometry();
    widget<QAction>(window, "sortFullScreenAction")->trigger();
    // The full-screen state is the platform's to act on; the window asks for it and never takes the screen's
    // geometry itself.
    QVERIFY(window->windowState().testFlag(Qt::WindowFullScreen));
    QTRY_COMPARE(window->geometry(), window->screen()->geometry());
    auto* view = widget<SortingView>(window, "sortingView");
    QTRY_COMPARE(view->size(), window->screen()->geometry().size());
    // The picture is decoded again for the larger view once its size has settled.
    QTRY_COMPARE(view->picture().size(), QSize(1600, 1200).scaled(view->pictureSize(), Qt::KeepAspectRatio));
    QVERIFY(view->picture().width() > previewWidth);
    widget<QAction>(window, "sortFullScreenAction")->trigger();
    QVERIFY(!window->isSortingFullScreen());
    QVERIFY(!window->windowState().testFlag(Qt::WindowFullScreen));
    QTRY_COMPARE(window->geometry(), before);
}

void TestKeyboardSorting::doubleClickOnASortingViewTargetFiles_data() {
    QTest::addColumn<bool>("copy");
    QTest::newRow("Move chosen") << false;
    QTest::newRow("Copy chosen") << true;
}

void TestKeyboardSorting::doubleClickOnASortingViewTargetFiles() {
    // As a double-click in the window's target list does: the target highlighted, the picture filed with the
    // choice of Copy or Move, the count and the last action, the next picture shown.
    QFETCH(bool, copy);
    KeySorting s(3);
    MainWindow* window = s.mainWindow();
    if (copy)
        QTest::mouseClick(copyOption(window), Qt::LeftButton);
    const QByteArray bytes = readAll(s.picture(QStringLiteral("a.jpg")));
    QTest::keyClick(window, Qt::Key_F11);
    QVERIFY(window->isSortingFullScreen());
    auto* view = widget<SortingView>(window, "sortingView");
    QTRY_VERIFY(!view->picture().isNull());

    // A double-click on the picture, or below the last target, files nothing.
    const QPoint onPicture = view->rect().center();
    QVERIFY(!view->targetRect(0).united(view->targetRect(2)).contains(onPicture));
    const QPoint belowTargets = view->targetRect(2).bottomLeft() + QPoint(4, 20);
    for (const QPoint& at : {onPicture, belowTargets}) {
        QTest::mouseClick(view, Qt::LeftButton, {}, at);
        QTest::mouseDClick(view, Qt::LeftButton, {}, at);
    }
    QCOMPARE(targetsWithFiles(s), 0);
    QCOMPARE(window->statusText(), QStringLiteral("Files Moved/Copied 0"));

    // On the name of the second target (and on its key) it files there.
    const QRect second = view->targetRect(1);
    QVERIFY(second.isValid());
    const QPoint onName = QPoint(second.right() - 4, second.center().y());
    QTest::mouseClick(view, Qt::LeftButton, {}, onName);
    QTest::mouseDClick(view, Qt::LeftButton, {}, onName);
    QCOMPARE(s.inTarget(1), QStringList{QStringLiteral("a.jpg")});
    QCOMPARE(readAll(s.targetFolder(QStringLiteral("T1")) + QStringLiteral("/a.jpg")), bytes);
    QCOMPARE(QFile::exists(s.picture(QStringLiteral("a.jpg"))), copy);
    QCOMPARE(targetsWithFiles(s), 1);
    QCOMPARE(s.state().targets.selected(), 1);
    QCOMPARE(window->statusText(), QStringLiteral("Files Moved/Copied 1"));
    QCOMPARE(window->lastAction(),
             QStringLiteral("a.jpg ") + QLatin1String(copy ? "copied" : "moved") + QStringLiteral(" to T1"));
    QVERIFY(view->captionText().contains(window->lastAction()));
    // A copied picture stays to be filed again; a moved one gives way to the next.
    QCOMPARE(s.files()->fileName(), copy ? QStringLiteral("a.jpg") : QStringLiteral("b.jpg"));
    QVERIFY(window->isSortingFullScreen());

    const QPoint onKey = view->targetRect(2).topLeft() + QPoint(3, 3);
    QTest::mouseClick(view, Qt::LeftButton, {}, onKey);
    QTest::mouseDClick(view, Qt::LeftButton, {}, onKey);
    const QString secondFiled = copy ? QStringLiteral("a.jpg") : QStringLiteral("b.jpg");
    QCOMPARE(s.inTarget(2), QStringList{secondFiled});
    QCOMPARE(window->statusText(), QStringLiteral("Files Moved/Copied 2"));
}

QTEST_MAIN(TestKeyboardSorting)
#include "tst_keyboard_sorting.moc"
