// The targets file: what a file's bytes load as, the exact bytes a table is saved as, and that no load and
// no failed save ever damages the file that is there.

#include "registry/target_table.h"
#include "registry/targets_file.h"
#include "support/test_files.h"
#include "table_text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The writer's line for the given name/folder pairs, all later names empty and folders unset.
QByteArray lineFor(const QList<QPair<QByteArray, QByteArray>>& targets) {
    QByteArray line;
    for (int n = 0; n < MaxTargets; ++n) {
        if (n > 0)
            line += ',';
        if (n < targets.size())
            line += '"' + targets[n].first + "\",\"" + targets[n].second + '"';
        else
            line += "\"\",";
    }
    return line + "\r\n";
}

// A table of 25 targets "N1".."N25" with folders "/f1".."/f25".
void fillFull(TargetTable& table) {
    for (int n = 1; n <= MaxTargets; ++n) {
        QVERIFY(table.append(QStringLiteral("N") + QString::number(n)));
        QVERIFY(table.setSlot(n - 1, QStringLiteral("/f") + QString::number(n)));
    }
}

// Loads the bytes through a real file, and checks that loading left the file exactly as it was.
void loadBytes(TargetTable& table, const QByteArray& bytes) {
    QTemporaryDir dir;
    const QString path = targetsFilePath(dir.path());
    QVERIFY(writeFile(path, bytes));
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    loadTargets(table, path);
    QCOMPARE(readAll(path), bytes);
    QCOMPARE(QFileInfo(path).lastModified(), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("targets.ini")});
}

// A tmpfs of a few pages mounted by the test, so that it can fill a disk or make one read-only; gone when
// the object is.
class SmallFileSystem {
public:
    SmallFileSystem() {
        if (!m_dir.isValid()) {
            m_why = QStringLiteral("no temporary folder");
            return;
        }
        if (geteuid() != 0) {
            m_why = QStringLiteral("mounting a tmpfs needs root");
            return;
        }
        QProcess mount;
        mount.start(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), QStringLiteral("size=64k"),
                     QStringLiteral("pictosort-test"), m_dir.path()});
        if (!mount.waitForFinished() || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0) {
            m_why = QStringLiteral("mount -t tmpfs failed: ") + QString::fromLocal8Bit(mount.readAllStandardError()) +
                    mount.errorString();
            return;
        }
        m_mounted = true;
    }
    ~SmallFileSystem() {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_dir.path()});
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return m_mounted; }
    QString whyNot() const { return m_why; }
    QString path() const { return m_dir.path(); }
    bool remountReadOnly() const {
        return QProcess::execute(QStringLiteral("mount"),
                                 {QStringLiteral("-o"), QStringLiteral("remount,ro"), m_dir.path()}) == 0;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};

} // namespace

class TestTargetsFile : public QObject {
    Q_OBJECT
private slots:
    void pathBesideTheProgram_data();
    void pathBesideTheProgram();
    void load_data();
    void load();
    void save_data();
    void save();
    void roundTrips_data();
    void roundTrips();
    void nameWithQuoteDoesNotReadBack();
    void shortFileIsLoadedAndLeftAlone();
    void fieldsAfterTheFiftiethAreIgnored();
    void noFileLoadsNothingAndCreatesNothing();
    void zeroLengthFileLoadsNothing();
    void notARegularFileLoadsNothing();
    void badInputNeitherCrashesNorHangs_data();
    void badInputNeitherCrashesNorHangs();
    void saveCreatesTheFile();
    void saveWhereNoFileCanBe_data();
    void saveWhereNoFileCanBe();
    void saveOnFullDiskKeepsTheOldFile();
    void saveOnReadOnlyDiskKeepsTheOldFile();
};

void TestTargetsFile::pathBesideTheProgram_data() {
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("path");
    QTest::newRow("folder") << "/opt/pictosort"
                            << "/opt/pictosort/targets.ini";
    QTest::newRow("root folder") << "/"
                                 << "/targets.ini";
}

void TestTargetsFile::pathBesideTheProgram() {
    QFETCH(QString, programFolder);
    QFETCH(QString, path);
    QCOMPARE(targetsFilePath(programFolder), path);
}

void TestTargetsFile::load_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("folders"); // "-" unset, otherwise the text between quotes; the rest unset

    QTest::newRow("the writer's line") << lineFor({{"Cats", "/pics/cats"}}) << QStringList{"Cats"}
                                       << QStringList{"\"/pics/cats\""};
    QTest::newRow("two targets") << lineFor({{"Cats", "/pics/cats"}, {"Dogs", "/pics/dogs"}})
                                 << QStringList{"Cats", "Dogs"} << QStringList{"\"/pics/cats\"", "\"/pics/dogs\""};
    QTest::newRow("empty and unset folders") << QByteArray("\"A\",\"\",\"B\",,\"C\",\"/c\"")
                                             << QStringList{"A", "B", "C"} << QStringList{"\"\"", "-", "\"/c\""};
    QTest::newRow("leading spaces") << QByteArray("  \"A\",   \"/a\",  B") << QStringList{"A", "B"}
                                    << QStringList{"\"/a\""};
    QTest::newRow("text after the closing quote")
        << QByteArray("\"A\" junk \"more\",\"/a\"x\r\n\"B\"") << QStringList{"A", "B"} << QStringList{"\"/a\""};
    QTest::newRow("line ends as separators")
        << QByteArray("\"A\"\r\n\"/a\"\n\"B\"\r\"/b\"\r\n") << QStringList{"A", "B"} << QStringList{"\"/a\"", "\"/b\""};
    QTest::newRow("comma before a line end")
        << QByteArray("\"A\",\r\n\"B\",\"/b\"") << QStringList{"A", "B"} << QStringList{"-", "\"/b\""};
    QTest::newRow("separators inside quotes")
        << QByteArray("\"A, b\",\"/c\r\nd\"") << QStringList{"A, b"} << QStringList{"\"/c\r\nd\""};
    QTest::newRow("unquoted fields") << QByteArray("Cats  ,  /pics/my cats  ,Dogs,/dogs\r\n")
                                     << QStringList{"Cats", "Dogs"} << QStringList{"\"/pics/my cats\"", "\"/dogs\""};
    QTest::newRow("unquoted blank field is unset")
        << QByteArray("\"A\",   ,\"B\",  \r\n") << QStringList{"A", "B"} << QStringList{"-", "-"};
    QTest::newRow("missing closing quote")
        << QByteArray("\"A\",\"/pics, cats\r\n") << QStringList{"A"} << QStringList{"\"/pics, cats\r\n\""};
    QTest::newRow("UTF-8") << QByteArray("\"Katzen \xC3\xA4\xC3\xB6\xC3\xBC \xE7\x8C\xAB\",\"/bilder/\xC3\xA4\"")
                           << QStringList{QString::fromUtf8("Katzen äöü 猫")}
                           << QStringList{QString::fromUtf8("\"/bilder/ä\"")};
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF\"A\",\"/a\"") << QStringList{"A"}
                                     << QStringList{"\"/a\""};

    // An empty name before a non-empty one keeps each name with its own folder.
    QTest::newRow("gap after an empty name")
        << lineFor({{"", "/a"}, {"B", "/b"}}) << QStringList{"", "B"} << QStringList{"\"/a\"", "\"/b\""};
    QTest::newRow("gap after an unset name") << QByteArray(",\"/a\",,\"/b\",\"C\",\"/c\"") << QStringList{"", "", "C"}
                                             << QStringList{"\"/a\"", "\"/b\"", "\"/c\""};
    QTest::newRow("empty names at the end are not placed")
        << lineFor({{"A", "/a"}, {"", "/b"}, {"", ""}}) << QStringList{"A"} << QStringList{"\"/a\"", "\"/b\"", "\"\""};
}

void TestTargetsFile::load() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, names);
    QFETCH(QStringList, folders);
    TargetTable table;
    loadBytes(table, bytes);
    QCOMPARE(::names(table), names);
    QCOMPARE(slotTexts(table), slotsStartingWith(folders));
    QCOMPARE(table.selected(), -1);
}

void TestTargetsFile::save_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("folders"); // as in load
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty table") << QStringList{} << QStringList{}
                                 << ("\"\"," + QByteArray(",\"\",").repeated(24) + "\r\n");
    QTest::newRow("one target") << QStringList{"Cats"} << QStringList{"\"/pics/cats\""}
                                << ("\"Cats\",\"/pics/cats\"" + QByteArray(",\"\",").repeated(24) + "\r\n");
    QTest::newRow("empty folder is quoted")
        << QStringList{"A"} << QStringList{"\"\""} << ("\"A\",\"\"" + QByteArray(",\"\",").repeated(24) + "\r\n");
    QTest::newRow("folders beyond the names")
        << QStringList{"A", ""} << QStringList{"-", "\"\"", "-", "\"/d\""}
        << ("\"A\",,\"\",\"\",\"\",,\"\",\"/d\"" + QByteArray(",\"\",").repeated(21) + "\r\n");
    QStringList all, allSlots;
    QByteArray allLine;
    for (int n = 1; n <= MaxTargets; ++n) {
        all << QStringLiteral("N") + QString::number(n);
        allSlots << QStringLiteral("\"/f") + QString::number(n) + u'"';
        allLine += (n > 1 ? "," : "") + ("\"N" + QByteArray::number(n) + "\",\"/f" + QByteArray::number(n) + '"');
    }
    QTest::newRow("full table") << all << allSlots << (allLine + "\r\n");
    QTest::newRow("UTF-8, commas and a quote unchanged")
        << QStringList{QString::fromUtf8("K\u00e4tzchen, \"klein\"")} << QStringList{QString::fromUtf8("\"/b/\u732b\"")}
        << ("\"K\xC3\xA4tzchen, \"klein\"\",\"/b/\xE7\x8C\xAB\"" + QByteArray(",\"\",").repeated(24) + "\r\n");
}

void TestTargetsFile::save() {
    QFETCH(QStringList, names);
    QFETCH(QStringList, folders);
    QFETCH(QByteArray, bytes);
    TargetTable table;
    for (const QString& name : names)
        QVERIFY(table.append(name));
    for (int k = 0; k < folders.size(); ++k)
        if (folders[k] != QStringLiteral("-"))
            QVERIFY(table.setSlot(k, folders[k].mid(1, folders[k].size() - 2)));

    QTemporaryDir dir;
    const QString path = targetsFilePath(dir.path());
    QVERIFY(writeFile(path, QByteArray(1000, 'x'))); // a longer old file is replaced as a whole
    const SaveResult result = saveTargets(table, path);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(readAll(path), bytes);
    QCOMPARE(formatTargets(table), bytes);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("targets.ini")});
}

void TestTargetsFile::roundTrips_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("folders");
    QTest::newRow("two targets") << QStringList{"Cats", "Dogs"} << QStringList{"\"/pics/cats\"", "\"/pics/dogs\""};
    QTest::newRow("unset and empty folders") << QStringList{"A", "B", "C"} << QStringList{"-", "\"\"", "\"/c\""};
    QTest::newRow("empty name in the middle") << QStringList{"A", "", "C"} << QStringList{"\"/a\"", "\"/b\"", "\"/c\""};
    QTest::newRow("folders beyond the names") << QStringList{"A"} << QStringList{"\"/a\"", "-", "\"/c\"", "\"\""};
    QTest::newRow("spaces and separators")
        << QStringList{"  spaced  ", "a,b"} << QStringList{"\"  /x y  \"", "\"/c\r\nd\""};
    QStringList all, allSlots;
    for (int n = 1; n <= MaxTargets; ++n) {
        all << QStringLiteral("N") + QString::number(n);
        allSlots << QStringLiteral("\"/f") + QString::number(n) + u'"';
    }
    QTest::newRow("full table") << all << allSlots;
}

void TestTargetsFile::roundTrips() {
    QFETCH(QStringList, names);
    QFETCH(QStringList, folders);
    TargetTable table;
    for (const QString& name : names)
        QVERIFY(table.append(name));
    for (int k = 0; k < folders.size(); ++k)
        if (folders[k] != QStringLiteral("-"))
            QVERIFY(table.setSlot(k, folders[k].mid(1, folders[k].size() - 2)));

    QTemporaryDir dir;
    const QString path = targetsFilePath(dir.path());
    QVERIFY(saveTargets(table, path).ok);
    const QByteArray saved = readAll(path);
    TargetTable loaded;
    loadTargets(loaded, path);
    QCOMPARE(::names(loaded), names);
    QCOMPARE(slotTexts(loaded), slotsStartingWith(folders));
    QVERIFY(saveTargets(loaded, path).ok);
    QCOMPARE(readAll(path), saved);
}

void TestTargetsFile::nameWithQuoteDoesNotReadBack() {
    // The format has no escape; the dialogs keep quotes out of names for this reason.
    TargetTable table;
    QVERIFY(table.append(QStringLiteral("Say \"hi\" now")));
    QVERIFY(table.setSlot(0, QStringLiteral("/a")));
    QTemporaryDir dir;
    const QString path = targetsFilePath(dir.path());
    QVERIFY(saveTargets(table, path).ok);
    TargetTable loaded;
    loadTargets(loaded, path);
    QCOMPARE(::names(loaded), QStringList{QStringLiteral("Say ")});
    QCOMPARE(loaded.slot(0), FolderSlot(QStringLiteral("/a")));
}

void TestTargetsFile::shortFileIsLoadedAndLeftAlone() {
    TargetTable full;
    fillFull(full);
    QByteArray bytes = formatTargets(full);
    // Cut after the 49th field: the last name stands, its folder is missing.
    bytes.truncate(bytes.lastIndexOf(','));
    QVERIFY(bytes.endsWith("\"N25\""));

    TargetTable table;
    loadBytes(table, bytes);
    QCOMPARE(names(table), names(full));
    QStringList expected = slotTexts(full);
    expected.last() = QStringLiteral("-");
    QCOMPARE(slotTexts(table), expected);
    QCOMPARE(parseTargets(bytes).fieldCount, 49);

    TargetTable few;
    loadBytes(few, "\"A\",\"/a\",\"B\",\"/b\",\"C\"");
    QCOMPARE(names(few), QStringList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    QCOMPARE(slotTexts(few), slotsStartingWith({QStringLiteral("\"/a\""), QStringLiteral("\"/b\"")}));
}

void TestTargetsFile::fieldsAfterTheFiftiethAreIgnored() {
    TargetTable full;
    fillFull(full);
    QByteArray line = formatTargets(full);
    line.chop(2);
    TargetTable table;
    loadBytes(table, line + ",\"Extra\",\"/extra\"\r\n\"More\",\"/more\"\r\n");
    QCOMPARE(names(table), names(full));
    QCOMPARE(slotTexts(table), slotTexts(full));

    TargetTable onLines;
    loadBytes(onLines, formatTargets(full) + formatTargets(TargetTable()) + "\"X\"");
    QCOMPARE(names(onLines), names(full));
    QCOMPARE(slotTexts(onLines), slotTexts(full));
}

void TestTargetsFile::noFileLoadsNothingAndCreatesNothing() {
    QTemporaryDir dir;
    const QString path = targetsFilePath(dir.path());
    TargetTable table;
    loadTargets(table, path);
    QCOMPARE(table.count(), 0);
    QCOMPARE(slotTexts(table), slotsStartingWith({}));
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

void TestTargetsFile::zeroLengthFileLoadsNothing() {
    TargetTable table;
    loadBytes(table, QByteArray());
    QCOMPARE(table.count(), 0);
    QCOMPARE(slotTexts(table), slotsStartingWith({}));
}

void TestTargetsFile::notARegularFileLoadsNothing() {
    QTemporaryDir dir;
    const QString path = targetsFilePath(dir.path());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("targets.ini")));
    TargetTable table;
    loadTargets(table, path);
    QCOMPARE(table.count(), 0);

    // A pipe of that name would block a reader until someone writes to it.
    QVERIFY(QDir(dir.path()).rmdir(QStringLiteral("targets.ini")));
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    loadTargets(table, path);
    QCOMPARE(table.count(), 0);
}

void TestTargetsFile::badInputNeitherCrashesNorHangs_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("fieldCount");
    QTest::addColumn<QStringList>("firstNames"); // the names the file starts with, where they are known

    QRandomGenerator random(20240611);
    QByteArray garbage(64 * 1024, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32*>(garbage.data()), garbage.size() / 4);
    QTest::newRow("binary garbage") << garbage << -1 << QStringList{};
    QByteArray big(10 * 1024 * 1024, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32*>(big.data()), big.size() / 4);
    QTest::newRow("10 MB of garbage") << big << -1 << QStringList{};
    QTest::newRow("10 MB of commas") << QByteArray(10 * 1024 * 1024, ',') << TargetsFieldCount << QStringList{};
    QTest::newRow("10 MB of spaces") << QByteArray(10 * 1024 * 1024, ' ') << 1 << QStringList{};
    QTest::newRow("10 MB of line ends") << QByteArray("\r\n").repeated(5 * 1024 * 1024) << TargetsFieldCount
                                        << QStringList{};
    QTest::newRow("10 MB of quotes") << QByteArray(10 * 1024 * 1024, '"') << 1 << QStringList{};
    QTest::newRow("10 MB after a closing quote")
        << ("\"A\"" + QByteArray(10 * 1024 * 1024, 'x') + ",\"/a\",\"B\"") << 3 << QStringList{"A", "B"};
    QTest::newRow("10 MB without a closing quote")
        << ("\"A\",\"" + QByteArray(10 * 1024 * 1024, 'x')) << 2 << QStringList{"A"};
    const QByteArray longText(100000, 'n');
    QTest::newRow("fields of 100,000 characters")
        << ('"' + longText + "\",\"" + longText + "\"," + longText + ',' + longText + "   ") << 4
        << QStringList{QString::fromLatin1(longText), QString::fromLatin1(longText)};
    static constexpr char broken[] = "\"A\0B\",\"\xC3\",\"\xFF\xFE\",\x80\x80";
    QTest::newRow("NUL bytes and broken UTF-8")
        << QByteArray(broken, sizeof broken - 1) << 4
        << QStringList{QString::fromUtf8("A\0B", 3), QString::fromUtf8("\xFF\xFE")};
}

void TestTargetsFile::badInputNeitherCrashesNorHangs() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, fieldCount);
    QFETCH(QStringList, firstNames);
    const TargetsRecord record = parseTargets(bytes);
    QVERIFY(record.fieldCount >= 0 && record.fieldCount <= TargetsFieldCount);
    if (fieldCount >= 0)
        QCOMPARE(record.fieldCount, fieldCount);

    TargetTable table;
    loadBytes(table, bytes);
    QVERIFY(table.count() <= MaxTargets);
    if (!firstNames.isEmpty())
        QCOMPARE(names(table), firstNames);
}

void TestTargetsFile::saveCreatesTheFile() {
    QTemporaryDir dir;
    const QString path = targetsFilePath(dir.path());
    TargetTable table;
    QVERIFY(table.append(QStringLiteral("Cats")));
    const SaveResult result = saveTargets(table, path);
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(result.error.isEmpty());
    QCOMPARE(readAll(path), formatTargets(table));
}

void TestTargetsFile::saveWhereNoFileCanBe_data() {
    QTest::addColumn<QString>("within"); // the targets file's folder, below the temporary folder
    QTest::addColumn<bool>("destinationIsFolder");
    QTest::newRow("folder is a regular file") << "file" << false;
    QTest::newRow("folder below a regular file") << "file/program" << false;
    QTest::newRow("destination is a folder") << "program" << true;
}

void TestTargetsFile::saveWhereNoFileCanBe() {
    // Root gets through permission bits, but not through a file where a folder must be, nor a folder where
    // the file must be.
    QFETCH(QString, within);
    QFETCH(bool, destinationIsFolder);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("file")), "old"));
    const QString path = targetsFilePath(dir.filePath(within));
    if (destinationIsFolder)
        QVERIFY(QDir().mkpath(path));
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    TargetTable table;
    QVERIFY(table.append(QStringLiteral("Cats")));
    const SaveResult result = saveTargets(table, path);
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(readAll(dir.filePath(QStringLiteral("file"))), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    if (destinationIsFolder) {
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("targets.ini")});
    }
}

void TestTargetsFile::saveOnFullDiskKeepsTheOldFile() {
    SmallFileSystem disk;
    if (!disk.mounted())
        QSKIP(qPrintable(disk.whyNot()));
    const QString path = targetsFilePath(disk.path());
    TargetTable old;
    QVERIFY(old.append(QStringLiteral("Cats")));
    QVERIFY(old.setSlot(0, QStringLiteral("/pics/cats")));
    QVERIFY(saveTargets(old, path).ok);
    const QByteArray before = readAll(path);

    {
        QFile filler(QDir(disk.path()).filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
    }

    TargetTable table;
    fillFull(table);
    const SaveResult result = saveTargets(table, path);
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(readAll(path), before);
    QCOMPARE(QDir(disk.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({QStringLiteral("filler"), QStringLiteral("targets.ini")}));
}

void TestTargetsFile::saveOnReadOnlyDiskKeepsTheOldFile() {
    SmallFileSystem disk;
    if (!disk.mounted())
        QSKIP(qPrintable(disk.whyNot()));
    const QString path = targetsFilePath(disk.path());
    TargetTable old;
    QVERIFY(old.append(QStringLiteral("Cats")));
    QVERIFY(saveTargets(old, path).ok);
    const QByteArray before = readAll(path);
    if (!disk.remountReadOnly())
        QSKIP("the tmpfs could not be remounted read-only");

    TargetTable table;
    fillFull(table);
    const SaveResult result = saveTargets(table, path);
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(readAll(path), before);
}

QTEST_GUILESS_MAIN(TestTargetsFile)
#include "tst_targets_file.moc"
