// The undo and redo history on real files: every kind of step filed, undone and redone with the folders and
// the trash compared byte for byte, the refusals that keep a changed file where it is, the journal across a
// restart, a second instance and a crash (a child process that ends at a checkpoint, as a kill would), and
// its compaction.

#include "filesystem/file_ops.h"
#include "filesystem/test_hooks.h"
#include "filesystem/trash.h"
#include "filing/filing_words.h"
#include "history/filing_history.h"
#include "history/history_journal.h"
#include "history/step_record.h"
#include "support/scratch_fs.h"
#include "support/test_files.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

const QString Picture = QStringLiteral("IMG_0017.JPG");
const QString Companion = QStringLiteral("IMG_0017.XMP");
const QByteArray PictureBytes = "picture bytes";
const QByteArray CompanionBytes = "sidecar bytes";
const QByteArray OlderBytes = "an older picture of the same name";

/// The sandbox of one test: the source folder "Pictures", the target folder "Cats" (on a file system of its
/// own for the cross-device cases), the home trash and the history's state folder, all in a temporary folder.
class Sandbox {
public:
    explicit Sandbox(bool crossDevice = false)
        : m_dataHome("XDG_DATA_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("data")))) {
        QDir(m_root.path()).mkpath(QStringLiteral("Pictures"));
        if (crossDevice) {
            m_other = std::make_unique<ScratchFileSystem>(4 * 1024 * 1024);
            if (!m_other->isMounted())
                return;
            m_targetFolder = joinTo(m_other->path(), QStringLiteral("Cats"));
        } else {
            m_targetFolder = m_root.filePath(QStringLiteral("Cats"));
        }
        QDir().mkpath(m_targetFolder);
    }

    /// False (with reason()) when the cross-device layout cannot be made here.
    bool isValid() const { return !m_targetFolder.isEmpty(); }
    QByteArray reason() const { return m_other ? m_other->reason() : QByteArray(); }

    QString pictures() const { return m_root.filePath(QStringLiteral("Pictures")); }
    QString cats() const { return m_targetFolder; }
    QString source(const QString& name = Picture) const { return joinTo(pictures(), name); }
    QString target(const QString& name = Picture) const { return joinTo(cats(), name); }
    QString state() const { return m_root.filePath(QStringLiteral("state")); }
    QString homeTrash() const { return m_root.filePath(QStringLiteral("data/Trash")); }
    QString root() const { return m_root.path(); }

    /// Everything a step may touch, one line a file ("Cats/IMG_0017.JPG=bytes", "trash=bytes"), sorted; a file
    /// in a trash without its .trashinfo (or the reverse) shows as a line of its own.
    QStringList snapshot() const {
        QStringList lines;
        list(pictures(), QStringLiteral("Pictures/"), lines);
        list(cats(), QStringLiteral("Cats/"), lines);
        QStringList trashes = {homeTrash()};
        if (m_other && m_other->isMounted())
            trashes.append(joinTo(m_other->path(), QStringLiteral(".Trash-") + QString::number(::getuid())));
        for (const QString& trash : trashes) {
            const QDir files(joinTo(trash, QStringLiteral("files")));
            const QDir info(joinTo(trash, QStringLiteral("info")));
            for (const QString& name : files.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
                lines.append(QStringLiteral("trash=") + QString::fromUtf8(readAll(files.filePath(name))));
                if (!info.exists(name + QStringLiteral(".trashinfo")))
                    lines.append(QStringLiteral("trash without info: ") + name);
            }
            for (const QString& name : info.entryList(QDir::Files | QDir::Hidden | QDir::System))
                if (!files.exists(name.chopped(int(qstrlen(".trashinfo")))))
                    lines.append(QStringLiteral("info without file: ") + name);
        }
        lines.sort();
        return lines;
    }

    static QString joinTo(const QString& folder, const QString& name) { return folder + u'/' + name; }

private:
    static void list(const QString& folder, const QString& label, QStringList& lines) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            lines.append(label + name + u'=' + QString::fromUtf8(readAll(dir.filePath(name))));
    }

    QTemporaryDir m_root;
    EnvironmentOverride m_dataHome;
    std::unique_ptr<ScratchFileSystem> m_other;
    QString m_targetFolder;
};

QString line(const QString& place, const QByteArray& bytes) {
    return place + u'=' + QString::fromUtf8(bytes);
}
QString inPictures(const QString& name, const QByteArray& bytes) {
    return line(QStringLiteral("Pictures/") + name, bytes);
}
QString inCats(const QString& name, const QByteArray& bytes) {
    return line(QStringLiteral("Cats/") + name, bytes);
}
QString inTrash(const QByteArray& bytes) {
    return line(QStringLiteral("trash"), bytes);
}
QStringList sorted(QStringList lines) {
    lines.sort();
    return lines;
}

/// Files the picture (and its companion) as the window would.
FilingOutcome fileStep(FilingHistory& history, StepKind kind, const Sandbox& box, bool companion) {
    QList<FileTransfer> transfers = {{box.source(), box.target()}};
    QStringList paths = {box.source()};
    if (companion) {
        transfers.append({box.source(Companion), box.target(Companion)});
        paths.append(box.source(Companion));
    }
    switch (kind) {
    case StepKind::Move:
        return history.move(transfers, QStringLiteral("Cats"));
    case StepKind::Copy:
        return history.copy(transfers, QStringLiteral("Cats"));
    case StepKind::Delete:
        break;
    }
    return history.trash(paths);
}

/// The picture (with its companion) in Pictures, and an older file of the same name in Cats when `existing`
/// is not empty.
bool setUp(const Sandbox& box, bool companion, const QByteArray& existing) {
    return writeFile(box.source(), PictureBytes) && (!companion || writeFile(box.source(Companion), CompanionBytes)) &&
           (existing.isEmpty() || writeFile(box.target(), existing));
}

QDateTime modified(const QString& path) {
    return QFileInfo(path).lastModified();
}

constexpr int Crashed = 70;

/// Runs `work` in a child process and returns its exit status: Crashed when a checkpoint ended it there, as a
/// kill would (no destructor runs, no record is completed), 0 when it ran to its end.
int runInChild(const std::function<void()>& work) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        work();
        ::_exit(0);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

[[noreturn]] void crash() {
    ::_exit(Crashed);
}

/// Drops the journal's last line: the completion record, unflushed, lost with the power.
bool dropLastRecord(const QString& journal) {
    QByteArray bytes = readAll(journal);
    if (!bytes.endsWith('\n'))
        return false;
    bytes.chop(1);
    bytes.truncate(bytes.lastIndexOf('\n') + 1);
    QFile file(journal);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool undoAll(FilingHistory& history) {
    while (history.canUndo())
        if (!history.undo().ok())
            return false;
    return true;
}

/// Another running instance: a child process with a FilingHistory of its own that runs `work` and stops inside
/// its step, at the checkpoint before its file number `stopAt` (its Begin on the disk, the journal's lock free;
/// the first file unless told), until it is released or killed.
class HeldInstance {
public:
    HeldInstance(const QString& state, std::function<bool(FilingHistory&)> work, int stopAt = 0) {
        if (::pipe2(m_inside, O_CLOEXEC) != 0 || ::pipe2(m_release, O_CLOEXEC) != 0)
            return;
        std::fflush(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(m_inside[0]);
            ::close(m_release[1]);
            auto history = std::make_unique<FilingHistory>(state);
            setHistoryCheckpointForTest([this, stopAt](HistoryCheckpoint point, int index) {
                char c = 'i';
                if (point != HistoryCheckpoint::BeforeFile || index != stopAt || ::write(m_inside[1], &c, 1) != 1)
                    return;
                if (::read(m_release[0], &c, 1) != 1)
                    ::_exit(3);
            });
            const bool ok = work(*history);
            history.reset(); // its lease goes with it, as when the program ends
            ::_exit(ok ? 0 : 1);
        }
        ::close(m_inside[1]);
        ::close(m_release[0]);
        m_inside[1] = m_release[0] = -1;
    }
    ~HeldInstance() {
        if (m_pid > 0)
            kill();
        for (const int fd : {m_inside[0], m_release[1]})
            if (fd >= 0)
                ::close(fd);
    }
    HeldInstance(const HeldInstance&) = delete;
    HeldInstance& operator=(const HeldInstance&) = delete;

    /// Blocks until the child is inside its step; false when it ended before it got there.
    bool waitUntilInside() {
        char c = 0;
        return m_pid > 0 && ::read(m_inside[0], &c, 1) == 1;
    }
    /// Lets the step go on, and returns the child's exit status once it has ended (0 when its work succeeded).
    int release() {
        char c = 'r';
        if (m_pid <= 0 || ::write(m_release[1], &c, 1) != 1)
            return -1;
        return reap();
    }
    /// Ends the child as a kill would, in the middle of its step.
    bool kill() {
        if (m_pid <= 0 || ::kill(m_pid, SIGKILL) != 0)
            return false;
        return reap() == -1;
    }

private:
    int reap() {
        int status = 0;
        const pid_t pid = std::exchange(m_pid, -1);
        if (::waitpid(pid, &status, 0) != pid)
            return -2;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t m_pid = -1;
    int m_inside[2] = {-1, -1};
    int m_release[2] = {-1, -1};
};

/// Runs `work` on a thread of its own, as a second instance would run beside the held one: a call that waited
/// for the held step would never end, so the test waits for `done` and, failing that, frees the held step
/// before it joins the thread.
class BesideThread {
public:
    BesideThread(HeldInstance& held, std::function<void()> work)
        : m_held(held), m_thread([this, work] {
              work();
              m_done = true;
          }) {}
    ~BesideThread() {
        if (!m_done)
            m_held.kill();
        m_thread.join();
    }
    bool done() const { return m_done; }

private:
    HeldInstance& m_held;
    std::atomic<bool> m_done = false;
    std::thread m_thread;
};

/// The lease files in the state folder.
QStringList leases(const Sandbox& box) {
    return QDir(box.state()).entryList({QStringLiteral("lease-*")}, QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

class TestFilingHistory : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void stepIsUndoneAndRedone_data();
    void stepIsUndoneAndRedone();
    void changedFileIsRefused_data();
    void changedFileIsRefused();
    void failedFilingTakesBackItsFiles();
    void undoThatCannotMoveBackKeepsTheStep();
    void replacedFileGoneFromTheTrash();
    void manyStepsUndoInOrderAcrossARestart();
    void companionLinkIsUndoneAndRedoneAcrossARestart_data();
    void companionLinkIsUndoneAndRedoneAcrossARestart();
    void secondInstanceSharesTheJournal();
    void instancesFilingAtOnceKeepEveryRecord();
    void instanceInsideAStepHoldsNobodyUp_data();
    void instanceInsideAStepHoldsNobodyUp();
    void killedInstanceIsRecoveredAndItsLeaseRemoved();
    void undoActsOnlyOnTheStepItNamed();
    void refusedStepIsSkipped();
    void skipLeavesAStepUnderWayAlone();
    void sameCopyTwiceUndoesInEitherOrder_data();
    void sameCopyTwiceUndoesInEitherOrder();
    void olderJournalIsRead();
    void fileRewrittenInPlaceIsNotFiled();
    void crashIsRecovered_data();
    void crashIsRecovered();
    void stepEndsWholeAfterACrash_data();
    void stepEndsWholeAfterACrash();
    void killedCaptureEndsWhole();
    void numberedCaptureEndsWholeAfterACrash_data();
    void numberedCaptureEndsWholeAfterACrash();
    void recoveryThatCannotRollBackSaysWhereEachFileIs();
    void damagedRecordsAreSkipped();
    void journalIsCompacted_data();
    void journalIsCompacted();
    void unwritableJournalKeepsTheSession();
    void plantedJournalIsRefused_data();
    void plantedJournalIsRefused();
    void journalIsSetAside_data();
    void journalIsSetAside();
    void journalIsReadInPieces();
    void fullStateDiskIsSaidOnce();
    void stateFolderFollowsXdg();
    void journalOverheadOnAMove();
};

void TestFilingHistory::cleanup() {
    setHistoryCheckpointForTest({});
    setMoveCheckpointForTest({});
    setCopyCheckpointForTest({});
    setReplaceCheckpointForTest({});
    setUnnamedFilesForTest(true);
}

void TestFilingHistory::stepIsUndoneAndRedone_data() {
    QTest::addColumn<StepKind>("kind");
    QTest::addColumn<bool>("crossDevice");
    QTest::addColumn<bool>("companion");
    QTest::addColumn<QByteArray>("existing");
    QTest::addColumn<QStringList>("filed");
    QTest::addColumn<QStringList>("undone");
    QTest::addColumn<QStringList>("redone");
    QTest::addColumn<QString>("text");

    const QString picture = inPictures(Picture, PictureBytes);
    const QString companion = inPictures(Companion, CompanionBytes);
    const QString filed = inCats(Picture, PictureBytes);
    const QString filedCompanion = inCats(Companion, CompanionBytes);
    const QString older = inCats(Picture, OlderBytes);
    const QString moveText = QStringLiteral("Move of IMG_0017.JPG to Cats");
    const QString copyText = QStringLiteral("Copy of IMG_0017.JPG to Cats");
    const QString deleteText = QStringLiteral("Delete of IMG_0017.JPG");

    for (const bool cross : {false, true}) {
        const char* fs = cross ? "cross-device " : "";
        QTest::addRow("%smove", fs) << StepKind::Move << cross << false << QByteArray() << QStringList{filed}
                                    << QStringList{picture} << QStringList{filed} << moveText;
        QTest::addRow("%smove with companion", fs)
            << StepKind::Move << cross << true << QByteArray() << QStringList{filed, filedCompanion}
            << QStringList{picture, companion} << QStringList{filed, filedCompanion} << moveText;
        QTest::addRow("%smove over other content", fs)
            << StepKind::Move << cross << false << OlderBytes << QStringList{filed, inTrash(OlderBytes)}
            << QStringList{picture, older} << QStringList{filed, inTrash(OlderBytes)} << moveText;
        QTest::addRow("%smove over same content", fs)
            << StepKind::Move << cross << false << PictureBytes << QStringList{filed} << QStringList{picture, filed}
            << QStringList{filed} << moveText;
        // The copy goes to the trash, never unlinked; redoing copies again.
        QTest::addRow("%scopy", fs) << StepKind::Copy << cross << false << QByteArray() << QStringList{picture, filed}
                                    << QStringList{picture, inTrash(PictureBytes)}
                                    << QStringList{picture, filed, inTrash(PictureBytes)} << copyText;
        QTest::addRow("%scopy over other content", fs)
            << StepKind::Copy << cross << false << OlderBytes << QStringList{picture, filed, inTrash(OlderBytes)}
            << QStringList{picture, older, inTrash(PictureBytes)}
            << QStringList{picture, filed, inTrash(OlderBytes), inTrash(PictureBytes)} << copyText;
    }
    QTest::newRow("delete") << StepKind::Delete << false << false << QByteArray() << QStringList{inTrash(PictureBytes)}
                            << QStringList{picture} << QStringList{inTrash(PictureBytes)} << deleteText;
    QTest::newRow("delete with companion")
        << StepKind::Delete << false << true << QByteArray()
        << QStringList{inTrash(PictureBytes), inTrash(CompanionBytes)} << QStringList{picture, companion}
        << QStringList{inTrash(PictureBytes), inTrash(CompanionBytes)} << deleteText;
}

void TestFilingHistory::stepIsUndoneAndRedone() {
    QFETCH(StepKind, kind);
    QFETCH(bool, crossDevice);
    QFETCH(bool, companion);
    QFETCH(QByteArray, existing);
    QFETCH(QStringList, filed);
    QFETCH(QStringList, undone);
    QFETCH(QStringList, redone);
    QFETCH(QString, text);

    Sandbox box(crossDevice);
    if (!box.isValid())
        QSKIP(box.reason().constData());
    QVERIFY(setUp(box, companion, existing));
    QCOMPARE(box.snapshot(), sorted(undone.filter(QStringLiteral("Pictures/")) +
                                    (existing.isEmpty() ? QStringList() : QStringList{inCats(Picture, existing)})));
    const QDateTime pictureTime = modified(box.source());

    FilingHistory history(box.state());
    QVERIFY2(history.journalError().isNone(), qPrintable(journalErrorText(history.journalError())));
    QVERIFY(!history.canUndo());
    QCOMPARE(undoText(history.undoStep()), QStringLiteral("Undo"));
    const FilingOutcome outcome = fileStep(history, kind, box, companion);
    QVERIFY2(outcome.ok, qPrintable(outcome.fileResult.errorText + outcome.trashResult.errorText));
    QCOMPARE(box.snapshot(), sorted(filed));
    QVERIFY(history.canUndo());
    QVERIFY(!history.canRedo());
    QCOMPARE(undoText(history.undoStep()), QStringLiteral("Undo ") + text);
    QCOMPARE(redoText(history.redoStep()), QStringLiteral("Redo"));

    HistoryResult result = history.undo();
    QVERIFY2(result.ok(), qPrintable(historyMessage(result)));
    QCOMPARE(historyMessage(result), QString());
    QCOMPARE(result.selectPath, box.source());
    QCOMPARE(box.snapshot(), sorted(undone));
    QCOMPARE(modified(box.source()), pictureTime);
    QVERIFY(!history.canUndo());
    QVERIFY(history.canRedo());
    QCOMPARE(redoText(history.redoStep()), QStringLiteral("Redo ") + text);

    result = history.redo();
    QVERIFY2(result.ok(), qPrintable(historyMessage(result)));
    QCOMPARE(result.selectPath, kind == StepKind::Move   ? box.target()
                                : kind == StepKind::Copy ? box.source()
                                                         : QString());
    QCOMPARE(box.snapshot(), sorted(redone));
    QCOMPARE(undoText(history.undoStep()), QStringLiteral("Undo ") + text);

    // And back once more, from a history read from the journal.
    FilingHistory reloaded(box.state());
    QCOMPARE(undoText(reloaded.undoStep()), QStringLiteral("Undo ") + text);
    result = reloaded.undo();
    QVERIFY2(result.ok(), qPrintable(historyMessage(result)));
    QCOMPARE(box.snapshot().filter(QStringLiteral("/")), sorted(undone).filter(QStringLiteral("/")));
    QCOMPARE(modified(box.source()), pictureTime);
}

void TestFilingHistory::changedFileIsRefused_data() {
    QTest::addColumn<StepKind>("kind");
    QTest::addColumn<bool>("undoFirst");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");

    QTest::newRow("moved file written to")
        << StepKind::Move << false << QStringLiteral("append to target")
        << QStringLiteral("IMG_0017.JPG in Cats was changed since it was moved; it was left where it is.");
    QTest::newRow("moved file touched")
        << StepKind::Move << false << QStringLiteral("touch target")
        << QStringLiteral("IMG_0017.JPG in Cats was changed since it was moved; it was left where it is.");
    QTest::newRow("moved file replaced by another")
        << StepKind::Move << false << QStringLiteral("replace target")
        << QStringLiteral("IMG_0017.JPG in Cats was changed since it was moved; it was left where it is.");
    QTest::newRow("moved file gone") << StepKind::Move << false << QStringLiteral("remove target")
                                     << QStringLiteral("IMG_0017.JPG is no longer in Cats, so the move cannot be "
                                                       "undone; nothing was changed.");
    QTest::newRow("old place of a move taken")
        << StepKind::Move << false << QStringLiteral("occupy source")
        << QStringLiteral(
               "Something now stands at {source}, where IMG_0017.JPG in Cats would go back; it was left where "
               "it is.");
    QTest::newRow("copy written to")
        << StepKind::Copy << false << QStringLiteral("append to target")
        << QStringLiteral("IMG_0017.JPG in Cats was changed since it was copied; it was left where it is.");
    QTest::newRow("deleted file changed in the trash")
        << StepKind::Delete << false << QStringLiteral("append to trashed")
        << QStringLiteral("IMG_0017.JPG in the trash was changed since it was deleted; it was left where it is.");
    QTest::newRow("old place of a delete taken")
        << StepKind::Delete << false << QStringLiteral("occupy source")
        << QStringLiteral(
               "Something now stands at {source}, where IMG_0017.JPG in the trash would go back; it was left "
               "where it is.");
    QTest::newRow("redo: moved-back file written to")
        << StepKind::Move << true << QStringLiteral("append to source")
        << QStringLiteral("IMG_0017.JPG in Pictures was changed since its move was undone; it was left where it is.");
    QTest::newRow("redo: destination taken")
        << StepKind::Move << true << QStringLiteral("occupy target")
        << QStringLiteral("Something now stands at {target}, where IMG_0017.JPG would go; it was left where it is.");
    QTest::newRow("redo: copied original written to")
        << StepKind::Copy << true << QStringLiteral("append to source")
        << QStringLiteral("IMG_0017.JPG in Pictures was changed since its copy was undone; it was left where it is.");
    QTest::newRow("redo: undeleted file written to")
        << StepKind::Delete << true << QStringLiteral("append to source")
        << QStringLiteral("IMG_0017.JPG in Pictures was changed since its delete was undone; it was left where it "
                          "is.");
}

void TestFilingHistory::changedFileIsRefused() {
    QFETCH(StepKind, kind);
    QFETCH(bool, undoFirst);
    QFETCH(QString, change);
    QFETCH(QString, message);

    Sandbox box;
    QVERIFY(setUp(box, false, QByteArray()));
    FilingHistory history(box.state());
    QVERIFY(fileStep(history, kind, box, false).ok);
    if (undoFirst)
        QVERIFY(history.undo().ok());
    const QString undoItem = undoText(history.undoStep());
    const QString redoItem = redoText(history.redoStep());

    QString trashed;
    if (kind == StepKind::Delete && !undoFirst)
        trashed = history.undoSteps().last().files.first().after;
    const QString path = change.endsWith(QStringLiteral("target"))   ? box.target()
                         : change.endsWith(QStringLiteral("source")) ? box.source()
                                                                     : trashed;
    QVERIFY(!path.isEmpty());
    if (change.startsWith(QStringLiteral("append"))) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        QVERIFY(file.write("!") == 1);
    } else if (change.startsWith(QStringLiteral("touch"))) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(modified(path).addSecs(-3600), QFileDevice::FileModificationTime));
    } else if (change.startsWith(QStringLiteral("replace"))) {
        const QByteArray bytes = readAll(path);
        QVERIFY(QFile::remove(path));
        QVERIFY(writeFile(path, bytes));
    } else if (change.startsWith(QStringLiteral("remove"))) {
        QVERIFY(QFile::rename(path, box.root() + QStringLiteral("/elsewhere.jpg")));
    } else {
        QVERIFY(writeFile(path, "something else"));
    }
    const QStringList before = box.snapshot();

    const HistoryResult result = undoFirst ? history.redo() : history.undo();
    QCOMPARE(result.status, HistoryStatus::Refused);
    message.replace(QStringLiteral("{source}"), QDir::toNativeSeparators(box.source()));
    message.replace(QStringLiteral("{target}"), QDir::toNativeSeparators(box.target()));
    QCOMPARE(historyMessage(result), message);
    QCOMPARE(result.selectPath, QString());
    QCOMPARE(box.snapshot(), before);
    // The step stays where it was, in this instance and in the journal.
    QCOMPARE(undoText(history.undoStep()), undoItem);
    QCOMPARE(redoText(history.redoStep()), redoItem);
    FilingHistory reloaded(box.state());
    QCOMPARE(undoText(reloaded.undoStep()), undoItem);
    QCOMPARE(redoText(reloaded.redoStep()), redoItem);
}

void TestFilingHistory::failedFilingTakesBackItsFiles() {
    // The companion's destination is a folder, which is never replaced: the picture, already moved, comes
    // back, and there is no step to undo.
    Sandbox box;
    QVERIFY(setUp(box, true, QByteArray()));
    QVERIFY(QDir(box.cats()).mkdir(Companion));
    const QStringList before = box.snapshot();
    FilingHistory history(box.state());
    const FilingOutcome outcome = fileStep(history, StepKind::Move, box, true);
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.failedIndex, 1);
    QCOMPARE(outcome.fileResult.status, FileOpStatus::Failed);
    QCOMPARE(outcome.fileResult.errorCode, EISDIR);
    QVERIFY(outcome.rolledBack);
    QCOMPARE(box.snapshot(), before);
    QVERIFY(!history.canUndo());

    // A delete of a file that is not there is no step either.
    const FilingOutcome deleted = history.trash({box.source(QStringLiteral("missing.jpg"))});
    QVERIFY(!deleted.ok);
    QCOMPARE(deleted.trashResult.status, TrashStatus::Failed);
    QVERIFY(!history.canUndo());
}

void TestFilingHistory::undoThatCannotMoveBackKeepsTheStep() {
    // The folder the picture came from is gone: the move back fails with the OS's reason, the picture stays in
    // Cats, and the step can be undone once the folder is back.
    Sandbox box;
    QVERIFY(setUp(box, false, QByteArray()));
    FilingHistory history(box.state());
    QVERIFY(fileStep(history, StepKind::Move, box, false).ok);
    QVERIFY(QDir(box.pictures()).removeRecursively());
    const HistoryResult failed = history.undo();
    QCOMPARE(failed.status, HistoryStatus::Failed);
    QCOMPARE(historyMessage(failed),
             QStringLiteral("IMG_0017.JPG could not be moved back to Pictures: No such file or directory."));
    QCOMPARE(failed.selectPath, QString());
    QCOMPARE(box.snapshot(), QStringList{inCats(Picture, PictureBytes)});
    QCOMPARE(undoText(history.undoStep()), QStringLiteral("Undo Move of IMG_0017.JPG to Cats"));
    QVERIFY(QDir().mkpath(box.pictures()));
    QVERIFY(history.undo().ok());
    QCOMPARE(box.snapshot(), QStringList{inPictures(Picture, PictureBytes)});
}

void TestFilingHistory::replacedFileGoneFromTheTrash() {
    // The trash was emptied since: the picture still goes back, and the message says the older file could not.
    Sandbox box;
    QVERIFY(setUp(box, false, OlderBytes));
    FilingHistory history(box.state());
    QVERIFY(fileStep(history, StepKind::Move, box, false).ok);
    QVERIFY(QDir(box.homeTrash()).removeRecursively());
    const HistoryResult result = history.undo();
    QVERIFY(result.ok());
    QCOMPARE(historyMessage(result),
             QStringLiteral("The earlier IMG_0017.JPG that was replaced in Cats is no longer in the "
                            "trash, so it could not be put back."));
    QCOMPARE(box.snapshot(), QStringList{inPictures(Picture, PictureBytes)});
    QVERIFY(history.redo().ok());
    QCOMPARE(box.snapshot(), QStringList{inCats(Picture, PictureBytes)});
}

void TestFilingHistory::companionLinkIsUndoneAndRedoneAcrossARestart_data() {
    QTest::addColumn<StepKind>("kind");
    QTest::addColumn<bool>("crossDevice");
    for (const StepKind kind : {StepKind::Move, StepKind::Copy})
        for (const bool crossDevice : {false, true})
            QTest::addRow("%s%s", kind == StepKind::Move ? "Move" : "Copy", crossDevice ? " across devices" : "")
                << kind << crossDevice;
}

void TestFilingHistory::companionLinkIsUndoneAndRedoneAcrossARestart() {
    // The journal keeps the link's identity (lstat), so a new program undoes and redoes the very link the step
    // filed, and never what it leads to.
    QFETCH(StepKind, kind);
    QFETCH(bool, crossDevice);
    Sandbox box(crossDevice);
    if (!box.isValid())
        QSKIP(box.reason().constData());
    const QString secret = box.root() + QStringLiteral("/secret.txt");
    QVERIFY(writeFile(secret, "the user's secret"));
    QVERIFY(writeFile(box.source(), PictureBytes));
    QVERIFY(QFile::link(secret, box.source(Companion)));
    const QByteArray text = QFile::encodeName(secret);
    const QList<FileTransfer> files{{box.source(), box.target()}, {box.source(Companion), box.target(Companion)}};
    {
        FilingHistory history(box.state());
        QVERIFY(kind == StepKind::Move ? history.move(files, QStringLiteral("Cats")).ok
                                       : history.copy(files, QStringLiteral("Cats")).ok);
        QCOMPARE(linkText(box.target(Companion)), text);
    }
    {
        FilingHistory history(box.state());
        const HistoryResult undone = history.undo();
        QVERIFY2(undone.ok(), qPrintable(historyMessage(undone)));
        QVERIFY(!QFileInfo::exists(box.target(Companion)) && !QFileInfo(box.target(Companion)).isSymLink());
        QCOMPARE(linkText(box.source(Companion)), text);
    }
    {
        FilingHistory history(box.state());
        const HistoryResult redone = history.redo();
        QVERIFY2(redone.ok(), qPrintable(historyMessage(redone)));
        QCOMPARE(linkText(box.target(Companion)), text);
        QCOMPARE(linkText(box.source(Companion)), kind == StepKind::Copy ? text : QByteArray("<no link>"));
    }
    QCOMPARE(readAll(secret), QByteArray("the user's secret"));
    QCOMPARE(readAll(box.target()), PictureBytes);
}

void TestFilingHistory::manyStepsUndoInOrderAcrossARestart() {
    Sandbox box;
    const QStringList names = {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg"),
                               QStringLiteral("d.jpg")};
    for (const QString& name : names)
        QVERIFY(writeFile(box.source(name), name.toUtf8()));
    const QStringList start = box.snapshot();
    {
        FilingHistory history(box.state());
        QVERIFY(history.move({{box.source(names[0]), box.target(names[0])}}, QStringLiteral("Cats")).ok);
        QVERIFY(history.copy({{box.source(names[1]), box.target(names[1])}}, QStringLiteral("Cats")).ok);
        QVERIFY(history.trash({box.source(names[2])}).ok);
        QVERIFY(history.move({{box.source(names[3]), box.target(names[3])}}, QStringLiteral("Cats")).ok);
        QVERIFY(history.undo().ok());
        QCOMPARE(history.undoSteps().size(), 3);
    }
    // A new program: the same position, the same texts.
    {
        FilingHistory history(box.state());
        QCOMPARE(recoveryMessage(history.takeRecoveries()), QString());
        QCOMPARE(undoText(history.undoStep()), QStringLiteral("Undo Delete of c.jpg"));
        QCOMPARE(redoText(history.redoStep()), QStringLiteral("Redo Move of d.jpg to Cats"));
        QVERIFY(history.undo().ok());
        QCOMPARE(undoText(history.undoStep()), QStringLiteral("Undo Copy of b.jpg to Cats"));
        QCOMPARE(redoText(history.redoStep()), QStringLiteral("Redo Delete of c.jpg"));
        QCOMPARE(history.redoSteps().size(), 2);
        QCOMPARE(history.redoSteps().first().pictureName(), names[2]);
    }
    {
        FilingHistory history(box.state());
        QVERIFY(history.redo().ok()); // c to the trash again
        QVERIFY(history.redo().ok()); // d to Cats again
        QVERIFY(!history.canRedo());
        QVERIFY(undoAll(history));
        QVERIFY(!history.canUndo());
        QCOMPARE(redoText(history.redoStep()), QStringLiteral("Redo Move of a.jpg to Cats"));
    }
    // Everything in Pictures as it was; the undone copy of b and nothing else in the trash.
    QCOMPARE(box.snapshot(), sorted(start + QStringList{inTrash("b.jpg")}));

    // A new step after undoing ends the redo list.
    FilingHistory history(box.state());
    QVERIFY(history.move({{box.source(names[2]), box.target(names[2])}}, QStringLiteral("Cats")).ok);
    QVERIFY(!history.canRedo());
    QCOMPARE(history.undoSteps().size(), 1);
    FilingHistory reloaded(box.state());
    QVERIFY(!reloaded.canRedo());
    QCOMPARE(undoText(reloaded.undoStep()), QStringLiteral("Undo Move of c.jpg to Cats"));
}

void TestFilingHistory::secondInstanceSharesTheJournal() {
    Sandbox box;
    QVERIFY(writeFile(box.source(QStringLiteral("one.jpg")), "one"));
    QVERIFY(writeFile(box.source(QStringLiteral("two.jpg")), "two"));
    FilingHistory first(box.state());
    FilingHistory second(box.state());
    QVERIFY(first
                .move({{box.source(QStringLiteral("one.jpg")), box.target(QStringLiteral("one.jpg"))}},
                      QStringLiteral("Cats"))
                .ok);
    QCOMPARE(undoText(second.undoStep()), QStringLiteral("Undo Move of one.jpg to Cats"));
    QVERIFY(second
                .move({{box.source(QStringLiteral("two.jpg")), box.target(QStringLiteral("two.jpg"))}},
                      QStringLiteral("Cats"))
                .ok);
    // One history: the first instance undoes the last step, whichever made it.
    QCOMPARE(undoText(first.undoStep()), QStringLiteral("Undo Move of two.jpg to Cats"));
    QVERIFY(first.undo().ok());
    QCOMPARE(redoText(second.redoStep()), QStringLiteral("Redo Move of two.jpg to Cats"));
    QVERIFY(second.undo().ok());
    QVERIFY(!first.canUndo());
    QCOMPARE(box.snapshot(),
             sorted({inPictures(QStringLiteral("one.jpg"), "one"), inPictures(QStringLiteral("two.jpg"), "two")}));
    QCOMPARE(recoveryMessage(first.takeRecoveries()), QString());
    QCOMPARE(recoveryMessage(second.takeRecoveries()), QString());
}

void TestFilingHistory::instancesFilingAtOnceKeepEveryRecord() {
    // Two processes filing as fast as they can, each its own pictures, into one journal.
    Sandbox box;
    constexpr int PerProcess = 40;
    for (const char prefix : {'p', 'q'})
        for (int i = 0; i < PerProcess; ++i)
            QVERIFY(writeFile(box.source(QString::asprintf("%c%02d.jpg", prefix, i)), QByteArray(1, prefix)));
    const QStringList start = box.snapshot();
    const auto fileAll = [&box](char prefix) {
        FilingHistory history(box.state());
        for (int i = 0; i < PerProcess; ++i) {
            const QString name = QString::asprintf("%c%02d.jpg", prefix, i);
            if (!history.move({{box.source(name), box.target(name)}}, QStringLiteral("Cats")).ok)
                ::_exit(1);
        }
    };
    std::fflush(nullptr);
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        if (children[c] == 0) {
            fileAll(c == 0 ? 'p' : 'q');
            ::_exit(0);
        }
        QVERIFY(children[c] > 0);
    }
    for (const pid_t child : children) {
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }
    // Every line of the journal is a whole record.
    const QList<QByteArray> lines =
        readAll(Sandbox::joinTo(box.state(), QStringLiteral("history.journal"))).split('\n');
    QCOMPARE(lines.last(), QByteArray());
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        QByteArray record;
        QVERIFY2(HistoryJournal::unframe(lines[i], record), lines[i].constData());
    }
    QCOMPARE(lines.size(), 1 + 2 * 2 * PerProcess + 1); // the header, a begin and an end for each step, the end

    FilingHistory history(box.state());
    QCOMPARE(recoveryMessage(history.takeRecoveries()), QString());
    QCOMPARE(history.undoSteps().size(), 2 * PerProcess);
    QVERIFY(undoAll(history));
    QCOMPARE(box.snapshot(), start);
}

void TestFilingHistory::instanceInsideAStepHoldsNobodyUp_data() {
    QTest::addColumn<bool>("undoing");
    QTest::newRow("the first instance moving a picture") << false;
    QTest::newRow("the first instance undoing a move") << true;
}

void TestFilingHistory::instanceInsideAStepHoldsNobodyUp() {
    QFETCH(bool, undoing);
    Sandbox box;
    const QString one = QStringLiteral("one.jpg");
    const QString two = QStringLiteral("two.jpg");
    QVERIFY(writeFile(box.source(one), "one"));
    QVERIFY(writeFile(box.source(two), "two"));
    const QList<FileTransfer> moveOne{{box.source(one), box.target(one)}};
    if (undoing) {
        FilingHistory history(box.state());
        QVERIFY(history.move(moveOne, QStringLiteral("Cats")).ok);
    }
    const QString oneBefore =
        undoing ? inCats(one, "one") : inPictures(one, "one"); // where the held step found it, and leaves it
    HeldInstance held(box.state(), [&](FilingHistory& history) {
        return undoing ? history.undo().ok() : history.move(moveOne, QStringLiteral("Cats")).ok;
    });
    QVERIFY(held.waitUntilInside());

    // A second instance opens, answers and files while the first is inside its step, and leaves that step
    // alone: it is under way, not cut short.
    std::unique_ptr<FilingHistory> second;
    HistoryResult undoOfHeld;
    bool filed = false;
    {
        BesideThread beside(held, [&] {
            second = std::make_unique<FilingHistory>(box.state());
            undoOfHeld = second->undo();
            filed = second->move({{box.source(two), box.target(two)}}, QStringLiteral("Cats")).ok;
        });
        QTRY_VERIFY_WITH_TIMEOUT(beside.done(), 30000);
    }
    QVERIFY(filed);
    QCOMPARE(recoveryMessage(second->takeRecoveries()), QString());
    QCOMPARE(box.snapshot(), sorted({oneBefore, inCats(two, "two")}));
    if (undoing) {
        QCOMPARE(undoOfHeld.status, HistoryStatus::Changed);
        QCOMPARE(historyMessage(undoOfHeld),
                 QStringLiteral("Pictosort is undoing the move of one.jpg to Cats in another window; nothing was "
                                "changed."));
    } else {
        QCOMPARE(undoOfHeld.status, HistoryStatus::Nothing);
    }
    QCOMPARE(undoText(second->undoStep()), QStringLiteral("Undo Move of two.jpg to Cats"));
    QVERIFY(!second->refreshIfChanged());

    // The first finishes its step; the second sees it come in.
    QCOMPARE(held.release(), 0);
    QVERIFY(second->refreshIfChanged());
    QVERIFY(!second->refreshIfChanged());
    QCOMPARE(recoveryMessage(second->takeRecoveries()), QString());
    if (undoing) {
        // Undone while a newer step was filed: it cannot be redone after that one, and is gone from the lists.
        QCOMPARE(box.snapshot(), sorted({inPictures(one, "one"), inCats(two, "two")}));
        QCOMPARE(second->undoSteps().size(), 1);
        QCOMPARE(second->redoSteps().size(), 0);
    } else {
        QCOMPARE(undoText(second->undoStep()), QStringLiteral("Undo Move of one.jpg to Cats"));
        QCOMPARE(second->undoSteps().size(), 2);
    }
    QVERIFY(undoAll(*second));
    QCOMPARE(box.snapshot(), sorted({inPictures(one, "one"), inPictures(two, "two")}));
    // Only the second's lease is left: the first removed its own when it ended.
    QCOMPARE(leases(box).size(), 1);
}

void TestFilingHistory::killedInstanceIsRecoveredAndItsLeaseRemoved() {
    Sandbox box;
    QVERIFY(setUp(box, true, QByteArray()));
    const QStringList start = box.snapshot();
    FilingHistory watcher(box.state());
    HeldInstance held(box.state(),
                      [&](FilingHistory& history) { return fileStep(history, StepKind::Move, box, true).ok; });
    QVERIFY(held.waitUntilInside());
    // A lease left by an instance killed before it began any step.
    QVERIFY(writeFile(Sandbox::joinTo(box.state(), QStringLiteral("lease-1-abc"))));
    // Its Begin is in the journal, and the step is alive: nothing to recover.
    QVERIFY(watcher.refreshIfChanged());
    QCOMPARE(recoveryMessage(watcher.takeRecoveries()), QString());
    QCOMPARE(leases(box).size(), 3);

    QVERIFY(held.kill());
    // The instance that was open all along finds the step cut short on its next look, and recovers it: also
    // the look of a window that only watches, though the kill left the journal as it was.
    QVERIFY(watcher.refreshIfChanged());
    QVERIFY(!watcher.canUndo());
    QCOMPARE(recoveryMessage(watcher.takeRecoveries()),
             QStringLiteral("Pictosort stopped while moving IMG_0017.JPG to Cats; it has been rolled back, and "
                            "IMG_0017.JPG and IMG_0017.XMP are in Pictures as before."));
    QCOMPARE(box.snapshot(), start);
    QCOMPARE(leases(box).size(), 2); // the watcher's, and the stale one no step names

    // The next start finds nothing to recover, and removes the stale lease.
    FilingHistory next(box.state());
    QCOMPARE(recoveryMessage(next.takeRecoveries()), QString());
    QVERIFY(!next.canUndo());
    QVERIFY(!leases(box).contains(QStringLiteral("lease-1-abc")));
    QCOMPARE(leases(box).size(), 2); // the watcher's and the next one's
    QVERIFY(fileStep(next, StepKind::Move, box, true).ok);
    QCOMPARE(undoText(watcher.undoStep()), QStringLiteral("Undo Move of IMG_0017.JPG to Cats"));
}

void TestFilingHistory::undoActsOnlyOnTheStepItNamed() {
    Sandbox box;
    const QString a = QStringLiteral("a.jpg");
    const QString b = QStringLiteral("b.jpg");
    QVERIFY(writeFile(box.source(a), "a"));
    QVERIFY(writeFile(box.source(b), "b"));
    FilingHistory first(box.state());
    FilingHistory second(box.state());
    QVERIFY(first.move({{box.source(a), box.target(a)}}, QStringLiteral("Cats")).ok);
    // The second window's menu names the move of a.jpg; then the first files b.jpg.
    const std::optional<FilingStep> shown = second.undoStep();
    QVERIFY(shown);
    QCOMPARE(undoText(shown), QStringLiteral("Undo Move of a.jpg to Cats"));
    QVERIFY(first.move({{box.source(b), box.target(b)}}, QStringLiteral("Cats")).ok);
    const QStringList bothFiled = box.snapshot();

    HistoryResult result = second.undo(shown->id);
    QCOMPARE(result.status, HistoryStatus::Changed);
    QCOMPARE(historyMessage(result),
             QStringLiteral("The history changed since Undo named its step, so nothing was undone; "
                            "Undo now names the step it takes."));
    QCOMPARE(box.snapshot(), bothFiled);
    QCOMPARE(second.undoSteps().size(), 2);
    const std::optional<FilingStep> newest = second.undoStep();
    QCOMPARE(undoText(newest), QStringLiteral("Undo Move of b.jpg to Cats"));
    QVERIFY(second.undo(newest->id).ok());

    // Redo named by the first, done by the second: the first's press finds it done and does nothing.
    const std::optional<FilingStep> redo = first.redoStep();
    QCOMPARE(redoText(redo), QStringLiteral("Redo Move of b.jpg to Cats"));
    QVERIFY(second.redo(redo->id).ok());
    result = first.redo(redo->id);
    QCOMPARE(result.status, HistoryStatus::Changed);
    QCOMPARE(historyMessage(result),
             QStringLiteral("The history changed since Redo named its step, so nothing was redone; "
                            "Redo now names the step it takes."));
    QCOMPARE(box.snapshot(), bothFiled);
    // "Nothing to redo" was named (0), and now there is something: that is a change too.
    QVERIFY(second.undo().ok());
    QCOMPARE(first.redo(0).status, HistoryStatus::Changed);
    QVERIFY(first.redo().ok());

    // A step the window named that another undid meanwhile is not taken for the one before it.
    const std::optional<FilingStep> named = first.undoStep();
    QVERIFY(second.undo().ok()); // the plain undo acts on the newest, as ever
    const QStringList oneFiled = box.snapshot();
    QCOMPARE(first.undo(named->id).status, HistoryStatus::Changed);
    QCOMPARE(box.snapshot(), oneFiled);
    QCOMPARE(undoText(first.undoStep()), QStringLiteral("Undo Move of a.jpg to Cats"));
}

void TestFilingHistory::refusedStepIsSkipped() {
    // The newest step cannot be undone (its copy was written to since). Set aside, its files stay as they are,
    // and Undo reaches the step before it: here, in another instance on the same journal and after a restart;
    // Redo never brings the skipped step back.
    Sandbox box;
    const QString a = QStringLiteral("a.jpg");
    const QString b = QStringLiteral("b.jpg");
    QVERIFY(writeFile(box.source(a), "a"));
    QVERIFY(writeFile(box.source(b), "b"));
    FilingHistory history(box.state());
    FilingHistory other(box.state());
    QVERIFY(history.move({{box.source(a), box.target(a)}}, QStringLiteral("Cats")).ok);
    const std::optional<FilingStep> older = history.undoStep();
    QVERIFY(history.copy({{box.source(b), box.target(b)}}, QStringLiteral("Cats")).ok);
    QVERIFY(writeFile(box.target(b), "b, edited in Cats"));
    const std::optional<FilingStep> refusedStep = history.undoStep();
    QVERIFY(refusedStep);
    QCOMPARE(history.undo(refusedStep->id).status, HistoryStatus::Refused);
    const std::optional<FilingStep> namedElsewhere = other.undoStep();
    QCOMPARE(undoText(namedElsewhere), QStringLiteral("Undo Copy of b.jpg to Cats"));
    const QStringList before = box.snapshot();

    // Only the step named is set aside: not one behind it, and not "none".
    const HistoryResult notNewest = history.skip(older->id);
    QCOMPARE(notNewest.status, HistoryStatus::Changed);
    QCOMPARE(skipMessage(notNewest), QStringLiteral("The history changed since Undo named its step, so nothing was "
                                                    "skipped; Undo now names the step it takes."));
    QCOMPARE(history.skip(0).status, HistoryStatus::Changed);
    QCOMPARE(undoText(history.undoStep()), QStringLiteral("Undo Copy of b.jpg to Cats"));

    const HistoryResult skipped = history.skip(refusedStep->id);
    QCOMPARE(skipped.status, HistoryStatus::Done);
    QCOMPARE(skipped.step.id, refusedStep->id);
    QCOMPARE(box.snapshot(), before);
    QCOMPARE(undoText(history.undoStep()), QStringLiteral("Undo Move of a.jpg to Cats"));
    QVERIFY(!history.canRedo());

    // The other instance's menu named the skipped step: its press undoes nothing, and then names the older.
    QCOMPARE(other.undo(namedElsewhere->id).status, HistoryStatus::Changed);
    QCOMPARE(other.skip(namedElsewhere->id).status, HistoryStatus::Changed);
    QCOMPARE(box.snapshot(), before);
    QCOMPARE(undoText(other.undoStep()), QStringLiteral("Undo Move of a.jpg to Cats"));

    {
        FilingHistory restarted(box.state());
        QCOMPARE(undoText(restarted.undoStep()), QStringLiteral("Undo Move of a.jpg to Cats"));
        const HistoryResult undone = restarted.undo(older->id);
        QVERIFY2(undone.ok(), qPrintable(historyMessage(undone)));
        QVERIFY(!restarted.canUndo());
        QCOMPARE(redoText(restarted.redoStep()), QStringLiteral("Redo Move of a.jpg to Cats"));
        QCOMPARE(restarted.redoSteps().size(), 1);
    }
    QCOMPARE(box.snapshot(), sorted({inPictures(a, "a"), inPictures(b, "b"), inCats(b, "b, edited in Cats")}));
    FilingHistory restarted(box.state());
    QVERIFY(restarted.redo().ok());
    QVERIFY(!restarted.canRedo());
    QCOMPARE(undoText(restarted.undoStep()), QStringLiteral("Undo Move of a.jpg to Cats"));
    QCOMPARE(restarted.undoSteps().size(), 1);
}

void TestFilingHistory::skipLeavesAStepUnderWayAlone() {
    // Another instance is undoing the newest step right now: a skip of it changes nothing and says so.
    Sandbox box;
    QVERIFY(setUp(box, false, QByteArray()));
    FilingHistory history(box.state());
    QVERIFY(fileStep(history, StepKind::Move, box, false).ok);
    const std::optional<FilingStep> step = history.undoStep();
    QVERIFY(step);
    HeldInstance undoing(box.state(), [](FilingHistory& other) { return other.undo().ok(); });
    QVERIFY(undoing.waitUntilInside());
    const HistoryResult result = history.skip(step->id);
    QCOMPARE(result.status, HistoryStatus::Changed);
    QCOMPARE(skipMessage(result), QStringLiteral("Pictosort is undoing the move of IMG_0017.JPG to Cats in "
                                                 "another window; nothing was changed."));
    QCOMPARE(undoing.release(), 0);
    QCOMPARE(box.snapshot(), QStringList{inPictures(Picture, PictureBytes)});
    QCOMPARE(redoText(history.redoStep()), QStringLiteral("Redo Move of IMG_0017.JPG to Cats"));
}

void TestFilingHistory::sameCopyTwiceUndoesInEitherOrder_data() {
    QTest::addColumn<bool>("skipNewer");
    QTest::newRow("the newer undone, then the older") << false;
    QTest::newRow("the newer skipped, the older undone") << true;
}

void TestFilingHistory::sameCopyTwiceUndoesInEitherOrder() {
    // The same picture copied into Cats twice: the second copy finds the same content there and keeps the file
    // the first made, so each step still finds its file, and neither undo takes away what the other made.
    QFETCH(bool, skipNewer);
    Sandbox box;
    QVERIFY(setUp(box, false, QByteArray()));
    FilingHistory history(box.state());
    QVERIFY(fileStep(history, StepKind::Copy, box, false).ok);
    const FileIdentity first = FileIdentity::of(box.target());
    const FilingOutcome again = fileStep(history, StepKind::Copy, box, false);
    QVERIFY(again.ok);
    QVERIFY(again.fileResult.trashedDestination.isEmpty());
    QCOMPARE(FileIdentity::of(box.target()), first);
    const QStringList bothCopied = sorted({inPictures(Picture, PictureBytes), inCats(Picture, PictureBytes)});
    QCOMPARE(box.snapshot(), bothCopied);
    const std::optional<FilingStep> newer = history.undoStep();
    QVERIFY(newer && newer->files.first().replacedSameContent);

    if (skipNewer) {
        QVERIFY(history.skip(newer->id).ok());
    } else {
        const HistoryResult undone = history.undo(newer->id);
        QVERIFY2(undone.ok(), qPrintable(historyMessage(undone)));
        QCOMPARE(box.snapshot(), bothCopied);
    }
    const HistoryResult undone = history.undo();
    QVERIFY2(undone.ok(), qPrintable(historyMessage(undone)));
    QCOMPARE(box.snapshot(), sorted({inPictures(Picture, PictureBytes), inTrash(PictureBytes)}));
    QVERIFY(!history.canUndo());
    if (skipNewer)
        return;

    // Done again in order: the first copies anew, the second finds that copy there and keeps it.
    HistoryResult redone = history.redo();
    QVERIFY2(redone.ok(), qPrintable(historyMessage(redone)));
    redone = history.redo();
    QVERIFY2(redone.ok(), qPrintable(historyMessage(redone)));
    QCOMPARE(box.snapshot(),
             sorted({inPictures(Picture, PictureBytes), inCats(Picture, PictureBytes), inTrash(PictureBytes)}));
    QVERIFY(undoAll(history));
    QCOMPARE(box.snapshot(), sorted({inPictures(Picture, PictureBytes), inTrash(PictureBytes), inTrash(PictureBytes)}));
}

void TestFilingHistory::olderJournalIsRead() {
    Sandbox box;
    QVERIFY(writeFile(box.source(QStringLiteral("a.jpg")), "a"));
    QVERIFY(writeFile(box.source(QStringLiteral("b.jpg")), "b"));
    const QString journal = Sandbox::joinTo(box.state(), QStringLiteral("history.journal"));
    {
        FilingHistory history(box.state());
        QVERIFY(history
                    .move({{box.source(QStringLiteral("a.jpg")), box.target(QStringLiteral("a.jpg"))}},
                          QStringLiteral("Cats"))
                    .ok);
    }
    // A step of this version names its lease in a record of its own kind, and keeps identities in the
    // five-field form.
    const QByteArray written = readAll(journal);
    QVERIFY(written.contains("\"r\":\"leased\""));
    QVERIFY(written.contains("\"lease\":\"lease-"));
    QVERIFY(!written.contains("\"r\":\"begin\""));
    const QString identity = FileIdentity::of(box.target(QStringLiteral("a.jpg"))).toText();
    QCOMPARE(identity.split(u':').size(), 5);
    QVERIFY(written.contains(identity.toUtf8()));

    // A Begin as an older version wrote it (no lease: that version held the lock to the End), for a move of
    // b.jpg that was cut short before its file: found with the lock free, it is recovered.
    StepRecord begun;
    begun.step.id = 2;
    begun.step.target = QStringLiteral("Cats");
    StepFile file;
    file.before = box.source(QStringLiteral("b.jpg"));
    file.after = box.target(QStringLiteral("b.jpg"));
    file.beforeIdentity = FileIdentity::of(file.before);
    begun.step.files.append(file);
    const QByteArray record = begun.toBytes();
    QVERIFY(record.contains("\"r\":\"begin\"") && !record.contains("lease"));
    {
        QFile out(journal);
        QVERIFY(out.open(QIODevice::Append));
        QVERIFY(out.write(HistoryJournal::frame(record)) > 0);
    }
    FilingHistory history(box.state());
    QCOMPARE(recoveryMessage(history.takeRecoveries()),
             QStringLiteral("Pictosort stopped while moving b.jpg to Cats; it has been rolled back, and b.jpg is in "
                            "Pictures as before."));
    QCOMPARE(history.undoSteps().size(), 1);
    QVERIFY(history.undo().ok());
    QCOMPARE(box.snapshot(),
             sorted({inPictures(QStringLiteral("a.jpg"), "a"), inPictures(QStringLiteral("b.jpg"), "b")}));
}

void TestFilingHistory::fileRewrittenInPlaceIsNotFiled() {
    Sandbox box;
    QVERIFY(writeFile(box.source(), PictureBytes));
    const std::optional<FileIdentity> previewed = identifyFile(box.source());
    QVERIFY(previewed);
    const QByteArray rewritten = "PICTURE BYTES";
    QVERIFY(rewriteKeepingSizeAndTime(box.source(), rewritten));
    FilingHistory history(box.state());
    for (const StepKind kind : {StepKind::Move, StepKind::Copy}) {
        const QList<FileTransfer> transfer{{box.source(), box.target(), previewed}};
        const FilingOutcome outcome = kind == StepKind::Move ? history.move(transfer, QStringLiteral("Cats"))
                                                             : history.copy(transfer, QStringLiteral("Cats"));
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.fileResult.status, FileOpStatus::NotPreviewedFile);
        QCOMPARE(box.snapshot(), QStringList{inPictures(Picture, rewritten)});
        QVERIFY(!history.canUndo());
    }
    // The picture as it is now is filed; undone and redone, each a rename that changes its change time, which
    // the history's own checks leave out.
    QVERIFY(history.move({{box.source(), box.target(), identifyFile(box.source())}}, QStringLiteral("Cats")).ok);
    QVERIFY(history.undo().ok());
    QVERIFY(history.redo().ok());
    QVERIFY(history.undo().ok());
    QCOMPARE(box.snapshot(), QStringList{inPictures(Picture, rewritten)});
}

enum class Prepare { Nothing, Filed, FiledAndUndone };
enum class Action { File, Undo, Redo };
enum class CrashAt {
    FirstFile,      ///< the step's record is on the disk, its first file not yet touched
    SecondFile,     ///< between the picture and its companion
    OldInTrash,     ///< the destination's older file has gone to the trash, the picture not yet in its place
    MoveCheckpoint, ///< a copy across file systems is in place, its original not yet removed
    Restoring,      ///< an undo moved the picture back; the file it replaced is still in the trash
    RecordLost,     ///< no crash, but the completion record never reached the disk
};

void TestFilingHistory::crashIsRecovered_data() {
    QTest::addColumn<StepKind>("kind");
    QTest::addColumn<bool>("crossDevice");
    QTest::addColumn<bool>("companion");
    QTest::addColumn<QByteArray>("existing");
    QTest::addColumn<Prepare>("prepare");
    QTest::addColumn<Action>("action");
    QTest::addColumn<CrashAt>("crashAt");
    QTest::addColumn<QStringList>("recovered");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("undoable");
    QTest::addColumn<int>("redoable");
    QTest::addColumn<QStringList>("allUndone");

    const QString picture = inPictures(Picture, PictureBytes);
    const QString companion = inPictures(Companion, CompanionBytes);
    const QString filed = inCats(Picture, PictureBytes);
    const QString older = inCats(Picture, OlderBytes);
    const QString moving = QStringLiteral("Pictosort stopped while moving IMG_0017.JPG to Cats; ");
    const QString undoing = QStringLiteral("Pictosort stopped while undoing the move of IMG_0017.JPG to Cats; ");
    const QString finished = QStringLiteral("it has been finished, and IMG_0017.JPG is in Cats.");
    const QString finishedBack = QStringLiteral("it has been finished, and IMG_0017.JPG is back in Pictures.");
    const QString rolledBack = QStringLiteral("it has been rolled back, and IMG_0017.JPG is in Pictures as before.");
    const QString both = QStringLiteral("IMG_0017.JPG and IMG_0017.XMP are");

    QTest::newRow("move killed between its record and the rename")
        << StepKind::Move << false << false << QByteArray() << Prepare::Nothing << Action::File << CrashAt::FirstFile
        << QStringList{picture} << moving + rolledBack << 0 << 0 << QStringList{picture};
    QTest::newRow("move killed with the older file in the trash")
        << StepKind::Move << false << false << OlderBytes << Prepare::Nothing << Action::File << CrashAt::OldInTrash
        << QStringList{picture, older} << moving + rolledBack << 0 << 0 << QStringList{picture, older};
    QTest::newRow("move killed between picture and companion")
        << StepKind::Move << false << true << QByteArray() << Prepare::Nothing << Action::File << CrashAt::SecondFile
        << QStringList{picture, companion}
        << moving + QStringLiteral("it has been rolled back, and ") + both + QStringLiteral(" in Pictures as before.")
        << 0 << 0 << QStringList{picture, companion};
    QTest::newRow("cross-device move killed before the original is removed")
        << StepKind::Move << true << false << QByteArray() << Prepare::Nothing << Action::File
        << CrashAt::MoveCheckpoint << QStringList{filed} << moving + finished << 1 << 0 << QStringList{picture};
    QTest::newRow("move whose completion was lost")
        << StepKind::Move << false << false << QByteArray() << Prepare::Nothing << Action::File << CrashAt::RecordLost
        << QStringList{filed} << moving + finished << 1 << 0 << QStringList{picture};
    QTest::newRow("move over other content whose completion was lost")
        << StepKind::Move << false << false << OlderBytes << Prepare::Nothing << Action::File << CrashAt::RecordLost
        << QStringList{filed, inTrash(OlderBytes)} << moving + finished << 1 << 0 << QStringList{picture, older};
    QTest::newRow("copy whose completion was lost")
        << StepKind::Copy << false << false << QByteArray() << Prepare::Nothing << Action::File << CrashAt::RecordLost
        << QStringList{picture, filed}
        << QStringLiteral("Pictosort stopped while copying IMG_0017.JPG to Cats; ") + finished << 1 << 0
        << QStringList{picture, inTrash(PictureBytes)};
    QTest::newRow("delete whose completion was lost")
        << StepKind::Delete << false << false << QByteArray() << Prepare::Nothing << Action::File << CrashAt::RecordLost
        << QStringList{inTrash(PictureBytes)}
        << QStringLiteral("Pictosort stopped while deleting IMG_0017.JPG; it has been finished, and IMG_0017.JPG is "
                          "in the trash.")
        << 1 << 0 << QStringList{picture};
    QTest::newRow("undo killed between picture and companion")
        << StepKind::Move << false << true << QByteArray() << Prepare::Filed << Action::Undo << CrashAt::SecondFile
        << QStringList{picture, companion}
        << undoing + QStringLiteral("it has been finished, and ") + both + QStringLiteral(" back in Pictures.") << 0
        << 1 << QStringList{picture, companion};
    QTest::newRow("undo killed before the replaced file comes back")
        << StepKind::Move << false << false << OlderBytes << Prepare::Filed << Action::Undo << CrashAt::Restoring
        << QStringList{picture, older} << undoing + finishedBack << 0 << 1 << QStringList{picture, older};
    QTest::newRow("cross-device undo killed before the filed file is removed")
        << StepKind::Move << true << false << QByteArray() << Prepare::Filed << Action::Undo << CrashAt::MoveCheckpoint
        << QStringList{picture} << undoing + finishedBack << 0 << 1 << QStringList{picture};
    QTest::newRow("undo of a delete whose completion was lost")
        << StepKind::Delete << false << false << QByteArray() << Prepare::Filed << Action::Undo << CrashAt::RecordLost
        << QStringList{picture}
        << QStringLiteral("Pictosort stopped while undoing the delete of IMG_0017.JPG; ") + finishedBack << 0 << 1
        << QStringList{picture};
    QTest::newRow("redo killed between its record and the rename")
        << StepKind::Move << false << false << OlderBytes << Prepare::FiledAndUndone << Action::Redo
        << CrashAt::FirstFile << QStringList{picture, older}
        << QStringLiteral("Pictosort stopped while redoing the move of IMG_0017.JPG to Cats; ") + rolledBack << 0 << 1
        << QStringList{picture, older};
}

void TestFilingHistory::crashIsRecovered() {
    QFETCH(StepKind, kind);
    QFETCH(bool, crossDevice);
    QFETCH(bool, companion);
    QFETCH(QByteArray, existing);
    QFETCH(Prepare, prepare);
    QFETCH(Action, action);
    QFETCH(CrashAt, crashAt);
    QFETCH(QStringList, recovered);
    QFETCH(QString, message);
    QFETCH(int, undoable);
    QFETCH(int, redoable);
    QFETCH(QStringList, allUndone);

    Sandbox box(crossDevice);
    if (!box.isValid())
        QSKIP(box.reason().constData());
    QVERIFY(setUp(box, companion, existing));
    if (prepare != Prepare::Nothing) {
        FilingHistory history(box.state());
        QVERIFY(fileStep(history, kind, box, companion).ok);
        if (prepare == Prepare::FiledAndUndone)
            QVERIFY(history.undo().ok());
    }

    const int status = runInChild([&] {
        FilingHistory history(box.state());
        switch (crashAt) {
        case CrashAt::FirstFile:
        case CrashAt::SecondFile:
        case CrashAt::OldInTrash:
            setHistoryCheckpointForTest([&](HistoryCheckpoint point, int index) {
                if (point != HistoryCheckpoint::BeforeFile)
                    return;
                if (crashAt == CrashAt::OldInTrash && !moveToTrash(box.target()).ok())
                    ::_exit(1);
                if (index == (crashAt == CrashAt::SecondFile ? 1 : 0))
                    crash();
            });
            break;
        case CrashAt::Restoring:
            setHistoryCheckpointForTest([](HistoryCheckpoint point, int) {
                if (point == HistoryCheckpoint::Restoring)
                    crash();
            });
            break;
        case CrashAt::MoveCheckpoint:
            setMoveCheckpointForTest(crash);
            break;
        case CrashAt::RecordLost:
            break;
        }
        bool ok = false;
        if (action == Action::File)
            ok = fileStep(history, kind, box, companion).ok;
        else
            ok = (action == Action::Undo ? history.undo() : history.redo()).ok();
        ::_exit(ok ? 0 : 1);
    });
    QCOMPARE(status, crashAt == CrashAt::RecordLost ? 0 : Crashed);
    if (crashAt == CrashAt::RecordLost)
        QVERIFY(dropLastRecord(Sandbox::joinTo(box.state(), QStringLiteral("history.journal"))));

    FilingHistory history(box.state());
    QCOMPARE(box.snapshot(), sorted(recovered));
    QCOMPARE(recoveryMessage(history.takeRecoveries()), message);
    QCOMPARE(recoveryMessage(history.takeRecoveries()), QString()); // said once
    QCOMPARE(history.undoSteps().size(), undoable);
    QCOMPARE(history.redoSteps().size(), redoable);
    // The recovery is in the journal: the next start finds nothing to recover and the same history.
    {
        FilingHistory next(box.state());
        QCOMPARE(recoveryMessage(next.takeRecoveries()), QString());
        QCOMPARE(next.undoSteps().size(), undoable);
        QCOMPARE(next.redoSteps().size(), redoable);
    }
    QVERIFY(undoAll(history));
    QCOMPARE(box.snapshot(), sorted(allUndone));
}

namespace {

const QStringList CaptureNames = {Picture, QStringLiteral("IMG_0017.CR2"), Companion};
const QList<QByteArray> CaptureBytes = {PictureBytes, "raw bytes", CompanionBytes};

/// Where a crash ends the child process in the middle of a step.
enum class KillAt {
    BeforeFile,     ///< the history's checkpoint before file number `at`
    MoveCheckpoint, ///< the `at`-th copy of a move across file systems is in place, its original not removed
    CopyCheckpoint, ///< the `at`-th copy has written its first block
    InfoClaimed,    ///< the `at`-th trashing has claimed its .trashinfo, the file not yet in the trash
    OldInTrash,     ///< the `at`-th replaced destination is linked into the trash, still in place too
    CopyNamed,      ///< the `at`-th complete copy has its hidden name beside the destination
};

/// The files of the step: the capture (JPEG, RAW and sidecar), or the picture alone.
QList<FileTransfer> stepTransfers(const Sandbox& box, bool capture) {
    QList<FileTransfer> transfers;
    for (qsizetype i = 0; i < (capture ? CaptureNames.size() : 1); ++i)
        transfers.append({box.source(CaptureNames[i]), box.target(CaptureNames[i])});
    return transfers;
}

FilingOutcome doStep(FilingHistory& history, StepKind kind, const QList<FileTransfer>& transfers) {
    switch (kind) {
    case StepKind::Move:
        return history.move(transfers, QStringLiteral("Cats"));
    case StepKind::Copy:
        return history.copy(transfers, QStringLiteral("Cats"));
    case StepKind::Delete:
        break;
    }
    QStringList paths;
    for (const FileTransfer& transfer : transfers)
        paths.append(transfer.source);
    return history.trash(paths);
}

/// The capture's files (or the picture) as lines of a snapshot, in `place` ("Pictures", "Cats", "trash").
QStringList captureIn(const QString& place, bool capture) {
    QStringList lines;
    for (qsizetype i = 0; i < (capture ? CaptureNames.size() : 1); ++i)
        lines.append(place == QStringLiteral("trash") ? inTrash(CaptureBytes[i])
                                                      : line(place + u'/' + CaptureNames[i], CaptureBytes[i]));
    return lines;
}

} // namespace

void TestFilingHistory::stepEndsWholeAfterACrash_data() {
    QTest::addColumn<StepKind>("kind");
    QTest::addColumn<bool>("crossDevice");
    QTest::addColumn<bool>("capture");
    QTest::addColumn<bool>("older");
    QTest::addColumn<bool>("namedTemporaries");
    QTest::addColumn<Prepare>("prepare");
    QTest::addColumn<Action>("action");
    QTest::addColumn<KillAt>("killAt");
    QTest::addColumn<int>("at");
    QTest::addColumn<QStringList>("recovered");
    QTest::addColumn<QString>("message");

    const QString olderLine = inCats(Picture, OlderBytes);
    const QString three = QStringLiteral("IMG_0017.JPG and 2 files");
    const QString moving = QStringLiteral("Pictosort stopped while moving IMG_0017.JPG to Cats; ");
    const QString copying = QStringLiteral("Pictosort stopped while copying IMG_0017.JPG to Cats; ");
    const QString backInPictures =
        QStringLiteral("it has been rolled back, and ") + three + QStringLiteral(" are in Pictures as before.");
    const QString pictureBack = QStringLiteral("it has been rolled back, and IMG_0017.JPG is in Pictures as before.");
    const QStringList inPictures3 = captureIn(QStringLiteral("Pictures"), true);
    const QStringList inCats3 = captureIn(QStringLiteral("Cats"), true);
    const QStringList pictureAlone = captureIn(QStringLiteral("Pictures"), false);

    // A capture cut short between its files, or inside one, ends in one place.
    for (const int at : {1, 2})
        QTest::addRow("capture move killed before file %d", at)
            << StepKind::Move << false << true << false << false << Prepare::Nothing << Action::File
            << KillAt::BeforeFile << at << inPictures3 << moving + backInPictures;
    QTest::newRow("capture copy killed before its last file")
        << StepKind::Copy << false << true << false << false << Prepare::Nothing << Action::File << KillAt::BeforeFile
        << 2 << inPictures3 << copying + backInPictures;
    QTest::newRow("capture copy killed inside its RAW, named temporaries")
        << StepKind::Copy << false << true << false << true << Prepare::Nothing << Action::File
        << KillAt::CopyCheckpoint << 2 << inPictures3 << copying + backInPictures;
    QTest::newRow("cross-device capture move killed with the RAW in both places")
        << StepKind::Move << true << true << false << false << Prepare::Nothing << Action::File
        << KillAt::MoveCheckpoint << 2 << inPictures3 << moving + backInPictures;
    QTest::newRow("cross-device capture move killed inside its RAW, named temporaries")
        << StepKind::Move << true << true << false << true << Prepare::Nothing << Action::File << KillAt::CopyCheckpoint
        << 2 << inPictures3 << moving + backInPictures;
    QTest::newRow("cross-device capture move killed with its last file in both places")
        << StepKind::Move << true << true << false << false << Prepare::Nothing << Action::File
        << KillAt::MoveCheckpoint << 3 << inCats3
        << moving + QStringLiteral("it has been finished, and ") + three + QStringLiteral(" are in Cats.");
    QTest::newRow("capture delete killed before its RAW")
        << StepKind::Delete << false << true << false << false << Prepare::Nothing << Action::File << KillAt::BeforeFile
        << 1 << inPictures3 << QStringLiteral("Pictosort stopped while deleting IMG_0017.JPG; ") + backInPictures;
    QTest::newRow("capture undo killed before its RAW")
        << StepKind::Move << false << true << false << false << Prepare::Filed << Action::Undo << KillAt::BeforeFile
        << 1 << inPictures3
        << QStringLiteral("Pictosort stopped while undoing the move of IMG_0017.JPG to Cats; it has been finished, "
                          "and ") +
               three + QStringLiteral(" are back in Pictures.");
    QTest::newRow("cross-device capture undo killed with the picture in both places")
        << StepKind::Move << true << true << false << false << Prepare::Filed << Action::Undo << KillAt::MoveCheckpoint
        << 1 << inPictures3
        << QStringLiteral("Pictosort stopped while undoing the move of IMG_0017.JPG to Cats; it has been finished, "
                          "and ") +
               three + QStringLiteral(" are back in Pictures.");
    QTest::newRow("cross-device capture undo killed inside the picture's copy back, named temporaries")
        << StepKind::Move << true << true << false << true << Prepare::Filed << Action::Undo << KillAt::CopyCheckpoint
        << 1 << inCats3
        << QStringLiteral("Pictosort stopped while undoing the move of IMG_0017.JPG to Cats; it has been rolled "
                          "back, and ") +
               three + QStringLiteral(" are in Cats as before.");
    QTest::newRow("capture redo killed before its sidecar")
        << StepKind::Move << false << true << false << false << Prepare::FiledAndUndone << Action::Redo
        << KillAt::BeforeFile << 2 << inPictures3
        << QStringLiteral("Pictosort stopped while redoing the move of IMG_0017.JPG to Cats; ") + backInPictures;

    // A same-name replacement cut short leaves the older file in place, nothing hidden beside it, and nothing of
    // it in the trash.
    const QStringList replacedNot = pictureAlone + QStringList{olderLine};
    for (const bool cross : {false, true}) {
        const char* fs = cross ? "cross-device " : "";
        QTest::addRow("%smove over an older file killed with its .trashinfo claimed", fs)
            << StepKind::Move << cross << false << true << false << Prepare::Nothing << Action::File
            << KillAt::InfoClaimed << 1 << replacedNot << moving + pictureBack;
        QTest::addRow("%smove over an older file killed with it linked into the trash", fs)
            << StepKind::Move << cross << false << true << false << Prepare::Nothing << Action::File
            << KillAt::OldInTrash << 1 << replacedNot << moving + pictureBack;
        QTest::addRow("%scopy over an older file killed with its .trashinfo claimed, named temporaries", fs)
            << StepKind::Copy << cross << false << true << true << Prepare::Nothing << Action::File
            << KillAt::InfoClaimed << 1 << replacedNot << copying + pictureBack;
        QTest::addRow("%scopy over an older file killed with the copy named beside it", fs)
            << StepKind::Copy << cross << false << true << false << Prepare::Nothing << Action::File
            << KillAt::CopyNamed << 1 << replacedNot << copying + pictureBack;
    }
    QTest::newRow("cross-device move over an older file killed with the copy named beside it")
        << StepKind::Move << true << false << true << false << Prepare::Nothing << Action::File << KillAt::CopyNamed
        << 1 << replacedNot << moving + pictureBack;
    QTest::newRow("redo over an older file killed with it linked into the trash")
        << StepKind::Move << false << false << true << false << Prepare::FiledAndUndone << Action::Redo
        << KillAt::OldInTrash << 1 << replacedNot
        << QStringLiteral("Pictosort stopped while redoing the move of IMG_0017.JPG to Cats; ") + pictureBack;
    QTest::newRow("capture move over an older picture killed with it linked into the trash")
        << StepKind::Move << false << true << true << false << Prepare::Nothing << Action::File << KillAt::OldInTrash
        << 1 << inPictures3 + QStringList{olderLine} << moving + backInPictures;
    QTest::newRow("capture copy over an older picture killed before its RAW")
        << StepKind::Copy << false << true << true << false << Prepare::Nothing << Action::File << KillAt::BeforeFile
        << 1 << inPictures3 + QStringList{olderLine} << copying + backInPictures;
    QTest::newRow("delete killed with its .trashinfo claimed")
        << StepKind::Delete << false << false << false << false << Prepare::Nothing << Action::File
        << KillAt::InfoClaimed << 1 << pictureAlone
        << QStringLiteral("Pictosort stopped while deleting IMG_0017.JPG; ") + pictureBack;
    QTest::newRow("undo of a copy killed with the copy's .trashinfo claimed")
        << StepKind::Copy << false << false << false << false << Prepare::Filed << Action::Undo << KillAt::InfoClaimed
        << 1 << pictureAlone + captureIn(QStringLiteral("Cats"), false)
        << QStringLiteral("Pictosort stopped while undoing the copy of IMG_0017.JPG to Cats; it has been rolled "
                          "back, and IMG_0017.JPG is in Cats as before.");
}

void TestFilingHistory::stepEndsWholeAfterACrash() {
    QFETCH(StepKind, kind);
    QFETCH(bool, crossDevice);
    QFETCH(bool, capture);
    QFETCH(bool, older);
    QFETCH(bool, namedTemporaries);
    QFETCH(Prepare, prepare);
    QFETCH(Action, action);
    QFETCH(KillAt, killAt);
    QFETCH(int, at);
    QFETCH(QStringList, recovered);
    QFETCH(QString, message);

    Sandbox box(crossDevice);
    if (!box.isValid())
        QSKIP(box.reason().constData());
    for (qsizetype i = 0; i < (capture ? CaptureNames.size() : 1); ++i)
        QVERIFY(writeFile(box.source(CaptureNames[i]), CaptureBytes[i]));
    if (older)
        QVERIFY(writeFile(box.target(), OlderBytes));
    const QList<FileTransfer> transfers = stepTransfers(box, capture);
    if (prepare != Prepare::Nothing) {
        FilingHistory history(box.state());
        QVERIFY(doStep(history, kind, transfers).ok);
        if (prepare == Prepare::FiledAndUndone)
            QVERIFY(history.undo().ok());
    }

    const int status = runInChild([&] {
        FilingHistory history(box.state());
        setUnnamedFilesForTest(!namedTemporaries);
        auto calls = std::make_shared<int>(0);
        const auto nth = [calls, at] { return ++*calls == at; };
        switch (killAt) {
        case KillAt::BeforeFile:
            setHistoryCheckpointForTest([at](HistoryCheckpoint point, int index) {
                if (point == HistoryCheckpoint::BeforeFile && index == at)
                    crash();
            });
            break;
        case KillAt::MoveCheckpoint:
            setMoveCheckpointForTest([nth] {
                if (nth())
                    crash();
            });
            break;
        case KillAt::CopyCheckpoint:
            setCopyCheckpointForTest([nth] {
                if (nth())
                    crash();
            });
            break;
        case KillAt::InfoClaimed:
        case KillAt::OldInTrash:
        case KillAt::CopyNamed: {
            const ReplaceCheckpoint wanted = killAt == KillAt::InfoClaimed  ? ReplaceCheckpoint::InfoClaimed
                                             : killAt == KillAt::OldInTrash ? ReplaceCheckpoint::OldInTrash
                                                                            : ReplaceCheckpoint::CopyNamed;
            setReplaceCheckpointForTest([nth, wanted](ReplaceCheckpoint point) {
                if (point == wanted && nth())
                    crash();
            });
            break;
        }
        }
        bool ok = false;
        if (action == Action::File)
            ok = doStep(history, kind, transfers).ok;
        else
            ok = (action == Action::Undo ? history.undo() : history.redo()).ok();
        ::_exit(ok ? 0 : 1);
    });
    QCOMPARE(status, Crashed);

    // The next start: every file in one place, and nothing the step left on its way.
    setUnnamedFilesForTest(true);
    FilingHistory history(box.state());
    QCOMPARE(box.snapshot(), sorted(recovered));
    QCOMPARE(recoveryMessage(history.takeRecoveries()), message);
    // The history agrees with the disk: undone to the start, every file is back in Pictures (a replaced one in
    // Cats), and the trash holds at most the copies an undo of a Copy sends there.
    QVERIFY(undoAll(history));
    QStringList start;
    for (qsizetype i = 0; i < (capture ? CaptureNames.size() : 1); ++i)
        start.append(line(QStringLiteral("Pictures/") + CaptureNames[i], CaptureBytes[i]));
    if (older)
        start.append(inCats(Picture, OlderBytes));
    QStringList now = box.snapshot();
    now.removeIf([](const QString& entry) { return entry.startsWith(QStringLiteral("trash=")); });
    QCOMPARE(now, sorted(start));
}

void TestFilingHistory::recoveryThatCannotRollBackSaysWhereEachFileIs() {
    Sandbox box;
    for (qsizetype i = 0; i < CaptureNames.size(); ++i)
        QVERIFY(writeFile(box.source(CaptureNames[i]), CaptureBytes[i]));
    const int status = runInChild([&] {
        FilingHistory history(box.state());
        setHistoryCheckpointForTest([](HistoryCheckpoint point, int index) {
            if (point == HistoryCheckpoint::BeforeFile && index == 1)
                crash();
        });
        ::_exit(doStep(history, StepKind::Move, stepTransfers(box, true)).ok ? 0 : 1);
    });
    QCOMPARE(status, Crashed);
    // Before the next start, another picture took the moved one's old name: it cannot go back.
    QVERIFY(writeFile(box.source(), "another picture"));
    FilingHistory history(box.state());
    QCOMPARE(recoveryMessage(history.takeRecoveries()),
             QStringLiteral("Pictosort stopped while moving IMG_0017.JPG to Cats; it could not be finished or rolled "
                            "back for every file: IMG_0017.JPG is in Cats, IMG_0017.CR2 and IMG_0017.XMP are in "
                            "Pictures."));
    QCOMPARE(box.snapshot(),
             sorted({inCats(Picture, PictureBytes), inPictures(Picture, "another picture"),
                     inPictures(CaptureNames[1], CaptureBytes[1]), inPictures(Companion, CompanionBytes)}));
    // The step holds the picture that stayed filed, and its undo is refused while the place is taken.
    const std::optional<FilingStep> step = history.undoStep();
    QVERIFY(step);
    QCOMPARE(step->files.size(), 3);
    QVERIFY(step->files[0].filed);
    QVERIFY(!step->files[1].filed && !step->files[2].filed);
    QCOMPARE(history.undo().status, HistoryStatus::Refused);
}

void TestFilingHistory::killedCaptureEndsWhole() {
    Sandbox box;
    for (qsizetype i = 0; i < CaptureNames.size(); ++i)
        QVERIFY(writeFile(box.source(CaptureNames[i]), CaptureBytes[i]));
    QVERIFY(writeFile(box.target(), OlderBytes));
    const QStringList start = box.snapshot();
    {
        // Killed for real with the picture in Cats over an older one, the RAW and the sidecar not yet moved.
        HeldInstance held(
            box.state(),
            [&](FilingHistory& history) { return doStep(history, StepKind::Move, stepTransfers(box, true)).ok; }, 1);
        QVERIFY(held.waitUntilInside());
        QVERIFY(box.snapshot() != start);
        QVERIFY(held.kill());
    }
    FilingHistory history(box.state());
    QCOMPARE(box.snapshot(), start);
    QCOMPARE(recoveryMessage(history.takeRecoveries()),
             QStringLiteral("Pictosort stopped while moving IMG_0017.JPG to Cats; it has been rolled back, and "
                            "IMG_0017.JPG and 2 files are in Pictures as before."));
    QVERIFY(!history.canUndo());
}

void TestFilingHistory::numberedCaptureEndsWholeAfterACrash_data() {
    QTest::addColumn<bool>("crossDevice");
    QTest::addColumn<int>("killedAt");
    QTest::addColumn<bool>("finished");
    QTest::newRow("killed before its RAW") << false << 1 << false;
    QTest::newRow("killed before its sidecar") << false << 2 << false;
    QTest::newRow("cross-device, killed with its last file in both places") << true << 3 << true;
}

void TestFilingHistory::numberedCaptureEndsWholeAfterACrash() {
    // A capture filed beside an older picture of its name under numbered names (the window's Keep Both), cut
    // short: the recovery finds its files under the names the step gave them.
    QFETCH(bool, crossDevice);
    QFETCH(int, killedAt);
    QFETCH(bool, finished);
    Sandbox box(crossDevice);
    if (!box.isValid())
        QSKIP(box.reason().constData());
    QStringList start, filed;
    QList<FileTransfer> transfers;
    for (qsizetype i = 0; i < CaptureNames.size(); ++i) {
        QVERIFY(writeFile(box.source(CaptureNames[i]), CaptureBytes[i]));
        const QString numbered =
            QString(CaptureNames[i]).replace(QStringLiteral("IMG_0017"), QStringLiteral("IMG_0017 (2)"));
        FileTransfer transfer{box.source(CaptureNames[i]), box.target(numbered)};
        transfer.existing = ExistingFile::Keep;
        transfers.append(transfer);
        start.append(inPictures(CaptureNames[i], CaptureBytes[i]));
        filed.append(inCats(numbered, CaptureBytes[i]));
    }
    QVERIFY(writeFile(box.target(), OlderBytes));
    start.append(inCats(Picture, OlderBytes));
    filed.append(inCats(Picture, OlderBytes));

    const int status = runInChild([&] {
        FilingHistory history(box.state());
        if (crossDevice) {
            auto calls = std::make_shared<int>(0);
            setMoveCheckpointForTest([calls, killedAt] {
                if (++*calls == killedAt)
                    crash();
            });
        } else {
            setHistoryCheckpointForTest([killedAt](HistoryCheckpoint point, int index) {
                if (point == HistoryCheckpoint::BeforeFile && index == killedAt)
                    crash();
            });
        }
        ::_exit(history.move(transfers, QStringLiteral("Cats")).ok ? 0 : 1);
    });
    QCOMPARE(status, Crashed);

    FilingHistory history(box.state());
    QCOMPARE(box.snapshot(), sorted(finished ? filed : start));
    QCOMPARE(recoveryMessage(history.takeRecoveries()),
             finished ? QStringLiteral("Pictosort stopped while moving IMG_0017.JPG to Cats; it has been finished, and "
                                       "IMG_0017.JPG and 2 files are in Cats.")
                      : QStringLiteral("Pictosort stopped while moving IMG_0017.JPG to Cats; it has been rolled back, "
                                       "and IMG_0017.JPG and 2 files are in Pictures as before."));
    // Undone after the restart, every file is back under its own name, and the older picture stays.
    QVERIFY(undoAll(history));
    QCOMPARE(box.snapshot(), sorted(start));
}

void TestFilingHistory::damagedRecordsAreSkipped() {
    Sandbox box;
    QVERIFY(writeFile(box.source(QStringLiteral("a.jpg")), "a"));
    QVERIFY(writeFile(box.source(QStringLiteral("b.jpg")), "b"));
    const QString journal = Sandbox::joinTo(box.state(), QStringLiteral("history.journal"));
    {
        FilingHistory history(box.state());
        QVERIFY(history
                    .move({{box.source(QStringLiteral("a.jpg")), box.target(QStringLiteral("a.jpg"))}},
                          QStringLiteral("Cats"))
                    .ok);
    }
    // Two lines whose bytes were damaged, a record of a newer version (whole, so not damaged), and a record
    // cut short by a crash before it was flushed.
    {
        QFile file(journal);
        QVERIFY(file.open(QIODevice::Append));
        QVERIFY(file.write("{\"r\":\"begin\",\"op\":\"file\",\"id\":7,\"kind\":\"move\"}\t0000\n") > 0);
        QVERIFY(file.write(QByteArray("\0\0\0\0\n", 5)) > 0);
        QVERIFY(file.write(HistoryJournal::frame("{\"r\":\"newer\",\"id\":8}")) > 0);
        QVERIFY(file.write("{\"r\":\"begin\",\"op\":\"file\",\"id\":9,\"ki") > 0);
    }
    {
        FilingHistory history(box.state());
        QCOMPARE(recoveryMessage(history.takeRecoveries()), QString());
        QCOMPARE(journalNotesText(history.takeJournalNotes()),
                 QStringLiteral("2 damaged records of the history were skipped; Undo may not reach the steps they "
                                "held."));
        QCOMPARE(undoText(history.undoStep()), QStringLiteral("Undo Move of a.jpg to Cats"));
        QVERIFY(history
                    .move({{box.source(QStringLiteral("b.jpg")), box.target(QStringLiteral("b.jpg"))}},
                          QStringLiteral("Cats"))
                    .ok);
    }
    // The torn line was cut off, so the next record stands on a line of its own; the damaged ones stay.
    QVERIFY(!readAll(journal).contains("\"ki{"));
    QVERIFY(readAll(journal).contains("\t0000\n"));
    FilingHistory history(box.state());
    QCOMPARE(history.undoSteps().size(), 2);
    QVERIFY(undoAll(history));
    QCOMPARE(box.snapshot(),
             sorted({inPictures(QStringLiteral("a.jpg"), "a"), inPictures(QStringLiteral("b.jpg"), "b")}));
}

void TestFilingHistory::journalIsCompacted_data() {
    QTest::addColumn<int>("maxSteps");
    QTest::addColumn<qint64>("maxBytes");
    QTest::newRow("by steps") << 20 << qint64(4 * 1024 * 1024);
    QTest::newRow("by size") << 10000 << qint64(6 * 1024);
}

void TestFilingHistory::journalIsCompacted() {
    QFETCH(int, maxSteps);
    QFETCH(qint64, maxBytes);
    Sandbox box;
    constexpr int Steps = 60;
    const QString journal = Sandbox::joinTo(box.state(), QStringLiteral("history.journal"));
    FilingHistory history(box.state());
    history.setLimits(maxSteps, maxBytes);
    // Another instance, open all along, reads the compacted journal that replaced the one it opened.
    FilingHistory other(box.state());
    for (int i = 0; i < Steps; ++i) {
        const QString name = QString::asprintf("%02d.jpg", i);
        QVERIFY(writeFile(box.source(name), name.toUtf8()));
        QVERIFY(history.move({{box.source(name), box.target(name)}}, QStringLiteral("Cats")).ok);
        QVERIFY(history.undoSteps().size() <= maxSteps);
        QVERIFY(QFileInfo(journal).size() <= maxBytes);
    }
    QVERIFY(history.undo().ok()); // one in the redo list too
    const int kept = int(history.undoSteps().size());
    QVERIFY(kept > 1);
    QVERIFY(kept < Steps - 1);
    QCOMPARE(undoText(history.undoStep()), QStringLiteral("Undo Move of 58.jpg to Cats"));
    QCOMPARE(other.undoSteps().size(), kept);
    QCOMPARE(redoText(other.redoStep()), QStringLiteral("Redo Move of 59.jpg to Cats"));

    FilingHistory reloaded(box.state());
    QCOMPARE(reloaded.undoSteps().size(), kept);
    QCOMPARE(redoText(reloaded.redoStep()), QStringLiteral("Redo Move of 59.jpg to Cats"));
    QVERIFY(undoAll(reloaded));
    // The newest steps came back; the dropped oldest stay filed.
    const QStringList files = box.snapshot();
    QCOMPARE(files.filter(QStringLiteral("Pictures/")).size(), kept + 1);
    QVERIFY(files.contains(inPictures(QStringLiteral("59.jpg"), "59.jpg")));
    QVERIFY(files.contains(inCats(QStringLiteral("00.jpg"), "00.jpg")));
}

void TestFilingHistory::unwritableJournalKeepsTheSession() {
    Sandbox box;
    QVERIFY(writeFile(box.source(), PictureBytes));
    // A state folder whose parent is a file, which even root cannot make.
    const QString blocker = box.root() + QStringLiteral("/not-a-folder");
    QVERIFY(writeFile(blocker));
    FilingHistory history(blocker + QStringLiteral("/pictosort"));
    QCOMPARE(journalNotesText(history.takeJournalNotes()),
             QStringLiteral("The history is kept for this session only: it cannot be kept in ") + blocker +
                 QStringLiteral("/pictosort (Not a directory)."));
    QVERIFY(fileStep(history, StepKind::Move, box, false).ok);
    QCOMPARE(undoText(history.undoStep()), QStringLiteral("Undo Move of IMG_0017.JPG to Cats"));
    QVERIFY(history.undo().ok());
    QCOMPARE(box.snapshot(), QStringList{inPictures(Picture, PictureBytes)});
}

namespace {

/// What a test plants in the state folder before the history opens it.
enum class Planted {
    JournalLinked,
    JournalHardLinked,
    JournalOfAnotherUser,
    LockLinkedNowhere,
    LockHardLinked,
    FolderOpenToOthers,
    FolderOfAnotherUser,
};

/// A user id that is not the one the test runs as, for a file chown() gives away (tests run as root).
constexpr uid_t OtherUser = 65534;

} // namespace

Q_DECLARE_METATYPE(Planted)

void TestFilingHistory::plantedJournalIsRefused_data() {
    QTest::addColumn<Planted>("planted");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("why");
    QTest::newRow("journal linked to another file") << Planted::JournalLinked << "history.journal"
                                                    << "a symbolic link";
    QTest::newRow("journal sharing another file's inode") << Planted::JournalHardLinked << "history.journal"
                                                          << "shared with another name by a hard link";
    QTest::newRow("journal of another user") << Planted::JournalOfAnotherUser << "history.journal"
                                             << "owned by another user";
    QTest::newRow("lock linked to nowhere") << Planted::LockLinkedNowhere << "history.lock"
                                            << "a symbolic link";
    QTest::newRow("lock sharing another file's inode") << Planted::LockHardLinked << "history.lock"
                                                       << "shared with another name by a hard link";
    QTest::newRow("folder open to others") << Planted::FolderOpenToOthers << ""
                                           << "open to other users";
    QTest::newRow("folder of another user") << Planted::FolderOfAnotherUser << ""
                                            << "owned by another user";
}

void TestFilingHistory::plantedJournalIsRefused() {
    QFETCH(Planted, planted);
    QFETCH(QString, refused);
    QFETCH(QString, why);
    Sandbox box;
    QVERIFY(writeFile(box.source(), PictureBytes));
    const QByteArray state = QFile::encodeName(box.state());
    QVERIFY(::mkdir(state.constData(), 0700) == 0);
    const QString journal = Sandbox::joinTo(box.state(), QStringLiteral("history.journal"));
    const QString lock = Sandbox::joinTo(box.state(), QStringLiteral("history.lock"));
    // Another file of the user's, that looks like a journal, and ends in a line without its end.
    const QString other = Sandbox::joinTo(box.root(), QStringLiteral("notes.txt"));
    const QByteArray otherBytes = HistoryJournal::frame(journalHeader()) + "a line of the user's own\nand its last";
    QVERIFY(writeFile(other, otherBytes));
    const QString nowhere = Sandbox::joinTo(box.root(), QStringLiteral("made-by-a-link"));
    switch (planted) {
    case Planted::JournalLinked:
        QVERIFY(QFile::link(other, journal));
        break;
    case Planted::JournalHardLinked:
        QVERIFY(::link(QFile::encodeName(other).constData(), QFile::encodeName(journal).constData()) == 0);
        break;
    case Planted::JournalOfAnotherUser:
        QVERIFY(writeFile(journal, otherBytes));
        QVERIFY(::chown(QFile::encodeName(journal).constData(), OtherUser, OtherUser) == 0);
        break;
    case Planted::LockLinkedNowhere:
        QVERIFY(QFile::link(nowhere, lock));
        break;
    case Planted::LockHardLinked:
        QVERIFY(::link(QFile::encodeName(other).constData(), QFile::encodeName(lock).constData()) == 0);
        break;
    case Planted::FolderOpenToOthers:
        QVERIFY(::chmod(state.constData(), 0755) == 0);
        break;
    case Planted::FolderOfAnotherUser:
        QVERIFY(::chown(state.constData(), OtherUser, OtherUser) == 0);
        break;
    }
    if (::geteuid() == OtherUser)
        QSKIP("the test runs as the user it gives files to");
    const QStringList before = QDir(box.state()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    {
        FilingHistory history(box.state());
        QVERIFY(fileStep(history, StepKind::Move, box, false).ok);
        QCOMPARE(undoText(history.undoStep()), QStringLiteral("Undo Move of IMG_0017.JPG to Cats"));
        // Said once, whatever the session does after.
        const QList<JournalError> notes = history.takeJournalNotes();
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes.first().code, JournalError::Code::Refused);
        const QString path = refused.isEmpty() ? box.state() : Sandbox::joinTo(box.state(), refused);
        QCOMPARE(journalErrorText(notes.first()), QStringLiteral("The history is kept for this session only: ") + path +
                                                      QStringLiteral(" is ") + why + u'.');
        QVERIFY(history.undo().ok());
        QVERIFY(history.redo().ok());
        QVERIFY(history.takeJournalNotes().isEmpty());
        QCOMPARE(box.snapshot(), QStringList{inCats(Picture, PictureBytes)});
    }
    // Nothing of the user's was cut or written to, nothing was made through a link, and the folder holds what
    // it held.
    QCOMPARE(readAll(other), otherBytes);
    QVERIFY(!QFileInfo::exists(nowhere));
    QStringList after = QDir(box.state()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    if (!before.contains(QStringLiteral("history.lock")))
        after.removeOne(QStringLiteral("history.lock")); // taken before the journal was looked at
    QCOMPARE(after, before);
    if (planted == Planted::JournalOfAnotherUser)
        QCOMPARE(readAll(journal), otherBytes);
}

namespace {
/// The most memory the process has held so far (its peak resident size).
long largestResidentKb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

/// A file's first 4 KB, without reading the rest of a large one.
QByteArray firstBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(4096) : QByteArray();
}
} // namespace

void TestFilingHistory::journalIsSetAside_data() {
    QTest::addColumn<bool>("large");
    QTest::newRow("another program's file") << false;
    QTest::newRow("a journal of 100 MB") << true;
}

void TestFilingHistory::journalIsSetAside() {
    QFETCH(bool, large);
    Sandbox box;
    QVERIFY(writeFile(box.source(QStringLiteral("a.jpg")), "a"));
    QVERIFY(writeFile(box.source(QStringLiteral("b.jpg")), "b"));
    const QString journal = Sandbox::joinTo(box.state(), QStringLiteral("history.journal"));
    {
        FilingHistory history(box.state());
        QVERIFY(history
                    .move({{box.source(QStringLiteral("a.jpg")), box.target(QStringLiteral("a.jpg"))}},
                          QStringLiteral("Cats"))
                    .ok);
    }
    QByteArray planted;
    if (large) {
        // A journal of this program's with its step, grown (sparse, so quickly) past what is read: its end
        // has no line break, which would once have cut it back to its last record.
        QFile file(journal);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(100 * 1024 * 1024));
        file.close();
        planted = firstBytes(journal);
    } else {
        // Another program's file under the name, its last line without its end.
        planted = "settings of another program\nwidth=3\nheight=";
        QVERIFY(QFile::remove(journal));
        QVERIFY(writeFile(journal, planted));
    }
    const qint64 size = QFileInfo(journal).size();
    const long residentBefore = largestResidentKb();
    {
        FilingHistory history(box.state());
        // Not read into memory: the process grew by far less than the journal's size.
        QVERIFY(largestResidentKb() - residentBefore < 32 * 1024);
        // The history starts anew, said once, and the start goes on.
        QVERIFY(history.undoSteps().isEmpty());
        const QList<JournalError> notes = history.takeJournalNotes();
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes.first().code, JournalError::Code::SetAside);
        const QString aside = notes.first().path;
        QVERIFY2(aside.startsWith(journal + QStringLiteral(".set-aside-")), qPrintable(aside));
        QVERIFY(journalErrorText(notes.first())
                    .startsWith(large ? QStringLiteral("The history file was larger than 64 MB; it was set aside as ")
                                      : QStringLiteral("The history file was not one Pictosort wrote; it was set "
                                                       "aside as ")));
        // Set aside whole, never cut.
        QCOMPARE(QFileInfo(aside).size(), size);
        QCOMPARE(firstBytes(aside), planted);
        QVERIFY(history
                    .move({{box.source(QStringLiteral("b.jpg")), box.target(QStringLiteral("b.jpg"))}},
                          QStringLiteral("Cats"))
                    .ok);
        QVERIFY(history.takeJournalNotes().isEmpty());
    }
    QVERIFY(QFileInfo(journal).size() < 4096);
    FilingHistory history(box.state());
    QVERIFY(history.takeJournalNotes().isEmpty());
    QCOMPARE(undoText(history.undoStep()), QStringLiteral("Undo Move of b.jpg to Cats"));
    QVERIFY(undoAll(history));
    QCOMPARE(box.snapshot(), sorted({inCats(QStringLiteral("a.jpg"), "a"), inPictures(QStringLiteral("b.jpg"), "b")}));
}

void TestFilingHistory::journalIsReadInPieces() {
    // A journal of some megabytes, so that records straddle the pieces it is read in, with a line longer than
    // any record in the middle: every step before and after it is read, and that line is the one damaged.
    Sandbox box;
    QVERIFY(::mkdir(QFile::encodeName(box.state()).constData(), 0700) == 0);
    constexpr int Steps = 9000;
    QByteArray journal = HistoryJournal::frame(journalHeader());
    for (int i = 1; i <= Steps; ++i) {
        StepRecord record;
        record.type = StepRecord::Type::State;
        record.step.id = i;
        record.step.target = QStringLiteral("Cats");
        StepFile file;
        file.before = box.source(QString::asprintf("%05d.jpg", i));
        file.after = box.target(QString::asprintf("%05d.jpg", i));
        file.filed = true;
        record.step.files.append(file);
        journal += HistoryJournal::frame(record.toBytes());
        if (i == Steps / 2)
            journal += QByteArray(17 * 1024 * 1024, 'x') + '\n';
    }
    QVERIFY(journal.size() > (17 + 2) * 1024 * 1024); // more than two pieces besides the long line
    QVERIFY(writeFile(Sandbox::joinTo(box.state(), QStringLiteral("history.journal")), journal));
    journal.clear();
    FilingHistory history(box.state());
    const QList<FilingStep> steps = history.undoSteps();
    QCOMPARE(steps.size(), Steps);
    for (int i = 0; i < Steps; ++i)
        QCOMPARE(steps[i].id, qint64(i + 1));
    QCOMPARE(undoText(history.undoStep()), QString::asprintf("Undo Move of %05d.jpg to Cats", Steps));
    QCOMPARE(journalNotesText(history.takeJournalNotes()),
             QStringLiteral("1 damaged record of the history was skipped; Undo may not reach the step it held."));
}

void TestFilingHistory::fullStateDiskIsSaidOnce() {
    Sandbox box;
    ScratchFileSystem disk(1024 * 1024);
    if (!disk.isMounted())
        QSKIP(disk.reason().constData());
    const QString state = Sandbox::joinTo(disk.path(), QStringLiteral("pictosort"));
    FilingHistory history(state);
    QVERIFY(history.takeJournalNotes().isEmpty());
    // The rest of the disk taken by another file.
    {
        QFile filler(Sandbox::joinTo(disk.path(), QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(64 * 1024, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    // The journal's last block may hold a few records still; the first that does not fit is said.
    constexpr int Steps = 40;
    QList<JournalError> notes;
    int saidAt = -1;
    for (int i = 0; i < Steps; ++i) {
        const QString name = QString::asprintf("%02d.jpg", i);
        QVERIFY(writeFile(box.source(name), name.toUtf8()));
        QVERIFY(history.move({{box.source(name), box.target(name)}}, QStringLiteral("Cats")).ok);
        notes += history.takeJournalNotes();
        if (saidAt < 0 && !notes.isEmpty())
            saidAt = i;
    }
    QVERIFY2(saidAt >= 0 && saidAt < Steps - 5, "the full disk was not said in time");
    QCOMPARE(notes.size(), 1);
    QCOMPARE(notes.first().code, JournalError::Code::CannotWrite);
    QCOMPARE(
        journalErrorText(notes.first()),
        QStringLiteral("The history cannot be written to ") +
            Sandbox::joinTo(state, QStringLiteral("history.journal")) +
            QStringLiteral(": No space left on device. Undo after a restart will not reach the steps from now on."));
    // Within the session every step is still undone.
    QCOMPARE(history.undoSteps().size(), Steps);
    QVERIFY(undoAll(history));
    QCOMPARE(box.snapshot().filter(QStringLiteral("Pictures/")).size(), Steps);
}

void TestFilingHistory::stateFolderFollowsXdg() {
    {
        EnvironmentOverride state("XDG_STATE_HOME", "/somewhere/state");
        QCOMPARE(FilingHistory::defaultFolder(), QStringLiteral("/somewhere/state/pictosort"));
    }
    EnvironmentOverride home("HOME", "/home/someone");
    for (const QByteArray& unusable : {QByteArray(), QByteArray("relative/state")}) {
        EnvironmentOverride state("XDG_STATE_HOME", unusable);
        QCOMPARE(FilingHistory::defaultFolder(), QStringLiteral("/home/someone/.local/state/pictosort"));
    }
}

void TestFilingHistory::journalOverheadOnAMove() {
    // Not a test of speed (nothing is asserted): the cost of the journal on a Move, printed for the record,
    // as the median of interleaved pairs.
    Sandbox box;
    FilingHistory history(box.state());
    constexpr int Pairs = 60;
    QList<double> ratios;
    QList<qint64> plain, journaled;
    for (int i = 0; i < Pairs; ++i) {
        const QString name = QString::asprintf("%03d.jpg", i);
        QVERIFY(writeFile(box.source(name), PictureBytes));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(moveFile(box.source(name), box.target(name)).ok());
        const qint64 without = timer.nsecsElapsed();
        QVERIFY(moveFile(box.target(name), box.source(name)).ok());
        timer.restart();
        QVERIFY(history.move({{box.source(name), box.target(name)}}, QStringLiteral("Cats")).ok);
        const qint64 with = timer.nsecsElapsed();
        plain.append(without);
        journaled.append(with);
        ratios.append(double(with) / double(qMax<qint64>(without, 1)));
    }
    std::sort(ratios.begin(), ratios.end());
    std::sort(plain.begin(), plain.end());
    std::sort(journaled.begin(), journaled.end());
    qInfo("undo_journal_overhead: a Move takes %lld us alone and %lld us with the journal (medians of %d "
          "interleaved pairs, ratio_median %.2f)",
          plain[Pairs / 2] / 1000, journaled[Pairs / 2] / 1000, Pairs, ratios[Pairs / 2]);
}

QTEST_GUILESS_MAIN(TestFilingHistory)
#include "tst_filing_history.moc"
