// A copy that takes a while runs off the window's thread: the window keeps answering with a busy cursor and
// the progress in the status bar, a second filing waits its turn, and all of it ends as a quick one does.

#include "filesystem/file_ops.h"
#include "filesystem/test_hooks.h"
#include "filing/filing_commands.h"
#include "filing/sorting_fixture.h"

#include <QAction>
#include <QApplication>
#include <QRadioButton>
#include <QSemaphore>
#include <QTimer>
#include <atomic>

using namespace sorting;

namespace {
/// A JPEG followed by megabytes of padding, which decoders ignore: a small picture that is a large file.
bool writeLargePicture(const QString& path, const QColor& colour) {
    if (!writePicture(path, colour))
        return false;
    QFile file(path);
    return file.open(QIODevice::Append) && file.write(QByteArray(6 * 1024 * 1024, '\0')) > 0;
}
} // namespace

class TestSlowTransfer : public QObject {
    Q_OBJECT
private slots:
    void windowAnswersAndTheNextFilingWaits();
};

void TestSlowTransfer::windowAnswersAndTheNextFilingWaits() {
    Sorting s;
    const QString first = s.targetFolder(QStringLiteral("First"));
    const QString second = s.targetFolder(QStringLiteral("Second"));
    s.addTarget(QStringLiteral("First"), first);
    s.addTarget(QStringLiteral("Second"), second);
    QVERIFY(QDir().mkpath(s.pictures()));
    QVERIFY(writeLargePicture(s.picture(QStringLiteral("a.jpg")), Qt::red));
    QVERIFY(writeLargePicture(s.picture(QStringLiteral("b.jpg")), Qt::blue));
    s.files()->setPath(s.pictures());
    s.clickFile(0);
    QTest::mouseClick(copyOption(s.mainWindow()), Qt::LeftButton);

    // The first copy stops after its first block until the test lets it go on; later ones pass.
    QSemaphore entered, gate;
    std::atomic<int> copies{0};
    setCopyCheckpointForTest([&] {
        if (copies++ == 0) {
            entered.release();
            gate.acquire();
        }
    });
    const auto forget = qScopeGuard([] { setCopyCheckpointForTest({}); });
    // The window waits a frame for a filing, as it does for the user, not as long as the other tests let it.
    setFilingWaitForTest(-1);

    QTest::keyClick(s.files(), Qt::Key_1);
    QVERIFY(entered.tryAcquire(1, 5000));
    // The window answers while the copy runs: its events are handled, with a busy cursor and the progress.
    bool answered = false;
    QTimer::singleShot(0, [&answered] { answered = true; });
    QTRY_VERIFY(answered);
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QVERIFY2(s.mainWindow()->lastAction().startsWith(QStringLiteral("Copying a.jpg to First…")),
             qPrintable(s.mainWindow()->lastAction()));

    // A second filing waits its turn: nothing of it happens yet.
    QTest::keyClick(s.files(), Qt::Key_2);
    QCOMPARE(entries(second), QStringList());
    QCOMPARE(s.mainWindow()->statusText(), QStringLiteral("Files Moved/Copied 0"));

    gate.release();
    QTRY_COMPARE(s.mainWindow()->statusText(), QStringLiteral("Files Moved/Copied 2"));
    // In the order asked: the copy kept a.jpg selected, so the second filing copied it too.
    QCOMPARE(entries(first), QStringList{QStringLiteral("a.jpg")});
    QCOMPARE(entries(second), QStringList{QStringLiteral("a.jpg")});
    QCOMPARE(readAll(second + QStringLiteral("/a.jpg")), readAll(s.picture(QStringLiteral("a.jpg"))));
    QCOMPARE(s.files()->fileName(), QStringLiteral("a.jpg"));
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(s.mainWindow()->lastAction(), QStringLiteral("a.jpg copied to Second"));
    QCOMPARE(s.messages.shown().size(), 0);
}

QTEST_MAIN(TestSlowTransfer)
#include "tst_slow_transfer.moc"
