// A target folder made on the spot: the folder pickers' New Folder button and its name dialog, and
// Targets › New Target from Folder, driven through the real windows on folders made for each test.

#include "dialogs/add_target_dialog.h"
#include "dialogs/edit_target_dialog.h"
#include "dialogs/folder_picker_dialog.h"
#include "dialogs/new_folder_dialog.h"
#include "dialogs/target_dialog_fixture.h"
#include "filesystem/paths.h"
#include "main_window/folder_list.h"
#include "platform/geometry.h"
#include "registry/program_state.h"
#include "support/main_window_fixture.h"
#include "support/message_script.h"
#include "support/widgets.h"
#include "support/window_checks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using target_dialogs::addName;
using target_dialogs::click;
using target_dialogs::fill;
using target_dialogs::TooMany;

namespace {
/// Folders to browse: PICS with the subfolders CATS and DOGS, and a file notes.txt in PICS.
struct Pictures : target_dialogs::Pictures {
    // The base class has run by now, so PICS exists and pics is set when the file is created in
    // it.
    Pictures() {
        QFile notes(pics + QStringLiteral("/notes.txt"));
        // Opening for writing creates the file. It stays empty, and QFile closes it when the
        // constructor ends.
        notes.open(QIODevice::WriteOnly);
    }
};

/// Types a name into a box: key by key where the keys are on a US keyboard, else as an input method commits it.
void typeName(QLineEdit* box, const QString& name) {
    // A failed QVERIFY returns from this helper and not from the test that called it, so the
    // caller runs on with the failure recorded.
    QVERIFY(box);
    // A single character at 0x80 or above sends the whole name through insert(): "Vögel 2026"
    // holds ö, U+00F6, while "BIRDS" goes key by key. Both ways replace a selection and write at
    // the cursor.
    bool ascii = true;
    for (const QChar c : name)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        QTest::keyClicks(box, name);
    else
        box->insert(name);
}

/// Everything in `folder`, hidden entries included.
QStringList entries(const QString& folder) {
    // QDir sorts by name unless told otherwise, so two calls on an unchanged folder give equal
    // lists; the before-and-after comparisons rest on that. System adds entries such as broken
    // links, and a folder that cannot be read gives an empty list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Asks the OS with the raw bytes, because Qt would encode a QString path again on its way there
// and could miss a name that is not UTF-8. stat() follows symbolic links, and a failure of
// whatever kind counts as no folder.
bool isFolder(const QByteArray& path) {
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

/// Folders whose names are not UTF-8, removed by their bytes when the test ends: QTemporaryDir removes through
/// names that do not give those bytes back, and would leave them behind.
struct BytesFolders {
    // Filled in the order the folders are made, a parent before what lies in it; the destructor
    // relies on this.
    QList<QByteArray> made;
    // Goes backwards because rmdir() takes only empty folders: with {parent, made}, made goes
    // first and leaves parent empty. Errors are ignored, so a folder that a failed test did not
    // get to make does no harm.
    ~BytesFolders() {
        for (auto folder = made.crbegin(); folder != made.crend(); ++folder)
            ::rmdir(folder->constData());
    }
};

/// The OS's words for an errno value, as the program shows them.
QString osWords(int error) {
    // Built from errno and not written out, so the expected text follows the locale the test runs
    // in. strerror() answers in the local 8-bit encoding, hence the conversion.
    return QString::fromLocal8Bit(std::strerror(error));
}

/// One of the three folder pickers, opened the way the user opens it.
FolderPickerDialog* openPicker(MainWindow* mainWindow, const QString& picker) {
    // This way has a side effect: Birds is in the target table as soon as the picker opens, before
    // a folder is chosen. After fill(targets, 2) it is target 2. addName() flushes the closed
    // dialogs itself.
    if (picker == u"newTargetFolderPicker")
        return addName(mainWindow, QStringLiteral("Birds"));
    flushDeletes();
    if (picker == u"editTargetFolderPicker") {
        // Edit Target works on the selected target, so the first row is clicked before the button.
        // The caller must have filled the table, or there is no row to hit.
        const QModelIndex first = targetList(mainWindow)->model()->index(0, 0);
        // visualRect() answers in viewport coordinates, so the click goes to the viewport and not
        // to the list around it.
        QTest::mouseClick(targetList(mainWindow)->viewport(), Qt::LeftButton, {},
                          targetList(mainWindow)->visualRect(first).center());
        QTest::mouseClick(editTargetButton(mainWindow), Qt::LeftButton);
        EditTargetDialog* edit = openWindow<EditTargetDialog>("editTargetDialog");
        if (!edit)
            return nullptr;
        QTest::mouseClick(browseButton(edit), Qt::LeftButton);
    } else {
        // Here the order is turned round: the picker comes first, and the dialog with the name
        // follows once a folder is taken.
        widget<QAction>(mainWindow, "newTargetFromFolderAction")->trigger();
    }
    // The temporary made by toLatin1() lives until the end of this statement, so the pointer holds
    // for the whole call.
    return openWindow<FolderPickerDialog>(picker.toLatin1().constData());
}

/// New Folder pressed in the picker: the name dialog it opens, or null.
NewFolderDialog* askNewFolder(FolderPickerDialog* picker, bool byKeys = false) {
    if (!picker)
        return nullptr;
    if (byKeys) {
        // The keys act in the picker's window while it is the active one, from whichever control has the focus.
        // Waited for as the application sees it: the picker, a transient child of the main window, counts as
        // active for qWaitForWindowActive() while its owner still has the focus.
        picker->activateWindow();
        // Gives up after qWaitFor()'s default time and returns null, which the caller's QVERIFY
        // then reports.
        if (!QTest::qWaitFor([picker] { return QApplication::activeWindow() == picker; }))
            return nullptr;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    } else {
        QTest::mouseClick(widget<QPushButton>(picker, "newFolderButton"), Qt::LeftButton);
    }
    return openWindow<NewFolderDialog>("newFolderDialog");
}

/// The fields of the targets file's record, without their quotes.
QStringList savedFields(const QString& file) {
    QFile f(file);
    // A file that cannot be read gives no fields, which the caller's check of the field count
    // turns into a failure.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString record = QString::fromUtf8(f.readAll());
    // Without this the last field would end in the line break, not in its quote, and would keep
    // both quotes.
    record.chop(2); // CR LF
    // A plain split, which holds for fields without a comma: "a,b" in quotes would come out as two
    // fields.
    QStringList fields = record.split(u',');
    // Quotes go only as a pair: "T0" with its quotes has 4 characters, and mid(1, 2) leaves T0.
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    for (QString& field : fields)
        if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"'))
            field = field.mid(1, field.size() - 2);
    return fields;
}
} // namespace

// Each test builds its own main window on its stack and reads the outcome from the target table in
// the fixture's state, from the disk or from the saved targets file. A function with a _data
// partner runs once for each row.
class TestNewFolder : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls a slot of this name after each test function and each data row, also after a
    // failed one.
    void cleanup();

    void buttonLeavesThePickerAsItWas();
    void newFolderIsMadeOpenedAndChosen_data();
    void newFolderIsMadeOpenedAndChosen();
    void nameThatCannotBeMadeIsSaid_data();
    void nameThatCannotBeMadeIsSaid();
    void cancelMakesNothing_data();
    void cancelMakesNothing();
    void newFolderUnderANameThatIsNotUtf8();

    void newTargetFromFolder_data();
    void newTargetFromFolder();
    void newTargetFromFolderNotUtf8();
    void newTargetFromFolderWhenAllAreTaken();
    void keyFollowsTheTargetsAddedMeanwhile();
};

// The test's own fixture is out of scope by now, so what is still found here has outlived it. Such
// a dialog would be found by its name in the next test and taken for the new one.
void TestNewFolder::cleanup() {
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
    // Closing leaves the dialogs waiting for deletion; they must be deleted before the checks look
    // for them.
    flushDeletes();
    QVERIFY(!openWindow<NewFolderDialog>("newFolderDialog"));
    QVERIFY(!openWindow<FolderPickerDialog>("newTargetFromFolderPicker"));
    QVERIFY(!openWindow<AddTargetDialog>("newTargetFromFolderDialog"));
}

// Checks the picker with the New Folder button in it against the size and places it is described
// with, and that the button changes neither what Tab reaches nor what Return presses.
void TestNewFolder::buttonLeavesThePickerAsItWas() {
    MainWindowFixture f;
    FolderPickerDialog* picker = openPicker(f.mainWindow, QStringLiteral("newTargetFolderPicker"));
    QVERIFY(picker);
    // Sizes and places are read after the window is on the screen, when its layout is settled.
    QVERIFY(QTest::qWaitForWindowExposed(picker));
    // At 15 twips to the pixel this is 137 x 252 pixels.
    QCOMPARE(picker->size(), twipsSize(2055, 3780));
    auto* newFolder = widget<QPushButton>(picker, "newFolderButton");
    QVERIFY(newFolder);
    QVERIFY(newFolder->isVisible());
    QVERIFY(!newFolder->icon().isNull());
    // True only if the whole button lies inside the picker, so it is not cut off at an edge.
    QVERIFY(picker->rect().contains(newFolder->geometry()));
    // Every described control keeps its place, and none is covered by the button.
    const QList<QPair<QWidget*, QRect>> described{
        {driveFolderHeading(picker), twipsRect(120, 120, 1815, 255)},
        {driveList(picker), twipsRect(0, 360, 2055, 315)},
        {folderList(picker), twipsRect(0, 720, 2055, 2565)},
        {okButton(picker), twipsRect(120, 3360, 735, 375)},
        {cancelButton(picker), twipsRect(1200, 3360, 735, 375)},
    };
    // Boxes that touch without sharing a pixel do not intersect, so the button may stand right
    // beside a control.
    for (const auto& [control, place] : described) {
        QCOMPARE(control->geometry(), place);
        QVERIFY2(!control->geometry().intersects(newFolder->geometry()), qPrintable(control->objectName()));
    }
    // The focus order stays directory list, drive list, OK, Cancel: the button is reached by its keys.
    QVERIFY(!(newFolder->focusPolicy() & Qt::TabFocus));
    // Return presses the default button, so OK has to stay the default. With autoDefault, New
    // Folder would take that part over whenever it had the focus.
    QVERIFY(okButton(picker)->isDefault());
    QVERIFY(!newFolder->isDefault() && !newFolder->autoDefault());
}

void TestNewFolder::newFolderIsMadeOpenedAndChosen_data() {
    // Both the object name of the picker and the choice openPicker() makes from it.
    QTest::addColumn<QString>("picker");
    QTest::addColumn<bool>("byKeys");
    QTest::addColumn<QString>("name");
    QTest::newRow("add flow, button") << QStringLiteral("newTargetFolderPicker") << false << QStringLiteral("BIRDS");
    QTest::newRow("add flow, keys") << QStringLiteral("newTargetFolderPicker") << true << QStringLiteral("Vögel 2026");
    // A name with a leading dot is hidden on Unix; the new folder must still be opened and be the
    // current entry of the list.
    QTest::newRow("edit flow") << QStringLiteral("editTargetFolderPicker") << false << QStringLiteral(".hidden");
    QTest::newRow("new target from folder")
        << QStringLiteral("newTargetFromFolderPicker") << false << QStringLiteral("BIRDS");
}

// Makes a folder through the name dialog, checks that it is on the disk, opened and highlighted,
// then presses the picker's OK and follows the folder to where that flow puts it.
void TestNewFolder::newFolderIsMadeOpenedAndChosen() {
    QFETCH(QString, picker);
    QFETCH(bool, byKeys);
    QFETCH(QString, name);
    MainWindowFixture f;
    Pictures p;
    // The edit flow needs T0 to click on, and the add flow's new target becomes number 2.
    fill(f.state->targets, 2);
    FolderPickerDialog* dialog = openPicker(f.mainWindow, picker);
    QVERIFY(dialog);
    QCOMPARE(folderList(dialog)->setPath(p.pics), FolderOpen::Ok);

    NewFolderDialog* ask = askNewFolder(dialog, byKeys);
    QVERIFY(ask);
    // A window of its own over the picker, blocking the picker only.
    QVERIFY(ask->isWindow());
    QCOMPARE(ask->parentWidget(), dialog);
    QCOMPARE(ask->windowModality(), Qt::WindowModal);
    QCOMPARE(ask->windowTitle(), QStringLiteral("New Folder"));
    QVERIFY(QTest::qWaitForWindowExposed(ask));
    // The focus arrives with the window's activation, some time after the dialog is shown, so this
    // check waits for it.
    QTRY_COMPARE(QApplication::focusWidget(), nameEdit(ask));
    typeName(nameEdit(ask), name);
    QTest::keyClick(nameEdit(ask), Qt::Key_Return);
    // The accepted dialog is still waiting for its deletion; without the flush the next check
    // could find it.
    flushDeletes();
    QVERIFY(!openWindow<NewFolderDialog>("newFolderDialog"));

    const QString made = p.pics + u'/' + name;
    QVERIFY(QFileInfo(made).isDir());
    // The pickers for a new target take the highlighted entry, the one of Edit Target the opened
    // folder. Both are the new folder here, so OK gives the same result whichever rule applies.
    QCOMPARE(folderList(dialog)->path(), made);
    QCOMPARE(folderList(dialog)->entryPath(folderList(dialog)->currentRow()), made);

    // OK takes it, whichever folder the picker takes.
    click(okButton(dialog));
    flushDeletes();
    if (picker == u"newTargetFolderPicker") {
        // The name comes from the Add Target dialog and not from the folder, which is why it is
        // Birds and not the name typed for the folder.
        QCOMPARE(f.state->targets.name(2), QStringLiteral("Birds"));
        QCOMPARE(f.state->targets.slot(2), FolderSlot(made));
    } else if (picker == u"editTargetFolderPicker") {
        // This picker fills the folder box of Edit Target; the table changes only at that dialog's
        // own OK.
        QCOMPARE(folderEdit(openWindow<EditTargetDialog>("editTargetDialog"))->text(), made);
    } else {
        // This flow goes on to its name dialog, which proposes the folder's name.
        AddTargetDialog* add = openWindow<AddTargetDialog>("newTargetFromFolderDialog");
        QVERIFY(add);
        QCOMPARE(nameEdit(add)->text(), name);
    }
}

// setUp is what happens to the shown folder while the name dialog is open. beforeTheOS tells a
// name refused by the program, whose message stands alone, from a failed mkdir, whose error text
// is put into a sentence with the path.
void TestNewFolder::nameThatCannotBeMadeIsSaid_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("beforeTheOS");
    const QString slash = QStringLiteral("A folder name cannot contain \"/\", which separates the folders of a path.");
    const QString dots = QStringLiteral(
        "\".\" and \"..\" stand for the folder itself and the one above it; they cannot be the name of a new folder.");
    const QString quote = QStringLiteral("A target name or folder cannot contain a double quote or a line break.");
    const QString empty = QStringLiteral("Please enter a name for the new folder.");
    QTest::newRow("a folder of that name") << QStringLiteral("CATS") << QString() << osWords(EEXIST) << false;
    // A file in the way gives the same error as a folder, since mkdir() refuses a name that is
    // taken by whatever kind of entry.
    QTest::newRow("a file of that name") << QStringLiteral("notes.txt") << QString() << osWords(EEXIST) << false;
    // CATS is there, so the OS would make KITTENS inside it without complaint; only a check before
    // the call can refuse this.
    QTest::newRow("a slash") << QStringLiteral("CATS/KITTENS") << QString() << slash << true;
    QTest::newRow("a leading slash") << QStringLiteral("/etc") << QString() << slash << true;
    QTest::newRow("dot") << QStringLiteral(".") << QString() << dots << true;
    QTest::newRow("dot dot") << QStringLiteral("..") << QString() << dots << true;
    QTest::newRow("empty") << QString() << QString() << empty << true;
    // The disk would take this name, but the fields of the targets file stand in double quotes, so
    // a target could not store it.
    QTest::newRow("a double quote") << QStringLiteral("say \"cheese\"") << QString() << quote << true;
    // Common file systems allow 255 bytes in a name, so 300 fails by the name alone.
    QTest::newRow("too long") << QString(300, u'x') << QString() << osWords(ENAMETOOLONG) << false;
    QTest::newRow("shown folder removed meanwhile")
        << QStringLiteral("BIRDS") << QStringLiteral("remove") << osWords(ENOENT) << false;
    QTest::newRow("shown folder now a file")
        << QStringLiteral("BIRDS") << QStringLiteral("file") << osWords(ENOTDIR) << false;
    QTest::newRow("no permission") << QStringLiteral("BIRDS") << QStringLiteral("read-only") << osWords(EACCES)
                                   << false;
}

void TestNewFolder::nameThatCannotBeMadeIsSaid() {
    QFETCH(QString, name);
    QFETCH(QString, setUp);
    QFETCH(QString, message);
    QFETCH(bool, beforeTheOS);
    MainWindowFixture f;
    Pictures p;
    FolderPickerDialog* picker = openPicker(f.mainWindow, QStringLiteral("newTargetFolderPicker"));
    QVERIFY(picker);
    QString shown = p.pics;
    if (!setUp.isEmpty()) {
        // A folder of its own, which is changed under the picker while the name is asked.
        shown = p.pics + QStringLiteral("/SHOWN");
        // SHOWN starts empty, so the rmdir() further down can remove it.
        QVERIFY(QDir().mkdir(shown));
    }
    QCOMPARE(folderList(picker)->setPath(shown), FolderOpen::Ok);
    NewFolderDialog* ask = askNewFolder(picker);
    QVERIFY(ask);
    if (setUp == u"read-only") {
        if (::geteuid() == 0)
            QSKIP("root writes into a read-only folder; the other rows fail a mkdir that root cannot get through");
        // Reading and entering stay allowed, so entries() still works; the missing write right
        // alone makes mkdir() fail with EACCES.
        QVERIFY(QFile::setPermissions(shown, QFile::ReadOwner | QFile::ExeOwner));
    } else if (setUp == u"remove" || setUp == u"file") {
        QVERIFY(QDir().rmdir(shown));
        if (setUp == u"file") {
            // Takes over the name of the removed folder, so that the path to the new folder leads
            // through a plain file, which gives ENOTDIR.
            QFile file(shown);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }
    // Where a folder made by mistake would show.
    const QString watched = setUp == u"read-only" ? shown : p.pics;
    // Read after the set-up, so that removing or replacing SHOWN does not count as a change made
    // by the dialog.
    const QStringList before = entries(watched);

    QTest::keyClicks(nameEdit(ask), name);
    MessageScript messages;
    // Lined up before the click, because the message comes up while the click is still being
    // handled.
    messages.answer(MessageAnswer::Ok);
    click(okButton(ask));
    // Put back before the first check that can leave the function, so a failure does not leave a
    // read-only folder behind.
    if (setUp == u"read-only")
        QFile::setPermissions(shown, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // first() needs a list that is not empty, so the number is checked before the message is read.
    QCOMPARE(messages.shown().size(), 1);
    QCOMPARE(messages.shown().first().icon, MessageIcon::Warning);
    const QString text = messages.shown().first().text;
    if (beforeTheOS) {
        QCOMPARE(text, message);
    } else {
        // For BIRDS this reads: The folder <shown>/BIRDS could not be created: <the OS's words>.
        // The full stop is added to the OS's words, which come without one.
        QCOMPARE(text, QStringLiteral("The folder ") + QDir::toNativeSeparators(shown + u'/' + name) +
                           QStringLiteral(" could not be created: ") + message + u'.');
    }
    // Nothing changed: no folder made, the name still there to be changed, the picker where it was.
    QCOMPARE(entries(watched), before);
    QVERIFY(ask->isVisible());
    QCOMPARE(nameEdit(ask)->text(), name);
    QCOMPARE(folderList(picker)->path(), shown);
}

void TestNewFolder::cancelMakesNothing_data() {
    QTest::addColumn<bool>("byEsc");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Esc") << true;
}

void TestNewFolder::cancelMakesNothing() {
    QFETCH(bool, byEsc);
    MainWindowFixture f;
    Pictures p;
    FolderPickerDialog* picker = openPicker(f.mainWindow, QStringLiteral("newTargetFolderPicker"));
    QVERIFY(picker);
    QCOMPARE(folderList(picker)->setPath(p.pics), FolderOpen::Ok);
    const QStringList before = entries(p.pics);
    // A QPointer turns null when its dialog is deleted, so the check after the flush proves that
    // the dialog is gone and not merely hidden.
    QPointer<NewFolderDialog> ask = askNewFolder(picker);
    QVERIFY(ask);
    QTest::keyClicks(nameEdit(ask), QStringLiteral("BIRDS"));
    if (byEsc)
        QTest::keyClick(nameEdit(ask), Qt::Key_Escape);
    else
        click(cancelButton(ask));
    flushDeletes();
    QVERIFY(!ask);
    QCOMPARE(entries(p.pics), before);
    QVERIFY(picker->isVisible());
    QCOMPARE(folderList(picker)->path(), p.pics);
}

void TestNewFolder::newFolderUnderANameThatIsNotUtf8() {
    MainWindowFixture f;
    Pictures p;
    // "café" in Latin-1: the parent's name is not UTF-8, the new folder's name typed by the user is.
    const QByteArray parent = encodeName(p.pics) + QByteArray("/caf\xe9");
    // The path mixes two encodings: caf\xe9 in Latin-1, then W\xc3\xbcrzburg in UTF-8.
    const QByteArray made = parent + '/' + QStringLiteral("Würzburg").toUtf8();
    // Declared after p and so destroyed before it: these folders are gone when QTemporaryDir
    // clears PICS.
    BytesFolders cleanUp{{parent, made}};
    // Made with the raw bytes, since QDir would encode the name itself and write é as two bytes.
    QCOMPARE(::mkdir(parent.constData(), 0777), 0);
    FolderPickerDialog* picker = openPicker(f.mainWindow, QStringLiteral("newTargetFolderPicker"));
    QVERIFY(picker);
    // decodeName() gives a QString from which encodeName() gets the same bytes back; the last
    // check depends on that round trip.
    QCOMPARE(folderList(picker)->setPath(decodeName(parent)), FolderOpen::Ok);
    NewFolderDialog* ask = askNewFolder(picker);
    QVERIFY(ask);
    typeName(nameEdit(ask), QStringLiteral("Würzburg"));
    click(okButton(ask));
    QVERIFY(isFolder(made));
    QCOMPARE(folderList(picker)->path(), decodeName(made));
    click(okButton(picker));
    // The table was empty before Birds was added, so its folder is in slot 0. Comparing bytes
    // shows that the parent's \xe9 came through unchanged.
    QCOMPARE(encodeName(slotText(f.state->targets.slot(0))), made);
}

void TestNewFolder::newTargetFromFolder_data() {
    QTest::addColumn<bool>("madeOnTheSpot");
    // Empty means that the proposed name is kept.
    QTest::addColumn<QString>("typedName");
    QTest::newRow("folder there, name kept") << false << QString();
    QTest::newRow("folder there, name changed") << false << QStringLiteral("Cats");
    QTest::newRow("folder made on the spot") << true << QString();
}

// Takes a folder in the picker, confirms or replaces the name proposed for it, and checks the new
// target in the table and in the saved file. Two targets are there before, so the new one is
// number 2.
void TestNewFolder::newTargetFromFolder() {
    QFETCH(bool, madeOnTheSpot);
    QFETCH(QString, typedName);
    MainWindowFixture f;
    Pictures p;
    fill(f.state->targets, 2);
    FolderPickerDialog* picker = openPicker(f.mainWindow, QStringLiteral("newTargetFromFolderPicker"));
    QVERIFY(picker);
    QCOMPARE(picker->windowTitle(), QStringLiteral("Browser"));
    QString folder = p.cats;
    if (madeOnTheSpot) {
        QCOMPARE(folderList(picker)->setPath(p.pics), FolderOpen::Ok);
        NewFolderDialog* ask = askNewFolder(picker);
        QVERIFY(ask);
        QTest::keyClicks(nameEdit(ask), QStringLiteral("BIRDS"));
        click(okButton(ask));
        // The picker has opened the new folder and highlighted it, so its OK needs no click in the
        // list.
        folder = p.pics + QStringLiteral("/BIRDS");
    } else {
        // The add flow's rule: the highlighted entry, here a subfolder single-clicked and not opened.
        QCOMPARE(folderList(picker)->setPath(p.pics), FolderOpen::Ok);
        FolderList* list = folderList(picker);
        // The rows above the subfolders are the chain of opened folders. With 6 rows and a count()
        // of 2, the first subfolder is row 4; here that is CATS, as the check below confirms.
        const int row = list->model()->rowCount() - list->count();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, 0)).center());
        QCOMPARE(list->entryPath(list->currentRow()), p.cats);
    }
    click(okButton(picker));
    flushDeletes();
    QVERIFY(!openWindow<FolderPickerDialog>("newTargetFromFolderPicker"));
    AddTargetDialog* add = openWindow<AddTargetDialog>("newTargetFromFolderDialog");
    QVERIFY(add);
    QVERIFY(QTest::qWaitForWindowExposed(add));
    QCOMPARE(add->windowTitle(), QStringLiteral("New Target from Folder"));
    // Nothing is added before OK.
    QCOMPARE(f.state->targets.count(), 2);
    const QString folderName = QFileInfo(folder).fileName();
    QCOMPARE(nameEdit(add)->text(), folderName);
    // Two targets are there, so the next one is the third and its key is 3.
    QCOMPARE(widget<QLabel>(add, "keyLabel")->text(), QStringLiteral("Key: 3"));
    // The whole path is checked in the tool tip; of the label's text just the start is, which
    // leaves it free to shorten a long path.
    QCOMPARE(widget<QLabel>(add, "folderLabel")->toolTip(), QDir::toNativeSeparators(folder));
    QVERIFY(widget<QLabel>(add, "folderLabel")->text().startsWith(QStringLiteral("Folder: ")));
    QVERIFY(clippedLabels(add).isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), nameEdit(add));
    // The name is selected: typing replaces it.
    if (!typedName.isEmpty())
        QTest::keyClicks(nameEdit(add), typedName);
    const QString name = typedName.isEmpty() ? folderName : typedName;
    click(okButton(add));
    flushDeletes();
    QVERIFY(!openWindow<AddTargetDialog>("newTargetFromFolderDialog"));
    // The folder is known already, so the add flow's own picker must not follow.
    QVERIFY(!openWindow<FolderPickerDialog>("newTargetFolderPicker"));
    QCOMPARE(f.state->targets.count(), 3);
    QCOMPARE(f.state->targets.name(2), name);
    QCOMPARE(f.state->targets.slot(2), FolderSlot(folder));

    widget<QAction>(f.mainWindow, "saveTargetsAction")->trigger();
    const QStringList fields = savedFields(f.targetsFile());
    // The record has a name and a folder for each of the 25 places, used or not: 25 x 2 = 50.
    QCOMPARE(fields.size(), 50);
    // Target i has the fields 2i and 2i + 1, so the new target 2 stands in fields 4 and 5.
    QCOMPARE(fields.mid(0, 6), (QStringList{QStringLiteral("T0"), QStringLiteral("/folders/0"), QStringLiteral("T1"),
                                            QStringLiteral("/folders/1"), name, folder}));
    // The name of target 3, a place not in use.
    QCOMPARE(fields.at(6), QString());
}

void TestNewFolder::newTargetFromFolderNotUtf8() {
    MainWindowFixture f;
    Pictures p;
    const QByteArray latin1 = encodeName(p.pics) + QByteArray("/caf\xe9");
    BytesFolders cleanUp{{latin1}};
    QCOMPARE(::mkdir(latin1.constData(), 0777), 0);
    FolderPickerDialog* picker = openPicker(f.mainWindow, QStringLiteral("newTargetFromFolderPicker"));
    QVERIFY(picker);
    QCOMPARE(folderList(picker)->setPath(decodeName(latin1)), FolderOpen::Ok);
    // After setPath() the opened folder is itself the highlighted entry, so OK takes it.
    click(okButton(picker));
    AddTargetDialog* add = openWindow<AddTargetDialog>("newTargetFromFolderDialog");
    QVERIFY(add);
    // The name is text for the user, with the byte that is not UTF-8 shown as the replacement mark; the folder
    // keeps its bytes.
    QCOMPARE(nameEdit(add)->text(), QStringLiteral("caf\uFFFD"));
    click(okButton(add));
    QCOMPARE(encodeName(slotText(f.state->targets.slot(0))), latin1);
    widget<QAction>(f.mainWindow, "saveTargetsAction")->trigger();
    QFile saved(f.targetsFile());
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The bytes ef bf bd are U+FFFD in UTF-8. The name is written as text and the folder with its
    // own \xe9, so the file is not UTF-8 throughout and is compared as bytes, not through
    // savedFields().
    const QByteArray expected = QByteArray("\"caf\xef\xbf\xbd\",\"") + latin1 + QByteArray("\",");
    QVERIFY(saved.readAll().startsWith(expected));
}

void TestNewFolder::newTargetFromFolderWhenAllAreTaken() {
    MainWindowFixture f;
    fill(f.state->targets, 25);
    MessageScript messages;
    messages.answer(MessageAnswer::Ok);
    widget<QAction>(f.mainWindow, "newTargetFromFolderAction")->trigger();
    // The limit is reported at the command itself, before a folder is asked for.
    QCOMPARE(messages.texts(), QStringList{TooMany});
    QCOMPARE(messages.shown().first().icon, MessageIcon::Warning);
    QVERIFY(!openWindow<FolderPickerDialog>("newTargetFromFolderPicker"));
    QCOMPARE(f.state->targets.count(), 25);
}

void TestNewFolder::keyFollowsTheTargetsAddedMeanwhile() {
    MainWindowFixture f;
    Pictures p;
    TargetTable& targets = f.state->targets;
    // Leaves two places free, which the test fills one after the other while the name dialog is
    // open.
    fill(targets, 23);
    FolderPickerDialog* picker = openPicker(f.mainWindow, QStringLiteral("newTargetFromFolderPicker"));
    QVERIFY(picker);
    QCOMPARE(folderList(picker)->setPath(p.dogs), FolderOpen::Ok);
    click(okButton(picker));
    AddTargetDialog* add = openWindow<AddTargetDialog>("newTargetFromFolderDialog");
    QVERIFY(add);
    // Targets 21 to 25 file with A to G: the 24th is F.
    QCOMPARE(widget<QLabel>(add, "keyLabel")->text(), QStringLiteral("Key: F"));
    targets.append(QStringLiteral("Meanwhile"));
    // The label follows the table at once: with 24 targets the next one is the 25th.
    QCOMPARE(widget<QLabel>(add, "keyLabel")->text(), QStringLiteral("Key: G"));
    targets.append(QStringLiteral("Last"));
    // The table is full, so there is no next target and no key to show.
    QCOMPARE(widget<QLabel>(add, "keyLabel")->text(), QString());

    MessageScript messages;
    messages.answer(MessageAnswer::Ok);
    // There was room when the picker opened, so OK has to look at the limit again.
    click(okButton(add));
    QCOMPARE(messages.texts(), QStringList{TooMany});
    QCOMPARE(targets.count(), 25);
    QCOMPARE(targets.name(24), QStringLiteral("Last"));
    // The refused target must not leave its folder in the last slot either.
    QCOMPARE(targets.slot(24), FolderSlot());
}

// Gives the program a main() with a QApplication. The .moc file is included below it because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestNewFolder)
#include "tst_new_folder.moc"
