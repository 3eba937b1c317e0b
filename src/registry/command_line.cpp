#include "registry/command_line.h"

#include "filesystem/paths.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString programName = QStringLiteral("pictosort");

QString osReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

/// Everything --version prints, built here alone.
QString versionText() {
    return programName + QStringLiteral(" " PICTOSORT_VERSION "\n");
}

/// A view of a literal's bytes, NUL bytes included (QByteArrayView would stop at the first).
template <qsizetype N> constexpr QByteArrayView bytesOf(const char (&literal)[N]) {
    return QByteArrayView(literal, N - 1);
}

/// The options, and the argument, as --help lists them.
struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QCoreApplication::translate("CommandLine", "Show this help and end.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QCoreApplication::translate("CommandLine", "Show the version and end.")};

    explicit Options(QCommandLineParser& parser) {
        parser.setApplicationDescription(QCoreApplication::translate(
            "CommandLine", "Sort pictures into folders by hand.\n"
                           "\n"
                           "Opens on FOLDER, or on the folder that holds PICTURE with PICTURE selected and shown.\n"
                           "With neither, opens on the folder it is started from; started from the home folder\n"
                           "(as from a desktop menu), on the folder used last."));
        parser.addOption(help);
        parser.addOption(version);
        parser.addPositionalArgument(
            QStringLiteral("FOLDER"),
            QCoreApplication::translate("CommandLine", "The folder to open, or a picture to show in its folder."),
            QStringLiteral("[FOLDER | PICTURE]"));
    }
};

/// The first argument before "--" that holds an option the parser did not know, as the user wrote it (up to
/// an "=" and its value); empty when there is none.
QString firstUnknownOption(const QStringList& arguments, const QStringList& unknownNames) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QStringLiteral("--"))
            break;
        if (argument.size() < 2 || !argument.startsWith(u'-'))
            continue;
        if (argument.startsWith(QStringLiteral("--"))) {
            const QString name = argument.mid(2).section(u'=', 0, 0);
            if (unknownNames.contains(name))
                return argument.section(u'=', 0, 0);
            continue;
        }
        // A run of one-letter options ("-hx"): the run is named.
        for (const QChar letter : argument.mid(1).section(u'=', 0, 0))
            if (unknownNames.contains(QString(letter)))
                return argument.section(u'=', 0, 0);
    }
    return QString();
}

/// The bytes at the start of a file, read without blocking: at most `size` of them.
QByteArray leadingBytes(const QString& path, int size) {
    const int fd = ::open(encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    QByteArray bytes(size, '\0');
    struct stat status {};
    ssize_t got = -1;
    // Checked on the open file, so a name swapped for a pipe after the caller looked is still never read.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        do {
            got = ::read(fd, bytes.data(), size_t(size));
        } while (got < 0 && errno == EINTR);
    }
    ::close(fd);
    bytes.truncate(got < 0 ? 0 : int(got));
    return bytes;
}

quint32 littleEndian32(const QByteArray& bytes, int at) {
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

quint32 bigEndian32(const QByteArray& bytes, int at) {
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

/// An ISO base media file (HEIF, AVIF, Canon CR3) is a picture when its first box is
/// "ftyp" and one of its brands is a picture's; a video has the same box with other brands.
bool isPictureFileType(const QByteArray& bytes) {
    if (bytes.size() < 16 || bytes.mid(4, 4) != "ftyp")
        return false;
    static const std::array<QByteArrayView, 13> pictureBrands = {"heic", "heix", "hevc", "hevx", "heim", "heis", "hevm",
                                                                 "hevs", "mif1", "msf1", "avif", "avis", "crx "};
    const auto isPictureBrand = [](QByteArrayView brand) {
        return std::find(pictureBrands.begin(), pictureBrands.end(), brand) != pictureBrands.end();
    };
    if (isPictureBrand(bytes.sliced(8, 4)))
        return true;
    // The compatible brands follow the major brand and its version, up to the end of the box.
    const qsizetype boxEnd = std::min<qsizetype>(bigEndian32(bytes, 0), bytes.size());
    for (qsizetype at = 16; at + 4 <= boxEnd; at += 4)
        if (isPictureBrand(bytes.sliced(at, 4)))
            return true;
    return false;
}

/// A BMP starts with "BM", which plain text can too; the size of the header that follows tells them apart.
bool isBitmap(const QByteArray& bytes) {
    if (bytes.size() < 18 || !bytes.startsWith("BM"))
        return false;
    switch (littleEndian32(bytes, 14)) {
    case 12:
    case 16:
    case 40:
    case 52:
    case 56:
    case 64:
    case 108:
    case 124:
        return true;
    default:
        return false;
    }
}

} // namespace

QString CommandLine::pictureName() const {
    return picture.isEmpty() ? QString() : QFileInfo(picture).fileName();
}

bool hasPictureSignature(const QString& path) {
    const QByteArray bytes = leadingBytes(path, 64);
    static const std::array<QByteArrayView, 15> prefixes = {
        bytesOf("\xFF\xD8\xFF"),                   // JPEG
        bytesOf("\x89PNG\r\n\x1A\n"),              // PNG
        bytesOf("GIF87a"),                         // GIF
        bytesOf("GIF89a"),                         //
        bytesOf("II*\0"),                          // TIFF and the RAW types built on it: CR2, NEF, ARW,
        bytesOf("MM\0*"),                          // DNG, PEF, SRW
        bytesOf("II+\0"),                          // BigTIFF
        bytesOf("MM\0+"),                          //
        bytesOf("IIRO"),                           // Olympus ORF
        bytesOf("IIRS"),                           //
        bytesOf("MMOR"),                           //
        bytesOf("IIU\0"),                          // Panasonic RW2
        bytesOf("FUJIFILMCCD-RAW"),                // Fujifilm RAF
        bytesOf("\xFF\x0A"),                       // JPEG XL code stream
        bytesOf("\0\0\0\x0CJXL \x0D\x0A\x87\x0A"), // JPEG XL container
    };
    for (const QByteArrayView prefix : prefixes)
        if (bytes.startsWith(prefix))
            return true;
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return true;
    // ICO: a reserved zero, the type 1, and at least one picture.
    if (bytes.size() >= 6 && bytes.startsWith(bytesOf("\0\0\1\0")) && (bytes[4] != 0 || bytes[5] != 0))
        return true;
    return isBitmap(bytes) || isPictureFileType(bytes);
}

CommandLine parseCommandLine(const QStringList& arguments, const QString& currentFolder,
                             const PictureCheck& isPicture) {
    CommandLine result;
    result.startFolder = currentFolder;

    // Parsed as ever: options and the one path may come in any order, "--" ends the options, and "-" alone is a
    // name. Help wins over anything else on the line, and the version over a bad option or path.
    QCommandLineParser parser;
    const Options options(parser);
    const bool parsed = parser.parse(arguments);
    if (parser.isSet(options.help)) {
        result.action = CommandLine::Action::ShowHelp;
        result.output = parser.helpText();
        return result;
    }
    if (parser.isSet(options.version)) {
        result.action = CommandLine::Action::ShowVersion;
        result.output = versionText();
        return result;
    }

    const QString prefix = programName + QStringLiteral(": ");
    if (!parsed) {
        const QString unknown = firstUnknownOption(arguments, parser.unknownOptionNames());
        const QString line =
            unknown.isEmpty()
                ? QCoreApplication::translate("CommandLine", "%1 (pictosort --help lists the options)")
                      .arg(parser.errorText())
                : QCoreApplication::translate("CommandLine", "unknown option %1 (pictosort --help lists the options)")
                      .arg(unknown);
        result.error = prefix + line;
        return result;
    }
    const QStringList paths = parser.positionalArguments();
    if (paths.isEmpty())
        return result;
    if (paths.size() > 1) {
        result.error =
            prefix + QCoreApplication::translate("CommandLine", "give one folder or picture, not %1").arg(paths.size());
        return result;
    }
    if (paths.first().isEmpty()) {
        result.error =
            prefix + QCoreApplication::translate("CommandLine", "an empty argument names no folder or picture");
        return result;
    }

    // Cleaned, not resolved: a folder reached through a link keeps the name the user gave it.
    const QString path = QDir::cleanPath(QDir(currentFolder).absoluteFilePath(paths.first()));
    const QByteArray encoded = encodeName(path);
    const QString shown = QDir::toNativeSeparators(path);
    struct stat status {};
    const auto cannotOpen = [&](int error) -> QString {
        return prefix + QCoreApplication::translate("CommandLine", "cannot open %1: %2").arg(shown, osReason(error));
    };
    if (::stat(encoded.constData(), &status) != 0) {
        result.error = cannotOpen(errno);
        return result;
    }
    if (S_ISDIR(status.st_mode)) {
        // A folder that cannot be listed would open on nothing, with no word of why.
        if (::access(encoded.constData(), R_OK | X_OK) != 0) {
            result.error = cannotOpen(errno);
            return result;
        }
        result.startFolder = path;
        result.givenOnCommandLine = true;
        return result;
    }
    if (S_ISREG(status.st_mode) && ::access(encoded.constData(), R_OK) != 0) {
        result.error = cannotOpen(errno);
        return result;
    }
    if (!S_ISREG(status.st_mode) || !isPicture(path)) {
        result.error =
            prefix + QCoreApplication::translate("CommandLine", "%1 is not a picture that Pictosort shows").arg(shown);
        return result;
    }
    result.startFolder = QFileInfo(path).absolutePath();
    result.picture = path;
    result.givenOnCommandLine = true;
    return result;
}

QString chooseStartFolder(const StartFolderFacts& facts) {
    const bool startedAtHome =
        !facts.homeFolder.isEmpty() && QDir::cleanPath(facts.startFolder) == QDir::cleanPath(facts.homeFolder);
    if (!facts.givenOnCommandLine && startedAtHome && !facts.lastFolder.isEmpty() && facts.lastFolderExists)
        return facts.lastFolder;
    return facts.startFolder;
}

QString startFolderFor(const CommandLine& commandLine, const QString& lastFolder) {
    StartFolderFacts facts;
    facts.givenOnCommandLine = commandLine.givenOnCommandLine;
    facts.startFolder = commandLine.startFolder;
    facts.lastFolder = lastFolder;
    facts.lastFolderExists = !lastFolder.isEmpty() && QFileInfo(lastFolder).isDir();
    // The folder the program starts in comes from the OS (getcwd) with its links resolved, while $HOME may
    // name the home folder through one.
    const QString home = QDir::homePath();
    const QString resolvedHome = QFileInfo(home).canonicalFilePath();
    facts.homeFolder = resolvedHome.isEmpty() ? home : resolvedHome;
    return chooseStartFolder(facts);
}
