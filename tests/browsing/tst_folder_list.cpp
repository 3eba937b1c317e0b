// The directory list and the drive list: the entries and their indexes, highlighting versus opening, drives
// and their current folders, and the drive-not-ready retry in the main window.

#include "browsing/fixtures.h"
#include "filesystem/drives.h"
#include "main_window/browsing.h"
#include "main_window/drive_list.h"
#include "main_window/file_list.h"
#include "main_window/folder_list.h"
#include "main_window/main_window.h"
#include "platform/message_box.h"
#include "platform/program.h"
#include "support/main_window_fixture.h"
#include "support/message_script.h"
#include "support/widgets.h"

#include <QDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace fixtures;

namespace {
/// A temporary folder "top" holding subfolders that sort naturally and a hidden one, opened in a shown list.
struct OpenedTree {
    QTemporaryDir dir;
    QString top = dir.filePath("top");
    FolderList list;

    OpenedTree() {
        for (const char* sub : {"c10", "b", "A", "c9", ".hidden", "b/inner"})
            makeFolder(top + u'/' + QLatin1String(sub));
        writeFile(top + "/file.jpg");
        list.resize(300, 600);
        list.show();
        list.setPath(top);
    }

    /// The row of the entry with index i, counted relative to the opened folder.
    int row(int index) const { return list.model()->rowCount() - list.count() + index; }
    void click(int index) { QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rowCentre(&list, row(index))); }
    void doubleClick(int index) {
        const QPoint at = rowCentre(&list, row(index));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    }
};

QString parentOf(const QString& path) {
    return QDir::cleanPath(path + "/..");
}

/// Answers every message box with `answer` for the test's lifetime, after running `onBox` (which may change
/// what the retried step finds).
struct Responder {
    QStringList texts;
    QList<MessageRequest> requests;
    Responder(MessageAnswer answer, std::function<void(int)> onBox) {
        setMessageResponder([this, answer, onBox](const MessageRequest& r) {
            requests.append(r);
            texts.append(r.text);
            onBox(int(requests.size()));
            return answer;
        });
    }
    ~Responder() { setMessageResponder({}); }
};
} // namespace

class TestFolderList : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void entriesAndIndexes();
    void clickHighlightsDoubleClickOpens();
    void enterIsTheDefaultButtons();
    void failedOpenChangesNothing();
    void refreshRereadsTheSubfolders();
    void driveNameOpensItsCurrentFolder();
    void driveListStartsOnTheCurrentDrive();
    void driveListRefreshFollowsAVanishedDrive();
    void driveNotReadyCancelKeepsTheFolder();
    void driveNotReadyRetryOpensItOnceReady();
    void otherDriveFailuresAreSilent();
    void openingFoldersDoesNotReadTheMounts();
    void deepFoldersShowTheirFirstLetters();
};

void TestFolderList::cleanup() {
    clearTestDrives();
    setMountTableFile({});
}

void TestFolderList::entriesAndIndexes() {
    OpenedTree t;
    QCOMPARE(t.list.path(), t.top);
    QCOMPARE(t.list.currentRow(), -1);
    QCOMPARE(t.list.count(), 4);
    const QStringList subfolders{t.top + "/A", t.top + "/b", t.top + "/c9", t.top + "/c10"};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(t.list.entryPath(i), subfolders[i]);
    QCOMPARE(t.list.entryPath(4), QString());

    // The chain above: -1 the opened folder, -2 its parent, and so on up to "/".
    QCOMPARE(t.list.entryPath(-1), t.top);
    QCOMPARE(t.list.entryPath(-2), t.dir.path());
    QCOMPARE(t.list.entryPath(-3), parentOf(t.dir.path()));
    const int depth = int(t.top.count(u'/'));
    QCOMPARE(t.list.entryPath(-1 - depth), QStringLiteral("/"));
    QCOMPARE(t.list.entryPath(-2 - depth), QString());
    QCOMPARE(t.list.model()->rowCount(), depth + 1 + 4);

    // Shown as names, not paths, so the chain reads as a path going down.
    QCOMPARE(t.list.model()->index(t.row(-1), 0).data().toString(), QStringLiteral("top"));
    QCOMPARE(t.list.model()->index(t.row(0), 0).data().toString(), QStringLiteral("A"));
    QCOMPARE(t.list.model()->index(0, 0).data().toString(), QStringLiteral("/"));

    QVERIFY(t.list.setCurrentRow(-3));
    QCOMPARE(t.list.currentRow(), -3);
    QVERIFY(t.list.setCurrentRow(3));
    QCOMPARE(t.list.currentRow(), 3);
    QVERIFY(!t.list.setCurrentRow(4));
    QVERIFY(!t.list.setCurrentRow(-2 - depth));
    QCOMPARE(t.list.currentRow(), 3);
    QCOMPARE(t.list.path(), t.top);
}

void TestFolderList::clickHighlightsDoubleClickOpens() {
    OpenedTree t;
    QSignalSpy changes(&t.list, &FolderList::pathChanged);

    t.click(1);
    QCOMPARE(t.list.currentRow(), 1);
    QCOMPARE(t.list.path(), t.top);
    QCOMPARE(changes.count(), 0);

    t.doubleClick(1);
    QCOMPARE(t.list.path(), t.top + "/b");
    QCOMPARE(t.list.currentRow(), -1);
    QCOMPARE(t.list.count(), 1);
    QCOMPARE(t.list.entryPath(0), t.top + "/b/inner");
    QCOMPARE(changes.count(), 1);

    // Up the chain: the grandparent of b is the temporary folder.
    t.doubleClick(-3);
    QCOMPARE(t.list.path(), t.dir.path());
    QCOMPARE(t.list.currentRow(), -1);
    QCOMPARE(changes.count(), 2);

    // Opening the opened folder again changes nothing, so nothing is raised.
    t.doubleClick(-1);
    QCOMPARE(t.list.path(), t.dir.path());
    QCOMPARE(changes.count(), 2);

    // A program's change of Path is a change too.
    QCOMPARE(t.list.setPath(t.top + "/c9"), FolderOpen::Ok);
    QCOMPARE(changes.count(), 3);
}

void TestFolderList::enterIsTheDefaultButtons() {
    // In a dialog: Enter on a highlighted entry presses the default button and opens nothing.
    QDialog dialog;
    auto* list = new FolderList(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    QTemporaryDir dir;
    makeFolder(dir.filePath("A"));
    list->setPath(dir.path());
    dialog.show();
    list->setFocus();
    QSignalSpy pressed(ok, &QPushButton::clicked);
    QSignalSpy changes(list, &FolderList::pathChanged);
    QVERIFY(list->setCurrentRow(0));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(list->path(), QDir::cleanPath(dir.path()));
    QCOMPARE(changes.count(), 0);

    // In the main window Enter is Add Target's.
    MainWindowFixture f;
    FolderList* folders = folderList(f.mainWindow);
    const QString shown = folders->path();
    folders->setFocus();
    QTest::keyClick(folders, Qt::Key_Down);
    QTest::keyClick(folders, Qt::Key_Return);
    QTRY_VERIFY(openWindow<QDialog>("addTargetDialog"));
    QCOMPARE(folders->path(), shown);
}

void TestFolderList::failedOpenChangesNothing() {
    OpenedTree t;
    QSignalSpy changes(&t.list, &FolderList::pathChanged);
    QCOMPARE(t.list.setPath(t.top + "/missing"), FolderOpen::Failed);
    QCOMPARE(t.list.setPath(t.top + "/file.jpg"), FolderOpen::Failed);
    QCOMPARE(t.list.path(), t.top);
    QCOMPARE(t.list.count(), 4);

    // A subfolder removed behind the list's back: double-clicking it leaves the list where it was.
    QVERIFY(QDir(t.top + "/c9").removeRecursively());
    t.doubleClick(2);
    QCOMPARE(t.list.path(), t.top);
    QCOMPARE(changes.count(), 0);
}

void TestFolderList::refreshRereadsTheSubfolders() {
    OpenedTree t;
    QVERIFY(t.list.setCurrentRow(1));
    QVERIFY(makeFolder(t.top + "/a0"));
    QVERIFY(QDir(t.top + "/c10").removeRecursively());
    t.list.reload();
    QCOMPARE(t.list.count(), 4);
    QCOMPARE(t.list.entryPath(1), t.top + "/a0");
    QCOMPARE(t.list.entryPath(3), t.top + "/c9");
    // The highlight stays on the folder it was on (b), now one further down.
    QCOMPARE(t.list.entryPath(t.list.currentRow()), t.top + "/b");

    // The opened folder itself vanished: the chain stays, without subfolders, and nothing breaks.
    QVERIFY(QDir(t.top).removeRecursively());
    t.list.reload();
    QCOMPARE(t.list.count(), 0);
    QCOMPARE(t.list.path(), t.top);
    QCOMPARE(t.list.entryPath(-1), t.top);
}

void TestFolderList::driveNameOpensItsCurrentFolder() {
    // The process's drive opens on the process's folder; another drive opens on its root.
    FolderList list;
    const QString current = currentFolder();
    QCOMPARE(list.setPath(driveOf(current)), FolderOpen::Ok);
    QCOMPARE(list.path(), current);

    QTemporaryDir drive;
    QVERIFY(makeFolder(drive.filePath("sub")));
    setTestDrive(drive.path(), true);
    QCOMPARE(list.setPath(drive.path()), FolderOpen::Ok);
    QCOMPARE(list.path(), drive.path());
    QCOMPARE(list.entryPath(0), drive.filePath("sub"));
    // Below a drive's root a folder is just a folder.
    QCOMPARE(list.setPath(drive.filePath("sub")), FolderOpen::Ok);
    QCOMPARE(list.path(), drive.filePath("sub"));
}

void TestFolderList::driveListStartsOnTheCurrentDrive() {
    QTemporaryDir drive;
    setTestDrive(drive.path(), false);
    DriveList drives;
    QCOMPARE(drives.drive(), driveOf(currentFolder()));
    QStringList names;
    for (int i = 0; i < drives.count(); ++i)
        names.append(drives.itemText(i));
    QVERIFY(names.contains(QStringLiteral("/")));
    QVERIFY(names.contains(drive.path()));
    for (const QString& name : names)
        QVERIFY2(!name.startsWith(QLatin1String("/proc")) && !name.startsWith(QLatin1String("/sys")), qPrintable(name));

    QSignalSpy changes(&drives, &DriveList::changed);
    QVERIFY(drives.setDrive(drive.path()));
    QCOMPARE(drives.drive(), drive.path());
    QCOMPARE(changes.count(), 1);
    QVERIFY(!drives.setDrive(drive.filePath("not-a-drive")));
    QCOMPARE(drives.drive(), drive.path());
    drives.reload();
    QCOMPARE(drives.drive(), drive.path());
    QCOMPARE(changes.count(), 1);
}

void TestFolderList::driveListRefreshFollowsAVanishedDrive() {
    QTemporaryDir drive;
    setTestDrive(drive.path(), true);
    DriveList drives;
    QVERIFY(drives.setDrive(drive.path()));
    QSignalSpy changes(&drives, &DriveList::changed);
    clearTestDrives();
    drives.reload();
    QCOMPARE(drives.drive(), driveOf(drive.path()));
    QCOMPARE(changes.count(), 1);
}

void TestFolderList::driveNotReadyCancelKeepsTheFolder() {
    QTemporaryDir drive;
    MainWindowFixture f;
    const QString before = folderList(f.mainWindow)->path();
    setTestDrive(drive.path(), false);
    driveList(f.mainWindow)->reload();

    MessageScript script;
    script.answer(MessageAnswer::Cancel);
    QVERIFY(driveList(f.mainWindow)->setDrive(drive.path()));
    QCOMPARE(script.texts(), QStringList{QStringLiteral("Drive not ready!")});
    QCOMPARE(script.shown().first().buttons, MessageButtons::RetryCancel);
    QCOMPARE(script.shown().first().icon, MessageIcon::None);
    QCOMPARE(folderList(f.mainWindow)->path(), before);
    QCOMPARE(fileList(f.mainWindow)->path(), before);
    QCOMPARE(driveList(f.mainWindow)->drive(), drive.path());
}

void TestFolderList::driveNotReadyRetryOpensItOnceReady() {
    QTemporaryDir drive;
    QVERIFY(writeFile(drive.filePath("card.jpg")));
    MainWindowFixture f;
    setTestDrive(drive.path(), false);
    driveList(f.mainWindow)->reload();

    // The first Retry finds the drive still not ready; the medium goes in while the second box is up.
    Responder responder(MessageAnswer::Retry, [&drive](int box) {
        if (box == 2)
            setTestDrive(drive.path(), true);
    });
    QVERIFY(driveList(f.mainWindow)->setDrive(drive.path()));
    QCOMPARE(responder.texts, (QStringList{"Drive not ready!", "Drive not ready!"}));
    QCOMPARE(folderList(f.mainWindow)->path(), drive.path());
    QCOMPARE(fileList(f.mainWindow)->path(), drive.path());
    QCOMPARE(fileList(f.mainWindow)->count(), 1);
    QCOMPARE(fileList(f.mainWindow)->fileName(0), QStringLiteral("card.jpg"));
}

void TestFolderList::otherDriveFailuresAreSilent() {
    QTemporaryDir gone;
    const QString root = gone.filePath("unmounted");
    MainWindowFixture f;
    const QString before = folderList(f.mainWindow)->path();
    setTestDrive(root, true);
    driveList(f.mainWindow)->reload();
    MessageScript script;
    QVERIFY(driveList(f.mainWindow)->setDrive(root));
    QCOMPARE(script.shown().size(), 0);
    QCOMPARE(folderList(f.mainWindow)->path(), before);
    QCOMPARE(driveList(f.mainWindow)->drive(), root);

    // Directly, without a window: an ordinary error is "other", not "not ready".
    QCOMPARE(checkFolder(root), FolderOpen::Failed);
    QVERIFY(makeFolder(gone.filePath("sub")));
    QCOMPARE(checkFolder(gone.filePath("sub")), FolderOpen::Ok);
    setTestDrive(gone.path(), false);
    QCOMPARE(checkFolder(gone.filePath("sub")), FolderOpen::DeviceUnavailable);
}

void TestFolderList::openingFoldersDoesNotReadTheMounts() {
    // A hung network mount would not answer statfs: the mounts are asked for their sizes at start and after
    // the mount table changed, never because a folder was opened. The table is a file written here.
    QTemporaryDir dir;
    for (const char* sub : {"a/b", "stick"})
        QVERIFY(makeFolder(dir.filePath(QLatin1String(sub))));
    const QString table = dir.filePath("mountinfo");
    const QByteArray root = "20 1 8:1 / / rw - ext4 /dev/sda1 rw\n";
    QVERIFY(writeFile(table, root));
    setMountTableFile(table);
    MainWindowFixture f;
    const int reads = mountTableReads();
    QCOMPARE(folderList(f.mainWindow)->setPath(dir.filePath("a")), FolderOpen::Ok);
    QCOMPARE(folderList(f.mainWindow)->setPath(dir.filePath("a/b")), FolderOpen::Ok);
    QCOMPARE(folderList(f.mainWindow)->setPath(dir.path()), FolderOpen::Ok);
    QCOMPARE(fileList(f.mainWindow)->path(), dir.path());
    widget<QAction>(f.mainWindow, "refreshAction")->trigger();
    QCOMPARE(mountTableReads(), reads);

    // A stick goes in; Refresh lists it.
    QVERIFY(writeFile(table,
                      root + "21 20 8:17 / " + QFile::encodeName(dir.filePath("stick")) + " rw - vfat /dev/sdb1 rw\n"));
    QVERIFY(!driveList(f.mainWindow)->setDrive(dir.filePath("stick")));
    widget<QAction>(f.mainWindow, "refreshAction")->trigger();
    QCOMPARE(mountTableReads(), reads + 1);
    QVERIFY(driveList(f.mainWindow)->setDrive(dir.filePath("stick")));
    QCOMPARE(folderList(f.mainWindow)->path(), dir.filePath("stick"));
}

QTEST_MAIN(TestFolderList)
#include "tst_folder_list.moc"

void TestFolderList::deepFoldersShowTheirFirstLetters() {
    // The chain from "/" down to a folder 8 below a temporary folder, and a subfolder of it: the temporary
    // folder itself lies a few levels below "/" already. Each entry's name starts far enough left in the main
    // window's list that its first letters show without scrolling sideways.
    QTemporaryDir dir;
    QString opened = dir.path();
    for (int level = 1; level <= 8; ++level)
        opened += QStringLiteral("/Winter %1").arg(level);
    QVERIFY(makeFolder(opened + QStringLiteral("/Wonders")));
    MainWindowFixture f;
    FolderList* list = folderList(f.mainWindow);
    QCOMPARE(list->setPath(opened), FolderOpen::Ok);
    QCOMPARE(list->count(), 1);
    list->scrollToBottom();
    QCOMPARE(list->horizontalScrollBar()->value(), 0);

    const QImage shown = list->viewport()->grab().toImage();
    const int firstLetters = list->fontMetrics().horizontalAdvance(QStringLiteral("Win"));
    const int lastRow = list->model()->rowCount() - 1;
    QList<int> checked;
    for (int row = 0; row <= lastRow; ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        const QRect rect = list->visualRect(index);
        // Rows in full view, and not the opened folder, whose highlight draws its text light.
        if (rect.top() < 0 || rect.bottom() >= shown.height() || list->selectionModel()->isSelected(index))
            continue;
        // The text is all that is drawn near black: the folder icon's darkest is its brown edge.
        int textLeft = -1;
        for (int x = 0; x < shown.width() && textLeft < 0; ++x)
            for (int y = rect.top(); y <= rect.bottom() && textLeft < 0; ++y)
                if (qGray(shown.pixel(x, y)) < 60)
                    textLeft = x;
        const QString name = index.data().toString();
        QVERIFY2(textLeft >= 0, qPrintable(name));
        QVERIFY2(textLeft + firstLetters <= shown.width(),
                 qPrintable(QStringLiteral("%1 at depth %2 starts at %3 in %4 pixels")
                                .arg(name)
                                .arg(row)
                                .arg(textLeft)
                                .arg(shown.width())));
        checked.append(row);
    }
    // The deepest entry is among them.
    QVERIFY(checked.contains(lastRow));
}
