// The command line `pictosort [FOLDER | PICTURE]`, the options that print and end, and the folder the window
// opens on when none is given.

#include "filesystem/paths.h"
#include "registry/command_line.h"
#include "support/scratch_fs.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Lets an Action be a test column, fetched again by QFETCH. It has to stand outside any namespace
// and before the first use.
Q_DECLARE_METATYPE(CommandLine::Action)

namespace {

// Makes a byte array from a literal with zero bytes inside, which the plain QByteArray constructor
// would cut at the first zero. N also counts the literal's closing zero, so N - 1 drops just that
// one: "MM\0*\0\0\0\x08" has N = 9 and gives 8 bytes.
template <qsizetype N> QByteArray bytesOf(const char (&literal)[N]) {
    return QByteArray(literal, N - 1);
}

// The whole content of the test pictures. They cannot be decoded, but a signature is all these
// tests need.
const QByteArray jpegStart = bytesOf("\xFF\xD8\xFF\xE0\0\x10JFIF\0");

// The system's own words for an error number, so the expected messages hold whatever wording the C
// library uses.
QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

// The tests share one folder, filled once by initTestCase, and pass it to parseCommandLine as the
// folder the program is started from. Tests that add to it use names of their own, and nothing may
// create the names that rows expect to be missing, such as card/IMG_0002.JPG.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void arguments_data();
    void arguments();
    void helpAndVersionPrintAndEnd_data();
    void helpAndVersionPrintAndEnd();
    void pictureSignatures_data();
    void pictureSignatures();
    void aPipeIsNeverOpenedAsAPicture();
    void namesThatAreNotUtf8_data();
    void namesThatAreNotUtf8();

    void startFolder_data();
    void startFolder();
    void startFolderSeesTheHomeFolderThroughALink();

private:
    // Deleted with its content when the test object goes.
    QTemporaryDir m_root;
};

void TestCommandLine::initTestCase() {
    QVERIFY(m_root.isValid());
    // Creates card on the way to DCIM; the files written next need it.
    QVERIFY(QDir(m_root.path()).mkpath(QStringLiteral("card/DCIM")));
    QVERIFY(writeFile(m_root.filePath(QStringLiteral("card/IMG_0001.JPG")), jpegStart));
    QVERIFY(writeFile(m_root.filePath(QStringLiteral("card/-dash.jpg")), jpegStart));
    // A readable file whose content is no picture, for the rows where opening works but the
    // signature does not fit.
    QVERIFY(writeFile(m_root.filePath(QStringLiteral("card/notes.txt")), "shot list\n"));
    // A picture reached through a link keeps the link's folder and name.
    QVERIFY(QFile::link(m_root.filePath(QStringLiteral("card")), m_root.filePath(QStringLiteral("link"))));
}

void TestCommandLine::arguments_data() {
    // Paths are below the test's folder, which is also the folder the program is started from; <root> in an
    // expected error stands for it.
    QTest::addColumn<QStringList>("arguments");
    // Relative to the test's folder, so "." is that folder itself, which is also what rows with an
    // error expect.
    QTest::addColumn<QString>("startFolder");
    QTest::addColumn<QString>("picture");
    // False in the rows with an error as well: an argument that could not be used does not count
    // as given.
    QTest::addColumn<bool>("given");
    QTest::addColumn<QString>("error");

    QTest::newRow("nothing") << QStringList() << "."
                             << "" << false << "";
    QTest::newRow("folder") << QStringList{"card"} << "card"
                            << "" << true << "";
    // The expected folder is the cleaned path: card/DCIM/../ comes down to card.
    QTest::newRow("folder, absolute, uncleaned") << QStringList{"<root>/card/DCIM/../"} << "card"
                                                 << "" << true << "";
    // The link keeps its own name and is not resolved to card.
    QTest::newRow("folder through a link") << QStringList{"link"} << "link"
                                           << "" << true << "";
    QTest::newRow("picture") << QStringList{"card/IMG_0001.JPG"} << "card"
                             << "card/IMG_0001.JPG" << true << "";
    QTest::newRow("picture through a link") << QStringList{"link/IMG_0001.JPG"} << "link"
                                            << "link/IMG_0001.JPG" << true << "";
    QTest::newRow("picture named like an option, after --") << QStringList{"--", "card/-dash.jpg"} << "card"
                                                            << "card/-dash.jpg" << true << "";

    QTest::newRow("missing path") << QStringList{"card/IMG_0002.JPG"} << "."
                                  << "" << false
                                  << "pictosort: cannot open <root>/card/IMG_0002.JPG: " + reason(ENOENT);
    // Here notes.txt exists but is a file, so the system's reason is ENOTDIR and not ENOENT.
    QTest::newRow("below a file") << QStringList{"card/notes.txt/x"} << "."
                                  << "" << false
                                  << "pictosort: cannot open <root>/card/notes.txt/x: " + reason(ENOTDIR);
    QTest::newRow("not a picture") << QStringList{"card/notes.txt"} << "."
                                   << "" << false
                                   << "pictosort: <root>/card/notes.txt is not a picture that Pictosort shows";
    // The path exists and is neither a folder nor a regular file, so it gets the message about
    // pictures and not the one about opening.
    QTest::newRow("a device") << QStringList{"/dev/null"} << "."
                              << "" << false << "pictosort: /dev/null is not a picture that Pictosort shows";
    // The number counts the arguments after the program's name.
    QTest::newRow("two arguments") << QStringList{"card", "card/IMG_0001.JPG"} << "."
                                   << "" << false << "pictosort: give one folder or picture, not 2";
    // An empty argument is an error of its own; it is not taken for the current folder.
    QTest::newRow("empty argument") << QStringList{""} << "."
                                    << "" << false << "pictosort: an empty argument names no folder or picture";
    QTest::newRow("unknown option") << QStringList{"--recursive", "card"} << "."
                                    << "" << false
                                    << "pictosort: unknown option --recursive (pictosort --help lists the options)";
    // The message names the option alone, without =yes.
    QTest::newRow("unknown option with a value")
        << QStringList{"--recursive=yes"} << "."
        << "" << false << "pictosort: unknown option --recursive (pictosort --help lists the options)";
    // For letters run together the message names the whole group, -qx, and not the one letter.
    QTest::newRow("unknown letter among known ones")
        << QStringList{"-qx"} << "."
        << "" << false << "pictosort: unknown option -qx (pictosort --help lists the options)";
    // A lone dash is looked up like any other relative name, below the starting folder.
    QTest::newRow("a lone dash is a name") << QStringList{"-"} << "."
                                           << "" << false << "pictosort: cannot open <root>/-: " + reason(ENOENT);
}

void TestCommandLine::arguments() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, startFolder);
    QFETCH(QString, picture);
    QFETCH(bool, given);
    QFETCH(QString, error);
    const QString root = m_root.path();
    // QFETCH made a copy, so the row's own data keeps its <root>.
    for (QString& argument : arguments)
        argument.replace(QStringLiteral("<root>"), root);
    // The parser expects the program's name first, as in argv.
    arguments.prepend(QStringLiteral("pictosort"));

    const CommandLine line = parseCommandLine(arguments, root);
    // An error does not change the action: a bad path still means Start, with the reason in
    // line.error.
    QCOMPARE(line.action, CommandLine::Action::Start);
    QCOMPARE(line.error, QString(error).replace(QStringLiteral("<root>"), root));
    QVERIFY(!line.error.contains(u'\n'));
    // Cleaning turns the "." of a row into the test's folder without a trailing "/.".
    QCOMPARE(line.startFolder, QDir::cleanPath(m_root.filePath(startFolder)));
    // An empty name is handled apart, because filePath() would turn it into the path of the folder
    // instead of an empty string.
    QCOMPARE(line.picture, picture.isEmpty() ? QString() : m_root.filePath(picture));
    QCOMPARE(line.pictureName(), QFileInfo(picture).fileName());
    QCOMPARE(line.givenOnCommandLine, given);
    QCOMPARE(line.output, QString());
}

void TestCommandLine::helpAndVersionPrintAndEnd_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    // For ShowHelp the pattern wants a usage line first and a line for -v, --version somewhere
    // below it, with any other lines around; for ShowVersion, the name and three numbers.
    QTest::addColumn<QString>("output"); // a pattern

    // The usage line names the program as it was called: here the test.
    const QString help =
        QStringLiteral("^Usage: \\S+ \\[options\\] \\[FOLDER \\| PICTURE\\]\n(.*\n)*  -v, --version .*\n(.*\n)*$");
    const QString version = QStringLiteral("^pictosort \\d+\\.\\d+\\.\\d+\n$");
    QTest::newRow("--help") << QStringList{"--help"} << CommandLine::Action::ShowHelp << help;
    QTest::newRow("-h") << QStringList{"-h"} << CommandLine::Action::ShowHelp << help;
    QTest::newRow("--version") << QStringList{"--version"} << CommandLine::Action::ShowVersion << version;
    QTest::newRow("-v") << QStringList{"-v"} << CommandLine::Action::ShowVersion << version;
    // Asking for help is never an error, whatever else is on the line.
    QTest::newRow("help after a bad path") << QStringList{"nowhere", "--help"} << CommandLine::Action::ShowHelp << help;
    QTest::newRow("help wins over version")
        << QStringList{"--version", "--help"} << CommandLine::Action::ShowHelp << help;
    // Both letters of the group are read, and help wins over version here too.
    QTest::newRow("help among one-letter options") << QStringList{"-vh"} << CommandLine::Action::ShowHelp << help;
    // The unknown option after it does not turn the request into an error.
    QTest::newRow("version before a bad option")
        << QStringList{"--version", "--recursive"} << CommandLine::Action::ShowVersion << version;
    // After -- the text is a path, so the action is Start and nothing is printed. No such file
    // exists in the test's folder, so this line does end in an error, which the test leaves
    // unchecked for Start.
    QTest::newRow("after --, only a name") << QStringList{"--", "--help"} << CommandLine::Action::Start << "^$";
}

void TestCommandLine::helpAndVersionPrintAndEnd() {
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QString, output);
    arguments.prepend(QStringLiteral("pictosort"));
    const CommandLine line = parseCommandLine(arguments, m_root.path());
    QCOMPARE(line.action, action);
    // The second argument shows the real output when the pattern does not match.
    QVERIFY2(QRegularExpression(output).match(line.output).hasMatch(), qPrintable(line.output));
    if (action != CommandLine::Action::Start)
        QCOMPARE(line.error, QString());
}

// Each row is the start of a file and whether it counts as a picture. Several rows that do not
// count share their first bytes with one that does, so a check that reads too little fails.
void TestCommandLine::pictureSignatures_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("picture");

    // Builds an ftyp box: size, "ftyp", major brand, four zero bytes, then the compatible brands
    // run together. The major brand must have four characters, hence the space in "crx ".
    const auto box = [](const char* major, const QByteArray& compatible) {
        QByteArray ftyp = QByteArray(major, 4) + bytesOf("\0\0\0\0") + compatible;
        // The 8 stands for the size field and "ftyp", both still to be put in front. For "heic"
        // with "mif1heic" the rest is 4 + 4 + 8 = 16 bytes, so the size is 24.
        const int size = 8 + int(ftyp.size());
        ftyp.prepend("ftyp");
        // The size is written with its highest byte first. The sum starts from a QByteArray so
        // that + appends; between plain chars it would add numbers.
        ftyp.prepend(QByteArray(1, char(size >> 24)) + char(size >> 16) + char(size >> 8) + char(size));
        return ftyp;
    };
    // The 14 bytes before it put headerSize at offset 14, and the three zeros after it complete a
    // four-byte number with the lowest byte first.
    const auto bitmap = [](quint8 headerSize) {
        QByteArray bytes = bytesOf("BM\x46\0\0\0\0\0\0\0\x36\0\0\0");
        bytes += char(headerSize);
        bytes += bytesOf("\0\0\0\x01\0\0\0");
        return bytes;
    };

    QTest::newRow("JPEG") << jpegStart << true;
    QTest::newRow("PNG") << bytesOf("\x89PNG\r\n\x1A\n\0\0\0\rIHDR") << true;
    QTest::newRow("GIF") << QByteArray("GIF89a\x01\0\x01\0") << true;
    QTest::newRow("BMP") << bitmap(40) << true;
    // The two letters BM are not enough; compare the row above.
    QTest::newRow("text that starts with BM") << QByteArray("BMW service notes, 2024\n") << false;
    QTest::newRow("ICO") << bytesOf("\0\0\1\0\1\0\x10\x10") << true;
    QTest::newRow("WebP") << bytesOf("RIFF\x24\0\0\0WEBPVP8 ") << true;
    // Same first eight bytes as the WebP row; only the name that follows tells them apart.
    QTest::newRow("WAV") << bytesOf("RIFF\x24\0\0\0WAVEfmt ") << false;
    QTest::newRow("TIFF, CR2, NEF") << bytesOf("II*\0\x10\0\0\0CR\2\0") << true;
    QTest::newRow("big-endian TIFF") << bytesOf("MM\0*\0\0\0\x08") << true;
    QTest::newRow("ORF") << bytesOf("IIRO\x08\0\0\0") << true;
    QTest::newRow("RW2") << bytesOf("IIU\0\x18\0\0\0") << true;
    QTest::newRow("RAF") << QByteArray("FUJIFILMCCD-RAW 0201FF383501") << true;
    QTest::newRow("HEIC") << box("heic", "mif1heic") << true;
    // The major brand isom also opens the MP4 row below, so the compatible brand mif1 has to
    // decide.
    QTest::newRow("HEIF by its compatible brand") << box("isom", "mif1") << true;
    QTest::newRow("AVIF") << box("avif", "avifmif1miaf") << true;
    QTest::newRow("CR3") << box("crx ", "crx isom") << true;
    QTest::newRow("MP4 video") << box("isom", "isomiso2avc1mp41") << false;
    // Only four bytes long: a picture may be shorter than the longest signature looked for.
    QTest::newRow("JPEG XL") << bytesOf("\xFF\x0A\xFA\x1F") << true;
    QTest::newRow("JPEG XL container") << bytesOf("\0\0\0\x0CJXL \x0D\x0A\x87\x0A\0\0\0\x14") << true;
    // An empty file is simply not a picture.
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("text") << QByteArray("shot list\n") << false;
    QTest::newRow("PDF") << QByteArray("%PDF-1.7\n") << false;
}

void TestCommandLine::pictureSignatures() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, picture);
    QTemporaryDir dir;
    // The name has no extension, so the content alone decides.
    const QString path = dir.filePath(QStringLiteral("file"));
    QVERIFY(writeFile(path, bytes));
    QCOMPARE(hasPictureSignature(path), picture);
}

void TestCommandLine::aPipeIsNeverOpenedAsAPicture() {
    // Opening a pipe with no writer for reading would wait for one for ever.
    const QString pipe = m_root.filePath(QStringLiteral("pipe.jpg"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QVERIFY(!hasPictureSignature(pipe));
    // The same pipe again by way of the command line, which must come back with the ordinary
    // message and not hang.
    const CommandLine line = parseCommandLine({QStringLiteral("pictosort"), pipe}, m_root.path());
    QCOMPARE(line.error,
             QStringLiteral("pictosort: ") + pipe + QStringLiteral(" is not a picture that Pictosort shows"));
    QCOMPARE(line.startFolder, m_root.path());
}

void TestCommandLine::namesThatAreNotUtf8_data() {
    QTest::addColumn<QByteArray>("name"); // in the scratch folder
    QTest::addColumn<bool>("folder");
    // In UTF-8 the byte E9 starts a sequence of three, and the dot after it cannot continue one.
    QTest::newRow("a picture") << QByteArray("caf\xe9.jpg") << false;
    // The byte FF occurs nowhere in UTF-8.
    QTest::newRow("a folder") << QByteArray("t\xff") << true;
}

void TestCommandLine::namesThatAreNotUtf8() {
    // The argument as main() reads it opens the file or folder of exactly those bytes.
    QFETCH(QByteArray, name);
    QFETCH(bool, folder);
    // Put together as bytes, and created below with system calls that take bytes, so the odd byte
    // reaches the disk unchanged.
    const QByteArray path = QFile::encodeName(m_root.path()) + '/' + name;
    if (folder) {
        QVERIFY(::mkdir(path.constData(), 0755) == 0);
    } else {
        // O_EXCL makes this fail if the name is already there, so the test can only open a file it
        // made itself.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        QVERIFY(::write(fd, jpegStart.constData(), size_t(jpegStart.size())) == jpegStart.size());
        ::close(fd);
    }
    // QTemporaryDir cannot remove a name that is not UTF-8.
    const auto remove = qScopeGuard([&] { folder ? ::rmdir(path.constData()) : ::unlink(path.constData()); });

    const CommandLine line = parseCommandLine({QStringLiteral("pictosort"), decodeName(path)}, m_root.path());
    QCOMPARE(line.error, QString());
    // Compared as bytes: the name has to survive decodeName, the parser and encodeName without a
    // byte changed.
    QCOMPARE(encodeName(folder ? line.startFolder : line.picture), path);
    QVERIFY(line.givenOnCommandLine);
}

// The last folder is chosen only when three things hold: no folder was given, the program was
// started in the home folder, and the last folder still exists. Each of the later rows breaks one
// of them.
void TestCommandLine::startFolder_data() {
    QTest::addColumn<bool>("given");
    QTest::addColumn<QString>("startFolder");
    QTest::addColumn<QString>("lastFolder");
    QTest::addColumn<bool>("lastExists");
    QTest::addColumn<QString>("expected");

    // The home folder is /home/ann throughout.
    QTest::newRow("from a menu: the last folder") << false << "/home/ann"
                                                  << "/media/card" << true << "/media/card";
    // A trailing slash must not make home look like another folder.
    QTest::newRow("home written with a slash") << false << "/home/ann/"
                                               << "/media/card" << true << "/media/card";
    QTest::newRow("the last folder is gone") << false << "/home/ann"
                                             << "/media/card" << false << "/home/ann";
    QTest::newRow("no last folder") << false << "/home/ann"
                                    << "" << false << "/home/ann";
    QTest::newRow("from a shell elsewhere") << false << "/home/ann/photos"
                                            << "/media/card" << true << "/home/ann/photos";
    // Same folders as in the first row; only the argument differs, and it is enough to keep home.
    QTest::newRow("home given on the command line") << true << "/home/ann"
                                                    << "/media/card" << true << "/home/ann";
}

void TestCommandLine::startFolder() {
    QFETCH(bool, given);
    QFETCH(QString, startFolder);
    QFETCH(QString, lastFolder);
    QFETCH(bool, lastExists);
    QFETCH(QString, expected);
    StartFolderFacts facts;
    facts.givenOnCommandLine = given;
    facts.startFolder = startFolder;
    facts.homeFolder = QStringLiteral("/home/ann");
    facts.lastFolder = lastFolder;
    // Existence is handed in as a fact, so /media/card and /home/ann need not be on the machine
    // that runs the test.
    facts.lastFolderExists = lastExists;
    QCOMPARE(chooseStartFolder(facts), expected);
}

void TestCommandLine::startFolderSeesTheHomeFolderThroughALink() {
    // The OS gives the folder a program starts in with links resolved; $HOME may name it through one.
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString last = dir.filePath(QStringLiteral("card"));
    QVERIFY(QDir().mkpath(home));
    QVERIFY(QDir().mkpath(last));
    QVERIFY(QFile::link(home, dir.filePath(QStringLiteral("home-link"))));
    // Resolved in full, since the temporary folder may itself lie below a link.
    const QString resolvedHome = QFileInfo(home).canonicalFilePath();
    // HOME now names the folder by the link while the program starts in the resolved one, so
    // comparing the two as text would not see that they are the same.
    EnvironmentOverride homeOverride("HOME", QFile::encodeName(dir.filePath(QStringLiteral("home-link"))));

    const CommandLine fromMenu = parseCommandLine({QStringLiteral("pictosort")}, resolvedHome);
    // Started at home with no argument, so the last folder wins.
    QCOMPARE(startFolderFor(fromMenu, last), last);
    // The folder "gone" was never created. The fallback is the folder the program was started in,
    // in its resolved form and not as HOME writes it.
    QCOMPARE(startFolderFor(fromMenu, dir.filePath(QStringLiteral("gone"))), resolvedHome);
    const CommandLine givenHome = parseCommandLine({QStringLiteral("pictosort"), home}, resolvedHome);
    // Home was named as an argument, so it stays, as it was written, although the last folder
    // exists.
    QCOMPARE(startFolderFor(givenHome, last), home);
}

// Nothing here shows a window, so this main creates no GUI application and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
