// How the file list keeps up: after the program's own Move or Delete one row leaves it without the folder
// being read again; what other programs change in the shown folder shows by itself, the selection kept.

#include "filing/sorting_fixture.h"

#include <QSignalSpy>

using namespace sorting;

class TestListUpdates : public QObject {
    Q_OBJECT
private slots:
    void ownMoveAndDeleteTakeOneRowOut_data();
    void ownMoveAndDeleteTakeOneRowOut();
    void copyAndFailureReadTheFolderAgain();
    void otherProgramsChangesShowBySelectionKept();
};

void TestListUpdates::ownMoveAndDeleteTakeOneRowOut_data() {
    QTest::addColumn<bool>("deleting");
    QTest::newRow("Move") << false;
    QTest::newRow("Delete") << true;
}

void TestListUpdates::ownMoveAndDeleteTakeOneRowOut() {
    QFETCH(bool, deleting);
    Sorting s;
    s.addTarget(QStringLiteral("Cats"), s.targetFolder(QStringLiteral("Cats")));
    QVERIFY(s.showPictures({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
    s.clickFile(1);
    QSignalSpy removed(s.files()->model(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(s.files()->model(), &QAbstractItemModel::modelReset);
    if (deleting)
        QTest::mouseClick(deleteFileButton(s.mainWindow()), Qt::LeftButton);
    else
        s.doubleClickTarget(0);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(reset.count(), 0);
    QCOMPARE(listed(s.files()), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("c.jpg")}));
    QCOMPARE(s.files()->fileName(), QStringLiteral("c.jpg"));
    QTRY_VERIFY(previewShows(preview(s.mainWindow()), colourOf(2)));
}

void TestListUpdates::copyAndFailureReadTheFolderAgain() {
    // A Copy leaves the picture where it was, and a failed Move too: the folder is read as before.
    Sorting s;
    s.addTarget(QStringLiteral("Cats"), s.targetFolder(QStringLiteral("Cats")));
    QVERIFY(s.showPictures({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
    QTest::mouseClick(copyOption(s.mainWindow()), Qt::LeftButton);
    s.clickFile(0);
    QSignalSpy reset(s.files()->model(), &QAbstractItemModel::modelReset);
    s.doubleClickTarget(0);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(listed(s.files()), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
    QCOMPARE(s.files()->fileName(), QStringLiteral("a.jpg"));
}

void TestListUpdates::otherProgramsChangesShowBySelectionKept() {
    Sorting s;
    QVERIFY(s.showPictures({QStringLiteral("a.jpg"), QStringLiteral("c.jpg")}));
    s.clickFile(1);
    QSignalSpy selected(s.files(), &FileList::fileSelected);
    QVERIFY(writePicture(s.picture(QStringLiteral("b.jpg")), Qt::white));
    QVERIFY(QFile::remove(s.picture(QStringLiteral("a.jpg"))));
    QTRY_COMPARE(listed(s.files()), (QStringList{QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
    QCOMPARE(s.files()->fileName(), QStringLiteral("c.jpg"));
    // The picture shown stays as it is: nothing was selected anew.
    QCOMPARE(selected.count(), 0);
}

QTEST_MAIN(TestListUpdates)
#include "tst_list_updates.moc"
