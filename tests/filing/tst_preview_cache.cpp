// The pictures decoded ahead: what the cache hands out is always what decoding the file now would give, a
// file changed on disk in any way is decoded again, a background decode that lost the race with a change
// never reaches the screen, and the cache stays small.

#include "filesystem/test_hooks.h"
#include "filing/preview_cache.h"
#include "main_window/file_list.h"
#include "main_window/folder_list.h"
#include "main_window/main_window.h"
#include "main_window/picture_view.h"
#include "pictures/decoder_helper.h"
#include "pictures/picture_loader.h"
#include "registry/program_state.h"
#include "support/main_window_fixture.h"
#include "support/message_script.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMutex>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>

#include <fcntl.h>
#include <sys/stat.h>

namespace {
const QSize PreviewSize(40, 30);

/// A BMP of one colour: every such picture of the same dimensions has the same byte size, so a test can
/// change a file's content without changing its size.
bool writePicture(const QString& path, const QColor& colour, QSize size = QSize(64, 48)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "BMP");
}

QImage decoded(const QString& path, QSize size = PreviewSize) {
    return loadPicture(path, size, PictureFit::KeepProportions).image;
}

/// Sets a file's modification time, so a rewrite can keep the time it had.
bool setModified(const QString& path, const timespec& when) {
    const timespec times[2] = {{0, UTIME_OMIT}, when};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

timespec modifiedTime(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mtim;
}

timespec changedTime(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_ctim;
}

/// Rewrites a picture in place in another colour, with the same byte size and modification time, so only
/// its status-change time tells the new content from the old. Kernels with coarse timestamps give two
/// changes within one clock tick the same time; the rewrite is repeated until the change shows.
bool rewriteKeepingSizeAndTime(const QString& path, const QColor& colour, QSize size = QSize(64, 48)) {
    const timespec old = changedTime(path);
    const timespec time = modifiedTime(path);
    for (int attempt = 0; attempt < 10000; ++attempt) {
        if (!writePicture(path, colour, size) || !setModified(path, time))
            return false;
        const timespec now = changedTime(path);
        if (now.tv_sec != old.tv_sec || now.tv_nsec != old.tv_nsec)
            return true;
    }
    return false;
}
} // namespace

class TestPreviewCache : public QObject {
    Q_OBJECT
private slots:
    void cachedPictureIsTheDecodedOne();
    void changedFileIsDecodedAgain_data();
    void changedFileIsDecodedAgain();
    void stalePrefetchNeverShows();
    void onlyTheShownFileIsGiven();
    void pictureIsNeverDecodedTwiceAtOnce();
    void failuresAreNotKept();
    void sizeIsPartOfTheKey();
    void cacheIsBounded();
    void backgroundLoadIsHandedOverThroughTheEventLoop();
    void backgroundLoadTakenOverByALoad();
    void backgroundLoadOfAMissingFileSaysWhy();
    void backgroundLoadGivesOnlyTheFileShown_data();
    void backgroundLoadGivesOnlyTheFileShown();
    void aPictureOfAFileGoneWhileDecodedAheadIsNotTheGoneFile();
    void nothingIsHandedOverOnceTheCacheIsGone();
    void decodesAheadInTheOrderAskedAndDropsWhatIsStale();
    void theAwaitedPictureIsNotKeptBehindDecodesAhead();
    void windowDecodesTheEntriesThatFollowAhead();
    void windowShowsWhatItWouldWithoutTheCache();
    void windowShowsAPictureChangedAfterItWasPreparedAhead();
};

void TestPreviewCache::cachedPictureIsTheDecodedOne() {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.bmp"));
    QVERIFY(writePicture(a, Qt::red));
    PreviewCache cache;
    cache.prefetch({a}, PreviewSize);
    cache.waitForIdle();
    QCOMPARE(cache.decodes(), 1);
    const PictureLoad load = cache.load(a, PreviewSize);
    QVERIFY(load.ok());
    QCOMPARE(cache.decodes(), 1); // served from the cache, not decoded again
    QCOMPARE(load.image, decoded(a));
}

void TestPreviewCache::changedFileIsDecodedAgain_data() {
    QTest::addColumn<QString>("change");
    // Each change keeps as much as it can of what a careless cache might key on.
    QTest::newRow("rewritten, other size") << QStringLiteral("resize");
    QTest::newRow("rewritten in place, same size and time") << QStringLiteral("rewrite");
    QTest::newRow("replaced by a rename, same size and time") << QStringLiteral("rename");
}

void TestPreviewCache::changedFileIsDecodedAgain() {
    QFETCH(QString, change);
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.bmp"));
    QVERIFY(writePicture(a, Qt::red));
    PreviewCache cache;
    QVERIFY(cache.load(a, PreviewSize).ok());
    const QImage before = decoded(a);
    const timespec time = modifiedTime(a);

    if (change == QLatin1String("resize")) {
        QVERIFY(writePicture(a, Qt::blue, QSize(80, 60)));
    } else if (change == QLatin1String("rewrite")) {
        QVERIFY(rewriteKeepingSizeAndTime(a, Qt::blue));
    } else {
        const QString other = dir.filePath(QStringLiteral("other.bmp"));
        QVERIFY(writePicture(other, Qt::blue));
        QVERIFY(setModified(other, time));
        QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(a).constData()) == 0);
    }
    const QImage after = decoded(a);
    QVERIFY(after != before);
    const PictureLoad load = cache.load(a, PreviewSize);
    QVERIFY(load.ok());
    QCOMPARE(load.image, after);
}

void TestPreviewCache::onlyTheShownFileIsGiven() {
    // The preview asks for the file whose identity it took: a file changed since is neither shown from the cache
    // nor decoded, whichever state the cache holds.
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.bmp"));
    QVERIFY(writePicture(a, Qt::red));
    const std::optional<FileIdentity> red = identifyFile(a);
    PreviewCache cache;
    const PictureLoad first = cache.load(a, PreviewSize, red);
    QVERIFY(first.ok());
    QCOMPARE(first.image, decoded(a));
    QCOMPARE(cache.load(a, PreviewSize, red).image, first.image);
    const int decodes = cache.decodes();

    QVERIFY(rewriteKeepingSizeAndTime(a, Qt::blue));
    const PictureLoad stale = cache.load(a, PreviewSize, red);
    QCOMPARE(stale.failure, PictureFailure::Changed);
    QVERIFY(stale.image.isNull());
    QCOMPARE(cache.decodes(), decodes);

    const PictureLoad blue = cache.load(a, PreviewSize, identifyFile(a));
    QVERIFY(blue.ok());
    QCOMPARE(blue.image, decoded(a));
    QVERIFY(blue.image != first.image);
}

void TestPreviewCache::stalePrefetchNeverShows() {
    // The file changes just after the background decode read it and before the cache looks at it again:
    // the decoded picture is of the old content, and must never be handed out for the new one.
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.bmp"));
    QVERIFY(writePicture(a, Qt::red));
    PreviewCache cache;
    bool rewritten = false;
    setAfterBackgroundDecodeForTest([&](const QString& path) {
        if (path == a && !rewritten)
            rewritten = rewriteKeepingSizeAndTime(a, Qt::blue);
    });
    const auto forget = qScopeGuard([] { setAfterBackgroundDecodeForTest({}); });
    cache.prefetch({a}, PreviewSize);
    cache.waitForIdle();
    QVERIFY(rewritten);
    QCOMPARE(cache.load(a, PreviewSize).image, decoded(a));
    QCOMPARE(cache.load(a, PreviewSize).image.pixelColor(0, 0), QColor(Qt::blue));
}

void TestPreviewCache::pictureIsNeverDecodedTwiceAtOnce() {
    // Asked for while it is queued or being decoded ahead: one decode serves both.
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.bmp"));
    QVERIFY(writePicture(a, Qt::red, QSize(1200, 900)));
    for (int round = 0; round < 10; ++round) {
        PreviewCache cache;
        cache.prefetch({a}, PreviewSize);
        QVERIFY(cache.load(a, PreviewSize).ok());
        cache.waitForIdle();
        QCOMPARE(cache.decodes(), 1);
    }
}

void TestPreviewCache::failuresAreNotKept() {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.jpg"));
    QFile text(a);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    PreviewCache cache;
    cache.prefetch({a, dir.filePath(QStringLiteral("missing.jpg"))}, PreviewSize);
    cache.waitForIdle();
    QCOMPARE(cache.count(), 0);
    QCOMPARE(cache.load(a, PreviewSize).failure, PictureFailure::NotAPicture);
    QCOMPARE(cache.load(dir.filePath(QStringLiteral("missing.jpg")), PreviewSize).failure, PictureFailure::Unreadable);
    // A failure is found afresh, so the file that became a picture shows.
    QVERIFY(writePicture(a, Qt::red));
    QCOMPARE(cache.load(a, PreviewSize).image, decoded(a));
}

void TestPreviewCache::sizeIsPartOfTheKey() {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.bmp"));
    QVERIFY(writePicture(a, Qt::red, QSize(160, 120)));
    PreviewCache cache;
    QCOMPARE(cache.load(a, PreviewSize).image.size(), PreviewSize);
    // The view grew (another screen, another scale): the picture is decoded at the new size.
    QCOMPARE(cache.load(a, QSize(80, 60)).image.size(), QSize(80, 60));
}

void TestPreviewCache::cacheIsBounded() {
    QTemporaryDir dir;
    PreviewCache cache(3);
    QStringList paths;
    for (int i = 0; i < 10; ++i) {
        paths << dir.filePath(QStringLiteral("p%1.bmp").arg(i));
        QVERIFY(writePicture(paths.last(), QColor(i * 20, 0, 0)));
        cache.prefetch({paths.last()}, PreviewSize);
        cache.waitForIdle();
        QVERIFY(cache.count() <= 3);
    }
    QCOMPARE(cache.count(), 3);
    // The most recent ones are those kept.
    const int decodes = cache.decodes();
    QVERIFY(cache.load(paths.last(), PreviewSize).ok());
    QCOMPARE(cache.decodes(), decodes);
    QVERIFY(cache.load(paths.first(), PreviewSize).ok());
    QCOMPARE(cache.decodes(), decodes + 1);

    // Cleared, it holds nothing and decodes afresh.
    cache.clear();
    QCOMPARE(cache.count(), 0);
    QVERIFY(cache.load(paths.first(), PreviewSize).ok());
    QCOMPARE(cache.decodes(), decodes + 2);
}

void TestPreviewCache::windowShowsWhatItWouldWithoutTheCache() {
    // Walking the list down and back up uses the pictures prepared ahead; each must be the file's own.
    QTemporaryDir dir;
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int i = 0; i < colours.size(); ++i)
        QVERIFY(writePicture(dir.filePath(QStringLiteral("p%1.bmp").arg(i)), colours[i], QSize(64 + i, 48)));
    MainWindowFixture fixture;
    MessageScript messages;
    MainWindow& mainWindow = *fixture.mainWindow;
    folderList(&mainWindow)->setPath(dir.path());
    QCOMPARE(fileList(&mainWindow)->count(), colours.size());
    auto* cache = mainWindow.findChild<PreviewCache*>();
    QVERIFY(cache);
    const QList<int> walk{0, 1, 2, 3, 2, 1, 0};
    for (int step = 0; step < walk.size(); ++step) {
        const int index = walk[step];
        cache->waitForIdle();
        QVERIFY(fileList(&mainWindow)->setCurrentRow(index));
        const QString path = dir.filePath(fileList(&mainWindow)->fileName(index));
        QCOMPARE(fixture.state->sourcePath, path);
        const QImage expected = decoded(path, preview(&mainWindow)->pictureSize());
        // The first is decoded ahead by nothing, and comes from the background; every later one was decoded
        // ahead, and is there at once.
        if (step == 0)
            QTRY_COMPARE(preview(&mainWindow)->picture(), expected);
        QCOMPARE(preview(&mainWindow)->picture(), expected);
    }
    QVERIFY(messages.shown().isEmpty());
}

void TestPreviewCache::windowShowsAPictureChangedAfterItWasPreparedAhead() {
    QTemporaryDir dir;
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
        QVERIFY(writePicture(dir.filePath(QLatin1String(name)), Qt::red));
    MainWindowFixture fixture;
    MessageScript messages;
    MainWindow& mainWindow = *fixture.mainWindow;
    folderList(&mainWindow)->setPath(dir.path());
    auto* cache = mainWindow.findChild<PreviewCache*>();
    QVERIFY(cache);
    QVERIFY(fileList(&mainWindow)->setCurrentRow(1));
    cache->waitForIdle(); // c.bmp, the next one, is decoded ahead
    const QString c = dir.filePath(QStringLiteral("c.bmp"));
    QVERIFY(rewriteKeepingSizeAndTime(c, Qt::blue));
    QVERIFY(fileList(&mainWindow)->setCurrentRow(2));
    // The copy decoded ahead is of the file before: it is not shown, the file is decoded again.
    QVERIFY(preview(&mainWindow)->picture().isNull());
    QTRY_COMPARE(preview(&mainWindow)->picture(), decoded(c, preview(&mainWindow)->pictureSize()));
    QCOMPARE(preview(&mainWindow)->picture().pixelColor(0, 0), QColor(Qt::blue));
}

void TestPreviewCache::backgroundLoadIsHandedOverThroughTheEventLoop() {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.bmp"));
    const QString b = dir.filePath(QStringLiteral("b.bmp"));
    QVERIFY(writePicture(a, Qt::red, QSize(640, 480)));
    QVERIFY(writePicture(b, Qt::green, QSize(640, 480)));
    PreviewCache cache;
    QList<PictureLoad> handed;
    cache.loadInBackground(a, PreviewSize, [&handed](const PictureLoad& load) { handed.append(load); });
    // Asking for the neighbours does not drop it, and nothing is called before the event loop runs.
    cache.prefetch({b}, PreviewSize);
    cache.waitForIdle();
    QCOMPARE(handed.size(), 0);
    QTRY_COMPARE(handed.size(), 1);
    QCOMPARE(handed.first().image, decoded(a));
    // Kept like any picture decoded ahead.
    QCOMPARE(cache.decodes(), 2);
    QCOMPARE(cache.load(a, PreviewSize).image, decoded(a));
    QCOMPARE(cache.decodes(), 2);
    QCoreApplication::processEvents();
    QCOMPARE(handed.size(), 1);
}

void TestPreviewCache::backgroundLoadTakenOverByALoad() {
    // The worker is busy with another picture when the picture is asked for in the background and then
    // loaded here: the load decodes it, and the one waiting gets that.
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.bmp"));
    const QString busy = dir.filePath(QStringLiteral("busy.bmp"));
    QVERIFY(writePicture(a, Qt::red));
    QVERIFY(writePicture(busy, Qt::blue));
    QSemaphore started;
    QSemaphore release;
    PreviewCache cache;
    setAfterBackgroundDecodeForTest([&](const QString& path) {
        if (path == busy) {
            started.release();
            release.acquire();
        }
    });
    const auto forget = qScopeGuard([] { setAfterBackgroundDecodeForTest({}); });
    cache.prefetch({busy}, PreviewSize);
    started.acquire();
    QList<PictureLoad> handed;
    cache.loadInBackground(a, PreviewSize, [&handed](const PictureLoad& load) { handed.append(load); });
    const PictureLoad here = cache.load(a, PreviewSize);
    release.release();
    cache.waitForIdle();
    QTRY_COMPARE(handed.size(), 1);
    QCOMPARE(handed.first().image, here.image);
    QCOMPARE(here.image, decoded(a));
    QCOMPARE(cache.decodes(), 2);
}

void TestPreviewCache::backgroundLoadOfAMissingFileSaysWhy() {
    QTemporaryDir dir;
    PreviewCache cache;
    QList<PictureLoad> handed;
    cache.loadInBackground(dir.filePath(QStringLiteral("gone.jpg")), PreviewSize,
                           [&handed](const PictureLoad& load) { handed.append(load); });
    QTRY_COMPARE(handed.size(), 1);
    QCOMPARE(handed.first().failure, PictureFailure::Unreadable);
    QCOMPARE(cache.count(), 0);
}

void TestPreviewCache::backgroundLoadGivesOnlyTheFileShown_data() {
    QTest::addColumn<bool>("decodedAhead");
    QTest::addColumn<bool>("changedSince");
    QTest::newRow("as shown") << false << false;
    QTest::newRow("as shown, decoded ahead") << true << false;
    QTest::newRow("changed since it was shown") << false << true;
    QTest::newRow("changed since it was shown and decoded ahead") << true << true;
}

void TestPreviewCache::backgroundLoadGivesOnlyTheFileShown() {
    // The preview asks for the file in the state it took as shown; another state of it is never handed over as
    // that one, neither a fresh decode nor a cached copy.
    QFETCH(bool, decodedAhead);
    QFETCH(bool, changedSince);
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.bmp"));
    QVERIFY(writePicture(a, Qt::red));
    PreviewCache cache;
    if (decodedAhead)
        QVERIFY(cache.load(a, PreviewSize).ok());
    const std::optional<FileIdentity> shown = identifyFile(a);
    QVERIFY(shown);
    if (changedSince)
        QVERIFY(rewriteKeepingSizeAndTime(a, Qt::blue));
    QList<PictureLoad> handed;
    cache.loadInBackground(
        a, PreviewSize, [&handed](const PictureLoad& load) { handed.append(load); }, std::make_optional(shown));
    QTRY_COMPARE(handed.size(), 1);
    if (changedSince) {
        QCOMPARE(handed.first().failure, PictureFailure::Changed);
        QVERIFY(handed.first().image.isNull());
    } else {
        QVERIFY(handed.first().ok());
        QCOMPARE(handed.first().image.pixelColor(0, 0), QColor(Qt::red));
    }
}

void TestPreviewCache::aPictureOfAFileGoneWhileDecodedAheadIsNotTheGoneFile() {
    // The preview selects a file that was deleted while it was being decoded ahead: it takes it as gone, and
    // the picture that decode gives is of the file before, never handed over as the selection's.
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.bmp"));
    QVERIFY(writePicture(a, Qt::red));
    PreviewCache cache;
    QList<PictureLoad> handed;
    setAfterBackgroundDecodeForTest([&](const QString& path) {
        if (path != a || !QFile::remove(a))
            return;
        cache.loadInBackground(
            a, PreviewSize, [&handed](const PictureLoad& load) { handed.append(load); },
            std::make_optional(identifyFile(a)));
    });
    const auto forget = qScopeGuard([] { setAfterBackgroundDecodeForTest({}); });
    cache.prefetch({a}, PreviewSize);
    QTRY_COMPARE(handed.size(), 1);
    QCOMPARE(handed.first().failure, PictureFailure::Changed);
    QVERIFY(handed.first().image.isNull());
}

void TestPreviewCache::nothingIsHandedOverOnceTheCacheIsGone() {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.bmp"));
    QVERIFY(writePicture(a, Qt::red));
    int calls = 0;
    {
        PreviewCache cache;
        cache.loadInBackground(a, PreviewSize, [&calls](const PictureLoad&) { ++calls; });
        cache.waitForIdle();
    }
    QCoreApplication::processEvents();
    QCOMPARE(calls, 0);
}

namespace {
/// Records the pictures the decode-ahead's threads decode, in the order they finish, and can hold each thread
/// right after its decode until released.
struct DecodeLog {
    QMutex mutex;
    QStringList decoded;
    QSemaphore entered;
    QSemaphore release;
    std::atomic<bool> hold = false;

    DecodeLog() {
        setAfterBackgroundDecodeForTest([this](const QString& path) {
            {
                QMutexLocker lock(&mutex);
                decoded << QFileInfo(path).fileName();
            }
            entered.release();
            if (hold)
                release.acquire();
        });
    }
    ~DecodeLog() { setAfterBackgroundDecodeForTest({}); }
    /// Lets every thread held go on, and none be held again.
    void letGo() {
        hold = false;
        release.release(1000);
    }
    QStringList names() {
        QMutexLocker lock(&mutex);
        return decoded;
    }
};

QStringList picturesIn(const QTemporaryDir& dir, const QStringList& names) {
    QStringList paths;
    for (const QString& name : names) {
        paths << dir.filePath(name);
        if (!writePicture(paths.last(), QColor(qHash(name) % 256, 0, 0)))
            return {};
    }
    return paths;
}
} // namespace

void TestPreviewCache::decodesAheadInTheOrderAskedAndDropsWhatIsStale() {
    // One thread, so the order the decodes end in is the order they were started in.
    QTemporaryDir dir;
    const QStringList p = picturesIn(dir, {"p0.bmp", "p1.bmp", "p2.bmp", "p3.bmp", "x.bmp", "y.bmp", "shown.bmp"});
    QCOMPARE(p.size(), 7);
    DecodeLog log;
    PreviewCache cache(12, nullptr, 1);
    const auto unblock = qScopeGuard([&log] { log.letGo(); });
    log.hold = true;
    cache.prefetch({p[0], p[1], p[2], p[3]}, PreviewSize);
    QVERIFY(log.entered.tryAcquire(1, 10000));
    // The user moved on while p0 was decoded: p1 to p3 were asked for the picture before and are dropped, and
    // the picture waited for goes before everything asked ahead.
    cache.prefetch({p[4], p[5]}, PreviewSize);
    QList<PictureLoad> handed;
    cache.loadInBackground(p[6], PreviewSize, [&handed](const PictureLoad& load) { handed.append(load); });
    log.letGo();
    cache.waitForIdle();
    QCOMPARE(log.names(), (QStringList{"p0.bmp", "shown.bmp", "x.bmp", "y.bmp"}));
    QTRY_COMPARE(handed.size(), 1);
    QCOMPARE(handed.first().image, decoded(p[6]));
    QCOMPARE(cache.decodes(), 4);
}

void TestPreviewCache::theAwaitedPictureIsNotKeptBehindDecodesAhead() {
    // As many decodes ahead at once as the threads allow but one, which stays for the picture waited for.
    const int ahead = std::min(3, decoderHelperCount()) - 1;
    QTemporaryDir dir;
    const QStringList p = picturesIn(dir, {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "shown.bmp"});
    QCOMPARE(p.size(), 5);
    DecodeLog log;
    PreviewCache cache(12, nullptr, ahead + 1);
    const auto unblock = qScopeGuard([&log] { log.letGo(); });
    log.hold = true;
    cache.prefetch({p[0], p[1], p[2], p[3]}, PreviewSize);
    // Held after their decodes, `ahead` threads at once.
    QVERIFY(log.entered.tryAcquire(ahead, 10000));
    QList<PictureLoad> handed;
    cache.loadInBackground(p[4], PreviewSize, [&handed](const PictureLoad& load) { handed.append(load); });
    QVERIFY(log.entered.tryAcquire(1, 10000));
    const QStringList held = log.names();
    QCOMPARE(held.size(), ahead + 1);
    QCOMPARE(held.last(), QStringLiteral("shown.bmp"));
    QCOMPARE(QSet<QString>(held.begin(), held.end() - 1).size(), ahead);
    log.letGo();
    cache.waitForIdle();
    QTRY_COMPARE(handed.size(), 1);
    QCOMPARE(handed.first().image, decoded(p[4]));
    QCOMPARE(cache.decodes(), 5);
    QCOMPARE(cache.count(), 5);
}

void TestPreviewCache::windowDecodesTheEntriesThatFollowAhead() {
    // What a burst of target keys reaches next is ready before the keys come: the entries after the shown one
    // and the one before, each decoded once.
    QTemporaryDir dir;
    QStringList names;
    for (int i = 0; i < 14; ++i)
        names << QStringLiteral("p%1.bmp").arg(i, 2, 10, QLatin1Char('0'));
    QCOMPARE(picturesIn(dir, names).size(), names.size());
    MainWindowFixture fixture;
    MessageScript messages;
    MainWindow& mainWindow = *fixture.mainWindow;
    folderList(&mainWindow)->setPath(dir.path());
    auto* cache = mainWindow.findChild<PreviewCache*>();
    QVERIFY(cache);
    cache->waitForIdle();
    DecodeLog log;
    QVERIFY(fileList(&mainWindow)->setCurrentRow(4));
    // Decoded ahead while the user looks at it.
    QTRY_VERIFY(!preview(&mainWindow)->picture().isNull());
    cache->waitForIdle();
    const QStringList decoded = log.names();
    QCOMPARE(QSet<QString>(decoded.begin(), decoded.end()).size(), decoded.size());
    for (int row : {3, 5, 6, 7, 8})
        QVERIFY2(decoded.contains(names[row]), qPrintable(names[row] + QStringLiteral(" was not decoded ahead")));
    // Walking on through them decodes none of them again: every decode since is one ahead, of another entry.
    const int decodes = cache->decodes();
    for (int row = 5; row <= 8; ++row) {
        QVERIFY(fileList(&mainWindow)->setCurrentRow(row));
        QCOMPARE(preview(&mainWindow)->picture(),
                 loadPicture(dir.filePath(names[row]), preview(&mainWindow)->pictureSize(), PictureFit::KeepProportions)
                     .image);
    }
    cache->waitForIdle();
    const QStringList since = log.names().mid(decoded.size());
    QCOMPARE(cache->decodes() - decodes, since.size());
    for (int row = 3; row <= 8; ++row)
        QVERIFY2(!since.contains(names[row]), qPrintable(names[row] + QStringLiteral(" was decoded again")));
    QVERIFY(messages.shown().isEmpty());
}

QTEST_MAIN(TestPreviewCache)
#include "tst_preview_cache.moc"
