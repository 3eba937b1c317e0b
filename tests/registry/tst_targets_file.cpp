// The targets file: what a file's bytes load as, the exact bytes a table is saved as, and that no load and
// no failed save ever damages the file that is there.

#include "filesystem/pending_file.h"
#include "filesystem/posix_io.h"
#include "filesystem/test_hooks.h"
#include "main_window/targets_words.h"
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
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The writer's line for the given name/folder pairs, all later names empty and folders unset.
QByteArray lineFor(const QList<QPair<QByteArray, QByteArray>>& targets) {
    // Built here by hand and not with formatTargets(), so the expected bytes do not come from the
    // code under test. A pair becomes "name","folder" and each position after the pairs "", with
    // nothing behind the comma: 25 positions give 50 fields with 49 commas between them, then the
    // line end.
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
    // Names count from 1 and slots from 0, so N1 goes with slot 0 and N25 with slot 24.
    for (int n = 1; n <= MaxTargets; ++n) {
        QVERIFY(table.append(QStringLiteral("N") + QString::number(n)));
        QVERIFY(table.setSlot(n - 1, QStringLiteral("/f") + QString::number(n)));
    }
}

// The state comes back through a reference because QVERIFY and QCOMPARE need a function that
// returns nothing; loadBytes() wraps this for its callers. The file lives in its own temporary
// folder, which is gone on return.
void loadBytesInto(TargetTable& table, const QByteArray& bytes, TargetsFileState& state) {
    QTemporaryDir dir;
    const QString path = targetsFilePath(dir.path());
    QVERIFY(writeFile(path, bytes));
    // With the time set three days back, even a rewrite with the same bytes would show, as it
    // would give the file a new modification time.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    {
        // setFileTime() works on an open file. The block closes it again before the load, so the
        // loading code meets a file that the test no longer holds.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    state = loadTargets(table, path).state;
    QCOMPARE(readAll(path), bytes);
    QCOMPARE(QFileInfo(path).lastModified(), old);
    // Hidden entries are listed too, so a temporary or lock file that begins with a dot would not
    // go unseen.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("targets.ini")});
}

// Loads the bytes through a real file, and checks that loading left the file exactly as it was.
TargetsFileState loadBytes(TargetTable& table, const QByteArray& bytes) {
    TargetsFileState state = TargetsFileState::Missing;
    loadBytesInto(table, bytes, state);
    return state;
}

// A tmpfs of a few pages mounted by the test, so that it can fill a disk or make one read-only; gone when
// the object is.
class SmallFileSystem {
public:
    // Reports trouble through mounted() and whyNot() and fails no test itself: without root, or
    // without a working mount command, the tests that need the disk skip with that text.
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
        // waitForFinished() also returns false when the command could not be started or takes too
        // long; standard error may then be empty, and errorString() carries the reason.
        if (!mount.waitForFinished() || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0) {
            m_why = QStringLiteral("mount -t tmpfs failed: ") + QString::fromLocal8Bit(mount.readAllStandardError()) +
                    mount.errorString();
            return;
        }
        m_mounted = true;
    }
    // The destructor's body runs before the members are destroyed, so the tmpfs is unmounted first
    // and m_dir then deletes an ordinary folder. Only a mount that this object made is undone.
    ~SmallFileSystem() {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_dir.path()});
    }
    // A copy would unmount the same folder a second time.
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return m_mounted; }
    QString whyNot() const { return m_why; }
    QString path() const { return m_dir.path(); }
    // The files written so far stay readable. Linux refuses the remount while a file there is open
    // for writing.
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

// Folders appear in the data tables as text: - for a slot that is unset, otherwise the path
// between quotes, so "" is a slot set to an empty path. load() and save() use this notation in
// opposite directions. Badly formed input goes through parseTargets() and placeTargets() directly
// as well as through a file.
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
    void unreadFileIsKept_data();
    void unreadFileIsKept();
    void sizeLimit_data();
    void sizeLimit();
    void bytesAsReadAreKept_data();
    void bytesAsReadAreKept();
    void staleSaveTemporaryIsRemoved_data();
    void staleSaveTemporaryIsRemoved();
    void killedSaveLeavesNothingAfterTheNextStart();
    void modifiedSinceLoadOrSave();
    void loadMessages_data();
    void loadMessages();
};

// Lets the enum be a column of test data: addColumn() and QFETCH need a type known to Qt's
// meta-type system, and the macro has to stand at global scope.
Q_DECLARE_METATYPE(TargetsFileState)

void TestTargetsFile::pathBesideTheProgram_data() {
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("path");
    QTest::newRow("folder") << "/opt/pictosort"
                            << "/opt/pictosort/targets.ini";
    // The root folder already ends in a slash; a second one must not be added.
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
    // Two quotes with nothing between them set the folder to an empty path, nothing between two
    // commas leaves it unset. A gets the first kind, B the second.
    QTest::newRow("empty and unset folders") << QByteArray("\"A\",\"\",\"B\",,\"C\",\"/c\"")
                                             << QStringList{"A", "B", "C"} << QStringList{"\"\"", "-", "\"/c\""};
    // Spaces before a quote or before bare text are skipped. The line ends after B, which
    // therefore has no folder.
    QTest::newRow("leading spaces") << QByteArray("  \"A\",   \"/a\",  B") << QStringList{"A", "B"}
                                    << QStringList{"\"/a\""};
    // From the closing quote to the next separator everything is dropped, further quotes included:
    // junk "more" and the x vanish.
    QTest::newRow("text after the closing quote")
        << QByteArray("\"A\" junk \"more\",\"/a\"x\r\n\"B\"") << QStringList{"A", "B"} << QStringList{"\"/a\""};
    // \r\n is one separator, as are a lone \n and a lone \r. Counted as two, the first line end
    // would add an empty field, and /a would be read as a name instead of as A's folder.
    QTest::newRow("line ends as separators")
        << QByteArray("\"A\"\r\n\"/a\"\n\"B\"\r\"/b\"\r\n") << QStringList{"A", "B"} << QStringList{"\"/a\"", "\"/b\""};
    // The comma ends the name and the line end closes an empty field after it, so A's folder is
    // unset and B starts the next pair.
    QTest::newRow("comma before a line end")
        << QByteArray("\"A\",\r\n\"B\",\"/b\"") << QStringList{"A", "B"} << QStringList{"-", "\"/b\""};
    QTest::newRow("separators inside quotes")
        << QByteArray("\"A, b\",\"/c\r\nd\"") << QStringList{"A, b"} << QStringList{"\"/c\r\nd\""};
    // Without quotes the spaces at both ends go, while those inside stay, as in my cats.
    QTest::newRow("unquoted fields") << QByteArray("Cats  ,  /pics/my cats  ,Dogs,/dogs\r\n")
                                     << QStringList{"Cats", "Dogs"} << QStringList{"\"/pics/my cats\"", "\"/dogs\""};
    QTest::newRow("unquoted blank field is unset")
        << QByteArray("\"A\",   ,\"B\",  \r\n") << QStringList{"A", "B"} << QStringList{"-", "-"};
    // With no closing quote the field runs to the end of the input, comma and line end included.
    QTest::newRow("missing closing quote")
        << QByteArray("\"A\",\"/pics, cats\r\n") << QStringList{"A"} << QStringList{"\"/pics, cats\r\n\""};
    QTest::newRow("UTF-8") << QByteArray("\"Katzen \xC3\xA4\xC3\xB6\xC3\xBC \xE7\x8C\xAB\",\"/bilder/\xC3\xA4\"")
                           << QStringList{QString::fromUtf8("Katzen äöü 猫")}
                           << QStringList{QString::fromUtf8("\"/bilder/ä\"")};
    // The mark is skipped before the first field. Left in, it would stand before the quote, and
    // the field would no longer begin with one.
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF\"A\",\"/a\"") << QStringList{"A"}
                                     << QStringList{"\"/a\""};

    // An empty name before a non-empty one keeps each name with its own folder.
    QTest::newRow("gap after an empty name")
        << lineFor({{"", "/a"}, {"B", "/b"}}) << QStringList{"", "B"} << QStringList{"\"/a\"", "\"/b\""};
    QTest::newRow("gap after an unset name") << QByteArray(",\"/a\",,\"/b\",\"C\",\"/c\"") << QStringList{"", "", "C"}
                                             << QStringList{"\"/a\"", "\"/b\"", "\"/c\""};
    // Names are placed up to the last one that is not empty, so the count is 1 here. The folders
    // behind it are still put into their slots, /b into 1 and the empty path into 2.
    QTest::newRow("empty names at the end are not placed")
        << lineFor({{"A", "/a"}, {"", "/b"}, {"", ""}}) << QStringList{"A"} << QStringList{"\"/a\"", "\"/b\"", "\"\""};
}

void TestTargetsFile::load() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, names);
    QFETCH(QStringList, folders);
    TargetTable table;
    loadBytes(table, bytes);
    // The scope operator reaches the helper function, which the fetched variable of the same name
    // hides.
    QCOMPARE(::names(table), names);
    QCOMPARE(slotTexts(table), slotsStartingWith(folders));
    QCOMPARE(table.selected(), -1);
}

void TestTargetsFile::save_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("folders"); // as in load
    QTest::addColumn<QByteArray>("bytes");

    // The first position has no comma before it and the 24 others do, which is why the repeated
    // piece starts with one.
    QTest::newRow("empty table") << QStringList{} << QStringList{}
                                 << ("\"\"," + QByteArray(",\"\",").repeated(24) + "\r\n");
    QTest::newRow("one target") << QStringList{"Cats"} << QStringList{"\"/pics/cats\""}
                                << ("\"Cats\",\"/pics/cats\"" + QByteArray(",\"\",").repeated(24) + "\r\n");
    QTest::newRow("empty folder is quoted")
        << QStringList{"A"} << QStringList{"\"\""} << ("\"A\",\"\"" + QByteArray(",\"\",").repeated(24) + "\r\n");
    // Positions 0 to 3 are written out: "A" without a folder, "" with an empty one, "" without a
    // folder, "" with "/d". The 21 repeats make up the 25, so slots past the last name are saved
    // too.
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
    // Text goes out as UTF-8 bytes, and the comma and quotes inside the name are written as they
    // stand.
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
    // mid() takes the quotes off: from "/d" it leaves /d, and from "" an empty text, which sets
    // the slot to an empty path.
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
    // The writer quotes these texts, so their outer spaces, the comma and the line end survive; in
    // an unquoted field they would not.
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
    // Saving what was loaded must give the same bytes again, so repeated starts and saves do not
    // change the file bit by bit.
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
    // The quote before hi closes the field, and the rest up to the comma is dropped. No comma
    // stands in the name, so the folder field keeps its place.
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
    // fieldCount tells how many fields the bytes held, while the table just shows slot 24 as
    // unset, whether its field was missing or blank.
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
    // The line end goes, so that the extra fields follow the fiftieth on the same line; a further
    // line comes after them.
    line.chop(2);
    TargetTable table;
    loadBytes(table, line + ",\"Extra\",\"/extra\"\r\n\"More\",\"/more\"\r\n");
    QCOMPARE(names(table), names(full));
    QCOMPARE(slotTexts(table), slotTexts(full));

    TargetTable onLines;
    // Here the surplus starts on a new line: a whole record of empty names, then X. Line ends are
    // plain separators, so a second line neither begins a new table nor overwrites the first.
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

    // A fixed seed gives the same garbage on each run, so a failure can be repeated.
    QRandomGenerator random(20240611);
    QByteArray garbage(64 * 1024, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32*>(garbage.data()), garbage.size() / 4);
    // -1 and an empty list mean that just the general limits are checked, as the fields in random
    // bytes are not known beforehand.
    QTest::newRow("binary garbage") << garbage << -1 << QStringList{};
    QByteArray big(10 * 1024 * 1024, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32*>(big.data()), big.size() / 4);
    QTest::newRow("10 MB of garbage") << big << -1 << QStringList{};
    // Reading ends with the fiftieth field, so the other commas are not counted.
    QTest::newRow("10 MB of commas") << QByteArray(10 * 1024 * 1024, ',') << TargetsFieldCount << QStringList{};
    QTest::newRow("10 MB of spaces") << QByteArray(10 * 1024 * 1024, ' ') << 1 << QStringList{};
    QTest::newRow("10 MB of line ends") << QByteArray("\r\n").repeated(5 * 1024 * 1024) << TargetsFieldCount
                                        << QStringList{};
    // The first quote opens, the second closes, and the rest counts as text after the closing
    // quote: one field.
    QTest::newRow("10 MB of quotes") << QByteArray(10 * 1024 * 1024, '"') << 1 << QStringList{};
    QTest::newRow("10 MB after a closing quote")
        << ("\"A\"" + QByteArray(10 * 1024 * 1024, 'x') + ",\"/a\",\"B\"") << 3 << QStringList{"A", "B"};
    QTest::newRow("10 MB without a closing quote")
        << ("\"A\",\"" + QByteArray(10 * 1024 * 1024, 'x')) << 2 << QStringList{"A"};
    // Each field's text is cut at the length a path can have.
    const QByteArray longText(100000, 'n');
    const QString capped = QString(MaxTargetsFieldBytes, u'n');
    // Four fields, two quoted and two bare. Fields 1 and 3 are the names, so both must come out
    // cut to the cap.
    QTest::newRow("fields of 100,000 characters")
        << ('"' + longText + "\",\"" + longText + "\"," + longText + ',' + longText + "   ") << 4
        << QStringList{capped, capped};
    static constexpr char broken[] = "\"A\0B\",\"\xC3\",\"\xFF\xFE\",\x80\x80";
    // The length is passed because the text holds a NUL; minus one leaves out the terminator of
    // the literal.
    QTest::newRow("NUL bytes and broken UTF-8")
        << QByteArray(broken, sizeof broken - 1) << 4
        << QStringList{QString::fromUtf8("A\0B", 3), QString::fromUtf8("\xFF\xFE")};
}

// The bytes are parsed twice. In memory parseTargets() takes any size, so the 10 MB rows do reach
// the parser; through a file they are refused as TooLarge and must leave the table empty. The
// smaller rows are under the file limit, and there both ways have to give the same names.
void TestTargetsFile::badInputNeitherCrashesNorHangs() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, fieldCount);
    QFETCH(QStringList, firstNames);
    const TargetsRecord record = parseTargets(bytes);
    QVERIFY(record.fieldCount >= 0 && record.fieldCount <= TargetsFieldCount);
    if (fieldCount >= 0)
        QCOMPARE(record.fieldCount, fieldCount);

    TargetTable table;
    placeTargets(table, record);
    QVERIFY(table.count() <= MaxTargets);
    if (!firstNames.isEmpty())
        QCOMPARE(names(table), firstNames);
    // The cap counts UTF-8 bytes, not characters: a text with fewer characters can already reach
    // it.
    for (int n = 0; n < table.count(); ++n)
        QVERIFY(table.name(n).toUtf8().size() <= MaxTargetsFieldBytes);

    // Through a file, only one of a targets file's size is read at all.
    TargetTable loaded;
    const TargetsFileState state = loadBytes(loaded, bytes);
    QCOMPARE(state, bytes.size() > MaxTargetsFileSize ? TargetsFileState::TooLarge : TargetsFileState::Loaded);
    if (state == TargetsFileState::TooLarge)
        QCOMPARE(loaded.count(), 0);
    else
        QCOMPARE(names(loaded), names(table));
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
    // mkpath() on the file's own path puts a folder where the file should go.
    if (destinationIsFolder)
        QVERIFY(QDir().mkpath(path));
    // Listing before and after shows that a failed save left no temporary and created no missing
    // folder.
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
        // The destination lies in program, one level below the listing above, so the place beside
        // it is looked at separately.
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
        // Unbuffered, so each write reaches the file system and its result is seen at once. The
        // loop ends at the first write that is short or fails; from there on the tmpfs has no room
        // for another block.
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
    // Whatever the failed save had begun to write must be gone as well.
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
    // The remount comes after the first save, as that one needs a writable disk.
    if (!disk.remountReadOnly())
        QSKIP("the tmpfs could not be remounted read-only");

    TargetTable table;
    fillFull(table);
    const SaveResult result = saveTargets(table, path);
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(readAll(path), before);
}

namespace {
/// The writer's line with the given fields at its start, as they stand, and the writer's own after them
/// (empty names, unset folders).
QByteArray lineOf(const QList<QByteArray>& fields) {
    // Takes the fields with or without their quotes, so a test can expect bytes the writer would
    // not form from a table's text; lineFor() adds the quotes itself.
    QByteArray line;
    for (int i = 0; i < TargetsFieldCount; ++i) {
        if (i > 0)
            line += ',';
        // Even indexes are names and odd ones folders. With two fields given, index 2 becomes ""
        // and index 3 stays empty, and so on up to index 49.
        if (i < fields.size())
            line += fields[i];
        else if (i % 2 == 0)
            line += "\"\"";
    }
    return line + "\r\n";
}

QStringList issueTexts(const QList<TargetsFieldIssue>& issues) {
    QStringList texts;
    for (const TargetsFieldIssue& issue : issues) {
        const char* problem = issue.problem == TargetsFieldProblem::NotUtf8       ? "not UTF-8"
                              : issue.problem == TargetsFieldProblem::DoubleQuote ? "double quote"
                                                                                  : "too long";
        // target counts from 0 in the issue and from 1 in the text, so the first target reads as
        // name 1 or folder 1.
        texts << QStringLiteral("%1 %2: %3")
                     .arg(issue.folder ? QStringLiteral("folder") : QStringLiteral("name"))
                     .arg(issue.target + 1)
                     .arg(QLatin1String(problem));
    }
    return texts;
}
} // namespace

void TestTargetsFile::unreadFileIsKept_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<TargetsFileState>("state");
    QTest::newRow("a folder of that name") << QStringLiteral("folder") << TargetsFileState::Unreadable;
    QTest::newRow("a FIFO of that name") << QStringLiteral("fifo") << TargetsFileState::Unreadable;
    QTest::newRow("a file of 2 MB") << QStringLiteral("large") << TargetsFileState::TooLarge;
    QTest::newRow("a file the user may only write") << QStringLiteral("write-only") << TargetsFileState::Unreadable;
}

void TestTargetsFile::unreadFileIsKept() {
    // The user's 25 targets are in a file that could not be read this time (a network or USB disk that gave
    // an error, a file of another user's): saving the empty table over it would lose them all.
    QFETCH(QString, kind);
    QFETCH(TargetsFileState, state);
    if (kind == QLatin1String("write-only") && ::geteuid() == 0)
        QSKIP("root reads any file; the fault-injection table makes the read fail for root");
    QTemporaryDir dir;
    const QString path = targetsFilePath(dir.path());
    const QByteArray name = QFile::encodeName(path);
    // The record at the start is a good one; the padding alone takes the file past the limit, so
    // its size is the one reason to refuse it.
    QByteArray large = lineFor({{"Cats", "/pics/cats"}});
    large += QByteArray(2 * 1024 * 1024, ' ');
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    else if (kind == QLatin1String("large"))
        QVERIFY(writeFile(path, large));
    else
        QVERIFY(writeFile(path, lineFor({{"Cats", "/pics/cats"}})) && ::chmod(name.constData(), 0200) == 0);
    // lstat() looks at the entry without opening it, which works for the pipe and the write-only
    // file as well. Inode and mode are compared after the refused save: a file replaced by
    // renaming another over it would have a different inode.
    struct stat before;
    QCOMPARE(::lstat(name.constData(), &before), 0);

    TargetTable table;
    const TargetsLoadResult loaded = loadTargets(table, path);
    QCOMPARE(loaded.state, state);
    QVERIFY(loaded.fileKept());
    // The OS's words, but for a file too large and a pipe, where no call failed.
    const bool pipe = kind == QLatin1String("fifo");
    QCOMPARE(loaded.errorText.isEmpty(), state == TargetsFileState::TooLarge || pipe);
    // Set for the pipe alone: with no error text from the system, the message has to get its
    // reason, "Not a regular file", from this.
    QCOMPARE(loaded.notRegularFile, pipe);
    if (pipe)
        QCOMPARE(targetsLoadMessage(loaded, path), QStringLiteral("The targets file ") +
                                                       QDir::toNativeSeparators(path) +
                                                       QStringLiteral(" could not be read: Not a regular file. It "
                                                                      "will not be overwritten."));
    QCOMPARE(table.count(), 0);
    // The table remembers the path it could not read. saveTargets() refuses that path as long as
    // it is remembered, even though a target has been added since.
    QCOMPARE(table.unreadFile(), path);
    QVERIFY(!targetsLoadMessage(loaded, path).isEmpty());

    QVERIFY(table.append(QStringLiteral("Dogs")));
    TargetsSaveResult saved = saveTargets(table, path);
    QVERIFY(!saved.ok);
    QVERIFY(saved.keptUnreadFile);
    QCOMPARE(targetsSaveFailureMessage(path, saved),
             QStringLiteral("Could not save the targets to ") + QDir::toNativeSeparators(path) +
                 QStringLiteral(": The file could not be read when the program started, so it was not replaced"));
    struct stat after;
    QCOMPARE(::lstat(name.constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    if (kind == QLatin1String("large"))
        QVERIFY(readAll(path) == large);
    // Only that file is kept: the targets can be saved elsewhere.
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.ini"));
    QVERIFY(saveTargets(table, elsewhere).ok);

    // The user, asked, chose to replace it.
    saved = saveTargets(table, path, TargetsOverwrite::ReplaceUnreadFile);
    QVERIFY(!saved.keptUnreadFile);
    if (kind == QLatin1String("folder")) {
        QVERIFY(!saved.ok); // a folder is never replaced
        QVERIFY(QFileInfo(path).isDir());
        return;
    }
    QVERIFY2(saved.ok, qPrintable(saved.error));
    // A successful replacement clears the remembered path, so the next save needs no special
    // permission.
    QVERIFY(table.unreadFile().isEmpty());
    QVERIFY(saveTargets(table, path).ok);
    ::chmod(name.constData(), 0644);
    // The chmod before this gives the owner read permission, in case the saved file kept the mode
    // 0200 of the write-only row.
    QCOMPARE(readAll(path), formatTargets(table));
}

void TestTargetsFile::sizeLimit_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<TargetsFileState>("state");
    // The limit is inclusive: a file of exactly MaxTargetsFileSize bytes loads.
    QTest::newRow("1 MB") << MaxTargetsFileSize << TargetsFileState::Loaded;
    QTest::newRow("1 MB and a byte") << MaxTargetsFileSize + 1 << TargetsFileState::TooLarge;
}

void TestTargetsFile::sizeLimit() {
    QFETCH(qint64, size);
    QFETCH(TargetsFileState, state);
    QByteArray bytes = lineFor({{"Cats", "/pics/cats"}});
    // Padded to the exact size with line ends, which add no name after Cats. The count is
    // therefore 1 when the file is loaded and 0 when it is refused.
    bytes += QByteArray(size - bytes.size(), '\n');
    TargetTable table;
    QCOMPARE(loadBytes(table, bytes), state);
    QCOMPARE(table.count(), state == TargetsFileState::Loaded ? 1 : 0);
}

void TestTargetsFile::bytesAsReadAreKept_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QStringList>("issues");

    // 0xE9 followed by a quote is not valid UTF-8 and reads as U+FFFD. Written back from the text,
    // that byte would become three others, so the field's own bytes have to be kept beside the
    // text.
    const QByteArray latinName = "\"Caf\xE9\"";
    const QByteArray latinFolder = "\"/pics/Caf\xE9\"";
    const QByteArray latin = latinName + ',' + latinFolder;
    const QString replaced = QStringLiteral("Caf\uFFFD");
    QTest::newRow("Latin-1 text") << latin << QString() << QStringList{replaced} << lineOf({latinName, latinFolder})
                                  << QStringList{QStringLiteral("name 1: not UTF-8"),
                                                 QStringLiteral("folder 1: not UTF-8")};
    // Kept bytes belong to one field, not to the pair: editing the name gives up the name's bytes
    // and leaves those of the folder.
    QTest::newRow("Latin-1, the name edited: its folder is kept")
        << latin << QStringLiteral("rename") << QStringList{QStringLiteral("Cats")} << lineOf({"\"Cats\"", latinFolder})
        << QStringList{QStringLiteral("name 1: not UTF-8"), QStringLiteral("folder 1: not UTF-8")};
    QTest::newRow("Latin-1, the folder chosen again: its name is kept")
        << latin << QStringLiteral("refolder") << QStringList{replaced} << lineOf({latinName, "\"/pics/cats\""})
        << QStringList{QStringLiteral("name 1: not UTF-8"), QStringLiteral("folder 1: not UTF-8")};
    // Giving a name the text it already shows is no edit and must not replace the bytes.
    QTest::newRow("Latin-1, the name given back unchanged")
        << latin << QStringLiteral("same") << QStringList{replaced} << lineOf({latinName, latinFolder})
        << QStringList{QStringLiteral("name 1: not UTF-8"), QStringLiteral("folder 1: not UTF-8")};
    // The issues speak of target 2, its place at the load; after the removal the same bytes are
    // saved in the first pair.
    QTest::newRow("the target before removed: the bytes move with their target")
        << ("\"A\",\"/a\"," + latin) << QStringLiteral("remove") << QStringList{replaced}
        << lineOf({latinName, latinFolder})
        << QStringList{QStringLiteral("name 2: not UTF-8"), QStringLiteral("folder 2: not UTF-8")};
    // The name shown is cut at the inner quote, but the whole field up to the comma is saved, with
    // hi and now in it.
    QTest::newRow("a hand-edited name with double quotes")
        << QByteArray("\"Say \"hi\" now\",\"/a\"") << QString() << QStringList{QStringLiteral("Say ")}
        << lineOf({"\"Say \"hi\" now\"", "\"/a\""}) << QStringList{QStringLiteral("name 1: double quote")};
    // A quote inside bare text does not end the field. The bytes are kept with their outer spaces,
    // though the name shown is trimmed.
    QTest::newRow("unquoted, with a quote and spaces")
        << QByteArray("Bob \"the\" cat  ,  /b  ") << QString() << QStringList{QStringLiteral("Bob \"the\" cat")}
        << lineOf({"Bob \"the\" cat  ", "  /b  "}) << QStringList{QStringLiteral("name 1: double quote")};
    const QByteArray longName = '"' + QByteArray(5000, 'x') + '"';
    QTest::newRow("a name of 5000 bytes")
        << (longName + ",\"/x\"") << QString() << QStringList{QString(MaxTargetsFieldBytes, u'x')}
        << lineOf({longName, "\"/x\""}) << QStringList{QStringLiteral("name 1: too long")};
    // Each byte that is not UTF-8 reads as U+FFFD, three bytes long: the cap is on the text.
    const QByteArray latinLong = '"' + QByteArray(3000, '\xE9') + '"';
    // 3000 bytes become 3000 characters of three bytes, 9000 in all. The cap of 4096 has room for
    // 1365 of them, 4095 bytes, and no character is cut in half. Both problems are reported for
    // the one field.
    QTest::newRow("a Latin-1 name of 3000 bytes")
        << (latinLong + ",\"/x\"") << QString() << QStringList{QString(MaxTargetsFieldBytes / 3, QChar(0xFFFD))}
        << lineOf({latinLong, "\"/x\""})
        << QStringList{QStringLiteral("name 1: not UTF-8"), QStringLiteral("name 1: too long")};
    // Written back as it stands, an unclosed quote would take every later field with it: the text is
    // written the writer's way.
    QTest::newRow("an unclosed quote") << QByteArray("\"A\",\"/pics, cats") << QString() << QStringList{"A"}
                                       << lineOf({"\"A\"", "\"/pics, cats\""}) << QStringList{};
}

void TestTargetsFile::bytesAsReadAreKept() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, edit);
    QFETCH(QStringList, names);
    QFETCH(QByteArray, saved);
    QFETCH(QStringList, issues);
    QTemporaryDir dir;
    const QString path = targetsFilePath(dir.path());
    QVERIFY(writeFile(path, bytes));
    TargetTable table;
    const TargetsLoadResult loaded = loadTargets(table, path);
    QCOMPARE(loaded.state, TargetsFileState::Loaded);
    QCOMPARE(issueTexts(loaded.fieldIssues), issues);
    // A message appears exactly when there are issues, so a load without any stays silent.
    QCOMPARE(targetsLoadMessage(loaded, path).isEmpty(), issues.isEmpty());
    if (edit == QLatin1String("rename"))
        QVERIFY(table.setName(0, QStringLiteral("Cats")));
    else if (edit == QLatin1String("refolder"))
        QVERIFY(table.setSlot(0, QStringLiteral("/pics/cats")));
    else if (edit == QLatin1String("same"))
        QVERIFY(table.setName(0, table.name(0)));
    else if (edit == QLatin1String("remove"))
        QVERIFY(table.removeAt(0));
    QCOMPARE(::names(table), names);
    QVERIFY(saveTargets(table, path).ok);
    QCOMPARE(readAll(path), saved);
}

void TestTargetsFile::staleSaveTemporaryIsRemoved_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minutesAhead");
    QTest::addColumn<bool>("removed");
    QTest::newRow("left by a crash an hour ago") << QStringLiteral("targets.ini.cHIZkp") << 60 << true;
    // Another copy of the program may be saving this moment.
    QTest::newRow("made a moment ago") << QStringLiteral("targets.ini.cHIZkp") << 0 << false;
    // Names a user gives a copy are not taken for ours.
    QTest::newRow("a user's targets.ini.backup") << QStringLiteral("targets.ini.backup") << 60 << false;
    // These endings have six letters like the temporary's, so the count alone does not settle it:
    // the word in small letters, capitalised or all in capitals is left, while cHIZkp, with
    // capitals in its middle, is taken for a temporary.
    QTest::newRow("a user's targets.ini.Backup") << QStringLiteral("targets.ini.Backup") << 60 << false;
    QTest::newRow("a user's targets.ini.BACKUP") << QStringLiteral("targets.ini.BACKUP") << 60 << false;
    // One letter short; the next row has the right length but a digit in it.
    QTest::newRow("five letters") << QStringLiteral("targets.ini.cHIZk") << 60 << false;
    QTest::newRow("a digit") << QStringLiteral("targets.ini.cHIZk1") << 60 << false;
    QTest::newRow("another file's") << QStringLiteral("other.ini.cHIZkp") << 60 << false;
}

void TestTargetsFile::staleSaveTemporaryIsRemoved() {
    QFETCH(QString, name);
    QFETCH(int, minutesAhead);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    const QString path = targetsFilePath(dir.path());
    QVERIFY(writeFile(path, lineFor({{"Cats", "/pics/cats"}})));
    QVERIFY(writeFile(dir.filePath(name), lineFor({{"Dogs", "/pics/dogs"}})));
    TargetTable table;
    loadTargets(table, path);
    // The program's clock is moved, not the file's time: 60 minutes ahead makes a file written
    // just now an hour old. The load has already run, so it is the save that removes the file. The
    // clock is put back before the checks, so a failing one does not leave it moved for the next
    // row.
    setClockAheadForTest(qint64(minutesAhead) * 60);
    const TargetsSaveResult saved = saveTargets(table, path);
    setClockAheadForTest(0);
    QVERIFY2(saved.ok, qPrintable(saved.error));
    QCOMPARE(QFileInfo::exists(dir.filePath(name)), !removed);
    QCOMPARE(readAll(path), lineFor({{"Cats", "/pics/cats"}}));
}

void TestTargetsFile::killedSaveLeavesNothingAfterTheNextStart() {
    QTemporaryDir dir;
    const QString path = targetsFilePath(dir.path());
    QVERIFY(writeFile(path, lineFor({{"Cats", "/pics/cats"}})));
    // A save killed between naming its complete temporary and the rename, one of another copy of the program
    // saving this moment (it holds its file locked), and a user's copy.
    const QString killed = dir.filePath(QStringLiteral(".targets.ini.k4QvbX"));
    const QString running = dir.filePath(QStringLiteral(".targets.ini.Zz9Yy8"));
    const QString users = dir.filePath(QStringLiteral(".targets.ini.backup"));
    for (const QString& file : {killed, running, users})
        QVERIFY(writeFile(file, lineFor({{"Dogs", "/pics/dogs"}})));
    FileDescriptor held(::open(QFile::encodeName(running).constData(), O_RDONLY | O_CLOEXEC));
    QVERIFY(held.isOpen());
    // A flock() lock belongs to the open file and not to the process, so the loading code, though
    // it runs in this same process, finds the file locked when it opens it anew.
    QCOMPARE(::flock(held.get(), LOCK_EX | LOCK_NB), 0);

    TargetTable table;
    QCOMPARE(loadTargets(table, path).state, TargetsFileState::Loaded);
    // No clock is moved here: the file is a moment old, and the lock decides. Nobody holds this
    // one, so it goes; running is locked and stays, and users stays for its name.
    QVERIFY(!QFileInfo::exists(killed));
    QVERIFY(QFileInfo::exists(running));
    QVERIFY(QFileInfo::exists(users));
    QCOMPARE(table.name(0), QStringLiteral("Cats"));

    // A save leaves nothing beside the file, unnamed temporaries or not.
    held.reset(-1);
    QVERIFY(QFile::remove(running));
    QVERIFY(QFile::remove(users));
    // Saves once with unnamed temporary files allowed and once without, so both ways are covered.
    // The switch goes back to true before the checks, so that a failure does not carry over into
    // later tests.
    for (const bool unnamed : {true, false}) {
        setUnnamedFilesForTest(unnamed);
        QVERIFY(table.setName(0, unnamed ? QStringLiteral("Birds") : QStringLiteral("Fish")));
        const TargetsSaveResult saved = saveTargets(table, path);
        setUnnamedFilesForTest(true);
        QVERIFY2(saved.ok, qPrintable(saved.error));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("targets.ini")});
    }
    TargetTable again;
    loadTargets(again, path);
    QCOMPARE(again.name(0), QStringLiteral("Fish"));
}

void TestTargetsFile::modifiedSinceLoadOrSave() {
    QTemporaryDir dir;
    const QString path = targetsFilePath(dir.path());
    QVERIFY(writeFile(path, lineFor({{"Cats", "/pics/cats"}, {"Dogs", "/pics/dogs"}})));
    TargetTable table;
    loadTargets(table, path);
    // A load fills the table but counts as its saved state, and each successful save sets a new
    // one. The kinds of change are then tried in turn: name, folder, append and remove.
    QVERIFY(!table.isModified());
    // Highlighting, or giving a target what it already has, changes nothing.
    QVERIFY(table.select(1));
    QVERIFY(table.setName(0, QStringLiteral("Cats")));
    QVERIFY(table.setSlot(0, QStringLiteral("/pics/cats")));
    QVERIFY(!table.isModified());
    QVERIFY(table.setName(0, QStringLiteral("Kittens")));
    QVERIFY(table.isModified());
    QVERIFY(saveTargets(table, path).ok);
    QVERIFY(!table.isModified());
    QVERIFY(table.setSlot(1, QStringLiteral("/pics/puppies")));
    QVERIFY(table.isModified());
    QVERIFY(saveTargets(table, path).ok);
    QVERIFY(table.append(QStringLiteral("Birds")));
    QVERIFY(table.isModified());
    QVERIFY(saveTargets(table, path).ok);
    QVERIFY(table.removeAt(2));
    QVERIFY(table.isModified());
}

void TestTargetsFile::loadMessages_data() {
    QTest::addColumn<TargetsFileState>("state");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("withIssues");
    QTest::addColumn<QString>("message");
    const QString file = QStringLiteral("The targets file /opt/pictosort/targets.ini");
    QTest::newRow("read error") << TargetsFileState::Unreadable << QStringLiteral("Input/output error") << qint64(0)
                                << false
                                << file + QStringLiteral(" could not be read: Input/output error. It will not be "
                                                         "overwritten.");
    QTest::newRow("too large") << TargetsFileState::TooLarge << QString() << qint64(16777216) << false
                               << file + QStringLiteral(" is too large to be read (16777216 bytes). It will not be "
                                                        "overwritten.");
    QTest::newRow("fields it cannot hold")
        << TargetsFileState::Loaded << QString() << qint64(0) << true
        << file + QStringLiteral(" holds text the program cannot show as it is: the folder of target 3 is not "
                                 "UTF-8 text; the name of target 5 holds a double quote; the name of target 6 is "
                                 "longer than 4096 bytes. The file keeps it as it is unless you edit those "
                                 "targets.");
    QTest::newRow("read well") << TargetsFileState::Loaded << QString() << qint64(0) << false << QString();
    // No file is nothing to report: the message stays empty, as for a file that was read well.
    QTest::newRow("no file") << TargetsFileState::Missing << QString() << qint64(0) << false << QString();
}

// The result is filled in by hand, so the wording can be checked for errors that are hard to bring
// about on a real disk, such as an input/output error.
void TestTargetsFile::loadMessages() {
    QFETCH(TargetsFileState, state);
    QFETCH(QString, reason);
    QFETCH(qint64, size);
    QFETCH(bool, withIssues);
    QFETCH(QString, message);
    TargetsLoadResult result;
    result.state = state;
    result.errorText = reason;
    result.size = size;
    // Targets count from 0 here and from 1 in the message: 2, 4 and 5 become targets 3, 5 and 6.
    // The flag tells a folder (true) from a name (false).
    if (withIssues)
        result.fieldIssues = {{2, true, TargetsFieldProblem::NotUtf8},
                              {4, false, TargetsFieldProblem::DoubleQuote},
                              {5, false, TargetsFieldProblem::TooLong}};
    QCOMPARE(targetsLoadMessage(result, QStringLiteral("/opt/pictosort/targets.ini")), message);
}

QTEST_GUILESS_MAIN(TestTargetsFile)
#include "tst_targets_file.moc"
