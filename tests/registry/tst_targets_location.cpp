// Where the targets live: beside the program when its folder (or the file there) can be written, in the
// user's configuration folder otherwise, starting there from a copy of the file beside the program.

#include "main_window/targets_words.h"
#include "registry/target_table.h"
#include "registry/targets_file.h"
#include "registry/targets_location.h"
#include "support/scratch_fs.h"
#include "support/test_files.h"
#include "table_text.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/mount.h>

namespace {

const QByteArray catsLine = "\"Cats\",\"/pics/cats\"" + QByteArray(",\"\",").repeated(24) + "\r\n";

// A program folder that nobody can write, root included: a small tmpfs of its own, given its files and then
// remounted read-only (permission bits would stop no one in CI, which runs as root).
class ReadOnlyProgramFolder {
public:
    enum class TargetsFile { ReadOnly, Writable };

    /// With TargetsFile::Writable, the targets file is a writable file of another file system mounted over
    /// the one in the folder: the folder still refuses every new file.
    explicit ReadOnlyProgramFolder(const QByteArray& targets = QByteArray(), TargetsFile file = TargetsFile::ReadOnly) {
        if (!m_fs.isMounted()) {
            m_reason = m_fs.reason();
            return;
        }
        if (!targets.isNull() && !writeFile(targetsFilePath(m_fs.path()), targets)) {
            m_reason = "could not write the targets file";
            return;
        }
        if (::mount(nullptr, QFile::encodeName(m_fs.path()).constData(), nullptr,
                    MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0) {
            m_reason = "cannot remount the tmpfs read-only: " + QByteArray(std::strerror(errno));
            return;
        }
        if (file == TargetsFile::Writable) {
            const QString writable = m_writableFolder.filePath(QStringLiteral("targets.ini"));
            if (!writeFile(writable, targets)) {
                m_reason = "could not write the writable targets file";
                return;
            }
            m_bound = QFile::encodeName(targetsFilePath(m_fs.path()));
            if (::mount(QFile::encodeName(writable).constData(), m_bound.constData(), nullptr, MS_BIND, nullptr) != 0) {
                m_reason = "cannot bind-mount a writable targets file: " + QByteArray(std::strerror(errno));
                m_bound.clear();
                return;
            }
        }
        m_valid = true;
    }
    ~ReadOnlyProgramFolder() {
        if (!m_bound.isEmpty())
            ::umount2(m_bound.constData(), MNT_DETACH);
    }
    ReadOnlyProgramFolder(const ReadOnlyProgramFolder&) = delete;
    ReadOnlyProgramFolder& operator=(const ReadOnlyProgramFolder&) = delete;
    bool isValid() const { return m_valid; }
    const char* reason() const { return m_reason.constData(); }
    QString path() const { return m_fs.path(); }

private:
    ScratchFileSystem m_fs;
    QTemporaryDir m_writableFolder;
    QByteArray m_bound;
    bool m_valid = false;
    QByteArray m_reason;
};

} // namespace

class TestTargetsLocation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void writableProgramFolderKeepsTheFileBesideTheProgram_data();
    void writableProgramFolderKeepsTheFileBesideTheProgram();
    void installedProgramKeepsItsTargetsPerUser_data();
    void installedProgramKeepsItsTargetsPerUser();
    void readOnlyProgramFolderStartsFromACopyAndSavesPerUser();
    void readOnlyProgramFolderWithoutAFileCopiesNothing();
    void existingPerUserFileIsNeverReplacedByTheCopy();
    void failedCopyStillLoadsTheFileBesideTheProgram();
    void writableFileInAReadOnlyFolderIsCopiedNotSavedTo();
    void failedSaveNamesTheFileOnceWithTheReason_data();
    void failedSaveNamesTheFileOnceWithTheReason();

private:
    // Each case gets a home of its own, so the per-user file is never the real user's.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<EnvironmentOverride> m_homeOverride;
};

void TestTargetsLocation::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
}

void TestTargetsLocation::init() {
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    m_homeOverride = std::make_unique<EnvironmentOverride>("HOME", QFile::encodeName(m_home->path()));
    QVERIFY(perUserTargetsFilePath().startsWith(m_home->path() + u'/'));
    QVERIFY(perUserTargetsFilePath().endsWith(QStringLiteral("/pictosort/targets.ini")));
}

void TestTargetsLocation::cleanup() {
    m_homeOverride.reset();
    m_home.reset();
}

void TestTargetsLocation::writableProgramFolderKeepsTheFileBesideTheProgram_data() {
    QTest::addColumn<bool>("withFile");
    QTest::newRow("no targets file yet") << false;
    QTest::newRow("a targets file") << true;
}

void TestTargetsLocation::writableProgramFolderKeepsTheFileBesideTheProgram() {
    QFETCH(bool, withFile);
    QTemporaryDir program;
    const QString beside = targetsFilePath(program.path());
    if (withFile)
        QVERIFY(writeFile(beside, catsLine));

    const TargetsLocation location = locateTargetsFile(program.path());
    QCOMPARE(location.path, beside);
    QCOMPARE(location.loadPath, beside);
    QVERIFY(!location.perUser);
    QCOMPARE(location.copy, TargetsLocation::Copy::None);
    QVERIFY(!QFileInfo::exists(QFileInfo(perUserTargetsFilePath()).absolutePath()));

    TargetTable table;
    QVERIFY(table.append(QStringLiteral("Dogs")));
    QVERIFY(saveTargets(table, location.path).ok);
    QCOMPARE(readAll(beside), formatTargets(table));
}

void TestTargetsLocation::installedProgramKeepsItsTargetsPerUser_data() {
    // A program in PREFIX/bin, a folder anyone running the test can write (root can write /usr/local/bin too).
    QTest::addColumn<bool>("installed"); // PREFIX/share/pictosort is there
    QTest::addColumn<bool>("withFile");  // a targets file beside the program, as an earlier run as root left it
    QTest::newRow("installed") << true << false;
    QTest::newRow("installed, a file beside it") << true << true;
    QTest::newRow("a portable copy") << false << false;
    QTest::newRow("a portable copy with its file") << false << true;
}

void TestTargetsLocation::installedProgramKeepsItsTargetsPerUser() {
    QFETCH(bool, installed);
    QFETCH(bool, withFile);
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    // Another program's share folder beside it makes no install.
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("share/applications")));
    if (installed)
        QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("share/pictosort")));
    const QString program = prefix.filePath(QStringLiteral("bin"));
    const QString beside = targetsFilePath(program);
    if (withFile)
        QVERIFY(writeFile(beside, catsLine));

    const TargetsLocation location = locateTargetsFile(program);
    QCOMPARE(location.perUser, installed);
    QCOMPARE(location.path, installed ? perUserTargetsFilePath() : beside);
    QCOMPARE(location.loadPath, location.path);
    QCOMPARE(location.copy, installed && withFile ? TargetsLocation::Copy::Copied : TargetsLocation::Copy::None);

    TargetTable table;
    loadTargets(table, location.loadPath);
    QCOMPARE(names(table), withFile ? QStringList{QStringLiteral("Cats")} : QStringList());
    QVERIFY(table.append(QStringLiteral("Dogs")));
    const SaveResult saved = saveTargets(table, location);
    QVERIFY2(saved.ok, qPrintable(saved.error));
    QCOMPARE(readAll(location.path), formatTargets(table));
    // Installed, the program's folder is left as it was: no new file, the one there unchanged.
    if (installed) {
        QCOMPARE(QFileInfo::exists(beside), withFile);
        if (withFile)
            QCOMPARE(readAll(beside), catsLine);
    }
}

void TestTargetsLocation::readOnlyProgramFolderStartsFromACopyAndSavesPerUser() {
    ReadOnlyProgramFolder program(catsLine);
    if (!program.isValid())
        QSKIP(program.reason());
    const QString beside = targetsFilePath(program.path());

    const TargetsLocation first = locateTargetsFile(program.path());
    QVERIFY(first.perUser);
    QCOMPARE(first.path, perUserTargetsFilePath());
    QCOMPARE(first.loadPath, first.path);
    QCOMPARE(first.copy, TargetsLocation::Copy::Copied);
    QCOMPARE(first.copyReason, QString());
    QCOMPARE(readAll(first.path), catsLine);

    QVERIFY(targetsFileInUseText(first).contains(QDir::toNativeSeparators(first.path)));

    TargetTable table;
    loadTargets(table, first.loadPath);
    QCOMPARE(names(table), QStringList{QStringLiteral("Cats")});
    QVERIFY(table.append(QStringLiteral("Dogs")));
    QVERIFY(table.setSlot(1, QStringLiteral("/pics/dogs")));
    const SaveResult saved = saveTargets(table, first);
    QVERIFY2(saved.ok, qPrintable(saved.error));
    QCOMPARE(readAll(beside), catsLine);

    // The next start finds the per-user file and loads what was saved, not the file beside the program.
    const TargetsLocation second = locateTargetsFile(program.path());
    QCOMPARE(second.path, first.path);
    QCOMPARE(second.copy, TargetsLocation::Copy::None);
    TargetTable reloaded;
    loadTargets(reloaded, second.loadPath);
    QCOMPARE(names(reloaded), (QStringList{QStringLiteral("Cats"), QStringLiteral("Dogs")}));
    QCOMPARE(slotTexts(reloaded),
             slotsStartingWith({QStringLiteral("\"/pics/cats\""), QStringLiteral("\"/pics/dogs\"")}));
}

void TestTargetsLocation::readOnlyProgramFolderWithoutAFileCopiesNothing() {
    ReadOnlyProgramFolder program;
    if (!program.isValid())
        QSKIP(program.reason());

    const TargetsLocation location = locateTargetsFile(program.path());
    QVERIFY(location.perUser);
    QCOMPARE(location.path, perUserTargetsFilePath());
    QCOMPARE(location.loadPath, location.path);
    QCOMPARE(location.copy, TargetsLocation::Copy::None);
    const QString folder = QFileInfo(location.path).absolutePath();
    QVERIFY(!QFileInfo::exists(folder));

    // The first save makes the per-user file, and its folder, private to the user as XDG asks.
    TargetTable table;
    QVERIFY(table.append(QStringLiteral("Dogs")));
    const SaveResult saved = saveTargets(table, location);
    QVERIFY2(saved.ok, qPrintable(saved.error));
    QCOMPARE(readAll(location.path), formatTargets(table));
    QCOMPARE(QFileInfo(folder).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             QFile::Permissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // Removed while the program runs, the folder comes back with the next save.
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(saveTargets(table, location).ok);
    QCOMPARE(readAll(location.path), formatTargets(table));
}

void TestTargetsLocation::existingPerUserFileIsNeverReplacedByTheCopy() {
    ReadOnlyProgramFolder program(catsLine);
    if (!program.isValid())
        QSKIP(program.reason());
    const QString perUser = perUserTargetsFilePath();
    QVERIFY(QDir().mkpath(QFileInfo(perUser).absolutePath()));
    // Even an empty per-user file is the user's: an emptied table saved is still a choice.
    QVERIFY(writeFile(perUser, QByteArray()));

    const TargetsLocation location = locateTargetsFile(program.path());
    QCOMPARE(location.path, perUser);
    QCOMPARE(location.loadPath, perUser);
    QCOMPARE(location.copy, TargetsLocation::Copy::None);
    QCOMPARE(readAll(perUser), QByteArray());
}

void TestTargetsLocation::failedCopyStillLoadsTheFileBesideTheProgram() {
    ReadOnlyProgramFolder program(catsLine);
    if (!program.isValid())
        QSKIP(program.reason());
    // The configuration folder cannot be made: a file stands where its parent should be.
    const QString perUser = perUserTargetsFilePath();
    const QString config = QFileInfo(QFileInfo(perUser).absolutePath()).absolutePath();
    QVERIFY(config.startsWith(m_home->path() + u'/'));
    QVERIFY(QDir().mkpath(QFileInfo(config).absolutePath()));
    QVERIFY(writeFile(config));

    const TargetsLocation location = locateTargetsFile(program.path());
    QVERIFY(location.perUser);
    QCOMPARE(location.path, perUser);
    QCOMPARE(location.copy, TargetsLocation::Copy::Failed);
    QCOMPARE(targetsCopyFailureText(location), QDir::toNativeSeparators(QFileInfo(perUser).absolutePath()) +
                                                   QStringLiteral(": ") +
                                                   QString::fromLocal8Bit(std::strerror(ENOTDIR)));
    QCOMPARE(location.loadPath, targetsFilePath(program.path()));
    TargetTable table;
    loadTargets(table, location.loadPath);
    QCOMPARE(names(table), QStringList{QStringLiteral("Cats")});
}

void TestTargetsLocation::writableFileInAReadOnlyFolderIsCopiedNotSavedTo() {
    // A save replaces the file by a new one made beside it, which such a folder refuses: saving there would
    // fail every time, so the per-user file is used and starts from the file's targets.
    ReadOnlyProgramFolder program(catsLine, ReadOnlyProgramFolder::TargetsFile::Writable);
    if (!program.isValid())
        QSKIP(program.reason());
    const QString beside = targetsFilePath(program.path());
    QVERIFY(QFileInfo(beside).isWritable());
    QVERIFY(!QFileInfo(program.path()).isWritable());

    const TargetsLocation location = locateTargetsFile(program.path());
    QVERIFY(location.perUser);
    QCOMPARE(location.copy, TargetsLocation::Copy::Copied);
    QCOMPARE(readAll(location.path), catsLine);
    TargetTable table;
    loadTargets(table, location.loadPath);
    QVERIFY(table.append(QStringLiteral("Dogs")));
    const SaveResult saved = saveTargets(table, location);
    QVERIFY2(saved.ok, qPrintable(saved.error));
    QCOMPARE(readAll(beside), catsLine);
}

void TestTargetsLocation::failedSaveNamesTheFileOnceWithTheReason_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("reason"); // errno
    // Qt words this one itself, with the path inside: "Existing file PATH is not writable".
    QTest::newRow("existing file on a read-only disk") << "read-only" << EROFS;
    QTest::newRow("a folder where the file should be") << "folder" << EISDIR;
    QTest::newRow("per-user folder under a file") << "per-user" << ENOTDIR;
}

void TestTargetsLocation::failedSaveNamesTheFileOnceWithTheReason() {
    QFETCH(QString, where);
    QFETCH(int, reason);
    ReadOnlyProgramFolder readOnly(catsLine);
    QTemporaryDir writable;
    TargetsLocation location;
    if (where == QStringLiteral("read-only")) {
        if (!readOnly.isValid())
            QSKIP(readOnly.reason());
        location.path = targetsFilePath(readOnly.path());
    } else if (where == QStringLiteral("folder")) {
        location = locateTargetsFile(writable.path());
        QVERIFY(QDir().mkpath(location.path));
    } else {
        if (!readOnly.isValid())
            QSKIP(readOnly.reason());
        location = locateTargetsFile(readOnly.path());
        QVERIFY(location.perUser);
        // The copy is gone and a file stands where the per-user folder should be.
        const QString folder = QFileInfo(location.path).absolutePath();
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(writeFile(folder));
    }

    TargetTable table;
    QVERIFY(table.append(QStringLiteral("Dogs")));
    const TargetsSaveResult saved = saveTargets(table, location);
    QVERIFY(!saved.ok);
    const QString message = targetsSaveFailureMessage(location.path, saved);
    QCOMPARE(message, QStringLiteral("Could not save the targets to ") + QDir::toNativeSeparators(location.path) +
                          QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(reason)));
    if (where == QStringLiteral("read-only"))
        QCOMPARE(readAll(location.path), catsLine);
}

QTEST_GUILESS_MAIN(TestTargetsLocation)
#include "tst_targets_location.moc"
