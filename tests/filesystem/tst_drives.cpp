// The drives from the mount table: which mounts are drives, and the table read again only when it changed. The
// table is a file written here in the kernel's format (the test seam), never a real mount.

#include "filesystem/drives.h"
#include "support/test_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {
/// One line of /proc/self/mountinfo for a mount of `type` at `mountPoint` (already escaped as the kernel does).
QByteArray mountLine(int id, const QByteArray& mountPoint, const QByteArray& type) {
    return QByteArray::number(id) + " 1 0:" + QByteArray::number(id) + " / " + mountPoint + " rw,relatime shared:1 - " +
           type + " source rw\n";
}

QStringList driveNames() {
    QStringList names;
    for (const DriveInfo& d : mountedDrives())
        names.append(d.name);
    return names;
}
} // namespace

class TestDrives : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void whichMountsAreDrives_data();
    void whichMountsAreDrives();
    void readAgainOnlyWhenTheTableChanged();
    void testDrivesComeOnTop();
    void theProcessTableListsTheRoot();
};

void TestDrives::init() {
    clearTestDrives();
}

void TestDrives::cleanup() {
    setMountTableFile({});
    clearTestDrives();
}

void TestDrives::whichMountsAreDrives_data() {
    QTest::addColumn<QByteArray>("mountPoint"); // below the test's folder; "/…" for an absolute one
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("drive"); // below the test's folder; empty when the mount is no drive
    QTest::newRow("a disk") << QByteArray("disk") << QByteArray("ext4") << QStringLiteral("disk");
    QTest::newRow("a blank in the path") << QByteArray("usb\\040stick") << QByteArray("vfat")
                                         << QStringLiteral("usb stick");
    QTest::newRow("a backslash in the path") << QByteArray("a\\134b") << QByteArray("ext4") << QStringLiteral("a\\b");
    QTest::newRow("a memory file system of the user's")
        << QByteArray("scratch") << QByteArray("tmpfs") << QStringLiteral("scratch");
    QTest::newRow("a single file bound as a mount") << QByteArray("hosts") << QByteArray("ext4") << QString();
    QTest::newRow("a mount point that is gone") << QByteArray("gone") << QByteArray("ext4") << QString();
    QTest::newRow("the kernel's processes") << QByteArray("proc") << QByteArray("proc") << QString();
    QTest::newRow("control groups") << QByteArray("cgroup") << QByteArray("cgroup2") << QString();
    QTest::newRow("the initial root") << QByteArray("rootfs") << QByteArray("rootfs") << QString();
    QTest::newRow("below /proc") << QByteArray("/proc/sys/fs/binfmt_misc") << QByteArray("binfmt_misc") << QString();
    QTest::newRow("below /sys") << QByteArray("/sys/fs/cgroup") << QByteArray("tmpfs") << QString();
    QTest::newRow("below /dev") << QByteArray("/dev/shm") << QByteArray("ext4") << QString();
    QTest::newRow("below /var/run") << QByteArray("/var/run") << QByteArray("ext4") << QString();
    QTest::newRow("the system's run-time state") << QByteArray("/run") << QByteArray("tmpfs") << QString();
}

void TestDrives::whichMountsAreDrives() {
    QFETCH(QByteArray, mountPoint);
    QFETCH(QByteArray, type);
    QFETCH(QString, drive);
    QTemporaryDir dir;
    const QDir folder(dir.path());
    for (const char* sub : {"disk", "usb stick", "a\\b", "scratch", "proc", "cgroup", "rootfs"})
        QVERIFY(folder.mkpath(QLatin1String(sub)));
    QVERIFY(writeFile(folder.filePath("hosts")));
    const QByteArray point = mountPoint.startsWith('/') ? mountPoint : QFile::encodeName(dir.path()) + '/' + mountPoint;
    const QString table = folder.filePath("mountinfo");
    QVERIFY(writeFile(table, mountLine(20, "/", "ext4") + mountLine(21, point, type)));
    setMountTableFile(table);

    QStringList expected{QStringLiteral("/")};
    if (!drive.isEmpty())
        expected.append(folder.filePath(drive));
    QCOMPARE(driveNames(), expected);
    QCOMPARE(driveOf(folder.filePath("disk/sub")),
             drive == QLatin1String("disk") ? folder.filePath("disk") : QStringLiteral("/"));
}

void TestDrives::readAgainOnlyWhenTheTableChanged() {
    QTemporaryDir dir;
    const QDir folder(dir.path());
    QVERIFY(folder.mkpath("card") && folder.mkpath("stick"));
    const QByteArray root = QFile::encodeName(dir.path());
    const QString table = folder.filePath("mountinfo");
    const QByteArray withCard = mountLine(20, "/", "ext4") + mountLine(21, root + "/card", "vfat");
    QVERIFY(writeFile(table, withCard));
    setMountTableFile(table);

    const int before = mountTableReads();
    QCOMPARE(driveNames(), (QStringList{"/", folder.filePath("card")}));
    QCOMPARE(mountTableReads(), before + 1);
    // Opening folder after folder asks for the drives each time; the table is the same, so they are not worked
    // out again (no file system is asked for its size).
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(driveOf(folder.filePath("card/DCIM")), folder.filePath("card"));
        QCOMPARE(driveNames().size(), 2);
    }
    QCOMPARE(mountTableReads(), before + 1);

    // A stick goes in, and the card comes out.
    QVERIFY(writeFile(table, withCard + mountLine(22, root + "/stick", "exfat")));
    QCOMPARE(driveNames(), (QStringList{"/", folder.filePath("card"), folder.filePath("stick")}));
    QCOMPARE(mountTableReads(), before + 2);
    QVERIFY(writeFile(table, mountLine(20, "/", "ext4") + mountLine(22, root + "/stick", "exfat")));
    QCOMPARE(driveNames(), (QStringList{"/", folder.filePath("stick")}));
    QCOMPARE(driveOf(folder.filePath("card/DCIM")), QStringLiteral("/"));
    QCOMPARE(mountTableReads(), before + 3);

    // A table that cannot be read leaves the root, and is looked for again.
    QVERIFY(QFile::remove(table));
    setMountTableFile(table);
    QCOMPARE(driveNames(), QStringList{"/"});
    QVERIFY(writeFile(table, withCard));
    QCOMPARE(driveNames(), (QStringList{"/", folder.filePath("card")}));
}

void TestDrives::testDrivesComeOnTop() {
    QTemporaryDir dir;
    const QString table = QDir(dir.path()).filePath("mountinfo");
    QVERIFY(writeFile(table, mountLine(20, "/", "ext4")));
    setMountTableFile(table);
    const int before = mountTableReads();
    setTestDrive(dir.path(), false);
    const QList<DriveInfo> drives = mountedDrives();
    QCOMPARE(drives.size(), 2);
    QCOMPARE(drives[1].name, dir.path());
    QVERIFY(!drives[1].ready);
    clearTestDrives();
    QCOMPARE(driveNames(), QStringList{"/"});
    // Test drives are not in the table: adding and removing them reads nothing again.
    QCOMPARE(mountTableReads(), before + 1);
}

void TestDrives::theProcessTableListsTheRoot() {
    const QStringList names = driveNames();
    QVERIFY(names.contains(QStringLiteral("/")));
    for (const QString& name : names)
        QVERIFY2(!name.startsWith(QLatin1String("/proc")) && !name.startsWith(QLatin1String("/sys")) &&
                     !name.startsWith(QLatin1String("/dev")),
                 qPrintable(name));
}

QTEST_GUILESS_MAIN(TestDrives)
#include "tst_drives.moc"
