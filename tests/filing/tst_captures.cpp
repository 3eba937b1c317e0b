// A capture filed as one through the real window: a picture's RAW twin and sidecars travel with it on Move,
// Copy, Delete and Undo, all of them or none, and the file list shows a capture once.

#include "filesystem/captures.h"
#include "filing/sorting_fixture.h"

#include <QAction>
#include <QRadioButton>

using namespace sorting;

namespace {
const QStringList Shown{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("heic")};

/// A folder of files written at run time: the pictures as real JPEGs, the rest as short text, each its own.
struct CaptureSorting : Sorting {
    QString cats = targetFolder(QStringLiteral("Cats"));

    explicit CaptureSorting(const QStringList& names) {
        addTarget(QStringLiteral("Cats"), cats);
        QDir().mkpath(pictures());
        // The pictures, RAWs too, as JPEGs of a colour each (the preview shows them whatever their name); the
        // sidecars as text.
        int n = 0;
        for (const QString& name : names) {
            if (name.endsWith(QLatin1String(".xmp")))
                writeFile(picture(name), name.toUtf8());
            else
                writePicture(picture(name), colourOf(n++));
        }
        // Every file the window may list, sidecars never among them.
        patternEdit(mainWindow())->setText(QStringLiteral("*.jpg;*.cr2;*.dng;*.nef"));
        files()->setPath(pictures());
    }

    QStringList listed() const { return sorting::listed(files()); }
    bool select(const QString& name) const { return mainWindow()->selectFileNamed(name); }
};
} // namespace

class TestCaptures : public QObject {
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
    void fileListShowsACaptureOnce_data();
    void fileListShowsACaptureOnce();
    void captureMovesAsOne_data();
    void captureMovesAsOne();
    void copyAndDeleteOfACapture();
    void undoBringsTheWholeCaptureBack();
    void sameNameCompanionAtTheDestinationIsReplacedSafely();
    void companionThatCannotBeMovedKeepsTheCapture();
    void captureAcrossFileSystems();
    void toggleOffFilesEachFileAlone();
};

void TestCaptures::keys_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::newRow("JPEG") << "IMG_0001.JPG"
                          << "IMG_0001";
    QTest::newRow("RAW") << "IMG_0001.CR2"
                         << "IMG_0001";
    QTest::newRow("sidecar of the base name") << "IMG_0001.xmp"
                                              << "IMG_0001";
    QTest::newRow("sidecar of the RAW") << "IMG_0001.CR2.xmp"
                                        << "IMG_0001";
    QTest::newRow("RawTherapee") << "IMG_0001.NEF.pp3"
                                 << "IMG_0001";
    QTest::newRow("Apple") << "IMG_0001.AAE"
                           << "IMG_0001";
    QTest::newRow("dots in the name") << "holiday.2019.jpg"
                                      << "holiday.2019";
    QTest::newRow("not a picture") << "notes.txt"
                                   << "";
    QTest::newRow("no base name") << ".xmp"
                                  << "";
}

void TestCaptures::keys() {
    QFETCH(QString, name);
    QFETCH(QString, key);
    const CaptureNames captures(Shown);
    QCOMPARE(captures.key(name).toString(), key);
}

void TestCaptures::fileListShowsACaptureOnce_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("mark");
    QTest::newRow("JPEG and RAW: the JPEG") << QStringList{"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0002.JPG"}
                                            << QStringList{"IMG_0001.JPG", "IMG_0002.JPG"} << "+1";
    QTest::newRow("RAW alone") << QStringList{"IMG_0001.CR2", "IMG_0001.xmp"} << QStringList{"IMG_0001.CR2"} << "";
    QTest::newRow("two RAWs of one name")
        << QStringList{"IMG_0001.CR2", "IMG_0001.DNG"} << QStringList{"IMG_0001.CR2"} << "+1";
}

void TestCaptures::fileListShowsACaptureOnce() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, listed);
    QFETCH(QString, mark);
    CaptureSorting s(files);
    QCOMPARE(s.listed(), listed);
    QCOMPARE(s.files()->model()->index(0, 0).data(Qt::UserRole + 1).toString(), mark);
}

void TestCaptures::captureMovesAsOne_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("moved");
    const QStringList pair{"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0002.JPG"};
    QTest::newRow("JPEG + RAW") << pair << "IMG_0001.JPG" << QStringList{"IMG_0001.CR2", "IMG_0001.JPG"};
    QTest::newRow("RAW alone with its sidecar") << QStringList{"IMG_0001.CR2", "IMG_0001.CR2.xmp", "IMG_0002.JPG"}
                                                << "IMG_0001.CR2" << QStringList{"IMG_0001.CR2", "IMG_0001.CR2.xmp"};
    QTest::newRow("two RAWs of one name") << QStringList{"IMG_0001.CR2", "IMG_0001.DNG", "IMG_0002.JPG"}
                                          << "IMG_0001.CR2" << QStringList{"IMG_0001.CR2", "IMG_0001.DNG"};
    QTest::newRow("both sidecar styles") << QStringList{"IMG_0001.CR2", "IMG_0001.CR2.xmp", "IMG_0001.JPG",
                                                        "IMG_0001.xmp", "IMG_0002.JPG"}
                                         << "IMG_0001.JPG"
                                         << QStringList{"IMG_0001.CR2", "IMG_0001.CR2.xmp", "IMG_0001.JPG",
                                                        "IMG_0001.xmp"};
}

void TestCaptures::captureMovesAsOne() {
    QFETCH(QStringList, files);
    QFETCH(QString, selected);
    QFETCH(QStringList, moved);
    CaptureSorting s(files);
    QHash<QString, QByteArray> bytes;
    for (const QString& name : moved)
        bytes.insert(name, readAll(s.picture(name)));
    QVERIFY(s.select(selected));
    s.doubleClickTarget(0);
    QCOMPARE(entries(s.cats), moved);
    for (const QString& name : moved)
        QCOMPARE(readAll(s.cats + u'/' + name), bytes.value(name));
    QCOMPARE(entries(s.pictures()), QStringList{QStringLiteral("IMG_0002.JPG")});
    QCOMPARE(s.mainWindow()->statusText(), QStringLiteral("Files Moved/Copied 1"));
    QCOMPARE(s.files()->fileName(), QStringLiteral("IMG_0002.JPG"));
    QCOMPARE(s.messages.shown().size(), 0);
}

void TestCaptures::copyAndDeleteOfACapture() {
    CaptureSorting s({"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0001.xmp", "IMG_0002.JPG"});
    const QStringList capture{"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0001.xmp"};
    QTest::mouseClick(copyOption(s.mainWindow()), Qt::LeftButton);
    QVERIFY(s.select(QStringLiteral("IMG_0001.JPG")));
    s.doubleClickTarget(0);
    QCOMPARE(entries(s.cats), capture);
    QCOMPARE(entries(s.pictures()), capture + QStringList{"IMG_0002.JPG"});

    QVERIFY(s.select(QStringLiteral("IMG_0001.JPG")));
    QTest::mouseClick(deleteFileButton(s.mainWindow()), Qt::LeftButton);
    QCOMPARE(entries(s.pictures()), QStringList{QStringLiteral("IMG_0002.JPG")});
    QCOMPARE(entries(s.trashFiles()), capture);
    QCOMPARE(entries(s.trashInfo()).size(), 3);
    QCOMPARE(s.mainWindow()->lastAction(), QStringLiteral("IMG_0001.JPG and 2 files moved to the trash"));
}

void TestCaptures::undoBringsTheWholeCaptureBack() {
    CaptureSorting s({"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0001.xmp", "IMG_0002.JPG"});
    QVERIFY(s.select(QStringLiteral("IMG_0001.JPG")));
    s.doubleClickTarget(0);
    QCOMPARE(entries(s.cats).size(), 3);
    widget<QAction>(s.mainWindow(), "undoAction")->trigger();
    QCOMPARE(entries(s.cats), QStringList());
    QCOMPARE(entries(s.pictures()), (QStringList{"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0001.xmp", "IMG_0002.JPG"}));
    QCOMPARE(s.files()->fileName(), QStringLiteral("IMG_0001.JPG"));
}

void TestCaptures::sameNameCompanionAtTheDestinationIsReplacedSafely() {
    // As the picture itself: a differing file of the same name goes to the trash first.
    CaptureSorting s({"IMG_0001.CR2", "IMG_0001.JPG"});
    QVERIFY(QDir().mkpath(s.cats));
    QVERIFY(writeFile(s.cats + QStringLiteral("/IMG_0001.CR2"), "an older RAW"));
    const QByteArray raw = readAll(s.picture(QStringLiteral("IMG_0001.CR2")));
    QVERIFY(s.select(QStringLiteral("IMG_0001.JPG")));
    s.doubleClickTarget(0);
    QCOMPARE(readAll(s.cats + QStringLiteral("/IMG_0001.CR2")), raw);
    QCOMPARE(readAll(s.trashFiles() + QStringLiteral("/IMG_0001.CR2")), QByteArray("an older RAW"));
}

void TestCaptures::companionThatCannotBeMovedKeepsTheCapture() {
    // A folder where the sidecar would go: nothing, root included, can put a file there.
    CaptureSorting s({"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0001.xmp", "IMG_0002.JPG"});
    QVERIFY(QDir().mkpath(s.cats + QStringLiteral("/IMG_0001.xmp")));
    const QByteArray picture = readAll(s.picture(QStringLiteral("IMG_0001.JPG")));
    QVERIFY(s.select(QStringLiteral("IMG_0001.JPG")));
    s.messages.answer(MessageAnswer::Ok);
    s.doubleClickTarget(0);
    QCOMPARE(entries(s.pictures()), (QStringList{"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0001.xmp", "IMG_0002.JPG"}));
    QCOMPARE(readAll(s.picture(QStringLiteral("IMG_0001.JPG"))), picture);
    QCOMPARE(entries(s.cats), QStringList{QStringLiteral("IMG_0001.xmp")});
    QCOMPARE(s.messages.shown().size(), 1);
    const QString text = s.messages.texts().first();
    QVERIFY2(text.startsWith(QStringLiteral("IMG_0001.JPG and 2 files were not moved to Cats: IMG_0001.xmp could not "
                                            "be moved")),
             qPrintable(text));
    QCOMPARE(s.mainWindow()->statusText(), QStringLiteral("Files Moved/Copied 0"));
}

void TestCaptures::captureAcrossFileSystems() {
    ScratchFileSystem card(4 * 1024 * 1024, true);
    if (!card.isValid())
        QSKIP(card.reason().constData());
    CaptureSorting s({"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0001.xmp", "IMG_0002.JPG"});
    const QString other = card.path() + QStringLiteral("/Cats");
    QVERIFY(QDir().mkpath(other));
    s.state().targets.setSlot(0, other);
    QVERIFY(s.select(QStringLiteral("IMG_0001.JPG")));
    s.doubleClickTarget(0);
    QCOMPARE(entries(other), (QStringList{"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0001.xmp"}));
    QCOMPARE(readAll(other + QStringLiteral("/IMG_0001.xmp")), QByteArray("IMG_0001.xmp"));
    QCOMPARE(entries(s.pictures()), QStringList{QStringLiteral("IMG_0002.JPG")});
}

void TestCaptures::toggleOffFilesEachFileAlone() {
    CaptureSorting s({"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0001.xmp"});
    widget<QAction>(s.mainWindow(), "companionsAction")->trigger();
    QCOMPARE(s.listed(), (QStringList{"IMG_0001.CR2", "IMG_0001.JPG"}));
    QVERIFY(s.select(QStringLiteral("IMG_0001.JPG")));
    s.doubleClickTarget(0);
    QCOMPARE(entries(s.cats), QStringList{QStringLiteral("IMG_0001.JPG")});
    QCOMPARE(entries(s.pictures()), (QStringList{"IMG_0001.CR2", "IMG_0001.xmp"}));
}

QTEST_MAIN(TestCaptures)
#include "tst_captures.moc"
