// Copying and moving a user's only copy of a picture: never onto itself, never a partial destination, never
// the source deleted before its copy is safe, and an old destination with other content kept in the trash.

#include "filesystem/file_ops.h"
#include "filesystem/pending_file.h"
#include "filesystem/test_hooks.h"
#include "support/scratch_fs.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
// Runs copyFile and moveFile on real files in a new temporary folder for each row, then compares
// the returned FileOpResult with what is left on disk: content, inode, mode, times, hidden
// temporaries and trash. Most tests take Op from a data table, so copy and move are held to the
// same expectations except where a row or check says otherwise. init() has to run first, because
// path() and the trash location hang on the folder it makes. Tests that need a second file system
// use ScratchFileSystem and skip where it cannot be had. The hooks for clock, unnamed files and
// checkpoints outlive a single call, so tests that set one put it back.
enum class Op { Copy, Move };

// Leaves the optional arguments at their defaults, so no previewed identity is given and the
// default treatment of a link as source applies. Tests that depend on either argument call
// copyFile or moveFile themselves.
FileOpResult run(Op op, const QString& source, const QString& destination) {
    return op == Op::Copy ? copyFile(source, destination) : moveFile(source, destination);
}

// Uses lstat, so a symbolic link is described as the link and not as the file it leads to. A
// failed call is reported as inode 0, which exists() reads as absent; the other fields are then
// zero too, because the struct starts out zeroed.
struct stat lstatOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        st.st_ino = 0;
    return st;
}

// A dangling symbolic link counts as existing here, unlike with QFileInfo::exists(), which follows
// the link. Checks that a name is free would otherwise pass with a dead link still standing there.
bool exists(const QString& path) {
    return lstatOf(path).st_ino != 0;
}

/// Hidden temporaries the copy may have left in a folder.
QStringList temporaries(const QString& folder) {
    // Hidden is needed because the names begin with a dot. System adds entries such as broken
    // links and FIFOs, which QDir would otherwise leave out of the list.
    return QDir(folder).entryList({QStringLiteral(".pictosort-*")}, QDir::Files | QDir::Hidden | QDir::System);
}

// A trash that was never made gives an empty list, so rows expecting nothing in the trash need no
// special case. Without System a dangling link that was sent to the trash would be missing from
// the list.
QStringList trashed(const QString& dataHome) {
    return QDir(dataHome + QStringLiteral("/Trash/files"))
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// The pattern repeats every 251 bytes, a prime, so neighbouring blocks of a power-of-two size
// differ: 4096 % 251 is 80, which starts the second 4 KiB block 80 steps into the pattern. A block
// that is dropped, doubled or put in the wrong place therefore changes the content. Values above
// 255 wrap around in the conversion to char.
QByteArray picture(int size, char seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i % 251 + 1);
    return bytes;
}

const char* opName(Op op) {
    return op == Op::Copy ? "copy" : "move";
}
} // namespace

// Lets Op be a column type for addColumn and QFETCH. The macro specialises a Qt template and so
// has to stand at global scope, outside the unnamed namespace that holds the enum.
Q_DECLARE_METATYPE(Op)

class TestFileOps : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds these slots by name: init() runs before each row, and a slot ending in _data
    // fills the table for the test of the same name. Renaming one of such a pair without the other
    // leaves the test without its rows.
    void init();
    void sameFileIsLeftAlone_data();
    void sameFileIsLeftAlone();
    void keepsTimeModeAndHoles_data();
    void keepsTimeModeAndHoles();
    void existingDestination_data();
    void existingDestination();
    void failureLeavesEverything_data();
    void failureLeavesEverything();
    void sourceMustBeARegularFile_data();
    void sourceMustBeARegularFile();
    void fullDiskLeavesOldDestination_data();
    void fullDiskLeavesOldDestination();
    void noTrashFilesNothing_data();
    void noTrashFilesNothing();
    void oddNames_data();
    void oddNames();
    void movingALinkMovesItsPicture();
    void aLinkFiledAsTheLinkIsNeverFollowed_data();
    void aLinkFiledAsTheLinkIsNeverFollowed();
    void sourceChangedAfterTheCopyIsPlaced_data();
    void sourceChangedAfterTheCopyIsPlaced();
    void sourceChangedDuringTheCopy_data();
    void sourceChangedDuringTheCopy();
    void nothingIsNamedUntilTheCopyIsComplete_data();
    void nothingIsNamedUntilTheCopyIsComplete();
    void staleTemporariesAreRemoved_data();
    void staleTemporariesAreRemoved();
    void stepSweepsEachFolderOnce();
    void onlyThePreviewedFileIsFiled_data();
    void onlyThePreviewedFileIsFiled();
    void hooksChangeWhileACopyIsHeld();

private:
    // Replaced by init(), and the folder of the previous row is removed with the object that owned
    // it. Paths from path() are therefore good for one row only.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir and so destroyed before it: the override that points into the folder
    // ends while the folder is still there. init() keeps the same order when it replaces the two.
    std::unique_ptr<EnvironmentOverride> m_xdg;
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Only a name. init() does not create this folder, so a trash found below it was made by the
    // call under test.
    QString dataHome() const { return path(QStringLiteral("data")); }
};

// The order matters: the environment override is dropped, then the folder replaced, then a new
// override made from the new folder's path.
void TestFileOps::init() {
    // A failed QVERIFY returns from the test at once and can jump over the lines that put a hook
    // back. Setting both here keeps one failed row from changing the clock or the kind of
    // temporary for the rows after it.
    setUnnamedFilesForTest(true);
    setClockAheadForTest(0);
    // Assigning a new override over a live one would construct the new one first and run the old
    // one's destructor last, on the same variable. Resetting beforehand keeps the two from
    // overlapping.
    m_xdg.reset();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Replaced destinations go to a trash of the test's own.
    m_xdg = std::make_unique<EnvironmentOverride>("XDG_DATA_HOME", QFile::encodeName(dataHome()));
}

// Each row names one and the same file in two ways. The first three differ only in spelling, the
// symbolic links need resolving, and the hard link has no link to resolve, so two different real
// paths share one inode. Comparing path strings cannot recognise all of them.
void TestFileOps::sameFileIsLeftAlone_data() {
    QTest::addColumn<Op>("op");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("link"); // "symlink" or "hardlink": e/a.jpg is made a link to d/a.jpg
    for (Op op : {Op::Copy, Op::Move}) {
        const QByteArray o = opName(op);
        QTest::newRow(QByteArray(o + " onto ./a").constData())
            << op << QStringLiteral("d/a.jpg") << QStringLiteral("d/./a.jpg") << QStringLiteral("");
        QTest::newRow(QByteArray(o + " onto d/../d/a").constData())
            << op << QStringLiteral("d/a.jpg") << QStringLiteral("d/../d/a.jpg") << QStringLiteral("");
        QTest::newRow(QByteArray(o + " onto doubled separator").constData())
            << op << QStringLiteral("d/a.jpg") << QStringLiteral("d//a.jpg") << QStringLiteral("");
        QTest::newRow(QByteArray(o + " onto a symlink to the source").constData())
            << op << QStringLiteral("d/a.jpg") << QStringLiteral("e/a.jpg") << QStringLiteral("symlink");
        // The roles are swapped here: the source is the link e/a.jpg and the destination is the
        // real file. Treating the two as different would put the destination's only content at
        // risk.
        QTest::newRow(QByteArray(o + " a symlink onto its file").constData())
            << op << QStringLiteral("e/a.jpg") << QStringLiteral("d/a.jpg") << QStringLiteral("symlink");
        QTest::newRow(QByteArray(o + " onto a hard link of the source").constData())
            << op << QStringLiteral("d/a.jpg") << QStringLiteral("e/a.jpg") << QStringLiteral("hardlink");
    }
}

void TestFileOps::sameFileIsLeftAlone() {
    QFETCH(Op, op);
    QFETCH(QString, source);
    QFETCH(QString, destination);
    QFETCH(QString, link);
    QVERIFY(QDir().mkpath(path(QStringLiteral("d"))) && QDir().mkpath(path(QStringLiteral("e"))));
    QVERIFY(writeFile(path(QStringLiteral("d/a.jpg")), "picture"));
    // The link text is relative to the folder that holds the link, so from e/ it resolves to
    // d/a.jpg.
    if (link == QLatin1String("symlink"))
        QVERIFY(QFile::link(QStringLiteral("../d/a.jpg"), path(QStringLiteral("e/a.jpg"))));
    if (link == QLatin1String("hardlink"))
        QCOMPARE(::link(QFile::encodeName(path(QStringLiteral("d/a.jpg"))).constData(),
                        QFile::encodeName(path(QStringLiteral("e/a.jpg"))).constData()),
                 0);
    // In the rows without a link e/a.jpg does not exist, so both lstatOf() results are zero and
    // the later comparisons check that nothing appeared there. In the link rows the inode shows
    // that the entry was not replaced, and the mode that a symbolic link is still one.
    const struct stat before = lstatOf(path(QStringLiteral("e/a.jpg")));

    const FileOpResult r = run(op, path(source), path(destination));
    QCOMPARE(r.status, FileOpStatus::SameFile);
    // Opening the destination for writing with truncation would already have emptied the source,
    // since they are one file. The unchanged bytes rule that out.
    QCOMPARE(readAll(path(QStringLiteral("d/a.jpg"))), QByteArray("picture"));
    const struct stat after = lstatOf(path(QStringLiteral("e/a.jpg")));
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QVERIFY(temporaries(path(QStringLiteral("d"))).isEmpty() && temporaries(path(QStringLiteral("e"))).isEmpty());
    QVERIFY(trashed(dataHome()).isEmpty());
}

// A move within one file system can be a rename, which keeps time, mode and holes by itself.
// Across file systems the move has to copy, so that row asks of moveFile what the copy rows ask of
// copyFile.
void TestFileOps::keepsTimeModeAndHoles_data() {
    QTest::addColumn<Op>("op");
    QTest::addColumn<bool>("acrossFileSystems");
    QTest::newRow("copy") << Op::Copy << false;
    QTest::newRow("copy to another file system") << Op::Copy << true;
    QTest::newRow("move (a rename)") << Op::Move << false;
    QTest::newRow("move to another file system") << Op::Move << true;
}

void TestFileOps::keepsTimeModeAndHoles() {
    QFETCH(Op, op);
    QFETCH(bool, acrossFileSystems);
    // The scratch file system is smaller than the sparse file: it only fits if its holes stay holes.
    ScratchFileSystem other(4 * 1024 * 1024, true);
    if (acrossFileSystems && !other.isValid())
        QSKIP(other.reason().constData());
    const QString source = path(QStringLiteral("sparse.jpg"));
    const QString destination = (acrossFileSystems ? other.path() : path(QStringLiteral("t"))) + "/sparse.jpg";
    QVERIFY(QDir().mkpath(QFileInfo(destination).path()));
    const off_t size = 16 * 1024 * 1024;
    {
        // The inner block closes the file before the mode and times are set. Data flushed later,
        // when the QFile is destroyed, would stamp a new modification time over the one chosen
        // below.
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Data, a hole, data, and a hole up to the end.
        QVERIFY(f.write("head") == 4 && f.seek(size / 2) && f.write("middle") == 6 && f.resize(size));
    }
    const QByteArray sourceName = QFile::encodeName(source);
    QCOMPARE(::chmod(sourceName.constData(), 0640), 0);
    // Entry 0 is the access time and entry 1 the modification time. The 0.789 s fraction matters:
    // a copy that kept whole seconds only would pass the tv_sec check and fail on tv_nsec.
    const timespec times[2] = {{1000000000, 0}, {981173106, 789000000}}; // mtime 2001-02-03 04:05:06.789 UTC
    QCOMPARE(::utimensat(AT_FDCWD, sourceName.constData(), times, 0), 0);
    // Read before the call, because after a move there is no source left to compare with.
    const QByteArray content = readAll(source);
    const struct stat before = lstatOf(source);

    const FileOpResult r = run(op, source, destination);
    QVERIFY2(r.ok(), qPrintable(r.errorText));
    const struct stat after = lstatOf(destination);
    QVERIFY(S_ISREG(after.st_mode));
    // The mask drops the file type and keeps the permission bits together with setuid, setgid and
    // sticky.
    QCOMPARE(after.st_mode & 07777, mode_t(0640));
    QCOMPARE(after.st_mtim.tv_sec, times[1].tv_sec);
    QCOMPARE(after.st_mtim.tv_nsec, times[1].tv_nsec);
    QCOMPARE(after.st_size, size);
    // st_blocks counts units of 512 bytes whatever the block size of the file system. A filled
    // copy would have 32768 of them, the full 16 MiB, while the ten bytes of real data need only a
    // few blocks, far below the 1 MiB limit.
    QVERIFY2(after.st_blocks * 512 < 1024 * 1024, "the copy filled the holes");
    QVERIFY(readAll(destination) == content);
    QCOMPARE(exists(source), op == Op::Copy);
    // The same inode proves a rename instead of a copy followed by a delete. Across file systems
    // inode numbers have nothing to do with each other, so the check is left out there.
    if (op == Op::Move && !acrossFileSystems)
        QCOMPARE(after.st_ino, before.st_ino);
    QVERIFY(temporaries(QFileInfo(destination).path()).isEmpty());
}

// The rule behind the toTrash column is that an old destination is kept unless its content equals
// the new picture. A link is judged by the content it leads to, and a dangling link, with no
// content to compare, counts as different.
void TestFileOps::existingDestination_data() {
    QTest::addColumn<Op>("op");
    QTest::addColumn<QString>("existing");
    QTest::addColumn<bool>("toTrash");
    for (Op op : {Op::Copy, Op::Move}) {
        const QByteArray o = opName(op);
        QTest::newRow(QByteArray(o + ": same content is replaced").constData())
            << op << QStringLiteral("same") << false;
        QTest::newRow(QByteArray(o + ": other size goes to the trash").constData())
            << op << QStringLiteral("longer") << true;
        QTest::newRow(QByteArray(o + ": same size, other bytes go to the trash").constData())
            << op << QStringLiteral("other") << true;
        QTest::newRow(QByteArray(o + ": a link to another file goes to the trash").constData())
            << op << QStringLiteral("symlink") << true;
        QTest::newRow(QByteArray(o + ": a link to an equal file is replaced").constData())
            << op << QStringLiteral("symlink-same") << false;
        QTest::newRow(QByteArray(o + ": a dangling link goes to the trash").constData())
            << op << QStringLiteral("dangling") << true;
        QTest::newRow(QByteArray(o + ": a hard link to another file goes to the trash").constData())
            << op << QStringLiteral("hardlink") << true;
        QTest::newRow(QByteArray(o + ": a hard link to an equal file is replaced").constData())
            << op << QStringLiteral("hardlink-same") << false;
    }
}

void TestFileOps::existingDestination() {
    QFETCH(Op, op);
    QFETCH(QString, existing);
    QFETCH(bool, toTrash);
    const QString source = path(QStringLiteral("IMG_0001.JPG"));
    const QString destination = path(QStringLiteral("t/IMG_0001.JPG"));
    const QString third = path(QStringLiteral("third.jpg"));
    QVERIFY(QDir().mkpath(path(QStringLiteral("t"))));
    const QByteArray mine = picture(5000, 'a');
    // The changed byte keeps the size at 5000, so only a comparison of the content can tell the
    // files apart. At index 2500 the pattern holds 'S' (2500 % 251 is 241, and 97 + 241 + 1 wraps
    // to 83), so writing 'X' is a real change.
    QByteArray other = mine;
    other[2500] = 'X';
    QVERIFY(writeFile(source, mine));
    const bool same = existing == QLatin1String("same") || existing.endsWith(QLatin1String("-same"));
    // The "longer" row gets the same 5000 bytes and one more, so a comparison that stopped at the
    // end of the new picture would wrongly find them equal.
    const QByteArray old = same ? mine : existing == QLatin1String("longer") ? mine + "!" : other;
    if (existing == QLatin1String("same") || existing == QLatin1String("longer") ||
        existing == QLatin1String("other")) {
        QVERIFY(writeFile(destination, old));
    } else if (existing == QLatin1String("dangling")) {
        QVERIFY(QFile::link(QStringLiteral("nowhere.jpg"), destination));
    } else {
        // In the remaining link rows the content lives in third.jpg and the destination is a
        // second way to reach it. That lets the test see whether replacing the destination changed
        // the other file.
        QVERIFY(writeFile(third, old));
        if (existing.startsWith(QLatin1String("symlink")))
            QVERIFY(QFile::link(third, destination));
        else
            QCOMPARE(::link(QFile::encodeName(third).constData(), QFile::encodeName(destination).constData()), 0);
    }

    const FileOpResult r = run(op, source, destination);
    QVERIFY2(r.ok(), qPrintable(r.errorText));
    // A regular file is expected even where a symbolic link stood. Following that link and writing
    // to its target would leave a link here.
    QVERIFY(S_ISREG(lstatOf(destination).st_mode));
    QCOMPARE(readAll(destination), mine);
    QCOMPARE(exists(source), op == Op::Copy);
    if (exists(third))
        QCOMPARE(readAll(third), old); // replaced as a name, never written through
    QVERIFY(temporaries(path(QStringLiteral("t"))).isEmpty());
    const QStringList inTrash = trashed(dataHome());
    if (!toTrash) {
        QVERIFY(inTrash.isEmpty());
        QVERIFY(r.trashedDestination.isEmpty());
        return;
    }
    // The whole list is compared, so the old destination has to be there exactly once, under its
    // original name with no suffix.
    QCOMPARE(inTrash, QStringList{QStringLiteral("IMG_0001.JPG")});
    QCOMPARE(r.trashedDestination, dataHome() + QStringLiteral("/Trash/files/IMG_0001.JPG"));
    // Reading through a trashed symbolic link still works because its target, third.jpg, was given
    // as an absolute path. The dangling link has nothing behind it to read.
    if (existing != QLatin1String("dangling"))
        QCOMPARE(readAll(r.trashedDestination), old);
    // The link itself belongs in the trash, not a copy of what it leads to. A trashed hard link is
    // an ordinary file and so must not show up as a symbolic link.
    QCOMPARE(QFileInfo(r.trashedDestination).isSymLink(),
             existing == QLatin1String("symlink") || existing == QLatin1String("dangling"));
    const QByteArray info = readAll(dataHome() + QStringLiteral("/Trash/info/IMG_0001.JPG.trashinfo"));
    // The recorded path is expected with its folder resolved, since the temporary folder may
    // itself be reached through a link. The text ends before the date, which changes with each
    // run, and so only the beginning of the file is compared.
    const QByteArray expected =
        "[Trash Info]\nPath=" + QFile::encodeName(QFileInfo(path(QStringLiteral("t"))).canonicalFilePath()) +
        "/IMG_0001.JPG\nDeletionDate=";
    QVERIFY2(info.startsWith(expected), info.constData());
}

// Each row pairs a destination that cannot be filled with the exact errno value the result has to
// carry. The last one ends in a slash, so it names the folder t and no file in it.
void TestFileOps::failureLeavesEverything_data() {
    QTest::addColumn<Op>("op");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<int>("error");
    for (Op op : {Op::Copy, Op::Move}) {
        const QByteArray o = opName(op);
        QTest::newRow(QByteArray(o + ": the destination is a folder").constData())
            << op << QStringLiteral("t/a.jpg") << EISDIR;
        QTest::newRow(QByteArray(o + ": the target folder is missing").constData())
            << op << QStringLiteral("missing/a.jpg") << ENOENT;
        QTest::newRow(QByteArray(o + ": the target folder is a file").constData())
            << op << QStringLiteral("file/a.jpg") << ENOTDIR;
        QTest::newRow(QByteArray(o + ": no file name").constData()) << op << QStringLiteral("t/") << EISDIR;
    }
}

void TestFileOps::failureLeavesEverything() {
    QFETCH(Op, op);
    QFETCH(QString, destination);
    QFETCH(int, error);
    const QString source = path(QStringLiteral("a.jpg"));
    QVERIFY(writeFile(source, "picture"));
    // Every row gets the same layout: a folder standing at the destination's name with a file
    // inside, and a plain file where another row expects a folder. A row only picks which obstacle
    // it runs into.
    QVERIFY(QDir().mkpath(path(QStringLiteral("t/a.jpg"))));
    QVERIFY(writeFile(path(QStringLiteral("t/a.jpg/keep.txt")), "kept"));
    QVERIFY(writeFile(path(QStringLiteral("file")), "a file"));

    const FileOpResult r = run(op, source, path(destination));
    QCOMPARE(r.status, FileOpStatus::Failed);
    QCOMPARE(r.errorCode, error);
    QVERIFY(!r.errorText.isEmpty());
    QCOMPARE(readAll(source), QByteArray("picture"));
    QCOMPARE(readAll(path(QStringLiteral("t/a.jpg/keep.txt"))), QByteArray("kept"));
    // Exactly one entry, keep.txt, may be in the folder. Tools such as mv put a file into a folder
    // given as destination; this shows that neither operation does so.
    QCOMPARE(
        QDir(path(QStringLiteral("t/a.jpg"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).size(),
        1);
    QVERIFY(temporaries(path(QStringLiteral("t"))).isEmpty());
    QVERIFY(trashed(dataHome()).isEmpty());
}

void TestFileOps::sourceMustBeARegularFile_data() {
    QTest::addColumn<Op>("op");
    QTest::addColumn<bool>("fifo");
    for (Op op : {Op::Copy, Op::Move}) {
        QTest::newRow(QByteArray(QByteArray(opName(op)) + " a FIFO").constData()) << op << true;
        QTest::newRow(QByteArray(QByteArray(opName(op)) + " a folder").constData()) << op << false;
    }
}

// Both kinds of source are refused by type before anything is created in the target folder, which
// has to be empty afterwards even of hidden names.
void TestFileOps::sourceMustBeARegularFile() {
    QFETCH(Op, op);
    QFETCH(bool, fifo);
    const QString source = path(QStringLiteral("odd.jpg"));
    // Nobody writes to the FIFO: a copy that opened it for reading the usual way would wait forever.
    if (fifo)
        QCOMPARE(::mkfifo(QFile::encodeName(source).constData(), 0644), 0);
    else
        QVERIFY(QDir().mkpath(source + QStringLiteral("/inside")));
    QVERIFY(QDir().mkpath(path(QStringLiteral("t"))));

    const FileOpResult r = run(op, source, path(QStringLiteral("t/odd.jpg")));
    QCOMPARE(r.status, FileOpStatus::NotRegularFile);
    // A plain rename would move a FIFO or a folder without complaint, so for the move rows a
    // source still in place shows that its type was checked first.
    QVERIFY(exists(source));
    QCOMPARE(fifo, S_ISFIFO(lstatOf(source).st_mode));
    QVERIFY(
        QDir(path(QStringLiteral("t"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
}

void TestFileOps::fullDiskLeavesOldDestination_data() {
    QTest::addColumn<Op>("op");
    QTest::newRow("copy") << Op::Copy;
    QTest::newRow("move") << Op::Move;
}

void TestFileOps::fullDiskLeavesOldDestination() {
    QFETCH(Op, op);
    // The 256 KiB picture cannot fit into 64 KiB, so writing has to fail whether or not the old
    // picture is still on the disk. The source lies outside this file system, so the move cannot
    // get by with a rename either.
    ScratchFileSystem disk(64 * 1024);
    if (!disk.isMounted())
        QSKIP(disk.reason().constData());
    const QString source = path(QStringLiteral("big.jpg"));
    const QString destination = disk.path() + QStringLiteral("/big.jpg");
    const QByteArray big = picture(256 * 1024, 'b');
    QVERIFY(writeFile(source, big));
    QVERIFY(writeFile(destination, "the old picture"));

    const FileOpResult r = run(op, source, destination);
    QCOMPARE(r.status, FileOpStatus::Failed);
    QCOMPARE(r.errorCode, ENOSPC);
    QCOMPARE(readAll(destination), QByteArray("the old picture"));
    QVERIFY(readAll(source) == big);
    // No temporary left, and the old destination was not sent to a trash for a copy that never came.
    QCOMPARE(QDir(disk.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{QStringLiteral("big.jpg")});
}

// The two cases differ in what would be lost. Over other content the operation needs the trash and
// has to refuse without it; over the same content nothing is lost, and the missing trash must not
// get in the way.
void TestFileOps::noTrashFilesNothing_data() {
    QTest::addColumn<Op>("op");
    QTest::addColumn<bool>("sameContent");
    for (Op op : {Op::Copy, Op::Move}) {
        QTest::newRow(QByteArray(QByteArray(opName(op)) + " over other content").constData()) << op << false;
        QTest::newRow(QByteArray(QByteArray(opName(op)) + " over the same content").constData()) << op << true;
    }
}

void TestFileOps::noTrashFilesNothing() {
    QFETCH(Op, op);
    QFETCH(bool, sameContent);
    // A home trash below a regular file cannot be made, even by root.
    QVERIFY(writeFile(path(QStringLiteral("plain-file")), "x"));
    // Stands on top of the override from init() for this function only, and is destroyed on
    // return, before the next init() resets m_xdg.
    EnvironmentOverride xdg("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("plain-file/data"))));
    const QString source = path(QStringLiteral("IMG_0001.JPG"));
    const QString destination = path(QStringLiteral("t/IMG_0001.JPG"));
    QVERIFY(QDir().mkpath(path(QStringLiteral("t"))));
    QVERIFY(writeFile(source, "second card's picture"));
    const QByteArray old = sameContent ? QByteArray("second card's picture") : QByteArray("first card's picture");
    QVERIFY(writeFile(destination, old));

    const FileOpResult r = run(op, source, destination);
    if (sameContent) {
        QVERIFY2(r.ok(), qPrintable(r.errorText));
        QCOMPARE(exists(source), op == Op::Copy);
        return;
    }
    QCOMPARE(r.status, FileOpStatus::NotTrashed);
    // A refusal leaves both pictures under their own names, for a move as well: the source may not
    // go when its copy was not placed.
    QCOMPARE(readAll(destination), old);
    QCOMPARE(readAll(source), QByteArray("second card's picture"));
    QVERIFY(temporaries(path(QStringLiteral("t"))).isEmpty());
}

// These are names that go wrong in code that splits on spaces, commas or lines, unescapes percent
// signs or backslashes, or assumes ASCII.
void TestFileOps::oddNames_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("space") << QStringLiteral("summer holiday 01.jpg");
    QTest::newRow("comma and quote") << QStringLiteral("\"best\", really.jpg");
    QTest::newRow("newline") << QStringLiteral("two\nlines.jpg");
    QTest::newRow("non-ASCII") << QStringLiteral("Ærø – café.jpg");
    QTest::newRow("percent and backslash") << QStringLiteral("100% \\ done.jpg");
}

void TestFileOps::oddNames() {
    QFETCH(QString, name);
    QVERIFY(QDir().mkpath(path(QStringLiteral("copies"))) && QDir().mkpath(path(QStringLiteral("moved"))));
    const QString source = path(name);
    // The file's content is its own name, so a result read back from another entry would show at
    // once.
    QVERIFY(writeFile(source, name.toUtf8()));
    // Only the move finds an older file. The copy goes to a free name, and so the trash must end
    // up with exactly one entry, whose name has to come through unaltered.
    QVERIFY(writeFile(path(QStringLiteral("moved/") + name), "an older picture"));

    FileOpResult r = copyFile(source, path(QStringLiteral("copies/") + name));
    QVERIFY2(r.ok(), qPrintable(r.errorText));
    QCOMPARE(readAll(path(QStringLiteral("copies/") + name)), name.toUtf8());
    r = moveFile(source, path(QStringLiteral("moved/") + name));
    QVERIFY2(r.ok(), qPrintable(r.errorText));
    QCOMPARE(readAll(path(QStringLiteral("moved/") + name)), name.toUtf8());
    QVERIFY(!exists(source));
    QCOMPARE(trashed(dataHome()), QStringList{name});
}

void TestFileOps::movingALinkMovesItsPicture() {
    // A relative link renamed into the target folder would point nowhere: the picture itself is filed.
    QVERIFY(QDir().mkpath(path(QStringLiteral("pictures"))) && QDir().mkpath(path(QStringLiteral("t"))));
    QVERIFY(writeFile(path(QStringLiteral("pictures/real.jpg")), "picture"));
    QVERIFY(QFile::link(QStringLiteral("pictures/real.jpg"), path(QStringLiteral("listed.jpg"))));

    const FileOpResult r = moveFile(path(QStringLiteral("listed.jpg")), path(QStringLiteral("t/listed.jpg")));
    QVERIFY2(r.ok(), qPrintable(r.errorText));
    QVERIFY(S_ISREG(lstatOf(path(QStringLiteral("t/listed.jpg"))).st_mode));
    QCOMPARE(readAll(path(QStringLiteral("t/listed.jpg"))), QByteArray("picture"));
    // Only the link goes. The file it led to stays, so after this move the picture is in pictures/
    // as well as in t/.
    QVERIFY(!exists(path(QStringLiteral("listed.jpg"))));
    QCOMPARE(readAll(path(QStringLiteral("pictures/real.jpg"))), QByteArray("picture"));
}

void TestFileOps::aLinkFiledAsTheLinkIsNeverFollowed_data() {
    QTest::addColumn<Op>("op");
    QTest::addColumn<bool>("otherDisk");
    QTest::addColumn<QString>("leadsTo");  // "secret" (absolute), "relative", "dangling"
    QTest::addColumn<QString>("existing"); // what stands at the destination: "", "file", "same link"
    // Gives 2 x 2 x 3 x 3 = 36 rows, one for each combination of operation, disk, link text and
    // existing destination. The empty string stands for a free destination and is printed as such
    // in the row name.
    for (Op op : {Op::Copy, Op::Move})
        for (bool otherDisk : {false, true})
            for (const char* leadsTo : {"secret", "relative", "dangling"})
                for (const char* existing : {"", "file", "same link"})
                    QTest::addRow("%s%s, a %s link, destination %s", opName(op), otherDisk ? " to another disk" : "",
                                  leadsTo, *existing ? existing : "free")
                        << op << otherDisk << QString::fromLatin1(leadsTo) << QString::fromLatin1(existing);
}

void TestFileOps::aLinkFiledAsTheLinkIsNeverFollowed() {
    // A sidecar planted as a link to another file: what it leads to never reaches the target folder, only the
    // link does, with the same target text.
    QFETCH(Op, op);
    QFETCH(bool, otherDisk);
    QFETCH(QString, leadsTo);
    QFETCH(QString, existing);
    // Set up for each row, but its absence skips only the rows that go to another disk; the others
    // still run without it.
    ScratchFileSystem other(4 * 1024 * 1024, true);
    if (otherDisk && !other.isValid())
        QSKIP(other.reason().constData());
    const QString target = otherDisk ? other.path() + QStringLiteral("/t") : path(QStringLiteral("t"));
    QVERIFY(QDir().mkpath(target) && QDir().mkpath(path(QStringLiteral("pictures"))));
    const QString secret = path(QStringLiteral("secret.txt"));
    QVERIFY(writeFile(secret, "the user's secret"));
    QVERIFY(writeFile(path(QStringLiteral("pictures/notes.txt")), "notes"));
    // The bytes stored in the link, kept to be compared raw afterwards. The relative text
    // "notes.txt" leads to a file in pictures/ but to nothing from the target folder, and it still
    // has to arrive unaltered and not be rewritten to fit its new place.
    const QByteArray text = leadsTo == QLatin1String("secret")     ? QFile::encodeName(secret)
                            : leadsTo == QLatin1String("relative") ? QByteArray("notes.txt")
                                                                   : QByteArray("gone/nothing.xmp");
    const QString source = path(QStringLiteral("pictures/IMG_1.xmp"));
    const QString destination = target + QStringLiteral("/IMG_1.xmp");
    QCOMPARE(::symlink(text.constData(), QFile::encodeName(source).constData()), 0);
    const struct stat sourceLink = lstatOf(source);
    if (existing == QLatin1String("file"))
        QVERIFY(writeFile(destination, "an older sidecar"));
    else if (existing == QLatin1String("same link"))
        QCOMPARE(::symlink(text.constData(), QFile::encodeName(destination).constData()), 0);

    // Called directly and not through run(), because AsLink has to be passed; std::nullopt says
    // that no previewed identity is to be checked.
    const FileOpResult r = op == Op::Copy ? copyFile(source, destination, std::nullopt, SourceLink::AsLink)
                                          : moveFile(source, destination, std::nullopt, SourceLink::AsLink);
    QVERIFY2(r.ok(), qPrintable(r.errorText));
    QVERIFY(S_ISLNK(lstatOf(destination).st_mode));
    QCOMPARE(linkText(destination), text);
    // Within one file system a Move renames the link itself.
    QCOMPARE(lstatOf(destination).st_ino == sourceLink.st_ino, op == Op::Move && !otherDisk);
    QCOMPARE(lstatOf(destination).st_mtim.tv_sec, sourceLink.st_mtim.tv_sec);
    QCOMPARE(exists(source), op == Op::Copy);
    if (op == Op::Copy)
        QCOMPARE(linkText(source), text);
    QCOMPARE(readAll(secret), QByteArray("the user's secret"));
    QCOMPARE(readAll(path(QStringLiteral("pictures/notes.txt"))), QByteArray("notes"));
    QVERIFY(temporaries(target).isEmpty());
    if (existing == QLatin1String("file")) {
        // On another disk the sum is 0 + 1, so the home trash has to be empty: the old sidecar is
        // kept elsewhere, at the path in trashedDestination. On the same disk it is 1 + 0, one
        // entry in the home trash.
        QCOMPARE(trashed(dataHome()).size() + (otherDisk ? 1 : 0), 1);
        QVERIFY(!r.trashedDestination.isEmpty());
        QCOMPARE(readAll(r.trashedDestination), QByteArray("an older sidecar"));
    } else {
        QVERIFY(r.trashedDestination.isEmpty());
    }
    QVERIFY(!QDir(target).entryList(QDir::Files | QDir::Hidden | QDir::System).contains(QStringLiteral("secret.txt")));

    // Copied again: the link there already is that copy, and stays the very link it was.
    if (op == Op::Copy) {
        // An unchanged inode shows that the second copy recognised its own earlier result. Making
        // an equal link anew and renaming it over the first would give the same text but another
        // inode.
        const ino_t first = lstatOf(destination).st_ino;
        QVERIFY(copyFile(source, destination, std::nullopt, SourceLink::AsLink).ok());
        QCOMPARE(lstatOf(destination).st_ino, first);
        QCOMPARE(linkText(destination), text);
    }
}

namespace {
/// Waits until the coarse clock that stamps file times has passed `time`, so that a change made next gets a
/// later change time even where the kernel keeps file times to the clock tick.
void waitForClockPast(const timespec& time) {
    // The loop goes on while the two times are equal, since a change stamped with the same time as
    // before could not be told from no change.
    timespec now{};
    do {
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    } while (now.tv_sec < time.tv_sec || (now.tv_sec == time.tv_sec && now.tv_nsec <= time.tv_nsec));
}

/// Rewrites the first bytes of a file in place, keeping its size.
bool rewriteInPlace(const QString& path, const QByteArray& bytes) {
    // Opened without O_TRUNC and written at offset 0, so the inode and the size stay as they were
    // as long as the bytes fit within the file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    const bool written = fd >= 0 && ::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0) == bytes.size();
    // The descriptor is closed whenever the open succeeded, even after a failed or short write;
    // `written` is therefore tested last.
    return fd >= 0 && ::close(fd) == 0 && written;
}

// UTIME_OMIT leaves the access time alone. The call can put any modification time back, but the
// kernel stamps the change time with the current time as it does so, and that stamp gives a
// disguised edit away.
bool setModified(const QString& path, const timespec& time) {
    const timespec times[2] = {{0, UTIME_OMIT}, time};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// Takes in hidden names, broken links and folders, so comparing this list catches leftovers of any
// kind, a trash folder included. A folder that does not exist gives an empty list.
QStringList everything(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}
} // namespace

void TestFileOps::sourceChangedAfterTheCopyIsPlaced_data() {
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("oldDestination");
    QTest::newRow("another file put under the name") << true << false;
    QTest::newRow("another file put under the name, over an older file") << true << true;
    QTest::newRow("the file written to") << false << false;
    QTest::newRow("the file written to, over an older file") << false << true;
}

void TestFileOps::sourceChangedAfterTheCopyIsPlaced() {
    QFETCH(bool, replace);
    QFETCH(bool, oldDestination);
    // The source sits on a file system of its own, so that moveFile has to copy and then delete. A
    // rename would leave no moment between the two in which the source could change.
    ScratchFileSystem card(4 * 1024 * 1024, true);
    if (!card.isValid())
        QSKIP(card.reason().constData());
    const QString source = card.path() + QStringLiteral("/IMG_0001.JPG");
    const QString destination = path(QStringLiteral("IMG_0001.JPG"));
    QVERIFY(writeFile(source, "taken first"));
    if (oldDestination)
        QVERIFY(writeFile(destination, "another camera's picture"));
    // The hook runs inside moveFile, when the content has been copied but the source is still
    // there. It captures locals by reference and so has to be cleared before they go out of scope.
    setMoveCheckpointForTest([&] {
        if (replace) {
            // Writing a new file and renaming it over the source puts another inode under the old
            // name. The append in the other branch keeps the inode and changes its content, and
            // that difference decides between the two outcomes checked below.
            QVERIFY(writeFile(source + QStringLiteral(".new"), "taken later"));
            QCOMPARE(::rename(QFile::encodeName(source + QStringLiteral(".new")).constData(),
                              QFile::encodeName(source).constData()),
                     0);
        } else {
            QFile f(source);
            QVERIFY(f.open(QIODevice::Append) && f.write(", then edited") > 0);
        }
    });
    const FileOpResult r = moveFile(source, destination);
    setMoveCheckpointForTest({});
    // NameTaken means that the copied picture no longer has its old name, so the copy may be its
    // only place and must stay. ChangedWhileCopied means the source is the same file with newer
    // content, so the copy is out of date and can go.
    QCOMPARE(r.reason, replace ? FileOpReason::NameTaken : FileOpReason::ChangedWhileCopied);
    if (replace) {
        // The picture that was copied is filed; the file now under its name is someone else's and stays.
        QCOMPARE(r.status, FileOpStatus::SourceKept);
        QVERIFY(r.inBothPlaces());
        QCOMPARE(readAll(destination), QByteArray("taken first"));
        QCOMPARE(readAll(source), QByteArray("taken later"));
        QCOMPARE(trashed(dataHome()).size(), oldDestination ? 1 : 0);
        return;
    }
    // The copy is of the picture before the edit: it is taken back, and the older file returns to its name.
    QCOMPARE(r.status, FileOpStatus::SourceChanged);
    // Taking the copy back leaves the picture in one place only, and the result has to say so.
    QVERIFY(!r.inBothPlaces());
    QCOMPARE(readAll(source), QByteArray("taken first, then edited"));
    if (oldDestination)
        QCOMPARE(readAll(destination), QByteArray("another camera's picture"));
    else
        QVERIFY(!exists(destination));
    QVERIFY(trashed(dataHome()).isEmpty());
    // The record in Trash/info has to go together with the restored file; otherwise the trash
    // would list a file that is back under its own name.
    QVERIFY(QDir(dataHome() + QStringLiteral("/Trash/info")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
    QVERIFY(temporaries(m_dir->path()).isEmpty());
}

// Each change runs with and without an older destination. The three differ in what gives them
// away: appending changes the size, the plain rewrite only the times, and the last one only the
// change time.
void TestFileOps::sourceChangedDuringTheCopy_data() {
    QTest::addColumn<Op>("op");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("oldDestination");
    for (Op op : {Op::Copy, Op::Move}) {
        for (const bool old : {false, true}) {
            const QByteArray prefix = QByteArray(opName(op)) + (old ? " over an older file" : "") + ": ";
            QTest::newRow(QByteArray(prefix + "appended to").constData()) << op << QStringLiteral("append") << old;
            QTest::newRow(QByteArray(prefix + "rewritten, same size").constData())
                << op << QStringLiteral("rewrite") << old;
            // A tool that puts the modification time back after an edit: only the change time tells.
            QTest::newRow(QByteArray(prefix + "rewritten, same size and time").constData())
                << op << QStringLiteral("rewrite, time put back") << old;
        }
    }
}

void TestFileOps::sourceChangedDuringTheCopy() {
    QFETCH(Op, op);
    QFETCH(QString, change);
    QFETCH(bool, oldDestination);
    // A Move copies only to another file system; the copy goes there too.
    ScratchFileSystem other(8 * 1024 * 1024, true);
    if (!other.isValid())
        QSKIP(other.reason().constData());
    const QString source = path(QStringLiteral("IMG_0001.JPG"));
    const QString destination = other.path() + QStringLiteral("/IMG_0001.JPG");
    const QByteArray taken = picture(700 * 1024, 'p');
    QVERIFY(writeFile(source, taken));
    if (oldDestination)
        QVERIFY(writeFile(destination, "another camera's picture"));
    const struct stat before = lstatOf(source);
    // Kept in step with what the hook writes, so that the final comparison shows the edit itself
    // survived in the source.
    QByteArray edited = taken;
    // A failed check in here leaves only the lambda: the copy then runs on and the failure is
    // recorded for the row.
    setCopyCheckpointForTest([&] {
        if (change == QLatin1String("append")) {
            edited += "more";
            QFile f(source);
            QVERIFY(f.open(QIODevice::Append) && f.write("more") == 4);
            return;
        }
        // Six bytes replace six bytes, so the size stays at 700 KiB and cannot reveal the change.
        edited.replace(0, 6, "EDITED");
        if (change == QLatin1String("rewrite")) {
            QVERIFY(rewriteInPlace(source, "EDITED"));
            // An hour is added explicitly, so the modification time differs even if the rewrite
            // falls into the same clock tick as the first write.
            QVERIFY(setModified(source, {before.st_mtim.tv_sec + 3600, 0}));
            return;
        }
        // Without the wait the rewrite could be stamped with the change time the file already had.
        // With size and modification time equal as well, there would be nothing left to notice it
        // by.
        waitForClockPast(before.st_ctim);
        QVERIFY(rewriteInPlace(source, "EDITED"));
        QVERIFY(setModified(source, before.st_mtim));
    });
    const FileOpResult r = run(op, source, destination);
    setCopyCheckpointForTest({});

    QCOMPARE(r.status, FileOpStatus::SourceChanged);
    QCOMPARE(r.reason, FileOpReason::ChangedWhileCopied);
    QVERIFY(readAll(source) == edited);
    if (oldDestination)
        QCOMPARE(readAll(destination), QByteArray("another camera's picture"));
    else
        QVERIFY(!exists(destination));
    // The full listing also rules out a trash folder made on that disk: the old destination may
    // not be moved aside for a copy that is then given up.
    QCOMPARE(everything(other.path()), oldDestination ? QStringList{QStringLiteral("IMG_0001.JPG")} : QStringList());
    QVERIFY(trashed(dataHome()).isEmpty());
}

void TestFileOps::nothingIsNamedUntilTheCopyIsComplete_data() {
    QTest::addColumn<Op>("op");
    QTest::addColumn<bool>("oldDestination");
    for (Op op : {Op::Copy, Op::Move}) {
        QTest::newRow(opName(op)) << op << false;
        QTest::newRow(QByteArray(QByteArray(opName(op)) + " over an older file").constData()) << op << true;
    }
}

void TestFileOps::nothingIsNamedUntilTheCopyIsComplete() {
    // A copy that is killed part-way must leave nothing behind: while it is written, the target folder and
    // the trash show nothing new.
    QFETCH(Op, op);
    QFETCH(bool, oldDestination);
    ScratchFileSystem other(8 * 1024 * 1024, true);
    if (!other.isValid())
        QSKIP(other.reason().constData());
    const QString source = path(QStringLiteral("IMG_0001.JPG"));
    const QString destination = other.path() + QStringLiteral("/IMG_0001.JPG");
    const QByteArray taken = picture(700 * 1024, 'q');
    QVERIFY(writeFile(source, taken));
    if (oldDestination)
        QVERIFY(writeFile(destination, "another camera's picture"));
    const QStringList before = everything(other.path());
    QStringList during;
    QStringList trashDuring;
    // The hook only records what can be seen half-way through; the comparisons wait until the call
    // has returned. The second list looks into the trash that belongs to this file system, named
    // after the user's numeric id.
    setCopyCheckpointForTest([&] {
        during = everything(other.path());
        trashDuring = everything(other.path() + QStringLiteral("/.Trash-") + QString::number(::getuid()));
    });
    const FileOpResult r = run(op, source, destination);
    setCopyCheckpointForTest({});
    QVERIFY2(r.ok(), qPrintable(r.errorText));
    QCOMPARE(during, before);
    QVERIFY(trashDuring.isEmpty() || trashDuring == QStringList({QStringLiteral("files"), QStringLiteral("info")}));
    QVERIFY(readAll(destination) == taken);
    QVERIFY(temporaries(other.path()).isEmpty());
}

// A leftover goes only when every condition holds: the dot and prefix followed by exactly six
// characters, a regular file with a single link, held by no one, and old enough. Each row with
// `removed` false breaks just one of them, so a failing row points at the condition that was lost.
void TestFileOps::staleTemporariesAreRemoved_data() {
    QTest::addColumn<Op>("op");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind"); // file, locked, linked (a second hard link), symlink, folder
    // The clock the code goes by is moved forward instead of making the file older, because a
    // file's change time cannot be set to a past value.
    QTest::addColumn<int>("daysAhead");
    QTest::addColumn<bool>("unnamedFiles");
    QTest::addColumn<bool>("removed");
    const QString ours = QStringLiteral(".pictosort-Ab12Cd");
    const QString file = QStringLiteral("file");
    QTest::newRow("copy: a leftover unchanged for two days goes") << Op::Copy << ours << file << 2 << true << true;
    QTest::newRow("move: a leftover unchanged for two days goes") << Op::Move << ours << file << 2 << true << true;
    QTest::newRow("without unnamed files: a leftover unchanged for two days goes")
        << Op::Copy << ours << file << 2 << false << true;
    QTest::newRow("copy: a leftover of this hour stays") << Op::Copy << ours << file << 0 << true << false;
    QTest::newRow("copy: one a running copy holds stays")
        << Op::Copy << ours << QStringLiteral("locked") << 2 << true << false;
    QTest::newRow("copy: one with a second link stays")
        << Op::Copy << ours << QStringLiteral("linked") << 2 << true << false;
    QTest::newRow("copy: a symbolic link of that name stays")
        << Op::Copy << ours << QStringLiteral("symlink") << 2 << true << false;
    QTest::newRow("copy: a folder of that name stays")
        << Op::Copy << ours << QStringLiteral("folder") << 2 << true << false;
    QTest::newRow("copy: five characters are not our pattern")
        << Op::Copy << QStringLiteral(".pictosort-Ab12C") << file << 2 << true << false;
    QTest::newRow("copy: an extension is not our pattern")
        << Op::Copy << QStringLiteral(".pictosort-Ab12Cd.jpg") << file << 2 << true << false;
    QTest::newRow("copy: a name without the dot is not ours")
        << Op::Copy << QStringLiteral("pictosort-Ab12Cd") << file << 2 << true << false;
}

void TestFileOps::staleTemporariesAreRemoved() {
    QFETCH(Op, op);
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(int, daysAhead);
    QFETCH(bool, unnamedFiles);
    QFETCH(bool, removed);
    QVERIFY(QDir().mkpath(path(QStringLiteral("t"))));
    const QString leftover = path(QStringLiteral("t/") + name);
    const QByteArray leftoverName = QFile::encodeName(leftover);
    // Stays -1 except in the locked row, where it has to remain open over the whole call: closing
    // the descriptor gives up the lock.
    int held = -1;
    if (kind == QLatin1String("symlink")) {
        QVERIFY(writeFile(path(QStringLiteral("kept.jpg")), "kept"));
        QVERIFY(QFile::link(path(QStringLiteral("kept.jpg")), leftover));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(leftover));
    } else {
        QVERIFY(writeFile(leftover, "half a picture"));
    }
    // The second name goes outside t/, so that it does not turn up in the listing compared at the
    // end.
    if (kind == QLatin1String("linked"))
        QCOMPARE(::link(leftoverName.constData(), QFile::encodeName(path(QStringLiteral("second"))).constData()), 0);
    if (kind == QLatin1String("locked")) {
        // An flock lock belongs to the open file and not to the process. This descriptor therefore
        // blocks a lock tried through another open() of the same file, even though the test and
        // the copy run in one process.
        held = ::open(leftoverName.constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(held >= 0 && ::flock(held, LOCK_EX) == 0);
    }
    QVERIFY(writeFile(path(QStringLiteral("a.jpg")), "picture"));
    setUnnamedFilesForTest(unnamedFiles);
    setClockAheadForTest(qint64(daysAhead) * 24 * 60 * 60);

    const FileOpResult r = run(op, path(QStringLiteral("a.jpg")), path(QStringLiteral("t/a.jpg")));
    // Both hooks are put back before the first check that could end the test early.
    setClockAheadForTest(0);
    setUnnamedFilesForTest(true);
    if (held >= 0)
        ::close(held);
    QVERIFY2(r.ok(), qPrintable(r.errorText));
    QCOMPARE(readAll(path(QStringLiteral("t/a.jpg"))), QByteArray("picture"));
    struct stat st;
    // Uses lstat, so in the symlink row the link itself is looked for and not the picture behind
    // it.
    QCOMPARE(::lstat(leftoverName.constData(), &st) != 0, removed);
    QStringList expected{QStringLiteral("a.jpg")};
    if (!removed)
        expected.prepend(name);
    // Prepending is right for names starting with a dot, but "pictosort-Ab12Cd" belongs after
    // "a.jpg", so the list is sorted to match the order of the folder listing.
    expected.sort();
    QCOMPARE(everything(path(QStringLiteral("t"))), expected);
}

void TestFileOps::stepSweepsEachFolderOnce() {
    // The files of one step: each folder they go to is cleared of stale leftovers at its first file; the next
    // step clears it again.
    const QString ours = QStringLiteral("/.pictosort-Ab12Cd");
    const QString later = QStringLiteral("/.pictosort-Xy34Zw");
    for (const char* folder : {"t", "u"})
        QVERIFY(QDir().mkpath(path(QString::fromLatin1(folder))));
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        QVERIFY(writeFile(path(QString::fromLatin1(name)), name));
    QVERIFY(writeFile(path(QStringLiteral("t") + ours), "left by a crash"));
    QVERIFY(writeFile(path(QStringLiteral("u") + ours), "left by a crash"));
    // Two days ahead makes any file written from here on look stale straight away, including the
    // second leftover made in the middle of the step.
    setClockAheadForTest(2 * 24 * 60 * 60);
    {
        // The lifetime of this object is the step: while it exists a folder is swept once, and the
        // closing brace ends that.
        const StaleTemporarySweepOnce step;
        QVERIFY(moveFile(path(QStringLiteral("a.jpg")), path(QStringLiteral("t/a.jpg"))).ok());
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("t") + ours)));
        QVERIFY(writeFile(path(QStringLiteral("t") + later), "left by another crash"));
        QVERIFY(moveFile(path(QStringLiteral("b.jpg")), path(QStringLiteral("t/b.jpg"))).ok());
        // This leftover is as old as the first one was to the sweep, but t/ has had its sweep in
        // this step, so it stays. The move into u/ below still sweeps, since the record is kept
        // for each folder.
        QVERIFY(QFileInfo::exists(path(QStringLiteral("t") + later)));
        QVERIFY(moveFile(path(QStringLiteral("c.jpg")), path(QStringLiteral("u/c.jpg"))).ok());
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("u") + ours)));
    }
    // With the step over, this move sweeps t/ again, and the second leftover is missing from the
    // final list.
    QVERIFY(moveFile(path(QStringLiteral("d.jpg")), path(QStringLiteral("t/d.jpg"))).ok());
    setClockAheadForTest(0);
    QCOMPARE(everything(path(QStringLiteral("t"))), (QStringList{"a.jpg", "b.jpg", "d.jpg"}));
}

// In the rows with `filed` true the entry still leads to the file that was identified. In the
// others the same path has come to mean another file, other content or nothing.
void TestFileOps::onlyThePreviewedFileIsFiled_data() {
    QTest::addColumn<Op>("op");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("filed");
    for (Op op : {Op::Copy, Op::Move}) {
        const QByteArray o = QByteArray(opName(op)) + ": ";
        QTest::newRow(QByteArray(o + "the previewed file").constData()) << op << QStringLiteral("none") << true;
        QTest::newRow(QByteArray(o + "the previewed file, through a link").constData())
            << op << QStringLiteral("link") << true;
        QTest::newRow(QByteArray(o + "another file renamed over it").constData())
            << op << QStringLiteral("replaced") << false;
        QTest::newRow(QByteArray(o + "a link to a private file put in its place").constData())
            << op << QStringLiteral("planted") << false;
        QTest::newRow(QByteArray(o + "the link now leads to another file").constData())
            << op << QStringLiteral("relinked") << false;
        QTest::newRow(QByteArray(o + "edited since the preview").constData())
            << op << QStringLiteral("edited") << false;
        QTest::newRow(QByteArray(o + "rewritten in place, its size and time put back").constData())
            << op << QStringLiteral("rewritten") << false;
        QTest::newRow(QByteArray(o + "gone since the preview").constData()) << op << QStringLiteral("gone") << false;
    }
}

void TestFileOps::onlyThePreviewedFileIsFiled() {
    QFETCH(Op, op);
    QFETCH(QString, change);
    QFETCH(bool, filed);
    QVERIFY(QDir().mkpath(path(QStringLiteral("t"))) && QDir().mkpath(path(QStringLiteral("private"))));
    const QString real = path(QStringLiteral("real.jpg"));
    const QString listed = path(QStringLiteral("IMG_0001.JPG"));
    const QString secret = path(QStringLiteral("private/key"));
    const QString destination = path(QStringLiteral("t/IMG_0001.JPG"));
    QVERIFY(writeFile(secret, "secret"));
    // In both cases the listed name is a link when it is identified. "link" leaves it alone, while
    // "relinked" later points it at the private file.
    const bool viaLink = change == QLatin1String("link") || change == QLatin1String("relinked");
    if (viaLink) {
        QVERIFY(writeFile(real, "the previewed picture"));
        QVERIFY(QFile::link(real, listed));
    } else {
        QVERIFY(writeFile(listed, "the previewed picture"));
    }
    // Taken before the change below, as a preview would do. The link rows show that the identity
    // is that of the file behind a link, since pointing the link elsewhere has to make it fail.
    const std::optional<FileIdentity> previewed = identifyFile(listed);
    QVERIFY(previewed);
    QVERIFY(!identifyFile(path(QStringLiteral("nothing.jpg"))));

    const QByteArray name = QFile::encodeName(listed);
    if (change == QLatin1String("replaced")) {
        // The replacement is written under another name and renamed into place, so the listed name
        // gets another inode. Writing to the old name would only have edited the same file.
        QVERIFY(writeFile(listed + QStringLiteral(".new"), "a different picture"));
        QCOMPARE(::rename(QFile::encodeName(listed + QStringLiteral(".new")).constData(), name.constData()), 0);
    } else if (change == QLatin1String("planted") || change == QLatin1String("relinked")) {
        QCOMPARE(::unlink(name.constData()), 0);
        QVERIFY(QFile::link(secret, listed));
    } else if (change == QLatin1String("edited")) {
        QFile f(listed);
        QVERIFY(f.open(QIODevice::Append) && f.write(", retouched") > 0);
    } else if (change == QLatin1String("rewritten")) {
        // Both texts are 21 bytes long, so neither the size nor the restored modification time
        // shows the change.
        QVERIFY(rewriteKeepingSizeAndTime(listed, "THE PREVIEWED PICTURE"));
    } else if (change == QLatin1String("gone")) {
        QCOMPARE(::unlink(name.constData()), 0);
    }
    // Recorded after the change and before the call, so the later comparison shows what the call
    // itself did to the entry. For "gone" both values are 0.
    const struct stat entryBefore = lstatOf(listed);

    const FileOpResult r =
        op == Op::Copy ? copyFile(listed, destination, previewed) : moveFile(listed, destination, previewed);
    if (filed) {
        QVERIFY2(r.ok(), qPrintable(r.errorText));
        QCOMPARE(readAll(destination), QByteArray("the previewed picture"));
        return;
    }
    QVERIFY(!r.ok());
    // A missing source is reported as an ordinary failure with ENOENT, apart from the refusal
    // given when something else stands there.
    if (change == QLatin1String("gone")) {
        QCOMPARE(r.status, FileOpStatus::Failed);
        QCOMPARE(r.errorCode, ENOENT);
    } else {
        QCOMPARE(r.status, FileOpStatus::NotPreviewedFile);
        QCOMPARE(r.reason, FileOpReason::NotPreviewedFile);
    }
    // For "planted" and "relinked" this is the check that matters most: the private file's content
    // may not turn up in the target folder under the picture's name.
    QVERIFY(!exists(destination));
    QCOMPARE(readAll(secret), QByteArray("secret"));
    QCOMPARE(lstatOf(listed).st_ino, entryBefore.st_ino);
    QVERIFY(temporaries(path(QStringLiteral("t"))).isEmpty());
}

void TestFileOps::hooksChangeWhileACopyIsHeld() {
    // The window's tests hold a copy at its checkpoint on another thread and change the hooks meanwhile: a hook
    // set or cleared then never waits for the call that is running, and no later call gets the old one.
    const QString source = path(QStringLiteral("IMG_0001.JPG"));
    const QByteArray data = picture(700 * 1024, 'p');
    QVERIFY(writeFile(source, data));
    // `held` tells the test that the copy has reached its checkpoint, and `release` lets the copy
    // go on. Both start at zero, so each side really waits for the other.
    QSemaphore held, release;
    // Incremented on the copying thread and read on this one.
    std::atomic<int> calls{0};
    setCopyCheckpointForTest([&] {
        ++calls;
        held.release();
        release.acquire();
    });
    FileOpResult first;
    // `first` is written by the other thread and may be read only after join(), which also makes
    // the write visible here.
    std::thread copying([&] { first = copyFile(source, path(QStringLiteral("first.jpg"))); });
    held.acquire();
    // Would wait for ever, and the copy with it, if the checkpoint were called with the hook's lock held.
    setCopyCheckpointForTest({});
    // A second hook is changed while the copy is still held, so setting one is tried as well as
    // clearing one. It goes back to 0 only after the copy has ended.
    setWriteDelayForTest(100);
    release.release();
    copying.join();
    setWriteDelayForTest(0);
    QVERIFY2(first.ok(), qPrintable(first.errorText));
    QCOMPARE(readAll(path(QStringLiteral("first.jpg"))), data);
    // If the cleared hook were still in use, this copy would block in release.acquire(), because
    // the single release has been used up. The count of 1 confirms that it was called for the
    // first copy alone.
    QVERIFY(copyFile(source, path(QStringLiteral("second.jpg"))).ok());
    QCOMPARE(calls.load(), 1);
}

// Provides a main() with a QCoreApplication, so the tests run without a display. The moc output
// has to be included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestFileOps)
#include "tst_file_ops.moc"
