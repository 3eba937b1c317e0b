// View › Include Subfolders through the real window: a card's folders as one list, each picture filed,
// deleted and undone in its own folder with its capture, folders that change or go while listed, and the
// limits of the walk.

#include "filesystem/paths.h"
#include "filing/sorting_fixture.h"
#include "registry/settings.h"

#include <QAction>
#include <QFile>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStatusBar>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace sorting;

namespace {

/// A folder of files written at run time below the pictures folder, named by their paths relative to it; the
/// JPEGs real pictures of a colour each, every other file a line of text.
struct SubfolderSorting : Sorting {
    QString cats = targetFolder(QStringLiteral("Cats"));

    explicit SubfolderSorting(const QStringList& files) {
        addTarget(QStringLiteral("Cats"), cats);
        QDir().mkpath(pictures());
        int n = 0;
        for (const QString& file : files) {
            const QString path = picture(file);
            QDir().mkpath(path.section(u'/', 0, -2));
            if (file.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive))
                writePicture(path, colourOf(n++));
            else
                writeFile(path, file.toUtf8());
        }
    }

    QAction* subfoldersAction() const { return widget<QAction>(mainWindow(), "subfoldersAction"); }
    QAction* undoAction() const { return widget<QAction>(mainWindow(), "undoAction"); }

    /// Opens the pictures folder with its subfolders included and waits until all is listed.
    bool showWithSubfolders() {
        if (!subfoldersAction()->isChecked())
            subfoldersAction()->trigger();
        files()->setPath(pictures());
        return QTest::qWaitFor([this] { return !files()->readingSubfolders(); });
    }
    QStringList listed() const { return sorting::listed(files()); }
    /// Adds the entry to the selection, as a Ctrl+click does.
    bool ctrlClick(const QString& name) { return click(name, Qt::ControlModifier); }
};

QStringList sorted(QStringList names) {
    names.sort();
    return names;
}

/// A file's bytes and a folder's names (hidden ones too) through the OS's bytes, for paths that are no UTF-8.
QByteArray bytesOf(const QString& path) {
    QByteArray bytes;
    if (FILE* file = std::fopen(encodeName(path).constData(), "rb")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.append(buffer, qsizetype(n));
        std::fclose(file);
    }
    return bytes;
}

QStringList namesIn(const QString& folder) {
    QStringList names;
    if (DIR* dir = opendir(encodeName(folder).constData())) {
        while (const dirent* entry = readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names << QString::fromUtf8(entry->d_name);
        closedir(dir);
    }
    names.sort();
    return names;
}

const QStringList Card = {
    QStringLiteral("a.jpg"),
    QStringLiteral("100CANON/IMG_0001.JPG"),
    QStringLiteral("100CANON/IMG_0002.JPG"),
    QStringLiteral("100CANON/notes.txt"),
    QStringLiteral("100CANON/deep/z.jpg"),
    QStringLiteral("101CANON/IMG_0001.JPG"),
    QStringLiteral("101CANON/IMG_0001.CR2"),
    QStringLiteral("101CANON/IMG_0010.JPG"),
    QStringLiteral(".thumbnails/t.jpg"),
    QStringLiteral("shots.jpg/b.png"),
};

} // namespace

class TestSubfolders : public QObject {
    Q_OBJECT
private slots:
    void listsTheSubfoldersAsOneList_data();
    void listsTheSubfoldersAsOneList();
    void offListsTheFolderAloneAndIsRemembered();
    void pictureOfASubfolderIsFiledAndUndoneInItsFolder_data();
    void pictureOfASubfolderIsFiledAndUndoneInItsFolder();
    void severalFromSubfoldersAreOneStep_data();
    void severalFromSubfoldersAreOneStep();
    void subfolderRemovedWhileListed();
    void changesInASubfolderAreSeen();
    void depthLimit_data();
    void depthLimit();
    void entryLimit();
};

void TestSubfolders::listsTheSubfoldersAsOneList_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("expected");
    // Hidden folders and the link to a folder are left out; a folder's files come before its subfolders', and
    // captures are one entry (the RAW goes with its JPEG).
    QTest::newRow("preset") << QString()
                            << QStringList{"a.jpg",
                                           "100CANON/IMG_0001.JPG",
                                           "100CANON/IMG_0002.JPG",
                                           "100CANON/deep/z.jpg",
                                           "101CANON/IMG_0001.JPG",
                                           "101CANON/IMG_0010.JPG",
                                           "shots.jpg/b.png"};
    // The pattern takes the file's name, never its folder's.
    QTest::newRow("png in a folder named like a picture") << "*.png" << QStringList{"shots.jpg/b.png"};
    QTest::newRow("folder names never match") << "100*;deep*" << QStringList{};
    QTest::newRow("one name in two folders")
        << "IMG_0001.*" << QStringList{"100CANON/IMG_0001.JPG", "101CANON/IMG_0001.JPG"};
}

void TestSubfolders::listsTheSubfoldersAsOneList() {
    QFETCH(QString, pattern);
    QFETCH(QStringList, expected);
    SubfolderSorting s(Card);
    QVERIFY(QFile::link(s.picture(QStringLiteral("100CANON")), s.picture(QStringLiteral("linked"))));
    if (!pattern.isEmpty())
        patternEdit(s.mainWindow())->setText(pattern);
    s.subfoldersAction()->trigger();
    QVERIFY(s.subfoldersAction()->isChecked());
    // The folder's own files are there at once; its subfolders' come from a thread, appended as read.
    s.files()->setPath(s.pictures());
    QVERIFY(s.files()->readingSubfolders());
    QCOMPARE(s.listed(), expected.filter(QRegularExpression(QStringLiteral("^[^/]*$"))));
    QTRY_VERIFY(!s.files()->readingSubfolders());
    QCOMPARE(s.listed(), expected);
    QVERIFY(s.messages.shown().isEmpty());
}

void TestSubfolders::offListsTheFolderAloneAndIsRemembered() {
    QTemporaryDir config;
    const QString file = config.filePath(QStringLiteral("pictosort.conf"));
    {
        Settings settings(file);
        MainWindowFixture f({}, {}, &settings);
        QAction* action = widget<QAction>(f.mainWindow, "subfoldersAction");
        QVERIFY(action->isCheckable());
        QVERIFY(!action->isChecked());
        action->trigger();
        QVERIFY(f.closeMainWindow());
    }
    Settings settings(file);
    MainWindowFixture again({}, {}, &settings);
    QAction* action = widget<QAction>(again.mainWindow, "subfoldersAction");
    QVERIFY(action->isChecked());

    // Off again, the list is the folder's alone, and a selected picture of the folder itself stays selected.
    SubfolderSorting s(Card);
    QVERIFY(s.showWithSubfolders());
    QCOMPARE(s.files()->count(), 7);
    QVERIFY(s.click(QStringLiteral("a.jpg")));
    s.subfoldersAction()->trigger();
    QCOMPARE(s.listed(), QStringList{"a.jpg"});
    QCOMPARE(s.files()->fileName(), QStringLiteral("a.jpg"));
    // And on again, the subfolders' pictures come after it, the selection kept.
    s.subfoldersAction()->trigger();
    QTRY_COMPARE(s.files()->count(), 7);
    QCOMPARE(s.files()->fileName(), QStringLiteral("a.jpg"));
}

void TestSubfolders::pictureOfASubfolderIsFiledAndUndoneInItsFolder_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("deleting");
    QTest::newRow("move") << "101CANON" << false;
    QTest::newRow("delete") << "101CANON" << true;
    // A folder named in Latin-1, whose bytes are no UTF-8: still filed under its own bytes.
    QTest::newRow("move from a folder not named in UTF-8") << decodeName("caf\xe9") << false;
}

void TestSubfolders::pictureOfASubfolderIsFiledAndUndoneInItsFolder() {
    QFETCH(QString, folder);
    QFETCH(bool, deleting);
    // The same name in another folder is another picture and stays where it is. The folder is written under
    // a plain name and then given its own bytes.
    const QString plain = QStringLiteral("plain");
    SubfolderSorting s({QStringLiteral("100CANON/IMG_0001.JPG"), plain + QStringLiteral("/IMG_0001.JPG"),
                        plain + QStringLiteral("/IMG_0001.CR2"), plain + QStringLiteral("/IMG_0002.JPG")});
    QCOMPARE(::rename(encodeName(s.picture(plain)).constData(), encodeName(s.picture(folder)).constData()), 0);
    // Named plainly again at the end, which QTemporaryDir can remove.
    const auto renameBack = qScopeGuard(
        [&] { ::rename(encodeName(s.picture(folder)).constData(), encodeName(s.picture(plain)).constData()); });
    QVERIFY(s.showWithSubfolders());
    const QString entry = folder + QStringLiteral("/IMG_0001.JPG");
    QVERIFY(s.click(entry));
    QTRY_COMPARE(s.state().sourcePath, s.picture(entry));
    const QByteArray jpeg = bytesOf(s.picture(entry));
    const QByteArray raw = bytesOf(s.picture(folder + QStringLiteral("/IMG_0001.CR2")));
    if (deleting)
        deleteFileButton(s.mainWindow())->click();
    else
        s.doubleClickTarget(0);
    QVERIFY(s.window.settle());
    QVERIFY2(s.messages.shown().isEmpty(), qPrintable(s.messages.texts().join(u'\n')));

    // The picture and its RAW left their own folder, and only they.
    QCOMPARE(namesIn(s.picture(folder)), QStringList{"IMG_0002.JPG"});
    QVERIFY(QFile::exists(s.picture(QStringLiteral("100CANON/IMG_0001.JPG"))));
    if (deleting) {
        QCOMPARE(entries(s.trashFiles()).size(), 2);
    } else {
        QCOMPARE(sorted(entries(s.cats)), (QStringList{"IMG_0001.CR2", "IMG_0001.JPG"}));
        QCOMPARE(readAll(s.cats + QStringLiteral("/IMG_0001.JPG")), jpeg);
        QCOMPARE(readAll(s.cats + QStringLiteral("/IMG_0001.CR2")), raw);
        QCOMPARE(s.mainWindow()->lastAction(), QStringLiteral("IMG_0001.JPG and IMG_0001.CR2 moved to Cats"));
    }
    // Its entry left; the one that followed it is selected.
    QCOMPARE(s.listed(), (QStringList{"100CANON/IMG_0001.JPG", folder + QStringLiteral("/IMG_0002.JPG")}));
    QCOMPARE(s.files()->fileName(), folder + QStringLiteral("/IMG_0002.JPG"));

    // Undo brings both back into that folder, and its entry back, selected again.
    QVERIFY(s.undoAction()->isEnabled());
    s.undoAction()->trigger();
    QVERIFY(s.window.settle());
    QVERIFY2(s.messages.shown().isEmpty(), qPrintable(s.messages.texts().join(u'\n')));
    QCOMPARE(bytesOf(s.picture(entry)), jpeg);
    QCOMPARE(bytesOf(s.picture(folder + QStringLiteral("/IMG_0001.CR2"))), raw);
    QVERIFY(!QFile::exists(s.cats + QStringLiteral("/IMG_0001.JPG")));
    QCOMPARE(s.listed(), (QStringList{"100CANON/IMG_0001.JPG", entry, folder + QStringLiteral("/IMG_0002.JPG")}));
    QTRY_COMPARE(s.files()->fileName(), entry);
}

void TestSubfolders::severalFromSubfoldersAreOneStep_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QStringList>("filed");
    QTest::addColumn<QString>("said");
    // 101CANON/IMG_0001.JPG (with its RAW) is selected first, then the other by Ctrl+click, which shows it and
    // files it first: `filed` is what 101CANON's JPEG and RAW and the other became in Cats.
    QTest::newRow("two names") << QStringLiteral("100CANON/IMG_0002.JPG")
                               << QStringList{"IMG_0001.JPG", "IMG_0001.CR2", "IMG_0002.JPG"}
                               << QStringLiteral("2 pictures moved to Cats");
    // Two cameras' IMG_0001.JPG in one step: the later one is numbered, never put over the earlier.
    QTest::newRow("the same name in two folders")
        << QStringLiteral("100CANON/IMG_0001.JPG")
        << QStringList{"IMG_0001 (2).JPG", "IMG_0001 (2).CR2", "IMG_0001.JPG"}
        << QStringLiteral("2 pictures moved to Cats; 1 kept under a new name");
    // Delete of both (asked once, answered Yes): each from its own folder into the trash.
    QTest::newRow("Delete") << QStringLiteral("100CANON/IMG_0001.JPG") << QStringList()
                            << QStringLiteral("2 pictures moved to the trash");
}

void TestSubfolders::severalFromSubfoldersAreOneStep() {
    QFETCH(QString, first);
    QFETCH(QStringList, filed);
    QFETCH(QString, said);
    SubfolderSorting s({QStringLiteral("a.jpg"), QStringLiteral("100CANON/IMG_0001.JPG"),
                        QStringLiteral("100CANON/IMG_0002.JPG"), QStringLiteral("101CANON/IMG_0001.JPG"),
                        QStringLiteral("101CANON/IMG_0001.CR2"), QStringLiteral("101CANON/IMG_0010.JPG")});
    QVERIFY(s.showWithSubfolders());
    const QStringList before = s.listed();
    const QStringList sources{"101CANON/IMG_0001.JPG", "101CANON/IMG_0001.CR2", first};
    QHash<QString, QByteArray> bytes;
    for (const QString& source : sources)
        bytes[source] = readAll(s.picture(source));
    QVERIFY(s.click(QStringLiteral("101CANON/IMG_0001.JPG")));
    QVERIFY(s.ctrlClick(first));
    QCOMPARE(s.files()->selectedRows().size(), 2);
    const bool deleting = filed.isEmpty();
    if (deleting) {
        s.messages.answer(MessageAnswer::Yes);
        deleteFileButton(s.mainWindow())->click();
    } else {
        s.doubleClickTarget(0);
    }
    QVERIFY(s.window.settle());
    QCOMPARE(s.messages.shown().size(), deleting ? 1 : 0);

    // Each left its own folder with its capture, and only they.
    QCOMPARE(s.mainWindow()->lastAction(), said);
    QCOMPARE(sorted(entries(s.cats)), sorted(filed));
    for (qsizetype i = 0; i < filed.size(); ++i)
        QCOMPARE(readAll(s.cats + u'/' + filed[i]), bytes[sources[i]]);
    QCOMPARE(entries(s.trashFiles()).size(), deleting ? 3 : 0);
    QCOMPARE(namesIn(s.picture(QStringLiteral("101CANON"))), QStringList{"IMG_0010.JPG"});
    QVERIFY(!QFile::exists(s.picture(first)));
    QCOMPARE(namesIn(s.picture(QStringLiteral("100CANON"))).size(), 1);
    // Both entries left the list; the one after the last of them is selected.
    QStringList left = before;
    left.removeAll(first);
    left.removeAll(QStringLiteral("101CANON/IMG_0001.JPG"));
    QCOMPARE(s.listed(), left);
    QCOMPARE(s.files()->fileName(), QStringLiteral("101CANON/IMG_0010.JPG"));

    // One Undo brings each back into its own folder under its own name, listed again.
    QCOMPARE(s.undoAction()->text(), deleting ? QStringLiteral("Undo Delete of 2 pictures")
                                              : QStringLiteral("Undo Move of 2 pictures to Cats"));
    s.undoAction()->trigger();
    QVERIFY(s.window.settle());
    QCOMPARE(s.messages.shown().size(), deleting ? 1 : 0);
    for (const QString& source : sources)
        QCOMPARE(readAll(s.picture(source)), bytes[source]);
    QCOMPARE(entries(s.cats), QStringList());
    QTRY_COMPARE(s.listed(), before);
}

void TestSubfolders::subfolderRemovedWhileListed() {
    SubfolderSorting s({QStringLiteral("a.jpg"), QStringLiteral("101CANON/IMG_0001.JPG"),
                        QStringLiteral("101CANON/IMG_0002.JPG"), QStringLiteral("102CANON/IMG_0003.JPG")});
    QVERIFY(s.showWithSubfolders());
    QVERIFY(s.click(QStringLiteral("101CANON/IMG_0001.JPG")));
    QTRY_COMPARE(s.state().sourcePath, s.picture(QStringLiteral("101CANON/IMG_0001.JPG")));
    // Another program takes the folder away, and the user files the picture before the list has followed.
    QVERIFY(QDir(s.picture(QStringLiteral("101CANON"))).removeRecursively());
    s.messages.answer(MessageAnswer::Ok);
    s.doubleClickTarget(0);
    QVERIFY(s.window.settle());
    QCOMPARE(s.messages.shown().size(), 1);
    QCOMPARE(s.messages.shown().first().text,
             QStringLiteral("IMG_0001.JPG was not moved to Cats: No such file or directory"));
    QCOMPARE(s.messages.shown().first().icon, MessageIcon::Warning);
    QCOMPARE(entries(s.cats), QStringList());
    // The watch sees the folder go: its entries leave, the others stay.
    QTRY_COMPARE(s.listed(), (QStringList{"a.jpg", "102CANON/IMG_0003.JPG"}));
    QVERIFY(s.click(QStringLiteral("102CANON/IMG_0003.JPG")));
    QCOMPARE(s.messages.shown().size(), 1);
}

void TestSubfolders::changesInASubfolderAreSeen() {
    SubfolderSorting s({QStringLiteral("a.jpg"), QStringLiteral("101CANON/deep/IMG_0001.JPG")});
    QVERIFY(s.showWithSubfolders());
    QVERIFY(s.click(QStringLiteral("a.jpg")));
    // A picture another program writes two levels down, and a new folder with one, are listed without a Refresh.
    QVERIFY(writePicture(s.picture(QStringLiteral("101CANON/deep/IMG_0002.JPG")), Qt::red));
    QTRY_COMPARE(s.listed(), (QStringList{"a.jpg", "101CANON/deep/IMG_0001.JPG", "101CANON/deep/IMG_0002.JPG"}));
    QVERIFY(QDir().mkpath(s.picture(QStringLiteral("102CANON"))));
    QVERIFY(writePicture(s.picture(QStringLiteral("102CANON/IMG_0003.JPG")), Qt::red));
    QTRY_COMPARE(s.files()->count(), 4);
    QCOMPARE(s.files()->fileName(3), QStringLiteral("102CANON/IMG_0003.JPG"));
    QCOMPARE(s.files()->fileName(), QStringLiteral("a.jpg"));
}

void TestSubfolders::depthLimit_data() {
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("listed");
    QTest::addColumn<bool>("said");
    QTest::newRow("8 levels") << 8 << 9 << false;
    QTest::newRow("9 levels") << 9 << 9 << true;
    QTest::newRow("12 levels") << 12 << 9 << true;
}

void TestSubfolders::depthLimit() {
    QFETCH(int, depth);
    QFETCH(int, listed);
    QFETCH(bool, said);
    QStringList files{QStringLiteral("p.jpg")};
    QString folder;
    for (int level = 1; level <= depth; ++level) {
        folder += QStringLiteral("d%1/").arg(level);
        files << folder + QStringLiteral("p.jpg");
    }
    SubfolderSorting s(files);
    QVERIFY(s.showWithSubfolders());
    QCOMPARE(s.listed(), files.mid(0, listed));
    const QString note = QStringLiteral("Folders more than 8 levels below this one are not listed.");
    QCOMPARE(s.mainWindow()->lastAction() == note, said);
}

void TestSubfolders::entryLimit() {
    // 100,000 entries at most, the folder's own counted in: its 10, and the first 99,990 of the subfolder's. On
    // a file system in memory where the tests may mount one, where 100,000 files are made in a moment.
    ScratchFileSystem memory(64 * 1024 * 1024, true);
    const QString root = memory.isValid() ? memory.path() : QString();
    QTemporaryDir fallback;
    const QString card = (root.isEmpty() ? fallback.path() : root) + QStringLiteral("/card");
    SubfolderSorting s({});
    QStringList own;
    for (int i = 1; i <= 10; ++i)
        own << QStringLiteral("own%1.jpg").arg(i);
    const QByteArray many = encodeName(card + QStringLiteral("/many"));
    QVERIFY(QDir().mkpath(card + QStringLiteral("/many")));
    for (const QString& name : own)
        QVERIFY(writeFile(card + u'/' + name, QByteArray()));
    for (int i = 1; i <= 100000; ++i) {
        const QByteArray path = many + "/p" + QByteArray::number(i) + ".jpg";
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
    }
    s.subfoldersAction()->trigger();
    s.files()->setPath(card);
    QTRY_VERIFY(!s.files()->readingSubfolders());
    QCOMPARE(s.files()->count(), 100000);
    QCOMPARE(s.listed().mid(0, 11), own + QStringList{"many/p1.jpg"});
    QCOMPARE(s.files()->fileName(99999), QStringLiteral("many/p99990.jpg"));
    QCOMPARE(s.mainWindow()->lastAction(), QStringLiteral("Only the first 100,000 pictures are listed."));
    // Away from the card before the file system goes.
    s.files()->setPath(s.pictures());
}

QTEST_MAIN(TestSubfolders)
#include "tst_subfolders.moc"
