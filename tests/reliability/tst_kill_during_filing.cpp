// SIGKILL at random moments while large pictures are copied and moved to another file system (a small ext4
// on a loop device where one can be mounted, else a tmpfs), through the program's own copy and move in a
// process of their own (file_op_probe). After every kill the disk must show each picture exactly once where
// it may be (the source, the destination, or the trash with a .trashinfo that names it), byte for byte, and
// nothing else of ours: no temporary copy, no stray .trashinfo.
//
// The moments are drawn from a seeded generator (PICTOSORT_KILL_SEED sets another seed, to repeat a run);
// where they fall in the operation still depends on the machine's speed, so every state the check meets is
// one the program may leave. The rounds go on until 50 of them killed an operation part-way, however slow or
// busy the machine: the span the moments are drawn from follows what the rounds find, shorter after an
// operation that ended before its kill, a little longer after a kill.

#include "fs_state.h"
#include "sandbox.h"
#include "traced_run.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <csignal>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr qsizetype PictureSize = 24 * 1024 * 1024;
constexpr int KillsWanted = 50;
/// Only a guard against a machine where no kill ever lands part-way; about seven rounds in ten end in a kill.
constexpr int MaxRounds = KillsWanted * 10;
const QByteArray PictureName = "IMG_0001.JPG";

enum class Scene { Fresh, ReplaceOther, ReplaceSame };

/// A file system of its own for the target folders, mounted below the sandbox.
struct TargetVolume {
    QByteArray top; ///< relative to the sandbox root
    QString kind;   ///< "ext4", "tmpfs", or "" when none could be mounted
    QString why;    ///< why not, when kind is empty
};

bool run(const QString& program, const QStringList& args, QString* output = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(p.readAll()).trimmed();
    return ok;
}

/// A small ext4 on a loop device, or else a tmpfs: mkfs and a loop mount need root of the system itself.
TargetVolume mountTargetVolume(Sandbox& box, const QTemporaryDir& imageFolder) {
    TargetVolume volume;
    volume.top = "volume";
    if (!box.makeFolder(volume.top)) {
        volume.why = QStringLiteral("cannot make the mount point");
        return volume;
    }
    QString output;
    // The image lies outside the sandbox, whose every file the check compares before and after.
    const QString image = imageFolder.filePath(QStringLiteral("volume.img"));
    if (runningAsRoot()) {
        QFile f(image);
        if (f.open(QIODevice::WriteOnly) && f.resize(192 * 1024 * 1024)) {
            f.close();
            if (run(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), image}, &output) &&
                run(QStringLiteral("mount"),
                    {QStringLiteral("-o"), QStringLiteral("loop"), image, QFile::decodeName(box.path(volume.top))},
                    &output)) {
                volume.kind = QStringLiteral("ext4");
                return volume;
            }
        }
        volume.why = QStringLiteral("no loop-mounted ext4 (%1); ").arg(output);
    }
    QString why;
    if (box.mountTmpfs(volume.top, 192 * 1024, &why)) {
        volume.kind = QStringLiteral("tmpfs");
        return volume;
    }
    volume.why += why;
    return volume;
}

void unmountExt4(Sandbox& box, const TargetVolume& volume) {
    if (volume.kind == QLatin1String("ext4"))
        run(QStringLiteral("umount"), {QFile::decodeName(box.path(volume.top))});
}

/// Removes everything below `folder` but the folder itself (lost+found of an ext4 stays).
void emptyFolder(const QString& folder) {
    QDir dir(folder);
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (entry.fileName() == QLatin1String("lost+found"))
            continue;
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

QByteArray readFile(const QByteArray& path) {
    QFile f(QFile::decodeName(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// What one round found, for the summary.
struct Tally {
    int kills = 0;
    int finished = 0;
    int placed = 0;         ///< killed with the copy already in place
    int bothPlaces = 0;     ///< a Move killed after its copy was safe and before the source went
    int oldLinkedTwice = 0; ///< the old file under its name and already linked into the trash
    int namedLeftover = 0;  ///< a complete copy under its hidden name, the rename not yet made
    int namedRounds = 0;    ///< rounds with named temporaries, as on a file system without O_TMPFILE
    int orphanInfo = 0;     ///< a .trashinfo linked, its file not yet
};

} // namespace

class TestKillDuringFiling : public QObject {
    Q_OBJECT
private slots:
    void killedAtRandomMoments();
};

void TestKillDuringFiling::killedAtRandomMoments() {
    QVERIFY2(QFile::exists(probePath()), qPrintable(probePath()));
    Sandbox box;
    QVERIFY(box.isValid());
    QTemporaryDir imageFolder;
    QVERIFY(imageFolder.isValid());
    const TargetVolume volume = mountTargetVolume(box, imageFolder);
    if (volume.kind.isEmpty())
        QSKIP(qPrintable(QStringLiteral("no second file system for the target folder: ") + volume.why));
    const auto unmount = qScopeGuard([&] { unmountExt4(box, volume); });

    const quint32 seed = qEnvironmentVariableIsSet("PICTOSORT_KILL_SEED")
                             ? quint32(qEnvironmentVariableIntValue("PICTOSORT_KILL_SEED"))
                             : 20260114u;
    qInfo("target file system: %s, seed %u", qPrintable(volume.kind), seed);
    QRandomGenerator random(seed);

    QVERIFY(box.makeFolder("pictures"));
    const QByteArray targetFolder = volume.top + "/target";
    const QByteArray source = "pictures/" + PictureName;
    const QByteArray destination = targetFolder + '/' + PictureName;
    const QByteArray trash = volume.top + "/.Trash-" + QByteArray::number(::getuid());
    const QByteArray onVolume = volume.top + '/';
    const QByteArray trashFiles = trash + "/files/";
    const QByteArray trashInfos = trash + "/info/";
    const QByteArray hiddenCopy = targetFolder + "/.pictosort-";
    const QByteArray picture = pictureBytes(1, PictureSize);
    const QByteArray older = pictureBytes(2, 3 * 1024 * 1024);
    const QProcessEnvironment environment = box.environment();

    const auto layOut = [&](Scene scene) {
        emptyFolder(QFile::decodeName(box.path(volume.top)));
        return box.makeFolder(targetFolder) && box.writeFile(source, picture) &&
               (scene != Scene::ReplaceOther || box.writeFile(destination, older, 0604)) &&
               (scene != Scene::ReplaceSame || box.writeFile(destination, picture));
    };
    const auto startProbe = [&](QProcess& p, bool move, bool named) {
        p.setProcessEnvironment(environment);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{QStringLiteral("--announce")};
        if (named)
            args << QStringLiteral("--named-temporaries");
        args << (move ? QStringLiteral("move") : QStringLiteral("copy")) << QFile::decodeName(box.path(source))
             << QFile::decodeName(box.path(destination));
        p.start(probePath(), args);
        // The moment counts from the start of the operation, not from the loading of the program.
        return p.waitForStarted(30000) && p.waitForReadyRead(30000) && p.readLine().trimmed() == "started";
    };

    // How long one operation takes here, to spread the moments over it.
    qint64 longestUs = 0;
    for (const bool move : {false, true}) {
        QVERIFY(layOut(Scene::ReplaceOther));
        QProcess p;
        QVERIFY(startProbe(p, move, false));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(p.waitForFinished(60000));
        longestUs = std::max(longestUs, clock.nsecsElapsed() / 1000);
        QCOMPARE(p.exitCode(), 0);
    }
    qInfo("an operation takes up to %lld ms", longestUs / 1000);

    Tally tally;
    // The first measure may be that of a moment when the machine was busier (or its caches colder) than in the
    // rounds, or less busy: the span moves toward what the rounds find. Shortened by a fifth after each
    // operation that ended first and lengthened by a tenth after each kill, it settles where about seven
    // rounds in ten kill, with the moments spread over the whole operation and a little past it.
    double spanUs = double(std::max<qint64>(longestUs, 1));
    for (int round = 0; tally.kills < KillsWanted; ++round) {
        QVERIFY2(round < MaxRounds, qPrintable(QStringLiteral("only %1 of %2 operations were killed part-way, the "
                                                              "last moments drawn from the first %3 us")
                                                   .arg(tally.kills)
                                                   .arg(round)
                                                   .arg(qint64(spanUs))));
        const bool move = random.bounded(2) == 1;
        const Scene scene = Scene(random.bounded(3));
        const qint64 delayUs = qint64(random.bounded(quint32(spanUs) + 1));
        // One round in five as on a file system without O_TMPFILE: a kill may leave the hidden temporary
        // then, and the next filing into the folder must clear it away once it is old.
        const bool named = random.bounded(5) == 0;
        tally.namedRounds += named;
        const QString caseName = QStringLiteral("round %1: %2 %3, killed after %4 us")
                                     .arg(round)
                                     .arg(move ? QStringLiteral("move") : QStringLiteral("copy"))
                                     .arg(scene == Scene::Fresh          ? QStringLiteral("into a free name")
                                          : scene == Scene::ReplaceOther ? QStringLiteral("over an older picture")
                                                                         : QStringLiteral("over the same picture"))
                                     .arg(delayUs) +
                                 (named ? QStringLiteral(", named temporaries") : QString());
        QVERIFY2(layOut(scene), qPrintable(caseName));
        const FolderState before = snapshot(box.root());
        QProcess p;
        QVERIFY2(startProbe(p, move, named), qPrintable(caseName));
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        const bool killed = p.state() == QProcess::Running && ::kill(pid_t(p.processId()), SIGKILL) == 0;
        QVERIFY2(p.waitForFinished(60000), qPrintable(caseName));
        // Only a process that died of the signal counts as killed: one that ended just before it did not.
        const bool died = killed && p.exitStatus() == QProcess::CrashExit;
        died ? ++tally.kills : ++tally.finished;
        spanUs = died ? spanUs * 1.1 : std::max(spanUs * 0.8, 1.0);
        const FolderState after = snapshot(box.root());
        const QString context = caseName + QStringLiteral("\n  changes:\n") + describeChanges(before, after);

        // The general check: nothing lost or damaged, no false success, no bystander touched.
        FileOperation op;
        op.kind = move ? FileOperation::Move : FileOperation::Copy;
        op.source = source;
        op.destination = destination;
        op.crashed = died;
        op.reportedOk = !died && p.exitCode() == 0;
        const QStringList faults = checkFileOperation(before, after, op, box.root());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; ")) + QStringLiteral("\n  ") + context));

        // Each picture exactly once, byte for byte.
        const EntryFacts atSource = after.value(source);
        const EntryFacts atDestination = after.value(destination);
        const EntryFacts original = before.value(source);
        const EntryFacts old = before.value(destination);
        const bool newAtDestination = atDestination.sameFile(original);
        const bool newAtSource = atSource.sameFile(original);
        if (newAtDestination)
            QVERIFY2(readFile(box.path(destination)) == picture, qPrintable(context));
        if (move && newAtSource && newAtDestination && scene != Scene::ReplaceSame) {
            // The copy must be safe on the disk before the source goes: killed between the two, the picture
            // is whole at both ends. A move that ended may not leave it so.
            QVERIFY2(died, qPrintable(QStringLiteral("a finished move left its source\n  ") + context));
            ++tally.bothPlaces;
        }
        if (died && newAtDestination && scene != Scene::ReplaceSame)
            ++tally.placed;
        if (!move)
            QVERIFY2(newAtSource, qPrintable(QStringLiteral("a copy touched its source\n  ") + context));
        QVERIFY2(newAtSource || newAtDestination, qPrintable(QStringLiteral("the picture is lost\n  ") + context));

        // Everything new below the target volume: the destination, the trash's folders, the old picture in the
        // trash with its .trashinfo; a killed process may leave only the states of its last few microseconds.
        QByteArray oldInTrash;
        QList<QByteArray> infos;
        for (auto it = after.begin(); it != after.end(); ++it) {
            const QByteArray& key = it.key();
            if (before.contains(key) || key == destination || !key.startsWith(onVolume))
                continue;
            if (key == trash || key == trash + "/files" || key == trash + "/info")
                continue;
            if (key.startsWith(trashFiles)) {
                QVERIFY2(scene == Scene::ReplaceOther && it->sameFile(old),
                         qPrintable(QStringLiteral("something else in the trash: ") + QString::fromUtf8(key) +
                                    QStringLiteral("\n  ") + context));
                QVERIFY2(oldInTrash.isEmpty(), qPrintable(QStringLiteral("trashed twice\n  ") + context));
                oldInTrash = key;
                continue;
            }
            if (key.startsWith(trashInfos) && key.endsWith(".trashinfo")) {
                infos << key;
                continue;
            }
            if (key.startsWith(hiddenCopy) && died && named)
                continue;
            if (key.startsWith(hiddenCopy) && died && scene != Scene::Fresh && it->sameFile(original) &&
                atDestination.sameFile(old)) {
                ++tally.namedLeftover;
                continue;
            }
            QVERIFY2(false, qPrintable(QStringLiteral("left behind: ") + QString::fromUtf8(key) +
                                       QStringLiteral("\n  ") + context));
        }
        if (scene == Scene::ReplaceOther) {
            const bool oldAtDestination = atDestination.sameFile(old);
            QVERIFY2(oldAtDestination || newAtDestination,
                     qPrintable(QStringLiteral("nothing under the name\n  ") + context));
            QVERIFY2(oldAtDestination || !oldInTrash.isEmpty(),
                     qPrintable(QStringLiteral("the older picture is lost\n  ") + context));
            if (!oldInTrash.isEmpty()) {
                QVERIFY2(readFile(box.path(oldInTrash)) == older, qPrintable(context));
                const QByteArray info =
                    trash + "/info/" + oldInTrash.mid(oldInTrash.lastIndexOf('/') + 1) + ".trashinfo";
                QVERIFY2(infos.contains(info), qPrintable(QStringLiteral("no .trashinfo\n  ") + context));
                QCOMPARE(trashInfoPath(readFile(box.path(info))),
                         targetFolder.mid(volume.top.size() + 1) + '/' + PictureName);
                infos.removeOne(info);
                if (oldAtDestination) {
                    // Linked into the trash, not yet replaced: one file under two names, not two pictures.
                    QVERIFY2(after.value(oldInTrash).inode == atDestination.inode, qPrintable(context));
                    ++tally.oldLinkedTwice;
                }
            }
        }
        for (const QByteArray& info : std::as_const(infos)) {
            // The .trashinfo is claimed a moment before its file goes; killed in that moment, it stays alone,
            // until the next trashing of that name finds it a day old and uses its name again.
            QVERIFY2(died && scene == Scene::ReplaceOther && atDestination.sameFile(old) && oldInTrash.isEmpty(),
                     qPrintable(QStringLiteral("a .trashinfo without its file: ") + QString::fromUtf8(info) +
                                QStringLiteral("\n  ") + context));
            ++tally.orphanInfo;
            RunOptions options;
            options.trace = false;
            options.environment = environment;
            const ProbeRun next = runProbe({"--clock-ahead", "172800", "trash", box.path(destination)}, options);
            QVERIFY2(next.reportedOk(), qPrintable(next.describe()));
            QVERIFY2(readFile(box.path(info)).contains("DeletionDate="), qPrintable(context));
            QVERIFY2(readFile(box.path(trashFiles + info.mid(trashInfos.size()).chopped(10))) == older,
                     qPrintable(QStringLiteral("the name of the stray .trashinfo was not used again\n  ") + context));
        }
        // A hidden copy left by a kill goes at the next filing into the folder once it is a day old.
        if (died) {
            bool hasLeftover = false;
            for (auto it = after.begin(); it != after.end(); ++it)
                hasLeftover |= it.key().startsWith(hiddenCopy);
            if (hasLeftover) {
                QVERIFY(box.writeFile("pictures/next.jpg", pictureBytes(3, 1000)));
                RunOptions options;
                options.trace = false;
                options.environment = environment;
                const ProbeRun next = runProbe({"--clock-ahead", "172800", "copy", box.path("pictures/next.jpg"),
                                                box.path(targetFolder + "/next.jpg")},
                                               options);
                QVERIFY2(next.reportedOk(), qPrintable(next.describe()));
                const QStringList left = QDir(QFile::decodeName(box.path(targetFolder)))
                                             .entryList({QStringLiteral(".pictosort-*")}, QDir::Files | QDir::Hidden);
                QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("the next filing left ") + left.join(u' ')));
            }
        }
    }
    qInfo("moments drawn at the end from the first %lld us; %d rounds with named temporaries; %d kills (%d with the "
          "copy in place), %d operations that ended first; "
          "after the kills: %d moves in both "
          "places (copied, the "
          "source not yet deleted), %d old pictures linked into the trash and still under their name, %d hidden "
          "copies not yet renamed, %d .trashinfo files without their file",
          qint64(spanUs), tally.namedRounds, tally.kills, tally.placed, tally.finished, tally.bothPlaces,
          tally.oldLinkedTwice, tally.namedLeftover, tally.orphanInfo);
}

int main(int argc, char** argv) {
    // Unprivileged, the target volume is a tmpfs in a user and mount namespace of the test's own.
    enterMountNamespaceUnlessRoot(argv);
    QCoreApplication app(argc, argv);
    TestKillDuringFiling test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_kill_during_filing.moc"
