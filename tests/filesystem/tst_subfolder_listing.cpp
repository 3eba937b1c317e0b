// Walking a folder and its subfolders for the file list: where the walk stops (entries, depth), and the
// background reader handing over only what its newest walk read.

#include "filesystem/subfolder_listing.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each file is created empty, after its parent folders: section() with 0 and -2 drops the last
// part, so "root/x/sub/4.jpg" gives "root/x/sub". The first failure returns false and leaves what
// was already made.
bool makeFiles(const QString& root, const QStringList& files) {
    for (const QString& file : files) {
        const QString path = root + u'/' + file;
        if (!QDir().mkpath(path.section(u'/', 0, -2)))
            return false;
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

// The parts of one walk joined together: file names relative to the walk's root, such as
// "x/1.jpg", beside the full paths of the folders they came from.
struct Walked {
    QStringList names;
    QStringList folders;
    SubfolderWalkEnd end;
};

// The callback returns true for each part, so the walk is never cut short from this side and ends
// by its own limits.
Walked walk(const SubfolderWalk& walk) {
    Walked walked;
    walked.end = walkSubfolders(walk, [&](SubfolderPart&& part) {
        walked.names.append(part.names);
        walked.folders.append(part.folder);
        return true;
    });
    return walked;
}

// The order matters: it is the one the walk must report, with a folder's own files before its
// subfolders. The tests cut it with mid(), so the root's two files must stay first.
const QStringList Tree = {"a.jpg", "b.jpg", "x/1.jpg", "x/2.jpg", "x/3.jpg", "x/sub/4.jpg", "y/5.jpg", "y/6.jpg"};

} // namespace

class TestSubfolderListing : public QObject {
    Q_OBJECT
private slots:
    void entryLimit_data();
    void entryLimit();
    void withoutTheRootsFiles();
    void readerHandsOverOnlyItsNewestWalk();
};

void TestSubfolderListing::entryLimit_data() {
    QTest::addColumn<int>("limit");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("reached");
    // Eight files against a limit of 8: the three folders do not count towards it, and nothing is
    // left over, so the limit is not reported as reached.
    QTest::newRow("all fit exactly") << 8 << Tree << false;
    QTest::newRow("cut inside a folder") << 4 << Tree.mid(0, 4) << true;
    // The fifth name, x/3.jpg, is the last of x's own files, yet x/sub and y are still unread, so
    // the limit counts as reached.
    QTest::newRow("cut at a folder's end") << 5 << Tree.mid(0, 5) << true;
    // Zero is a real limit and does not mean "no limit"; the root still has to be reported as
    // opened.
    QTest::newRow("nothing") << 0 << QStringList{} << true;
}

void TestSubfolderListing::entryLimit() {
    QFETCH(int, limit);
    QFETCH(QStringList, expected);
    QFETCH(bool, reached);
    QTemporaryDir dir;
    QVERIFY(makeFiles(dir.path(), Tree));
    SubfolderWalk request{dir.path(), QStringLiteral("*.jpg")};
    request.entryLimit = limit;
    const Walked walked = walk(request);
    QCOMPARE(walked.names, expected);
    QCOMPARE(walked.end.entriesReached, reached);
    QVERIFY(walked.end.rootOpened);
}

void TestSubfolderListing::withoutTheRootsFiles() {
    QTemporaryDir dir;
    QVERIFY(makeFiles(dir.path(), Tree));
    SubfolderWalk request{dir.path(), QStringLiteral("*.jpg")};
    request.withRootFiles = false;
    const Walked walked = walk(request);
    QCOMPARE(walked.names, Tree.mid(2));
    // Every folder read is named, for the watch; the shown one's own part is not among them.
    QCOMPARE(walked.folders, (QStringList{dir.filePath("x"), dir.filePath("x/sub"), dir.filePath("y")}));
    const Walked missing = walk(SubfolderWalk{dir.filePath("gone"), QStringLiteral("*.jpg")});
    QVERIFY(!missing.end.rootOpened);
    QVERIFY(missing.names.isEmpty());
}

void TestSubfolderListing::readerHandsOverOnlyItsNewestWalk() {
    QTemporaryDir first;
    QTemporaryDir second;
    QVERIFY(makeFiles(first.path(), Tree));
    QVERIFY(makeFiles(second.path(), {"c.jpg", "z/7.jpg"}));
    SubfolderReader reader;
    QStringList names;
    QObject::connect(&reader, &SubfolderReader::partsReady, [&] {
        for (const SubfolderPart& part : reader.takeParts())
            names.append(part.names);
    });
    QSignalSpy finished(&reader, &SubfolderReader::finished);
    reader.start(SubfolderWalk{first.path(), QStringLiteral("*.jpg")});
    // The second start replaces the first walk without a stop() between them; one finished signal
    // and the second folder's names alone must come out.
    reader.start(SubfolderWalk{second.path(), QStringLiteral("*.jpg")});
    QVERIFY(reader.running());
    QVERIFY(finished.wait());
    QCOMPARE(finished.size(), 1);
    QVERIFY(!reader.running());
    QCOMPARE(names, (QStringList{"c.jpg", "z/7.jpg"}));
    // Stopped before its end, a walk hands over nothing more: the next walk's parts alone come.
    names.clear();
    reader.start(SubfolderWalk{first.path(), QStringLiteral("*.jpg")});
    reader.stop();
    QVERIFY(!reader.running());
    reader.start(SubfolderWalk{second.path(), QStringLiteral("*.png;z*")});
    // Neither pattern matches here: "z*" is tested against the file name 7.jpg, not against the
    // folder z or the path z/7.jpg. Any name that arrives would therefore belong to the stopped
    // walk.
    QVERIFY(finished.wait());
    // One signal from the first pair of starts and one from this walk; the stopped walk adds none.
    QCOMPARE(finished.size(), 2);
    QCOMPARE(names, QStringList());
}

QTEST_GUILESS_MAIN(TestSubfolderListing)
#include "tst_subfolder_listing.moc"
