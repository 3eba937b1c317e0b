// Adding and editing targets through the real dialogs: Add Target and its folder picker, Edit Target
// and its folder picker, driven by clicks and keys as the user does, on folders made for each test.

#include "dialogs/add_target_dialog.h"
#include "dialogs/edit_target_dialog.h"
#include "dialogs/folder_picker_dialog.h"
#include "dialogs/target_dialog_fixture.h"
#include "filesystem/drives.h"
#include "main_window/drive_list.h"
#include "main_window/folder_list.h"
#include "platform/geometry.h"
#include "platform/program.h"
#include "registry/program_state.h"
#include "resources/dialog_style.h"
#include "support/main_window_fixture.h"
#include "support/message_script.h"
#include "support/widgets.h"
#include "support/window_checks.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QWindow>

using namespace target_dialogs;

namespace {
const QString Unstorable = QStringLiteral("A target name or folder cannot contain a double quote or a line break.");
/// No message box is expected.
constexpr int NoBox = -1;
// Said by the folder pickers of both flows, when a new target or an edited one was removed while
// its picker was open.
const QString TargetGone =
    QStringLiteral("The target this folder was picked for has been removed meanwhile. Nothing was changed.");

// In table order, so a comparison of two lists also checks the positions.
QStringList names(const TargetTable& targets) {
    QStringList result;
    for (int i = 0; i < targets.count(); ++i)
        result.append(targets.name(i));
    return result;
}

template <class W> QPushButton* button(W* window, const char* name) {
    return window ? window->template findChild<QPushButton*>(QLatin1String(name)) : nullptr;
}

// Selects the target as well, which decides what Edit Target and Remove Target act on. The
// rectangle is in viewport coordinates, so the click goes to the viewport.
void clickTarget(MainWindow* mainWindow, int position) {
    const QRect row = targetList(mainWindow)->visualRect(targetList(mainWindow)->model()->index(position, 0));
    QTest::mouseClick(targetList(mainWindow)->viewport(), Qt::LeftButton, {}, row.center());
}

/// The next control that Tab moves the focus to.
QWidget* nextTabStop(QWidget* w) {
    // The focus chain is a ring that also holds widgets Tab does not stop at, such as labels;
    // these are passed over. The ring needs at least one Tab stop, or the loop would not end.
    do
        w = w->nextInFocusChain();
    while (!(w->focusPolicy() & Qt::TabFocus));
    return w;
}

/// Highlights an entry of a directory list with a single click, as the user does: rows are the chain of
/// opened folders, then the subfolders, so index i sits count() rows from the end, shifted by i.
bool clickFolderEntry(FolderList* list, int index) {
    // With 6 rows and a count() of 2, index 0 is row 4 and index 1 is row 5.
    const int row = list->model()->rowCount() - list->count() + index;
    // A row outside the list gives an invalid index and with it an invalid rectangle, so nothing
    // is clicked.
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    if (!rect.isValid())
        return false;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    // Confirms that the click highlighted the entry meant and not a neighbour.
    return list->currentRow() == index;
}

// The index of the subfolder with this path, in the counting that entryPath() and
// clickFolderEntry() use.
int entryOf(FolderList* list, const QString& path) {
    for (int i = 0; i < list->count(); ++i)
        if (list->entryPath(i) == path)
            return i;
    // Far below the rows of these short lists, so that clickFolderEntry() finds no rectangle and
    // returns false. With -1 it would click the row just above the subfolders, which belongs to
    // the opened folders.
    return -100;
}

/// The whole add flow: the name, then the folder opened in the folder picker and OK.
bool addTarget(MainWindow* mainWindow, const QString& name, const QString& folder) {
    // The name enters the table here already, so a false result further down can leave a target
    // without its folder.
    FolderPickerDialog* picker = addName(mainWindow, name);
    if (!picker || folderList(picker)->setPath(folder) != FolderOpen::Ok)
        return false;
    QTest::mouseClick(okButton(picker), Qt::LeftButton);
    flushDeletes();
    // A picker that refuses the folder stays open, so its absence is the sign that OK went
    // through.
    return !openWindow<FolderPickerDialog>("newTargetFolderPicker");
}

// The flush comes first because an Edit Target dialog closed just before would otherwise still be
// there when the button is pressed. The click on the row matters as much: the dialog reads the
// selected target when it opens.
EditTargetDialog* openEdit(MainWindow* mainWindow, int position) {
    flushDeletes();
    clickTarget(mainWindow, position);
    QTest::mouseClick(editTargetButton(mainWindow), Qt::LeftButton);
    return openWindow<EditTargetDialog>("editTargetDialog");
}

/// One of the four target dialogs, opened the way the user opens it (Edit on target 0).
QWidget* openDialog(MainWindow* mainWindow, const QString& dialog) {
    // The last two dialogs need a target 0 in the table, so callers fill it first. The way to the
    // new target's picker adds a target Cats.
    if (dialog == u"addTargetDialog") {
        QTest::mouseClick(addTargetButton(mainWindow), Qt::LeftButton);
        return openWindow<AddTargetDialog>("addTargetDialog");
    }
    if (dialog == u"newTargetFolderPicker")
        return addName(mainWindow, QStringLiteral("Cats"));
    EditTargetDialog* edit = openEdit(mainWindow, 0);
    // Also passes on a null, so Browse is not looked up in a dialog that did not open.
    if (!edit || dialog == u"editTargetDialog")
        return edit;
    QTest::mouseClick(browseButton(edit), Qt::LeftButton);
    return openWindow<FolderPickerDialog>("editTargetFolderPicker");
}
} // namespace

// The table keeps names and folder slots side by side, by position. The add flow writes the name
// at Add Target's OK and the folder later, at the picker's OK; Edit Target writes both at its own
// OK. The main window stays usable in between, so many tests change the table or the selection
// between those steps and check where the result lands.
class TestTargetDialogs : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void addDialogLayout();
    void pickerLayout();
    void addThirdTargetGetsItsSlot();
    void highlightedSubfolderIsTaken();
    void cancellingThePickerKeepsTheName_data();
    void cancellingThePickerKeepsTheName();
    void emptyNameIsAnEntry();
    void enterInNameBoxIsOk();
    void addDialogClosesOnEsc();
    void closingAddDialogAddsNothing();
    void laterTargetsGetTheirFolders_data();
    void laterTargetsGetTheirFolders();
    void bothAddCommandsStopAt25_data();
    void bothAddCommandsStopAt25();
    void addCommandsOpenOneDialog();
    void pickerFollowsItsName_data();
    void pickerFollowsItsName();
    void openPickerBelongsToTheLatestName();
    void pickersOpenTheDrivePicked_data();
    void pickersOpenTheDrivePicked();
    void unstorableNameIsRefused_data();
    void unstorableNameIsRefused();
    void unstorableFolderIsRefusedByThePicker();

    void editDialogLayout();
    void controlsInPlace_data();
    void controlsInPlace();
    void labelsShowTheirWholeText();
    void facesAreDrawnFlat_data();
    void facesAreDrawnFlat();
    void editSecondTarget();
    void editAnyPosition();
    void clearingTheFolderStoresEmptyText();
    void editWithoutSelectionWarns_data();
    void editWithoutSelectionWarns();
    void editActsOnTheTargetSelectedAtOk();
    void editWithSelectionClearedChangesNothing();
    void editOpenTwiceKeepsItsText();
    void browseTakesTheOpenedFolder();
    void browseEditAfterEditClosed();
    void editPickerBelongsToTheDialogItWasOpenedFrom();
    void editPickerForARemovedTarget();
    void enterInTheFolderListIsOk_data();
    void enterInTheFolderListIsOk();
    void eachMainWindowHasItsOwnDialogs();
    void editCancelAndEscChangeNothing_data();
    void editCancelAndEscChangeNothing();
    void unstorableEditIsRefused_data();
    void unstorableEditIsRefused();
    void editToAFolderThatIsNotThere_data();
    void editToAFolderThatIsNotThere();

    void roundTripThroughTheTargetsFile();
    void closesWithTheMainWindow_data();
    void closesWithTheMainWindow();
};

// Runs after each test function and each data row, when the test's fixture is already out of
// scope.
void TestTargetDialogs::cleanup() {
    // Every dialog a test opened is gone before the next one starts.
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
    // Closed dialogs are deleted only when this runs, and the checks below look for what is left.
    flushDeletes();
    QVERIFY(!openWindow<AddTargetDialog>("addTargetDialog"));
    QVERIFY(!openWindow<FolderPickerDialog>("newTargetFolderPicker"));
    QVERIFY(!openWindow<EditTargetDialog>("editTargetDialog"));
    QVERIFY(!openWindow<FolderPickerDialog>("editTargetFolderPicker"));
}

void TestTargetDialogs::addDialogLayout() {
    MainWindowFixture f;
    QTest::mouseClick(addTargetButton(f.mainWindow), Qt::LeftButton);
    AddTargetDialog* add = openWindow<AddTargetDialog>("addTargetDialog");
    QVERIFY(add);
    QVERIFY(QTest::qWaitForWindowExposed(add));
    QCOMPARE(add->windowTitle(), QStringLiteral("Add Target"));
    // At 15 twips to the pixel this is 294 x 64 pixels.
    QCOMPARE(add->size(), twipsSize(4410, 960));
    QVERIFY(!(add->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(!add->isModal());
    QCOMPARE(add->palette().color(QPalette::Window), DialogBackground);
    QCOMPARE(promptLabel(add)->text(), QStringLiteral("Please Enter The Name Of The New Target:"));
    QCOMPARE(nameEdit(add)->geometry(), twipsRect(45, 540, 2625, 330));
    QCOMPARE(nameEdit(add)->palette().color(QPalette::Base), DialogControls);
    QCOMPARE(okButton(add)->text(), QStringLiteral("&OK"));
    QVERIFY(okButton(add)->isDefault());
    QCOMPARE(cancelButton(add)->text(), QStringLiteral("&Cancel"));
    QCOMPARE(cancelButton(add)->palette().color(QPalette::Button), DialogControls);
    // The focus comes with the window's activation, a little after it is shown, so the check
    // waits.
    QTRY_COMPARE(QApplication::focusWidget(), nameEdit(add));
    // nextTabStop() skips the prompt label, so these two checks give the order name box, OK,
    // Cancel.
    QCOMPARE(nextTabStop(nameEdit(add)), okButton(add));
    QCOMPARE(nextTabStop(okButton(add)), cancelButton(add));
    // The main window stays usable: the dialog is modeless.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestTargetDialogs::pickerLayout() {
    MainWindowFixture f;
    // Also puts Cats into the empty table as target 0, which the edit half of this test opens.
    FolderPickerDialog* picker = addName(f.mainWindow, QStringLiteral("Cats"));
    QVERIFY(picker);
    QVERIFY(QTest::qWaitForWindowExposed(picker));
    QCOMPARE(picker->windowTitle(), QStringLiteral("Browser"));
    QCOMPARE(picker->size(), twipsSize(2055, 3780));
    QCOMPARE(driveFolderHeading(picker)->text(), QStringLiteral("Drive/Directory"));
    QCOMPARE(folderList(picker)->geometry(), twipsRect(0, 720, 2055, 2565));
    QCOMPARE(folderList(picker)->palette().color(QPalette::Base), DialogControls);
    QVERIFY(okButton(picker)->isDefault());
    QCOMPARE(cancelButton(picker)->text(), QStringLiteral("&Cancel"));
    // A picker starts on the folder the process is in, and not on one remembered or made by the
    // test.
    QCOMPARE(folderList(picker)->path(), QDir::cleanPath(QDir::currentPath()));
    QTRY_COMPARE(QApplication::focusWidget(), folderList(picker));
    // Focus order: directory list, drive list, OK, Cancel.
    QCOMPARE(nextTabStop(folderList(picker)), driveList(picker));
    QCOMPARE(nextTabStop(driveList(picker)), okButton(picker));
    QCOMPARE(nextTabStop(okButton(picker)), cancelButton(picker));
    // Both folder pickers look the same.
    EditTargetDialog* edit = openEdit(f.mainWindow, 0);
    QVERIFY(edit);
    // The new target's picker is still open, so both pickers are on the screen; their object names
    // tell them apart.
    click(browseButton(edit));
    FolderPickerDialog* editPicker = openWindow<FolderPickerDialog>("editTargetFolderPicker");
    QVERIFY(editPicker);
    // Compared with the first picker and not with numbers, so the two cannot drift apart
    // unnoticed.
    QCOMPARE(editPicker->windowTitle(), picker->windowTitle());
    QCOMPARE(editPicker->size(), picker->size());
    QCOMPARE(folderList(editPicker)->geometry(), folderList(picker)->geometry());
}

void TestTargetDialogs::addThirdTargetGetsItsSlot() {
    MainWindowFixture f;
    Pictures p;
    TargetTable& targets = f.state->targets;
    // T0 and T1 take positions 0 and 1, so the new target must get slot 2.
    fill(targets, 2);
    FolderPickerDialog* picker = addName(f.mainWindow, QStringLiteral("Cats"));
    QVERIFY(picker);
    // The name is in the list at once, before its folder is chosen.
    QCOMPARE(targetList(f.mainWindow)->model()->index(2, 0).data().toString(), QStringLiteral("Cats"));
    // The dialog may be deleted already or just be closed and waiting for it, since no flush has
    // run after addName(); either will do.
    QVERIFY(!openWindow<AddTargetDialog>("addTargetDialog") ||
            !openWindow<AddTargetDialog>("addTargetDialog")->isVisible());
    QCOMPARE(folderList(picker)->setPath(p.cats), FolderOpen::Ok);
    click(okButton(picker));
    flushDeletes();
    QVERIFY(!openWindow<FolderPickerDialog>("newTargetFolderPicker"));
    QCOMPARE(names(targets), (QStringList{QStringLiteral("T0"), QStringLiteral("T1"), QStringLiteral("Cats")}));
    QCOMPARE(targets.slot(2), FolderSlot(p.cats));
    // The neighbour keeps its folder, which shows that the picker wrote to one position and not to
    // the one before it as well.
    QCOMPARE(targets.slot(1), FolderSlot(QStringLiteral("/folders/1")));
}

void TestTargetDialogs::highlightedSubfolderIsTaken() {
    MainWindowFixture f;
    Pictures p;
    FolderPickerDialog* picker = addName(f.mainWindow, QStringLiteral("Dogs"));
    QVERIFY(picker);
    QCOMPARE(folderList(picker)->setPath(p.pics), FolderOpen::Ok);
    QVERIFY(clickFolderEntry(folderList(picker), entryOf(folderList(picker), p.dogs)));
    // The click highlighted DOGS without opening it. The shown folder and the highlighted one now
    // differ, so the next check can tell which of them OK takes.
    QCOMPARE(folderList(picker)->path(), p.pics);
    click(okButton(picker));
    QCOMPARE(f.state->targets.slot(0), FolderSlot(p.dogs));
}

void TestTargetDialogs::cancellingThePickerKeepsTheName_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("Cancel") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("close control") << 2;
}

// The name was added at Add Target's OK, so giving up the picker in whichever way takes nothing
// back: the target stays, and its slot is left as it was.
void TestTargetDialogs::cancellingThePickerKeepsTheName() {
    QFETCH(int, how);
    MainWindowFixture f;
    TargetTable& targets = f.state->targets;
    fill(targets, 1);
    // A folder left in slot 1 from before stays there and pairs with the new name.
    targets.setSlot(1, QStringLiteral("/left/over"));
    // Turns null when the picker is deleted, so the check after the flush tells a deleted picker
    // from a hidden one.
    QPointer<FolderPickerDialog> picker = addName(f.mainWindow, QStringLiteral("Cats"));
    QVERIFY(picker);
    if (how == 0)
        click(cancelButton(picker));
    else if (how == 1)
        QTest::keyClick(folderList(picker), Qt::Key_Escape);
    else
        picker->close();
    flushDeletes();
    QVERIFY(!picker);
    QCOMPARE(names(targets), (QStringList{QStringLiteral("T0"), QStringLiteral("Cats")}));
    QCOMPARE(targets.slot(1), FolderSlot(QStringLiteral("/left/over")));
}

void TestTargetDialogs::emptyNameIsAnEntry() {
    MainWindowFixture f;
    Pictures p;
    // Typing an empty string sends no keys, so OK is pressed on an empty name box. An empty name
    // counts as a target like others and is not a way to cancel.
    QVERIFY(addTarget(f.mainWindow, QString(), p.cats));
    QCOMPARE(f.state->targets.count(), 1);
    QCOMPARE(f.state->targets.name(0), QString());
    QCOMPARE(f.state->targets.slot(0), FolderSlot(p.cats));
}

void TestTargetDialogs::enterInNameBoxIsOk() {
    MainWindowFixture f;
    QTest::mouseClick(addTargetButton(f.mainWindow), Qt::LeftButton);
    AddTargetDialog* add = openWindow<AddTargetDialog>("addTargetDialog");
    QVERIFY(add);
    QTest::keyClicks(nameEdit(add), QStringLiteral("Birds"));
    // Return in the box presses the default button, which is OK; the picker that follows proves
    // it.
    QTest::keyClick(nameEdit(add), Qt::Key_Return);
    QCOMPARE(names(f.state->targets), QStringList{QStringLiteral("Birds")});
    QVERIFY(openWindow<FolderPickerDialog>("newTargetFolderPicker"));
}

void TestTargetDialogs::addDialogClosesOnEsc() {
    // Esc is Cancel, from the name box and from a button: the dialog goes and nothing is added.
    for (const char* from : {"nameEdit", "cancelButton"}) {
        // Each round has a main window of its own, which goes at the end of the round.
        MainWindowFixture f;
        QTest::mouseClick(addTargetButton(f.mainWindow), Qt::LeftButton);
        QPointer<AddTargetDialog> add = openWindow<AddTargetDialog>("addTargetDialog");
        QVERIFY(add);
        QTest::keyClicks(nameEdit(add), QStringLiteral("Birds"));
        QTest::keyClick(widget(add, from), Qt::Key_Escape);
        flushDeletes();
        // Names the control the key was sent to, because a loop has no row name to show in a
        // failure.
        QVERIFY2(!add, from);
        QCOMPARE(f.state->targets.count(), 0);
        QVERIFY(!openWindow<FolderPickerDialog>("newTargetFolderPicker"));
    }
}

void TestTargetDialogs::closingAddDialogAddsNothing() {
    MainWindowFixture f;
    // Both rounds use the same main window, so the second one also shows that the button opens a
    // new dialog after a cancelled one.
    for (bool byCloseControl : {false, true}) {
        QTest::mouseClick(addTargetButton(f.mainWindow), Qt::LeftButton);
        QPointer<AddTargetDialog> add = openWindow<AddTargetDialog>("addTargetDialog");
        QVERIFY(add);
        QTest::keyClicks(nameEdit(add), QStringLiteral("Birds"));
        if (byCloseControl)
            add->close();
        else
            click(cancelButton(add));
        // Needed for the null check, and for the next round, where the button must not meet the
        // dialog that was just closed.
        flushDeletes();
        QVERIFY(!add);
        QCOMPARE(f.state->targets.count(), 0);
        QVERIFY(!openWindow<FolderPickerDialog>("newTargetFolderPicker"));
    }
}

void TestTargetDialogs::laterTargetsGetTheirFolders_data() {
    // How many targets are there before. Positions count from 0, so this is also the position the
    // new target gets: with 24 it takes position 24, the last of the 25.
    QTest::addColumn<int>("existing");
    QTest::newRow("fifth") << 4;
    QTest::newRow("sixth") << 5;
    QTest::newRow("twenty-fifth") << 24;
}

void TestTargetDialogs::laterTargetsGetTheirFolders() {
    QFETCH(int, existing);
    MainWindowFixture f;
    Pictures p;
    TargetTable& targets = f.state->targets;
    fill(targets, existing);
    QVERIFY(addTarget(f.mainWindow, QStringLiteral("Cats"), p.cats));
    QCOMPARE(targets.count(), existing + 1);
    QCOMPARE(targets.name(existing), QStringLiteral("Cats"));
    QCOMPARE(targets.slot(existing), FolderSlot(p.cats));
    // The slot just below must keep its folder; one written a position too low would show here.
    QCOMPARE(targets.slot(existing - 1), FolderSlot(QStringLiteral("/folders/") + QString::number(existing - 1)));
}

void TestTargetDialogs::bothAddCommandsStopAt25_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("button") << false;
    QTest::newRow("menu") << true;
}

// The button and the menu item are separate ways in, and both must check the limit before the
// dialog opens.
void TestTargetDialogs::bothAddCommandsStopAt25() {
    QFETCH(bool, byMenu);
    MainWindowFixture f;
    fill(f.state->targets, 25);
    MessageScript messages;
    messages.answer(MessageAnswer::Ok);
    if (byMenu)
        addTargetAction(f.mainWindow)->trigger();
    else
        QTest::mouseClick(addTargetButton(f.mainWindow), Qt::LeftButton);
    QCOMPARE(messages.texts(), QStringList{TooMany});
    QCOMPARE(messages.shown().first().icon, MessageIcon::Warning);
    QVERIFY(!openWindow<AddTargetDialog>("addTargetDialog"));
    QCOMPARE(f.state->targets.count(), 25);
}

void TestTargetDialogs::addCommandsOpenOneDialog() {
    // Well past four targets the menu still opens the dialog, and asking again brings up the same one.
    MainWindowFixture f;
    // One place is left, so the command is not refused for a full table.
    fill(f.state->targets, 24);
    addTargetAction(f.mainWindow)->trigger();
    QPointer<AddTargetDialog> add = openWindow<AddTargetDialog>("addTargetDialog");
    QVERIFY(add);
    QTest::keyClicks(nameEdit(add), QStringLiteral("Kept"));
    QTest::mouseClick(addTargetButton(f.mainWindow), Qt::LeftButton);
    addTargetAction(f.mainWindow)->trigger();
    // The same object as before, with the text typed so far: a repeated command neither replaces
    // the dialog nor clears it.
    QCOMPARE(openWindow<AddTargetDialog>("addTargetDialog"), add.data());
    QCOMPARE(nameEdit(add)->text(), QStringLiteral("Kept"));
    // Counted as well, since openWindow() gives back one window and would not show a second of the
    // same name.
    int open = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        open += qobject_cast<AddTargetDialog*>(w) && w->isVisible();
    QCOMPARE(open, 1);
}

// Cats is added after T0, T1 and T2, so it is at position 3. Removing position 0 or 2 moves it to
// 2, where the folder must go; removing position 3 removes Cats itself, and -1 says that no slot
// is written.
void TestTargetDialogs::pickerFollowsItsName_data() {
    QTest::addColumn<int>("removeAt");
    QTest::addColumn<int>("slotWritten");
    QTest::newRow("a name before it removed") << 0 << 2;
    QTest::newRow("the name just before it removed") << 2 << 2;
    QTest::newRow("the new name itself removed") << 3 << -1;
}

// The picker has to remember its target and not a position, since positions move while it is open.
// The test removes a target in between and then compares the whole table of slots.
void TestTargetDialogs::pickerFollowsItsName() {
    QFETCH(int, removeAt);
    QFETCH(int, slotWritten);
    MainWindowFixture f;
    Pictures p;
    TargetTable& targets = f.state->targets;
    fill(targets, 3);
    FolderPickerDialog* picker = addName(f.mainWindow, QStringLiteral("Cats"));
    QVERIFY(picker);
    // CATS is chosen before the removal, so the picker already holds a folder when the positions
    // move.
    QCOMPARE(folderList(picker)->setPath(p.cats), FolderOpen::Ok);

    // While the folder picker is open the user removes a target in the main window.
    clickTarget(f.mainWindow, removeAt);
    QTest::mouseClick(removeTargetButton(f.mainWindow), Qt::LeftButton);
    QCOMPARE(targets.count(), 3);
    // Taken after the removal, which shifts the folders itself; what differs later was written by
    // the picker's OK.
    std::array<FolderSlot, MaxTargets> before;
    for (int k = 0; k < MaxTargets; ++k)
        before[k] = targets.slot(k);

    MessageScript messages;
    // A message is expected only when the target is gone, so an answer is lined up only then.
    if (slotWritten < 0)
        messages.answer(MessageAnswer::Ok);
    click(okButton(picker));
    // Every slot is compared. With slotWritten at -1 no k matches, and the whole table must be as
    // before.
    for (int k = 0; k < MaxTargets; ++k)
        QCOMPARE(targets.slot(k), k == slotWritten ? FolderSlot(p.cats) : before[k]);
    if (slotWritten >= 0)
        QCOMPARE(targets.name(slotWritten), QStringLiteral("Cats"));
    // A folder picked for a target that is gone is said to go nowhere, and the picker closes.
    QCOMPARE(messages.texts(), slotWritten < 0 ? QStringList{TargetGone} : QStringList());
    if (slotWritten < 0)
        QCOMPARE(messages.shown().first().icon, MessageIcon::Warning);
    flushDeletes();
    QVERIFY(!openWindow<FolderPickerDialog>("newTargetFolderPicker"));
}

// Both names are in the table, but there is one picker, and it works for the name added last. The
// earlier target stays without a folder.
void TestTargetDialogs::openPickerBelongsToTheLatestName() {
    MainWindowFixture f;
    Pictures p;
    TargetTable& targets = f.state->targets;
    FolderPickerDialog* picker = addName(f.mainWindow, QStringLiteral("Cats"));
    QVERIFY(picker);
    QCOMPARE(folderList(picker)->setPath(p.dogs), FolderOpen::Ok);
    // A second name while the folder picker is still open: the same picker, on the folder it showed.
    QCOMPARE(addName(f.mainWindow, QStringLiteral("Dogs")), picker);
    // A second name does not send the picker back to its starting folder, so the user can go on
    // from where they were.
    QCOMPARE(folderList(picker)->path(), p.dogs);
    click(okButton(picker));
    QCOMPARE(names(targets), (QStringList{QStringLiteral("Cats"), QStringLiteral("Dogs")}));
    // Cats never got its folder, and the folder chosen while the picker still belonged to Cats
    // does not go to it.
    QCOMPARE(targets.slot(0), FolderSlot());
    QCOMPARE(targets.slot(1), FolderSlot(p.dogs));
}

void TestTargetDialogs::pickersOpenTheDrivePicked_data() {
    QTest::addColumn<bool>("forEdit");
    QTest::addColumn<bool>("ready");
    QTest::newRow("add flow, ready drive") << false << true;
    QTest::newRow("add flow, drive not ready") << false << false;
    QTest::newRow("edit flow, ready drive") << true << true;
    QTest::newRow("edit flow, drive not ready") << true << false;
}

// Picking a drive in the drive list must move the folder list of the same picker. The test runs on
// both pickers, with a drive that can be read and with one that is not ready, where a Retry/Cancel
// box comes up.
void TestTargetDialogs::pickersOpenTheDrivePicked() {
    QFETCH(bool, forEdit);
    QFETCH(bool, ready);
    MainWindowFixture f;
    Pictures p;
    fill(f.state->targets, 1);
    // A drive whose root is PICS; the drive list reads the drives when its picker is created.
    setTestDrive(p.pics, ready);
    // Runs however the function is left, also when a failing check returns early, so that the test
    // drive does not reach the next test.
    const auto forget = qScopeGuard([] { clearTestDrives(); });
    DriveList* drives = nullptr;
    FolderList* folders = nullptr;
    if (forEdit) {
        EditTargetDialog* edit = openEdit(f.mainWindow, 0);
        QVERIFY(edit);
        click(browseButton(edit));
        // Checked before the two lists are looked up in the picker.
        QVERIFY(openWindow<FolderPickerDialog>("editTargetFolderPicker"));
        drives = driveList(openWindow<FolderPickerDialog>("editTargetFolderPicker"));
        folders = folderList(openWindow<FolderPickerDialog>("editTargetFolderPicker"));
    } else {
        FolderPickerDialog* picker = addName(f.mainWindow, QStringLiteral("Cats"));
        QVERIFY(picker);
        drives = driveList(picker);
        folders = folderList(picker);
    }
    // Each picker starts on the drive and folder the process is on.
    QCOMPARE(drives->drive(), driveOf(currentFolder()));
    // Compared again after a drive that is not ready, when the folder list must not have moved.
    const QString before = folders->path();

    MessageScript messages;
    // Lined up for both cases; a ready drive brings up no box that would use it.
    messages.answer(MessageAnswer::Cancel);
    // True also for a drive that is not ready: it is in the list and can be picked, and the
    // trouble shows only when it is opened.
    QVERIFY(drives->setDrive(p.pics));
    if (ready) {
        QCOMPARE(folders->path(), p.pics);
        QCOMPARE(messages.texts(), QStringList{});
    } else {
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Drive not ready!")});
        QCOMPARE(messages.shown().first().buttons, MessageButtons::RetryCancel);
        QCOMPARE(folders->path(), before);
        // After Cancel the drive list stays on the drive that was picked, while the folder list
        // keeps its old folder.
        QCOMPARE(drives->drive(), p.pics);
    }
}

// The three characters that would break a record of the targets file, whose fields stand in quotes
// and whose end is a line break.
void TestTargetDialogs::unstorableNameIsRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("double quote") << QStringLiteral("Say \"cheese\"");
    QTest::newRow("line feed") << QStringLiteral("two\nlines");
    QTest::newRow("carriage return") << QStringLiteral("two\rlines");
}

void TestTargetDialogs::unstorableNameIsRefused() {
    QFETCH(QString, name);
    MainWindowFixture f;
    QTest::mouseClick(addTargetButton(f.mainWindow), Qt::LeftButton);
    QPointer<AddTargetDialog> add = openWindow<AddTargetDialog>("addTargetDialog");
    QVERIFY(add);
    // Pasted text can carry any character; setText stands in for the paste.
    nameEdit(add)->setText(name);
    MessageScript messages;
    messages.answer(MessageAnswer::Ok);
    click(okButton(add));
    QCOMPARE(messages.texts(), QStringList{Unstorable});
    QCOMPARE(messages.shown().first().icon, MessageIcon::Warning);
    // Deferred deletions run first, so a dialog that had closed would be null in the next check.
    flushDeletes();
    QVERIFY(add);
    QVERIFY(add->isVisible());
    // The name is checked before it is added: nothing has to be taken back, and the user can
    // correct it in the open dialog.
    QCOMPARE(f.state->targets.count(), 0);
    QVERIFY(!openWindow<FolderPickerDialog>("newTargetFolderPicker"));
}

void TestTargetDialogs::unstorableFolderIsRefusedByThePicker() {
    MainWindowFixture f;
    Pictures p;
    // A legal folder name on the disk that a target still cannot store, because of its quotes.
    const QString odd = p.pics + QStringLiteral("/say \"cheese\"");
    QVERIFY(QDir().mkpath(odd));
    QPointer<FolderPickerDialog> picker = addName(f.mainWindow, QStringLiteral("Cats"));
    QVERIFY(picker);
    QCOMPARE(folderList(picker)->setPath(odd), FolderOpen::Ok);
    MessageScript messages;
    messages.answer(MessageAnswer::Ok);
    click(okButton(picker));
    QCOMPARE(messages.texts(), QStringList{Unstorable});
    flushDeletes();
    QVERIFY(picker);
    QVERIFY(picker->isVisible());
    // The target Cats is there since Add Target's OK; the refused folder must not reach its slot.
    QCOMPARE(f.state->targets.slot(0), FolderSlot());
    // The user picks another folder and OK then goes through.
    QCOMPARE(folderList(picker)->setPath(p.cats), FolderOpen::Ok);
    // The same picker is used again, which shows that the refusal did not end its link to the
    // target.
    click(okButton(picker));
    QCOMPARE(f.state->targets.slot(0), FolderSlot(p.cats));
}

void TestTargetDialogs::editDialogLayout() {
    MainWindowFixture f;
    fill(f.state->targets, 1);
    EditTargetDialog* edit = openEdit(f.mainWindow, 0);
    QVERIFY(edit);
    QVERIFY(QTest::qWaitForWindowExposed(edit));
    QCOMPARE(edit->windowTitle(), QStringLiteral("Edit Target"));
    // At 15 twips to the pixel this is 338 x 74 pixels.
    QCOMPARE(edit->size(), twipsSize(5070, 1110));
    QCOMPARE(nameLabel(edit)->text(), QStringLiteral("Target Name:"));
    QCOMPARE(folderLabel(edit)->text(), QStringLiteral("Target Dir:"));
    // alignment() also carries the vertical part, which is masked out so that it does not matter
    // here.
    QCOMPARE(folderLabel(edit)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(folderEdit(edit)->geometry(), twipsRect(1125, 630, 2220, 330));
    QCOMPARE(okButton(edit)->text(), QStringLiteral("&OK"));
    QVERIFY(okButton(edit)->isDefault());
    QCOMPARE(cancelButton(edit)->text(), QStringLiteral("&Cancel"));
    QCOMPARE(browseButton(edit)->text(), QStringLiteral("&Browse"));
    QCOMPARE(browseButton(edit)->geometry(), twipsRect(3420, 630, 735, 330));
    // Focus order: name box, folder box, Cancel, OK, Browse.
    QCOMPARE(nextTabStop(nameEdit(edit)), folderEdit(edit));
    // Cancel comes before OK in this dialog, unlike in Add Target and the pickers.
    QCOMPARE(nextTabStop(folderEdit(edit)), cancelButton(edit));
    QCOMPARE(nextTabStop(cancelButton(edit)), okButton(edit));
    QCOMPARE(nextTabStop(okButton(edit)), browseButton(edit));
}

void TestTargetDialogs::controlsInPlace_data() {
    // Each control's box in twips; an empty control name stands for the window itself (its client size and
    // screen position). `bold`: 1 bold, 0 regular, -1 not checked.
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<int>("bold");
    // Names the row after its dialog and control, so a failure says which one is out of place.
    // Calls without a last argument leave the font unchecked.
    const auto row = [](const char* dialog, const char* control, int x, int y, int w, int h, int bold = -1) {
        QTest::addRow("%s %s", dialog, *control ? control : "window")
            << QString::fromLatin1(dialog) << QString::fromLatin1(control) << QRect(x, y, w, h) << bold;
    };
    row("addTargetDialog", "", 4170, 4935, 4410, 960);
    row("addTargetDialog", "promptLabel", 45, 45, 3435, 420, 1);
    row("addTargetDialog", "nameEdit", 45, 540, 2625, 330);
    row("addTargetDialog", "okButton", 3510, 90, 825, 375);
    row("addTargetDialog", "cancelButton", 3510, 540, 825, 375);
    // Both pickers must have the same boxes, so one set of numbers serves for the two.
    for (const char* picker : {"newTargetFolderPicker", "editTargetFolderPicker"}) {
        row(picker, "", 5550, 3555, 2055, 3780);
        row(picker, "driveFolderHeading", 120, 120, 1815, 255, 1);
        row(picker, "driveList", 0, 360, 2055, 315);
        row(picker, "folderList", 0, 720, 2055, 2565);
        row(picker, "okButton", 120, 3360, 735, 375);
        row(picker, "cancelButton", 1200, 3360, 735, 375);
    }
    row("editTargetDialog", "", 3945, 4935, 5070, 1110);
    row("editTargetDialog", "nameLabel", 45, 225, 1005, 330, 0);
    row("editTargetDialog", "nameEdit", 1125, 180, 2220, 330);
    row("editTargetDialog", "folderLabel", 180, 675, 870, 330, 0);
    row("editTargetDialog", "folderEdit", 1125, 630, 2220, 330);
    row("editTargetDialog", "okButton", 4230, 180, 735, 330);
    row("editTargetDialog", "cancelButton", 4230, 630, 735, 330);
    row("editTargetDialog", "browseButton", 3420, 630, 735, 330);
}

// Opens the dialog of the row and checks one control in it, or the window itself. The boxes are
// kept in twips in the table and converted here, by the same helpers for positions and sizes.
void TestTargetDialogs::controlsInPlace() {
    QFETCH(QString, dialog);
    QFETCH(QString, control);
    QFETCH(QRect, box);
    QFETCH(int, bold);
    MainWindowFixture f;
    // The two dialogs of the edit flow open on target 0.
    fill(f.state->targets, 1);
    QWidget* window = openDialog(f.mainWindow, dialog);
    QVERIFY(window);
    QCOMPARE(window->objectName(), dialog);
    if (control.isEmpty()) {
        QCOMPARE(window->size(), twipsSize(box.width(), box.height()));
        QCOMPARE(window->pos(), twipsPoint(box.x(), box.y()));
        // A window row has no control to look up, so it ends here.
        return;
    }
    auto* widget = window->findChild<QWidget*>(control);
    QVERIFY(widget);
    // geometry() counts from the parent's corner, so the comparison below holds only for a control
    // that sits directly in the window.
    QCOMPARE(widget->parentWidget(), window);
    QCOMPARE(widget->geometry(), twipsRect(box.x(), box.y(), box.width(), box.height()));
    if (bold >= 0)
        QCOMPARE(widget->font().bold(), bool(bold));
    // Buttons and text boxes have their colour checked in both palette roles, since the one paints
    // its face with Button and the other with Base.
    if (qobject_cast<QPushButton*>(widget) || qobject_cast<QLineEdit*>(widget)) {
        QCOMPARE(widget->palette().color(QPalette::Button), DialogControls);
        QCOMPARE(widget->palette().color(QPalette::Base), DialogControls);
    }
}

// clippedLabels() gives the labels whose text does not fit, so an empty list is the good result.
// The add dialog, its picker and the edit dialog are checked in turn.
void TestTargetDialogs::labelsShowTheirWholeText() {
    MainWindowFixture f;
    fill(f.state->targets, 1);
    QTest::mouseClick(addTargetButton(f.mainWindow), Qt::LeftButton);
    QCOMPARE(clippedLabels(openWindow<AddTargetDialog>("addTargetDialog")), QStringList{});
    // Add Target is still open from above; the command brings the same dialog up again, and OK
    // with an empty name leads on to the picker.
    QVERIFY(addName(f.mainWindow, QString()));
    QCOMPARE(clippedLabels(openWindow<FolderPickerDialog>("newTargetFolderPicker")), QStringList{});
    EditTargetDialog* edit = openEdit(f.mainWindow, 0);
    QVERIFY(edit);
    QCOMPARE(clippedLabels(edit), QStringList{});
}

void TestTargetDialogs::facesAreDrawnFlat_data() {
    // The colour each face shows where nothing is drawn on it, at the top and the bottom (where a gradient
    // would differ), at scale 1 and 2. The drive list is 137 x 21 and shows its drive at the left, the pickers'
    // OK 49 x 25, the name box 148 x 22 with its text at the left, Browse 49 x 22.
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<qreal>("scale");
    // Points in unscaled pixels from the control's corner, chosen beside text, frame and arrow:
    // (142, 4) lies in the 148 wide name box, far to the right of the short name T0.
    const QList<std::tuple<const char*, const char*, QPoint>> rows{
        {"newTargetFolderPicker", "driveList", {3, 3}},      {"newTargetFolderPicker", "driveList", {3, 17}},
        {"newTargetFolderPicker", "driveList", {100, 10}},   {"newTargetFolderPicker", "okButton", {3, 21}},
        {"editTargetFolderPicker", "driveList", {3, 3}},     {"editTargetFolderPicker", "driveList", {100, 17}},
        {"editTargetFolderPicker", "cancelButton", {45, 3}}, {"editTargetDialog", "nameEdit", {142, 4}},
        {"editTargetDialog", "nameEdit", {142, 17}},         {"editTargetDialog", "browseButton", {3, 18}},
    };
    // Ten points at two scales make 20 rows.
    for (const auto& [dialog, control, at] : rows)
        for (const qreal scale : {1.0, 2.0})
            QTest::addRow("%s %s at %d, %d, scale %g", dialog, control, at.x(), at.y(), scale)
                << QString::fromLatin1(dialog) << QString::fromLatin1(control) << at << scale;
}

void TestTargetDialogs::facesAreDrawnFlat() {
    QFETCH(QString, dialog);
    QFETCH(QString, control);
    QFETCH(QPoint, at);
    QFETCH(qreal, scale);
    MainWindowFixture f;
    fill(f.state->targets, 1);
    QWidget* window = openDialog(f.mainWindow, dialog);
    QVERIFY(window);
    auto* face = window->findChild<QWidget*>(control);
    QVERIFY(face);
    // One colour for the points at the top and at the bottom: a gradient would match at one of
    // them at most.
    QCOMPARE(drawnColour(face, at, scale), DialogControls);
}

// Changes the middle one of three targets, so that a write to the position before or after it
// would show in the neighbours.
void TestTargetDialogs::editSecondTarget() {
    MainWindowFixture f;
    Pictures p;
    TargetTable& targets = f.state->targets;
    fill(targets, 3);
    EditTargetDialog* edit = openEdit(f.mainWindow, 1);
    QVERIFY(edit);
    QCOMPARE(nameEdit(edit)->text(), QStringLiteral("T1"));
    QCOMPARE(folderEdit(edit)->text(), QStringLiteral("/folders/1"));
    // keyClicks() writes at the cursor into the text that is there, so the box is emptied first.
    nameEdit(edit)->clear();
    QTest::keyClicks(nameEdit(edit), QStringLiteral("Dogs"));
    folderEdit(edit)->clear();
    QTest::keyClicks(folderEdit(edit), p.dogs);
    // Return in the folder box presses the default button, OK, just as it does in the name box.
    QTest::keyClick(folderEdit(edit), Qt::Key_Return);
    flushDeletes();
    QVERIFY(!openWindow<EditTargetDialog>("editTargetDialog"));
    QCOMPARE(names(targets), (QStringList{QStringLiteral("T0"), QStringLiteral("Dogs"), QStringLiteral("T2")}));
    // Read through the list's model too, so that the list the user sees follows the table.
    QCOMPARE(targetList(f.mainWindow)->model()->index(1, 0).data().toString(), QStringLiteral("Dogs"));
    QCOMPARE(targets.slot(1), FolderSlot(p.dogs));
    QCOMPARE(targets.slot(0), FolderSlot(QStringLiteral("/folders/0")));
    QCOMPARE(targets.slot(2), FolderSlot(QStringLiteral("/folders/2")));
}

void TestTargetDialogs::editAnyPosition() {
    MainWindowFixture f;
    Pictures p;
    TargetTable& targets = f.state->targets;
    fill(targets, 25);
    // A position in the middle and the last one of the 25.
    for (int position : {7, 24}) {
        EditTargetDialog* edit = openEdit(f.mainWindow, position);
        QVERIFY(edit);
        QCOMPARE(folderEdit(edit)->text(), QStringLiteral("/folders/") + QString::number(position));
        // The folder exists, so OK stores it without asking whether to create it.
        folderEdit(edit)->setText(p.cats);
        click(okButton(edit));
        flushDeletes();
        QCOMPARE(targets.slot(position), FolderSlot(p.cats));
    }
    // An unset slot shows as an empty folder box.
    targets.setSlot(3, FolderSlot());
    EditTargetDialog* edit = openEdit(f.mainWindow, 3);
    QVERIFY(edit);
    QCOMPARE(folderEdit(edit)->text(), QString());
}

// A FolderSlot tells "no folder set" from "an empty text". Clearing the box and pressing OK stores
// the second, and the slot does not go back to being unset.
void TestTargetDialogs::clearingTheFolderStoresEmptyText() {
    MainWindowFixture f;
    TargetTable& targets = f.state->targets;
    fill(targets, 2);
    EditTargetDialog* edit = openEdit(f.mainWindow, 1);
    QVERIFY(edit);
    folderEdit(edit)->selectAll();
    QTest::keyClick(folderEdit(edit), Qt::Key_Delete);
    click(okButton(edit));
    // Has to come before the next line, which reads the value and needs one to be there.
    QVERIFY(targets.slot(1).has_value());
    QCOMPARE(*targets.slot(1), QString());
}

void TestTargetDialogs::editWithoutSelectionWarns_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::addColumn<int>("targets");
    QTest::newRow("button, targets but none selected") << false << 3;
    QTest::newRow("menu, targets but none selected") << true << 3;
    QTest::newRow("button, no targets") << false << 0;
}

// Neither command may open the dialog without a selected target, whether the table is empty or
// not.
void TestTargetDialogs::editWithoutSelectionWarns() {
    QFETCH(bool, byMenu);
    QFETCH(int, targets);
    MainWindowFixture f;
    // The targets are added but none is clicked, so nothing is selected; with 0 the table stays
    // empty.
    fill(f.state->targets, targets);
    MessageScript messages;
    messages.answer(MessageAnswer::Ok);
    if (byMenu)
        editTargetAction(f.mainWindow)->trigger();
    else
        QTest::mouseClick(editTargetButton(f.mainWindow), Qt::LeftButton);
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("No Target Selected")});
    QCOMPARE(messages.shown().first().icon, MessageIcon::Warning);
    QVERIFY(!openWindow<EditTargetDialog>("editTargetDialog"));
}

// The dialog reads its target once, when it opens, but OK writes to the target selected at that
// moment. The test moves the selection in between.
void TestTargetDialogs::editActsOnTheTargetSelectedAtOk() {
    MainWindowFixture f;
    TargetTable& targets = f.state->targets;
    fill(targets, 3);
    EditTargetDialog* edit = openEdit(f.mainWindow, 0);
    QVERIFY(edit);
    QCOMPARE(nameEdit(edit)->text(), QStringLiteral("T0"));
    clickTarget(f.mainWindow, 2);
    // The dialog does not re-read: it still shows what it read at opening.
    QCOMPARE(nameEdit(edit)->text(), QStringLiteral("T0"));
    click(okButton(edit));
    // T0's name and folder were written over T2, the target selected last. Two targets may have
    // the same name, so nothing stops this.
    QCOMPARE(names(targets), (QStringList{QStringLiteral("T0"), QStringLiteral("T1"), QStringLiteral("T0")}));
    QCOMPARE(targets.slot(2), FolderSlot(QStringLiteral("/folders/0")));
    QCOMPARE(targets.slot(0), FolderSlot(QStringLiteral("/folders/0")));
}

// OK with nothing selected has no target to write to: it closes the dialog without a message and
// drops the typed text.
void TestTargetDialogs::editWithSelectionClearedChangesNothing() {
    MainWindowFixture f;
    TargetTable& targets = f.state->targets;
    fill(targets, 2);
    QPointer<EditTargetDialog> edit = openEdit(f.mainWindow, 1);
    QVERIFY(edit);
    nameEdit(edit)->setText(QStringLiteral("Changed"));
    // The selected target is removed by the menu, which leaves nothing selected.
    removeTargetAction(f.mainWindow)->trigger();
    // The menu item clears the selection. The button would have selected T0, and OK would then
    // have written to it.
    QCOMPARE(targets.selected(), -1);
    click(okButton(edit));
    flushDeletes();
    QVERIFY(!edit);
    QCOMPARE(names(targets), QStringList{QStringLiteral("T0")});
    QCOMPARE(targets.slot(0), FolderSlot(QStringLiteral("/folders/0")));
    // Emptied by the removal; the dialog's OK must not fill it again.
    QCOMPARE(targets.slot(1), FolderSlot());
}

void TestTargetDialogs::editOpenTwiceKeepsItsText() {
    MainWindowFixture f;
    fill(f.state->targets, 2);
    EditTargetDialog* edit = openEdit(f.mainWindow, 0);
    QVERIFY(edit);
    nameEdit(edit)->setText(QStringLiteral("typed"));
    // Another target is selected before the second command, so a dialog that read its target anew
    // would show T1.
    clickTarget(f.mainWindow, 1);
    editTargetAction(f.mainWindow)->trigger();
    QCOMPARE(openWindow<EditTargetDialog>("editTargetDialog"), edit);
    QCOMPARE(nameEdit(edit)->text(), QStringLiteral("typed"));
}

// Unlike the new target's picker, this one takes the opened folder. What it takes goes into the
// folder box first and into the table only at Edit Target's OK.
void TestTargetDialogs::browseTakesTheOpenedFolder() {
    MainWindowFixture f;
    Pictures p;
    TargetTable& targets = f.state->targets;
    fill(targets, 2);
    EditTargetDialog* edit = openEdit(f.mainWindow, 1);
    QVERIFY(edit);
    click(browseButton(edit));
    FolderPickerDialog* picker = openWindow<FolderPickerDialog>("editTargetFolderPicker");
    QVERIFY(picker);
    QCOMPARE(folderList(picker)->setPath(p.pics), FolderOpen::Ok);
    // A highlighted but unopened subfolder is not what this picker takes.
    QVERIFY(clickFolderEntry(folderList(picker), entryOf(folderList(picker), p.cats)));
    QTest::keyClick(okButton(picker), Qt::Key_Return);
    flushDeletes();
    QVERIFY(!openWindow<FolderPickerDialog>("editTargetFolderPicker"));
    QCOMPARE(folderEdit(edit)->text(), p.pics);
    // The picker is done, but the table still has the old folder, since the dialog is not
    // confirmed yet.
    QCOMPARE(targets.slot(1), FolderSlot(QStringLiteral("/folders/1")));
    click(okButton(edit));
    QCOMPARE(targets.slot(1), FolderSlot(p.pics));
}

void TestTargetDialogs::editPickerBelongsToTheDialogItWasOpenedFrom() {
    MainWindowFixture f;
    Pictures p;
    TargetTable& targets = f.state->targets;
    fill(targets, 2);
    // Held in QPointers, because both this dialog and its picker are deleted in the course of the
    // test.
    QPointer<EditTargetDialog> first = openEdit(f.mainWindow, 0);
    QVERIFY(first);
    click(browseButton(first));
    QPointer<FolderPickerDialog> picker = openWindow<FolderPickerDialog>("editTargetFolderPicker");
    QVERIFY(picker);
    // The picker is left behind; Edit Target for T0 is closed and opened again for T1.
    click(cancelButton(first));
    // openEdit() flushes first, so the cancelled dialog is deleted before the button is pressed
    // and cannot be brought up again.
    EditTargetDialog* second = openEdit(f.mainWindow, 1);
    QVERIFY(second);
    QVERIFY(second != first);
    QCOMPARE(nameEdit(second)->text(), QStringLiteral("T1"));

    // Picked for T0, whose dialog is gone: it does not land in T1's folder box.
    QCOMPARE(folderList(picker)->setPath(p.cats), FolderOpen::Ok);
    click(okButton(picker));
    flushDeletes();
    // OK still closes the left-over picker, even though it has no dialog to hand its folder to.
    QVERIFY(!picker);
    QCOMPARE(folderEdit(second)->text(), QStringLiteral("/folders/1"));

    // Browse in T1's dialog: a picker of its own, which fills its box.
    click(browseButton(second));
    // The first picker is gone, so the name now finds the one just opened from the second dialog.
    picker = openWindow<FolderPickerDialog>("editTargetFolderPicker");
    QVERIFY(picker);
    QCOMPARE(folderList(picker)->setPath(p.dogs), FolderOpen::Ok);
    click(okButton(picker));
    QCOMPARE(folderEdit(second)->text(), p.dogs);
    click(okButton(second));
    QCOMPARE(targets.slot(0), FolderSlot(QStringLiteral("/folders/0")));
    QCOMPARE(targets.slot(1), FolderSlot(p.dogs));
}

// Here the dialog still exists but its target does not. The picker's OK must say so and leave both
// the folder box and the table alone.
void TestTargetDialogs::editPickerForARemovedTarget() {
    MainWindowFixture f;
    Pictures p;
    TargetTable& targets = f.state->targets;
    fill(targets, 3);
    QPointer<EditTargetDialog> edit = openEdit(f.mainWindow, 1);
    QVERIFY(edit);
    click(browseButton(edit));
    QPointer<FolderPickerDialog> picker = openWindow<FolderPickerDialog>("editTargetFolderPicker");
    QVERIFY(picker);
    QCOMPARE(folderList(picker)->setPath(p.cats), FolderOpen::Ok);
    // T1 is removed in the main window while both are open; T0 becomes the highlighted one.
    QTest::mouseClick(removeTargetButton(f.mainWindow), Qt::LeftButton);
    // T2 has moved up to position 1, where T1 was. A picker that went by position would take T2
    // for its target.
    QCOMPARE(names(targets), (QStringList{QStringLiteral("T0"), QStringLiteral("T2")}));

    MessageScript messages;
    messages.answer(MessageAnswer::Ok);
    click(okButton(picker));
    QCOMPARE(messages.texts(), QStringList{TargetGone});
    flushDeletes();
    QVERIFY(!picker);
    // Only the picker closes. Edit Target stays open with the folder it read at the start.
    QVERIFY(edit);
    QCOMPARE(folderEdit(edit)->text(), QStringLiteral("/folders/1"));
    QCOMPARE(targets.slot(0), FolderSlot(QStringLiteral("/folders/0")));
    QCOMPARE(targets.slot(1), FolderSlot(QStringLiteral("/folders/2")));
}

void TestTargetDialogs::enterInTheFolderListIsOk_data() {
    QTest::addColumn<bool>("forEdit");
    QTest::newRow("new target's picker takes the highlighted entry") << false;
    QTest::newRow("edit's picker takes the opened folder") << true;
}

// Return in the folder list must press OK and not open the highlighted folder. It runs on both
// pickers, since they take different folders.
void TestTargetDialogs::enterInTheFolderListIsOk() {
    QFETCH(bool, forEdit);
    MainWindowFixture f;
    Pictures p;
    TargetTable& targets = f.state->targets;
    // T0 is there for the edit flow to open; in the add flow Cats then becomes target 1.
    fill(targets, 1);
    EditTargetDialog* edit = nullptr;
    FolderPickerDialog* picker = nullptr;
    if (forEdit) {
        edit = openEdit(f.mainWindow, 0);
        QVERIFY(edit);
        click(browseButton(edit));
        picker = openWindow<FolderPickerDialog>("editTargetFolderPicker");
    } else {
        picker = addName(f.mainWindow, QStringLiteral("Cats"));
    }
    QVERIFY(picker);
    FolderList* folders = folderList(picker);
    QCOMPARE(folders->setPath(p.pics), FolderOpen::Ok);
    // PICS is open and CATS highlighted, so the two pickers' rules lead to different folders and
    // the last check can tell them apart.
    QVERIFY(clickFolderEntry(folders, entryOf(folders, p.cats)));
    QTest::keyClick(folders, Qt::Key_Return);
    // OK, not an opened folder: the picker is closed and the list never went into CATS.
    QVERIFY(!picker->isVisible());
    if (forEdit)
        QCOMPARE(folderEdit(edit)->text(), p.pics);
    else
        QCOMPARE(targets.slot(1), FolderSlot(p.cats));
}

// With two main windows open, each must keep a dialog of its own that works on its own targets.
void TestTargetDialogs::eachMainWindowHasItsOwnDialogs() {
    MainWindowFixture first;
    MainWindowFixture second;
    fill(first.state->targets, 1);
    fill(second.state->targets, 1);
    click(addTargetButton(first.mainWindow));
    click(addTargetButton(second.mainWindow));
    // Looked up through the main window that owns it: openWindow() goes by the name alone, and
    // here two dialogs have the same name.
    auto* addFirst = first.mainWindow->windows().find<AddTargetDialog>(QStringLiteral("addTargetDialog"));
    auto* addSecond = second.mainWindow->windows().find<AddTargetDialog>(QStringLiteral("addTargetDialog"));
    QVERIFY(addFirst);
    QVERIFY(addSecond);
    QVERIFY(addFirst != addSecond);

    // The second window's dialog adds to the second window's targets, even after the first window is gone.
    MessageScript messages;
    // The targets put into the first window are not saved; No answers the question asked at
    // closing.
    messages.answer(MessageAnswer::No);
    QVERIFY(first.closeMainWindow());
    QTest::keyClicks(nameEdit(addSecond), QStringLiteral("Dogs"));
    click(okButton(addSecond));
    QCOMPARE(names(second.state->targets), (QStringList{QStringLiteral("T0"), QStringLiteral("Dogs")}));
    // The first window's table belongs to its fixture and can still be read after the window is
    // closed.
    QCOMPARE(names(first.state->targets), QStringList{QStringLiteral("T0")});
    QVERIFY(second.mainWindow->windows().find<FolderPickerDialog>(QStringLiteral("newTargetFolderPicker")));
}

// The picker outlives the dialog it was opened from. Its OK must manage without that dialog, and
// without writing to the table in its place.
void TestTargetDialogs::browseEditAfterEditClosed() {
    MainWindowFixture f;
    Pictures p;
    TargetTable& targets = f.state->targets;
    fill(targets, 1);
    QPointer<EditTargetDialog> edit = openEdit(f.mainWindow, 0);
    QVERIFY(edit);
    click(browseButton(edit));
    QPointer<FolderPickerDialog> picker = openWindow<FolderPickerDialog>("editTargetFolderPicker");
    QVERIFY(picker);
    click(cancelButton(edit));
    flushDeletes();
    QVERIFY(!edit);
    // The folder picker stays open without its Edit Target dialog; OK then only closes it.
    QVERIFY(picker);
    QCOMPARE(folderList(picker)->setPath(p.cats), FolderOpen::Ok);
    click(okButton(picker));
    flushDeletes();
    QVERIFY(!picker);
    // This picker hands its folder to the dialog's box and not to the table, so with the dialog
    // gone the target keeps its folder.
    QCOMPARE(targets.slot(0), FolderSlot(QStringLiteral("/folders/0")));
    QCOMPARE(targets.name(0), QStringLiteral("T0"));
}

void TestTargetDialogs::editCancelAndEscChangeNothing_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("Cancel") << 0;
    QTest::newRow("close control") << 1;
    QTest::newRow("picker's Cancel, then the dialog's") << 2;
    QTest::newRow("Esc") << 3;
}

// Both boxes are changed first, so that a way of leaving the dialog that stored something would
// show in the table.
void TestTargetDialogs::editCancelAndEscChangeNothing() {
    QFETCH(int, how);
    MainWindowFixture f;
    Pictures p;
    TargetTable& targets = f.state->targets;
    fill(targets, 1);
    QPointer<EditTargetDialog> edit = openEdit(f.mainWindow, 0);
    QVERIFY(edit);
    nameEdit(edit)->setText(QStringLiteral("Changed"));
    folderEdit(edit)->setText(QStringLiteral("/changed"));
    if (how == 2) {
        click(browseButton(edit));
        FolderPickerDialog* picker = openWindow<FolderPickerDialog>("editTargetFolderPicker");
        QVERIFY(picker);
        QCOMPARE(folderList(picker)->setPath(p.cats), FolderOpen::Ok);
        // Esc in the folder list is the picker's Cancel; it closes the picker and not the dialog
        // behind it.
        QTest::keyClick(folderList(picker), Qt::Key_Escape);
        flushDeletes();
        QVERIFY(!openWindow<FolderPickerDialog>("editTargetFolderPicker"));
        // The folder chosen in the cancelled picker does not replace the text typed before.
        QCOMPARE(folderEdit(edit)->text(), QStringLiteral("/changed"));
    }
    // Rows 0 and 2 both end with the dialog's Cancel button; row 2 has been through the picker
    // before that.
    if (how == 1)
        edit->close();
    else if (how == 3)
        QTest::keyClick(nameEdit(edit), Qt::Key_Escape);
    else
        click(cancelButton(edit));
    flushDeletes();
    QVERIFY(!edit);
    QCOMPARE(targets.name(0), QStringLiteral("T0"));
    QCOMPARE(targets.slot(0), FolderSlot(QStringLiteral("/folders/0")));
}

// Each row has one bad field and one good one, so either field alone must be enough to refuse the
// edit.
void TestTargetDialogs::unstorableEditIsRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    QTest::newRow("quote in the name") << QStringLiteral("a\"b") << QStringLiteral("/fine");
    QTest::newRow("line feed in the folder") << QStringLiteral("fine") << QStringLiteral("/a\nb");
    QTest::newRow("carriage return in the folder") << QStringLiteral("fine") << QStringLiteral("/a\rb");
}

void TestTargetDialogs::unstorableEditIsRefused() {
    QFETCH(QString, name);
    QFETCH(QString, folder);
    MainWindowFixture f;
    TargetTable& targets = f.state->targets;
    fill(targets, 1);
    QPointer<EditTargetDialog> edit = openEdit(f.mainWindow, 0);
    QVERIFY(edit);
    nameEdit(edit)->setText(name);
    folderEdit(edit)->setText(folder);
    MessageScript messages;
    messages.answer(MessageAnswer::Ok);
    click(okButton(edit));
    // Exactly one message: a text that cannot be stored is refused before the question whether to
    // create a missing folder comes up.
    QCOMPARE(messages.texts(), QStringList{Unstorable});
    flushDeletes();
    QVERIFY(edit);
    QVERIFY(edit->isVisible());
    // The good field is not stored either; the edit is taken as a whole or not at all.
    QCOMPARE(targets.name(0), QStringLiteral("T0"));
    QCOMPARE(targets.slot(0), FolderSlot(QStringLiteral("/folders/0")));
}

void TestTargetDialogs::editToAFolderThatIsNotThere_data() {
    QTest::addColumn<QString>("folder");
    // False means that the slot holds the folder before the dialog opens, and the box is left
    // untouched.
    QTest::addColumn<bool>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("failure");
    // The answers go into the table as int, so that NoBox, -1, has room beside them.
    const int create = int(MessageAnswer::CreateFolder);
    const int keep = int(MessageAnswer::Keep);
    const int cancel = int(MessageAnswer::Cancel);
    const int none = NoBox;
    // Neither new nor new/cats is there, so creating the folder has to make both levels.
    QTest::newRow("Create Folder makes it, two levels") << "new/cats" << true << create << QString();
    // A card's folder while the card is out: kept as typed, nothing made.
    QTest::newRow("Keep stores it as typed") << "new/cats" << true << keep << QString();
    QTest::newRow("Cancel goes back to the dialog") << "new/cats" << true << cancel << QString();
    // The test puts a plain file at this place, so no folder can be made below it.
    QTest::newRow("Create Folder fails below a file") << "file/cats" << true << create << "Not a directory";
    QTest::newRow("a folder that is there") << "PICS/CATS" << true << none << QString();
    // Only what the user typed or picked is asked about: a rename leaves the folder alone.
    QTest::newRow("the folder it had, renamed only") << "new/cats" << false << none << QString();
}

// The path is taken relative to the test's temporary folder. The expected messages, the table, the
// disk and the state of the dialog are all worked out from the row's answer and failure.
void TestTargetDialogs::editToAFolderThatIsNotThere() {
    QFETCH(QString, folder);
    QFETCH(bool, typed);
    QFETCH(int, answer);
    QFETCH(QString, failure);
    MainWindowFixture f;
    Pictures p;
    // Creates an empty file; the temporary QFile closes it at the end of the statement.
    QVERIFY(QFile(p.dir.filePath(QStringLiteral("file"))).open(QIODevice::WriteOnly));
    const QString path = p.dir.filePath(folder);
    // True just for the row with PICS/CATS; read before OK, as OK may create the folder.
    const bool existed = QFileInfo::exists(path);
    TargetTable& targets = f.state->targets;
    fill(targets, 2);
    if (!typed)
        targets.setSlot(1, path);
    const FolderSlot before = targets.slot(1);
    QPointer<EditTargetDialog> edit = openEdit(f.mainWindow, 1);
    QVERIFY(edit);
    if (typed) {
        folderEdit(edit)->clear();
        QTest::keyClicks(folderEdit(edit), path);
    }
    // The name changes in every row, so it shows whether the edit was stored even where the folder
    // is the old one.
    nameEdit(edit)->setText(QStringLiteral("T1x"));

    MessageScript messages;
    if (answer != NoBox)
        messages.answer(MessageAnswer(answer));
    // A failed creation brings a second box after the question, with OK to close it.
    if (!failure.isEmpty())
        messages.answer(MessageAnswer::Ok);
    click(okButton(edit));
    flushDeletes();
    const QString shown = QDir::toNativeSeparators(path);
    // Built in the order the boxes come up: the question first, then the failure. With neither,
    // the list is empty and no box is allowed.
    QStringList said;
    if (answer != NoBox)
        said << QStringLiteral("The folder ") + shown +
                    QStringLiteral(" does not exist.\nCreate it now, or keep it for a drive or card that is not "
                                   "connected yet?");
    if (!failure.isEmpty())
        said << QStringLiteral("The folder ") + shown + QStringLiteral(" could not be created: ") + failure + u'.';
    QCOMPARE(messages.texts(), said);
    for (const MessageRequest& box : messages.shown()) {
        QCOMPARE(box.icon, MessageIcon::Warning);
        QCOMPARE(box.caption, QStringLiteral("Pictosort"));
    }
    if (answer != NoBox)
        QCOMPARE(messages.shown().first().buttons, MessageButtons::CreateFolderKeepCancel);

    // Keep, a successful Create Folder and no question at all lead to a stored edit; Cancel and a
    // failed creation do not. NoBox is -1 and so differs from Cancel, which makes those rows count
    // as stored.
    const bool stored = answer != int(MessageAnswer::Cancel) && failure.isEmpty();
    // After Keep the path is stored although no folder is there, so the disk is judged apart from
    // the table.
    QCOMPARE(QFileInfo(path).isDir(), existed || (answer == int(MessageAnswer::CreateFolder) && failure.isEmpty()));
    QCOMPARE(targets.slot(1), stored ? FolderSlot(path) : before);
    QCOMPARE(targets.name(1), stored ? QStringLiteral("T1x") : QStringLiteral("T1"));
    // Not stored: the dialog stays, with what the user typed, to be put right.
    QCOMPARE(edit.isNull(), stored);
    if (!stored)
        QCOMPARE(folderEdit(edit)->text(), path);
    // Without Create Folder not even the upper level may be left behind, which the check of the
    // whole path would miss.
    QVERIFY(!QFileInfo::exists(p.dir.filePath(QStringLiteral("new"))) || answer == int(MessageAnswer::CreateFolder));
}

// Adds three targets through the dialogs, leaves the program by its exit command and starts it
// again on the same folder, where the names and folders must come back in order.
void TestTargetDialogs::roundTripThroughTheTargetsFile() {
    // Declared outside the inner block, so the folder with the saved targets outlives the first
    // main window and is there for the second.
    QTemporaryDir program;
    Pictures p;
    const QStringList added{QStringLiteral("Cats"), QStringLiteral("Dogs"), QStringLiteral("All")};
    const QStringList folders{p.cats, p.dogs, p.pics};
    {
        MainWindowFixture f(program.path());
        for (int i = 0; i < 3; ++i)
            QVERIFY(addTarget(f.mainWindow, added[i], folders[i]));
        exitAction(f.mainWindow)->trigger();
        // Waits until the main window is really deleted, so the first run has ended before the
        // next one reads its file.
        QTRY_VERIFY(f.mainWindow.isNull());
    }
    MainWindowFixture again(program.path());
    QCOMPARE(names(again.state->targets), added);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(again.state->targets.slot(i), FolderSlot(folders[i]));
}

void TestTargetDialogs::closesWithTheMainWindow_data() {
    QTest::addColumn<QString>("dialog");
    QTest::newRow("Add Target") << QStringLiteral("addTargetDialog");
    QTest::newRow("new target's folder picker") << QStringLiteral("newTargetFolderPicker");
    QTest::newRow("Edit Target") << QStringLiteral("editTargetDialog");
    QTest::newRow("edit's folder picker") << QStringLiteral("editTargetFolderPicker");
}

void TestTargetDialogs::closesWithTheMainWindow() {
    // Each is a transient child of the main window: it goes with it, half filled in, and changes nothing.
    QFETCH(QString, dialog);
    MainWindowFixture f;
    Pictures p;
    TargetTable& targets = f.state->targets;
    fill(targets, 2);

    // Of the base type, so that it can hold whichever of the four the row opens.
    QPointer<QWidget> window;
    if (dialog == u"addTargetDialog") {
        QTest::mouseClick(addTargetButton(f.mainWindow), Qt::LeftButton);
        window = openWindow<AddTargetDialog>("addTargetDialog");
        QTest::keyClicks(nameEdit(openWindow<AddTargetDialog>("addTargetDialog")), QStringLiteral("Late"));
    } else if (dialog == u"newTargetFolderPicker") {
        FolderPickerDialog* picker = addName(f.mainWindow, QStringLiteral("Late"));
        QVERIFY(picker);
        QCOMPARE(folderList(picker)->setPath(p.cats), FolderOpen::Ok);
        window = picker;
    } else {
        EditTargetDialog* edit = openEdit(f.mainWindow, 1);
        QVERIFY(edit);
        nameEdit(edit)->setText(QStringLiteral("Late"));
        // For the last row this is replaced by the picker just below, with Edit Target still open
        // behind it.
        window = edit;
        if (dialog == u"editTargetFolderPicker") {
            click(browseButton(edit));
            window = openWindow<FolderPickerDialog>("editTargetFolderPicker");
        }
    }
    QVERIFY(window);
    QCOMPARE(window->parentWidget(), f.mainWindow.data());
    // It has a parent and is still a window of its own, not a control drawn inside the main
    // window.
    QVERIFY(window->isWindow());
    QVERIFY(window->windowHandle());
    // The parent of the widgets is not enough: the window system goes by this link when it keeps a
    // dialog above its main window.
    QCOMPARE(window->windowHandle()->transientParent(), f.mainWindow->windowHandle());
    // Read after the dialog is open, because on the way to the new target's picker Late has
    // already been added.
    const QStringList namesBefore = names(targets);
    std::array<FolderSlot, MaxTargets> slotsBefore;
    for (int k = 0; k < MaxTargets; ++k)
        slotsBefore[k] = targets.slot(k);

    // The targets made for the test are not saved.
    MessageScript messages;
    messages.answer(MessageAnswer::No);
    QVERIFY(f.closeMainWindow());
    flushDeletes();
    // Deleted with the main window; a dialog merely hidden would still be found here.
    QVERIFY(!window);
    // The table belongs to the fixture's state and not to the window, so the reference is still
    // good after closing.
    QCOMPARE(names(targets), namesBefore);
    for (int k = 0; k < MaxTargets; ++k)
        QCOMPARE(targets.slot(k), slotsBefore[k]);
}

QTEST_MAIN(TestTargetDialogs)
#include "tst_target_dialogs.moc"
