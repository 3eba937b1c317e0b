// Where the targets live: beside the program when its folder (or the file there) can be written, in the
// user's configuration folder otherwise, starting there from a copy of the file beside the program.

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
    explicit ReadOnlyProgramFolder(const QByteArray& targets = QByteArray()) {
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
        m_valid = true;
    }
    bool isValid() const { return m_valid; }
    const char* reason() const { return m_reason.constData(); }
    QString path() const { return m_fs.path(); }

private:
    ScratchFileSystem m_fs;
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
    void readOnlyProgramFolderStartsFromACopyAndSavesPerUser();
    void readOnlyProgramFolderWithoutAFileCopiesNothing();
    void existingPerUserFileIsNeverReplacedByTheCopy();
    void failedCopyStillLoadsTheFileBesideTheProgram();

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
    QCOMPARE(first.copyError, QString());
    QCOMPARE(readAll(first.path), catsLine);

    TargetTable table;
    loadTargets(table, first.loadPath);
    QCOMPARE(names(table), QStringList{QStringLiteral("Cats")});
    QVERIFY(table.append(QStringLiteral("Dogs")));
    QVERIFY(table.setSlot(1, QStringLiteral("/pics/dogs")));
    const SaveResult saved = saveTargets(table, first.path);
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
    QVERIFY(!QFileInfo::exists(location.path));

    // The first save makes the per-user file, and its folder.
    TargetTable table;
    QVERIFY(table.append(QStringLiteral("Dogs")));
    const SaveResult saved = saveTargets(table, location.path);
    QVERIFY2(saved.ok, qPrintable(saved.error));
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
    QVERIFY(!location.copyError.isEmpty());
    QCOMPARE(location.loadPath, targetsFilePath(program.path()));
    TargetTable table;
    loadTargets(table, location.loadPath);
    QCOMPARE(names(table), QStringList{QStringLiteral("Cats")});
}

QTEST_GUILESS_MAIN(TestTargetsLocation)
#include "tst_targets_location.moc"
