// The main window as the user meets it: its start-up state, its controls, and the File menu's commands.

#include "main_window/dir_list.h"
#include "main_window/drive_list.h"
#include "main_window/file_list.h"
#include "main_window/form1.h"
#include "main_window/picture_view.h"
#include "platform/geometry.h"
#include "registry/module1.h"
#include "registry/targets_file.h"
#include "support/form_fixture.h"
#include "support/message_script.h"
#include "support/test_files.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

namespace {

// Builds the targets file's one line for the given name and folder pairs, ending in CR LF. An
// empty slot is a quoted empty name followed by an unquoted empty folder. One pair ("Cats",
// "/pics/cats") therefore gives "Cats","/pics/cats","",,"",, and so on to the last slot, and such
// a line ends in a comma.
QByteArray recordFor(const QList<QPair<QByteArray, QByteArray>>& targets) {
    QByteArray line;
    // The record has 25 slots however few targets are passed; pairs past the 25th would be left
    // out.
    for (int n = 0; n < 25; ++n) {
        if (n > 0)
            line += ',';
        // A used slot ends without a comma, since the separator above is written before the next
        // slot. An empty slot brings its own comma, which sets off its empty folder.
        if (n < targets.size())
            line += '"' + targets[n].first + "\",\"" + targets[n].second + '"';
        else
            line += "\"\",";
    }
    return line + "\r\n";
}
} // namespace

// Every test builds its own FormFixture, so no window or target table carries over from one test
// to the next. Qt Test calls a slot named with _data first and then runs the test of that name
// once for each row, with a new fixture each time.
class TestForm1 : public QObject {
    Q_OBJECT
private slots:
    void startUpState();
    void controls_data();
    void controls();
    void windowIsFixed();
    void coloursAndFonts_data();
    void coloursAndFonts();
    void menus_data();
    void menus();
    void loadsTargetsBesideTheProgram();
    void saveWritesTheTargetsFile();
    void refreshRereadsTheListsAndKeepsThePreview();
    void openingASubfolderListsItsFiles();
    void eachKeystrokeInThePatternBoxFilters();
    void exitSavesAndEndsTheProgram();
    void closeControlSavesNothing();
    void failedSaveWarnsAndExitKeepsRunning();
    void enterInPatternBoxRunsAddTarget();
    void targetListMirrorsTheTable();
    void tableSelectionIsOnlyTheHighlight();
};

// Checks the window before any input. A selected index of -1 means that nothing is selected, in
// the target table as in the file list.
void TestForm1::startUpState() {
    FormFixture f;
    QCOMPARE(f.form->windowTitle(), QStringLiteral("Pictosort"));
    QCOMPARE(f.form->statusText(), QStringLiteral("Files Moved/Copied 0"));
    QVERIFY(f.form->Option2->isChecked());
    QVERIFY(!f.form->Option1->isChecked());
    QCOMPARE(f.module->targets.selected(), -1);
    QCOMPARE(f.form->File1->ListIndex(), -1);
    // The box and the file list must start with the same pattern, or the list would show files by
    // a filter the user cannot see.
    QCOMPARE(f.form->Text1->text(), f.form->File1->Pattern());
    QCOMPARE(f.form->Text1->text(), QStringLiteral("*.jpg;*bmp;*.ico;*.gif"));
    QVERIFY(f.form->Image1->picture().isNull());
    QCOMPARE(f.module->AppFolder, f.folder.path());
    QVERIFY(f.form->Command3->isDefault());
    // Starting up only reads: no targets file may appear until something saves one.
    QVERIFY(!QFile::exists(f.targetsFile()));
}

// One row per control, found by its object name. Positions and sizes are given in twips and
// converted by twipsRect() to the pixels the widgets use.
void TestForm1::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QRect>("geometry");
    auto row = [](const char* name, const char* text, const char* tip, QRect g) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(text) << QString::fromLatin1(tip) << g;
    };
    row("Label1", "Drive/Directory", "", twipsRect(135, 90, 1860, 285));
    row("Drive1", "", "Drive List", twipsRect(45, 315, 2055, 315));
    row("Dir1", "", "Directory List", twipsRect(45, 720, 2055, 1440));
    row("File1", "", "File List", twipsRect(30, 2205, 2085, 1650));
    row("Text1", "", "File List Criteria", twipsRect(45, 3915, 2070, 330));
    row("Label3", "Image Preview", "", twipsRect(2295, 90, 2940, 285));
    row("Shape1", "", "", twipsRect(2190, 315, 3090, 3045));
    row("Image1", "", "Image Preview", twipsRect(2160, 315, 3120, 3075));
    row("Frame1", "Transfer Method", "", twipsRect(2205, 3465, 1455, 780));
    // Tool tips are compared exactly, so the space at the end of this one counts.
    row("Option1", "Copy", "If Selected, Files Will Be Copied To The Target Directory ",
        twipsRect(180, 225, 1005, 195));
    row("Option2", "Move", "If Selected, Files Will Be Moved To The Target Directory", twipsRect(180, 495, 1005, 195));
    row("Command4", "Delete File", "Deletes The Selected File", twipsRect(3825, 3690, 1320, 375));
    row("Label4", "Targets", "", twipsRect(5580, 90, 1005, 285));
    row("List1", "", "Target List", twipsRect(5340, 315, 1500, 2790));
    row("Command3", "Add Target", "", twipsRect(5355, 3240, 1455, 285));
    row("Command1", "Edit Target", "", twipsRect(5355, 3600, 1455, 285));
    row("Command2", "Remove Target", "", twipsRect(5355, 3960, 1455, 285));
    // A line has no height in twips, so adjusted() moves its bottom edge down by one to make it
    // one pixel high.
    row("Line1", "", "", twipsRect(0, 0, 8520, 0).adjusted(0, 0, 0, 1));
    row("Line2", "", "", twipsRect(0, 4320, 8325, 0).adjusted(0, 0, 0, 1));
}

// Looks the control up by name and compares its place, tool tip and text. QWidget::geometry() is
// relative to the parent widget, so a control inside a frame is measured from that frame.
void TestForm1::controls() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QRect, geometry);
    FormFixture f;
    auto* w = f.form->findChild<QWidget*>(name);
    QVERIFY2(w, qPrintable(name));
    QCOMPARE(w->geometry(), geometry);
    QCOMPARE(w->toolTip(), toolTip);
    // Only labels, buttons and group boxes have their text compared. For other controls the row's
    // empty text is not checked: Text1 has "" in its row although it starts with the file pattern
    // in it.
    if (auto* label = qobject_cast<QLabel*>(w))
        QCOMPARE(label->text(), text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        QCOMPARE(button->text(), text);
    else if (auto* box = qobject_cast<QGroupBox*>(w))
        QCOMPARE(box->title(), text);
}

// A window is fixed when its smallest and largest sizes are equal. The test also checks its title
// bar buttons, position, status bar and focus order.
void TestForm1::windowIsFixed() {
    FormFixture f;
    QCOMPARE(f.form->minimumSize(), f.form->maximumSize());
    QCOMPARE(f.form->centralWidget()->width(), twips(6885));
    // The 4590 twips cover the central widget and the status bar together; the menu bar is not
    // part of the sum.
    QCOMPARE(f.form->centralWidget()->height() + f.form->StatusBar1->height(), twips(4590));
    const Qt::WindowFlags flags = f.form->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!f.form->windowIcon().isNull());
    QCOMPARE(f.form->pos(), twipsPoint(3570, 3615));
    // The status bar spans the full width, and its top lies its own height of 240 twips above the
    // window's bottom edge.
    QCOMPARE(f.form->StatusBar1->geometry(), QRect(0, f.form->height() - twips(240), f.form->width(), twips(240)));

    // The focus order of the window's controls.
    const QList<QWidget*> order{f.form->Drive1,   f.form->Dir1,    f.form->File1,   f.form->Command1,
                                f.form->Command2, f.form->Text1,   f.form->List1,   f.form->Command3,
                                f.form->Option1,  f.form->Option2, f.form->Command4};
    // Walk the focus chain from the first control, keeping only the window's own controls (the chain also
    // holds their inner widgets, such as a list's viewport).
    QList<QWidget*> chain;
    // Qt's focus chain is a ring, so the walk needs an end of its own: it stops once as many
    // controls are collected as expected.
    for (QWidget* w = order.first(); chain.size() < order.size(); w = w->nextInFocusChain()) {
        if (order.contains(w) && !chain.contains(w))
            chain.append(w);
        // Back at the first control the ring is complete. If a control is missing from it, the
        // walk ends here and the comparison below fails, where otherwise the loop would run for
        // ever.
        if (w->nextInFocusChain() == order.first())
            break;
    }
    // Compares the sequence as well as the members, so two controls that swap places fail the
    // test.
    QCOMPARE(chain, order);
}

void TestForm1::coloursAndFonts_data() {
    // `role` is the palette colour the control shows `colour` in; `points` 0 leaves the font unchecked.
    QTest::addColumn<QString>("name");
    // The role travels as an int and is cast back to QPalette::ColorRole in coloursAndFonts().
    QTest::addColumn<int>("role");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    const QColor grey(0xC0, 0xC0, 0xC0);
    // The weight is compared only when a size is given, so a row without points says nothing about
    // bold either.
    auto row = [](const char* tag, const char* name, QPalette::ColorRole role, QColor colour, double points = 0,
                  bool bold = false) {
        QTest::newRow(tag) << QString::fromLatin1(name) << int(role) << colour << points << bold;
    };
    row("window", "Form1", QPalette::Window, grey, 8.25);
    row("Label1", "Label1", QPalette::Window, grey, 8.25, true);
    row("Label3", "Label3", QPalette::Window, grey, 8.25, true);
    row("Label4", "Label4", QPalette::Window, grey, 8.25, true);
    row("Drive1", "Drive1", QPalette::Base, Qt::white);
    row("Dir1", "Dir1", QPalette::Base, Qt::white);
    // This colour is read from the application's palette when the rows are built, so the expected
    // value follows the desktop's theme, unlike the fixed black of List1.
    row("Dir1 text", "Dir1", QPalette::Text, QApplication::palette().color(QPalette::ButtonText));
    row("File1", "File1", QPalette::Base, Qt::white);
    row("Text1", "Text1", QPalette::Base, Qt::white);
    row("Shape1", "Shape1", QPalette::Window, Qt::white);
    row("Frame1", "Frame1", QPalette::Window, grey);
    row("Option1", "Option1", QPalette::Window, grey);
    row("Option2", "Option2", QPalette::Window, grey);
    row("Command4", "Command4", QPalette::Button, QColor(0xFF, 0x00, 0x00), 9.75, true);
    row("List1", "List1", QPalette::Base, Qt::white);
    row("List1 text", "List1", QPalette::Text, Qt::black);
    row("Command3", "Command3", QPalette::Button, grey, 8.25);
    row("Command1", "Command1", QPalette::Button, grey, 8.25);
    row("Command2", "Command2", QPalette::Button, grey, 8.25);
    row("Line1", "Line1", QPalette::Window, QColor(0x80, 0x80, 0x80));
    row("Line2", "Line2", QPalette::Window, Qt::white);
}

// Compares one palette colour of the control and, where the row gives a size, its font's size,
// weight and family.
void TestForm1::coloursAndFonts() {
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QColor, colour);
    QFETCH(double, points);
    QFETCH(bool, bold);
    FormFixture f;
    // findChild() searches only below the form, so the row for the window itself is picked out by
    // name.
    QWidget* w = name == QLatin1String("Form1") ? f.form.data() : f.form->findChild<QWidget*>(name);
    QVERIFY2(w, qPrintable(name));
    QCOMPARE(w->palette().color(QPalette::ColorRole(role)), colour);
    if (points > 0) {
        QCOMPARE(w->font().pointSizeF(), points);
        QCOMPARE(w->font().bold(), bold);
        // The expected family is asked of sansFont() rather than written out, so the test does not
        // depend on which fonts a system has.
        QCOMPARE(w->font().family(), sansFont(points).family());
    }
}

// Captions include their "&", so a moved access key fails the test as a changed word does.
void TestForm1::menus_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    auto row = [](const char* name, const char* caption, QKeySequence k) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption) << k;
    };
    row("mnuFileItemSave", "Sa&ve Targets", QKeySequence(Qt::Key_F1));
    row("mnuFileImageDeleteFile", "Delete Selected &File", QKeySequence(Qt::Key_Delete));
    row("mnuFileItemRefresh", "&Refresh", QKeySequence(Qt::Key_F2));
    // An empty sequence is an expectation too: the command must have no shortcut.
    row("mnuFileItemExit", "&Exit", QKeySequence());
    row("mnuTargetsItemAddTargets", "&Add Target", QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    row("mnuTargetItemEdit", "&Edit", QKeySequence(Qt::Key_F3));
    row("mnuTargetsItemDeleteTarget", "&Delete Target", QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    row("mnuFileImage", "Hel&p", QKeySequence());
    row("mnuAboutItemAbout", "About &Pictosort", QKeySequence());
}

void TestForm1::menus() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    FormFixture f;
    auto* action = f.form->findChild<QAction*>(name);
    QVERIFY2(action, qPrintable(name));
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->shortcut(), shortcut);
}

// The file has to be in place before the fixture is built, because the form loads its targets as
// it starts. Two used slots must give two rows, not 25, and none of them selected.
void TestForm1::loadsTargetsBesideTheProgram() {
    QTemporaryDir program;
    QVERIFY(writeFile(targetsFilePath(program.path()), recordFor({{"Cats", "/pics/cats"}, {"Dogs", "/pics/dogs"}})));
    FormFixture f(program.path());
    QCOMPARE(f.form->List1->model()->rowCount(), 2);
    QCOMPARE(f.form->List1->model()->index(0, 0).data().toString(), QStringLiteral("Cats"));
    QCOMPARE(f.module->targets.slot(1), FolderSlot(QStringLiteral("/pics/dogs")));
    QCOMPARE(f.module->targets.selected(), -1);
}

// Presses F1 on the form and compares the file byte for byte with recordFor(), so the empty slots
// and the line end are checked as well. Saving leaves the window open, which sets it apart from
// Exit.
void TestForm1::saveWritesTheTargetsFile() {
    FormFixture f;
    f.module->targets.append(QStringLiteral("Cats"));
    f.module->targets.setSlot(0, QStringLiteral("/pics/cats"));
    f.module->targets.append(QStringLiteral("Dogs"));
    f.module->targets.setSlot(1, QStringLiteral("/pics/dogs"));
    QTest::keyClick(f.form, Qt::Key_F1);
    QCOMPARE(readAll(f.targetsFile()), recordFor({{"Cats", "/pics/cats"}, {"Dogs", "/pics/dogs"}}));
    QVERIFY(f.form->isVisible());
}

// Changes the folder on disk behind the lists, then presses F2. The lists must pick up the change
// while the folder, the drive and the preview stay as they were.
void TestForm1::refreshRereadsTheListsAndKeepsThePreview() {
    FormFixture f;
    QTemporaryDir pics;
    QVERIFY(writeFile(pics.filePath(QStringLiteral("a.jpg")), "x"));
    // Setting the folder list's path is enough: the file list follows it, as the next check shows.
    QCOMPARE(f.form->Dir1->setPath(pics.path()), FolderOpen::Ok);
    QCOMPARE(f.form->File1->Path(), pics.path());
    QCOMPARE(f.form->File1->ListCount(), 1);
    QCOMPARE(f.form->Dir1->ListCount(), 0);
    QImage shown(8, 8, QImage::Format_RGB32);
    shown.fill(Qt::blue);
    // The preview is set directly, with no file selected, so a refresh that cleared or reloaded it
    // would show in the last comparison.
    f.form->Image1->setPicture(shown);
    const QString drive = f.form->Drive1->Drive();

    // Files and folders that appear after the lists were read show only once the lists are read again.
    QVERIFY(writeFile(pics.filePath(QStringLiteral("b.gif")), "x"));
    QVERIFY(QDir(pics.path()).mkdir(QStringLiteral("sub")));
    QCOMPARE(f.form->File1->ListCount(), 1);
    QTest::keyClick(f.form, Qt::Key_F2);
    QCOMPARE(f.form->File1->ListCount(), 2);
    QCOMPARE(f.form->File1->List(1), QStringLiteral("b.gif"));
    QCOMPARE(f.form->Dir1->ListCount(), 1);
    // The folder list gives an entry's whole path, whereas the file list above gives the bare
    // name.
    QCOMPARE(f.form->Dir1->List(0), pics.filePath(QStringLiteral("sub")));
    QCOMPARE(f.form->Dir1->Path(), pics.path());
    QCOMPARE(f.form->Drive1->Drive(), drive);
    QCOMPARE(f.form->Image1->picture(), shown);
}

// Opens a folder through the folder list's mouse handling and checks that the file list changes
// folder, filters and sorts, and drops its selection.
void TestForm1::openingASubfolderListsItsFiles() {
    FormFixture f;
    QTemporaryDir pics;
    QVERIFY(writeFile(pics.filePath(QStringLiteral("top.jpg")), "x"));
    QVERIFY(QDir(pics.path()).mkdir(QStringLiteral("sub")));
    // The files are made out of order and with one the starting pattern rejects, so the expected
    // a.jpg, b.gif shows both sorting and filtering.
    for (const char* name : {"sub/b.gif", "sub/a.jpg", "sub/notes.txt"})
        QVERIFY(writeFile(pics.filePath(QLatin1String(name)), "x"));
    QCOMPARE(f.form->Dir1->setPath(pics.path()), FolderOpen::Ok);
    MessageScript messages;
    messages.answer(MessageAnswer::Ok); // top.jpg is no picture
    // Something has to be selected first, or the -1 at the end would prove nothing.
    QVERIFY(f.form->File1->setListIndex(0));

    // The user double-clicks the subfolder: the file list follows, with nothing selected.
    DirList* dirs = f.form->Dir1;
    // The subfolder is the only one in the folder and stands in the last row. visualRect() gives
    // viewport coordinates, so the clicks go to the viewport and not to the list.
    const QPoint at = dirs->visualRect(dirs->model()->index(dirs->model()->rowCount() - 1, 0)).center();
    QTest::mouseClick(dirs->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(dirs->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(dirs->Path(), pics.filePath(QStringLiteral("sub")));
    QCOMPARE(f.form->File1->Path(), pics.filePath(QStringLiteral("sub")));
    QCOMPARE(f.form->File1->ListCount(), 2);
    QCOMPARE(f.form->File1->List(0), QStringLiteral("a.jpg"));
    QCOMPARE(f.form->File1->List(1), QStringLiteral("b.gif"));
    QCOMPARE(f.form->File1->ListIndex(), -1);
}

// Types a pattern one key at a time and compares the listed files after each, so the filter must
// act on unfinished patterns too.
void TestForm1::eachKeystrokeInThePatternBoxFilters() {
    FormFixture f;
    QTemporaryDir pics;
    for (const char* name : {"a.png", "b.pn", "c.p", "d.jpg", "e.PNG"})
        QVERIFY(writeFile(pics.filePath(QLatin1String(name)), "x"));
    QCOMPARE(f.form->Dir1->setPath(pics.path()), FolderOpen::Ok);
    auto listed = [&f] {
        QStringList names;
        for (int i = 0; i < f.form->File1->ListCount(); ++i)
            names.append(f.form->File1->List(i));
        return names;
    };
    QCOMPARE(listed(), QStringList{QStringLiteral("d.jpg")});

    // With everything selected the first key replaces the old pattern instead of adding to it.
    f.form->Text1->selectAll();
    // The pattern grows from * to *.png. All five names match *, none ends in a dot for *., c.p
    // alone matches *.p and b.pn alone *.pn. Finally *.png takes a.png and e.PNG, as case does not
    // count.
    const QList<QPair<char, QStringList>> steps{{'*', {"a.png", "b.pn", "c.p", "d.jpg", "e.PNG"}},
                                                {'.', {}},
                                                {'p', {"c.p"}},
                                                {'n', {"b.pn"}},
                                                {'g', {"a.png", "e.PNG"}}};
    for (const auto& [key, expected] : steps) {
        QTest::keyClick(f.form->Text1, key);
        QCOMPARE(listed(), expected);
        QCOMPARE(f.form->File1->Pattern(), f.form->Text1->text());
    }
    QCOMPARE(f.form->Text1->text(), QStringLiteral("*.png"));
}

// Exit must write the file first and then end the form. The file is read straight after the
// trigger, before the wait for the form to go.
void TestForm1::exitSavesAndEndsTheProgram() {
    FormFixture f;
    f.module->targets.append(QStringLiteral("Cats"));
    f.module->targets.setSlot(0, QStringLiteral("/pics/cats"));
    f.module->targets.append(QStringLiteral("Dogs"));
    f.module->targets.setSlot(1, QStringLiteral("/pics/dogs"));
    f.form->mnuFileItemExit->trigger();
    QCOMPARE(readAll(f.targetsFile()), recordFor({{"Cats", "/pics/cats"}, {"Dogs", "/pics/dogs"}}));
    // The form's deletion may need the event loop, so the test waits for the guarded pointer to
    // become null.
    QTRY_VERIFY(f.form.isNull());
}

// Closing the window throws away changes to the targets: the file keeps its bytes, and a second
// start finds only Cats.
void TestForm1::closeControlSavesNothing() {
    QTemporaryDir program;
    const QByteArray before = recordFor({{"Cats", "/pics/cats"}});
    QVERIFY(writeFile(targetsFilePath(program.path()), before));
    {
        // The inner block destroys the first fixture before the file is read, so a save made while
        // it is torn down would be caught too.
        FormFixture f(program.path());
        f.module->targets.append(QStringLiteral("Dogs"));
        QVERIFY(f.closeForm());
    }
    QCOMPARE(readAll(targetsFilePath(program.path())), before);
    FormFixture again(program.path());
    QCOMPARE(again.module->targets.count(), 1);
}

// Runs Save and Exit against a folder that cannot be created. Each must show one warning naming
// the file, and Exit must then leave the program running so that the targets are not lost.
void TestForm1::failedSaveWarnsAndExitKeepsRunning() {
    // A program folder below a regular file cannot hold a targets file, whoever runs the program.
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("file")), "x"));
    const QString program = dir.filePath(QStringLiteral("file/program"));
    FormFixture f(program);
    f.module->targets.append(QStringLiteral("Cats"));

    MessageScript messages;
    // Two answers are prepared, one for the warning of each command.
    messages.answer(MessageAnswer::Ok, 2);
    f.form->mnuFileItemSave->trigger();
    f.form->mnuFileItemExit->trigger();
    QCOMPARE(messages.shown().size(), 2);
    for (const MessageRequest& box : messages.shown()) {
        QVERIFY2(box.text.startsWith(QStringLiteral("Could not save the targets to ") +
                                     QDir::toNativeSeparators(targetsFilePath(program)) + QStringLiteral(": ")),
                 qPrintable(box.text));
        QVERIFY(box.text.size() > QStringLiteral("Could not save the targets to : ").size() + program.size());
        QCOMPARE(box.icon, MessageIcon::Warning);
        QCOMPARE(box.caption, QStringLiteral("Pictosort"));
    }
    // Carries out deletions that are already scheduled. Without this a form that Exit had marked
    // for deletion would still exist here, and the checks below would pass wrongly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!f.form.isNull());
    QVERIFY(f.form->isVisible());
}

// Return and the keypad's Enter are separate keys in Qt, so both are pressed in the box, and each
// must click the default button once.
void TestForm1::enterInPatternBoxRunsAddTarget() {
    FormFixture f;
    // Only the default button's click is of interest here, not the dialog it opens.
    QObject::disconnect(f.form->Command3, &QPushButton::clicked, nullptr, nullptr);
    // The spy is connected after the disconnect above, which removes every connection of the
    // signal and would take the spy's with it.
    QSignalSpy clicked(f.form->Command3, &QPushButton::clicked);
    f.form->Text1->setFocus();
    QTest::keyClick(f.form->Text1, Qt::Key_Return);
    QCOMPARE(clicked.count(), 1);
    QTest::keyClick(f.form->Text1, Qt::Key_Enter);
    QCOMPARE(clicked.count(), 2);
}

// Checks both directions between list and table, and that adding and removing targets shows in the
// list at once.
void TestForm1::targetListMirrorsTheTable() {
    FormFixture f;
    TargetTable& targets = f.module->targets;
    for (const char* name : {"A", "B", "C"})
        targets.append(QString::fromLatin1(name));
    QCOMPARE(f.form->List1->model()->rowCount(), 3);

    // A click in the list highlights in the table; the table's selection shows in the list.
    const QRect second = f.form->List1->visualRect(targets.index(1));
    QTest::mouseClick(f.form->List1->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(targets.selected(), 1);
    QVERIFY(targets.select(2));
    // value(0) gives an invalid index with row -1 when nothing is selected, so a failure is
    // reported instead of reading past the end.
    QCOMPARE(f.form->List1->selectionModel()->selectedRows().value(0).row(), 2);
    // Selecting -1 is a valid request: it returns true and clears the highlight.
    QVERIFY(targets.select(-1));
    QVERIFY(f.form->List1->selectionModel()->selectedRows().isEmpty());
    targets.removeAt(0);
    // Removing row 0 moves the later targets up, so B now stands first.
    QCOMPARE(f.form->List1->model()->index(0, 0).data().toString(), QStringLiteral("B"));
}

// Goes through the keys and clicks that part Qt's current entry, which has the focus, from its
// selected one. The table's selection must follow the highlight alone.
void TestForm1::tableSelectionIsOnlyTheHighlight() {
    FormFixture f;
    TargetTable& targets = f.module->targets;
    for (const char* name : {"A", "B", "C"})
        targets.append(QString::fromLatin1(name));
    QListView* list = f.form->List1;
    f.form->activateWindow();
    // A widget gets the application's focus only in an active window, so the focus check below
    // would fail without this wait.
    QVERIFY(QTest::qWaitForWindowActive(f.form));

    // Gives the highlighted row, or -1 for none, the same value the table uses, so the two can be
    // compared step by step.
    auto highlighted = [list] {
        const QModelIndexList rows = list->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    };
    // Tabbing into the list puts the focus on an entry without highlighting it: no target is selected, so
    // Edit and Remove have nothing to act on. The first arrow key then highlights that entry.
    f.form->Text1->setFocus(Qt::TabFocusReason);
    // Tab leads from Text1 to List1, by the focus order that windowIsFixed() checks.
    QTest::keyClick(f.form->Text1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), list);
    QCOMPARE(highlighted(), -1);
    QCOMPARE(targets.selected(), -1);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(highlighted(), 0);
    QCOMPARE(targets.selected(), 0);

    // Ctrl+click takes the highlight off the clicked entry, and with it the selection, so Edit and Remove
    // have nothing to act on; clicking it again highlights and selects it again.
    const QPoint second = list->visualRect(targets.index(1)).center();
    // The position is worked out once for the three clicks, since no target is added or removed
    // between them.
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
    // Down moves on from row 1, where the last click left the highlight, to row 2.
    QCOMPARE(highlighted(), 2);
    QCOMPARE(targets.selected(), 2);
    QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(highlighted(), -1);
    QCOMPARE(targets.selected(), -1);
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
