// `cmake --install` into a fresh prefix: every file lands where the freedesktop standards say, and the
// desktop entry and the AppStream file pass their validators.

#include "pictures/picture_fixtures.h"
#include "support/real_program.h"
#include "support/test_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

const QString desktopEntry = QStringLiteral("share/applications/pictosort.desktop");
const QString iconFile = QStringLiteral("share/icons/hicolor/scalable/apps/pictosort.svg");
const QString appStreamFile = QStringLiteral("share/metainfo/org.pictosort.Pictosort.metainfo.xml");
const QString changelogFile = QStringLiteral("share/doc/pictosort/CHANGELOG.md");

// Every extension of a format the program shows, for the check that a file manager offers each to it.
const QStringList shownExtensions = {
    "jpg", "jpeg", "png", "gif", "bmp", "ico", "webp", "tif", "tiff", "heic", "heif", "avif",
    "jxl", "cr2",  "cr3", "nef", "arw", "dng", "raf",  "orf", "rw2",  "pef",  "srw",
};

struct Run {
    int exitCode = -1;
    QString output;
};

Run run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DESTDIR"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run result;
    if (!process.waitForStarted()) {
        result.output = program + QStringLiteral(": ") + process.errorString();
        return result;
    }
    process.waitForFinished(-1);
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

/// The keys of the [Desktop Entry] group.
QHash<QString, QString> desktopEntryKeys(const QString& path) {
    QFile file(path);
    QHash<QString, QString> keys;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'['))
            inGroup = line == QStringLiteral("[Desktop Entry]");
        else if (inGroup && line.contains(u'='))
            keys.insert(line.section(u'=', 0, 0).trimmed(), line.section(u'=', 1).trimmed());
    }
    return keys;
}

/// What shared-mime-info knows: each type and alias, and the types each "*.ext" glob gives.
struct MimeDatabase {
    QSet<QString> types;
    QSet<QString> aliases;
    QMultiHash<QString, QString> typesOfExtension;
};

MimeDatabase readMimeDatabase(const QString& path) {
    MimeDatabase database;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return database;
    QXmlStreamReader xml(&file);
    QString type;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString pattern = xml.attributes().value(QStringLiteral("pattern")).toString();
        if (xml.name() == QStringLiteral("mime-type")) {
            type = xml.attributes().value(QStringLiteral("type")).toString();
            database.types.insert(type);
        } else if (xml.name() == QStringLiteral("alias")) {
            database.aliases.insert(xml.attributes().value(QStringLiteral("type")).toString());
        } else if (xml.name() == QStringLiteral("glob") && pattern.startsWith(QStringLiteral("*."))) {
            database.typesOfExtension.insert(pattern.mid(2).toLower(), type);
        }
    }
    return database;
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void everyFileInItsPlace();
    void desktopEntryOpensEveryFormat();
    void desktopEntryPassesItsValidator();
    void appStreamFileDescribesTheProgram();
    void appStreamFilePassesItsValidators_data();
    void appStreamFilePassesItsValidators();
    void oneVersionEverywhere();
    void iconIsAScalablePicture();
    void noPathOfTheBuildIsInstalled_data();
    void noPathOfTheBuildIsInstalled();
    void theDecoderModuleIsFoundWhereItIsInstalled();
    void iconAtFixedSizes_data();
    void iconAtFixedSizes();

private:
    QString installed(const QString& relative) const { return m_prefix.filePath(relative); }

    QTemporaryDir m_prefix;
};

void TestInstall::initTestCase() {
    QVERIFY(m_prefix.isValid());
    const Run install =
        run(QStringLiteral(PICTOSORT_CMAKE), {QStringLiteral("--install"), QStringLiteral(PICTOSORT_BUILD_DIR),
                                              QStringLiteral("--prefix"), m_prefix.path(), QStringLiteral("--strip")});
    QVERIFY2(install.exitCode == 0, qPrintable(install.output));
}

void TestInstall::everyFileInItsPlace() {
    QStringList files;
    QDirIterator it(m_prefix.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(m_prefix.path()).relativeFilePath(it.next());
    files.sort();
    // The program in bin/; the desktop entry where desktops look for applications; the icon in the hicolor
    // theme, which every icon theme falls back to, as an app icon of any size; the AppStream file in
    // share/metainfo/ named after its component id; the decoder module in the program's own folder of the
    // library folder, where the program looks for it (../lib…/pictosort beside bin/), and the decoder helper
    // beside it; the icon also at the fixed sizes catalogs cache; the README's screenshots in the program's
    // own data folder; the README, the changelog and the licence where Debian keeps a package's documents.
    const QString module = QStringLiteral(PICTOSORT_DECODERS_INSTALLED);
    const QString helper = module.left(module.lastIndexOf(u'/') + 1) + QStringLiteral("pictosort-decoder");
    QStringList expected{QStringLiteral("bin/pictosort"),
                         desktopEntry,
                         iconFile,
                         QStringLiteral("share/icons/hicolor/64x64/apps/pictosort.png"),
                         QStringLiteral("share/icons/hicolor/128x128/apps/pictosort.png"),
                         appStreamFile,
                         module,
                         helper,
                         QStringLiteral("share/pictosort/screenshots/main-window-maximised.png"),
                         QStringLiteral("share/pictosort/screenshots/sorting-full-screen.png"),
                         QStringLiteral("share/doc/pictosort/README.md"),
                         changelogFile,
                         QStringLiteral("share/doc/pictosort/LICENSE")};
    expected.sort();
    QCOMPARE(files, expected);
    QVERIFY(QFileInfo(installed(QStringLiteral("bin/pictosort"))).isExecutable());
    QVERIFY(QFileInfo(installed(helper)).isExecutable());
}

void TestInstall::desktopEntryOpensEveryFormat() {
    const QHash<QString, QString> keys = desktopEntryKeys(installed(desktopEntry));
    QCOMPARE(keys.value(QStringLiteral("Exec")), QStringLiteral("pictosort %f"));
    QCOMPARE(keys.value(QStringLiteral("TryExec")), QStringLiteral("pictosort"));
    // An icon name, not a path, so the theme's file is found: the one installed.
    QCOMPARE(keys.value(QStringLiteral("Icon")), QFileInfo(iconFile).completeBaseName());

    const QStringList listed = keys.value(QStringLiteral("MimeType")).split(u';', Qt::SkipEmptyParts);
    QCOMPARE(QSet<QString>(listed.begin(), listed.end()).size(), listed.size());
    // Folders only when the user picks it: listed for them, it would become the opener of every folder on a
    // desktop with no other default.
    QVERIFY(!listed.contains(QStringLiteral("inode/directory")));

    const QString mimePackage = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                       QStringLiteral("mime/packages/freedesktop.org.xml"));
    if (mimePackage.isEmpty())
        QFAIL("shared-mime-info is not installed (./run test installs it)");
    const MimeDatabase database = readMimeDatabase(mimePackage);
    QVERIFY(database.types.contains(QStringLiteral("image/jpeg")));
    // A name the database does not know as a type is never matched to a file, and an alias only through it.
    for (const QString& type : listed)
        QVERIFY2(database.types.contains(type), qPrintable(type + QStringLiteral(" is not a shared-mime-info type")));
    for (const QString& extension : shownExtensions) {
        const QStringList types = database.typesOfExtension.values(extension);
        // shared-mime-info 2.2 has no type for Samsung's SRW: a file manager goes by its content, TIFF, which is
        // listed.
        if (types.isEmpty() && extension == QStringLiteral("srw"))
            continue;
        const bool offered =
            std::any_of(types.begin(), types.end(), [&](const QString& t) { return listed.contains(t); });
        QVERIFY2(offered, qPrintable(QStringLiteral("*.") + extension + QStringLiteral(" (") + types.join(u' ') +
                                     QStringLiteral(") is not in MimeType")));
    }
}

void TestInstall::desktopEntryPassesItsValidator() {
    const Run validate = run(QStringLiteral("desktop-file-validate"), {installed(desktopEntry)});
    if (validate.exitCode == -1)
        QFAIL(qPrintable(validate.output + QStringLiteral(" (./run test installs desktop-file-utils)")));
    QVERIFY2(validate.exitCode == 0, qPrintable(validate.output));
    // Hints are printed with a zero exit; the entry has none.
    QCOMPARE(validate.output.trimmed(), QString());
}

void TestInstall::appStreamFileDescribesTheProgram() {
    QFile file(installed(appStreamFile));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString id, launchable, license, metadataLicense, developerId, developer;
    QStringList categories, controls, icons;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QStringLiteral("id"))
            id = xml.readElementText();
        else if (xml.name() == QStringLiteral("launchable"))
            launchable = xml.readElementText();
        else if (xml.name() == QStringLiteral("icon"))
            icons << xml.readElementText();
        else if (xml.name() == QStringLiteral("category"))
            categories << xml.readElementText();
        else if (xml.name() == QStringLiteral("control"))
            controls << xml.readElementText();
        else if (xml.name() == QStringLiteral("project_license"))
            license = xml.readElementText();
        else if (xml.name() == QStringLiteral("metadata_license"))
            metadataLicense = xml.readElementText();
        else if (xml.name() == QStringLiteral("developer"))
            developerId = xml.attributes().value(QStringLiteral("id")).toString();
        else if (xml.name() == QStringLiteral("name") && !developerId.isEmpty() && developer.isEmpty())
            developer = xml.readElementText();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // The file is named after the component, and the component launches the desktop entry installed.
    QCOMPARE(QFileInfo(appStreamFile).fileName(), id + QStringLiteral(".metainfo.xml"));
    QCOMPARE(launchable, QFileInfo(desktopEntry).fileName());
    // What a software centre shows agrees with what the desktop's menu shows: the icon is the desktop entry's,
    // which a catalog takes from the theme's PNGs.
    const QHash<QString, QString> keys = desktopEntryKeys(installed(desktopEntry));
    QCOMPARE(icons, QStringList());
    for (const char* size : {"64x64", "128x128"})
        QVERIFY(QFileInfo::exists(installed(QStringLiteral("share/icons/hicolor/%1/apps/%2.png")
                                                .arg(QLatin1String(size), keys.value(QStringLiteral("Icon"))))));
    QCOMPARE(categories, keys.value(QStringLiteral("Categories")).split(u';', Qt::SkipEmptyParts));
    // The licence LICENSE holds; the file's own, one that lets catalogs copy it.
    QCOMPARE(license, QStringLiteral("GPL-3.0-or-later"));
    QFile licenseText(installed(QStringLiteral("share/doc/pictosort/LICENSE")));
    QVERIFY(licenseText.open(QIODevice::ReadOnly));
    QVERIFY(licenseText.readLine().contains("GNU GENERAL PUBLIC LICENSE"));
    QVERIFY(licenseText.readLine().contains("Version 3"));
    QVERIFY2(metadataLicense == QStringLiteral("CC0-1.0") || metadataLicense == QStringLiteral("FSFAP"),
             qPrintable(metadataLicense));
    QCOMPARE(developerId, id.section(u'.', 0, -2));
    QVERIFY(!developer.isEmpty());
    QCOMPARE(controls, (QStringList{QStringLiteral("keyboard"), QStringLiteral("pointing")}));
}

void TestInstall::appStreamFilePassesItsValidators_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("package");
    QTest::addColumn<QString>("notePattern"); // a line that is one complaint
    QTest::addColumn<QStringList>("allowed");
    QTest::addColumn<bool>("mustSucceed");
    // Debian 12's validators are older than <developer id>, which newer software centres read (beside the
    // <developer_name> the older read), and the program has no web page for a homepage. Nothing else is let
    // through: the AppStream tool's own pedantic hint is its wish for a lower-case component id, which is kept as
    // it is, since the id is the component's identity.
    QTest::newRow("appstreamcli")
        << "appstreamcli" << QStringList{"validate", "--pedantic", "--no-net"} << "appstream"
        << "^[EWIP]: "
        << QStringList{"P: org.pictosort.Pictosort:\\d+: cid-contains-uppercase-letter org.pictosort.Pictosort",
                       "I: org.pictosort.Pictosort:\\d+: unknown-tag developer"}
        << true;
    QTest::newRow("appstream-util") << "appstream-util" << QStringList{"validate-strict", "--nonet"} << "appstream-util"
                                    << "^\\W+\\s*[a-z-]+\\s*: "
                                    << QStringList{"^\\W+\\s*tag-invalid\\s*: XML data contains unknown tag$",
                                                   "^\\W+\\s*tag-missing\\s*: <url> is not present$"}
                                    << false;
}

void TestInstall::appStreamFilePassesItsValidators() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, package);
    QFETCH(QString, notePattern);
    QFETCH(QStringList, allowed);
    QFETCH(bool, mustSucceed);
    const Run validate = run(program, arguments << installed(appStreamFile));
    if (validate.exitCode == -1)
        QFAIL(qPrintable(validate.output + QStringLiteral(" (./run test installs %1)").arg(package)));
    if (mustSucceed)
        QVERIFY2(validate.exitCode == 0, qPrintable(validate.output));
    const QRegularExpression note(notePattern);
    QStringList notes, unexpected;
    for (const QString& line : validate.output.split(u'\n')) {
        if (!note.match(line).hasMatch())
            continue;
        notes << line;
        if (std::none_of(allowed.begin(), allowed.end(),
                         [&](const QString& a) { return QRegularExpression(a).match(line).hasMatch(); }))
            unexpected << line;
    }
    QVERIFY2(unexpected.isEmpty(), qPrintable(validate.output));
    // The patterns match the tool's lines: what it let through is there, word for word.
    QCOMPARE(notes.size(), allowed.size());
}

void TestInstall::oneVersionEverywhere() {
    // The changelog's entries, newest first: "## VERSION (DATE)".
    QFile changelog(installed(changelogFile));
    QVERIFY(changelog.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList entries;
    const QRegularExpression heading(QStringLiteral("^## (\\S+) \\((\\d{4}-\\d{2}-\\d{2})\\)$"));
    while (!changelog.atEnd()) {
        const QRegularExpressionMatch match = heading.match(QString::fromUtf8(changelog.readLine()).trimmed());
        if (match.hasMatch())
            entries << match.captured(1) + u' ' + match.captured(2);
    }
    QVERIFY(!entries.isEmpty());
    QCOMPARE(entries.first().section(u' ', 0, 0), QStringLiteral(PICTOSORT_VERSION));

    // The AppStream file's releases are the changelog's, each with what it says.
    QFile file(installed(appStreamFile));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QStringList releases;
    QList<int> describedBy;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QStringLiteral("release")) {
            releases << xml.attributes().value(QStringLiteral("version")).toString() + u' ' +
                            xml.attributes().value(QStringLiteral("date")).toString();
            describedBy << 0;
        } else if (!releases.isEmpty() && (xml.name() == QStringLiteral("p") || xml.name() == QStringLiteral("li"))) {
            describedBy.last() += !xml.readElementText().trimmed().isEmpty();
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(releases, entries);
    QVERIFY(!describedBy.contains(0));

    // The installed program says it, and the licence of the AppStream file.
    const Run version = run(installed(QStringLiteral("bin/pictosort")), {QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    const QStringList lines = version.output.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.value(0), QStringLiteral("pictosort " PICTOSORT_VERSION));
    QVERIFY2(lines.value(1).contains(QStringLiteral("GPL-3.0-or-later")), qPrintable(version.output));
}

void TestInstall::iconIsAScalablePicture() {
    // Drawn at the sizes a desktop shows, each with something on it.
    for (const int size : {16, 48, 256}) {
        QImageReader reader(installed(iconFile));
        QCOMPARE(reader.format(), QByteArray("svg"));
        QCOMPARE(reader.size(), QSize(128, 128));
        reader.setScaledSize(QSize(size, size));
        const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), QSize(size, size));
        int opaque = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                opaque += qAlpha(image.pixel(x, y)) == 255;
        QVERIFY2(opaque > size * size / 4, qPrintable(QString::number(opaque)));
    }
}

void TestInstall::noPathOfTheBuildIsInstalled_data() {
    QTest::addColumn<QString>("file");
    const QString module = QStringLiteral(PICTOSORT_DECODERS_INSTALLED);
    QTest::newRow("the program") << QStringLiteral("bin/pictosort");
    QTest::newRow("the decoder module") << module;
    QTest::newRow("the decoder helper") << module.left(module.lastIndexOf(u'/') + 1) +
                                               QStringLiteral("pictosort-decoder");
}

void TestInstall::noPathOfTheBuildIsInstalled() {
    // Installed as a package installs it (stripped of the debugging information, which names the sources). A path
    // of the build in a binary would be a fallback that works only on this machine, and finds what this build
    // left there: a module of another version, once this build is rebuilt.
    QFETCH(QString, file);
    const QStringList buildPaths{QStringLiteral(PICTOSORT_BUILD_DIR), QStringLiteral(PICTOSORT_SOURCE_DIR)};
#ifndef PICTOSORT_SANITIZED
    // (A sanitizer build names its sources in the binary for its own reports, so only an ordinary build is read.)
    const Run strings = run(QStringLiteral("strings"), {QStringLiteral("-a"), installed(file)});
    QVERIFY2(strings.exitCode == 0, qPrintable(strings.output));
    QVERIFY(strings.output.contains(QStringLiteral("GLIBC")));
    for (const QString& path : buildPaths)
        QVERIFY2(!strings.output.contains(path), qPrintable(path));
#endif

    const Run dynamic = run(QStringLiteral("readelf"), {QStringLiteral("-d"), installed(file)});
    QVERIFY2(dynamic.exitCode == 0, qPrintable(dynamic.output));
    QVERIFY(dynamic.output.contains(QStringLiteral("(NEEDED)")));
    for (const QString& line : dynamic.output.split(u'\n')) {
        if (!line.contains(QStringLiteral("RUNPATH")) && !line.contains(QStringLiteral("RPATH")))
            continue;
        for (const QString& path : buildPaths)
            QVERIFY2(!line.contains(path), qPrintable(line));
    }
}

void TestInstall::theDecoderModuleIsFoundWhereItIsInstalled() {
    // A HEIC is decoded by the module only. The installed program shows it at start and ends after that frame; a
    // picture it could not decode would get a box, which ends a test's program at once.
    QString why;
    QImage picture(QSize(64, 48), QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QByteArray heic = heifWithOrientation(picture, 1, false, &why);
    if (heic.isEmpty())
        QSKIP(qPrintable(why));
    QTemporaryDir pictures;
    QVERIFY(writeFile(pictures.filePath(QStringLiteral("IMG_0001.HEIC")), heic));
    const auto show = [&] {
        QTemporaryDir home;
        // Every file listed, so the picture is listed also where its format is not shown.
        if (!QDir(home.path()).mkpath(QStringLiteral("config/pictosort")) ||
            !writeFile(home.filePath(QStringLiteral("config/pictosort/pictosort.conf")), "[Browsing]\nPattern=*\n"))
            return std::pair(false, QStringLiteral("could not write the settings"));
        QProcessEnvironment env = sandboxed(home);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.qpa.*=false"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        env.insert(QStringLiteral("PICTOSORT_TEST"), QStringLiteral("1"));
        env.insert(QStringLiteral("PICTOSORT_EXIT_AFTER_FIRST_PAINT"), QStringLiteral("1"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.setWorkingDirectory(home.path());
        program.start(installed(QStringLiteral("bin/pictosort")), {pictures.filePath(QStringLiteral("IMG_0001.HEIC"))});
        const bool ended = program.waitForFinished(30000);
        const bool shown = ended && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
        return std::pair(shown, QString::fromUtf8(program.readAll()));
    };
    const auto [shown, output] = show();
    QVERIFY2(shown, qPrintable(output));

    // Without the installed module nothing else is found, the build's own module least of all.
    const QString module = installed(QStringLiteral(PICTOSORT_DECODERS_INSTALLED));
    QVERIFY(QFile::rename(module, module + QStringLiteral(".away")));
    const auto back = qScopeGuard([&] { QFile::rename(module + QStringLiteral(".away"), module); });
    const auto [shownWithout, outputWithout] = show();
    QVERIFY2(!shownWithout, qPrintable(outputWithout));
    QVERIFY2(outputWithout.contains(QStringLiteral("its decoder (libheif with an HEVC decoder) is not installed")),
             qPrintable(outputWithout));
}

void TestInstall::iconAtFixedSizes_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("64") << 64;
    QTest::newRow("128") << 128;
}

void TestInstall::iconAtFixedSizes() {
    QFETCH(int, size);
    // Drawn from the SVG by the build, each the SVG at its size.
    const QString path = QStringLiteral("share/icons/hicolor/%1x%1/apps/pictosort.png").arg(size);
    QImageReader reader(installed(path));
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage png = reader.read().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(png.size(), QSize(size, size));
    QImageReader svg(installed(iconFile));
    svg.setScaledSize(QSize(size, size));
    QCOMPARE(png, svg.read().convertToFormat(QImage::Format_ARGB32));
}

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
