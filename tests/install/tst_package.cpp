// The Debian package on a Debian 12 system made for the test: CPack makes the package of this build (the
// configuration `./run package` uses, here on the build the tests belong to), debootstrap makes a minimal
// system in a temporary folder, and there apt installs the package from its file, the installed program says
// its version and shows a HEIC and a DNG through its installed decoder module on an X server, and apt's purge
// takes every file of the package away again.
//
// Needs root (debootstrap, chroot) and Debian's mirror; skips, saying why, without either. The finished minimal
// system is kept as a tar archive in /var/cache/pictosort-tests/, so the next run unpacks it instead of
// downloading it again; apt brings it up to date in any case. Every command in the system runs in a mount
// namespace of its own, so its /proc, /dev and X socket mounts end with it, whatever happens to the test.

#include "../pictures/picture_fixtures.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace {

const QString cacheFolder = QStringLiteral("/var/cache/pictosort-tests");
const QString cachedSystem = cacheFolder + QStringLiteral("/bookworm-minbase.tar");
const QString fallbackMirror = QStringLiteral("http://deb.debian.org/debian");

struct Run {
    int exitCode = -1;
    QString output;
};

QProcessEnvironment plainEnvironment() {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"),
                       QStringLiteral("/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"));
    environment.insert(QStringLiteral("HOME"), QStringLiteral("/root"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("DEBIAN_FRONTEND"), QStringLiteral("noninteractive"));
    return environment;
}

Run run(const QString& program, const QStringList& arguments, int timeoutSeconds = 600) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(plainEnvironment());
    process.start(program, arguments);
    Run result;
    if (!process.waitForStarted()) {
        result.output = program + QStringLiteral(": ") + process.errorString();
        return result;
    }
    if (!process.waitForFinished(timeoutSeconds * 1000)) {
        process.kill();
        process.waitForFinished();
        result.output = QString::fromLocal8Bit(process.readAll()) +
                        QStringLiteral("\n%1 did not end within %2 s").arg(program).arg(timeoutSeconds);
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

/// The last lines of a long output, for a failure message.
QString tail(const QString& output) {
    const QStringList lines = output.split(u'\n');
    return lines.mid(std::max<qsizetype>(0, lines.size() - 25)).join(u'\n');
}

/// The arguments of `unshare` that run `script` in the system at `root`, with /proc, /dev and the X server's
/// sockets mounted there for as long as it runs, in a mount namespace of its own.
QStringList inSystemArguments(const QString& root, const QString& script) {
    return {QStringLiteral("--mount"),
            QStringLiteral("--propagation"),
            QStringLiteral("private"),
            QStringLiteral("--"),
            QStringLiteral("/bin/sh"),
            QStringLiteral("-c"),
            QStringLiteral("set -e; r=$1; mount -t proc proc \"$r/proc\"; mount --rbind /dev \"$r/dev\"; "
                           "if [ -d /tmp/.X11-unix ]; then mount --bind /tmp/.X11-unix \"$r/tmp/.X11-unix\"; fi; "
                           "exec chroot \"$r\" /bin/sh -c \"$2\""),
            QStringLiteral("sh"),
            root,
            QStringLiteral("cd /root && ") + script};
}

/// The Debian suites of this machine's apt sources (URI and suite), for the system's own: the same mirror,
/// and the updates and security suites, whose library versions the package's dependencies may name.
QList<QPair<QString, QString>> debianSuites() {
    QList<QPair<QString, QString>> suites;
    auto add = [&](const QString& uri, const QString& suite) {
        if (suite.startsWith(QStringLiteral("bookworm")) && !suites.contains({uri, suite}))
            suites.append({uri, suite});
    };
    QStringList files{QStringLiteral("/etc/apt/sources.list")};
    const QDir listFolder(QStringLiteral("/etc/apt/sources.list.d"));
    for (const QString& name :
         listFolder.entryList({QStringLiteral("*.list"), QStringLiteral("*.sources")}, QDir::Files))
        files << listFolder.filePath(name);
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        if (path.endsWith(QStringLiteral(".sources"))) {
            // deb822: stanzas of "Key: value" lines, apart by blank lines.
            for (const QString& stanza : text.split(QRegularExpression(QStringLiteral("\\n\\s*\\n")))) {
                QHash<QString, QStringList> keys;
                for (const QString& line : stanza.split(u'\n'))
                    if (!line.startsWith(u'#') && line.contains(u':'))
                        keys.insert(line.section(u':', 0, 0).trimmed().toLower(),
                                    line.section(u':', 1).simplified().split(u' ', Qt::SkipEmptyParts));
                if (!keys.value(QStringLiteral("types")).contains(QStringLiteral("deb")))
                    continue;
                for (const QString& uri : keys.value(QStringLiteral("uris")))
                    for (const QString& suite : keys.value(QStringLiteral("suites")))
                        add(uri, suite);
            }
        } else {
            for (QString line : text.split(u'\n')) {
                line.remove(QRegularExpression(QStringLiteral("\\[[^]]*\\]")));
                const QStringList words = line.simplified().split(u' ');
                if (words.size() >= 3 && words.first() == QStringLiteral("deb"))
                    add(words.at(1), words.at(2));
            }
        }
    }
    return suites;
}

/// How many pixels of `image` are of `hue` (within 30 degrees), strongly coloured and not dark: the pictures are
/// lossy, and the DNG's colours are what LibRaw makes of its sensor data.
int pixelsOfHue(const QImage& image, int hue) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int distance = std::abs(pixel.hsvHue() - hue);
            count += pixel.hsvHue() >= 0 && std::min(distance, 360 - distance) <= 30 && pixel.hsvSaturation() >= 128 &&
                     pixel.value() >= 64;
        }
    return count;
}

QImage solidPicture(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

/// The photosites of a camera behind an RGGB filter that saw `colour` everywhere: each the grey of its own
/// channel, as dngFile() stores them.
QImage sensorSeeing(QSize size, QColor colour) {
    QImage sensor(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int value = y % 2 == 0 ? (x % 2 == 0 ? colour.red() : colour.green())
                                         : (x % 2 == 0 ? colour.green() : colour.blue());
            sensor.setPixel(x, y, qRgb(value, value, value));
        }
    return sensor;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestPackage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void packageHoldsTheProgramUnderUsr();
    void installsOnAFreshSystem();
    void showsHeicAndDngThroughTheInstalledModule_data();
    void showsHeicAndDngThroughTheInstalledModule();
    void purgeLeavesNothingBehind();

private:
    QString makeSystem();
    QString startXServer();
    Run inSystem(const QString& script, int timeoutSeconds = 600) const {
        return run(QStringLiteral("unshare"), inSystemArguments(m_root, script), timeoutSeconds);
    }
    QString inRoot(const QString& path) const { return m_root + path; }

    QTemporaryDir m_work;
    QString m_root;
    QString m_package;
    QStringList m_packageFiles;    // as installed, absolute
    QSet<QString> m_existedBefore; // of those, what the fresh system had already (its shared folders)
    QProcess m_xServer;
    QString m_display;
};

void TestPackage::initTestCase() {
#ifdef PICTOSORT_SANITIZED
    QSKIP("the package is made of an ordinary build: this one is built for the sanitizers");
#endif
    if (::geteuid() != 0)
        QSKIP("needs root to make a Debian system with debootstrap and to chroot into it");
    for (const char* tool : {"debootstrap", "unshare", "chroot", "dpkg-shlibdeps", "Xvfb", "import"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("needs %1 (./run test installs it)").arg(QLatin1String(tool))));
    QVERIFY(m_work.isValid());

    QElapsedTimer clock;
    clock.start();
    // The package of this build, as `./run package` makes it of its Release build; or, named by
    // PICTOSORT_TEST_PACKAGE, one made already (`./run package`'s own).
    m_package = qEnvironmentVariable("PICTOSORT_TEST_PACKAGE");
    if (m_package.isEmpty()) {
        const QString packageFolder = m_work.filePath(QStringLiteral("package"));
        const Run cpack =
            run(QStringLiteral(PICTOSORT_CPACK),
                {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                 QStringLiteral(PICTOSORT_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), packageFolder});
        QVERIFY2(cpack.exitCode == 0, qPrintable(tail(cpack.output)));
        m_package = packageFolder + QStringLiteral("/pictosort_" PICTOSORT_VERSION "_amd64.deb");
        QVERIFY2(QFileInfo::exists(m_package), qPrintable(cpack.output));
        qInfo("package made in %lld s", clock.elapsed() / 1000);
    }
    QVERIFY2(QFileInfo(m_package).fileName() == QStringLiteral("pictosort_" PICTOSORT_VERSION "_amd64.deb"),
             qPrintable(m_package));

    const QString why = makeSystem();
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    qInfo("system ready after %lld s", clock.elapsed() / 1000);
    const QString xProblem = startXServer();
    QVERIFY2(xProblem.isEmpty(), qPrintable(xProblem));
}

/// Makes the fresh system in m_root: from the cache when there is one, else with debootstrap (and then keeps
/// it in the cache). Empty when done, else why it cannot be made here.
QString TestPackage::makeSystem() {
    m_root = m_work.filePath(QStringLiteral("system"));
    if (!QDir().mkpath(m_root))
        return QStringLiteral("cannot make %1").arg(m_root);
    const QList<QPair<QString, QString>> suites = debianSuites();
    QString mirror = fallbackMirror;
    for (const auto& [uri, suite] : suites)
        if (suite == QStringLiteral("bookworm"))
            mirror = uri;

    bool unpacked = false;
    if (QFileInfo::exists(cachedSystem)) {
        const Run untar = run(QStringLiteral("tar"), {QStringLiteral("-xpf"), cachedSystem,
                                                      QStringLiteral("--numeric-owner"), QStringLiteral("-C"), m_root});
        unpacked = untar.exitCode == 0 && QFileInfo::exists(inRoot(QStringLiteral("/usr/bin/apt-get")));
        if (!unpacked) {
            qWarning("the cached system %s does not unpack, so it is made again: %s", qPrintable(cachedSystem),
                     qPrintable(tail(untar.output)));
            QDir(m_root).removeRecursively();
            QDir().mkpath(m_root);
        }
    }
    if (!unpacked) {
        // In a mount namespace of its own, so what debootstrap mounts in the system goes with it even when it
        // fails half-way.
        const Run debootstrap = run(QStringLiteral("unshare"),
                                    {QStringLiteral("--mount"), QStringLiteral("--propagation"),
                                     QStringLiteral("private"), QStringLiteral("debootstrap"),
                                     QStringLiteral("--variant=minbase"), QStringLiteral("bookworm"), m_root, mirror});
        if (debootstrap.exitCode != 0)
            return QStringLiteral("debootstrap cannot make a Debian 12 system from %1 here (no network?):\n%2")
                .arg(mirror, tail(debootstrap.output));
        if (QDir().mkpath(cacheFolder)) {
            // Written under a name of its own and renamed, so a test running beside this one never reads half.
            const QString partial = cachedSystem + QStringLiteral(".part-%1").arg(::getpid());
            const Run tar =
                run(QStringLiteral("tar"), {QStringLiteral("-cpf"), partial, QStringLiteral("--numeric-owner"),
                                            QStringLiteral("-C"), m_root, QStringLiteral(".")});
            if (tar.exitCode != 0 ||
                ::rename(QFile::encodeName(partial).constData(), QFile::encodeName(cachedSystem).constData()) != 0)
                QFile::remove(partial);
        }
    }

    // The same suites as this machine, so every library version the package may name is there.
    QString sources;
    for (const auto& [uri, suite] : suites)
        sources += QStringLiteral("deb %1 %2 main\n").arg(uri, suite);
    if (sources.isEmpty())
        sources = QStringLiteral("deb %1 bookworm main\n").arg(mirror);
    if (!writeFile(inRoot(QStringLiteral("/etc/apt/sources.list")), sources.toUtf8()))
        return QStringLiteral("cannot write the system's apt sources");
    QFile::remove(inRoot(QStringLiteral("/etc/resolv.conf")));
    if (!QFile::copy(QStringLiteral("/etc/resolv.conf"), inRoot(QStringLiteral("/etc/resolv.conf"))))
        return QStringLiteral("cannot give the system this machine's name servers");
    QDir().mkpath(inRoot(QStringLiteral("/tmp/.X11-unix")));
    const Run update = inSystem(QStringLiteral("apt-get update -qq"));
    if (update.exitCode != 0)
        return QStringLiteral("apt cannot reach %1 from the system (no network?):\n%2")
            .arg(mirror, tail(update.output));
    return QString();
}

/// Starts Xvfb on a display of its own; empty when it runs, else what went wrong.
QString TestPackage::startXServer() {
    m_xServer.setProcessChannelMode(QProcess::SeparateChannels);
    m_xServer.start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_xServer.waitForStarted())
        return m_xServer.errorString();
    QByteArray number;
    while (!number.contains('\n') && m_xServer.waitForReadyRead(10000))
        number += m_xServer.readAllStandardOutput();
    bool ok = false;
    number.trimmed().toInt(&ok);
    if (!ok)
        return QStringLiteral("Xvfb gave no display: ") + QString::fromLocal8Bit(m_xServer.readAllStandardError());
    m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    return QString();
}

void TestPackage::cleanupTestCase() {
    if (m_xServer.state() != QProcess::NotRunning) {
        m_xServer.terminate();
        if (!m_xServer.waitForFinished(10000))
            m_xServer.kill();
        m_xServer.waitForFinished();
    }
    // Nothing is mounted in the system outside the commands' own namespaces, so it goes like any folder.
    if (!m_root.isEmpty())
        QVERIFY(QDir(m_root).removeRecursively());
}

void TestPackage::packageHoldsTheProgramUnderUsr() {
    const Run version =
        run(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), m_package, QStringLiteral("Version")});
    QCOMPARE(version.output.trimmed(), QStringLiteral(PICTOSORT_VERSION));

    const Run contents = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), m_package});
    QCOMPARE(contents.exitCode, 0);
    QStringList files;
    for (const QString& line : contents.output.split(u'\n', Qt::SkipEmptyParts)) {
        QString path = line.section(u' ', -1); // "drwxr-xr-x root/root 0 2026-… ./usr/"
        if (path.startsWith(QStringLiteral("./")))
            path = path.mid(1);
        if (path.endsWith(u'/') && path.size() > 1)
            path.chop(1);
        if (path != QStringLiteral("/"))
            m_packageFiles << path;
    }
    for (const QString& path : m_packageFiles)
        QVERIFY2(path.startsWith(QStringLiteral("/usr")) && !path.startsWith(QStringLiteral("/usr/local")),
                 qPrintable(path));
    // The program, its decoder helper and module where the program looks for them (../lib/pictosort beside
    // bin/), and what the desktop, software centres and the user read.
    for (const char* path :
         {"/usr/bin/pictosort", "/usr/lib/pictosort/libpictosort_decoders.so", "/usr/lib/pictosort/pictosort-decoder",
          "/usr/share/applications/pictosort.desktop", "/usr/share/icons/hicolor/scalable/apps/pictosort.svg",
          "/usr/share/icons/hicolor/64x64/apps/pictosort.png", "/usr/share/icons/hicolor/128x128/apps/pictosort.png",
          "/usr/share/metainfo/org.pictosort.Pictosort.metainfo.xml", "/usr/share/doc/pictosort/README.md",
          "/usr/share/doc/pictosort/LICENSE", "/usr/share/pictosort/screenshots/main-window-maximised.png"})
        QVERIFY2(m_packageFiles.contains(QString::fromLatin1(path)), qPrintable(QString::fromLatin1(path)));

    // dpkg-shlibdeps's libraries, and the plugins no binary names.
    const Run depends =
        run(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), m_package, QStringLiteral("Depends")});
    for (const char* dependency :
         {"libqt6widgets6", "libheif1", "libjxl0.7", "libraw20", "libexiv2-27", "libseccomp2",
          "qt6-image-formats-plugins", "qt6-wayland", "libqt6svg6", "qt6-translations-l10n", "fonts-dejavu-core"})
        QVERIFY2(depends.output.contains(QRegularExpression(
                     QStringLiteral("(^|, )%1( |,|$)").arg(QRegularExpression::escape(QLatin1String(dependency))))),
                 qPrintable(QLatin1String(dependency) + QStringLiteral(" not in: ") + depends.output));
}

void TestPackage::installsOnAFreshSystem() {
    QVERIFY(!m_packageFiles.isEmpty());
    for (const QString& path : m_packageFiles)
        if (QFileInfo::exists(inRoot(path)))
            m_existedBefore.insert(path);
    const QString name = QFileInfo(m_package).fileName();
    QVERIFY(QFile::copy(m_package, inRoot(QStringLiteral("/root/") + name)));

    QElapsedTimer clock;
    clock.start();
    const Run install = inSystem(QStringLiteral("apt-get install -y -qq --no-install-recommends ./") + name);
    QVERIFY2(install.exitCode == 0, qPrintable(tail(install.output)));
    QFile::remove(inRoot(QStringLiteral("/root/") + name));
    qInfo("installed with its dependencies in %lld s", clock.elapsed() / 1000);

    const Run listed = inSystem(QStringLiteral("dpkg -L pictosort"));
    QCOMPARE(listed.exitCode, 0);
    QStringList installed = listed.output.split(u'\n', Qt::SkipEmptyParts);
    installed.removeAll(QStringLiteral("/."));
    QStringList expected = m_packageFiles;
    installed.sort();
    expected.sort();
    QCOMPARE(installed, expected);

    // Found on the PATH, without a display, and says what it is.
    const Run version = inSystem(QStringLiteral("pictosort --version"));
    QCOMPARE(version.exitCode, 0);
    const QStringList lines = version.output.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.value(0), QStringLiteral("pictosort " PICTOSORT_VERSION));
    QVERIFY2(lines.value(1).contains(QStringLiteral("GPL-3.0-or-later")), qPrintable(version.output));
}

void TestPackage::showsHeicAndDngThroughTheInstalledModule_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");
    // Each a colour that nothing else on the screen has. The DNG has no preview, so only its sensor data shows
    // it: LibRaw's work (a preview the program could take from the file itself).
    QTest::newRow("HEIC") << "orange.heic" << QColor(230, 110, 20);
    QTest::newRow("DNG") << "green.dng" << QColor(20, 200, 20);
}

void TestPackage::showsHeicAndDngThroughTheInstalledModule() {
    QFETCH(QString, name);
    QFETCH(QColor, colour);
    QVERIFY(QFileInfo::exists(inRoot(QStringLiteral("/usr/bin/pictosort"))));
    const QString folder = QStringLiteral("/root/pictures");
    QVERIFY(QDir().mkpath(inRoot(folder)));
    const QSize size(640, 480);
    QByteArray bytes;
    if (name.endsWith(QStringLiteral(".heic"))) {
        QString why;
        bytes = heifWithOrientation(solidPicture(size, colour), 1, false, &why);
        if (bytes.isEmpty())
            QSKIP(qPrintable(why));
    } else {
        bytes = dngFile(sensorSeeing(size, colour), QImage(), 1);
    }
    // Both pictures in the folder, as a card holds them; the program is started on one.
    QVERIFY(writeFile(inRoot(folder + u'/' + name), bytes));

    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.setProcessEnvironment(plainEnvironment());
    program.start(QStringLiteral("unshare"),
                  inSystemArguments(m_root, QStringLiteral("exec env DISPLAY=%1 QT_QPA_PLATFORM=xcb pictosort %2/%3")
                                                .arg(m_display, folder, name)));
    QVERIFY(program.waitForStarted());
    const QString shot = m_work.filePath(QStringLiteral("screen.png"));
    int shown = 0;
    auto pictureShown = [&] {
        if (run(QStringLiteral("import"),
                {QStringLiteral("-display"), m_display, QStringLiteral("-window"), QStringLiteral("root"), shot})
                .exitCode == 0)
            shown = pixelsOfHue(QImage(shot), colour.hsvHue());
        return shown > 20000 || program.state() == QProcess::NotRunning;
    };
    // Each look takes a screenshot, so the wait is counted in time, not in looks.
    QDeadlineTimer deadline(60000);
    while (!pictureShown() && !deadline.hasExpired())
        QTest::qWait(250);
    const bool running = program.state() == QProcess::Running;
    program.terminate();
    if (!program.waitForFinished(10000))
        program.kill();
    program.waitForFinished();
    QFile::remove(shot);
    QVERIFY2(running, qPrintable(QString::fromLocal8Bit(program.readAll())));
    QVERIFY2(shown > 20000, qPrintable(QString::number(shown)));
}

void TestPackage::purgeLeavesNothingBehind() {
    QVERIFY(!m_packageFiles.isEmpty());
    const Run purge = inSystem(QStringLiteral("apt-get purge -y -qq pictosort"));
    QVERIFY2(purge.exitCode == 0, qPrintable(tail(purge.output)));
    const Run status = inSystem(QStringLiteral("dpkg-query --show --showformat='${db:Status-Abbrev}' pictosort"));
    QVERIFY2(!status.output.contains(QStringLiteral("ii")), qPrintable(status.output));
    QStringList left;
    for (const QString& path : m_packageFiles)
        if (!m_existedBefore.contains(path) && QFileInfo::exists(inRoot(path)))
            left << path;
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
    QVERIFY(m_existedBefore.contains(QStringLiteral("/usr/bin")));
}

QTEST_MAIN(TestPackage)
#include "tst_package.moc"
