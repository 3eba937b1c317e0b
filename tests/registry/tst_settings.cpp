// What the user set comes back at the next start, from the user's configuration folder and never from the
// targets file.

#include "registry/settings.h"
#include "registry/targets_location.h"
#include "support/scratch_fs.h"
#include "support/test_files.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>

#include <memory>

namespace {

// Handed to Settings::pattern() as the value to fall back on when the file holds none. One row
// also stores this very text, so a choice equal to the fallback is covered too.
const QString defaultPattern = QStringLiteral("*.jpg;*bmp;*.ico;*.gif");

// -1: not set at the first start; else the value set.
using Choice = int;

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void restoredAtTheNextStart_data();
    void restoredAtTheNextStart();
    void handEditedValuesThatMeanNothingReadAsTheDefaults();
    void aFileThatCannotBeWrittenStopsNothing();

private:
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<EnvironmentOverride> m_homeOverride;
};

// On Linux, test mode makes QStandardPaths build its folders from the home folder and ignore the
// XDG_* variables. Without it an XDG_CONFIG_HOME in the environment could keep the configuration
// folder outside the home that init() sets up.
void TestSettings::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
}

// Qt Test calls this before each test function and again before each data row, so no row sees a
// file that another one wrote. The path checks come before any Settings object exists: if the
// redirection did not work, the test stops here.
void TestSettings::init() {
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    m_homeOverride = std::make_unique<EnvironmentOverride>("HOME", QFile::encodeName(m_home->path()));
    const QString file = Settings::userFilePath();
    QVERIFY(file.startsWith(m_home->path() + u'/'));
    QVERIFY(file.endsWith(QStringLiteral("/pictosort/pictosort.conf")));
    QVERIFY(file != perUserTargetsFilePath());
}

// The override is dropped before the folder it names is deleted.
void TestSettings::cleanup() {
    m_homeOverride.reset();
    m_home.reset();
}

void TestSettings::restoredAtTheNextStart_data() {
    // A null text or an empty geometry: not set at the first start.
    QTest::addColumn<QString>("lastFolder");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<Choice>("move");
    QTest::addColumn<QByteArray>("geometry");
    QTest::addColumn<Choice>("companions");
    QTest::addColumn<Choice>("enlarge");
    QTest::addColumn<QList<int>>("columns");

    QTest::newRow("nothing set: the defaults")
        << QString() << QString() << -1 << QByteArray() << -1 << -1 << QList<int>();
    // The geometry holds a zero byte, so its length of 6 is given: read as a C string it would end
    // after 4 bytes. The whole array has to come back, zero included.
    QTest::newRow("everything set") << QStringLiteral("/media/card/DCIM") << QStringLiteral("*.cr2;*.jpg") << 1
                                    << QByteArray("\x01\xD9\xD0\xCB\0\x03", 6) << 0 << 1 << QList<int>{598, 572, 104};
    // The pattern's ";" starts a comment in many INI readers, and "," a list in QSettings.
    QTest::newRow("text an INI file must quote")
        << QStringLiteral("/media/Ürlaub, 2024; \"best\"") << QStringLiteral("*.jpg, *.png;\"x\" =y") << 0
        << QByteArray(300, '\xFF') << 1 << 0 << QList<int>{200};
    // An empty text is not null, so setPattern() is called with it, and the next start must return
    // "" and not defaultPattern.
    QTest::newRow("an empty pattern is a choice")
        << QString() << QStringLiteral("") << 0 << QByteArray() << -1 << -1 << QList<int>();
    QTest::newRow("the default pattern") << QString() << defaultPattern << -1 << QByteArray() << -1 << -1
                                         << QList<int>();
}

void TestSettings::restoredAtTheNextStart() {
    QFETCH(QString, lastFolder);
    QFETCH(QString, pattern);
    QFETCH(Choice, move);
    QFETCH(QByteArray, geometry);
    QFETCH(Choice, companions);
    QFETCH(Choice, enlarge);
    QFETCH(QList<int>, columns);

    {
        // The inner block ends the first object before its file is copied, as the first start ends
        // before the second begins.
        Settings first;
        if (!lastFolder.isNull())
            first.setLastFolder(lastFolder);
        if (!pattern.isNull())
            first.setPattern(pattern);
        if (move >= 0)
            first.setTransferOption(move ? TransferOption::Move : TransferOption::Copy);
        if (!geometry.isEmpty())
            first.setWindowGeometry(geometry);
        if (companions >= 0)
            first.setViewToggle(ViewToggle::CompanionsTogether, companions == 1);
        if (enlarge >= 0)
            first.setViewToggle(ViewToggle::EnlargeSmallPictures, enlarge == 1);
        if (!columns.isEmpty())
            first.setSplitterSizes(WindowSplitter::Columns, columns);
        QVERIFY(first.sync());
    }

    // The next start reads the file the first one left. QSettings keeps what it read or wrote of a file for
    // the rest of the process, so the file is read from another home, as a new process would read it.
    const QString written = Settings::userFilePath();
    // Only the settings file: nothing went into the targets file's folder beside it.
    const QStringList files = QDir(QFileInfo(written).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    // No file at all is fine for the row that sets nothing; entryList() of a missing folder is
    // empty as well.
    QVERIFY2(files.isEmpty() || files == QStringList{QStringLiteral("pictosort.conf")}, qPrintable(files.join(u' ')));
    QVERIFY(!QFileInfo::exists(perUserTargetsFilePath()));
    QTemporaryDir nextHome;
    EnvironmentOverride nextHomeOverride("HOME", QFile::encodeName(nextHome.path()));
    const QString read = Settings::userFilePath();
    QVERIFY(read.startsWith(nextHome.path() + u'/'));
    QVERIFY(QDir().mkpath(QFileInfo(read).absolutePath()));
    if (QFileInfo::exists(written))
        QVERIFY(QFile::copy(written, read));
    const Settings second;
    QCOMPARE(second.filePath(), read);
    QCOMPARE(second.lastFolder(), lastFolder.isNull() ? QString() : lastFolder);
    QCOMPARE(second.pattern(defaultPattern), pattern.isNull() ? defaultPattern : pattern);
    // Asking with both fallbacks tells a stored value from a fallback: unset (-1) gives Copy and
    // then Move, a stored 0 gives Copy both times, a stored 1 gives Move both times.
    QCOMPARE(second.transferOption(TransferOption::Copy), move == 1 ? TransferOption::Move : TransferOption::Copy);
    QCOMPARE(second.transferOption(TransferOption::Move), move == 0 ? TransferOption::Copy : TransferOption::Move);
    QCOMPARE(second.windowGeometry(), geometry);
    // The unset toggles differ: CompanionsTogether starts on, so -1 reads as true and a stored 0
    // turns it off, while EnlargeSmallPictures starts off and needs a stored 1.
    QCOMPARE(second.viewToggle(ViewToggle::CompanionsTogether), companions != 0);
    QCOMPARE(second.viewToggle(ViewToggle::EnlargeSmallPictures), enlarge == 1);
    QCOMPARE(second.splitterSizes(WindowSplitter::Columns), columns);
    QCOMPARE(second.splitterSizes(WindowSplitter::Lists), QList<int>());
}

void TestSettings::handEditedValuesThatMeanNothingReadAsTheDefaults() {
    const QString file = Settings::userFilePath();
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    // QSettings reads the unquoted comma in Pattern as a list separator, so no single text comes
    // back. In the splitter sizes one bad entry, the word or the negative number, discards the
    // whole list and not just itself.
    QVERIFY(writeFile(file, "[Browsing]\nPattern=*.jpg,*.png\n"
                            "[Filing]\nTransfer=sideways\nSameName=sometimes\n"
                            "[View]\nCompanionsTogether=maybe\nEnlargeSmallPictures=on\n"
                            "[Window]\nColumns=141, wide, 104\nLists=-3, 5\n"));
    const Settings settings;
    QCOMPARE(settings.pattern(defaultPattern), defaultPattern);
    // Move is passed as the fallback, so getting it back shows that "sideways" was not read as
    // Copy.
    QCOMPARE(settings.transferOption(TransferOption::Move), TransferOption::Move);
    QCOMPARE(settings.sameNameChoice(), SameNameChoice::Replace);
    QVERIFY(settings.viewToggle(ViewToggle::CompanionsTogether));
    QVERIFY(!settings.viewToggle(ViewToggle::EnlargeSmallPictures));
    QCOMPARE(settings.splitterSizes(WindowSplitter::Columns), QList<int>());
    QCOMPARE(settings.splitterSizes(WindowSplitter::Lists), QList<int>());
}

void TestSettings::aFileThatCannotBeWrittenStopsNothing() {
    // A file stands where the configuration folder should be: root cannot write through that.
    const QString config = QFileInfo(QFileInfo(Settings::userFilePath()).absolutePath()).absolutePath();
    // config is the settings path with its last two parts cut off. Just its parent is created,
    // which leaves the name free for the regular file written next.
    QVERIFY(QDir().mkpath(QFileInfo(config).absolutePath()));
    QVERIFY(writeFile(config));

    Settings settings;
    settings.setLastFolder(QStringLiteral("/media/card"));
    QVERIFY(!settings.sync());
    // ENOTDIR is what the system reports when a path passes through a regular file. The value just
    // set still reads back from the object, so the running program goes on with it though nothing
    // was stored.
    QCOMPARE(settings.syncErrorCode(), ENOTDIR);
    QCOMPARE(settings.lastFolder(), QStringLiteral("/media/card"));
    QCOMPARE(readAll(config), QByteArray("x"));
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
