// Adding and editing targets through the real dialogs: Add Target and its Browser, Edit Target and its
// Browser, driven by clicks and keys as the user does, on folders made for each test.

#include "dialogs/frm_add_target.h"
#include "dialogs/frm_browse.h"
#include "dialogs/frm_browse_edit.h"
#include "dialogs/frm_edit_target.h"
#include "filesystem/drives.h"
#include "main_window/dir_list.h"
#include "main_window/drive_list.h"
#include "platform/geometry.h"
#include "platform/program.h"
#include "platform/windows.h"
#include "registry/module1.h"
#include "resources/dialog_style.h"
#include "support/form_fixture.h"
#include "support/message_script.h"
#include "support/window_checks.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

namespace {
const QString TooMany = QStringLiteral("Sorry, this version only supports 25 targets.");
const QString Unstorable = QStringLiteral("A target name or folder cannot contain a double quote or a line break.");

/// Folders to browse: PICS with the subfolders CATS and DOGS.
struct Pictures {
    QTemporaryDir dir;
    QString pics, cats, dogs;
    Pictures() {
        QDir root(dir.path());
        root.mkpath(QStringLiteral("PICS/CATS"));
        root.mkpath(QStringLiteral("PICS/DOGS"));
        pics = QDir::cleanPath(root.filePath(QStringLiteral("PICS")));
        cats = pics + QStringLiteral("/CATS");
        dogs = pics + QStringLiteral("/DOGS");
    }
};

QStringList names(const TargetTable& targets) {
    QStringList result;
    for (int i = 0; i < targets.count(); ++i)
        result.append(targets.name(i));
    return result;
}

void fill(TargetTable& targets, int count) {
    for (int i = 0; i < count; ++i) {
        targets.append(QStringLiteral("T") + QString::number(i));
        targets.setSlot(i, QStringLiteral("/folders/") + QString::number(i));
    }
}

template <class W> QPushButton* button(W* window, const char* name) {
    return window ? window->template findChild<QPushButton*>(QLatin1String(name)) : nullptr;
}

void click(QPushButton* b) {
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

void clickTarget(Form1* form, int position) {
    const QRect row = form->List1->visualRect(form->List1->model()->index(position, 0));
    QTest::mouseClick(form->List1->viewport(), Qt::LeftButton, {}, row.center());
}

/// The next control that Tab moves the focus to.
QWidget* nextTabStop(QWidget* w) {
    do
        w = w->nextInFocusChain();
    while (!(w->focusPolicy() & Qt::TabFocus));
    return w;
}

/// Highlights an entry of a directory list with a single click, as the user does: rows are the chain of
/// opened folders, then the subfolders, so index i sits ListCount() rows from the end, shifted by i.
bool clickFolderEntry(DirList* list, int index) {
    const int row = list->model()->rowCount() - list->ListCount() + index;
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    if (!rect.isValid())
        return false;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    return list->ListIndex() == index;
}

int entryOf(DirList* list, const QString& path) {
    for (int i = 0; i < list->ListCount(); ++i)
        if (list->List(i) == path)
            return i;
    return -100;
}

/// Add Target from the button, the name typed into the name box and OK pressed: the Browser is then open.
frmBrowse* addName(Form1* form, const QString& name) {
    // A closed dialog goes when the event loop next runs, as it does between two clicks of the user.
    flushDeletes();
    QTest::mouseClick(form->Command3, Qt::LeftButton);
    frmAddTarget* add = openInstance<frmAddTarget>();
    if (!add)
        return nullptr;
    QTest::keyClicks(add->Text1, name);
    QTest::mouseClick(add->Command1, Qt::LeftButton);
    return openInstance<frmBrowse>();
}

/// The whole add flow: the name, then the folder opened in the Browser and OK.
bool addTarget(Form1* form, const QString& name, const QString& folder) {
    frmBrowse* browser = addName(form, name);
    if (!browser || browser->Dir1->setPath(folder) != FolderOpen::Ok)
        return false;
    QTest::mouseClick(browser->Command1, Qt::LeftButton);
    flushDeletes();
    return !openInstance<frmBrowse>();
}

frmEditTarget* openEdit(Form1* form, int position) {
    flushDeletes();
    clickTarget(form, position);
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    return openInstance<frmEditTarget>();
}

/// One of the four target dialogs, opened the way the user opens it (Edit on target 0).
QWidget* openDialog(Form1* form, const QString& dialog) {
    if (dialog == u"frmAddTarget") {
        QTest::mouseClick(form->Command3, Qt::LeftButton);
        return openInstance<frmAddTarget>();
    }
    if (dialog == u"frmBrowse")
        return addName(form, QStringLiteral("Cats"));
    frmEditTarget* edit = openEdit(form, 0);
    if (!edit || dialog == u"frmEditTarget")
        return edit;
    QTest::mouseClick(edit->Command3, Qt::LeftButton);
    return openInstance<frmBrowseEdit>();
}
} // namespace

class TestTargetDialogs : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void addDialogLayout();
    void browserLayout();
    void addThirdTargetGetsItsSlot();
    void highlightedSubfolderIsTaken();
    void cancellingTheBrowserKeepsTheName_data();
    void cancellingTheBrowserKeepsTheName();
    void emptyNameIsAnEntry();
    void enterInNameBoxIsOk();
    void addDialogIgnoresEsc();
    void closingAddDialogAddsNothing();
    void laterTargetsGetTheirFolders_data();
    void laterTargetsGetTheirFolders();
    void bothAddCommandsStopAt25_data();
    void bothAddCommandsStopAt25();
    void addCommandsOpenOneDialog();
    void browserFollowsItsName_data();
    void browserFollowsItsName();
    void openBrowserBelongsToTheLatestName();
    void browsersOpenTheDrivePicked_data();
    void browsersOpenTheDrivePicked();
    void unstorableNameIsRefused_data();
    void unstorableNameIsRefused();
    void unstorableFolderIsRefusedByTheBrowser();

    void editDialogLayout();
    void controlsInPlace_data();
    void controlsInPlace();
    void labelsShowTheirWholeText();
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
    void editCancelAndEscChangeNothing_data();
    void editCancelAndEscChangeNothing();
    void unstorableEditIsRefused_data();
    void unstorableEditIsRefused();

    void roundTripThroughTheTargetsFile();
    void okAfterTheMainWindowClosed_data();
    void okAfterTheMainWindowClosed();
};

void TestTargetDialogs::cleanup() {
    // Every dialog a test opened is gone before the next one starts.
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
    flushDeletes();
    QVERIFY(!openInstance<frmAddTarget>());
    QVERIFY(!openInstance<frmBrowse>());
    QVERIFY(!openInstance<frmEditTarget>());
    QVERIFY(!openInstance<frmBrowseEdit>());
}

void TestTargetDialogs::addDialogLayout() {
    FormFixture f;
    QTest::mouseClick(f.form->Command3, Qt::LeftButton);
    frmAddTarget* add = openInstance<frmAddTarget>();
    QVERIFY(add);
    QVERIFY(QTest::qWaitForWindowExposed(add));
    QCOMPARE(add->windowTitle(), QStringLiteral("Add Target"));
    QCOMPARE(add->size(), twipsSize(4410, 960));
    QVERIFY(!(add->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(!add->isModal());
    QCOMPARE(add->palette().color(QPalette::Window), DialogBackground);
    QCOMPARE(add->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
             QStringLiteral("Please Enter The Name Of The New Target:"));
    QCOMPARE(add->Text1->geometry(), twipsRect(45, 540, 2625, 330));
    QCOMPARE(add->Text1->palette().color(QPalette::Base), DialogControls);
    QCOMPARE(add->Command1->text(), QStringLiteral("OK"));
    QVERIFY(add->Command1->isDefault());
    QCOMPARE(add->Command2->text(), QStringLiteral("Cancel"));
    QCOMPARE(add->Command2->palette().color(QPalette::Button), DialogControls);
    QTRY_COMPARE(QApplication::focusWidget(), add->Text1);
    QCOMPARE(nextTabStop(add->Text1), add->Command1);
    QCOMPARE(nextTabStop(add->Command1), add->Command2);
    // The main window stays usable: the dialog is modeless.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestTargetDialogs::browserLayout() {
    FormFixture f;
    frmBrowse* browser = addName(f.form, QStringLiteral("Cats"));
    QVERIFY(browser);
    QVERIFY(QTest::qWaitForWindowExposed(browser));
    QCOMPARE(browser->windowTitle(), QStringLiteral("Browser"));
    QCOMPARE(browser->size(), twipsSize(2055, 3780));
    QCOMPARE(browser->Label1->text(), QStringLiteral("Drive/Directory"));
    QCOMPARE(browser->Dir1->geometry(), twipsRect(0, 720, 2055, 2565));
    QCOMPARE(browser->Dir1->palette().color(QPalette::Base), DialogControls);
    QVERIFY(browser->Command1->isDefault());
    QCOMPARE(browser->Command2->text(), QStringLiteral("Cancel"));
    QCOMPARE(browser->Dir1->Path(), QDir::cleanPath(QDir::currentPath()));
    QTRY_COMPARE(QApplication::focusWidget(), browser->Dir1);
    // Focus order: directory list, drive list, OK, Cancel.
    QCOMPARE(nextTabStop(browser->Dir1), browser->Drive1);
    QCOMPARE(nextTabStop(browser->Drive1), browser->Command1);
    QCOMPARE(nextTabStop(browser->Command1), browser->Command2);
    // Both Browsers look the same.
    frmEditTarget* edit = openEdit(f.form, 0);
    QVERIFY(edit);
    click(edit->Command3);
    frmBrowseEdit* browseEdit = openInstance<frmBrowseEdit>();
    QVERIFY(browseEdit);
    QCOMPARE(browseEdit->windowTitle(), browser->windowTitle());
    QCOMPARE(browseEdit->size(), browser->size());
    QCOMPARE(browseEdit->Dir1->geometry(), browser->Dir1->geometry());
}

void TestTargetDialogs::addThirdTargetGetsItsSlot() {
    FormFixture f;
    Pictures p;
    TargetTable& targets = f.module->targets;
    fill(targets, 2);
    frmBrowse* browser = addName(f.form, QStringLiteral("Cats"));
    QVERIFY(browser);
    // The name is in the list at once, before its folder is chosen.
    QCOMPARE(f.form->List1->model()->index(2, 0).data().toString(), QStringLiteral("Cats"));
    QVERIFY(!openInstance<frmAddTarget>() || !openInstance<frmAddTarget>()->isVisible());
    QCOMPARE(browser->Dir1->setPath(p.cats), FolderOpen::Ok);
    click(browser->Command1);
    flushDeletes();
    QVERIFY(!openInstance<frmBrowse>());
    QCOMPARE(names(targets), (QStringList{QStringLiteral("T0"), QStringLiteral("T1"), QStringLiteral("Cats")}));
    QCOMPARE(targets.slot(2), FolderSlot(p.cats));
    QCOMPARE(targets.slot(1), FolderSlot(QStringLiteral("/folders/1")));
}

void TestTargetDialogs::highlightedSubfolderIsTaken() {
    FormFixture f;
    Pictures p;
    frmBrowse* browser = addName(f.form, QStringLiteral("Dogs"));
    QVERIFY(browser);
    QCOMPARE(browser->Dir1->setPath(p.pics), FolderOpen::Ok);
    QVERIFY(clickFolderEntry(browser->Dir1, entryOf(browser->Dir1, p.dogs)));
    QCOMPARE(browser->Dir1->Path(), p.pics);
    click(browser->Command1);
    QCOMPARE(f.module->targets.slot(0), FolderSlot(p.dogs));
}

void TestTargetDialogs::cancellingTheBrowserKeepsTheName_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("Cancel") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("close control") << 2;
}

void TestTargetDialogs::cancellingTheBrowserKeepsTheName() {
    QFETCH(int, how);
    FormFixture f;
    TargetTable& targets = f.module->targets;
    fill(targets, 1);
    // A folder left in slot 1 from before stays there and pairs with the new name.
    targets.setSlot(1, QStringLiteral("/left/over"));
    QPointer<frmBrowse> browser = addName(f.form, QStringLiteral("Cats"));
    QVERIFY(browser);
    if (how == 0)
        click(browser->Command2);
    else if (how == 1)
        QTest::keyClick(browser->Dir1, Qt::Key_Escape);
    else
        browser->close();
    flushDeletes();
    QVERIFY(!browser);
    QCOMPARE(names(targets), (QStringList{QStringLiteral("T0"), QStringLiteral("Cats")}));
    QCOMPARE(targets.slot(1), FolderSlot(QStringLiteral("/left/over")));
}

void TestTargetDialogs::emptyNameIsAnEntry() {
    FormFixture f;
    Pictures p;
    QVERIFY(addTarget(f.form, QString(), p.cats));
    QCOMPARE(f.module->targets.count(), 1);
    QCOMPARE(f.module->targets.name(0), QString());
    QCOMPARE(f.module->targets.slot(0), FolderSlot(p.cats));
}

void TestTargetDialogs::enterInNameBoxIsOk() {
    FormFixture f;
    QTest::mouseClick(f.form->Command3, Qt::LeftButton);
    frmAddTarget* add = openInstance<frmAddTarget>();
    QVERIFY(add);
    QTest::keyClicks(add->Text1, QStringLiteral("Birds"));
    QTest::keyClick(add->Text1, Qt::Key_Return);
    QCOMPARE(names(f.module->targets), QStringList{QStringLiteral("Birds")});
    QVERIFY(openInstance<frmBrowse>());
}

void TestTargetDialogs::addDialogIgnoresEsc() {
    FormFixture f;
    QTest::mouseClick(f.form->Command3, Qt::LeftButton);
    QPointer<frmAddTarget> add = openInstance<frmAddTarget>();
    QVERIFY(add);
    QTest::keyClicks(add->Text1, QStringLiteral("Birds"));
    for (QWidget* w : {static_cast<QWidget*>(add->Text1), static_cast<QWidget*>(add->Command2)})
        QTest::keyClick(w, Qt::Key_Escape);
    flushDeletes();
    QVERIFY(add);
    QVERIFY(add->isVisible());
    QCOMPARE(add->Text1->text(), QStringLiteral("Birds"));
    QCOMPARE(f.module->targets.count(), 0);
}

void TestTargetDialogs::closingAddDialogAddsNothing() {
    FormFixture f;
    for (bool byCloseControl : {false, true}) {
        QTest::mouseClick(f.form->Command3, Qt::LeftButton);
        QPointer<frmAddTarget> add = openInstance<frmAddTarget>();
        QVERIFY(add);
        QTest::keyClicks(add->Text1, QStringLiteral("Birds"));
        if (byCloseControl)
            add->close();
        else
            click(add->Command2);
        flushDeletes();
        QVERIFY(!add);
        QCOMPARE(f.module->targets.count(), 0);
        QVERIFY(!openInstance<frmBrowse>());
    }
}

void TestTargetDialogs::laterTargetsGetTheirFolders_data() {
    QTest::addColumn<int>("existing");
    QTest::newRow("fifth") << 4;
    QTest::newRow("sixth") << 5;
    QTest::newRow("twenty-fifth") << 24;
}

void TestTargetDialogs::laterTargetsGetTheirFolders() {
    QFETCH(int, existing);
    FormFixture f;
    Pictures p;
    TargetTable& targets = f.module->targets;
    fill(targets, existing);
    QVERIFY(addTarget(f.form, QStringLiteral("Cats"), p.cats));
    QCOMPARE(targets.count(), existing + 1);
    QCOMPARE(targets.name(existing), QStringLiteral("Cats"));
    QCOMPARE(targets.slot(existing), FolderSlot(p.cats));
    QCOMPARE(targets.slot(existing - 1), FolderSlot(QStringLiteral("/folders/") + QString::number(existing - 1)));
}

void TestTargetDialogs::bothAddCommandsStopAt25_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("button") << false;
    QTest::newRow("menu") << true;
}

void TestTargetDialogs::bothAddCommandsStopAt25() {
    QFETCH(bool, byMenu);
    FormFixture f;
    fill(f.module->targets, 25);
    MessageScript messages;
    messages.answer(MessageAnswer::Ok);
    if (byMenu)
        f.form->mnuTargetsItemAddTargets->trigger();
    else
        QTest::mouseClick(f.form->Command3, Qt::LeftButton);
    QCOMPARE(messages.texts(), QStringList{TooMany});
    QCOMPARE(messages.shown().first().icon, MessageIcon::Warning);
    QVERIFY(!openInstance<frmAddTarget>());
    QCOMPARE(f.module->targets.count(), 25);
}

void TestTargetDialogs::addCommandsOpenOneDialog() {
    // Well past four targets the menu still opens the dialog, and asking again brings up the same one.
    FormFixture f;
    fill(f.module->targets, 24);
    f.form->mnuTargetsItemAddTargets->trigger();
    QPointer<frmAddTarget> add = openInstance<frmAddTarget>();
    QVERIFY(add);
    QTest::keyClicks(add->Text1, QStringLiteral("Kept"));
    QTest::mouseClick(f.form->Command3, Qt::LeftButton);
    f.form->mnuTargetsItemAddTargets->trigger();
    QCOMPARE(openInstance<frmAddTarget>(), add.data());
    QCOMPARE(add->Text1->text(), QStringLiteral("Kept"));
    int open = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        open += qobject_cast<frmAddTarget*>(w) && w->isVisible();
    QCOMPARE(open, 1);
}

void TestTargetDialogs::browserFollowsItsName_data() {
    QTest::addColumn<int>("removeAt");
    QTest::addColumn<int>("slotWritten");
    QTest::newRow("a name before it removed") << 0 << 2;
    QTest::newRow("the name just before it removed") << 2 << 2;
    QTest::newRow("the new name itself removed") << 3 << -1;
}

void TestTargetDialogs::browserFollowsItsName() {
    QFETCH(int, removeAt);
    QFETCH(int, slotWritten);
    FormFixture f;
    Pictures p;
    TargetTable& targets = f.module->targets;
    fill(targets, 3);
    frmBrowse* browser = addName(f.form, QStringLiteral("Cats"));
    QVERIFY(browser);
    QCOMPARE(browser->Dir1->setPath(p.cats), FolderOpen::Ok);

    // While the Browser is open the user removes a target in the main window.
    clickTarget(f.form, removeAt);
    QTest::mouseClick(f.form->Command2, Qt::LeftButton);
    QCOMPARE(targets.count(), 3);
    std::array<FolderSlot, MaxTargets> before;
    for (int k = 0; k < MaxTargets; ++k)
        before[k] = targets.slot(k);

    click(browser->Command1);
    for (int k = 0; k < MaxTargets; ++k)
        QCOMPARE(targets.slot(k), k == slotWritten ? FolderSlot(p.cats) : before[k]);
    if (slotWritten >= 0)
        QCOMPARE(targets.name(slotWritten), QStringLiteral("Cats"));
}

void TestTargetDialogs::openBrowserBelongsToTheLatestName() {
    FormFixture f;
    Pictures p;
    TargetTable& targets = f.module->targets;
    frmBrowse* browser = addName(f.form, QStringLiteral("Cats"));
    QVERIFY(browser);
    QCOMPARE(browser->Dir1->setPath(p.dogs), FolderOpen::Ok);
    // A second name while the Browser is still open: the same Browser, on the folder it showed.
    QCOMPARE(addName(f.form, QStringLiteral("Dogs")), browser);
    QCOMPARE(browser->Dir1->Path(), p.dogs);
    click(browser->Command1);
    QCOMPARE(names(targets), (QStringList{QStringLiteral("Cats"), QStringLiteral("Dogs")}));
    QCOMPARE(targets.slot(0), FolderSlot());
    QCOMPARE(targets.slot(1), FolderSlot(p.dogs));
}

void TestTargetDialogs::browsersOpenTheDrivePicked_data() {
    QTest::addColumn<bool>("forEdit");
    QTest::addColumn<bool>("ready");
    QTest::newRow("add flow, ready drive") << false << true;
    QTest::newRow("add flow, drive not ready") << false << false;
    QTest::newRow("edit flow, ready drive") << true << true;
    QTest::newRow("edit flow, drive not ready") << true << false;
}

void TestTargetDialogs::browsersOpenTheDrivePicked() {
    QFETCH(bool, forEdit);
    QFETCH(bool, ready);
    FormFixture f;
    Pictures p;
    fill(f.module->targets, 1);
    // A drive whose root is PICS; the drive list reads the drives when its Browser is created.
    setTestDrive(p.pics, ready);
    const auto forget = qScopeGuard([] { clearTestDrives(); });
    DriveList* drives = nullptr;
    DirList* folders = nullptr;
    if (forEdit) {
        frmEditTarget* edit = openEdit(f.form, 0);
        QVERIFY(edit);
        click(edit->Command3);
        QVERIFY(openInstance<frmBrowseEdit>());
        drives = openInstance<frmBrowseEdit>()->Drive1;
        folders = openInstance<frmBrowseEdit>()->Dir1;
    } else {
        frmBrowse* browser = addName(f.form, QStringLiteral("Cats"));
        QVERIFY(browser);
        drives = browser->Drive1;
        folders = browser->Dir1;
    }
    // Each Browser starts on the drive and folder the process is on.
    QCOMPARE(drives->Drive(), driveOf(currentFolder()));
    const QString before = folders->Path();

    MessageScript messages;
    messages.answer(MessageAnswer::Cancel);
    QVERIFY(drives->setDrive(p.pics));
    if (ready) {
        QCOMPARE(folders->Path(), p.pics);
        QCOMPARE(messages.texts(), QStringList{});
    } else {
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Drive not ready!")});
        QCOMPARE(messages.shown().first().buttons, MessageButtons::RetryCancel);
        QCOMPARE(folders->Path(), before);
        QCOMPARE(drives->Drive(), p.pics);
    }
}

void TestTargetDialogs::unstorableNameIsRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("double quote") << QStringLiteral("Say \"cheese\"");
    QTest::newRow("line feed") << QStringLiteral("two\nlines");
    QTest::newRow("carriage return") << QStringLiteral("two\rlines");
}

void TestTargetDialogs::unstorableNameIsRefused() {
    QFETCH(QString, name);
    FormFixture f;
    QTest::mouseClick(f.form->Command3, Qt::LeftButton);
    QPointer<frmAddTarget> add = openInstance<frmAddTarget>();
    QVERIFY(add);
    // Pasted text can carry any character; setText stands in for the paste.
    add->Text1->setText(name);
    MessageScript messages;
    messages.answer(MessageAnswer::Ok);
    click(add->Command1);
    QCOMPARE(messages.texts(), QStringList{Unstorable});
    QCOMPARE(messages.shown().first().icon, MessageIcon::Warning);
    flushDeletes();
    QVERIFY(add);
    QVERIFY(add->isVisible());
    QCOMPARE(f.module->targets.count(), 0);
    QVERIFY(!openInstance<frmBrowse>());
}

void TestTargetDialogs::unstorableFolderIsRefusedByTheBrowser() {
    FormFixture f;
    Pictures p;
    const QString odd = p.pics + QStringLiteral("/say \"cheese\"");
    QVERIFY(QDir().mkpath(odd));
    QPointer<frmBrowse> browser = addName(f.form, QStringLiteral("Cats"));
    QVERIFY(browser);
    QCOMPARE(browser->Dir1->setPath(odd), FolderOpen::Ok);
    MessageScript messages;
    messages.answer(MessageAnswer::Ok);
    click(browser->Command1);
    QCOMPARE(messages.texts(), QStringList{Unstorable});
    flushDeletes();
    QVERIFY(browser);
    QVERIFY(browser->isVisible());
    QCOMPARE(f.module->targets.slot(0), FolderSlot());
    // The user picks another folder and OK then goes through.
    QCOMPARE(browser->Dir1->setPath(p.cats), FolderOpen::Ok);
    click(browser->Command1);
    QCOMPARE(f.module->targets.slot(0), FolderSlot(p.cats));
}

void TestTargetDialogs::editDialogLayout() {
    FormFixture f;
    fill(f.module->targets, 1);
    frmEditTarget* edit = openEdit(f.form, 0);
    QVERIFY(edit);
    QVERIFY(QTest::qWaitForWindowExposed(edit));
    QCOMPARE(edit->windowTitle(), QStringLiteral("Edit Target"));
    QCOMPARE(edit->size(), twipsSize(5070, 1110));
    QCOMPARE(edit->Label1->text(), QStringLiteral("Target Name:"));
    QCOMPARE(edit->Label2->text(), QStringLiteral("Target Dir:"));
    QCOMPARE(edit->Label2->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(edit->Text2->geometry(), twipsRect(1125, 630, 2220, 330));
    QCOMPARE(edit->Command1->text(), QStringLiteral("OK"));
    QVERIFY(edit->Command1->isDefault());
    QCOMPARE(edit->Command2->text(), QStringLiteral("Cancel"));
    QCOMPARE(edit->Command3->text(), QStringLiteral("Browse"));
    QCOMPARE(edit->Command3->geometry(), twipsRect(3420, 630, 735, 330));
    // Focus order: name box, folder box, Cancel, OK, Browse.
    QCOMPARE(nextTabStop(edit->Text1), edit->Text2);
    QCOMPARE(nextTabStop(edit->Text2), edit->Command2);
    QCOMPARE(nextTabStop(edit->Command2), edit->Command1);
    QCOMPARE(nextTabStop(edit->Command1), edit->Command3);
}

void TestTargetDialogs::controlsInPlace_data() {
    // Each control's box in twips; an empty control name stands for the window itself (its client size and
    // screen position). `bold`: 1 bold, 0 regular, -1 not checked.
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<int>("bold");
    const auto row = [](const char* dialog, const char* control, int x, int y, int w, int h, int bold = -1) {
        QTest::addRow("%s %s", dialog, *control ? control : "window")
            << QString::fromLatin1(dialog) << QString::fromLatin1(control) << QRect(x, y, w, h) << bold;
    };
    row("frmAddTarget", "", 4170, 4935, 4410, 960);
    row("frmAddTarget", "Label1", 45, 45, 3435, 420, 1);
    row("frmAddTarget", "Text1", 45, 540, 2625, 330);
    row("frmAddTarget", "Command1", 3510, 90, 825, 375);
    row("frmAddTarget", "Command2", 3510, 540, 825, 375);
    for (const char* browser : {"frmBrowse", "frmBrowseEdit"}) {
        row(browser, "", 5550, 3555, 2055, 3780);
        row(browser, "Label1", 120, 120, 1815, 255, 1);
        row(browser, "Drive1", 0, 360, 2055, 315);
        row(browser, "Dir1", 0, 720, 2055, 2565);
        row(browser, "Command1", 120, 3360, 735, 375);
        row(browser, "Command2", 1200, 3360, 735, 375);
    }
    row("frmEditTarget", "", 3945, 4935, 5070, 1110);
    row("frmEditTarget", "Label1", 45, 225, 1005, 330, 0);
    row("frmEditTarget", "Text1", 1125, 180, 2220, 330);
    row("frmEditTarget", "Label2", 180, 675, 870, 330, 0);
    row("frmEditTarget", "Text2", 1125, 630, 2220, 330);
    row("frmEditTarget", "Command1", 4230, 180, 735, 330);
    row("frmEditTarget", "Command2", 4230, 630, 735, 330);
    row("frmEditTarget", "Command3", 3420, 630, 735, 330);
}

void TestTargetDialogs::controlsInPlace() {
    QFETCH(QString, dialog);
    QFETCH(QString, control);
    QFETCH(QRect, box);
    QFETCH(int, bold);
    FormFixture f;
    fill(f.module->targets, 1);
    QWidget* window = openDialog(f.form, dialog);
    QVERIFY(window);
    QCOMPARE(window->objectName(), dialog);
    if (control.isEmpty()) {
        QCOMPARE(window->size(), twipsSize(box.width(), box.height()));
        QCOMPARE(window->pos(), twipsPoint(box.x(), box.y()));
        return;
    }
    auto* widget = window->findChild<QWidget*>(control);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget(), window);
    QCOMPARE(widget->geometry(), twipsRect(box.x(), box.y(), box.width(), box.height()));
    if (bold >= 0)
        QCOMPARE(widget->font().bold(), bool(bold));
    if (qobject_cast<QPushButton*>(widget) || qobject_cast<QLineEdit*>(widget)) {
        QCOMPARE(widget->palette().color(QPalette::Button), DialogControls);
        QCOMPARE(widget->palette().color(QPalette::Base), DialogControls);
    }
}

void TestTargetDialogs::labelsShowTheirWholeText() {
    FormFixture f;
    fill(f.module->targets, 1);
    QTest::mouseClick(f.form->Command3, Qt::LeftButton);
    QCOMPARE(clippedLabels(openInstance<frmAddTarget>()), QStringList{});
    QVERIFY(addName(f.form, QString()));
    QCOMPARE(clippedLabels(openInstance<frmBrowse>()), QStringList{});
    frmEditTarget* edit = openEdit(f.form, 0);
    QVERIFY(edit);
    QCOMPARE(clippedLabels(edit), QStringList{});
}

void TestTargetDialogs::editSecondTarget() {
    FormFixture f;
    TargetTable& targets = f.module->targets;
    fill(targets, 3);
    frmEditTarget* edit = openEdit(f.form, 1);
    QVERIFY(edit);
    QCOMPARE(edit->Text1->text(), QStringLiteral("T1"));
    QCOMPARE(edit->Text2->text(), QStringLiteral("/folders/1"));
    edit->Text1->clear();
    QTest::keyClicks(edit->Text1, QStringLiteral("Dogs"));
    edit->Text2->clear();
    QTest::keyClicks(edit->Text2, QStringLiteral("/pics/DOGS"));
    QTest::keyClick(edit->Text2, Qt::Key_Return);
    flushDeletes();
    QVERIFY(!openInstance<frmEditTarget>());
    QCOMPARE(names(targets), (QStringList{QStringLiteral("T0"), QStringLiteral("Dogs"), QStringLiteral("T2")}));
    QCOMPARE(f.form->List1->model()->index(1, 0).data().toString(), QStringLiteral("Dogs"));
    QCOMPARE(targets.slot(1), FolderSlot(QStringLiteral("/pics/DOGS")));
    QCOMPARE(targets.slot(0), FolderSlot(QStringLiteral("/folders/0")));
    QCOMPARE(targets.slot(2), FolderSlot(QStringLiteral("/folders/2")));
}

void TestTargetDialogs::editAnyPosition() {
    FormFixture f;
    TargetTable& targets = f.module->targets;
    fill(targets, 25);
    for (int position : {7, 24}) {
        frmEditTarget* edit = openEdit(f.form, position);
        QVERIFY(edit);
        QCOMPARE(edit->Text2->text(), QStringLiteral("/folders/") + QString::number(position));
        edit->Text2->setText(QStringLiteral("/edited"));
        click(edit->Command1);
        flushDeletes();
        QCOMPARE(targets.slot(position), FolderSlot(QStringLiteral("/edited")));
    }
    // An unset slot shows as an empty folder box.
    targets.setSlot(3, FolderSlot());
    frmEditTarget* edit = openEdit(f.form, 3);
    QVERIFY(edit);
    QCOMPARE(edit->Text2->text(), QString());
}

void TestTargetDialogs::clearingTheFolderStoresEmptyText() {
    FormFixture f;
    TargetTable& targets = f.module->targets;
    fill(targets, 2);
    frmEditTarget* edit = openEdit(f.form, 1);
    QVERIFY(edit);
    edit->Text2->selectAll();
    QTest::keyClick(edit->Text2, Qt::Key_Delete);
    click(edit->Command1);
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

void TestTargetDialogs::editWithoutSelectionWarns() {
    QFETCH(bool, byMenu);
    QFETCH(int, targets);
    FormFixture f;
    fill(f.module->targets, targets);
    MessageScript messages;
    messages.answer(MessageAnswer::Ok);
    if (byMenu)
        f.form->mnuTargetItemEdit->trigger();
    else
        QTest::mouseClick(f.form->Command1, Qt::LeftButton);
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("No Target Selected")});
    QCOMPARE(messages.shown().first().icon, MessageIcon::Warning);
    QVERIFY(!openInstance<frmEditTarget>());
}

void TestTargetDialogs::editActsOnTheTargetSelectedAtOk() {
    FormFixture f;
    TargetTable& targets = f.module->targets;
    fill(targets, 3);
    frmEditTarget* edit = openEdit(f.form, 0);
    QVERIFY(edit);
    QCOMPARE(edit->Text1->text(), QStringLiteral("T0"));
    clickTarget(f.form, 2);
    // The dialog does not re-read: it still shows what it read at opening.
    QCOMPARE(edit->Text1->text(), QStringLiteral("T0"));
    click(edit->Command1);
    QCOMPARE(names(targets), (QStringList{QStringLiteral("T0"), QStringLiteral("T1"), QStringLiteral("T0")}));
    QCOMPARE(targets.slot(2), FolderSlot(QStringLiteral("/folders/0")));
    QCOMPARE(targets.slot(0), FolderSlot(QStringLiteral("/folders/0")));
}

void TestTargetDialogs::editWithSelectionClearedChangesNothing() {
    FormFixture f;
    TargetTable& targets = f.module->targets;
    fill(targets, 2);
    QPointer<frmEditTarget> edit = openEdit(f.form, 1);
    QVERIFY(edit);
    edit->Text1->setText(QStringLiteral("Changed"));
    // The selected target is removed by the menu, which leaves nothing selected.
    f.form->mnuTargetsItemDeleteTarget->trigger();
    QCOMPARE(targets.selected(), -1);
    click(edit->Command1);
    flushDeletes();
    QVERIFY(!edit);
    QCOMPARE(names(targets), QStringList{QStringLiteral("T0")});
    QCOMPARE(targets.slot(0), FolderSlot(QStringLiteral("/folders/0")));
    QCOMPARE(targets.slot(1), FolderSlot());
}

void TestTargetDialogs::editOpenTwiceKeepsItsText() {
    FormFixture f;
    fill(f.module->targets, 2);
    frmEditTarget* edit = openEdit(f.form, 0);
    QVERIFY(edit);
    edit->Text1->setText(QStringLiteral("typed"));
    clickTarget(f.form, 1);
    f.form->mnuTargetItemEdit->trigger();
    QCOMPARE(openInstance<frmEditTarget>(), edit);
    QCOMPARE(edit->Text1->text(), QStringLiteral("typed"));
}

void TestTargetDialogs::browseTakesTheOpenedFolder() {
    FormFixture f;
    Pictures p;
    TargetTable& targets = f.module->targets;
    fill(targets, 2);
    frmEditTarget* edit = openEdit(f.form, 1);
    QVERIFY(edit);
    click(edit->Command3);
    frmBrowseEdit* browser = openInstance<frmBrowseEdit>();
    QVERIFY(browser);
    QCOMPARE(browser->Dir1->setPath(p.pics), FolderOpen::Ok);
    // A highlighted but unopened subfolder is not what this Browser takes.
    QVERIFY(clickFolderEntry(browser->Dir1, entryOf(browser->Dir1, p.cats)));
    QTest::keyClick(browser->Command1, Qt::Key_Return);
    flushDeletes();
    QVERIFY(!openInstance<frmBrowseEdit>());
    QCOMPARE(edit->Text2->text(), p.pics);
    QCOMPARE(targets.slot(1), FolderSlot(QStringLiteral("/folders/1")));
    click(edit->Command1);
    QCOMPARE(targets.slot(1), FolderSlot(p.pics));
}

void TestTargetDialogs::browseEditAfterEditClosed() {
    FormFixture f;
    Pictures p;
    TargetTable& targets = f.module->targets;
    fill(targets, 1);
    QPointer<frmEditTarget> edit = openEdit(f.form, 0);
    QVERIFY(edit);
    click(edit->Command3);
    QPointer<frmBrowseEdit> browser = openInstance<frmBrowseEdit>();
    QVERIFY(browser);
    click(edit->Command2);
    flushDeletes();
    QVERIFY(!edit);
    // The Browser stays open without its Edit Target dialog; OK then only closes it.
    QVERIFY(browser);
    QCOMPARE(browser->Dir1->setPath(p.cats), FolderOpen::Ok);
    click(browser->Command1);
    flushDeletes();
    QVERIFY(!browser);
    QCOMPARE(targets.slot(0), FolderSlot(QStringLiteral("/folders/0")));
    QCOMPARE(targets.name(0), QStringLiteral("T0"));
}

void TestTargetDialogs::editCancelAndEscChangeNothing_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("Cancel") << 0;
    QTest::newRow("close control") << 1;
    QTest::newRow("Browser's Cancel, then the dialog's") << 2;
}

void TestTargetDialogs::editCancelAndEscChangeNothing() {
    QFETCH(int, how);
    FormFixture f;
    Pictures p;
    TargetTable& targets = f.module->targets;
    fill(targets, 1);
    QPointer<frmEditTarget> edit = openEdit(f.form, 0);
    QVERIFY(edit);
    edit->Text1->setText(QStringLiteral("Changed"));
    edit->Text2->setText(QStringLiteral("/changed"));
    // Esc is not bound to Cancel: the dialog stays with its text.
    QTest::keyClick(edit->Text1, Qt::Key_Escape);
    flushDeletes();
    QVERIFY(edit);
    QCOMPARE(edit->Text1->text(), QStringLiteral("Changed"));
    if (how == 2) {
        click(edit->Command3);
        frmBrowseEdit* browser = openInstance<frmBrowseEdit>();
        QVERIFY(browser);
        QCOMPARE(browser->Dir1->setPath(p.cats), FolderOpen::Ok);
        QTest::keyClick(browser->Dir1, Qt::Key_Escape);
        flushDeletes();
        QVERIFY(!openInstance<frmBrowseEdit>());
        QCOMPARE(edit->Text2->text(), QStringLiteral("/changed"));
    }
    if (how == 1)
        edit->close();
    else
        click(edit->Command2);
    flushDeletes();
    QVERIFY(!edit);
    QCOMPARE(targets.name(0), QStringLiteral("T0"));
    QCOMPARE(targets.slot(0), FolderSlot(QStringLiteral("/folders/0")));
}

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
    FormFixture f;
    TargetTable& targets = f.module->targets;
    fill(targets, 1);
    QPointer<frmEditTarget> edit = openEdit(f.form, 0);
    QVERIFY(edit);
    edit->Text1->setText(name);
    edit->Text2->setText(folder);
    MessageScript messages;
    messages.answer(MessageAnswer::Ok);
    click(edit->Command1);
    QCOMPARE(messages.texts(), QStringList{Unstorable});
    flushDeletes();
    QVERIFY(edit);
    QVERIFY(edit->isVisible());
    QCOMPARE(targets.name(0), QStringLiteral("T0"));
    QCOMPARE(targets.slot(0), FolderSlot(QStringLiteral("/folders/0")));
}

void TestTargetDialogs::roundTripThroughTheTargetsFile() {
    QTemporaryDir program;
    Pictures p;
    const QStringList added{QStringLiteral("Cats"), QStringLiteral("Dogs"), QStringLiteral("All")};
    const QStringList folders{p.cats, p.dogs, p.pics};
    {
        FormFixture f(program.path());
        for (int i = 0; i < 3; ++i)
            QVERIFY(addTarget(f.form, added[i], folders[i]));
        f.form->mnuFileItemExit->trigger();
        QTRY_VERIFY(f.form.isNull());
    }
    FormFixture again(program.path());
    QCOMPARE(names(again.module->targets), added);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(again.module->targets.slot(i), FolderSlot(folders[i]));
}

void TestTargetDialogs::okAfterTheMainWindowClosed_data() {
    QTest::addColumn<QString>("dialog");
    QTest::newRow("Add Target") << QStringLiteral("frmAddTarget");
    QTest::newRow("Browser") << QStringLiteral("frmBrowse");
    QTest::newRow("Edit Target") << QStringLiteral("frmEditTarget");
    QTest::newRow("Browser for editing") << QStringLiteral("frmBrowseEdit");
}

void TestTargetDialogs::okAfterTheMainWindowClosed() {
    QFETCH(QString, dialog);
    FormFixture f;
    Pictures p;
    TargetTable& targets = f.module->targets;
    fill(targets, 2);

    QPointer<QWidget> window;
    QPushButton* ok = nullptr;
    if (dialog == u"frmAddTarget") {
        QTest::mouseClick(f.form->Command3, Qt::LeftButton);
        window = openInstance<frmAddTarget>();
        QTest::keyClicks(openInstance<frmAddTarget>()->Text1, QStringLiteral("Late"));
        ok = openInstance<frmAddTarget>()->Command1;
    } else if (dialog == u"frmBrowse") {
        frmBrowse* browser = addName(f.form, QStringLiteral("Late"));
        QVERIFY(browser);
        QCOMPARE(browser->Dir1->setPath(p.cats), FolderOpen::Ok);
        window = browser;
        ok = browser->Command1;
    } else {
        frmEditTarget* edit = openEdit(f.form, 1);
        QVERIFY(edit);
        edit->Text1->setText(QStringLiteral("Late"));
        window = edit;
        ok = edit->Command1;
        if (dialog == u"frmBrowseEdit") {
            click(edit->Command3);
            window = openInstance<frmBrowseEdit>();
            ok = openInstance<frmBrowseEdit>()->Command1;
        }
    }
    QVERIFY(window);
    const QStringList namesBefore = names(targets);
    std::array<FolderSlot, MaxTargets> slotsBefore;
    for (int k = 0; k < MaxTargets; ++k)
        slotsBefore[k] = targets.slot(k);

    QVERIFY(f.closeForm());
    QVERIFY(window);
    QVERIFY(window->isVisible());
    click(ok);
    flushDeletes();
    QVERIFY(!window);
    QCOMPARE(names(targets), namesBefore);
    for (int k = 0; k < MaxTargets; ++k)
        QCOMPARE(targets.slot(k), slotsBefore[k]);
}

QTEST_MAIN(TestTargetDialogs)
#include "tst_target_dialogs.moc"
