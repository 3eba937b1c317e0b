// The main window as the user meets it: its start-up state, its controls, and the File menu's commands.

#include "main_window/drive_list.h"
#include "main_window/file_list.h"
#include "main_window/folder_list.h"
#include "main_window/main_window.h"
#include "main_window/picture_view.h"
#include "platform/geometry.h"
#include "platform/program_style.h"
#include "registry/program_state.h"
#include "registry/settings.h"
#include "registry/targets_file.h"
#include "support/main_window_fixture.h"
#include "support/message_script.h"
#include "support/test_files.h"
#include "support/window_checks.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QSplitterHandle>
#include <QStatusBar>
#include <QTest>

namespace {

// Builds the line that a targets file is expected to hold, so that tests can write one or compare
// one byte for byte. Every one of the 25 places yields exactly two fields, a name and a path,
// whether it is filled or not. Values go in as they are, with no escaping, so pass names and paths
// without double quotes. Targets beyond the twenty-fifth are left out.
QByteArray recordFor(const QList<QPair<QByteArray, QByteArray>>& targets) {
    QByteArray line;
    for (int n = 0; n < 25; ++n) {
        if (n > 0)
            line += ',';
        // A filled place quotes both fields; an empty one quotes only the name and leaves the path
        // as nothing after its comma. With Cats as the single target the line begins
        // "Cats","/pics/cats","",,"", and its last empty place ends in a comma just before the
        // line break.
        if (n < targets.size())
            line += '"' + targets[n].first + "\",\"" + targets[n].second + '"';
        else
            line += "\"\",";
    }
    return line + "\r\n";
}
} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not a test: it fills the table for the slot it is named after, which then runs once for each
// row and reads the row with QFETCH. Most tests build their own MainWindowFixture, so that one
// window's state does not reach the next.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void startUpState();
    void presetPatternStartsWithTheDescribedOne();
    void controls_data();
    void controls();
    void windowOpensAtItsFirstSize();
    void tabVisitsTheControlsInOrder_data();
    void tabVisitsTheControlsInOrder();
    void arrowKeysChooseCopyOrMove_data();
    void arrowKeysChooseCopyOrMove();
    void resizingGivesTheListsAndThePreviewTheSpace();
    void draggedHandlesAreKeptForTheNextStart();
    void handlesNeverDraggedGrowAsInANewWindow();
    void statusBarShowsItsWholeText_data();
    void statusBarShowsItsWholeText();
    void coloursAndFonts_data();
    void coloursAndFonts();
    void buttonsShowTheirColours_data();
    void buttonsShowTheirColours();
    void facesAreDrawnFlat_data();
    void facesAreDrawnFlat();
    void menus_data();
    void menus();
    void loadsTargetsBesideTheProgram();
    void saveWritesTheTargetsFile();
    void refreshRereadsTheListsAndKeepsThePreview();
    void openingASubfolderListsItsFiles();
    void eachKeystrokeInThePatternBoxFilters();
    void exitSavesAndEndsTheProgram();
    void closeControlAsksAboutChangedTargets_data();
    void closeControlAsksAboutChangedTargets();
    void closeControlWithoutChangeClosesAtOnce();
    void failedSaveWarnsAndExitAsks_data();
    void failedSaveWarnsAndExitAsks();
    void enterInPatternBoxRunsAddTarget();
    void targetListMirrorsTheTable();
    void startsOnTheFolderAndPictureGiven();
    void unreadTargetsFileIsReplacedOnlyWhenAsked_data();
    void unreadTargetsFileIsReplacedOnlyWhenAsked();
    void whatTheUserSetIsRememberedAcrossStarts();
    void settingsThatCannotBeSavedAreSaidOnce_data();
    void settingsThatCannotBeSavedAreSaidOnce();
    void tableSelectionIsOnlyTheHighlight();
};

// Runs once, before the first test and before any data table is built. The order matters to
// coloursAndFonts_data, which reads the application palette while it fills its rows.
void TestMainWindow::initTestCase() {
    // The window as the program shows it, in the program's style.
    useProgramStyle();
}

// Checks a window that was given no program folder, no start place and no settings, so what it
// shows are the program's own presets.
void TestMainWindow::startUpState() {
    MainWindowFixture f;
    QCOMPARE(f.mainWindow->windowTitle(), QStringLiteral("Pictosort"));
    QCOMPARE(f.mainWindow->statusText(), QStringLiteral("Files Moved/Copied 0"));
    QVERIFY(moveOption(f.mainWindow)->isChecked());
    QVERIFY(!copyOption(f.mainWindow)->isChecked());
    // In both the target table and the file list, -1 stands for no selection.
    QCOMPARE(f.state->targets.selected(), -1);
    QCOMPARE(fileList(f.mainWindow)->currentRow(), -1);
    // The box and the file list hold the pattern separately, so they are compared with each other
    // first and with the literal preset afterwards.
    QCOMPARE(patternEdit(f.mainWindow)->text(), fileList(f.mainWindow)->pattern());
    QCOMPARE(patternEdit(f.mainWindow)->text(),
             QStringLiteral("*.jpg;*bmp;*.ico;*.gif;*.jpeg;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif;*.hif;*.avif;*.jxl;"
                            "*.cr2;*.cr3;*.nef;*.arw;*.dng;*.raf;*.orf;*.rw2;*.pef;*.srw"));
    QVERIFY(preview(f.mainWindow)->picture().isNull());
    // With no program folder passed in, the fixture's own folder takes that part, and
    // f.targetsFile() names the targets file the window would use.
    QCOMPARE(f.state->programFolder, f.folder.path());
    QVERIFY(addTargetButton(f.mainWindow)->isDefault());
    // Starting the program must not create a targets file; that is left to a save.
    QVERIFY(!QFile::exists(f.targetsFile()));
}

void TestMainWindow::presetPatternStartsWithTheDescribedOne() {
    // The preset as it has always read, the further formats after it; its "*bmp" has no dot, so a name that
    // only ends in bmp is listed as well.
    MainWindowFixture f;
    const QString described = QStringLiteral("*.jpg;*bmp;*.ico;*.gif");
    // The added semicolon makes sure the fourth pattern ends where it should: a preset going on as
    // "*.gifx" would otherwise pass as well.
    QVERIFY2(patternEdit(f.mainWindow)->text().startsWith(described + u';'),
             qPrintable(patternEdit(f.mainWindow)->text()));
    QTemporaryDir pics;
    // Of the seven names only notes.txt matches nothing in the preset. photobmp is there for the
    // pattern without a dot, and photo.png for the formats that follow the described four.
    for (const char* name : {"a.jpg", "anim.gif", "icon.ico", "notes.txt", "photo.png", "photobmp", "x.bmp"})
        QVERIFY(writeFile(pics.filePath(QLatin1String(name)), "x"));
    QCOMPARE(folderList(f.mainWindow)->setPath(pics.path()), FolderOpen::Ok);
    QStringList listed;
    for (int i = 0; i < fileList(f.mainWindow)->count(); ++i)
        listed.append(fileList(f.mainWindow)->fileName(i));
    // The comparison covers the order of the list as well as its contents.
    QCOMPARE(listed, (QStringList{"a.jpg", "anim.gif", "icon.ico", "photo.png", "photobmp", "x.bmp"}));
}

// One row for each control, by object name. Positions are relative to the control's parent, which
// is why Copy and Move have small offsets: they are measured inside the Transfer Method frame.
// Fifteen twips make one pixel here, so Copy at 180, 225 with a size of 1005 by 195 is at 12, 15
// and measures 67 by 13.
void TestMainWindow::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QRect>("geometry");
    // The name serves twice, as the row's tag in the test output and as the object name that
    // controls() looks up.
    auto row = [](const char* name, const char* text, const char* tip, QRect g) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(text) << QString::fromLatin1(tip) << g;
    };
    row("driveFolderHeading", "Drive/Directory", "", twipsRect(135, 90, 1860, 285));
    row("driveList", "", "Drive List", twipsRect(45, 315, 2055, 315));
    row("folderList", "", "Directory List", twipsRect(45, 720, 2055, 1440));
    row("fileList", "", "File List", twipsRect(30, 2205, 2085, 1650));
    row("patternEdit", "", "File List Criteria", twipsRect(45, 3915, 2070, 330));
    row("previewHeading", "Image Preview", "", twipsRect(2295, 90, 2940, 285));
    row("previewBackground", "", "", twipsRect(2190, 315, 3090, 3045));
    row("preview", "", "Image Preview", twipsRect(2160, 315, 3120, 3075));
    row("transferGroup", "Transfer Method", "", twipsRect(2205, 3465, 1455, 780));
    row("copyOption", "Copy", "If Selected, Files Will Be Copied To The Target Directory ",
        twipsRect(180, 225, 1005, 195));
    row("moveOption", "Move", "If Selected, Files Will Be Moved To The Target Directory",
        twipsRect(180, 495, 1005, 195));
    row("deleteFileButton", "Delete File", "Deletes The Selected File", twipsRect(3825, 3690, 1320, 375));
    row("targetsHeading", "Targets", "", twipsRect(5580, 90, 1005, 285));
    row("targetList", "", "Target List", twipsRect(5340, 315, 1500, 2790));
    row("addTargetButton", "Add Target", "", twipsRect(5355, 3240, 1455, 285));
    row("editTargetButton", "Edit Target", "", twipsRect(5355, 3600, 1455, 285));
    row("removeTargetButton", "Remove Target", "", twipsRect(5355, 3960, 1455, 285));
    // A line has no height in twips, and an empty rectangle would not match a widget that can be
    // seen. Moving the bottom edge by one makes it one pixel tall: 8520 by 0 twips becomes 568 by
    // 1 pixels.
    row("topLine", "", "", twipsRect(0, 0, 8520, 0).adjusted(0, 0, 0, 1));
    row("bottomLine", "", "", twipsRect(0, 4320, 8325, 0).adjusted(0, 0, 0, 1));
}

// Finds the control by its object name anywhere below the window, so renaming an object in the
// window breaks its row here even if the user sees no difference.
void TestMainWindow::controls() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QRect, geometry);
    MainWindowFixture f;
    auto* w = f.mainWindow->findChild<QWidget*>(name);
    QVERIFY2(w, qPrintable(name));
    QCOMPARE(w->geometry(), geometry);
    QCOMPARE(w->toolTip(), toolTip);
    // The caption is read differently for each kind of widget. Push buttons and option buttons
    // both arrive in the QAbstractButton branch. A widget of another kind, such as a list, has its
    // text column left unchecked.
    if (auto* label = qobject_cast<QLabel*>(w))
        QCOMPARE(label->text(), text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        QCOMPARE(QString(button->text()).remove(u'&'), text); // its access key marked, the words as they are
    else if (auto* box = qobject_cast<QGroupBox*>(w))
        QCOMPARE(box->title(), text);
}

void TestMainWindow::windowOpensAtItsFirstSize() {
    MainWindowFixture f;
    // It opens at its first size, which is also the smallest it can be made.
    QCOMPARE(f.mainWindow->minimumSize(), f.mainWindow->size());
    // The expected size leaves out the menu bar: 6885 twips are 459 pixels of width, and the
    // central widget and the status bar share 4590 twips, which is 306 pixels of height.
    QCOMPARE(f.mainWindow->centralWidget()->width(), twips(6885));
    QCOMPARE(f.mainWindow->centralWidget()->height() + statusBar(f.mainWindow)->height(), twips(4590));
    const Qt::WindowFlags flags = f.mainWindow->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowMaximizeButtonHint);
    QVERIFY(!f.mainWindow->windowIcon().isNull());
    QCOMPARE(f.mainWindow->pos(), twipsPoint(3570, 3615));
    // The bar spans the full width and takes the lowest 240 twips, 16 pixels, of the window.
    QCOMPARE(statusBar(f.mainWindow)->geometry(),
             QRect(0, f.mainWindow->height() - twips(240), f.mainWindow->width(), twips(240)));

    // The focus order of the window's controls.
    const QList<QWidget*> order{
        driveList(f.mainWindow),        folderList(f.mainWindow),         fileList(f.mainWindow),
        editTargetButton(f.mainWindow), removeTargetButton(f.mainWindow), patternEdit(f.mainWindow),
        targetList(f.mainWindow),       addTargetButton(f.mainWindow),    copyOption(f.mainWindow),
        moveOption(f.mainWindow),       deleteFileButton(f.mainWindow)};
    // Walk the focus chain from the first control, keeping only the window's own controls (the chain also
    // holds their inner widgets, such as a list's viewport).
    QList<QWidget*> chain;
    // Qt's focus chain is a ring, so the walk needs two ways to end: all eleven controls have been
    // met, or the next step would lead back to the first. Without the second, a control missing
    // from the ring would keep the loop running for ever.
    for (QWidget* w = order.first(); chain.size() < order.size(); w = w->nextInFocusChain()) {
        if (order.contains(w) && !chain.contains(w))
            chain.append(w);
        if (w->nextInFocusChain() == order.first())
            break;
    }
    // A control that was never met leaves the chain shorter than the order, so this catches a
    // missing control as well as a misplaced one.
    QCOMPARE(chain, order);
}

// Both directions are tried with each option chosen, because the chosen option decides which of
// the two buttons is the stop.
void TestMainWindow::tabVisitsTheControlsInOrder_data() {
    QTest::addColumn<bool>("copy");
    QTest::addColumn<bool>("backwards");
    QTest::newRow("Move chosen, Tab") << false << false;
    QTest::newRow("Move chosen, Shift+Tab") << false << true;
    QTest::newRow("Copy chosen, Tab") << true << false;
    QTest::newRow("Copy chosen, Shift+Tab") << true << true;
}

void TestMainWindow::tabVisitsTheControlsInOrder() {
    // Tab as the user presses it, around the whole window and back to the start. Copy and Move are one stop,
    // on the chosen one, as option buttons are in every desktop toolkit.
    QFETCH(bool, copy);
    QFETCH(bool, backwards);
    MainWindowFixture f;
    MainWindow* w = f.mainWindow;
    // Key presses follow QApplication::focusWidget(), which is null while no window of the program
    // is active, so the test waits for activation before it touches the focus.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Move is the preset, so only the Copy rows have to choose something.
    if (copy)
        QTest::mouseClick(copyOption(w), Qt::LeftButton);
    QCOMPARE(copyOption(w)->isChecked(), copy);
    QList<QWidget*> order{driveList(w),        folderList(w),         fileList(w),
                          editTargetButton(w), removeTargetButton(w), patternEdit(w),
                          targetList(w),       addTargetButton(w),    copy ? copyOption(w) : moveOption(w),
                          deleteFileButton(w)};
    // Going backwards starts on the same control and meets the others in reverse: A, B, C, D
    // becomes A, D, C, B. The first entry therefore stays out of the reversal.
    if (backwards)
        std::reverse(order.begin() + 1, order.end());
    order.first()->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), order.first());
    QList<QWidget*> visited;
    // There are ten stops, as Copy and Move count as one, so ten presses lead from the drive list
    // around the window and back to it.
    for (int i = 0; i < order.size(); ++i) {
        // The key goes to whichever widget has the focus at that moment, as a real key press
        // would. Qt treats Tab with Shift held as a step backwards.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        visited.append(QApplication::focusWidget());
    }
    // The starting control is not recorded at the start but as the last stop, so the expected
    // order is turned by one: A, B, C becomes B, C, A.
    order.append(order.takeFirst());
    QCOMPARE(visited, order);
    // Tabbing changed nothing.
    QCOMPARE(copyOption(w)->isChecked(), copy);
}

// Up and Left lead to Copy, Down and Right to Move. The two rows marked "stays" press towards the
// end the choice is already at, and show that it does not wrap around to the other button.
void TestMainWindow::arrowKeysChooseCopyOrMove_data() {
    QTest::addColumn<bool>("startOnCopy");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("copy");
    QTest::newRow("Move, Up: Copy") << false << int(Qt::Key_Up) << true;
    QTest::newRow("Move, Left: Copy") << false << int(Qt::Key_Left) << true;
    QTest::newRow("Move, Down: stays") << false << int(Qt::Key_Down) << false;
    QTest::newRow("Copy, Down: Move") << true << int(Qt::Key_Down) << false;
    QTest::newRow("Copy, Right: Move") << true << int(Qt::Key_Right) << false;
    QTest::newRow("Copy, Up: stays") << true << int(Qt::Key_Up) << true;
}

void TestMainWindow::arrowKeysChooseCopyOrMove() {
    // Tab onto the choice, then an arrow key chooses the other one and takes the focus with it; the next Tab
    // leaves the choice for Delete File, and Shift+Tab comes back to the one now chosen.
    QFETCH(bool, startOnCopy);
    QFETCH(int, key);
    QFETCH(bool, copy);
    MainWindowFixture f;
    MainWindow* w = f.mainWindow;
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    if (startOnCopy)
        QTest::mouseClick(copyOption(w), Qt::LeftButton);
    // Add Target is the stop just before the choice in the focus order, so a single Tab from it
    // lands on the chosen option.
    addTargetButton(w)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(addTargetButton(w), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), startOnCopy ? copyOption(w) : moveOption(w));
    // The key was stored in the table as an int and is turned back into a Qt::Key here.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QRadioButton* chosen = copy ? copyOption(w) : moveOption(w);
    QVERIFY(chosen->isChecked());
    // The window's own transfer mode is checked beside the button, as a button that looks right
    // but does not reach the mode would leave files being moved when the user chose to copy.
    QCOMPARE(w->transferMode(), copy ? TransferMode::Copy : TransferMode::Move);
    QCOMPARE(QApplication::focusWidget(), chosen);
    QTest::keyClick(chosen, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), deleteFileButton(w));
    QTest::keyClick(deleteFileButton(w), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), chosen);
    // Shift+Tab from the choice must leave it altogether. If the unchosen button were a stop of
    // its own, the focus would land there and not on Add Target.
    QTest::keyClick(chosen, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), addTargetButton(w));
}

// Takes the geometry of the controls before and after the window grows by 300 by 200 pixels, and
// checks where each added pixel went. The shares are worked out from what the layout did, not
// fixed in advance, so the split may be tuned without changing this test as long as its rules
// hold.
void TestMainWindow::resizingGivesTheListsAndThePreviewTheSpace() {
    MainWindowFixture f;
    QWidget* window = f.mainWindow;
    // Collects the rectangles by name, so that two moments can be compared control by control, or
    // all at once as the last check does.
    const auto geometries = [window] {
        QHash<QString, QRect> result;
        for (const char* name : {"folderList", "fileList", "patternEdit", "preview", "previewBackground", "targetList",
                                 "addTargetButton", "removeTargetButton", "deleteFileButton", "transferGroup"})
            result.insert(QLatin1String(name), widget<QWidget>(window, name)->geometry());
        return result;
    };
    const QHash<QString, QRect> before = geometries();
    const QSize grown(300, 200);
    window->resize(window->size() + grown);
    // The layout may settle only after events have run, so the test waits for the preview to reach
    // its full height before it takes the second set of rectangles.
    QTRY_COMPARE(preview(window)->height(), before.value("preview").height() + grown.height());
    const QHash<QString, QRect> after = geometries();
    // The width goes to the lists and the preview, both gaining; the target list keeps its own.
    const int listsGained = after.value("fileList").width() - before.value("fileList").width();
    const int previewGained = after.value("preview").width() - before.value("preview").width();
    QVERIFY2(listsGained > 0 && previewGained > listsGained, qPrintable(QString::number(listsGained)));
    // No width may be lost or given out twice. If the lists gain 100 of the 300 pixels, the
    // preview has to gain the other 200.
    QCOMPARE(listsGained + previewGained, grown.width());
    QCOMPARE(after.value("folderList").width() - before.value("folderList").width(), listsGained);
    QCOMPARE(after.value("patternEdit").width() - before.value("patternEdit").width(), listsGained);
    // The preview begins where the lists' column ends, so its left edge moves by exactly what the
    // lists gained.
    QCOMPARE(after.value("preview").left(), before.value("preview").left() + listsGained);
    QCOMPARE(after.value("previewBackground").size(),
             before.value("previewBackground").size() + QSize(previewGained, grown.height()));
    QCOMPARE(after.value("targetList").width(), before.value("targetList").width());
    // The lists take the height: the folder and file lists share it, the target list all of it.
    QCOMPARE(after.value("folderList").height() + after.value("fileList").height(),
             before.value("folderList").height() + before.value("fileList").height() + grown.height());
    // The sum above would also hold if the folder list took all the height, so the file list's own
    // gain is checked too.
    QVERIFY(after.value("fileList").height() > before.value("fileList").height());
    QCOMPARE(after.value("targetList").height(), before.value("targetList").height() + grown.height());
    // What stands below moves down with the bottom; the target column moves right with the edge.
    QCOMPARE(after.value("patternEdit").topLeft(), before.value("patternEdit").topLeft() + QPoint(0, grown.height()));
    // Delete File stands below the preview, so it moves right only by the lists' gain, while the
    // target column's buttons move by the full 300 pixels.
    QCOMPARE(after.value("deleteFileButton").topLeft(),
             before.value("deleteFileButton").topLeft() + QPoint(listsGained, grown.height()));
    QCOMPARE(after.value("removeTargetButton").topLeft(),
             before.value("removeTargetButton").topLeft() + QPoint(grown.width(), grown.height()));
    // QRect::bottom() is the last row inside the rectangle, so a bar that touches the window's
    // lower edge ends at the height less one.
    QCOMPARE(statusBar(window)->geometry().bottom(), window->height() - 1);
    // Nothing overlaps the preview.
    for (const char* name : {"fileList", "targetList", "deleteFileButton", "transferGroup"})
        QVERIFY2(!after.value(name).intersects(after.value("preview")), name);

    // Back to the first size, everything is where it was.
    window->resize(window->minimumSize());
    // Compares all ten rectangles at once: growing and shrinking must leave no rounding behind.
    QTRY_COMPARE(geometries(), before);
}

namespace {
/// Drags the handle between the parts `index - 1` and `index` of the splitter named `name` by `by`, with the
/// mouse, once the handle is seen to be on top where it lies: no control covers it.
bool dragHandle(QWidget* window, const char* name, int index, const QPoint& by) {
    // Handle numbers follow QSplitter, where handle n lies before part n. Handle 0 is never shown,
    // so the first one that can be dragged has index 1.
    auto* splitter = widget<QSplitter>(window, name);
    QSplitterHandle* handle = splitter ? splitter->handle(index) : nullptr;
    // A hidden handle, or one thinner than two pixels, is reported as a failure, since a user
    // could hardly take hold of it.
    if (!handle || !handle->isVisible() || handle->width() < 2 || handle->height() < 2)
        return false;
    const QPoint grip = handle->contentsRect().center();
    // childAt() returns the topmost widget at a point, in the window's coordinates, so the grip is
    // mapped there first. Events sent straight to the handle would reach it even when another
    // control covers it, and the drag would then succeed here but not for the user.
    if (window->childAt(handle->mapTo(window, grip)) != handle)
        return false;
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip + by);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + by);
    return true;
}
} // namespace

void TestMainWindow::draggedHandlesAreKeptForTheNextStart() {
    // Maximised the file list's names want room: the handle beside it gives it some, and the one below the
    // folder list gives it height; the next start brings both back, and the first size is as ever.
    QTemporaryDir config;
    const QString file = config.filePath(QStringLiteral("pictosort.conf"));
    const QRect firstFileList = twipsRect(30, 2205, 2085, 1650);
    const QRect firstPreview = twipsRect(2160, 315, 3120, 3075);
    QRect dragged;
    QSize grown;
    int previewWidth = 0;
    {
        // The settings and the window live in a block of their own, so both are gone before the
        // second start reads the same file.
        Settings settings(file);
        MainWindowFixture f({}, {}, &settings);
        MainWindow* window = f.mainWindow;
        // At the first size the handles give nothing: every control stays where it belongs.
        QVERIFY(dragHandle(window, "columnSplitter", 1, QPoint(40, 0)));
        QCOMPARE(fileList(window)->geometry(), firstFileList);
        QCOMPARE(preview(window)->geometry(), firstPreview);

        // Only a window larger than its first size has room to hand out, so it is grown before the
        // drags that are expected to move something.
        window->resize(window->size() + QSize(300, 150));
        grown = window->size();
        QTRY_VERIFY(preview(window)->height() > firstPreview.height());
        const QRect wide = fileList(window)->geometry();
        const QRect picture = preview(window)->geometry();
        const QRect targets = targetList(window)->geometry();
        const QRect folders = folderList(window)->geometry();
        QVERIFY(dragHandle(window, "columnSplitter", 1, QPoint(60, 0)));
        // Qt's handle is wider than it is drawn, for the pointer's sake, and takes the first move a pixel short.
        const int gained = fileList(window)->width() - wide.width();
        // From here on the checks use the gain that was measured, not the 60 pixels asked for, so
        // that the one pixel of tolerance is not needed again further down.
        QVERIFY2(qAbs(gained - 60) <= 1, qPrintable(QString::number(gained)));
        QCOMPARE(folderList(window)->width(), folders.width() + gained);
        // The preview pays for the lists' gain: its left edge moves right while its right edge
        // stays, and the target list beyond it is not touched.
        QCOMPARE(preview(window)->geometry(), picture.adjusted(gained, 0, 0, 0));
        QCOMPARE(targetList(window)->geometry(), targets);
        QVERIFY(dragHandle(window, "listSplitter", 1, QPoint(0, -30)));
        // Counted so that moving up is positive: a file list whose top goes from 300 to 270 has
        // been raised by 30.
        const int raised = wide.top() - fileList(window)->y();
        QVERIFY2(qAbs(raised - 30) <= 1, qPrintable(QString::number(raised)));
        // The top edge rises and the right edge keeps the gain from the first drag, while the left
        // and bottom edges stay. The folder list, checked next, gives up the same height at its
        // lower edge.
        QCOMPARE(fileList(window)->geometry(), wide.adjusted(0, -raised, gained, 0));
        QCOMPARE(folderList(window)->geometry(), folders.adjusted(0, 0, gained, -raised));
        dragged = fileList(window)->geometry();
        previewWidth = preview(window)->width();
        // The full-screen view and back leave the lists as they were, however often.
        for (int round = 0; round < 3; ++round) {
            // The same action enters the full-screen view and leaves it.
            widget<QAction>(window, "sortFullScreenAction")->trigger();
            QVERIFY(window->isSortingFullScreen());
            widget<QAction>(window, "sortFullScreenAction")->trigger();
            // A change of window state may take effect only after events have run, so size and
            // layout are waited for.
            QTRY_COMPARE(window->size(), grown);
            QTRY_COMPARE(fileList(window)->geometry(), dragged);
            QCOMPARE(preview(window)->width(), previewWidth);
        }
        // The close has to succeed, because what the next start restores is what was kept by then.
        QVERIFY(f.closeMainWindow());
    }
    Settings settings(file);
    MainWindowFixture again({}, {}, &settings);
    MainWindow* window = again.mainWindow;
    // The size comes back as well as the proportions: a dragged position has meaning only in a
    // window that has room for it.
    QCOMPARE(window->size(), grown);
    QTRY_COMPARE(fileList(window)->geometry(), dragged);
    QCOMPARE(preview(window)->width(), previewWidth);
    // Made as small as it goes, the window is at its first size, and so is every control.
    window->resize(window->minimumSize());
    // The dragged proportions must not show at the smallest size, where each control checked here
    // has one fixed place.
    QTRY_COMPARE(fileList(window)->geometry(), firstFileList);
    QCOMPARE(preview(window)->geometry(), firstPreview);
    QCOMPARE(folderList(window)->geometry(), twipsRect(45, 720, 2055, 1440));
    QCOMPARE(targetList(window)->geometry(), twipsRect(5340, 315, 1500, 2790));
}

void TestMainWindow::handlesNeverDraggedGrowAsInANewWindow() {
    // Closed at its first size, the window remembers no proportions of its own: grown after the next start, it
    // shares the room as a window that was never closed.
    const QSize grown(300, 100);
    QRect fresh;
    {
        // The reference window has no settings at all, so its layout is the one that remembered
        // proportions must not disturb.
        MainWindowFixture f;
        f.mainWindow->resize(f.mainWindow->size() + grown);
        // 3075 twips are the preview's first height of 205 pixels; anything above that shows that
        // the layout has followed the new size.
        QTRY_VERIFY(preview(f.mainWindow)->height() > twips(3075));
        fresh = fileList(f.mainWindow)->geometry();
    }
    QTemporaryDir config;
    const QString file = config.filePath(QStringLiteral("pictosort.conf"));
    {
        Settings settings(file);
        MainWindowFixture f({}, {}, &settings);
        // Closed without a resize or a drag, yet with settings attached, so whatever a plain close
        // stores is in the file for the next start.
        QVERIFY(f.closeMainWindow());
    }
    Settings settings(file);
    MainWindowFixture again({}, {}, &settings);
    again.mainWindow->resize(again.mainWindow->size() + grown);
    QTRY_VERIFY(preview(again.mainWindow)->height() > twips(3075));
    QCOMPARE(fileList(again.mainWindow)->geometry(), fresh);
}

void TestMainWindow::statusBarShowsItsWholeText_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<qreal>("scale");
    // Two labels at two scales give four rows. Scale 2 draws each logical pixel as two by two,
    // where a cut-off row may show that scale 1 hides.
    for (const char* label : {"statusLabel", "lastActionLabel"})
        for (const qreal scale : {1.0, 2.0})
            QTest::addRow("%s, scale %g", label, scale) << QString::fromLatin1(label) << scale;
}

void TestMainWindow::statusBarShowsItsWholeText() {
    // The bar keeps its height, and its texts show whole: the underscore and the descenders below the
    // baseline too. The rows of ink the label draws are the rows the same text has drawn with room to spare.
    QFETCH(QString, label);
    QFETCH(qreal, scale);
    MainWindowFixture f;
    // Gives the last-action label a text with an underscore. The other label keeps its start-up
    // text, whose p in "Copied" reaches below the baseline.
    f.mainWindow->showLastAction(QStringLiteral("IMG_0069.JPG moved to Cats"));
    QStatusBar* bar = statusBar(f.mainWindow);
    QCOMPARE(bar->height(), twips(240));
    auto* shown = widget<QLabel>(f.mainWindow, qPrintable(label));
    QVERIFY(shown);
    // The test proves something only if the text has a part below the baseline, so it insists on
    // an underscore or a p before it measures.
    QVERIFY(shown->text().contains(u'_') || shown->text().contains(u'p'));
    QVERIFY2(shown->fontMetrics().height() <= shown->contentsRect().height(),
             qPrintable(QStringLiteral("the text needs %1 pixels, the label has %2")
                            .arg(shown->fontMetrics().height())
                            .arg(shown->contentsRect().height())));

    const QColor background = bar->palette().color(QPalette::Window);
    // Counts the rows of an area that hold at least one dark pixel. Dark means less than half the
    // background's grey value: on a background of 192, a pixel below 96 counts. One such pixel is
    // enough for a row, so the inner loop stops there.
    const auto inkRows = [&](const QImage& image, const QRect& area) {
        int rows = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (qGray(image.pixel(x, y)) < qGray(background.rgb()) / 2) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    };
    // Laid out once the event loop runs, as after any new text.
    QTRY_VERIFY(shown->isVisible() && shown->width() >= shown->sizeHint().width());
    // The image is made in device pixels and told its scale, so the bar paints itself in logical
    // pixels at the finer resolution.
    QImage drawn(bar->size() * scale, QImage::Format_RGB32);
    drawn.setDevicePixelRatio(scale);
    bar->render(&drawn);
    // The label's rectangle is logical, while inkRows() reads device pixels, so position and size
    // are both multiplied by the scale.
    const QRect labelArea(shown->geometry().topLeft() * scale, shown->geometry().size() * scale);

    const QFontMetrics metrics = shown->fontMetrics();
    // The reference image is three text heights tall and eight pixels wider than the text, so that
    // nothing of the text can be cut off.
    QImage roomy(QSize(metrics.horizontalAdvance(shown->text()) + 8, 3 * metrics.height()) * scale,
                 QImage::Format_RGB32);
    roomy.setDevicePixelRatio(scale);
    // Filled with the bar's own background, so that the same threshold separates ink from
    // background in both images.
    roomy.fill(background);
    QPainter painter(&roomy);
    painter.setFont(shown->font());
    painter.setPen(shown->palette().color(QPalette::WindowText));
    // drawText() takes the baseline, not the top. One text height plus the ascent puts the text in
    // the middle third of the image, with a full height free above it and below it.
    painter.drawText(4, metrics.height() + metrics.ascent(), shown->text());
    // Painting has to be finished before the pixels are read.
    painter.end();
    const int wanted = inkRows(roomy, roomy.rect());
    // Guards the comparison that follows: if neither image showed any ink, zero would equal zero
    // and the test would pass on nothing.
    QVERIFY(wanted > 0);
    QCOMPARE(inkRows(drawn, labelArea), wanted);
}

void TestMainWindow::coloursAndFonts_data() {
    // `role` is the palette colour the control shows `colour` in; `points` 0 leaves the font unchecked.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    const QColor grey(0xC0, 0xC0, 0xC0);
    // Most rows are about a colour only, so the font arguments default to 0 points and not bold.
    auto row = [](const char* tag, const char* name, QPalette::ColorRole role, QColor colour, double points = 0,
                  bool bold = false) {
        QTest::newRow(tag) << QString::fromLatin1(name) << int(role) << colour << points << bold;
    };
    row("window", "MainWindow", QPalette::Window, grey, 8.25);
    row("driveFolderHeading", "driveFolderHeading", QPalette::Window, grey, 8.25, true);
    row("previewHeading", "previewHeading", QPalette::Window, grey, 8.25, true);
    row("targetsHeading", "targetsHeading", QPalette::Window, grey, 8.25, true);
    row("driveList", "driveList", QPalette::Base, Qt::white);
    row("folderList", "folderList", QPalette::Base, Qt::white);
    // The expected text colour is taken from the application's palette, so it follows the style
    // set in initTestCase() and not a fixed value.
    row("folderList text", "folderList", QPalette::Text, QApplication::palette().color(QPalette::ButtonText));
    row("fileList", "fileList", QPalette::Base, Qt::white);
    row("patternEdit", "patternEdit", QPalette::Base, Qt::white);
    row("previewBackground", "previewBackground", QPalette::Window, Qt::white);
    row("transferGroup", "transferGroup", QPalette::Window, grey);
    row("copyOption", "copyOption", QPalette::Window, grey);
    row("moveOption", "moveOption", QPalette::Window, grey);
    row("deleteFileButton", "deleteFileButton", QPalette::Button, QColor(0xFF, 0x00, 0x00), 9.75, true);
    row("targetList", "targetList", QPalette::Base, Qt::white);
    row("targetList text", "targetList", QPalette::Text, Qt::black);
    row("addTargetButton", "addTargetButton", QPalette::Button, grey, 8.25);
    row("editTargetButton", "editTargetButton", QPalette::Button, grey, 8.25);
    row("removeTargetButton", "removeTargetButton", QPalette::Button, grey, 8.25);
    row("topLine", "topLine", QPalette::Window, QColor(0x80, 0x80, 0x80));
    row("bottomLine", "bottomLine", QPalette::Window, Qt::white);
}

void TestMainWindow::coloursAndFonts() {
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QColor, colour);
    QFETCH(double, points);
    QFETCH(bool, bold);
    MainWindowFixture f;
    // findChild() searches below the window and never returns the window itself, so the row for
    // the main window is handled apart.
    QWidget* w = name == QLatin1String("MainWindow") ? f.mainWindow.data() : f.mainWindow->findChild<QWidget*>(name);
    QVERIFY2(w, qPrintable(name));
    // palette() gives the colours the control has been assigned; what reaches the screen is
    // checked for the buttons in buttonsShowTheirColours().
    QCOMPARE(w->palette().color(QPalette::ColorRole(role)), colour);
    // Weight and family are checked only along with a size, so a row that gives bold without
    // points would test nothing about it.
    if (points > 0) {
        QCOMPARE(w->font().pointSizeF(), points);
        QCOMPARE(w->font().bold(), bold);
        QCOMPARE(w->font().family(), sansFont(points).family());
    }
}

// Add Target is in the table as the default button too, since styles often draw that one
// differently.
void TestMainWindow::buttonsShowTheirColours_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");
    const QColor grey(0xC0, 0xC0, 0xC0);
    QTest::newRow("deleteFileButton") << QStringLiteral("deleteFileButton") << QColor(0xFF, 0x00, 0x00);
    QTest::newRow("addTargetButton (default)") << QStringLiteral("addTargetButton") << grey;
    QTest::newRow("editTargetButton") << QStringLiteral("editTargetButton") << grey;
    QTest::newRow("removeTargetButton") << QStringLiteral("removeTargetButton") << grey;
}

void TestMainWindow::buttonsShowTheirColours() {
    // The face as drawn on screen, not only the palette: a style that shades the face would pass the palette
    // check above and still show other colours. Sampled in the corners and beside the caption, inside the edge.
    QFETCH(QString, name);
    QFETCH(QColor, colour);
    MainWindowFixture f;
    auto* button = f.mainWindow->findChild<QPushButton*>(name);
    QVERIFY(button);
    // Draws the button into a picture of its own, so nothing that lies over it in the window can
    // affect the samples.
    const QImage face = button->grab().toImage();
    const qreal scale = face.devicePixelRatio();
    // For Delete File, 88 by 25 pixels, the samples are at 3, 3 and 3, 12 and 84, 21. They keep
    // clear of the edge and of the centred caption. The picture is in device pixels, so each point
    // is scaled before it is read.
    for (const QPoint at :
         {QPoint(3, 3), QPoint(3, button->height() / 2), QPoint(button->width() - 4, button->height() - 4)})
        QCOMPARE(face.pixelColor(at * scale), colour);
}

void TestMainWindow::facesAreDrawnFlat_data() {
    // The colour each face shows where nothing is drawn on it: at the top and the bottom, as a gradient would
    // differ there, and at scale 2 as well.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<qreal>("scale");
    const QColor grey(0xC0, 0xC0, 0xC0);
    const QColor white(Qt::white);
    // The drive list is 137 x 21 and shows "/" at its left; the Transfer Method frame is 97 x 52, the Copy and
    // Move buttons at 12, 15 and 12, 33, each 67 x 13.
    const QList<std::tuple<const char*, const char*, QPoint, QColor>> rows{
        {"drive list, top left", "driveList", {3, 3}, white},
        {"drive list, bottom left", "driveList", {3, 17}, white},
        {"drive list, middle", "driveList", {68, 10}, white},
        {"drive list, right of the text", "driveList", {100, 16}, white},
        {"Transfer Method, along the frame", "transferGroup", {2, 26}, grey},
        {"Transfer Method, beside the buttons", "transferGroup", {90, 30}, grey},
        {"Transfer Method, below Move", "transferGroup", {48, 48}, grey},
    };
    // The points follow from the sizes above: 90, 30 is right of the option buttons, which end at
    // 12 + 67 = 79, and 48, 48 is below Move, which ends at 33 + 13 = 46, yet inside the frame's
    // 52. Seven points at two scales give fourteen rows.
    for (const auto& [tag, name, at, colour] : rows)
        for (const qreal scale : {1.0, 2.0})
            QTest::addRow("%s, scale %g", tag, scale) << QString::fromLatin1(name) << at << colour << scale;
}

void TestMainWindow::facesAreDrawnFlat() {
    QFETCH(QString, name);
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    QFETCH(qreal, scale);
    MainWindowFixture f;
    auto* w = f.mainWindow->findChild<QWidget*>(name);
    QVERIFY(w);
    // The point is given in the control's logical pixels at either scale, so the rows need no
    // separate coordinates for scale 2.
    QCOMPARE(drawnColour(w, at, scale), colour);
}

void TestMainWindow::menus_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    // An empty key sequence in a row means that the action must have no shortcut, which is checked
    // like any other value.
    auto row = [](const char* name, const char* caption, QKeySequence k) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption) << k;
    };
    row("saveTargetsAction", "Sa&ve Targets", QKeySequence(Qt::Key_F1));
    row("deleteFileAction", "Delete Selected &File", QKeySequence(Qt::Key_Delete));
    row("refreshAction", "&Refresh", QKeySequence(Qt::Key_F2));
    row("exitAction", "&Exit", QKeySequence());
    row("addTargetAction", "&Add Target", QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    row("editTargetAction", "&Edit", QKeySequence(Qt::Key_F3));
    row("removeTargetAction", "&Delete Target", QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    row("helpAction", "Hel&p", QKeySequence());
    row("aboutAction", "About &Pictosort", QKeySequence());
}

void TestMainWindow::menus() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    MainWindowFixture f;
    auto* action = f.mainWindow->findChild<QAction*>(name);
    QVERIFY2(action, qPrintable(name));
    // The caption is compared with its ampersand, unlike the button captions in controls(), so a
    // moved access key fails the row.
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->shortcut(), shortcut);
}

void TestMainWindow::loadsTargetsBesideTheProgram() {
    QTemporaryDir program;
    // The file has to exist before the fixture is built, because the targets are loaded while the
    // window starts.
    QVERIFY(writeFile(targetsFilePath(program.path()), recordFor({{"Cats", "/pics/cats"}, {"Dogs", "/pics/dogs"}})));
    MainWindowFixture f(program.path());
    QCOMPARE(targetList(f.mainWindow)->model()->rowCount(), 2);
    QCOMPARE(targetList(f.mainWindow)->model()->index(0, 0).data().toString(), QStringLiteral("Cats"));
    // The list shows the names; the folder behind a name is kept in the slot with the same row
    // number, so row 1 must give the Dogs folder.
    QCOMPARE(f.state->targets.slot(1), FolderSlot(QStringLiteral("/pics/dogs")));
    // Loading must not leave a target selected, or Edit and Remove would have something to act on
    // before the user chose it.
    QCOMPARE(f.state->targets.selected(), -1);
}

void TestMainWindow::saveWritesTheTargetsFile() {
    MainWindowFixture f;
    f.state->targets.append(QStringLiteral("Cats"));
    // A target is made in two steps, the name by append() and then its folder by setSlot(), using
    // the row it was appended at.
    f.state->targets.setSlot(0, QStringLiteral("/pics/cats"));
    f.state->targets.append(QStringLiteral("Dogs"));
    f.state->targets.setSlot(1, QStringLiteral("/pics/dogs"));
    // Sent as the F1 key and not by triggering the action, so the shortcut is tested along with
    // the save.
    QTest::keyClick(f.mainWindow, Qt::Key_F1);
    // The whole file is compared, so the empty places that fill the record up to 25 must be there
    // too.
    QCOMPARE(readAll(f.targetsFile()), recordFor({{"Cats", "/pics/cats"}, {"Dogs", "/pics/dogs"}}));
    // Saving leaves the window open, unlike File › Exit, which saves and then ends the program.
    QVERIFY(f.mainWindow->isVisible());
    // Said where the user looks for what was just done, with the file's full path; the count stays.
    QCOMPARE(f.mainWindow->lastAction(),
             QStringLiteral("Targets saved to ") + QDir::toNativeSeparators(f.targetsFile()));
    QCOMPARE(f.mainWindow->statusText(), QStringLiteral("Files Moved/Copied 0"));
}

void TestMainWindow::refreshRereadsTheListsAndKeepsThePreview() {
    MainWindowFixture f;
    QTemporaryDir pics;
    QVERIFY(writeFile(pics.filePath(QStringLiteral("a.jpg")), "x"));
    QCOMPARE(folderList(f.mainWindow)->setPath(pics.path()), FolderOpen::Ok);
    QCOMPARE(fileList(f.mainWindow)->path(), pics.path());
    QCOMPARE(fileList(f.mainWindow)->count(), 1);
    // A folder without subfolders counts none, which gives the check after the refresh its
    // starting point.
    QCOMPARE(folderList(f.mainWindow)->count(), 0);
    // The picture is put straight into the preview, because a.jpg holds a single letter and could
    // not be decoded.
    QImage shown(8, 8, QImage::Format_RGB32);
    shown.fill(Qt::blue);
    preview(f.mainWindow)->setPicture(shown);
    const QString drive = driveList(f.mainWindow)->drive();

    // Files and folders that appear after the lists were read show only once the lists are read again.
    QVERIFY(writeFile(pics.filePath(QStringLiteral("b.gif")), "x"));
    QVERIFY(QDir(pics.path()).mkdir(QStringLiteral("sub")));
    // Still one file: without this check the test could not tell a refresh from a list that
    // follows the folder by itself.
    QCOMPARE(fileList(f.mainWindow)->count(), 1);
    QTest::keyClick(f.mainWindow, Qt::Key_F2);
    QCOMPARE(fileList(f.mainWindow)->count(), 2);
    QCOMPARE(fileList(f.mainWindow)->fileName(1), QStringLiteral("b.gif"));
    QCOMPARE(folderList(f.mainWindow)->count(), 1);
    // The new subfolder is listed, but the path checked next shows that the window has stayed in
    // the same folder.
    QCOMPARE(folderList(f.mainWindow)->entryPath(0), pics.filePath(QStringLiteral("sub")));
    QCOMPARE(folderList(f.mainWindow)->path(), pics.path());
    QCOMPARE(driveList(f.mainWindow)->drive(), drive);
    QCOMPARE(preview(f.mainWindow)->picture(), shown);
}

void TestMainWindow::openingASubfolderListsItsFiles() {
    MainWindowFixture f;
    QTemporaryDir pics;
    QVERIFY(writeFile(pics.filePath(QStringLiteral("top.jpg")), "x"));
    QVERIFY(QDir(pics.path()).mkdir(QStringLiteral("sub")));
    for (const char* name : {"sub/b.gif", "sub/a.jpg", "sub/notes.txt"})
        QVERIFY(writeFile(pics.filePath(QLatin1String(name)), "x"));
    QCOMPARE(folderList(f.mainWindow)->setPath(pics.path()), FolderOpen::Ok);
    MessageScript messages;
    // The answer is queued before the row is chosen, because the message appears during that call
    // and needs its answer there.
    messages.answer(MessageAnswer::Ok); // top.jpg is no picture
    // With a row selected in the parent folder, the last check can show that the selection is
    // dropped and not carried over to the new list.
    QVERIFY(fileList(f.mainWindow)->setCurrentRow(0));

    // The user double-clicks the subfolder: the file list follows, with nothing selected.
    FolderList* dirs = folderList(f.mainWindow);
    // The folder has a single subfolder, which is found in the model's last row.
    const QPoint at = dirs->visualRect(dirs->model()->index(dirs->model()->rowCount() - 1, 0)).center();
    // A double click reaches a widget as a click followed by a double click, so both are sent.
    // They go to the viewport, where an item view receives its mouse events.
    QTest::mouseClick(dirs->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(dirs->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(dirs->path(), pics.filePath(QStringLiteral("sub")));
    QCOMPARE(fileList(f.mainWindow)->path(), pics.filePath(QStringLiteral("sub")));
    // Three files are in the subfolder, but notes.txt does not match the preset pattern, which
    // stays in force in the new folder.
    QCOMPARE(fileList(f.mainWindow)->count(), 2);
    QCOMPARE(fileList(f.mainWindow)->fileName(0), QStringLiteral("a.jpg"));
    QCOMPARE(fileList(f.mainWindow)->fileName(1), QStringLiteral("b.gif"));
    QCOMPARE(fileList(f.mainWindow)->currentRow(), -1);
}

void TestMainWindow::eachKeystrokeInThePatternBoxFilters() {
    MainWindowFixture f;
    QTemporaryDir pics;
    for (const char* name : {"a.png", "b.pn", "c.p", "d.jpg", "e.PNG"})
        QVERIFY(writeFile(pics.filePath(QLatin1String(name)), "x"));
    QCOMPARE(folderList(f.mainWindow)->setPath(pics.path()), FolderOpen::Ok);
    // Reads the names anew at each call, so it shows the list as it is after the latest key.
    auto listed = [&f] {
        QStringList names;
        for (int i = 0; i < fileList(f.mainWindow)->count(); ++i)
            names.append(fileList(f.mainWindow)->fileName(i));
        return names;
    };
    // With the preset in force, b.pn and c.p match nothing, while e.PNG is listed because the
    // match ignores case.
    QCOMPARE(listed(), (QStringList{QStringLiteral("a.png"), QStringLiteral("d.jpg"), QStringLiteral("e.PNG")}));

    // With everything selected, the first key replaces the preset instead of adding to it.
    patternEdit(f.mainWindow)->selectAll();
    // The keys build on each other, so the patterns are "*", "*.", "*.p", "*.pn" and "*.png". The
    // second matches no file, as none of the names ends in a dot, and the list must become empty
    // and then fill again.
    const QList<QPair<char, QStringList>> steps{{'*', {"a.png", "b.pn", "c.p", "d.jpg", "e.PNG"}},
                                                {'.', {}},
                                                {'p', {"c.p"}},
                                                {'n', {"b.pn"}},
                                                {'g', {"a.png", "e.PNG"}}};
    for (const auto& [key, expected] : steps) {
        QTest::keyClick(patternEdit(f.mainWindow), key);
        QCOMPARE(listed(), expected);
        // The list must have received the very text that is in the box, after each key and not
        // only at the end.
        QCOMPARE(fileList(f.mainWindow)->pattern(), patternEdit(f.mainWindow)->text());
    }
    QCOMPARE(patternEdit(f.mainWindow)->text(), QStringLiteral("*.png"));
}

void TestMainWindow::exitSavesAndEndsTheProgram() {
    MainWindowFixture f;
    f.state->targets.append(QStringLiteral("Cats"));
    f.state->targets.setSlot(0, QStringLiteral("/pics/cats"));
    f.state->targets.append(QStringLiteral("Dogs"));
    f.state->targets.setSlot(1, QStringLiteral("/pics/dogs"));
    // No answers are prepared: Exit saves the changed targets without a question, where the close
    // control would ask first.
    exitAction(f.mainWindow)->trigger();
    QCOMPARE(readAll(f.targetsFile()), recordFor({{"Cats", "/pics/cats"}, {"Dogs", "/pics/dogs"}}));
    // The window is destroyed only once events have run, so the test waits for the guarded pointer
    // to become null.
    QTRY_VERIFY(f.mainWindow.isNull());
}

// The column saved says what the next start must find, and closed says what the attempt to close
// must report.
void TestMainWindow::closeControlAsksAboutChangedTargets_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    QTest::newRow("No: closes, nothing written") << int(MessageAnswer::No) << true << false;
    QTest::newRow("Yes: saved, then closes") << int(MessageAnswer::Yes) << true << true;
    QTest::newRow("Cancel: stays open") << int(MessageAnswer::Cancel) << false << false;
}

void TestMainWindow::closeControlAsksAboutChangedTargets() {
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    QTemporaryDir program;
    const QByteArray before = recordFor({{"Cats", "/pics/cats"}});
    QVERIFY(writeFile(targetsFilePath(program.path()), before));
    {
        // The block ends the first window before the second one loads the same file.
        MainWindowFixture f(program.path());
        // Makes the table differ from the file it was loaded from, which is what brings up the
        // question.
        f.state->targets.append(QStringLiteral("Dogs"));
        MessageScript messages;
        messages.answer(MessageAnswer(answer));
        QCOMPARE(f.closeMainWindow(), closed);
        // The whole list of messages is compared, so a second question or a warning would fail the
        // test too.
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Save the targets?")});
        QCOMPARE(messages.shown().first().buttons, MessageButtons::YesNoCancel);
    }
    MainWindowFixture again(program.path());
    // The file holds Cats, and Dogs was added in the window, so two targets are expected after a
    // save and one otherwise.
    QCOMPARE(again.state->targets.count(), saved ? 2 : 1);
    // When nothing was saved the file must be the same byte for byte, not just hold the same
    // number of targets.
    if (!saved)
        QCOMPARE(readAll(targetsFilePath(program.path())), before);
}

void TestMainWindow::closeControlWithoutChangeClosesAtOnce() {
    // Loaded and saved again unchanged, or changed and put back: nothing to lose, so nothing is asked.
    QTemporaryDir program;
    QVERIFY(writeFile(targetsFilePath(program.path()), recordFor({{"Cats", "/pics/cats"}})));
    MainWindowFixture f(program.path());
    MessageScript messages;
    f.state->targets.setName(0, QStringLiteral("Dogs"));
    // The table was changed by the new name, but this save brings the file level with it, so
    // closing has nothing left to ask about.
    saveTargetsAction(f.mainWindow)->trigger();
    QVERIFY(f.closeMainWindow());
    // No answer was queued, and the count shows that none was needed.
    QCOMPARE(messages.shown().size(), 0);
}

void TestMainWindow::failedSaveWarnsAndExitAsks_data() {
    QTest::addColumn<bool>("endWithoutSaving");
    QTest::newRow("No: the program stays open") << false;
    QTest::newRow("Yes: the program ends") << true;
}

void TestMainWindow::failedSaveWarnsAndExitAsks() {
    QFETCH(bool, endWithoutSaving);
    // A program folder below a regular file cannot hold a targets file, whoever runs the program.
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("file")), "x"));
    // The path leads through a regular file as if it were a folder, so the folder cannot be
    // created and the save fails whatever the user's rights are.
    const QString program = dir.filePath(QStringLiteral("file/program"));
    MainWindowFixture f(program);
    f.state->targets.append(QStringLiteral("Cats"));

    MessageScript messages;
    // Queued in the order the boxes appear: OK for the warning from Save Targets, OK for the
    // warning from Exit's own attempt to save, and then the answer to Exit's question.
    messages.answer(MessageAnswer::Ok, 2);
    messages.answer(endWithoutSaving ? MessageAnswer::Yes : MessageAnswer::No);
    saveTargetsAction(f.mainWindow)->trigger();
    exitAction(f.mainWindow)->trigger();
    QCOMPARE(messages.shown().size(), 3);
    // Each failed save names the file once, with the OS's reason.
    for (const MessageRequest& box : messages.shown().mid(0, 2)) {
        QVERIFY2(box.text.startsWith(QStringLiteral("Could not save the targets to ") +
                                     QDir::toNativeSeparators(targetsFilePath(program)) + QStringLiteral(": ")),
                 qPrintable(box.text));
        QVERIFY(box.text.size() > QStringLiteral("Could not save the targets to : ").size() + program.size());
        // The file name may appear only once, so a reason that repeats the path would fail here.
        QCOMPARE(box.text.count(QStringLiteral("targets.ini")), 1);
        QCOMPARE(box.icon, MessageIcon::Warning);
        QCOMPARE(box.caption, QStringLiteral("Pictosort"));
    }
    // Then Exit asks, so the program can always be left.
    const MessageRequest question = messages.shown().at(2);
    QCOMPARE(question.text, QStringLiteral("End Pictosort without saving the targets?"));
    QCOMPARE(question.buttons, MessageButtons::YesNo);
    // The window is deleted through a posted event that would otherwise wait for the event loop.
    // Delivering it now means the next check sees the final state, both when the window must be
    // gone and when it must still be there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(f.mainWindow.isNull(), endWithoutSaving);
}

void TestMainWindow::enterInPatternBoxRunsAddTarget() {
    MainWindowFixture f;
    // Only the default button's click is of interest here, not the dialog it opens.
    QObject::disconnect(addTargetButton(f.mainWindow), &QPushButton::clicked, nullptr, nullptr);
    // The spy is itself connected to the signal, so it has to be made after the disconnect above,
    // which removes every connection to clicked.
    QSignalSpy clicked(addTargetButton(f.mainWindow), &QPushButton::clicked);
    patternEdit(f.mainWindow)->setFocus();
    QTest::keyClick(patternEdit(f.mainWindow), Qt::Key_Return);
    QCOMPARE(clicked.count(), 1);
    // Return on the main keys and Enter on the number pad are different keys in Qt, and each of
    // them has to reach the default button.
    QTest::keyClick(patternEdit(f.mainWindow), Qt::Key_Enter);
    QCOMPARE(clicked.count(), 2);
}

void TestMainWindow::targetListMirrorsTheTable() {
    MainWindowFixture f;
    // A reference to the table the window itself shows, so each change made through it must appear
    // in the list.
    TargetTable& targets = f.state->targets;
    for (const char* name : {"A", "B", "C"})
        targets.append(QString::fromLatin1(name));
    QCOMPARE(targetList(f.mainWindow)->model()->rowCount(), 3);

    // A click in the list highlights in the table; the table's selection shows in the list.
    const QRect second = targetList(f.mainWindow)->visualRect(targets.index(1));
    // The table gives the index and the list turns it into a place on screen. The click goes to
    // the viewport, whose coordinates visualRect() uses.
    QTest::mouseClick(targetList(f.mainWindow)->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(targets.selected(), 1);
    QVERIFY(targets.select(2));
    // value(0) gives an invalid index, whose row is -1, if nothing is selected, so a missing
    // highlight fails the comparison instead of reading past the end.
    QCOMPARE(targetList(f.mainWindow)->selectionModel()->selectedRows().value(0).row(), 2);
    // Selecting -1 is a valid request that clears the selection, and it returns true like any
    // other.
    QVERIFY(targets.select(-1));
    QVERIFY(targetList(f.mainWindow)->selectionModel()->selectedRows().isEmpty());
    // Removing A moves the other rows up, so B must now be in the list's first row.
    targets.removeAt(0);
    QCOMPARE(targetList(f.mainWindow)->model()->index(0, 0).data().toString(), QStringLiteral("B"));
}

void TestMainWindow::tableSelectionIsOnlyTheHighlight() {
    MainWindowFixture f;
    TargetTable& targets = f.state->targets;
    for (const char* name : {"A", "B", "C"})
        targets.append(QString::fromLatin1(name));
    QListView* list = targetList(f.mainWindow);
    f.mainWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.mainWindow));

    // Gives the highlighted row, or -1 for none, which is also how the table reports its
    // selection. The two can then be checked against the same number at each step.
    auto highlighted = [list] {
        const QModelIndexList rows = list->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    };
    // Tabbing into the list puts the focus on an entry without highlighting it: no target is selected, so
    // Edit and Remove have nothing to act on. The first arrow key then highlights that entry.
    patternEdit(f.mainWindow)->setFocus(Qt::TabFocusReason);
    // The target list follows the pattern box in the focus order, so one Tab reaches it.
    QTest::keyClick(patternEdit(f.mainWindow), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), list);
    QCOMPARE(highlighted(), -1);
    QCOMPARE(targets.selected(), -1);
    QTest::keyClick(list, Qt::Key_Down);
    // Row 0 and not row 1: the key highlights the entry that has the focus instead of moving past
    // it.
    QCOMPARE(highlighted(), 0);
    QCOMPARE(targets.selected(), 0);

    // Ctrl+click takes the highlight off the clicked entry, and with it the selection, so Edit and Remove
    // have nothing to act on; clicking it again highlights and selects it again.
    const QPoint second = list->visualRect(targets.index(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(targets.selected(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, second);
    QCOMPARE(highlighted(), -1);
    QCOMPARE(targets.selected(), -1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(highlighted(), 1);
    QCOMPARE(targets.selected(), 1);

    // The keyboard moves the highlight and the selection together, and Ctrl+Space takes it off as well.
    QTest::keyClick(list, Qt::Key_Down);
    // Row 1 was selected by the last click, so Down moves to row 2 here, unlike the first Down
    // above.
    QCOMPARE(highlighted(), 2);
    QCOMPARE(targets.selected(), 2);
    QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(highlighted(), -1);
    QCOMPARE(targets.selected(), -1);
}

void TestMainWindow::startsOnTheFolderAndPictureGiven() {
    QTemporaryDir pics;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
        QImage picture(16, 12, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        // These are real JPEG files, since the test waits for the preview to decode one.
        QVERIFY(picture.save(pics.filePath(QLatin1String(name)), "JPEG"));
    }
    // The first argument is left empty, so the fixture's own program folder is used and only the
    // start place is given.
    MainWindowFixture f({}, StartPlace{pics.path(), QStringLiteral("b.jpg")});
    QCOMPARE(folderList(f.mainWindow)->path(), QDir::cleanPath(pics.path()));
    QCOMPARE(fileList(f.mainWindow)->path(), QDir::cleanPath(pics.path()));
    // The second file is asked for, so a window that simply took the first row would fail.
    QCOMPARE(fileList(f.mainWindow)->fileName(), QStringLiteral("b.jpg"));
    // Decoded in the background once the window is up.
    QTRY_VERIFY(!preview(f.mainWindow)->picture().isNull());
    // The state must name the chosen file with its full path, not only the name that was passed
    // in.
    QCOMPARE(f.state->sourcePath, pics.filePath(QStringLiteral("b.jpg")));
}

void TestMainWindow::whatTheUserSetIsRememberedAcrossStarts() {
    QTemporaryDir config;
    QTemporaryDir pics;
    QVERIFY(QDir(pics.path()).mkpath(QStringLiteral("sub")));
    const QString file = config.filePath(QStringLiteral("pictosort.conf"));
    QSize grown;
    {
        // The first start has its own Settings object, which is gone when the block ends, so the
        // second start can know only what reached the file.
        Settings settings(file);
        MainWindowFixture f({}, {}, &settings);
        patternEdit(f.mainWindow)->setText(QStringLiteral("*.png"));
        QTest::mouseClick(copyOption(f.mainWindow), Qt::LeftButton);
        widget<QAction>(f.mainWindow, "enlargeSmallAction")->trigger();
        // Triggering a checkable action flips it. This one is expected to be off at the next
        // start, so the test also covers a choice that was switched off, not only those switched
        // on.
        widget<QAction>(f.mainWindow, "companionsAction")->trigger();
        widget<QAction>(f.mainWindow, "sameNameKeepBothAction")->trigger();
        QCOMPARE(folderList(f.mainWindow)->setPath(pics.filePath(QStringLiteral("sub"))), FolderOpen::Ok);
        f.mainWindow->resize(f.mainWindow->size() + QSize(120, 80));
        grown = f.mainWindow->size();
        // The close control, as the user leaves.
        QVERIFY(f.closeMainWindow());
    }
    Settings settings(file);
    // Read from the settings before the second window exists, so the value can come only from the
    // first run.
    QCOMPARE(settings.lastFolder(), QDir::cleanPath(pics.filePath(QStringLiteral("sub"))));
    MainWindowFixture again({}, {}, &settings);
    QCOMPARE(patternEdit(again.mainWindow)->text(), QStringLiteral("*.png"));
    QVERIFY(copyOption(again.mainWindow)->isChecked());
    QVERIFY(widget<QAction>(again.mainWindow, "enlargeSmallAction")->isChecked());
    QVERIFY(!widget<QAction>(again.mainWindow, "companionsAction")->isChecked());
    QVERIFY(widget<QAction>(again.mainWindow, "sameNameKeepBothAction")->isChecked());
    // Keeping both files and replacing are alternatives, so the one that was not chosen must come
    // back unchecked.
    QVERIFY(!widget<QAction>(again.mainWindow, "sameNameReplaceAction")->isChecked());
    QCOMPARE(again.mainWindow->size(), grown);
    // Never in the targets file.
    QVERIFY(!QFile::exists(again.targetsFile()));
}

void TestMainWindow::settingsThatCannotBeSavedAreSaidOnce_data() {
    QTest::addColumn<bool>("viaExit");
    QTest::newRow("File › Exit") << true;
    QTest::newRow("the close control") << false;
}

void TestMainWindow::settingsThatCannotBeSavedAreSaidOnce() {
    // A file stands where the settings' folder should be: root cannot write through that either. The program
    // still ends, and says once what was not kept.
    QFETCH(bool, viaExit);
    QTemporaryDir config;
    QVERIFY(writeFile(config.filePath(QStringLiteral("plain-file"))));
    // The path treats plain-file as a folder, so creating the settings' folder below it must fail.
    const QString file = config.filePath(QStringLiteral("plain-file/pictosort/pictosort.conf"));
    Settings settings(file);
    // Declared outside the block so that it outlives the window: a second warning, even one shown
    // while the window is taken down, would be counted as well.
    MessageScript messages;
    {
        MainWindowFixture f({}, {}, &settings);
        patternEdit(f.mainWindow)->setText(QStringLiteral("*.png"));
        messages.answer(MessageAnswer::Ok);
        if (viaExit)
            widget<QAction>(f.mainWindow, "exitAction")->trigger();
        else
            f.mainWindow->close();
        // Exit may have deleted the window while the close control may only have hidden it, so
        // either outcome counts as ended. The null test comes first so that a deleted window is
        // not used.
        QTRY_VERIFY(f.mainWindow.isNull() || !f.mainWindow->isVisible());
    }
    // Comparing with a list of one text checks the wording and the single appearance together.
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Could not save the settings to ") + file +
                                           QStringLiteral(": Not a directory")});
    QCOMPARE(messages.shown().first().icon, MessageIcon::Warning);
    // The one prepared answer has been used, so the warning really was shown and closed.
    QCOMPARE(messages.pending(), 0);
    // The file in the way must be left as it was.
    QCOMPARE(readAll(config.filePath(QStringLiteral("plain-file"))), QByteArray("x"));
}

void TestMainWindow::unreadTargetsFileIsReplacedOnlyWhenAsked_data() {
    QTest::addColumn<bool>("replace");
    QTest::newRow("No: the file stays as it is") << false;
    QTest::newRow("Yes: the targets shown are saved") << true;
}

void TestMainWindow::unreadTargetsFileIsReplacedOnlyWhenAsked() {
    // A file larger than any targets file is not read; it may be the user's 25 targets on a bad disk.
    QFETCH(bool, replace);
    QTemporaryDir program;
    // Two mebibytes, 2,097,152 bytes, each of them the same letter.
    const QByteArray huge(2 * 1024 * 1024, 'x');
    QVERIFY(writeFile(targetsFilePath(program.path()), huge));
    MessageScript messages;
    // The warning about the unread file comes while the window starts, so its answer has to be
    // ready before the fixture is built.
    messages.answer(MessageAnswer::Ok);
    MainWindowFixture f(program.path());
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY2(messages.texts().first().endsWith(QStringLiteral("It will not be overwritten.")),
             qPrintable(messages.texts().first()));
    QCOMPARE(f.state->targets.count(), 0);

    // Gives the save something to write that differs from the file, so its contents show
    // afterwards whether it was replaced.
    f.state->targets.append(QStringLiteral("Cats"));
    messages.answer(replace ? MessageAnswer::Yes : MessageAnswer::No);
    // Refusing leads to one more box, which needs an answer of its own.
    if (!replace)
        messages.answer(MessageAnswer::Ok);
    saveTargetsAction(f.mainWindow)->trigger();
    QVERIFY(messages.texts().at(1).endsWith(QStringLiteral("Replace it with the targets shown now?")));
    QCOMPARE(messages.shown().at(1).buttons, MessageButtons::YesNo);
    if (replace) {
        // The two boxes are the warning at the start and the question about replacing. After No
        // there is a third, as the count in the other branch shows.
        QCOMPARE(messages.shown().size(), 2);
        QVERIFY(readAll(targetsFilePath(program.path())).startsWith("\"Cats\""));
    } else {
        QCOMPARE(messages.shown().size(), 3);
        // The file is compared as a whole, so even a partial write would be noticed.
        QCOMPARE(readAll(targetsFilePath(program.path())), huge);
    }
}

// Provides main() with a QApplication, which the widgets need, and runs the class. The moc output
// is included below it because a class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
