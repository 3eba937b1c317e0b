// Re-reading a folder's file list: whatever changed on disk, the list (and the files the pattern leaves out) is
// the one a fresh listing (listFolder, the pattern, the natural sort) gives; only when nothing but removals
// happened is the last read reused.

#include "filesystem/file_list_reader.h"
#include "filesystem/folder_listing.h"
#include "filesystem/paths.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

namespace {
// "*bmp" has no dot, so a name such as "scanbmp" matches it as well as "scan.bmp".
const QString Pattern = QStringLiteral("*.jpg;*bmp;*.ico;*.gif");

// Gives the expected list without a FileListReader, so nothing kept from an earlier read can slip
// into it. The disk has to stay unchanged between this call and the read it is compared with.
QStringList fresh(const QString& folder, const QString& patterns) {
    const WildcardPattern pattern(patterns);
    QStringList names;
    for (const QString& name : listFolder(folder, EntryKind::Files).names)
        if (pattern.matches(name))
            names.append(name);
    sortNaturally(names);
    return names;
}

/// The files a fresh listing has that the pattern leaves out, sorted.
QStringList freshUnlisted(const QString& folder, const QString& patterns) {
    // The complement of fresh(): the same listing with the match negated, so each listed file
    // lands in exactly one of the two lists. A plain sort is enough, because unlistedOf() sorts
    // the reader's side the same way.
    const WildcardPattern pattern(patterns);
    QStringList names;
    for (const QString& name : listFolder(folder, EntryKind::Files).names)
        if (!pattern.matches(name))
            names.append(name);
    names.sort();
    return names;
}

// Sorted because the tests compare which files are left out, not the order in which the reader
// holds them.
QStringList unlistedOf(const FileListReader& reader) {
    QStringList names = reader.unlisted();
    names.sort();
    return names;
}

// Creates an empty file, or empties the one already there; the file closes when f goes out of
// scope. It gives false where the path cannot be opened for writing, for example because it is a
// folder.
bool touch(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
}

// The target need not exist, so this can make a dangling link; it fails when something already has
// the link's name.
bool symlinkTo(const QString& target, const QString& link) {
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}
} // namespace

// Each test changes a real temporary folder and then compares FileListReader with a listing built
// from scratch by fresh() and freshUnlisted(). Where it matters, lastReadReused() is checked too,
// since a correct list alone does not show which way it was obtained.
class TestFileListReader : public QObject {
    Q_OBJECT
private slots:
    void namesReadBackToTheirBytes_data();
    void namesReadBackToTheirBytes();
    void change_data();
    void change();
    void randomChangesAlwaysGiveTheFreshList();
    void unreadableFolderListsNothing();
    void sharedReadsReadEachFolderOnce();
};

// `reused` is true where the new list follows from the last one by removals alone, or where no
// listed name changed. A rename counts as a removal plus a new name, so it forces a full read. The
// two rows where a file turns into a folder keep their names, so comparing names alone would miss
// them.
void TestFileListReader::change_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("reused");
    QTest::newRow("nothing") << QStringLiteral("nothing") << true;
    QTest::newRow("a picture moved out") << QStringLiteral("remove one") << true;
    QTest::newRow("several files deleted") << QStringLiteral("remove several") << true;
    QTest::newRow("a file that was not listed deleted") << QStringLiteral("remove unlisted") << true;
    QTest::newRow("a picture replaced by another of the same name") << QStringLiteral("replace") << true;
    QTest::newRow("a new picture") << QStringLiteral("add") << false;
    QTest::newRow("a hidden file added") << QStringLiteral("add hidden") << true;
    QTest::newRow("a picture renamed") << QStringLiteral("rename") << false;
    QTest::newRow("a picture became a folder of that name") << QStringLiteral("file to folder") << false;
    QTest::newRow("a link to a picture now leads to a folder") << QStringLiteral("retarget link") << false;
    QTest::newRow("another pattern") << QStringLiteral("pattern") << false;
    QTest::newRow("everything deleted") << QStringLiteral("remove all") << true;
}

void TestFileListReader::change() {
    QFETCH(QString, change);
    QFETCH(bool, reused);
    QTemporaryDir dir;
    QDir folder(dir.path());
    for (int i = 1; i <= 40; ++i)
        QVERIFY(touch(folder.filePath(QStringLiteral("IMG_%1.jpg").arg(i))));
    for (const char* name : {"notes.txt", "scanbmp", "Icon.ICO", "clip.gif"})
        QVERIFY(touch(folder.filePath(QLatin1String(name))));
    // Matches the pattern but is a folder, so only its kind keeps it out of the list.
    QVERIFY(folder.mkdir(QStringLiteral("album.jpg")));
    QVERIFY(touch(folder.filePath(QStringLiteral("target.jpg"))));
    QVERIFY(symlinkTo(folder.filePath(QStringLiteral("target.jpg")), folder.filePath(QStringLiteral("link.jpg"))));

    FileListReader reader;
    QCOMPARE(reader.read(dir.path(), Pattern), fresh(dir.path(), Pattern));
    // The first read has nothing earlier to start from.
    QVERIFY(!reader.lastReadReused());

    QString patterns = Pattern;
    if (change == QLatin1String("remove one")) {
        QVERIFY(folder.remove(QStringLiteral("IMG_7.jpg")));
    } else if (change == QLatin1String("remove several")) {
        // The first and last of the numbered pictures and two neighbours, so that gaps at the ends
        // and a gap of two are covered.
        for (int i : {1, 13, 14, 40})
            QVERIFY(folder.remove(QStringLiteral("IMG_%1.jpg").arg(i)));
    } else if (change == QLatin1String("remove unlisted")) {
        QVERIFY(folder.remove(QStringLiteral("notes.txt")));
    } else if (change == QLatin1String("replace")) {
        QVERIFY(touch(folder.filePath(QStringLiteral("new.tmp"))));
        // The POSIX call replaces an existing IMG_3.jpg in one step, whereas QFile::rename refuses
        // to overwrite. Since new.tmp comes and goes between two reads, the reader meets the same
        // set of names as before.
        QVERIFY(::rename(QFile::encodeName(folder.filePath(QStringLiteral("new.tmp"))).constData(),
                         QFile::encodeName(folder.filePath(QStringLiteral("IMG_3.jpg"))).constData()) == 0);
    } else if (change == QLatin1String("add")) {
        QVERIFY(touch(folder.filePath(QStringLiteral("IMG_41.jpg"))));
    } else if (change == QLatin1String("add hidden")) {
        QVERIFY(touch(folder.filePath(QStringLiteral(".IMG_41.jpg"))));
    } else if (change == QLatin1String("rename")) {
        QVERIFY(folder.rename(QStringLiteral("IMG_5.jpg"), QStringLiteral("IMG_500.jpg")));
    } else if (change == QLatin1String("file to folder")) {
        QVERIFY(folder.remove(QStringLiteral("IMG_9.jpg")));
        QVERIFY(folder.mkdir(QStringLiteral("IMG_9.jpg")));
    } else if (change == QLatin1String("retarget link")) {
        // link.jpg itself is not touched, yet it now leads to a folder, so both names have to
        // leave the file list.
        QVERIFY(folder.remove(QStringLiteral("target.jpg")));
        QVERIFY(folder.mkdir(QStringLiteral("target.jpg")));
    } else if (change == QLatin1String("pattern")) {
        patterns = QStringLiteral("*.gif");
    } else if (change == QLatin1String("remove all")) {
        // The folder album.jpg stays behind, so the read must give an empty list from a folder
        // that is not empty.
        for (const QString& name : folder.entryList(QDir::Files | QDir::System))
            QVERIFY(folder.remove(name));
    }
    // Taken after the change and with the possibly new pattern.
    const QStringList expected = fresh(dir.path(), patterns);
    QCOMPARE(reader.read(dir.path(), patterns), expected);
    QCOMPARE(reader.lastReadReused(), reused);
    QCOMPARE(unlistedOf(reader), freshUnlisted(dir.path(), patterns));
    // And the read after that, which starts from this one.
    QCOMPARE(reader.read(dir.path(), patterns), expected);
    QCOMPARE(unlistedOf(reader), freshUnlisted(dir.path(), patterns));
}

// Results of the single changes are ignored on purpose: a change that fails leaves the disk as it
// was, and both sides of the comparison still see the same folder.
void TestFileListReader::randomChangesAlwaysGiveTheFreshList() {
    // Many small changes of every kind, in a fixed pseudo-random order, each followed by a re-read.
    QTemporaryDir first;
    QTemporaryDir second;
    const QStringList styles{QStringLiteral("IMG_%1.jpg"),   QStringLiteral("DSC%1.JPG"),
                             QStringLiteral("scan%1bmp"),    QStringLiteral("Fête %1.gif"),
                             QStringLiteral("notes %1.txt"), QStringLiteral(".hidden%1.jpg"),
                             QStringLiteral("a%1")};
    // The fixed seed gives the same sequence on each run, so a failing step can be repeated.
    QRandomGenerator random(20261222);
    // QTemporaryDir cannot remove a name that is not UTF-8 (it would leave both folders behind): these go first.
    QList<QByteArray> rawNames;
    // Declared after both folders, so it runs before their destructors, also when a failed
    // QCOMPARE returns early.
    const auto removeRawNames = qScopeGuard([&rawNames] {
        for (const QByteArray& raw : std::as_const(rawNames))
            ::unlink(raw.constData());
    });
    // One reader serves all steps, so each read starts from whatever the previous one left, even
    // across a switch of folder or pattern.
    FileListReader reader;
    QString folder = first.path();
    QString patterns = Pattern;
    int reuses = 0;
    for (int step = 0; step < 400; ++step) {
        QDir dir(folder);
        // Seven styles with 60 numbers give 420 possible names, few enough for later steps to hit
        // files made earlier.
        const QString name = styles[random.bounded(int(styles.size()))].arg(random.bounded(60));
        const QString path = dir.filePath(name);
        switch (random.bounded(10)) {
        case 0:
        case 1:
        case 2:
            touch(path);
            break;
        case 3:
        case 4:
        case 5:
            QFile::remove(path);
            break;
        case 6:
            dir.rename(name, styles[random.bounded(int(styles.size()))].arg(random.bounded(60)));
            break;
        case 7:
            // Goes on only when the name is free: a file or link is removed first, while an
            // existing folder is left alone. The link points to "a1", which may be a file, a
            // folder, missing, or the link itself.
            if (QFile::remove(path) || !QFileInfo::exists(path))
                random.bounded(2) ? (void)dir.mkdir(name) : (void)symlinkTo(dir.filePath(QStringLiteral("a1")), path);
            break;
        case 8: {
            // A name that is not UTF-8 is listed under its own bytes.
            const QByteArray raw = QFile::encodeName(folder) + "/bad\xff" + QByteArray::number(step) + ".jpg";
            const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT, 0644);
            if (fd >= 0) {
                ::close(fd);
                // Only names really created are kept for the clean-up.
                rawNames.append(raw);
            }
            break;
        }
        // Changes nothing on disk. One time in four the pattern is drawn again, possibly the same
        // one; otherwise, one time in eight, the reader moves to the other folder.
        case 9:
            if (random.bounded(4) == 0)
                patterns = random.bounded(2) ? Pattern : QStringLiteral("*.txt;a*");
            else if (random.bounded(8) == 0)
                folder = folder == first.path() ? second.path() : first.path();
            break;
        }
        QCOMPARE(reader.read(folder, patterns), fresh(folder, patterns));
        QCOMPARE(unlistedOf(reader), freshUnlisted(folder, patterns));
        reuses += reader.lastReadReused();
    }
    // Both ways of reading were taken many times.
    QVERIFY(reuses > 50);
    // At most 349 reuses in 400 steps leaves at least 51 full reads.
    QVERIFY(reuses < 350);
}

void TestFileListReader::unreadableFolderListsNothing() {
    QTemporaryDir dir;
    QVERIFY(touch(dir.filePath(QStringLiteral("a.jpg"))));
    FileListReader reader;
    QCOMPARE(reader.read(dir.path(), Pattern), QStringList{QStringLiteral("a.jpg")});
    QVERIFY(dir.remove());
    // A folder that has vanished gives an empty list, not the names of the last read.
    QCOMPARE(reader.read(dir.path(), Pattern), QStringList());
    // A folder of that name made again is read afresh.
    QVERIFY(QDir().mkpath(dir.path()));
    QVERIFY(touch(dir.filePath(QStringLiteral("b.jpg"))));
    QCOMPARE(reader.read(dir.path(), Pattern), QStringList{QStringLiteral("b.jpg")});
    QVERIFY(!reader.lastReadReused());
    QVERIFY(QDir(dir.path()).removeRecursively());
}

void TestFileListReader::sharedReadsReadEachFolderOnce() {
    // Opening a folder lists its subfolders and then its files: inside one SharedFolderReads both come from one
    // read, so a file made between the two is in neither; the next step reads the folder afresh.
    QTemporaryDir dir;
    QTemporaryDir other;
    QDir folder(dir.path());
    QVERIFY(folder.mkdir(QStringLiteral("album")));
    QVERIFY(touch(folder.filePath(QStringLiteral("IMG_1.jpg"))));
    FileListReader reader;
    {
        const SharedFolderReads opening;
        QCOMPARE(listFolder(dir.path(), EntryKind::Folders).names, QStringList{QStringLiteral("album")});
        QVERIFY(touch(folder.filePath(QStringLiteral("IMG_2.jpg"))));
        QVERIFY(folder.mkdir(QStringLiteral("more")));
        {
            // The end of this nested scope must not end the outer one, which the folder listing
            // after it checks.
            const SharedFolderReads inner;
            // The trailing slash must still lead to the read already shared for this folder, hence
            // no IMG_2.jpg.
            QCOMPARE(reader.read(dir.path() + u'/', Pattern), QStringList{QStringLiteral("IMG_1.jpg")});
        }
        QCOMPARE(listFolder(dir.path(), EntryKind::Folders).names, QStringList{QStringLiteral("album")});
        // Another folder is read when first asked for.
        QVERIFY(touch(QDir(other.path()).filePath(QStringLiteral("a.gif"))));
        QCOMPARE(listFolder(other.path(), EntryKind::Files).names, QStringList{QStringLiteral("a.gif")});
    }
    // With the scope closed, the file and the folder made inside it appear.
    QCOMPARE(reader.read(dir.path(), Pattern), (QStringList{QStringLiteral("IMG_1.jpg"), QStringLiteral("IMG_2.jpg")}));
    QStringList folders = listFolder(dir.path(), EntryKind::Folders).names;
    folders.sort();
    QCOMPARE(folders, (QStringList{QStringLiteral("album"), QStringLiteral("more")}));

    // A folder that cannot be opened is not opened again either, and says why each time.
    const QString gone = folder.filePath(QStringLiteral("gone"));
    const SharedFolderReads opening;
    QCOMPARE(listFolder(gone, EntryKind::Folders).result, FolderOpen::Failed);
    // The folder exists from here on, but the failure is remembered while `opening` lives, so both
    // calls below still fail to see it.
    QVERIFY(folder.mkdir(QStringLiteral("gone")));
    QCOMPARE(reader.read(gone, Pattern), QStringList());
    QCOMPARE(listFolder(gone, EntryKind::Folders).result, FolderOpen::Failed);
}

// `shown` has one U+FFFD for each invalid byte, not one for each broken sequence: the three bytes
// of the encoded surrogate give three marks.
void TestFileListReader::namesReadBackToTheirBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("UTF-8") << QByteArray("Fête \xf0\x9f\x93\xb7.jpg") << QStringLiteral("Fête \U0001F4F7.jpg");
    QTest::newRow("Latin-1") << QByteArray("caf\xe9.jpg") << QStringLiteral("caf\uFFFD.jpg");
    QTest::newRow("the bytes of U+FFFD beside a stray byte")
        << QByteArray("\xef\xbf\xbd\xff") << QStringLiteral("\uFFFD\uFFFD");
    QTest::newRow("an overlong form") << QByteArray("a\xc0\x80") << QStringLiteral("a\uFFFD\uFFFD");
    QTest::newRow("an encoded surrogate") << QByteArray("\xed\xb3\xbf") << QStringLiteral("\uFFFD\uFFFD\uFFFD");
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << QString(4, QChar::ReplacementCharacter);
    QTest::newRow("cut short at the end") << QByteArray("x\xe2\x82") << QStringLiteral("x\uFFFD\uFFFD");
    QTest::newRow("a byte order mark first") << QByteArray("\xef\xbb\xbfx") << QStringLiteral("\uFEFFx");
}

void TestFileListReader::namesReadBackToTheirBytes() {
    // Every name reads as text that gives back exactly its bytes, shown with a mark for each byte that is not
    // UTF-8; two names never read as the same text.
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    const QString name = decodeName(bytes);
    QCOMPARE(encodeName(name), bytes);
    QCOMPARE(displayName(name), shown);
    // Text typed as shown may stand for the same file only if it encodes to the same bytes. For
    // "caf\xe9.jpg" the shown text encodes to a real U+FFFD, so the two names must differ although
    // they look alike; for valid UTF-8 they must be equal.
    QCOMPARE(decodeName(QFile::encodeName(shown)) == name, QFile::encodeName(shown) == bytes);
}

QTEST_GUILESS_MAIN(TestFileListReader)
#include "tst_file_list_reader.moc"
