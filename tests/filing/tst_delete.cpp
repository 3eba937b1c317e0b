// Deleting the selected file from the main window: it goes to the trash without a question, the next file is
// selected, and a file no trash can take is kept.

#include "filing/sorting_fixture.h"

#include <QAction>
#include <QPushButton>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace sorting;

namespace {
// Compared whole with the shown texts, so any change to this wording in the window breaks
// nothingSelected.
const QString NoFileSelected = QStringLiteral("No file selected!");

// The routes by which a user can ask for the deletion. Tests take one as a data column, so the
// same checks run over different routes.
enum class Via { Button, Menu, Key };

// Button and key go through simulated input events, while the menu route triggers its action
// directly, without opening a menu. The window's reaction is left to the caller to check.
void deleteVia(Sorting& s, Via via) {
    switch (via) {
    case Via::Button:
        QTest::mouseClick(deleteFileButton(s.mainWindow()), Qt::LeftButton);
        break;
    case Via::Menu:
        deleteFileAction(s.mainWindow())->trigger();
        break;
    case Via::Key:
        // The key is sent to the file list itself, not to the main window.
        QTest::keyClick(s.files(), Qt::Key_Delete);
        break;
    }
}
} // namespace

// Lets a Via travel in a QVariant, which addColumn and QFETCH need. It specialises a Qt template,
// so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Via)

class TestDelete : public QObject {
    Q_OBJECT
private slots:
    void deletesAndSelectsTheNext_data();
    void deletesAndSelectsTheNext();
    void nothingSelected_data();
    void nothingSelected();
    void deletesTheListedFileNotTheSource();
    void fileGoneMeanwhile();
    void noTrashKeepsTheFile();
    void failedDeleteSaysWhy();
    void fileSwappedIntoTheShownOnesPlaceIsLeft_data();
    void fileSwappedIntoTheShownOnesPlaceIsLeft();
    void deleteOnlyFileThenFile();
};

void TestDelete::deletesAndSelectsTheNext_data() {
    QTest::addColumn<Via>("via");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("row");
    // An empty name means that the list has run empty and nothing is selected any more.
    QTest::addColumn<QString>("selectedAfter");
    const QStringList abc = {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")};
    // Row 1 of a, b, c goes, c moves up into row 1 and is selected.
    QTest::newRow("button: the middle") << Via::Button << abc << 1 << QStringLiteral("c.jpg");
    // No file follows row 2, so the selection falls back to the one before it, b.
    QTest::newRow("button: the last") << Via::Button << abc << 2 << QStringLiteral("b.jpg");
    QTest::newRow("button: the first") << Via::Button << abc << 0 << QStringLiteral("b.jpg");
    QTest::newRow("button: the only") << Via::Button << QStringList{QStringLiteral("a.jpg")} << 0 << QString();
    QTest::newRow("menu: the middle") << Via::Menu << abc << 1 << QStringLiteral("c.jpg");
    QTest::newRow("menu: the only") << Via::Menu << QStringList{QStringLiteral("a.jpg")} << 0 << QString();
    QTest::newRow("Del key: the last") << Via::Key << abc << 2 << QStringLiteral("b.jpg");
}

void TestDelete::deletesAndSelectsTheNext() {
    QFETCH(Via, via);
    QFETCH(QStringList, names);
    QFETCH(int, row);
    QFETCH(QString, selectedAfter);
    Sorting s;
    QVERIFY(s.showPictures(names));
    s.clickFile(row);
    const QString deleted = names[row];
    // Read before the deletion, because afterwards the bytes can no longer be had from this path.
    const QByteArray picture = readAll(s.picture(deleted));

    deleteVia(s, via);
    // No answer was prepared and no text may have been shown: a successful deletion is reported
    // through lastAction only.
    QCOMPARE(s.messages.texts(), QStringList());
    QCOMPARE(s.mainWindow()->lastAction(), deleted + QStringLiteral(" moved to the trash"));
    QStringList left = names;
    left.removeAt(row);
    // Folder and list are checked separately, since a file could leave one and stay in the other.
    QCOMPARE(entries(s.pictures()), left);
    QCOMPARE(listed(s.files()), left);
    // In the trash, with where it came from.
    QCOMPARE(entries(s.trashFiles()), QStringList{deleted});
    // Equal bytes show that the picture itself arrived, not just an entry with its name.
    QCOMPARE(readAll(s.trashFiles() + u'/' + deleted), picture);
    const QByteArray info = readAll(s.trashInfo() + u'/' + deleted + QStringLiteral(".trashinfo"));
    // Only the folder is made canonical, as the file is already gone and could not be resolved.
    // Nothing is percent-encoded here, so the comparison relies on a path and names that need no
    // escaping.
    const QByteArray path = "Path=" + QFile::encodeName(QDir(s.pictures()).canonicalPath()) + '/' + deleted.toUtf8();
    // Only the beginning is compared, because the deletion date follows and differs from run to
    // run. On failure the whole info text is printed.
    QVERIFY2(info.startsWith(QByteArray("[Trash Info]\n" + path + '\n')), info.constData());
    QCOMPARE(s.files()->fileName(), selectedAfter);
    if (selectedAfter.isEmpty()) {
        // The last picture of the list is gone, and so is it from the preview.
        QVERIFY(preview(s.mainWindow())->picture().isNull());
        // An emptied preview must not look like a picture that failed to load.
        QCOMPARE(preview(s.mainWindow())->problem(), QString());
    } else {
        QCOMPARE(s.state().sourcePath, s.picture(selectedAfter));
        // Retried, as the preview may take a moment to catch up. The colour goes by the position
        // in the original list: after b is deleted, c sits in row 1 but is still looked up as
        // index 2.
        QTRY_VERIFY(previewShows(preview(s.mainWindow()), colourOf(int(names.indexOf(selectedAfter)))));
    }
}

void TestDelete::nothingSelected_data() {
    QTest::addColumn<Via>("via");
    QTest::addColumn<bool>("empty");
    QTest::newRow("Del key, files listed") << Via::Key << false;
    QTest::newRow("button, files listed") << Via::Button << false;
    QTest::newRow("menu, empty list") << Via::Menu << true;
}

void TestDelete::nothingSelected() {
    QFETCH(Via, via);
    QFETCH(bool, empty);
    Sorting s;
    QVERIFY(s.showPictures(empty ? QStringList() : QStringList({"a.jpg", "b.jpg"})));
    // The case only means something if listing the files has not selected one by itself.
    QCOMPARE(s.files()->currentRow(), -1);
    // Prepared beforehand, because the message comes up while deleteVia is still running.
    s.messages.answer(MessageAnswer::Ok);

    deleteVia(s, via);
    QCOMPARE(s.messages.texts(), QStringList{NoFileSelected});
    QCOMPARE(entries(s.pictures()), empty ? QStringList() : QStringList({"a.jpg", "b.jpg"}));
    QVERIFY(entries(s.trashFiles()).isEmpty());
}

void TestDelete::deletesTheListedFileNotTheSource() {
    Sorting s;
    QVERIFY(s.showPictures({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
    s.clickFile(0);
    QVERIFY(writeFile(s.dir.filePath(QStringLiteral("elsewhere.jpg")), "x"));
    // Makes the state disagree with the selected row. The deletion has to follow the list, so
    // a.jpg goes and elsewhere.jpg stays.
    s.state().sourcePath = s.dir.filePath(QStringLiteral("elsewhere.jpg"));

    deleteVia(s, Via::Button);
    QVERIFY(QFile::exists(s.dir.filePath(QStringLiteral("elsewhere.jpg"))));
    QCOMPARE(entries(s.trashFiles()), QStringList{QStringLiteral("a.jpg")});
    QCOMPARE(s.files()->fileName(), QStringLiteral("b.jpg"));
}

void TestDelete::fileGoneMeanwhile() {
    // Deleted by another program after the list was read: nothing to say, the list is re-read.
    Sorting s;
    QVERIFY(s.showPictures({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
    s.clickFile(1);
    // Removed behind the window's back, so the list still shows b.jpg when the button is clicked.
    QVERIFY(QFile::remove(s.picture(QStringLiteral("b.jpg"))));

    deleteVia(s, Via::Button);
    QCOMPARE(s.messages.texts(), QStringList());
    QCOMPARE(listed(s.files()), QStringList({"a.jpg", "c.jpg"}));
    // The selection moves on just as after an ordinary deletion of the middle file.
    QCOMPARE(s.files()->fileName(), QStringLiteral("c.jpg"));
    QVERIFY(entries(s.trashFiles()).isEmpty());
}

void TestDelete::noTrashKeepsTheFile() {
    Sorting s;
    // No trash can be made below a regular file, not even by root.
    QVERIFY(writeFile(s.dir.filePath(QStringLiteral("plain-file")), "x"));
    // Sends the home trash to a path that runs through a regular file, so creating its folders
    // fails with ENOTDIR, the reason quoted in the message below.
    EnvironmentOverride xdg("XDG_DATA_HOME", QFile::encodeName(s.dir.filePath(QStringLiteral("plain-file/data"))));
    QVERIFY(s.showPictures({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
    s.clickFile(1);
    s.messages.answer(MessageAnswer::Ok);

    deleteVia(s, Via::Button);
    QCOMPARE(
        s.messages.texts(),
        QStringList{QStringLiteral("b.jpg could not be moved to the trash (Not a directory), so it was not deleted.")});
    QCOMPARE(s.messages.shown().first().icon, MessageIcon::Warning);
    QCOMPARE(entries(s.pictures()), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
    // A refused deletion must not move the selection on; list and state both still point at b.jpg.
    QCOMPARE(s.files()->fileName(), QStringLiteral("b.jpg"));
    QCOMPARE(s.state().sourcePath, s.picture(QStringLiteral("b.jpg")));
}

namespace {
/// Makes renaming `path` fail with something its user cannot get through: for root, another file bound over it
/// (a mount point is never renamed: EBUSY); for anyone else, its folder without write permission (EACCES). Puts
/// everything back when it goes.
class UnmovableFile {
public:
    // Root ignores permission bits, so the method depends on the effective user. `other` is used
    // only for the bind mount. If the system call fails, both flags stay false and error() stays
    // 0, which callers must check.
    explicit UnmovableFile(const QString& path, const QString& other) : m_path(QFile::encodeName(path)) {
        // Everything before the last slash: "/x/pics/b.jpg" gives "/x/pics". The path therefore
        // has to contain a folder.
        m_folder = m_path.left(m_path.lastIndexOf('/'));
        if (::geteuid() == 0) {
            if (::mount(QFile::encodeName(other).constData(), m_path.constData(), nullptr, MS_BIND, nullptr) == 0) {
                m_mounted = true;
                m_error = EBUSY;
            }
        } else if (::chmod(m_folder.constData(), 0555) == 0) {
            // A rename needs write permission on the folder, not on the file. Mode 0555 keeps
            // reading and searching, so the pictures can still be listed and previewed.
            m_locked = true;
            m_error = EACCES;
        }
    }
    // Undoes only what the constructor managed to do. The detaching unmount works even if
    // something still holds the file open. The folder gets a fixed 0755, not its remembered
    // earlier mode.
    ~UnmovableFile() {
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
        if (m_locked)
            ::chmod(m_folder.constData(), 0755);
    }
    // A copy would unmount or restore the permissions a second time, and too early.
    UnmovableFile(const UnmovableFile&) = delete;
    UnmovableFile& operator=(const UnmovableFile&) = delete;

    /// The errno a rename of the file now fails with; 0 when it could not be made unmovable.
    int error() const { return m_error; }

private:
    QByteArray m_path;
    QByteArray m_folder;
    bool m_mounted = false;
    bool m_locked = false;
    int m_error = 0;
};
} // namespace

void TestDelete::failedDeleteSaysWhy() {
    // The trash is there, but the file cannot be taken out of its place: said, with the OS's reason, and the
    // file stays selected and shown.
    Sorting s;
    QVERIFY(s.showPictures({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
    // Made in advance, so that the failure comes from moving the file and not from a missing
    // trash.
    QVERIFY(QDir().mkpath(s.trashFiles()) && QDir().mkpath(s.trashInfo()));
    const QString bound = s.dir.filePath(QStringLiteral("bound.jpg"));
    // The bound file has the same bytes as b.jpg, so under root the name still shows the same
    // picture.
    QVERIFY(QFile::copy(s.picture(QStringLiteral("b.jpg")), bound));
    // Declared after the fixture and so destroyed before it: the mount or the locked folder is
    // gone by the time the fixture goes.
    UnmovableFile unmovable(s.picture(QStringLiteral("b.jpg")), bound);
    if (unmovable.error() == 0)
        QSKIP("the file cannot be made unmovable here (no bind mount, no permission bits)");
    // Selected only after the mount is in place. Otherwise the previewed file and the one found at
    // deletion would differ, which is the case fileSwappedIntoTheShownOnesPlaceIsLeft covers.
    s.clickFile(1);
    s.messages.answer(MessageAnswer::Ok);

    deleteVia(s, Via::Menu);
    // The reason is built from the errno in force, EBUSY for root and EACCES for others, so the
    // test holds for both.
    QCOMPARE(s.messages.texts(), QStringList{QStringLiteral("b.jpg could not be moved to the trash (") +
                                             QString::fromLocal8Bit(std::strerror(unmovable.error())) +
                                             QStringLiteral("), so it was not deleted.")});
    QCOMPARE(s.messages.shown().first().icon, MessageIcon::Warning);
    QCOMPARE(entries(s.pictures()), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
    QCOMPARE(entries(s.trashFiles()), QStringList());
    // An info entry without its file would be a leftover, so a failed move must leave none behind.
    QCOMPARE(entries(s.trashInfo()), QStringList());
    QCOMPARE(s.files()->fileName(), QStringLiteral("b.jpg"));
}

void TestDelete::fileSwappedIntoTheShownOnesPlaceIsLeft_data() {
    QTest::addColumn<QString>("swap");
    QTest::newRow("another file renamed over it") << QStringLiteral("rename");
    QTest::newRow("a link to another file put in its place") << QStringLiteral("link");
    // The name and the file stay the same here and only the content changes, so comparing the
    // file's identity alone would not notice it.
    QTest::newRow("rewritten in place") << QStringLiteral("rewrite");
}

void TestDelete::fileSwappedIntoTheShownOnesPlaceIsLeft() {
    // Another program put a different file under the shown one's name after it was previewed: Delete takes
    // neither, and says so.
    QFETCH(QString, swap);
    Sorting s;
    QVERIFY(s.showPictures({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
    s.clickFile(1);
    const QString shown = s.picture(QStringLiteral("b.jpg"));
    const QString other = s.dir.filePath(QStringLiteral("other.jpg"));
    const QByteArray shownBytes = readAll(shown);
    QVERIFY(writePicture(other, Qt::black));
    const QByteArray otherBytes = readAll(other);
    const QString aside = s.dir.filePath(QStringLiteral("shown-aside.jpg"));
    if (swap == QLatin1String("rename")) {
        // Moved away first, since QFile's copy and link do not overwrite an existing file. The
        // moved file also serves to check that the shown picture survived.
        QVERIFY(QFile::rename(shown, aside));
        QVERIFY(QFile::copy(other, shown));
    } else if (swap == QLatin1String("link")) {
        QVERIFY(QFile::rename(shown, aside));
        // Creates a symbolic link named b.jpg that points to other.jpg.
        QVERIFY(QFile::link(other, shown));
    } else {
        // Copied, not renamed, because the original has to stay in place to be rewritten.
        QVERIFY(QFile::copy(shown, aside));
        QVERIFY(writeFile(shown, otherBytes));
    }
    s.messages.answer(MessageAnswer::Ok);

    deleteVia(s, Via::Key);
    QCOMPARE(s.messages.texts(),
             QStringList{QStringLiteral("b.jpg was not deleted: it is no longer the file the preview showed.")});
    QCOMPARE(s.messages.shown().first().icon, MessageIcon::Warning);
    // Reading follows the link, so the same bytes are expected in each of the rows; the next check
    // tells whether the link itself is still there.
    QCOMPARE(readAll(shown), otherBytes);
    QCOMPARE(QFileInfo(shown).isSymLink(), swap == QLatin1String("link"));
    QCOMPARE(readAll(aside), shownBytes);
    QCOMPARE(entries(s.trashFiles()), QStringList());
    QCOMPARE(entries(s.pictures()), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
}

void TestDelete::deleteOnlyFileThenFile() {
    Sorting s;
    QVERIFY(s.showPictures({QStringLiteral("a.jpg")}));
    s.addTarget(QStringLiteral("T"), s.targetFolder(QStringLiteral("t")));
    s.clickFile(0);
    s.messages.answer(MessageAnswer::Ok);

    deleteVia(s, Via::Button);
    // With the only file deleted, nothing may be left over that a target could still receive.
    s.doubleClickTarget(0);
    // This single text comes from the double click; the deletion before it adds none.
    QCOMPARE(s.messages.texts(), QStringList({QStringLiteral("Please Select A File To Place Into This Target")}));
    QVERIFY(entries(s.targetFolder(QStringLiteral("t"))).isEmpty());
    QCOMPARE(entries(s.trashFiles()), QStringList{QStringLiteral("a.jpg")});
    QVERIFY(preview(s.mainWindow())->picture().isNull());
}

QTEST_MAIN(TestDelete)
#include "tst_delete.moc"
