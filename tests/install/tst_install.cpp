// `cmake --install` into a fresh prefix: every file lands where the freedesktop specifications say, and the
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
    void appStreamFilePassesItsValidator();
    void iconIsAScalablePicture();
    void noPathOfTheBuildIsInstalled_data();
    void noPathOfTheBuildIsInstalled();
    void theDecoderModuleIsFoundWhereItIsInstalled();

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
    // beside it.
    const QString module = QStringLiteral(PICTOSORT_DECODERS_INSTALLED);
    const QString helper = module.left(module.lastIndexOf(u'/') + 1) + QStringLiteral("pictosort-decoder");
    QStringList expected{QStringLiteral("bin/pictosort"), desktopEntry, iconFile, appStreamFile, module, helper};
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

void TestInstall::appStreamFilePassesItsValidator() {
    const Run validate = run(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                                              QStringLiteral("--strict"), installed(appStreamFile)});
    if (validate.exitCode == -1)
        QFAIL(qPrintable(validate.output + QStringLiteral(" (./run test installs appstream)")));
    QVERIFY2(validate.exitCode == 0, qPrintable(validate.output));

    QFile file(installed(appStreamFile));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString id, launchable, icon, version, date;
    QStringList categories;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QStringLiteral("id"))
            id = xml.readElementText();
        else if (xml.name() == QStringLiteral("launchable"))
            launchable = xml.readElementText();
        else if (xml.name() == QStringLiteral("icon"))
            icon = xml.readElementText();
        else if (xml.name() == QStringLiteral("category"))
            categories << xml.readElementText();
        else if (xml.name() == QStringLiteral("release")) {
            version = xml.attributes().value(QStringLiteral("version")).toString();
            date = xml.attributes().value(QStringLiteral("date")).toString();
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // The file is named after the component, and the component launches the desktop entry installed.
    QCOMPARE(QFileInfo(appStreamFile).fileName(), id + QStringLiteral(".metainfo.xml"));
    QCOMPARE(launchable, QFileInfo(desktopEntry).fileName());
    // What a software centre shows agrees with what the desktop's menu shows.
    const QHash<QString, QString> keys = desktopEntryKeys(installed(desktopEntry));
    QCOMPARE(icon, keys.value(QStringLiteral("Icon")));
    QCOMPARE(categories, keys.value(QStringLiteral("Categories")).split(u';', Qt::SkipEmptyParts));
    QCOMPARE(version, QStringLiteral(PICTOSORT_VERSION));
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$")).match(date).hasMatch(), qPrintable(date));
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
    const Run strings = run(QStringLiteral("strings"), {QStringLiteral("-a"), installed(file)});
    QVERIFY2(strings.exitCode == 0, qPrintable(strings.output));
    QVERIFY(strings.output.contains(QStringLiteral("GLIBC")));
    for (const QString& path : buildPaths)
        QVERIFY2(!strings.output.contains(path), qPrintable(path));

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

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
