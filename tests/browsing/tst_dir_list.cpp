// The directory list and the drive list: the entries and their indexes, highlighting versus opening, drives
// and their current folders, and the drive-not-ready retry in the main window.

#include "browsing/fixtures.h"
#include "filesystem/drives.h"
#include "main_window/browsing.h"
#include "main_window/dir_list.h"
#include "main_window/drive_list.h"
#include "main_window/file_list.h"
#include "main_window/form1.h"
#include "platform/message_box.h"
#include "platform/program.h"
#include "support/form_fixture.h"
#include "support/message_script.h"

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
    DirList list;

    OpenedTree() {
        for (const char* sub : {"c10", "b", "A", "c9", ".hidden", "b/inner"})
            makeFolder(top + u'/' + QLatin1String(sub));
        writeFile(top + "/file.jpg");
        list.resize(300, 600);
        list.show();
        list.setPath(top);
    }

    /// The row of the entry with index i, counted relative to the opened folder.
    int row(int index) const { return list.model()->rowCount() - list.ListCount() + index; }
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

class TestDirList : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void entriesAndIndexes();
    void clickHighlightsDoubleClickOpens();
    void enterOpensTheHighlightedEntry();
    void failedOpenChangesNothing();
    void refreshRereadsTheSubfolders();
    void driveNameOpensItsCurrentFolder();
    void driveListStartsOnTheCurrentDrive();
    void driveListRefreshFollowsAVanishedDrive();
    void driveNotReadyCancelKeepsTheFolder();
    void driveNotReadyRetryOpensItOnceReady();
    void otherDriveFailuresAreSilent();
};

void TestDirList::cleanup() {
    clearTestDrives();
}

void TestDirList::entriesAndIndexes() {
    OpenedTree t;
    QCOMPARE(t.list.Path(), t.top);
    QCOMPARE(t.list.ListIndex(), -1);
    QCOMPARE(t.list.ListCount(), 4);
    const QStringList subfolders{t.top + "/A", t.top + "/b", t.top + "/c9", t.top + "/c10"};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(t.list.List(i), subfolders[i]);
    QCOMPARE(t.list.List(4), QString());

    // The chain above: -1 the opened folder, -2 its parent, and so on up to "/".
    QCOMPARE(t.list.List(-1), t.top);
    QCOMPARE(t.list.List(-2), t.dir.path());
    QCOMPARE(t.list.List(-3), parentOf(t.dir.path()));
    const int depth = int(t.top.count(u'/'));
    QCOMPARE(t.list.List(-1 - depth), QStringLiteral("/"));
    QCOMPARE(t.list.List(-2 - depth), QString());
    QCOMPARE(t.list.model()->rowCount(), depth + 1 + 4);

    // Shown as names, not paths, so the chain reads as a path going down.
    QCOMPARE(t.list.model()->index(t.row(-1), 0).data().toString(), QStringLiteral("top"));
    QCOMPARE(t.list.model()->index(t.row(0), 0).data().toString(), QStringLiteral("A"));
    QCOMPARE(t.list.model()->index(0, 0).data().toString(), QStringLiteral("/"));

    QVERIFY(t.list.setListIndex(-3));
    QCOMPARE(t.list.ListIndex(), -3);
    QVERIFY(t.list.setListIndex(3));
    QCOMPARE(t.list.ListIndex(), 3);
    QVERIFY(!t.list.setListIndex(4));
    QVERIFY(!t.list.setListIndex(-2 - depth));
    QCOMPARE(t.list.ListIndex(), 3);
    QCOMPARE(t.list.Path(), t.top);
}

void TestDirList::clickHighlightsDoubleClickOpens() {
    OpenedTree t;
    QSignalSpy changes(&t.list, &DirList::pathChanged);

    t.click(1);
    QCOMPARE(t.list.ListIndex(), 1);
    QCOMPARE(t.list.Path(), t.top);
    QCOMPARE(changes.count(), 0);

    t.doubleClick(1);
    QCOMPARE(t.list.Path(), t.top + "/b");
    QCOMPARE(t.list.ListIndex(), -1);
    QCOMPARE(t.list.ListCount(), 1);
    QCOMPARE(t.list.List(0), t.top + "/b/inner");
    QCOMPARE(changes.count(), 1);

    // Up the chain: the grandparent of b is the temporary folder.
    t.doubleClick(-3);
    QCOMPARE(t.list.Path(), t.dir.path());
    QCOMPARE(t.list.ListIndex(), -1);
    QCOMPARE(changes.count(), 2);

    // Opening the opened folder again changes nothing, so nothing is raised.
    t.doubleClick(-1);
    QCOMPARE(t.list.Path(), t.dir.path());
    QCOMPARE(changes.count(), 2);

    // A program's change of Path is a change too.
    QCOMPARE(t.list.setPath(t.top + "/c9"), FolderOpen::Ok);
    QCOMPARE(changes.count(), 3);
}

void TestDirList::enterOpensTheHighlightedEntry() {
    OpenedTree t;
    QSignalSpy changes(&t.list, &DirList::pathChanged);
    t.list.setFocus();
    QVERIFY(t.list.setListIndex(-1));
    QTest::keyClick(&t.list, Qt::Key_Down);
    QCOMPARE(t.list.ListIndex(), 0);
    QCOMPARE(changes.count(), 0);
    QTest::keyClick(&t.list, Qt::Key_Return);
    QCOMPARE(t.list.Path(), t.top + "/A");
    QCOMPARE(changes.count(), 1);
}

void TestDirList::failedOpenChangesNothing() {
    OpenedTree t;
    QSignalSpy changes(&t.list, &DirList::pathChanged);
    QCOMPARE(t.list.setPath(t.top + "/missing"), FolderOpen::Failed);
    QCOMPARE(t.list.setPath(t.top + "/file.jpg"), FolderOpen::Failed);
    QCOMPARE(t.list.Path(), t.top);
    QCOMPARE(t.list.ListCount(), 4);

    // A subfolder removed behind the list's back: double-clicking it leaves the list where it was.
    QVERIFY(QDir(t.top + "/c9").removeRecursively());
    t.doubleClick(2);
    QCOMPARE(t.list.Path(), t.top);
    QCOMPARE(changes.count(), 0);
}

void TestDirList::refreshRereadsTheSubfolders() {
    OpenedTree t;
    QVERIFY(t.list.setListIndex(1));
    QVERIFY(makeFolder(t.top + "/a0"));
    QVERIFY(QDir(t.top + "/c10").removeRecursively());
    t.list.Refresh();
    QCOMPARE(t.list.ListCount(), 4);
    QCOMPARE(t.list.List(1), t.top + "/a0");
    QCOMPARE(t.list.List(3), t.top + "/c9");
    // The highlight stays on the folder it was on (b), now one further down.
    QCOMPARE(t.list.List(t.list.ListIndex()), t.top + "/b");

    // The opened folder itself vanished: the chain stays, without subfolders, and nothing breaks.
    QVERIFY(QDir(t.top).removeRecursively());
    t.list.Refresh();
    QCOMPARE(t.list.ListCount(), 0);
    QCOMPARE(t.list.Path(), t.top);
    QCOMPARE(t.list.List(-1), t.top);
}

void TestDirList::driveNameOpensItsCurrentFolder() {
    // The process's drive opens on the process's folder; another drive opens on its root.
    DirList list;
    const QString current = currentFolder();
    QCOMPARE(list.setPath(driveOf(current)), FolderOpen::Ok);
    QCOMPARE(list.Path(), current);

    QTemporaryDir drive;
    QVERIFY(makeFolder(drive.filePath("sub")));
    setTestDrive(drive.path(), true);
    QCOMPARE(list.setPath(drive.path()), FolderOpen::Ok);
    QCOMPARE(list.Path(), drive.path());
    QCOMPARE(list.List(0), drive.filePath("sub"));
    // Below a drive's root a folder is just a folder.
    QCOMPARE(list.setPath(drive.filePath("sub")), FolderOpen::Ok);
    QCOMPARE(list.Path(), drive.filePath("sub"));
}

void TestDirList::driveListStartsOnTheCurrentDrive() {
    QTemporaryDir drive;
    setTestDrive(drive.path(), false);
    DriveList drives;
    QCOMPARE(drives.Drive(), driveOf(currentFolder()));
    QStringList names;
    for (int i = 0; i < drives.count(); ++i)
        names.append(drives.itemText(i));
    QVERIFY(names.contains(QStringLiteral("/")));
    QVERIFY(names.contains(drive.path()));
    for (const QString& name : names)
        QVERIFY2(!name.startsWith(QLatin1String("/proc")) && !name.startsWith(QLatin1String("/sys")), qPrintable(name));

    QSignalSpy changes(&drives, &DriveList::changed);
    QVERIFY(drives.setDrive(drive.path()));
    QCOMPARE(drives.Drive(), drive.path());
    QCOMPARE(changes.count(), 1);
    QVERIFY(!drives.setDrive(drive.filePath("not-a-drive")));
    QCOMPARE(drives.Drive(), drive.path());
    drives.Refresh();
    QCOMPARE(drives.Drive(), drive.path());
    QCOMPARE(changes.count(), 1);
}

void TestDirList::driveListRefreshFollowsAVanishedDrive() {
    QTemporaryDir drive;
    setTestDrive(drive.path(), true);
    DriveList drives;
    QVERIFY(drives.setDrive(drive.path()));
    QSignalSpy changes(&drives, &DriveList::changed);
    clearTestDrives();
    drives.Refresh();
    QCOMPARE(drives.Drive(), driveOf(drive.path()));
    QCOMPARE(changes.count(), 1);
}

void TestDirList::driveNotReadyCancelKeepsTheFolder() {
    QTemporaryDir drive;
    FormFixture f;
    const QString before = f.form->Dir1->Path();
    setTestDrive(drive.path(), false);
    f.form->Drive1->Refresh();

    MessageScript script;
    script.answer(MessageAnswer::Cancel);
    QVERIFY(f.form->Drive1->setDrive(drive.path()));
    QCOMPARE(script.texts(), QStringList{QStringLiteral("Drive not ready!")});
    QCOMPARE(script.shown().first().buttons, MessageButtons::RetryCancel);
    QCOMPARE(script.shown().first().icon, MessageIcon::None);
    QCOMPARE(f.form->Dir1->Path(), before);
    QCOMPARE(f.form->File1->Path(), before);
    QCOMPARE(f.form->Drive1->Drive(), drive.path());
}

void TestDirList::driveNotReadyRetryOpensItOnceReady() {
    QTemporaryDir drive;
    QVERIFY(writeFile(drive.filePath("card.jpg")));
    FormFixture f;
    setTestDrive(drive.path(), false);
    f.form->Drive1->Refresh();

    // The first Retry finds the drive still not ready; the medium goes in while the second box is up.
    Responder responder(MessageAnswer::Retry, [&drive](int box) {
        if (box == 2)
            setTestDrive(drive.path(), true);
    });
    QVERIFY(f.form->Drive1->setDrive(drive.path()));
    QCOMPARE(responder.texts, (QStringList{"Drive not ready!", "Drive not ready!"}));
    QCOMPARE(f.form->Dir1->Path(), drive.path());
    QCOMPARE(f.form->File1->Path(), drive.path());
    QCOMPARE(f.form->File1->ListCount(), 1);
    QCOMPARE(f.form->File1->List(0), QStringLiteral("card.jpg"));
}

void TestDirList::otherDriveFailuresAreSilent() {
    QTemporaryDir gone;
    const QString root = gone.filePath("unmounted");
    FormFixture f;
    const QString before = f.form->Dir1->Path();
    setTestDrive(root, true);
    f.form->Drive1->Refresh();
    MessageScript script;
    QVERIFY(f.form->Drive1->setDrive(root));
    QCOMPARE(script.shown().size(), 0);
    QCOMPARE(f.form->Dir1->Path(), before);
    QCOMPARE(f.form->Drive1->Drive(), root);

    // Directly, without a window: an ordinary error is "other", not "not ready".
    QCOMPARE(checkFolder(root), FolderOpen::Failed);
    QVERIFY(makeFolder(gone.filePath("sub")));
    QCOMPARE(checkFolder(gone.filePath("sub")), FolderOpen::Ok);
    setTestDrive(gone.path(), false);
    QCOMPARE(checkFolder(gone.filePath("sub")), FolderOpen::DeviceUnavailable);
}

QTEST_MAIN(TestDirList)
#include "tst_dir_list.moc"
