// How the file list keeps up: after the program's own Move or Delete one row leaves it without the folder
// being read again; what other programs change in the shown folder shows by itself, the selection kept, and
// when the shown picture itself goes, the one in its place is selected and shown, as after a Move. Refresh and
// the View toggle that reads the list again keep the selection too.

#include "filing/sorting_fixture.h"

#include <QAction>
#include <QSignalSpy>
#include <cstdio>

using namespace sorting;

class TestListUpdates : public QObject {
    Q_OBJECT
private slots:
    void ownMoveAndDeleteTakeOneRowOut_data();
    void ownMoveAndDeleteTakeOneRowOut();
    void copyAndFailureReadTheFolderAgain();
    void otherProgramsChangesShowBySelectionKept();
    void shownPictureGoneElsewhere_data();
    void shownPictureGoneElsewhere();
    void refreshAndViewToggleKeepTheSelection_data();
    void refreshAndViewToggleKeepTheSelection();
    void groupingSelectsTheCaptureOfTheSelectedFile();
    void shownPictureSwapped_data();
    void shownPictureSwapped();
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

void TestListUpdates::shownPictureGoneElsewhere_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<bool>("byRefresh");        // else the watch on the folder sees it
    QTest::addColumn<QString>("selectedAfter"); // empty: nothing is left to select
    const QStringList abc = {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")};
    const QStringList abcd = abc + QStringList{QStringLiteral("d.jpg")};
    const QStringList a = {QStringLiteral("a.jpg")};
    const QStringList none;
    QTest::newRow("the middle, watched") << abc << 1 << QStringList{"b.jpg"} << none << false << "c.jpg";
    QTest::newRow("the first, watched") << abc << 0 << QStringList{"a.jpg"} << none << false << "b.jpg";
    QTest::newRow("the last, watched") << abc << 2 << QStringList{"c.jpg"} << none << false << "b.jpg";
    QTest::newRow("with the one before it, watched")
        << abcd << 2 << QStringList{"b.jpg", "c.jpg"} << none << false << "d.jpg";
    QTest::newRow("a new one listed before it, watched")
        << abc << 1 << QStringList{"b.jpg"} << QStringList{"0.jpg"} << false << "c.jpg";
    QTest::newRow("renamed, watched") << abc << 1 << QStringList{"b.jpg"} << QStringList{"b2.jpg"} << false << "b2.jpg";
    QTest::newRow("the only, watched") << a << 0 << a << none << false << QString();
    QTest::newRow("the middle, Refresh") << abc << 1 << QStringList{"b.jpg"} << none << true << "c.jpg";
    QTest::newRow("the last, Refresh") << abc << 2 << QStringList{"c.jpg"} << none << true << "b.jpg";
    QTest::newRow("the only, Refresh") << a << 0 << a << none << true << QString();
}

void TestListUpdates::shownPictureGoneElsewhere() {
    QFETCH(QStringList, names);
    QFETCH(int, row);
    QFETCH(QStringList, removed);
    QFETCH(QStringList, added);
    QFETCH(bool, byRefresh);
    QFETCH(QString, selectedAfter);
    Sorting s;
    QVERIFY(s.showPictures(names));
    s.clickFile(row);
    QTRY_VERIFY(previewShows(preview(s.mainWindow()), colourOf(row)));
    for (const QString& name : removed)
        QVERIFY(QFile::remove(s.picture(name)));
    for (const QString& name : added)
        QVERIFY(writePicture(s.picture(name), Qt::white));
    QStringList left = names;
    for (const QString& name : removed)
        left.removeAll(name);
    QStringList listedAfter = added + left;
    listedAfter.sort();

    if (byRefresh)
        QTest::keyClick(s.files(), Qt::Key_F2);
    // Seen by the watch a moment later, or at once by Refresh.
    QTRY_COMPARE(listed(s.files()), listedAfter);
    QCOMPARE(s.files()->fileName(), selectedAfter);
    QCOMPARE(s.messages.texts(), QStringList());
    PictureView* view = preview(s.mainWindow());
    if (selectedAfter.isEmpty()) {
        // Nothing is left to show: the preview does not go on showing a picture that is gone.
        QCOMPARE(s.files()->currentRow(), -1);
        QTRY_VERIFY(view->picture().isNull());
        QCOMPARE(view->problem(), QString());
        return;
    }
    const qsizetype before = names.indexOf(selectedAfter);
    QCOMPARE(s.state().sourcePath, s.picture(selectedAfter));
    QTRY_VERIFY(previewShows(view, before < 0 ? QColor(Qt::white) : colourOf(int(before))));
    // The keyboard goes on from there, not from the top of the list.
    QTest::keyClick(s.files(), Qt::Key_Down);
    const qsizetype at = listedAfter.indexOf(selectedAfter);
    QCOMPARE(s.files()->fileName(), listedAfter.value(at + 1, selectedAfter));
}

void TestListUpdates::refreshAndViewToggleKeepTheSelection_data() {
    QTest::addColumn<int>("companionToggles"); // View › File Companion Files Together, how many times
    QTest::newRow("Refresh") << 0;
    QTest::newRow("companions off") << 1;
    QTest::newRow("companions off and on again") << 2;
}

void TestListUpdates::refreshAndViewToggleKeepTheSelection() {
    QFETCH(int, companionToggles);
    Sorting s;
    const QString cats = s.targetFolder(QStringLiteral("Cats"));
    s.addTarget(QStringLiteral("Cats"), cats);
    QVERIFY(s.showPictures({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
    s.clickFile(1);
    QTRY_VERIFY(previewShows(preview(s.mainWindow()), colourOf(1)));

    if (companionToggles == 0)
        QTest::keyClick(s.files(), Qt::Key_F2);
    auto* companions = widget<QAction>(s.mainWindow(), "companionsAction");
    for (int n = 0; n < companionToggles; ++n)
        companions->trigger();
    QCOMPARE(s.files()->fileName(), QStringLiteral("b.jpg"));
    QCOMPARE(s.state().sourcePath, s.picture(QStringLiteral("b.jpg")));
    QVERIFY(previewShows(preview(s.mainWindow()), colourOf(1)));

    // The next target key files the picture in view.
    QTest::keyClick(s.files(), Qt::Key_1);
    QCOMPARE(s.messages.texts(), QStringList());
    QCOMPARE(entries(cats), QStringList{QStringLiteral("b.jpg")});
    QCOMPARE(s.files()->fileName(), QStringLiteral("c.jpg"));
}

void TestListUpdates::groupingSelectsTheCaptureOfTheSelectedFile() {
    // A RAW shown alone becomes part of its capture's entry when captures are grouped again: that entry is
    // selected and shown, and filed with it.
    Sorting s;
    const QString cats = s.targetFolder(QStringLiteral("Cats"));
    s.addTarget(QStringLiteral("Cats"), cats);
    auto* companions = widget<QAction>(s.mainWindow(), "companionsAction");
    companions->trigger();
    QVERIFY(!companions->isChecked());
    QVERIFY(s.showPictures({QStringLiteral("IMG_0001.CR2"), QStringLiteral("IMG_0001.JPG"), QStringLiteral("z.jpg")}));
    s.clickFile(0);
    QTRY_VERIFY(previewShows(preview(s.mainWindow()), colourOf(0)));

    companions->trigger();
    QCOMPARE(listed(s.files()), (QStringList{QStringLiteral("IMG_0001.JPG"), QStringLiteral("z.jpg")}));
    QCOMPARE(s.files()->fileName(), QStringLiteral("IMG_0001.JPG"));
    QCOMPARE(s.state().sourcePath, s.picture(QStringLiteral("IMG_0001.JPG")));
    QTRY_VERIFY(previewShows(preview(s.mainWindow()), colourOf(1)));
    QTest::keyClick(s.files(), Qt::Key_1);
    QCOMPARE(entries(cats), (QStringList{QStringLiteral("IMG_0001.CR2"), QStringLiteral("IMG_0001.JPG")}));
}

void TestListUpdates::shownPictureSwapped_data() {
    QTest::addColumn<bool>("byRefresh"); // else the watch on the folder sees it
    QTest::newRow("watched") << false;
    QTest::newRow("Refresh") << true;
}

void TestListUpdates::shownPictureSwapped() {
    // Another program puts another picture in the shown one's place: the preview shows the new one, and
    // filing it goes on at once, without another click.
    QFETCH(bool, byRefresh);
    Sorting s;
    QVERIFY(s.showPictures({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
    const QString target = s.targetFolder(QStringLiteral("t"));
    s.addTarget(QStringLiteral("T"), target);
    s.clickFile(0);
    PictureView* view = preview(s.mainWindow());
    QTRY_VERIFY(previewShows(view, colourOf(0)));
    const QString swapped = s.dir.filePath(QStringLiteral("swapped.jpg"));
    QVERIFY(writePicture(swapped, Qt::white));
    const QByteArray content = readAll(swapped);
    QVERIFY(::rename(QFile::encodeName(swapped).constData(), QFile::encodeName(s.picture("a.jpg")).constData()) == 0);

    if (byRefresh)
        QTest::keyClick(s.files(), Qt::Key_F2);
    QTRY_VERIFY(previewShows(view, Qt::white));
    QCOMPARE(s.files()->fileName(), QStringLiteral("a.jpg"));
    s.doubleClickTarget(0);
    QVERIFY(s.window.settle());
    QCOMPARE(s.messages.texts(), QStringList());
    QCOMPARE(readAll(target + QStringLiteral("/a.jpg")), content);
    QCOMPARE(listed(s.files()), QStringList{QStringLiteral("b.jpg")});
}

QTEST_MAIN(TestListUpdates)
#include "tst_list_updates.moc"
