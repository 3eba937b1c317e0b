// Decoding in helper processes: a good picture comes back exactly as the process itself decodes it, and a
// decoder that crashes, hangs or tries to open a file ends only its helper, which is replaced.

#include "picture_fixtures.h"
#include "pictures/decoder_helper.h"
#include "pictures/picture_formats.h"
#include "pictures/picture_loader.h"
#include "support/test_files.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

#include <poll.h>
#include <unistd.h>

namespace {
QString describe(const PictureLoad& load) {
    return QStringLiteral("failure %1, problem %2, format \"%3\", error \"%4\"")
        .arg(int(load.failure))
        .arg(int(load.problem))
        .arg(load.format, load.errorText);
}

/// Sets a helper hook for one test and takes it away again, whatever the test's end.
struct HookFor {
    explicit HookFor(DecoderHelperHook hook) { setDecoderHelperHookForTests(hook); }
    ~HookFor() { setDecoderHelperHookForTests(DecoderHelperHook::None); }
};

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

class TestDecoderHelper : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        return writeFile(path, bytes) ? path : QString();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY2(decoderHelperInstalled(), "the helper is built with the program");
    }

    void goodPicturesAreTheSameThroughTheHelper_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("target");
        const QImage upright = markerPicture(QSize(192, 128));
        QTest::newRow("PNG at preview size") << "a.png" << png(upright) << QSize(64, 48);
        QTest::newRow("PNG at full size") << "a.png" << png(upright) << QSize();
        QTest::newRow("JPEG on its side (EXIF 6)")
            << "b.jpg" << jpegWithOrientation(storedForOrientation(upright, 6), 6) << QSize(64, 48);
        QTest::newRow("DNG (LibRaw, in the decoder module)")
            << "c.dng" << dngFile(storedForOrientation(upright, 8), QImage(), 8) << QSize(64, 48);
        QString why;
        QTest::newRow("HEIC on its side (libheif, in the decoder module)")
            << "f.heic" << heifWithOrientation(storedForOrientation(upright, 6), 6, false, &why) << QSize(64, 48);
        QTest::newRow("no picture") << "d.jpg" << QByteArray(4096, '\0') << QSize(64, 48);
    }

    void goodPicturesAreTheSameThroughTheHelper() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, target);
        if (bytes.isEmpty())
            QSKIP("libheif has no HEVC encoder here");
        const QString path = file(name, bytes);
        QVERIFY(!path.isEmpty());
        const PictureLoad here = loadPicture(path, target, PictureFit::KeepProportions);
        const PictureLoad helped = loadPictureInHelper(path, target, PictureFit::KeepProportions);
        QCOMPARE(helped.failure, here.failure);
        QCOMPARE(helped.problem, here.problem);
        QCOMPARE(helped.format, here.format);
        QCOMPARE(helped.fullSize, here.fullSize);
        QCOMPARE(helped.image, here.image);
    }

    void aDecoderThatFailsIsSaidAndReplaced_data() {
        QTest::addColumn<int>("hook");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("message");
        QTest::newRow("crash") << int(DecoderHelperHook::Crash) << int(PictureProblem::DecoderFailed)
                               << "a.png cannot be shown: the decoder failed.";
        QTest::newRow("hang") << int(DecoderHelperHook::Hang) << int(PictureProblem::TimedOut)
                              << "a.png cannot be shown: its decoding took too long.";
    }

    void aDecoderThatFailsIsSaidAndReplaced() {
        QFETCH(int, hook);
        QFETCH(int, problem);
        QFETCH(QString, message);
        const QString path = file(QStringLiteral("a.png"), png(markerPicture(QSize(40, 30))));
        setDecoderHelperTimeLimitForTests(500);
        {
            const HookFor failing{DecoderHelperHook(hook)};
            // More decodes than helpers: each failing one is replaced in turn.
            for (int i = 0; i < decoderHelperCount() + 1; ++i) {
                const PictureLoad load = loadPictureInHelper(path, QSize(), PictureFit::KeepProportions);
                QVERIFY2(load.problem == PictureProblem(problem), qPrintable(describe(load)));
                QCOMPARE(pictureFailureMessage(load, QStringLiteral("a.png")), message);
            }
        }
        setDecoderHelperTimeLimitForTests(DecoderHelperTimeLimitMs);
        for (int i = 0; i < decoderHelperCount() + 1; ++i) {
            const PictureLoad load = loadPictureInHelper(path, QSize(), PictureFit::KeepProportions);
            QVERIFY2(load.ok(), qPrintable(describe(load)));
            QCOMPARE(load.image, loadPicture(path, QSize()).image);
        }
    }

    void helpersCannotOpenFiles() {
        // The hook crashes a helper that could open a file; the picture comes back only when its filter held.
        const QString path = file(QStringLiteral("e.png"), png(markerPicture(QSize(40, 30))));
        const HookFor opening(DecoderHelperHook::TryToOpen);
        for (int i = 0; i < decoderHelperCount() + 1; ++i) {
            const PictureLoad load = loadPictureInHelper(path, QSize(), PictureFit::KeepProportions);
            QVERIFY2(load.ok(), qPrintable(describe(load)));
        }
    }

    void hostilePicturesEndNoHelper() {
        const QString bomb = file(QStringLiteral("IMG_0002.JPG"), jpegScanBomb(QSize(512, 384), 3000));
        const PictureLoad load = loadPictureInHelper(bomb, QSize(64, 48), PictureFit::KeepProportions);
        QVERIFY2(load.problem == PictureProblem::TooSlow, qPrintable(describe(load)));
        const QString zeros = file(QStringLiteral("bomb.png"), pngOfZeros(QSize(30000, 30000)));
        const PictureLoad large = loadPictureInHelper(zeros, QSize(64, 48), PictureFit::KeepProportions);
        QVERIFY2(large.problem == PictureProblem::TooLarge, qPrintable(describe(large)));
    }

    void helpersInheritNoOtherDescriptor() {
        // A descriptor the program holds without close-on-exec when a helper starts (a pipe another thread made a
        // moment ago) does not go into it, or a reader of that pipe would wait for the helper's end. A crash has
        // the helper started again while this pipe is open.
        const QString path = file(QStringLiteral("g.png"), png(markerPicture(QSize(40, 30))));
        int ends[2];
        QCOMPARE(::pipe(ends), 0);
        {
            const HookFor crashing(DecoderHelperHook::Crash);
            const PictureLoad load = loadPictureInHelper(path, QSize(), PictureFit::KeepProportions);
            QCOMPARE(load.problem, PictureProblem::DecoderFailed);
        }
        QVERIFY(loadPictureInHelper(path, QSize(), PictureFit::KeepProportions).ok());
        ::close(ends[1]);
        pollfd reading{ends[0], POLLIN, 0};
        const int ready = ::poll(&reading, 1, 0);
        ::close(ends[0]);
        // Readable at once: the pipe has ended, no helper holds its writing end.
        QCOMPARE(ready, 1);
    }
};

QTEST_GUILESS_MAIN(TestDecoderHelper)
#include "tst_decoder_helper.moc"
