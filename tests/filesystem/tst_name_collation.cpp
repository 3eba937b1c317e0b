// The order of file and folder names: the user's language's collation with numbers by their value, ties by
// the names' bytes, and names that are not UTF-8 still listed, each in a place that does not depend on the
// order the folder gave them in.

#include "filesystem/file_list_reader.h"
#include "filesystem/folder_listing.h"
#include "filesystem/paths.h"
#include "filesystem/subfolder_listing.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool makeRawFile(const QString& folder, const QByteArray& name) {
    const int fd =
        ::open(QByteArray(QFile::encodeName(folder) + '/' + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    return fd >= 0 && ::close(fd) == 0;
}

/// The order every row starts from: reversed, and a few swapped, so no row passes by keeping what it was given.
QStringList shuffled(QStringList names) {
    std::reverse(names.begin(), names.end());
    for (qsizetype i = 0; i + 2 < names.size(); i += 3)
        std::swap(names[i], names[i + 2]);
    return names;
}

QStringList withSuffix(const QStringList& names, const QString& suffix) {
    QStringList out;
    for (const QString& name : names)
        out << name + suffix;
    return out;
}

} // namespace

class TestNameCollation : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void ordersByTheLanguage_data();
    void ordersByTheLanguage();
    void folderReadsTakeTheOrder_data();
    void folderReadsTakeTheOrder();
    void namesThatAreNotUtf8_data();
    void namesThatAreNotUtf8();
};

void TestNameCollation::cleanup() {
    // Every test runs under C.UTF-8; the next one starts from its order again.
    setNameCollation(QLocale::c());
}

void TestNameCollation::ordersByTheLanguage_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("sorted");
    const QStringList common = namesInNaturalOrder();
    QTest::newRow("German: Ä with A") << "de_DE"
                                      << QStringList{"Apfel", "apfel", "Äpfel", "Birne", "Öl", "Ost", "Zebra"};
    QTest::newRow("German: numbers and case") << "de_DE" << common;
    QTest::newRow("Swedish: å, ä, ö after z")
        << "sv_SE" << QStringList{"Apfel", "Birne", "Ost", "Zebra", "åsa", "Äpfel", "Öl"};
    QTest::newRow("Swedish: numbers and case") << "sv_SE" << common;
    QTest::newRow("English: accents with their letter")
        << "en_US" << QStringList{"Apfel", "Äpfel", "åsa", "Birne", "élan", "Emil", "Öl", "Ost", "Zebra"};
    QTest::newRow("English: numbers and case") << "en_US" << common;
    // The C locale has no collation: code points, case folded, numbers still by their value.
    QTest::newRow("C: code points") << "C" << QStringList{"Apfel", "Birne", "Zebra", "Äpfel", "åsa", "Öl"};
    QTest::newRow("C: numbers and case") << "C" << common;
}

void TestNameCollation::ordersByTheLanguage() {
    QFETCH(QString, locale);
    QFETCH(QStringList, sorted);
    setNameCollation(QLocale(locale));
    QStringList names = shuffled(sorted);
    sortNaturally(names);
    QCOMPARE(names, sorted);
    // The places agree with the sort.
    const QStringList from = shuffled(sorted);
    QStringList placed;
    for (const qsizetype at : naturalOrder(from))
        placed << from[at];
    QCOMPARE(placed, sorted);
}

void TestNameCollation::folderReadsTakeTheOrder_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("German") << "de_DE" << QStringList{"Apfel", "Äpfel", "Birne", "IMG_2", "IMG_10", "Zebra"};
    QTest::newRow("Swedish") << "sv_SE" << QStringList{"Apfel", "Birne", "IMG_2", "IMG_10", "Zebra", "Äpfel"};
}

void TestNameCollation::folderReadsTakeTheOrder() {
    // The file list, the folder list and the walk through subfolders each sort what they read.
    QFETCH(QString, locale);
    QFETCH(QStringList, sorted);
    setNameCollation(QLocale(locale));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString& name : shuffled(sorted)) {
        QVERIFY(makeRawFile(dir.path(), encodeName(name + QStringLiteral(".jpg"))));
        QVERIFY(QDir(dir.path()).mkdir(name));
        QVERIFY(makeRawFile(dir.filePath(name), "a.jpg"));
    }
    FileListReader reader;
    QCOMPARE(reader.read(dir.path(), QStringLiteral("*.jpg")), withSuffix(sorted, QStringLiteral(".jpg")));
    FolderListing folders = listFolder(dir.path(), EntryKind::Folders);
    sortNaturally(folders.names);
    QCOMPARE(folders.names, sorted);

    QStringList walked;
    walkSubfolders(SubfolderWalk{dir.path(), QStringLiteral("*.jpg")}, [&walked](SubfolderPart&& part) {
        walked.append(part.names);
        return true;
    });
    QCOMPARE(walked, withSuffix(sorted, QStringLiteral(".jpg")) + withSuffix(sorted, QStringLiteral("/a.jpg")));
}

void TestNameCollation::namesThatAreNotUtf8_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("German") << "de_DE";
    QTest::newRow("Swedish") << "sv_SE";
    QTest::newRow("English") << "en_US";
    QTest::newRow("C") << "C";
}

void TestNameCollation::namesThatAreNotUtf8() {
    // Latin-1 names from an old card: "Äpfel" as the byte C4, "Öl" as D6, beside a real U+FFFD (what a careless
    // reader turns both into) and UTF-8 names. Each is listed under its own bytes, and in one order however the
    // folder hands them out.
    QFETCH(QString, locale);
    setNameCollation(QLocale(locale));
    const QList<QByteArray> raw{"\xc4pfel.jpg", "\xd6l.jpg", "\xef\xbf\xbdpfel.jpg", "Apfel.jpg", "Birne.jpg",
                                "IMG_10.jpg",   "IMG_2.jpg"};
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // QTemporaryDir cannot remove a name it cannot decode, so the test removes them itself.
    const auto removeRaw = qScopeGuard([&] {
        for (const QByteArray& name : raw)
            ::unlink(QByteArray(QFile::encodeName(dir.path()) + '/' + name).constData());
    });
    for (const QByteArray& name : raw)
        QVERIFY(makeRawFile(dir.path(), name));

    FileListReader reader;
    const QStringList listed = reader.read(dir.path(), QStringLiteral("*.jpg"));
    QList<QByteArray> bytes;
    for (const QString& name : listed)
        bytes << encodeName(name);
    QList<QByteArray> expected = raw;
    std::sort(bytes.begin(), bytes.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(bytes, expected);
    QVERIFY2(listed.indexOf(QStringLiteral("IMG_2.jpg")) < listed.indexOf(QStringLiteral("IMG_10.jpg")),
             qPrintable(listed.join(u'|')));

    for (const QStringList& from : {listed, shuffled(listed), shuffled(shuffled(listed))}) {
        QStringList again = from;
        sortNaturally(again);
        QCOMPARE(again, listed);
    }
}

QTEST_GUILESS_MAIN(TestNameCollation)
#include "tst_name_collation.moc"
