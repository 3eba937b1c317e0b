// Filing the selected picture by double-clicking a target: what lands where, which picture comes next, and
// that the user's only copy survives every failure.

#include "filesystem/paths.h"
#include "filing/sorting_fixture.h"
#include "registry/targets_file.h"

#include <QAction>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace sorting;

namespace {
// The tests compare the whole text of a box with these constants, so a change of wording in the
// program has to be made here too.
const QString EmptyList = QStringLiteral("Please Select A File To Place Into This Target");
const QString NoFolder = QStringLiteral("This target has no folder. Choose one with Edit Target.");

/// Removes a folder and all in it by the bytes of its names, which QTemporaryDir cannot do for a name that is
/// not UTF-8 (it reads the names through a lossy decoding).
void removeTree(const QByteArray& path) {
    ::nftw(
        path.constData(), [](const char* name, const struct stat*, int, FTW*) { return ::remove(name); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

// Creates or empties the file and writes the content, naming the file by raw bytes so that no
// decoding can alter the name. A short write counts as failure. The parent folder must exist
// already.
bool writeBytes(const QByteArray& path, const QByteArray& content) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    // The close stands first in the condition, so it runs even when the write has failed, and an
    // error that only the close reports also makes the result false.
    return ::close(fd) == 0 && ok;
}

// Reads a file named by raw bytes. A file that cannot be opened gives an empty result, the same as
// an empty file, so a comparison with content that is not empty also proves that the file exists.
QByteArray readBytes(const QByteArray& path) {
    QByteArray content;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return content;
    char buffer[4096];
    // The loop ends at the end of the file (0) and on a read error (-1) alike. After an error the
    // bytes read so far are returned, and the comparison in the test then fails.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        content.append(buffer, n);
    ::close(fd);
    return content;
}

// Looks at the name itself and does not follow a link, so a dangling link counts as existing.
bool existsBytes(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0;
}

// Describes the entry itself, not what a link points to. On failure only the inode number is
// meaningful: it is 0, which does not match the inode of a picture that exists.
struct stat lstatOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        st.st_ino = 0;
    return st;
}
} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table for the test of
// the same name, which then runs once per row. Every test builds its own window and temporary
// folder, so no test relies on what another left behind.
class TestFiling : public QObject {
    Q_OBJECT
private slots:
    void filesAndSelectsTheNext_data();
    void filesAndSelectsTheNext();
    void failedFilingSaysWhy_data();
    void failedFilingSaysWhy();
    void existingDestination_data();
    void existingDestination();
    void existingDestinationWithoutTrash();
    void emptyListMessageEvenAfterPreview();
    void doubleClickBesideTheTargets();
    void filesListedButNoneSelected_data();
    void filesListedButNoneSelected();
    void missingTargetFolderCanBeMade_data();
    void missingTargetFolderCanBeMade();
    void targetWithoutFolder_data();
    void targetWithoutFolder();
    void moveToAnotherFileSystem();
    void oddNames_data();
    void oddNames();
    void countsSuccessfulFilings();
    void longNameKeepsTheWindowsWidth();
    void namesThatAreNotUtf8_data();
    void namesThatAreNotUtf8();
};

// The row selected afterwards is min(row, count - 2) in the new list. With three pictures, moving
// row 2 leaves a and b and selects row 1, b.jpg; copying row 2 keeps all three and also selects
// row 1. With one picture the result is -1, no selection, even though a copied picture is still
// listed.
void TestFiling::filesAndSelectsTheNext_data() {
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("row");
    // One column serves for the folder on disk and for the list in the window, so the test also
    // shows that the two agree after filing.
    QTest::addColumn<QStringList>("listedAfter");
    QTest::addColumn<QString>("selectedAfter"); // empty: nothing selected
    const QStringList abc = {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")};
    const QStringList a = {QStringLiteral("a.jpg")};
    const QStringList ac = {QStringLiteral("a.jpg"), QStringLiteral("c.jpg")};
    const QStringList ab = {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")};
    const QStringList bc = {QStringLiteral("b.jpg"), QStringLiteral("c.jpg")};
    QTest::newRow("move the first") << false << abc << 0 << bc << QStringLiteral("b.jpg");
    QTest::newRow("move the middle") << false << abc << 1 << ac << QStringLiteral("c.jpg");
    QTest::newRow("move the last") << false << abc << 2 << ab << QStringLiteral("b.jpg");
    QTest::newRow("move the only") << false << a << 0 << QStringList() << QString();
    QTest::newRow("copy the first") << true << abc << 0 << abc << QStringLiteral("a.jpg");
    QTest::newRow("copy the middle") << true << abc << 1 << abc << QStringLiteral("b.jpg");
    QTest::newRow("copy the last") << true << abc << 2 << abc << QStringLiteral("b.jpg");
    QTest::newRow("copy the only") << true << a << 0 << a << QString();
}

void TestFiling::filesAndSelectsTheNext() {
    QFETCH(bool, copy);
    QFETCH(QStringList, names);
    QFETCH(int, row);
    QFETCH(QStringList, listedAfter);
    QFETCH(QString, selectedAfter);
    Sorting s;
    QVERIFY(s.showPictures(names));
    // Holiday is there to be missed: filing must go to the target that was double-clicked, not
    // simply to the first one.
    s.addTarget(QStringLiteral("Holiday"), s.targetFolder(QStringLiteral("holiday")));
    const int cats = s.addTarget(QStringLiteral("Cats"), s.targetFolder(QStringLiteral("cats")));
    if (copy)
        QTest::mouseClick(copyOption(s.mainWindow()), Qt::LeftButton);
    // Checked in the rows that move as well, where nothing was clicked, so it also proves that
    // Move is the preset.
    QVERIFY(copyOption(s.mainWindow())->isChecked() == copy);
    s.clickFile(row);
    const QString filed = names[row];
    QCOMPARE(s.state().sourcePath, s.picture(filed));
    // Filed once the user sees it.
    QTRY_VERIFY(previewShows(preview(s.mainWindow()), colourOf(row)));
    // Inode and content are taken before filing, because after a move the old path no longer leads
    // to a file.
    const struct stat before = lstatOf(s.picture(filed));
    const QByteArray bytes = readAll(s.picture(filed));

    s.doubleClickTarget(cats);
    // An empty list means that no message box came up.
    QCOMPARE(s.messages.texts(), QStringList());
    QCOMPARE(entries(s.targetFolder(QStringLiteral("cats"))), QStringList{filed});
    QVERIFY(entries(s.targetFolder(QStringLiteral("holiday"))).isEmpty());
    QCOMPARE(readAll(s.targetFolder(QStringLiteral("cats/")) + filed), bytes);
    QCOMPARE(QFile::exists(s.picture(filed)), copy);
    if (!copy)
        QCOMPARE(lstatOf(s.targetFolder(QStringLiteral("cats/")) + filed).st_ino, before.st_ino); // a rename
    QCOMPARE(entries(s.pictures()), listedAfter);
    QCOMPARE(listed(s.files()), listedAfter);
    QCOMPARE(s.files()->fileName(), selectedAfter);
    QCOMPARE(s.mainWindow()->statusText(), QStringLiteral("Files Moved/Copied 1"));
    if (selectedAfter.isEmpty()) {
        // Nothing is selected. A copied picture is still there and stays in view; a moved one was the last of
        // the list, and the preview does not go on showing it.
        QCOMPARE(s.files()->currentRow(), -1);
        // sourcePath keeps naming the filed picture even after a move, when no file is left at
        // that path. Code that reads it must not take it as proof that the file exists.
        QCOMPARE(s.state().sourcePath, s.picture(filed));
        if (copy) {
            QTRY_VERIFY(previewShows(preview(s.mainWindow()), colourOf(row)));
        } else {
            QVERIFY(preview(s.mainWindow())->picture().isNull());
            QCOMPARE(preview(s.mainWindow())->problem(), QString());
        }
        QCOMPARE(s.mainWindow()->lastAction(),
                 filed + (copy ? QStringLiteral(" copied to Cats") : QStringLiteral(" moved to Cats")));
    } else {
        QCOMPARE(s.state().sourcePath, s.picture(selectedAfter));
        // The colour goes by the position in the original list, not in the new one: after a.jpg is
        // moved, b.jpg stands in row 0 but still has the colour of index 1.
        QTRY_VERIFY(previewShows(preview(s.mainWindow()), colourOf(int(names.indexOf(selectedAfter)))));
    }
}

// The setup column is a keyword that the test turns into a state on disk. In the first three rows
// the name in the target already leads to the picture itself, so replacing it could cost the only
// copy; in the last row a folder holds the name.
void TestFiling::failedFilingSaysWhy_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("reason");
    QTest::newRow("target is the file's own folder") << QStringLiteral("own") << "It is already there";
    QTest::newRow("hard link of the file in the target") << QStringLiteral("hardlink") << "It is already there";
    QTest::newRow("link to the file in the target") << QStringLiteral("symlink") << "It is already there";
    QTest::newRow("a folder of the file's name in the target") << QStringLiteral("folder") << "Is a directory";
}

void TestFiling::failedFilingSaysWhy() {
    QFETCH(QString, setup);
    QFETCH(QString, reason);
    Sorting s;
    QVERIFY(s.showPictures({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
    QString folder = s.targetFolder(QStringLiteral("t"));
    QVERIFY(QDir().mkpath(folder));
    const QString b = s.picture(QStringLiteral("b.jpg"));
    // With "own" the target is the picture folder itself, so source and destination are the same
    // path. For the hard link this matters too: rename() between two names of one inode reports
    // success and does nothing, so success alone would not show that the picture was moved.
    if (setup == QLatin1String("own"))
        folder = s.pictures();
    else if (setup == QLatin1String("hardlink"))
        QCOMPARE(::link(QFile::encodeName(b).constData(), QFile::encodeName(folder + "/b.jpg").constData()), 0);
    else if (setup == QLatin1String("symlink"))
        QVERIFY(QFile::link(b, folder + QStringLiteral("/b.jpg")));
    else if (setup == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/b.jpg/inside")));
    s.clickFile(1);
    // The snapshot is taken after the setup, so it already includes the b.jpg placed in the
    // target. Comparing with it later shows that this entry was neither removed nor joined by a
    // leftover.
    const QStringList inTarget = entries(folder);
    const QByteArray picture = readAll(b);
    s.addTarget(QStringLiteral("T"), folder, false);

    // The answer has to be queued before the double-click, since the box comes up and is answered
    // while the double-click is being handled.
    s.messages.answer(MessageAnswer::Ok);
    s.doubleClickTarget(0); // Move, the preset
    // Said, naming the file, the target and the reason; nothing moved, nothing counted, b still in view.
    QCOMPARE(s.messages.texts(), QStringList{QStringLiteral("b.jpg was not moved to T: ") + reason});
    QCOMPARE(s.messages.shown().first().icon, MessageIcon::Warning);
    QCOMPARE(readAll(b), picture);
    QCOMPARE(entries(folder), inTarget);
    QCOMPARE(s.files()->fileName(), QStringLiteral("b.jpg"));
    QCOMPARE(s.state().sourcePath, b);
    QCOMPARE(s.mainWindow()->statusText(), QStringLiteral("Files Moved/Copied 0"));
    // A filing that is refused must not have put the entry in the target into the trash first.
    QVERIFY(entries(s.trashFiles()).isEmpty());
}

void TestFiling::existingDestination_data() {
    QTest::addColumn<bool>("sameContent");
    QTest::newRow("another picture of the same name goes to the trash") << false;
    QTest::newRow("the same picture is simply replaced") << true;
}

void TestFiling::existingDestination() {
    QFETCH(bool, sameContent);
    Sorting s;
    QVERIFY(s.showPictures({QStringLiteral("IMG_0001.JPG")}));
    const QString folder = s.targetFolder(QStringLiteral("t"));
    s.addTarget(QStringLiteral("T"), folder);
    const QByteArray mine = readAll(s.picture(QStringLiteral("IMG_0001.JPG")));
    // The old file either has the very bytes of the picture or other ones. Only in the second case
    // would replacing it lose anything, so only then is a copy expected in the trash.
    const QByteArray old = sameContent ? mine : QByteArray("the first card's IMG_0001.JPG");
    QVERIFY(writeFile(folder + QStringLiteral("/IMG_0001.JPG"), old));
    s.clickFile(0);

    s.doubleClickTarget(0);
    QCOMPARE(s.messages.texts(), QStringList()); // no question either way
    QCOMPARE(readAll(folder + QStringLiteral("/IMG_0001.JPG")), mine);
    QVERIFY(!QFile::exists(s.picture(QStringLiteral("IMG_0001.JPG"))));
    QCOMPARE(s.mainWindow()->statusText(), QStringLiteral("Files Moved/Copied 1"));
    if (sameContent) {
        QVERIFY(entries(s.trashFiles()).isEmpty());
        return;
    }
    QCOMPARE(entries(s.trashFiles()), QStringList{QStringLiteral("IMG_0001.JPG")});
    QCOMPARE(readAll(s.trashFiles() + QStringLiteral("/IMG_0001.JPG")), old);
    // The info file carries the name of the trashed file plus .trashinfo, and it is what allows
    // the file to be put back where it came from.
    const QByteArray info = readAll(s.trashInfo() + QStringLiteral("/IMG_0001.JPG.trashinfo"));
    // The canonical path is used because the temporary folder may be reached through a link. The
    // path is compared without percent-encoding, which holds as long as it contains no characters
    // that a trashinfo file escapes. Only the start is compared, so the deletion date after it
    // does not matter.
    const QByteArray path = "Path=" + QFile::encodeName(QDir(folder).canonicalPath()) + "/IMG_0001.JPG\n";
    QVERIFY2(info.startsWith(QByteArray("[Trash Info]\n" + path)), info.constData());
}

void TestFiling::existingDestinationWithoutTrash() {
    Sorting s;
    // No trash can be made below a regular file, not even by root.
    QVERIFY(writeFile(s.dir.filePath(QStringLiteral("plain-file")), "x"));
    // Declared after the fixture and therefore destroyed before it, so the changed variable does
    // not outlast this test's window and folder.
    EnvironmentOverride xdg("XDG_DATA_HOME", QFile::encodeName(s.dir.filePath(QStringLiteral("plain-file/data"))));
    QVERIFY(s.showPictures({QStringLiteral("a.jpg"), QStringLiteral("IMG_0001.JPG")}));
    const QString folder = s.targetFolder(QStringLiteral("t"));
    s.addTarget(QStringLiteral("T"), folder);
    QVERIFY(writeFile(folder + QStringLiteral("/IMG_0001.JPG"), "the first card's"));
    const QByteArray mine = readAll(s.picture(QStringLiteral("IMG_0001.JPG")));
    s.clickFile(1);
    s.messages.answer(MessageAnswer::Ok);

    s.doubleClickTarget(0);
    QCOMPARE(s.messages.texts(), QStringList{QStringLiteral("IMG_0001.JPG already exists in the target folder and "
                                                            "could not be moved to the trash. Nothing was filed.")});
    QCOMPARE(s.messages.shown().first().icon, MessageIcon::Warning);
    QCOMPARE(readAll(folder + QStringLiteral("/IMG_0001.JPG")), QByteArray("the first card's"));
    QCOMPARE(readAll(s.picture(QStringLiteral("IMG_0001.JPG"))), mine);
    // The old file is still the only entry, so the attempt left no temporary file in the target
    // either.
    QCOMPARE(entries(folder), QStringList{QStringLiteral("IMG_0001.JPG")});
    QCOMPARE(s.mainWindow()->statusText(), QStringLiteral("Files Moved/Copied 0"));
    // Nothing was filed: the picture stays selected, in view.
    QCOMPARE(s.files()->fileName(), QStringLiteral("IMG_0001.JPG"));
}

// The preview and the list can disagree: a picture is still in view while the list has moved on to
// an empty folder. Filing has to go by the list, otherwise a.jpg would be moved although the user
// no longer sees it listed.
void TestFiling::emptyListMessageEvenAfterPreview() {
    Sorting s;
    QVERIFY(s.showPictures({QStringLiteral("a.jpg")}));
    s.addTarget(QStringLiteral("T"), s.targetFolder(QStringLiteral("t")));
    s.clickFile(0);
    QTRY_VERIFY(previewShows(preview(s.mainWindow()), colourOf(0)));
    const QString empty = s.dir.filePath(QStringLiteral("empty"));
    QVERIFY(QDir().mkpath(empty));
    // This empties the list without a click on a file, which is how the last previewed picture
    // stays behind as a candidate for filing by mistake.
    s.files()->setPath(empty);
    s.messages.answer(MessageAnswer::Ok);

    s.doubleClickTarget(0);
    QCOMPARE(s.messages.texts(), QStringList{EmptyList});
    QCOMPARE(s.messages.shown().first().icon, MessageIcon::Warning);
    QCOMPARE(s.messages.shown().first().buttons, MessageButtons::Ok);
    QCOMPARE(s.messages.shown().first().caption, QStringLiteral("Pictosort"));
    QVERIFY(entries(s.targetFolder(QStringLiteral("t"))).isEmpty());
    QVERIFY(QFile::exists(s.picture(QStringLiteral("a.jpg"))));
}

void TestFiling::doubleClickBesideTheTargets() {
    Sorting s;
    QVERIFY(s.showPictures({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
    s.addTarget(QStringLiteral("T"), s.targetFolder(QStringLiteral("t")));
    s.clickFile(0);
    QCOMPARE(s.state().targets.selected(), -1);
    // Below the only name: no target is selected and nothing happens.
    QListView* view = targetList(s.mainWindow());
    // The point lies in the middle of the list, 5 pixels above its lower edge. With a single
    // target this is empty space as long as the list is taller than one row.
    const QPoint below(view->viewport()->width() / 2, view->viewport()->height() - 5);
    // A plain click comes first, as with a real mouse. It must not select the target nearest to
    // the pointer, or the double-click would file a.jpg into it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, below);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, below);
    QCOMPARE(s.state().targets.selected(), -1);
    QCOMPARE(s.messages.texts(), QStringList());
    QVERIFY(entries(s.targetFolder(QStringLiteral("t"))).isEmpty());
    QCOMPARE(s.files()->fileName(), QStringLiteral("a.jpg"));
}

// The three ways of filing must all refuse alike, so the same checks run for the mouse, for the
// target's key and for Space.
void TestFiling::filesListedButNoneSelected_data() {
    QTest::addColumn<QString>("via");
    QTest::newRow("double-click") << QStringLiteral("double-click");
    QTest::newRow("target key") << QStringLiteral("key");
    QTest::newRow("Space in the target list") << QStringLiteral("space");
}

void TestFiling::filesListedButNoneSelected() {
    // The picture previewed last lies in another folder; the list now shows files but none is selected.
    QFETCH(QString, via);
    Sorting s;
    QVERIFY(s.showPictures({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
    s.clickFile(0);
    // Kept because sourcePath goes on naming this picture after the change of folder. It is the
    // file that would be moved if filing went by the preview instead of the selection.
    const QString previewed = s.state().sourcePath;
    const QString other = s.dir.filePath(QStringLiteral("other"));
    QVERIFY(QDir().mkpath(other));
    QVERIFY(writePicture(other + QStringLiteral("/x.jpg"), Qt::black));
    s.files()->setPath(other);
    QCOMPARE(s.files()->count(), 1);
    // A new folder is listed without a selection, and the rest of the test depends on that: with
    // x.jpg selected, filing it would be right.
    QCOMPARE(s.files()->currentRow(), -1);
    const QString folder = s.targetFolder(QStringLiteral("t"));
    s.addTarget(QStringLiteral("T"), folder);

    if (via == QLatin1String("double-click")) {
        s.doubleClickTarget(0); // Move, the preset
    } else if (via == QLatin1String("key")) {
        // The key goes to the file list, not to the target list: 1 files into the first target
        // while the user stays among the files.
        QTest::keyClick(s.files(), Qt::Key_1);
    } else {
        QListView* targets = targetList(s.mainWindow());
        // The click makes the target current before Space is pressed, so the only thing missing
        // for a filing is a selected picture.
        QTest::mouseClick(targets->viewport(), Qt::LeftButton, {},
                          targets->visualRect(targets->model()->index(0, 0)).center());
        QTest::keyClick(targets, Qt::Key_Space);
    }
    // Said where the user looks next, without a box to answer.
    QCOMPARE(s.messages.texts(), QStringList());
    QCOMPARE(s.mainWindow()->lastAction(), QStringLiteral("No picture is selected."));
    QVERIFY(entries(folder).isEmpty());
    QVERIFY(QFile::exists(previewed));
    QVERIFY(QFile::exists(other + QStringLiteral("/x.jpg")));
    QCOMPARE(s.files()->currentRow(), -1);
    QCOMPARE(s.state().sourcePath, previewed);
    QCOMPARE(s.mainWindow()->statusText(), QStringLiteral("Files Moved/Copied 0"));
}

// Folders are relative to the test's own temporary folder. An empty failure means that making the
// folder works or is not tried. The answers travel as int and are turned back into MessageAnswer
// in the test.
void TestFiling::missingTargetFolderCanBeMade_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("copying");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("failure");
    const int create = int(MessageAnswer::CreateFolder);
    const int cancel = int(MessageAnswer::Cancel);
    // Two levels missing: made as mkdir -p makes them.
    QTest::newRow("Create Folder, Move") << "targets/not/yet" << false << create << QString();
    QTest::newRow("Create Folder, Copy") << "targets/not/yet" << true << create << QString();
    QTest::newRow("Cancel") << "targets/not/yet" << false << cancel << QString();
    // A file where a folder should be stops anyone, root too.
    QTest::newRow("Create Folder fails below a file") << "pictures/a.jpg/t" << false << create << "Not a directory";
    // A link to a folder that is not there (a card's folder, the card out): the name is taken, so nothing is
    // made in its place.
    QTest::newRow("Create Folder fails on a dangling link") << "link/t" << false << create << "File exists";
}

void TestFiling::missingTargetFolderCanBeMade() {
    QFETCH(QString, folder);
    QFETCH(bool, copying);
    QFETCH(int, answer);
    QFETCH(QString, failure);
    Sorting s;
    QVERIFY(s.showPictures({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
    // The link points to card/DCIM, which is not made, so it dangles. For link/t the first missing
    // level is the link itself: looking through it finds nothing, yet mkdir on its name fails
    // because the name is taken. The link is made for all rows but only the last one passes
    // through it.
    QVERIFY(QFile::link(s.dir.filePath(QStringLiteral("card/DCIM")), s.dir.filePath(QStringLiteral("link"))));
    const QString target = s.dir.filePath(folder);
    // The false leaves the folder unmade, which the whole test depends on.
    s.addTarget(QStringLiteral("NotYet"), target, false);
    if (copying)
        QTest::mouseClick(copyOption(s.mainWindow()), Qt::LeftButton);
    s.clickFile(1);
    const QByteArray picture = readAll(s.picture(QStringLiteral("b.jpg")));
    const QString native = QDir::toNativeSeparators(target);
    const QString moved = copying ? QStringLiteral("copy") : QStringLiteral("move");

    s.messages.answer(MessageAnswer(answer));
    // A failed creation brings up a second box that reports it, so a second answer is queued
    // behind the first. The order of the answers is the order of the boxes.
    if (!failure.isEmpty())
        s.messages.answer(MessageAnswer::Ok);
    s.doubleClickTarget(0);
    // For the first row the text ends in "targets/not/yet", a line break and "Create it and move
    // b.jpg there?". The question names the picture and the action, so the user knows what follows
    // from agreeing.
    QStringList said{QStringLiteral("The folder of the target NotYet does not exist: ") + native +
                     QStringLiteral("\nCreate it and ") + moved + QStringLiteral(" b.jpg there?")};
    if (!failure.isEmpty())
        said << QStringLiteral("The folder ") + native + QStringLiteral(" could not be created: ") + failure +
                    QStringLiteral(". b.jpg was not ") + (copying ? "copied." : "moved.");
    QCOMPARE(s.messages.texts(), said);
    QCOMPARE(s.messages.shown().first().buttons, MessageButtons::CreateFolderCancel);
    for (const MessageRequest& box : s.messages.shown()) {
        QCOMPARE(box.icon, MessageIcon::Warning);
        QCOMPARE(box.caption, QStringLiteral("Pictosort"));
    }

    const bool filed = answer == int(MessageAnswer::CreateFolder) && failure.isEmpty();
    if (filed) {
        QCOMPARE(entries(target), QStringList{QStringLiteral("b.jpg")});
        QCOMPARE(readAll(target + QStringLiteral("/b.jpg")), picture);
        QCOMPARE(QFile::exists(s.picture(QStringLiteral("b.jpg"))), copying);
        // With b.jpg at row 1 of three, a copy leaves b.jpg selected, while a move brings c.jpg up
        // into row 1.
        QCOMPARE(s.files()->fileName(), copying ? QStringLiteral("b.jpg") : QStringLiteral("c.jpg"));
        QCOMPARE(s.mainWindow()->statusText(), QStringLiteral("Files Moved/Copied 1"));
        return;
    }
    // Nothing made, nothing filed, nothing counted; the picture stays in view.
    QVERIFY(!QFileInfo::exists(target));
    // The upper level is checked as well: a refusal must not leave targets or targets/not behind
    // without the last folder.
    QVERIFY(!QFileInfo::exists(s.dir.filePath(QStringLiteral("targets"))));
    // Nothing may be made at the far end of the dangling link either, where a folder would stand
    // in for the card that is out.
    QVERIFY(!QFileInfo::exists(s.dir.filePath(QStringLiteral("card"))));
    QCOMPARE(readAll(s.picture(QStringLiteral("b.jpg"))), picture);
    QCOMPARE(s.files()->fileName(), QStringLiteral("b.jpg"));
    QCOMPARE(s.mainWindow()->statusText(), QStringLiteral("Files Moved/Copied 0"));
}

void TestFiling::targetWithoutFolder_data() {
    QTest::addColumn<bool>("unset");
    QTest::newRow("unset folder slot") << true;
    QTest::newRow("empty folder text") << false;
}

void TestFiling::targetWithoutFolder() {
    QFETCH(bool, unset);
    Sorting s;
    // A name of its own, so a file that landed in the root folder would be seen.
    const QString name = QStringLiteral("pictosort-%1.jpg").arg(QFileInfo(s.dir.path()).fileName());
    QVERIFY(s.showPictures({QStringLiteral("a.jpg"), name}));
    // An unset slot holds no text at all, the other an empty text. Both have to be refused before
    // a path is built from them.
    s.addTarget(QStringLiteral("No folder"), unset ? FolderSlot() : FolderSlot(QString()));
    s.clickFile(1);
    // A file appearing behind the list's back shows whether the list was re-read.
    QVERIFY(writePicture(s.picture(QStringLiteral("0-new.jpg")), Qt::black));
    s.messages.answer(MessageAnswer::Ok);

    s.doubleClickTarget(0);
    QCOMPARE(s.messages.texts(), QStringList{NoFolder});
    QCOMPARE(s.messages.shown().first().icon, MessageIcon::Warning);
    // An empty folder joined with "/" and the name gives "/" plus the name, a file in the root
    // folder. A test run by root could really write there, so its absence is checked.
    QVERIFY(!QFile::exists(QStringLiteral("/") + name));
    QVERIFY(QFile::exists(s.picture(name)));
    // Three pictures are on disk by now, but the list still counts 2: a refused filing does not
    // read the folder again, so the selection cannot shift.
    QCOMPARE(s.files()->count(), 2);
    QCOMPARE(s.files()->fileName(), name);
    QCOMPARE(s.mainWindow()->statusText(), QStringLiteral("Files Moved/Copied 0"));
}

// rename() cannot cross file systems, so a move to the card has to copy the picture and then
// remove the original. The test checks what a rename would have kept by itself: content,
// modification time and a target without leftovers.
void TestFiling::moveToAnotherFileSystem() {
    Sorting s;
    ScratchFileSystem card(4 * 1024 * 1024, true);
    if (!card.isValid())
        QSKIP(card.reason().constData());
    QVERIFY(s.showPictures({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
    const QByteArray b = QFile::encodeName(s.picture(QStringLiteral("b.jpg")));
    // The first entry is the access time and the second the modification time. The odd nanoseconds
    // show whether the time is kept in full or cut to whole seconds.
    const timespec times[2] = {{1000000000, 0}, {1234567890, 123456789}};
    QCOMPARE(::utimensat(AT_FDCWD, b.constData(), times, 0), 0);
    const QByteArray picture = readAll(s.picture(QStringLiteral("b.jpg")));
    s.addTarget(QStringLiteral("Card"), card.path());
    s.clickFile(1);

    s.doubleClickTarget(0);
    const QString filed = card.path() + QStringLiteral("/b.jpg");
    QCOMPARE(readAll(filed), picture);
    // Seconds and nanoseconds are compared separately, so a copy that keeps only the seconds fails
    // on the next line.
    QCOMPARE(lstatOf(filed).st_mtim.tv_sec, times[1].tv_sec);
    QCOMPARE(lstatOf(filed).st_mtim.tv_nsec, times[1].tv_nsec);
    QVERIFY(!QFile::exists(s.picture(QStringLiteral("b.jpg"))));
    QCOMPARE(entries(card.path()), QStringList{QStringLiteral("b.jpg")}); // no temporary left
    QCOMPARE(s.files()->fileName(), QStringLiteral("c.jpg"));
    QCOMPARE(s.mainWindow()->statusText(), QStringLiteral("Files Moved/Copied 1"));
}

void TestFiling::oddNames_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("space, comma and quote") << QStringLiteral("my \"best\", 1.jpg");
    QTest::newRow("non-ASCII") << QStringLiteral("Ærø café.jpg");
    QTest::newRow("percent and backslash") << QStringLiteral("100% \\ done.jpg");
}

void TestFiling::oddNames() {
    QFETCH(QString, name);
    Sorting s;
    QVERIFY(s.showPictures({name}));
    const QString folder = s.targetFolder(QStringLiteral("odd, \"folder\" é"));
    s.addTarget(QStringLiteral("Odd"), folder);
    // An older file of the same name is placed in the target, so the odd name also has to pass
    // through the trash and come out there unchanged.
    QVERIFY(writeFile(folder + u'/' + name, "an older picture"));
    const QByteArray picture = readAll(s.picture(name));
    s.clickFile(0);

    s.doubleClickTarget(0);
    QCOMPARE(s.messages.texts(), QStringList());
    QCOMPARE(readAll(folder + u'/' + name), picture);
    QCOMPARE(entries(s.trashFiles()), QStringList{name});
    QCOMPARE(readAll(s.trashFiles() + u'/' + name), QByteArray("an older picture"));
    QCOMPARE(s.files()->count(), 0);
}

// The counter goes 1, 2, stays at 2 for the failure, then reaches 3. Moves and copies share one
// count, and the steps build on the selection that the step before left.
void TestFiling::countsSuccessfulFilings() {
    Sorting s;
    QVERIFY(s.showPictures(
        {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg"), QStringLiteral("d.jpg")}));
    s.addTarget(QStringLiteral("T"), s.targetFolder(QStringLiteral("t")));
    s.addTarget(QStringLiteral("Occupied"), s.targetFolder(QStringLiteral("occupied")));
    s.clickFile(0);
    s.doubleClickTarget(0); // move a; b selected
    QCOMPARE(s.mainWindow()->statusText(), QStringLiteral("Files Moved/Copied 1"));
    s.doubleClickTarget(0); // move b; c selected
    QCOMPARE(s.mainWindow()->statusText(), QStringLiteral("Files Moved/Copied 2"));
    // A folder named c.jpg blocks the name, so this filing fails whatever rights the user has.
    // c.jpg stays selected after the failure, which the copy further down relies on.
    QVERIFY(QDir().mkpath(s.targetFolder(QStringLiteral("occupied/c.jpg"))));
    s.messages.answer(MessageAnswer::Ok);
    s.doubleClickTarget(1); // fails: said, and not counted
    QCOMPARE(s.mainWindow()->statusText(), QStringLiteral("Files Moved/Copied 2"));
    QCOMPARE(s.messages.texts(), QStringList{QStringLiteral("c.jpg was not moved to Occupied: Is a directory")});
    QTest::mouseClick(copyOption(s.mainWindow()), Qt::LeftButton);
    s.doubleClickTarget(0); // copy c
    QCOMPARE(s.mainWindow()->statusText(), QStringLiteral("Files Moved/Copied 3"));
    QCOMPARE(entries(s.targetFolder(QStringLiteral("t"))), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
    // The copied c.jpg is still listed beside d.jpg, while a.jpg and b.jpg, which were moved, are
    // gone.
    QCOMPARE(listed(s.files()), QStringList({"c.jpg", "d.jpg"}));
    QCOMPARE(s.messages.shown().size(), 1);
}

void TestFiling::longNameKeepsTheWindowsWidth() {
    // The line that says what was filed shows a long name cut short; the window keeps its width.
    Sorting s;
    // 196 letters and the ending make 200 characters, and 200 bytes as well: long enough to
    // outgrow the status line, yet below the 255 bytes that common file systems allow for a name.
    const QString name = QString(196, u'n') + QStringLiteral(".jpg");
    QVERIFY(s.showPictures({name}));
    s.addTarget(QStringLiteral("T"), s.targetFolder(QStringLiteral("t")));
    const QSize before = s.mainWindow()->size();
    s.clickFile(0);
    s.doubleClickTarget(0);
    QCOMPARE(s.messages.texts(), QStringList());
    QVERIFY(QFile::exists(s.targetFolder(QStringLiteral("t/")) + name));
    QVERIFY(s.mainWindow()->lastAction().contains(name));
    QCOMPARE(s.mainWindow()->size(), before);
    // The size alone is not enough: a label that asks for its full text would raise the window's
    // minimum width, and the window would then be forced wider at a later layout.
    QVERIFY(s.mainWindow()->minimumSizeHint().width() <= before.width());
    QStatusBar* bar = statusBar(s.mainWindow());
    QCOMPARE(bar->width(), before.width());
    // The label shows the shortened text, while lastAction() holds the full one. The tool tip must
    // equal the latter, so the user can still read the whole name.
    auto* shown = widget<QLabel>(s.mainWindow(), "lastActionLabel");
    QVERIFY(shown->geometry().right() < bar->width());
    // What the label shows fits in it, with the mark of the cut.
    QTRY_VERIFY(shown->text().contains(QChar(0x2026)));
    QVERIFY(shown->fontMetrics().horizontalAdvance(shown->text()) <= shown->contentsRect().width());
    QCOMPARE(shown->toolTip(), s.mainWindow()->lastAction());
}

void TestFiling::namesThatAreNotUtf8_data() {
    // The bytes of the picture's name and of its target folder's name, as the OS and the targets file hold them.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("folder");
    QTest::newRow("picture named in Latin-1") << QByteArray("caf\xe9.jpg") << QByteArray("cats");
    QTest::newRow("target folder named in Latin-1") << QByteArray("a.jpg") << QByteArray("caf\xe9");
    QTest::newRow("both, beside the names U+FFFD would make") << QByteArray("bad\xff.jpg") << QByteArray("t\xff\xfe");
}

void TestFiling::namesThatAreNotUtf8() {
    // Such a name is listed, shown with a replacement mark, and filed (and undone) under its own bytes, into
    // the folder the targets file names by its own bytes: never a file or folder named with U+FFFD instead.
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, folder);
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    // Objects are destroyed in reverse order: first the window, then the message script and the
    // environment, then this guard removes the tree, and only then does QTemporaryDir go, finding
    // nothing left that it cannot delete. The guard refers to root, so root must be declared
    // before it.
    const auto removeAll = qScopeGuard([&root] { removeTree(root); });
    EnvironmentOverride xdg{"XDG_DATA_HOME", root + "/data"};
    MessageScript messages;
    const QByteArray pictures = root + "/pictures";
    const QByteArray target = root + '/' + folder;
    QVERIFY(::mkdir(pictures.constData(), 0755) == 0 && ::mkdir(target.constData(), 0755) == 0);
    // What U+FFFD in their place would name: a picture and a folder that must stay as they are.
    const QByteArray lossyName = QFile::encodeName(QFile::decodeName(name));
    const QByteArray lossyTarget = QFile::encodeName(QFile::decodeName(target));
    // Made only when the names differ. Otherwise this would be the picture itself, and the mkdir
    // for the folder below would fail because the target already exists.
    if (lossyName != name)
        QVERIFY(writePicture(QFile::decodeName(pictures + '/' + lossyName), Qt::blue));
    if (lossyTarget != target)
        QVERIFY(::mkdir(lossyTarget.constData(), 0755) == 0);
    const QByteArray lossyPicture = readBytes(pictures + '/' + lossyName);
    // writePicture takes a QString and so cannot write to a name that is not UTF-8. The picture is
    // made under a plain name and then renamed by its bytes.
    QVERIFY(writePicture(QFile::decodeName(pictures + "/picture"), Qt::red));
    QVERIFY(::rename(QByteArray(pictures + "/picture").constData(), QByteArray(pictures + '/' + name).constData()) ==
            0);
    const QByteArray picture = readBytes(pictures + '/' + name);
    // The file in the way takes the filing through the trash, and undo then has two things to put
    // back.
    QVERIFY(writeBytes(target + '/' + name, "an older picture"));
    const QByteArray program = root + "/program";
    QVERIFY(::mkdir(program.constData(), 0755) == 0);
    // One line of the targets file, with both fields in quotes. The folder goes in as raw bytes,
    // because a detour through QString would already put U+FFFD in its place. It must be written
    // before the window is built, which reads it at start.
    QVERIFY(
        writeBytes(QFile::encodeName(targetsFilePath(QFile::decodeName(program))), "\"Odd\",\"" + target + "\"\r\n"));
    // The targets file's folder that is not UTF-8 is said at start, and kept as it is.
    const bool folderNotUtf8 = lossyTarget != target;
    if (folderNotUtf8)
        messages.answer(MessageAnswer::Ok);
    MainWindowFixture window(QFile::decodeName(program));
    QCOMPARE(messages.texts().size(), folderNotUtf8 ? 1 : 0);
    FileList* files = fileList(window.mainWindow);
    files->setPath(QFile::decodeName(pictures));

    QCOMPARE(files->count(), lossyName != name ? 2 : 1);
    int row = -1;
    // The row has to be found by the name's bytes. The shown text would not do, because the
    // picture and its U+FFFD neighbour look the same in the list.
    for (int i = 0; i < files->count(); ++i)
        if (encodeName(files->fileName(i)) == name)
            row = i;
    QVERIFY(row >= 0);
    // Shown with the mark where a byte is not UTF-8, as the file's own name would be read carelessly.
    QCOMPARE(files->model()->index(row, 0).data().toString(), QFile::decodeName(name));
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(files->model()->index(row, 0)).center());
    // Red is the picture and blue the neighbour, so the colour proves that the file was opened by
    // its own bytes and not by the name shown.
    QTRY_VERIFY(previewShows(preview(window.mainWindow), Qt::red));
    QListView* targets = targetList(window.mainWindow);
    const QPoint centre = targets->visualRect(targets->model()->index(0, 0)).center();
    QTest::mouseClick(targets->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(targets->viewport(), Qt::LeftButton, {}, centre);
    QVERIFY(window.settle());

    // Only the notice from the start may have been shown; filing itself must not add a box. The
    // count stays the same after undo too.
    QCOMPARE(messages.texts().size(), folderNotUtf8 ? 1 : 0);
    QCOMPARE(readBytes(target + '/' + name), picture);
    QVERIFY(!existsBytes(pictures + '/' + name));
    QCOMPARE(readBytes(root + "/data/Trash/files/" + name), QByteArray("an older picture"));
    if (lossyName != name)
        QCOMPARE(readBytes(pictures + '/' + lossyName), lossyPicture);
    // The neighbouring folder is searched for both forms of the name, so a filing that lost the
    // bytes of the folder, or of folder and picture together, is noticed.
    if (lossyTarget != target)
        QVERIFY(!existsBytes(lossyTarget + '/' + name) && !existsBytes(lossyTarget + '/' + lossyName));

    // Undo has to reverse both steps: the picture goes back to its folder, and the older file
    // returns from the trash to the target, both under their original bytes.
    widget<QAction>(window.mainWindow, "undoAction")->trigger();
    QVERIFY(window.settle());
    QCOMPARE(messages.texts().size(), folderNotUtf8 ? 1 : 0);
    QCOMPARE(readBytes(pictures + '/' + name), picture);
    QCOMPARE(readBytes(target + '/' + name), QByteArray("an older picture"));
}

// Supplies main(), which creates the application object and runs the class. The moc file has to be
// included after it because the class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestFiling)
#include "tst_filing.moc"
