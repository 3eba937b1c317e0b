// Moving files to the freedesktop.org trash: which trash a file goes to, what its .trashinfo says, and that a
// file no trash can take stays where it is.

#include "filesystem/pending_file.h"
#include "filesystem/test_hooks.h"
#include "filesystem/trash.h"
#include "support/scratch_fs.h"
#include "support/test_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// lstat() looks at the entry itself, so a symbolic link whose target is gone still exists here,
// while QFile::exists() would follow it and say no.
bool exists(const QString& path) {
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

/// The Path= value of a .trashinfo, checking the rest of its form on the way.
QByteArray infoPath(const QString& infoFile) {
    // Three lines that each end in a newline split into four pieces, the last one empty. A missing
    // final newline or an extra line changes the count or the last piece.
    const QList<QByteArray> lines = readAll(infoFile).split('\n');
    // The malformed text is returned rather than an empty value, so a failed comparison prints
    // what the file really held.
    if (lines.size() != 4 || lines[0] != "[Trash Info]" || !lines[1].startsWith("Path=") ||
        !lines[2].startsWith("DeletionDate=") || !lines[3].isEmpty())
        return "<malformed: " + readAll(infoFile) + '>';
    // Five is the length of "Path=". The value stays percent-encoded, so callers compare it with
    // encoded text.
    return lines[1].mid(5);
}

// Gives the value without checking the key in front of it; infoPath() checks the form and is
// called first. With fewer than three lines the result is empty.
QByteArray deletionDate(const QString& infoFile) {
    const QList<QByteArray> lines = readAll(infoFile).split('\n');
    return lines.size() > 2 ? lines[2].mid(int(qstrlen("DeletionDate="))) : QByteArray();
}

// The real user id in decimal, as it appears in the names of the per-user trash folders on a
// volume.
QString uid() {
    return QString::number(::getuid());
}
} // namespace

// Each test points XDG_DATA_HOME into a temporary folder of its own, so the home trash it fills is
// not the user's. Rows that need a second file system are skipped when none can be mounted.
class TestTrash : public QObject {
    Q_OBJECT
private slots:
    void homeTrashTakesFilesOfItsFileSystem();
    void pathIsPercentEncoded_data();
    void pathIsPercentEncoded();
    void nameCollisionsAreNumbered();
    void symbolicLinkIsTrashedAsTheLink();
    void foldersAndMissingFilesAreRefused();
    void otherFileSystemUsesItsOwnTrash_data();
    void otherFileSystemUsesItsOwnTrash();
    void noTrashLeavesTheFileInPlace_data();
    void noTrashLeavesTheFileInPlace();
    void restorePutsTheFileBack();
    void linkIntoTrashKeepsTheName_data();
    void linkIntoTrashKeepsTheName();
    void staleInfoWithoutItsFileIsReused_data();
    void staleInfoWithoutItsFileIsReused();
};

void TestTrash::homeTrashTakesFilesOfItsFileSystem() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("IMG_0001.JPG"));
    QVERIFY(writeFile(file, "picture"));
    // XDG_DATA_HOME is read on each call: the first trash is not remembered for the second file.
    for (const QString& data : {QStringLiteral("data-one"), QStringLiteral("data-two")}) {
        EnvironmentOverride xdg("XDG_DATA_HOME", QFile::encodeName(dir.filePath(data)));
        // The previous pass moved the file away, so it is written anew. Its content is the name of
        // the data folder, which shows that each trash received its own file.
        QVERIFY(writeFile(file, data.toUtf8()));
        const TrashResult r = moveToTrash(file);
        QVERIFY2(r.ok(), qPrintable(r.errorText));
        const QString trash = dir.filePath(data + QStringLiteral("/Trash"));
        // The name is unnumbered in both passes: data-two has a trash of its own, where
        // IMG_0001.JPG is not yet taken.
        QCOMPARE(r.trashedFile, trash + QStringLiteral("/files/IMG_0001.JPG"));
        QCOMPARE(r.infoFile, trash + QStringLiteral("/info/IMG_0001.JPG.trashinfo"));
        QVERIFY(!exists(file));
        QCOMPARE(readAll(r.trashedFile), data.toUtf8());
        // The temporary folder may itself be reached through a symbolic link; the recorded path is
        // expected with such links resolved, hence canonicalFilePath().
        QCOMPARE(infoPath(r.infoFile), QFile::encodeName(QFileInfo(dir.path()).canonicalFilePath()) + "/IMG_0001.JPG");
        const QByteArray date = deletionDate(r.infoFile);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$"))
                     .match(QString::fromLatin1(date))
                     .hasMatch(),
                 date.constData());
        // A date without an offset is read as local time. Had UTC been written, the difference
        // below would be the zone's offset, such as 3600 seconds, far over the 120 allowed for a
        // slow run. On a machine set to UTC the two cannot be told apart.
        const QDateTime when = QDateTime::fromString(QString::fromLatin1(date), Qt::ISODate);
        QVERIFY(qAbs(when.secsTo(QDateTime::currentDateTime())) < 120); // local time, not UTC
    }
}

void TestTrash::pathIsPercentEncoded_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("encoded");
    // Letters, digits and the four marks - _ . ~ stay as they are.
    QTest::newRow("plain") << QStringLiteral("a-b_c.d~e.jpg") << QByteArray("a-b_c.d~e.jpg");
    QTest::newRow("space, comma, quote") << QStringLiteral("my \"best\", 1.jpg")
                                         << QByteArray("my%20%22best%22%2C%201.jpg");
    // A raw newline would end the Path= line early and break the file's form, and a raw percent
    // sign could not be told from the start of an escape, so they become %0A and %25.
    QTest::newRow("newline and percent") << QStringLiteral("new\nline 100%.jpg")
                                         << QByteArray("new%0Aline%20100%25.jpg");
    // Encoding works on the bytes of the file name, not on its characters: in UTF-8 "Å" is two
    // bytes and becomes %C3%85.
    QTest::newRow("non-ASCII") << QStringLiteral("Åsa é.jpg") << QByteArray("%C3%85sa%20%C3%A9.jpg");
    QTest::newRow("reserved") << QStringLiteral("a+b=c&d?#[]@!$'()*;:.jpg")
                              << QByteArray("a%2Bb%3Dc%26d%3F%23%5B%5D%40%21%24%27%28%29%2A%3B%3A.jpg");
}

void TestTrash::pathIsPercentEncoded() {
    QFETCH(QString, name);
    QFETCH(QByteArray, encoded);
    QTemporaryDir dir;
    EnvironmentOverride xdg("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    // The space in the folder's name shows that the whole path is encoded, not just the last part,
    // while the slashes between the parts stay.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub folder")));
    const QString file = dir.filePath(QStringLiteral("sub folder/") + name);
    QVERIFY(writeFile(file, "x"));
    const TrashResult r = moveToTrash(file);
    QVERIFY2(r.ok(), qPrintable(r.errorText));
    // Only the Path= value is encoded; the file in the trash keeps its plain name, newline and
    // all.
    QCOMPARE(QFileInfo(r.trashedFile).fileName(), name);
    QCOMPARE(readAll(r.trashedFile), QByteArray("x"));
    // The temporary folder's own path goes through trashInfoEncode(), since it differs from run to
    // run; the folder and file name below it are compared with fixed text, so the encoder is not
    // merely checked against itself.
    QCOMPARE(infoPath(r.infoFile), trashInfoEncode(QFile::encodeName(QFileInfo(dir.path()).canonicalFilePath())) +
                                       "/sub%20folder/" + encoded);
}

void TestTrash::nameCollisionsAreNumbered() {
    QTemporaryDir dir;
    EnvironmentOverride xdg("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    // Numbering starts at 2 and goes before the extension, so a trashed picture keeps its type.
    const QStringList names = {QStringLiteral("IMG.jpg"), QStringLiteral("IMG.2.jpg"), QStringLiteral("IMG.3.jpg")};
    for (int n = 0; n < 3; ++n) {
        // Three folders named 0, 1 and 2 each hold an IMG.jpg whose content is the folder's
        // number, which tells afterwards which file got which name.
        const QString folder = dir.filePath(QString::number(n));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeFile(folder + QStringLiteral("/IMG.jpg"), QByteArray::number(n)));
        const TrashResult r = moveToTrash(folder + QStringLiteral("/IMG.jpg"));
        QVERIFY2(r.ok(), qPrintable(r.errorText));
        QCOMPARE(QFileInfo(r.trashedFile).fileName(), names[n]);
        QCOMPARE(QFileInfo(r.infoFile).fileName(), names[n] + QStringLiteral(".trashinfo"));
        QCOMPARE(readAll(r.trashedFile), QByteArray::number(n));
        // Path= keeps the original name whatever the trash calls the file: for n = 1 the file is
        // stored as IMG.2.jpg, but its path ends in "/1/IMG.jpg".
        QVERIFY(infoPath(r.infoFile).endsWith(QByteArray('/' + QByteArray::number(n) + "/IMG.jpg")));
    }
    // A file left in files/ without its .trashinfo is kept: its name is skipped.
    const QString trash = dir.filePath(QStringLiteral("data/Trash"));
    // files/ already exists here, because the moves above made it.
    QVERIFY(writeFile(trash + QStringLiteral("/files/.hidden"), "orphan"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral(".hidden")), "new"));
    const TrashResult r = moveToTrash(dir.filePath(QStringLiteral(".hidden")));
    QVERIFY2(r.ok(), qPrintable(r.errorText));
    // The leading dot of ".hidden" does not begin an extension, so the number goes at the end;
    // ".2.hidden" would be the result otherwise.
    QCOMPARE(r.trashedFile, trash + QStringLiteral("/files/.hidden.2"));
    QCOMPARE(readAll(trash + QStringLiteral("/files/.hidden")), QByteArray("orphan"));
    // The skipped name must not keep a .trashinfo from the attempt: it would pair the orphan with
    // the path of a different file.
    QVERIFY(!exists(trash + QStringLiteral("/info/.hidden.trashinfo")));
}

void TestTrash::symbolicLinkIsTrashedAsTheLink() {
    QTemporaryDir dir;
    EnvironmentOverride xdg("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    const QString target = dir.filePath(QStringLiteral("target.jpg"));
    const QString link = dir.filePath(QStringLiteral("link.jpg"));
    QVERIFY(writeFile(target, "picture"));
    // The link's target is relative, so it no longer resolves once the link lies in the trash. The
    // checks below therefore ask whether the entry is a link and do not read through it.
    QVERIFY(QFile::link(QStringLiteral("target.jpg"), link));
    const TrashResult r = moveToTrash(link);
    QVERIFY2(r.ok(), qPrintable(r.errorText));
    QVERIFY(!exists(link));
    // The target must be untouched: following the link would have trashed the picture and left a
    // dangling link behind.
    QCOMPARE(readAll(target), QByteArray("picture"));
    QVERIFY(QFileInfo(r.trashedFile).isSymLink());
    QCOMPARE(QFileInfo(r.trashedFile).fileName(), QStringLiteral("link.jpg"));
}

void TestTrash::foldersAndMissingFilesAreRefused() {
    QTemporaryDir dir;
    EnvironmentOverride xdg("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("folder/inside.jpg")), "x"));
    // "folder/" is what a folder and an empty file name make: it must not take the folder away.
    for (const QString& path : {dir.filePath(QStringLiteral("folder")), dir.filePath(QStringLiteral("folder/")),
                                dir.filePath(QStringLiteral("missing.jpg"))}) {
        const TrashResult r = moveToTrash(path);
        // Failed, not NoTrash: here the path itself cannot be trashed, whereas NoTrash is the
        // answer when no trash can take a file that is otherwise fine.
        QCOMPARE(r.status, TrashStatus::Failed);
        QVERIFY(r.errorCode != 0);
        QVERIFY(!r.errorText.isEmpty());
    }
    // The folder was neither moved nor emptied by the two attempts that named it.
    QCOMPARE(readAll(dir.filePath(QStringLiteral("folder/inside.jpg"))), QByteArray("x"));
}

// In the trash column %1 stands for the user id, filled in by the test. The last two rows expect
// the same folder as the first: a .Trash that is refused makes the move fall back to .Trash-uid
// rather than fail.
void TestTrash::otherFileSystemUsesItsOwnTrash_data() {
    QTest::addColumn<QString>("prepare");
    QTest::addColumn<QString>("trash");
    QTest::newRow("no .Trash: .Trash-uid is made") << QString() << QStringLiteral(".Trash-%1");
    QTest::newRow("sticky .Trash: .Trash/uid") << QStringLiteral("sticky") << QStringLiteral(".Trash/%1");
    QTest::newRow(".Trash without sticky bit: refused") << QStringLiteral("plain") << QStringLiteral(".Trash-%1");
    QTest::newRow(".Trash a link to a sticky folder: refused") << QStringLiteral("link") << QStringLiteral(".Trash-%1");
}

void TestTrash::otherFileSystemUsesItsOwnTrash() {
    QFETCH(QString, prepare);
    QFETCH(QString, trash);
    QTemporaryDir home;
    EnvironmentOverride xdg("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    ScratchFileSystem volume;
    // Needs a real second file system, since the choice between the home trash and the volume's
    // depends on where the file lies.
    if (!volume.isMounted())
        QSKIP(volume.reason().constData());
    const QString top = volume.path();
    const QByteArray dotTrash = QFile::encodeName(top + QStringLiteral("/.Trash"));
    if (prepare == QLatin1String("sticky") || prepare == QLatin1String("plain")) {
        QCOMPARE(::mkdir(dotTrash.constData(), 0777), 0);
        // mkdir() takes the umask off its mode: 0777 under a umask of 022 becomes 0755. chmod() is
        // not subject to it, so the mode is exactly the one the row is about, with 01000 as the
        // sticky bit.
        QCOMPARE(::chmod(dotTrash.constData(), prepare == QLatin1String("sticky") ? 01777 : 0777), 0);
    } else if (prepare == QLatin1String("link")) {
        const QByteArray elsewhere = QFile::encodeName(top + QStringLiteral("/elsewhere"));
        QCOMPARE(::mkdir(elsewhere.constData(), 01777), 0);
        QCOMPARE(::chmod(elsewhere.constData(), 01777), 0);
        // The folder behind the link has the sticky bit and would pass if the link were followed,
        // so only a check of the link itself can refuse it.
        QCOMPARE(::symlink("elsewhere", dotTrash.constData()), 0);
    }
    QVERIFY(QDir().mkpath(top + QStringLiteral("/card/DCIM")));
    const QString file = top + QStringLiteral("/card/DCIM/IMG 1.jpg");
    QVERIFY(writeFile(file, "picture"));

    const TrashResult r = moveToTrash(file);
    QVERIFY2(r.ok(), qPrintable(r.errorText));
    const QString trashFolder = top + '/' + trash.arg(uid());
    QCOMPARE(r.trashedFile, trashFolder + QStringLiteral("/files/IMG 1.jpg"));
    QCOMPARE(readAll(r.trashedFile), QByteArray("picture"));
    QVERIFY(!exists(file));
    // Relative to the volume's top, so the file can be restored wherever the volume is mounted.
    QCOMPARE(infoPath(r.infoFile), QByteArray("card/DCIM/IMG%201.jpg"));
    QFileInfo folder(trashFolder);
    // isDir() follows links, so isSymLink() is asked as well to be sure that the trash is a folder
    // in its own right.
    QVERIFY(folder.isDir() && !folder.isSymLink());
    // Other users must not be able to list the trash folder, nor others outside the group to write
    // to it. Just these three bits are checked, not the whole mode.
    QCOMPARE(int(folder.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther)), 0);
    // The home trash was not even created: a file from another volume is not copied over to it.
    QVERIFY(QDir(home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

void TestTrash::noTrashLeavesTheFileInPlace_data() {
    QTest::addColumn<bool>("onVolume");
    QTest::newRow("home trash below a regular file") << false;
    QTest::newRow("volume whose .Trash-uid is a regular file") << true;
}

// Each row blocks the trash its file would go to by putting a regular file where a folder is
// needed. XDG_DATA_HOME is unusable in both rows, so the volume's file has no home trash to fall
// back on either.
void TestTrash::noTrashLeavesTheFileInPlace() {
    QFETCH(bool, onVolume);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("plain-file")), "not a folder"));
    // Even root cannot make a folder below a regular file.
    EnvironmentOverride xdg("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("plain-file/data"))));
    ScratchFileSystem volume;
    QString folder = dir.path();
    if (onVolume) {
        // Only the volume row is skipped without a mount; the home row runs regardless.
        if (!volume.isMounted())
            QSKIP(volume.reason().constData());
        folder = volume.path();
        QVERIFY(writeFile(folder + QStringLiteral("/.Trash-") + uid(), "in the way"));
    }
    const QString file = folder + QStringLiteral("/IMG.jpg");
    QVERIFY(writeFile(file, "picture"));
    const TrashResult r = moveToTrash(file);
    QCOMPARE(r.status, TrashStatus::NoTrash);
    QVERIFY(!r.errorText.isEmpty());
    QCOMPARE(readAll(file), QByteArray("picture"));
    // Nothing made or left behind: only what the test put there.
    QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).size(), 2);
}

void TestTrash::restorePutsTheFileBack() {
    QTemporaryDir dir;
    EnvironmentOverride xdg("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    const QString file = dir.filePath(QStringLiteral("a.jpg"));
    QVERIFY(writeFile(file, "picture"));
    const TrashResult r = moveToTrash(file);
    QVERIFY(r.ok());
    // The caller gives the place to restore to, beside the result of the move. A successful
    // restore also removes the .trashinfo, so no entry stays for a file that is gone from the
    // trash.
    QVERIFY(restoreFromTrash(r, file));
    QCOMPARE(readAll(file), QByteArray("picture"));
    QVERIFY(!exists(r.trashedFile));
    QVERIFY(!exists(r.infoFile));
}

void TestTrash::linkIntoTrashKeepsTheName_data() {
    QTest::addColumn<bool>("symlink");
    QTest::newRow("a file") << false;
    QTest::newRow("a symbolic link, as the link") << true;
}

// linkIntoTrash() adds a second name and leaves the first, unlike moveToTrash(). The inode numbers
// taken with lstat() before and after show that no copy was made.
void TestTrash::linkIntoTrashKeepsTheName() {
    QFETCH(bool, symlink);
    QTemporaryDir dir;
    EnvironmentOverride xdg("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    const QString file = dir.filePath(QStringLiteral("IMG_0001.JPG"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("real.jpg")), "picture"));
    if (symlink)
        QVERIFY(QFile::link(QStringLiteral("real.jpg"), file));
    else
        QVERIFY(writeFile(file, "picture"));
    struct stat before;
    // For the symbolic link row this is the inode of the link, not of real.jpg, so a hard link
    // made to the target instead would fail the comparison below.
    QCOMPARE(::lstat(QFile::encodeName(file).constData(), &before), 0);

    const TrashResult r = linkIntoTrash(file);
    QVERIFY2(r.ok(), qPrintable(r.errorText));
    // One file under two names: its own, and the trash's, with a .trashinfo naming where it was.
    struct stat named, trashed;
    QCOMPARE(::lstat(QFile::encodeName(file).constData(), &named), 0);
    QCOMPARE(::lstat(QFile::encodeName(r.trashedFile).constData(), &trashed), 0);
    QCOMPARE(named.st_ino, before.st_ino);
    QCOMPARE(trashed.st_ino, before.st_ino);
    QCOMPARE(infoPath(r.infoFile), QFile::encodeName(QFileInfo(dir.path()).canonicalFilePath()) + "/IMG_0001.JPG");

    // Undoing takes away the trash's name and the .trashinfo only. The file's own name must still
    // lead to the same inode, not to a file put back in its place.
    QVERIFY(unlinkFromTrash(r));
    QVERIFY(!exists(r.trashedFile) && !exists(r.infoFile));
    QCOMPARE(::lstat(QFile::encodeName(file).constData(), &named), 0);
    QCOMPARE(named.st_ino, before.st_ino);
    // A default result names no trashed file, and the call must report failure for it.
    QVERIFY(!unlinkFromTrash(TrashResult()));
}

void TestTrash::staleInfoWithoutItsFileIsReused_data() {
    QTest::addColumn<int>("daysAhead");
    QTest::addColumn<bool>("unnamedFiles");
    QTest::addColumn<QString>("trashedAs");
    QTest::newRow("two days old: its name is used again") << 2 << true << QStringLiteral("IMG.jpg");
    QTest::newRow("two days old, without unnamed files") << 2 << false << QStringLiteral("IMG.jpg");
    // Another program may be trashing that file this very moment: its .trashinfo stays.
    QTest::newRow("of this hour: kept, the next name is used") << 0 << true << QStringLiteral("IMG.2.jpg");
}

// The trash starts with a .trashinfo that has no file beside it, as left by a program stopped
// midway. Whether its name is free again depends on its age, which the rows set by moving the
// clock.
void TestTrash::staleInfoWithoutItsFileIsReused() {
    QFETCH(int, daysAhead);
    QFETCH(bool, unnamedFiles);
    QFETCH(QString, trashedAs);
    QTemporaryDir dir;
    EnvironmentOverride xdg("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    const QString trash = dir.filePath(QStringLiteral("data/Trash"));
    QVERIFY(QDir().mkpath(trash + QStringLiteral("/files")) && QDir().mkpath(trash + QStringLiteral("/info")));
    // DeletionDate is years back in each row, yet the row with no days ahead must keep the file.
    // The age is thus not taken from this text.
    const QByteArray orphan = "[Trash Info]\nPath=/killed/while/trashing/IMG.jpg\nDeletionDate=2020-01-01T00:00:00\n";
    QVERIFY(writeFile(trash + QStringLiteral("/info/IMG.jpg.trashinfo"), orphan));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("IMG.jpg")), "picture"));
    setUnnamedFilesForTest(unnamedFiles);
    // The .trashinfo was written a moment ago, so the clock is put forward instead of the file
    // back: 2 days are 2 * 24 * 60 * 60 = 172800 seconds. Widening to qint64 first keeps the
    // product out of int.
    setClockAheadForTest(qint64(daysAhead) * 24 * 60 * 60);
    const TrashResult r = moveToTrash(dir.filePath(QStringLiteral("IMG.jpg")));
    // Both hooks outlive this call, so they are reset before the first check: a failing QVERIFY2
    // returns from the function at once and would leave them set for the next row.
    setClockAheadForTest(0);
    setUnnamedFilesForTest(true);
    QVERIFY2(r.ok(), qPrintable(r.errorText));
    QCOMPARE(r.trashedFile, trash + QStringLiteral("/files/") + trashedAs);
    QCOMPARE(r.infoFile, trash + QStringLiteral("/info/") + trashedAs + QStringLiteral(".trashinfo"));
    QVERIFY(infoPath(r.infoFile).endsWith("/IMG.jpg"));
    // When the name is reused, the old text must be gone as well, or the picture would be restored
    // to the stale path.
    QVERIFY(!infoPath(r.infoFile).startsWith("/killed"));
    if (daysAhead == 0)
        QCOMPARE(readAll(trash + QStringLiteral("/info/IMG.jpg.trashinfo")), orphan);
    // With 0 days the orphan's IMG.jpg.trashinfo stays beside the new IMG.2.jpg.trashinfo, making
    // two; with 2 days the orphan's name was taken over and one is left. A leftover temporary file
    // would show up here too.
    QCOMPARE(QDir(trash + QStringLiteral("/info")).entryList(QDir::Files).size(), daysAhead == 0 ? 2 : 1);
}

// The guiless main sets up a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestTrash)
#include "tst_trash.moc"
