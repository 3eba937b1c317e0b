// The file list: which files a pattern lists, in which order, and how its selection raises fileSelected().

#include "browsing/fixtures.h"
#include "filesystem/paths.h"
#include "main_window/file_list.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include <sys/stat.h>

using namespace fixtures;

namespace {
// Reads the names back row by row through count() and fileName(), so comparing the result checks
// the order as well as the contents.
QStringList entries(const FileList& list) {
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names.append(list.fileName(i));
    return names;
}

/// A shown file list over a temporary folder holding `names`.
struct ListedFolder {
    // Members are destroyed in reverse order, so the list goes before the temporary folder under
    // it is removed.
    QTemporaryDir dir;
    FileList list;

    // The files are written before setPath(), so the first read finds them. The results of
    // writeFile() are not checked here: a failed write shows up later as a missing entry.
    explicit ListedFolder(const QStringList& names, const QString& pattern = QStringLiteral("*")) {
        for (const QString& n : names)
            writeFile(dir.filePath(n));
        // A fixed size and a shown widget give the rows a geometry, which the simulated clicks and
        // Page Down depend on.
        list.resize(300, 400);
        list.show();
        list.setPattern(pattern);
        list.setPath(dir.path());
    }
};
} // namespace

// Each test builds its own folder and list, so none depends on another having run. Those that
// watch the selection count fileSelected() with a QSignalSpy, created after the list is filled.
class TestFileList : public QObject {
    Q_OBJECT
private slots:
    void patterns_data();
    void patterns();
    void startsOnThePreset();
    void leavesOutHiddenFilesFoldersAndOtherKinds();
    void namesThatAreNotUtf8AreListedUnderTheirBytes();
    void sortsAsAFileManagerDoes();
    void setListIndexRaisesTheClick();
    void rereadingClearsTheSelection();
    void clicksAndKeysRaiseOneEventPerMove();
    void firstArrowAfterTabbingInSelectsTheFirstFile();
    void vanishedFolderListsNothing();
};

// Each row runs patterns() once over the same thirteen files. The second column holds the expected
// names in display order, not in the order the files are written.
void TestFileList::patterns_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("listed");
    using L = QStringList;
    // Every extension the program shows; "photobmp" has none of them, but ends in bmp, which the preset's
    // "*bmp" lists.
    const L preset{"[x].jpg", "a.jpg",  "a.png",    "ab.png",   "abc.png", "anim.gif",
                   "B.JPG",   "c.Jpeg", "icon.ICO", "photobmp", "x.bmp"};
    QTest::newRow("empty pattern is the preset") << QString() << preset;
    QTest::newRow("preset") << FileList::defaultPattern() << preset;
    QTest::newRow("case ignored") << "*.JPG" << L{"[x].jpg", "a.jpg", "B.JPG"};
    QTest::newRow("one character") << "?.png" << L{"a.png"};
    QTest::newRow("two characters") << "??.png" << L{"ab.png"};
    // The ? needs a character between "abc" and ".png", so abc.png does not match.
    QTest::newRow("? is never empty") << "abc?.png" << L{};
    // Both ends are anchored: anim.gif starts with a but ends in f, so it stays out.
    QTest::newRow("star in the middle") << "a*g" << L{"a.jpg", "a.png", "ab.png", "abc.png"};
    QTest::newRow("star matches nothing too") << "abc*.png" << L{"abc.png"};
    QTest::newRow("several patterns") << "*.jpeg;?.png" << L{"a.png", "c.Jpeg"};
    // Blanks are dropped around each part. Taken literally, " *.txt " would only match names that
    // begin and end with a blank.
    QTest::newRow("blanks around patterns") << " *.txt ; *.gif" << L{"anim.gif", "notes.txt", "photo.jpg.txt"};
    QTest::newRow("the extension ends the name") << "*.jpg" << L{"[x].jpg", "a.jpg", "B.JPG"};
    // Read as a character class, [x] would stand for a single x and the pattern would miss this
    // file.
    QTest::newRow("brackets are plain characters") << "[x].jpg" << L{"[x].jpg"};
    QTest::newRow("partial pattern while typing") << "*.p" << L{};
    QTest::newRow("partial pattern, one more key") << "*.pn" << L{};
    QTest::newRow("typed out") << "*.png" << L{"a.png", "ab.png", "abc.png"};
    // Separators alone list nothing; only a truly empty pattern falls back to the preset.
    QTest::newRow("only separators") << ";;" << L{};
    QTest::newRow("whole name") << "NOTES.TXT" << L{"notes.txt"};
    QTest::newRow("star alone") << "*" << L{"[x].jpg",       "a.jpg",    "a.png",  "ab.png",   "abc.png",
                                            "anim.gif",      "B.JPG",    "c.Jpeg", "icon.ICO", "notes.txt",
                                            "photo.jpg.txt", "photobmp", "x.bmp"};
}

void TestFileList::patterns() {
    QFETCH(QString, pattern);
    QFETCH(QStringList, listed);
    ListedFolder f({"a.jpg", "B.JPG", "c.Jpeg", "photobmp", "x.bmp", "icon.ICO", "anim.gif", "notes.txt", "a.png",
                    "ab.png", "abc.png", "[x].jpg", "photo.jpg.txt"},
                   pattern);
    QCOMPARE(entries(f.list), listed);
    // The pattern reads back exactly as it was set, blanks and separators included, except that an
    // empty one reads back as the preset.
    QCOMPARE(f.list.pattern(), pattern.isEmpty() ? FileList::defaultPattern() : pattern);
}

void TestFileList::startsOnThePreset() {
    FileList list;
    QCOMPARE(list.pattern(),
             QStringLiteral("*.jpg;*bmp;*.ico;*.gif;*.jpeg;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif;*.hif;*.avif;*.jxl;"
                            "*.cr2;*.cr3;*.nef;*.arw;*.dng;*.raf;*.orf;*.rw2;*.pef;*.srw"));
    // No path has been set, so there are no rows, no selection (-1) and an empty name.
    QCOMPARE(list.count(), 0);
    QCOMPARE(list.currentRow(), -1);
    QCOMPARE(list.fileName(), QString());
}

void TestFileList::leavesOutHiddenFilesFoldersAndOtherKinds() {
    ListedFolder f({"real.jpg", ".hidden.jpg"});
    // Everything made from here on, except "target", has a .jpg name and the pattern is "*", so
    // only the kind of entry can keep it out. Links are judged by what they lead to: the one to a
    // file is listed, those to a folder or to nothing are not.
    QVERIFY(makeFolder(f.dir.filePath("folder.jpg")));
    QVERIFY(makeFolder(f.dir.filePath("target")));
    QVERIFY(QFile::link(f.dir.filePath("target"), f.dir.filePath("link-to-folder.jpg")));
    QVERIFY(QFile::link(f.dir.filePath("real.jpg"), f.dir.filePath("link-to-file.jpg")));
    QVERIFY(QFile::link(f.dir.filePath("nowhere"), f.dir.filePath("dangling.jpg")));
    QVERIFY(mkfifo(QFile::encodeName(f.dir.filePath("pipe.jpg")).constData(), 0644) == 0);
    // The constructor filled the list before these entries existed, so it has to read the folder
    // again.
    f.list.reload();
    QCOMPARE(entries(f.list), (QStringList{"link-to-file.jpg", "real.jpg"}));
}

void TestFileList::namesThatAreNotUtf8AreListedUnderTheirBytes() {
    // "bad\xff.jpg" read carelessly turns into "bad\ufffd.jpg", which is the other file's real name: both are
    // listed, each under its own bytes, and shown alike.
    ListedFolder f({QStringLiteral("bad\uFFFD.jpg"), "good.jpg"});
    // The path is put together as bytes because 0xff never occurs in valid UTF-8.
    const QByteArray raw = QFile::encodeName(f.dir.path()) + "/bad\xff.jpg";
    // QTemporaryDir cannot remove a name it cannot decode, so the test removes it itself.
    const auto removeRaw = qScopeGuard([&raw] { ::unlink(raw.constData()); });
    QVERIFY(writeRawName(f.dir.path(), "bad\xff.jpg"));
    f.list.reload();
    QList<QByteArray> names;
    for (const QString& name : entries(f.list))
        names.append(encodeName(name));
    // The order of the two names that look alike is not tested, so the bytes are sorted: 0xef
    // comes before 0xff.
    std::sort(names.begin(), names.end());
    QCOMPARE(names, (QList<QByteArray>{"bad\xef\xbf\xbd.jpg", "bad\xff.jpg", "good.jpg"}));
    // Both "bad" names sort ahead of good.jpg, so they are rows 0 and 1 in either order.
    for (int row = 0; row < 2; ++row)
        QCOMPARE(f.list.model()->index(row, 0).data().toString(), QStringLiteral("bad\uFFFD.jpg"));
}

void TestFileList::sortsAsAFileManagerDoes() {
    const QStringList sorted = namesInNaturalOrder();
    QStringList shuffled = sorted;
    std::reverse(shuffled.begin(), shuffled.end());
    // The swap keeps the input from being an exact reversal; it needs at least eight names.
    std::swap(shuffled[2], shuffled[7]);
    ListedFolder f(shuffled);
    QCOMPARE(entries(f.list), sorted);
}

void TestFileList::setListIndexRaisesTheClick() {
    ListedFolder f({"a.jpg", "b.jpg", "c.jpg"});
    QSignalSpy clicks(&f.list, &FileList::fileSelected);

    QVERIFY(f.list.setCurrentRow(1));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(f.list.currentRow(), 1);
    QCOMPARE(f.list.fileName(), QStringLiteral("b.jpg"));

    // Selecting the selected entry again is a click again.
    QVERIFY(f.list.setCurrentRow(1));
    QCOMPARE(clicks.count(), 2);

    // Valid rows are 0 to 2, and -1 means none. 3 is one past the end and -2 one below; a refused
    // row leaves the selection alone and raises nothing.
    for (int bad : {3, -2, 100}) {
        QVERIFY2(!f.list.setCurrentRow(bad), qPrintable(QString::number(bad)));
        QCOMPARE(f.list.currentRow(), 1);
    }
    QCOMPARE(clicks.count(), 2);

    // Clearing the selection succeeds but is no click, so the count stays at 2.
    QVERIFY(f.list.setCurrentRow(-1));
    QCOMPARE(f.list.currentRow(), -1);
    QCOMPARE(f.list.fileName(), QString());
    QCOMPARE(f.list.fileName(-1), QString());
    QCOMPARE(f.list.fileName(3), QString());
    QCOMPARE(clicks.count(), 2);
}

void TestFileList::rereadingClearsTheSelection() {
    ListedFolder f({"a.jpg", "b.jpg"});
    QSignalSpy clicks(&f.list, &FileList::fileSelected);
    QVERIFY(f.list.setCurrentRow(1));
    QVERIFY(writeFile(f.dir.filePath("aa.jpg")));
    f.list.reload();
    QCOMPARE(f.list.currentRow(), -1);
    QCOMPARE(entries(f.list), (QStringList{"a.jpg", "aa.jpg", "b.jpg"}));

    QVERIFY(f.list.setCurrentRow(0));
    f.list.setPattern(QStringLiteral("b*"));
    QCOMPARE(f.list.currentRow(), -1);
    QCOMPARE(entries(f.list), QStringList{"b.jpg"});

    QVERIFY(f.list.setCurrentRow(0));
    // Setting the same path again still rereads the folder and drops the selection.
    f.list.setPath(f.dir.path());
    QCOMPARE(f.list.currentRow(), -1);
    // One event for each of the three setCurrentRow() calls; losing the selection in a reread adds
    // none.
    QCOMPARE(clicks.count(), 3);
}

void TestFileList::clicksAndKeysRaiseOneEventPerMove() {
    QStringList names;
    // Numbers up to 40 also show the natural order: row 2 is p3.jpg, where plain text order would
    // put p11.jpg.
    for (int i = 1; i <= 40; ++i)
        names.append(QStringLiteral("p%1.jpg").arg(i));
    ListedFolder f(names);
    QSignalSpy clicks(&f.list, &FileList::fileSelected);
    QWidget* viewport = f.list.viewport();

    // Mouse events go to the viewport, which holds the rows, while the key events below go to the
    // list itself.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, rowCentre(&f.list, 2));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(f.list.fileName(), QStringLiteral("p3.jpg"));

    // A click on the selected entry is still a click.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, rowCentre(&f.list, 2));
    QCOMPARE(clicks.count(), 2);

    // Ctrl+click does not take the selection away, so there is always a file behind the event.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, rowCentre(&f.list, 2));
    QCOMPARE(f.list.currentRow(), 2);

    clicks.clear();
    f.list.setFocus();
    QTest::keyClick(&f.list, Qt::Key_Down);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(f.list.currentRow(), 3);
    QTest::keyClick(&f.list, Qt::Key_Up);
    QCOMPARE(f.list.currentRow(), 2);
    QTest::keyClick(&f.list, Qt::Key_End);
    QCOMPARE(f.list.currentRow(), 39);
    QTest::keyClick(&f.list, Qt::Key_Home);
    QCOMPARE(f.list.currentRow(), 0);
    QTest::keyClick(&f.list, Qt::Key_PageDown);
    // The length of a page depends on the row height, so no exact row is expected.
    QVERIFY(f.list.currentRow() > 1);
    // One each for Down, Up, End, Home and Page Down.
    QCOMPARE(clicks.count(), 5);

    // At the top already: Up moves nothing, so nothing is raised.
    QTest::keyClick(&f.list, Qt::Key_Home);
    clicks.clear();
    QTest::keyClick(&f.list, Qt::Key_Up);
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(f.list.fileName(), QStringLiteral("p1.jpg"));
}

void TestFileList::firstArrowAfterTabbingInSelectsTheFirstFile() {
    ListedFolder f({"a.jpg", "b.jpg", "c.jpg"});
    // A widget has the keyboard focus only while its window is active, so activation is awaited
    // first.
    f.list.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.list));
    f.list.clearFocus();
    f.list.setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f.list.hasFocus());
    QSignalSpy clicks(&f.list, &FileList::fileSelected);
    QTest::keyClick(&f.list, Qt::Key_Down);
    // Taking the focus must not count as selecting the first file, or this Down would land on row
    // 1.
    QCOMPARE(f.list.currentRow(), 0);
    QCOMPARE(clicks.count(), 1);
    QTest::keyClick(&f.list, Qt::Key_Down);
    QCOMPARE(f.list.currentRow(), 1);
    QCOMPARE(clicks.count(), 2);
}

void TestFileList::vanishedFolderListsNothing() {
    QTemporaryDir root;
    const QString folder = root.filePath("pictures");
    QVERIFY(makeFolder(folder));
    QVERIFY(writeFile(folder + "/a.jpg"));
    FileList list;
    list.setPath(folder);
    QCOMPARE(list.count(), 1);
    QVERIFY(list.setCurrentRow(0));

    QVERIFY(QDir(folder).removeRecursively());
    // The folder is gone: the rows and the selection go with it, but path() still names it.
    list.reload();
    QCOMPARE(list.count(), 0);
    QCOMPARE(list.currentRow(), -1);
    QCOMPARE(list.fileName(), QString());
    QCOMPARE(list.path(), folder);

    list.setPath(root.filePath("never-was"));
    QCOMPARE(list.count(), 0);
    QVERIFY(writeFile(root.filePath("a-file.jpg")));
    // A path that leads to a file instead of a folder lists nothing, not even that file.
    list.setPath(root.filePath("a-file.jpg"));
    QCOMPARE(list.count(), 0);
}

QTEST_MAIN(TestFileList)
#include "tst_file_list.moc"
