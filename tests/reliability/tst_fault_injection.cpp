// The program's copy, move, trash and targets-file save under the faults a real disk makes. Each operation
// runs in a process of its own (file_op_probe, which calls the same functions the window does) under strace:
// a first run records the system calls it makes, then each row makes one of them fail (ENOSPC, EIO, EXDEV,
// EACCES, ...) or kills the process at it, and the test, a second process, checks the disk afterwards: every
// picture whole where the operation allows it, never neither source nor complete destination, no temporary
// left, no bystander touched, and no success reported for an operation that did not happen. Real faults
// follow: a full tmpfs, a file-size limit, an immutable folder, and a folder the user may not write.

#include "fs_state.h"
#include "registry/target_table.h"
#include "registry/targets_file.h"
#include "sandbox.h"
#include "traced_run.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <csignal>
#include <sys/stat.h>

namespace {

// Five writes of the copy's 256 KiB buffer, so the first, a middle and the last write are different calls.
constexpr qsizetype PictureSize = 1024 * 1024 + 4321;
const QByteArray PictureName = "IMG_0001.JPG";

enum class Layout {
    SameFs,      ///< source and target folder on one file system: a move is a rename
    CrossFs,     ///< the source on a tmpfs of its own: a move copies, flushes, then deletes
    ForcedCross, ///< one file system, the move's rename answered with EXDEV: the copying path there
};
enum class Scene {
    Fresh,        ///< nothing of that name in the target folder
    ReplaceOther, ///< an older file with other content there: it goes to the trash
    ReplaceSame,  ///< a file with the same content there: simply replaced
};
enum class Expect { Fail, Either, Succeed, Crash };

const char* kindName(FileOperation::Kind kind) {
    return kind == FileOperation::Copy ? "copy" : kind == FileOperation::Move ? "move" : "trash";
}
const char* layoutName(Layout layout) {
    return layout == Layout::SameFs ? "same fs" : layout == Layout::CrossFs ? "cross fs" : "forced cross fs";
}
const char* sceneName(Scene scene) {
    return scene == Scene::Fresh ? "fresh" : scene == Scene::ReplaceOther ? "over other" : "over same";
}

const QStringList Writes = {QStringLiteral("write"), QStringLiteral("pwrite64"), QStringLiteral("writev"),
                            QStringLiteral("pwritev"), QStringLiteral("pwritev2")};
const QStringList Syncs = {QStringLiteral("fsync"), QStringLiteral("fdatasync")};
const QStringList Renames = {QStringLiteral("rename"), QStringLiteral("renameat"), QStringLiteral("renameat2")};
const QStringList Unlinks = {QStringLiteral("unlink"), QStringLiteral("unlinkat")};
const QStringList Links = {QStringLiteral("link"), QStringLiteral("linkat")};
const QStringList Opens = {QStringLiteral("open"), QStringLiteral("openat")};
const QStringList Mkdirs = {QStringLiteral("mkdir"), QStringLiteral("mkdirat")};

/// The absolute paths of one case, for choosing calls.
struct CasePaths {
    QByteArray root, source, destination, sourceFolder, destinationFolder;
};

QByteArray folderOf(const QByteArray& path) {
    return path.left(path.lastIndexOf('/'));
}

bool inTrash(const Syscall& call) {
    for (const QByteArray& p : call.paths)
        if (p.contains("/Trash/") || p.endsWith("/Trash") || p.contains("/.Trash-"))
            return true;
    return false;
}

enum class Target {
    Any,
    CopyData,        ///< the copy in the target folder: an unnamed file, or a hidden temporary
    CreateTemporary, ///< creating that file
    HiddenName,      ///< the link that gives the unnamed copy a hidden name, to be renamed over an old file
    TrashInfo,       ///< the .trashinfo and the trash folders
    ToDestination,   ///< a rename whose new name is the destination
    IntoTrash,       ///< a rename into the trash
    TargetFolder,    ///< the target folder itself (its sync)
    SourceFolder,    ///< the source's folder itself (its sync after the deletion)
    Source,          ///< the source's own name (its deletion)
};

bool matches(Target target, const Syscall& call, const CasePaths& p) {
    // Only the operation's own calls count, not the loading of libraries or the probe's report.
    if (!call.touches(p.root))
        return false;
    const QByteArray temporary = p.destinationFolder + "/.pictosort-";
    // strace -y shows an unnamed (O_TMPFILE) file as "FOLDER/#INODE".
    const QByteArray unnamed = p.destinationFolder + "/#";
    switch (target) {
    case Target::Any:
        return true;
    case Target::CopyData:
        return !call.paths.isEmpty() &&
               (call.paths.first().startsWith(temporary) || call.paths.first().startsWith(unnamed));
    case Target::CreateTemporary:
        return call.result != "?" && call.paths.size() >= 2 &&
               (call.paths[1].startsWith(temporary) ||
                (call.paths[1] == p.destinationFolder && call.result.contains(unnamed)));
    case Target::HiddenName:
        return !call.paths.isEmpty() && call.paths.last().startsWith(temporary);
    case Target::TrashInfo:
        return inTrash(call);
    case Target::ToDestination:
        return !call.paths.isEmpty() && call.paths.last() == p.destination;
    case Target::IntoTrash:
        return !call.paths.isEmpty() && inTrash(call) && call.paths.last().contains("/files/");
    case Target::TargetFolder:
        return call.paths.size() == 1 && call.paths.first() == p.destinationFolder;
    case Target::SourceFolder:
        return call.paths.size() == 1 && call.paths.first() == p.sourceFolder;
    case Target::Source:
        return call.paths.contains(p.source);
    }
    return false;
}

struct FaultRow {
    const char* name;
    QStringList syscalls;
    Target target;
    Occurrence which;
    const char* action;
    Expect expect;
};

/// Errors at every step a copy, a move or a trash takes. A fault whose call the operation does not make in
/// a case is not a row of that case.
QList<FaultRow> errorFaults() {
    return {
        {"write ENOSPC at the first write of the copy", Writes, Target::CopyData, Occurrence::First, "error=ENOSPC",
         Expect::Fail},
        {"write ENOSPC at a middle write of the copy", Writes, Target::CopyData, Occurrence::Middle, "error=ENOSPC",
         Expect::Fail},
        {"write ENOSPC at the last write of the copy", Writes, Target::CopyData, Occurrence::Last, "error=ENOSPC",
         Expect::Fail},
        {"write ENOSPC at every write", Writes, Target::Any, Occurrence::All, "error=ENOSPC", Expect::Fail},
        {"write ENOSPC writing the .trashinfo", Writes, Target::TrashInfo, Occurrence::First, "error=ENOSPC",
         Expect::Fail},
        {"openat ENOSPC creating the temporary", Opens, Target::CreateTemporary, Occurrence::First, "error=ENOSPC",
         Expect::Fail},
        {"openat EACCES creating the .trashinfo", Opens, Target::TrashInfo, Occurrence::Last, "error=EACCES",
         Expect::Fail},
        {"mkdir EACCES making the trash", Mkdirs, Target::TrashInfo, Occurrence::First, "error=EACCES", Expect::Fail},
        {"ftruncate EIO setting the copy's length",
         {QStringLiteral("ftruncate")},
         Target::CopyData,
         Occurrence::First,
         "error=EIO",
         Expect::Fail},
        {"fchmod EPERM keeping the mode",
         {QStringLiteral("fchmod")},
         Target::CopyData,
         Occurrence::First,
         "error=EPERM",
         Expect::Fail},
        {"utimensat EPERM keeping the modification time",
         {QStringLiteral("utimensat")},
         Target::CopyData,
         Occurrence::First,
         "error=EPERM",
         Expect::Fail},
        {"fsync EIO flushing the copy", Syncs, Target::CopyData, Occurrence::First, "error=EIO", Expect::Fail},
        {"fsync EIO flushing the .trashinfo", Syncs, Target::TrashInfo, Occurrence::First, "error=EIO", Expect::Fail},
        {"fsync EIO flushing the target folder", Syncs, Target::TargetFolder, Occurrence::First, "error=EIO",
         Expect::Fail},
        // After the deletion the move has happened; a failed flush of the source's folder cannot undo it.
        {"fsync EIO flushing the source folder", Syncs, Target::SourceFolder, Occurrence::First, "error=EIO",
         Expect::Either},
        {"fsync and fdatasync EIO everywhere", Syncs, Target::Any, Occurrence::All, "error=EIO", Expect::Fail},
        {"rename EXDEV at the first rename", Renames, Target::Any, Occurrence::First, "error=EXDEV", Expect::Either},
        // A copy into a free name takes it with a link, not a rename: that may still succeed.
        {"rename EXDEV at every rename", Renames, Target::Any, Occurrence::All, "error=EXDEV", Expect::Either},
        {"rename EIO at the first rename", Renames, Target::Any, Occurrence::First, "error=EIO", Expect::Fail},
        {"rename EIO at the rename into the trash", Renames, Target::IntoTrash, Occurrence::First, "error=EIO",
         Expect::Fail},
        {"rename EIO at the rename to the destination", Renames, Target::ToDestination, Occurrence::Last, "error=EIO",
         Expect::Fail},
        {"rename EIO at the last rename", Renames, Target::Any, Occurrence::Last, "error=EIO", Expect::Fail},
        {"link EIO at the link to the destination", Links, Target::ToDestination, Occurrence::Last, "error=EIO",
         Expect::Fail},
        // Another program's file took the free name between the look and the link: it is not overwritten.
        {"link EEXIST at the link to the destination", Links, Target::ToDestination, Occurrence::Last, "error=EEXIST",
         Expect::Fail},
        {"link EIO giving the copy its hidden name", Links, Target::HiddenName, Occurrence::First, "error=EIO",
         Expect::Fail},
        {"link EIO at the link into the trash", Links, Target::IntoTrash, Occurrence::First, "error=EIO", Expect::Fail},
        // A file system without hard links (FAT) or a file the user may not link: renamed into the trash.
        {"link EPERM at the link into the trash", Links, Target::IntoTrash, Occurrence::First, "error=EPERM",
         Expect::Either},
        {"link EIO at the link of the .trashinfo", Links, Target::TrashInfo, Occurrence::First, "error=EIO",
         Expect::Fail},
        {"unlink EACCES deleting the source", Unlinks, Target::Source, Occurrence::First, "error=EACCES", Expect::Fail},
        {"unlink EACCES at every unlink", Unlinks, Target::Any, Occurrence::All, "error=EACCES", Expect::Fail},
    };
}

/// A crash at each step: the process is killed on entry to the call, so the call itself never happens.
QList<FaultRow> crashFaults() {
    return {
        {"killed at the first write of the copy", Writes, Target::CopyData, Occurrence::First, "signal=KILL",
         Expect::Crash},
        {"killed during the copy", Writes, Target::CopyData, Occurrence::Middle, "signal=KILL", Expect::Crash},
        {"killed at the copy's flush", Syncs, Target::CopyData, Occurrence::First, "signal=KILL", Expect::Crash},
        {"killed writing the .trashinfo", Writes, Target::TrashInfo, Occurrence::First, "signal=KILL", Expect::Crash},
        {"killed before the rename into the trash", Renames, Target::IntoTrash, Occurrence::First, "signal=KILL",
         Expect::Crash},
        {"killed before the rename to the destination", Renames, Target::ToDestination, Occurrence::Last, "signal=KILL",
         Expect::Crash},
        {"killed before the link to the destination", Links, Target::ToDestination, Occurrence::Last, "signal=KILL",
         Expect::Crash},
        {"killed giving the copy its hidden name", Links, Target::HiddenName, Occurrence::First, "signal=KILL",
         Expect::Crash},
        {"killed before the link into the trash", Links, Target::IntoTrash, Occurrence::First, "signal=KILL",
         Expect::Crash},
        {"killed before the link of the .trashinfo", Links, Target::TrashInfo, Occurrence::First, "signal=KILL",
         Expect::Crash},
        {"killed after the rename, at the target folder's flush", Syncs, Target::TargetFolder, Occurrence::First,
         "signal=KILL", Expect::Crash},
        {"killed after the rename, before the source's deletion", Unlinks, Target::Source, Occurrence::First,
         "signal=KILL", Expect::Crash},
        {"killed after the source's deletion", Syncs, Target::SourceFolder, Occurrence::First, "signal=KILL",
         Expect::Crash},
    };
}

/// Rows that must exist: if the operation stops making one of these calls, the row fails instead of
/// quietly disappearing from the table.
const QStringList RequiredRows = {
    QStringLiteral("copy, same fs, fresh: write ENOSPC at the first write of the copy"),
    QStringLiteral("copy, same fs, fresh: write ENOSPC at a middle write of the copy"),
    QStringLiteral("copy, same fs, fresh: write ENOSPC at the last write of the copy"),
    QStringLiteral("copy, same fs, fresh: fsync EIO flushing the copy"),
    QStringLiteral("copy, same fs, over other: rename EIO at the rename to the destination"),
    QStringLiteral("copy, same fs, over other: killed before the rename to the destination"),
    QStringLiteral("move, same fs, fresh: rename EXDEV at the first rename"),
    QStringLiteral("move, same fs, fresh: killed before the rename to the destination"),
    QStringLiteral("move, forced cross fs, fresh: write ENOSPC at a middle write of the copy"),
    QStringLiteral("move, forced cross fs, fresh: unlink EACCES deleting the source"),
    QStringLiteral("move, cross fs, fresh: write ENOSPC at the last write of the copy"),
    QStringLiteral("move, cross fs, fresh: fsync EIO flushing the copy"),
    QStringLiteral("move, cross fs, fresh: fsync EIO flushing the target folder"),
    QStringLiteral("move, cross fs, fresh: unlink EACCES deleting the source"),
    QStringLiteral("move, cross fs, fresh: killed during the copy"),
    QStringLiteral("move, cross fs, fresh: killed before the link to the destination"),
    QStringLiteral("move, cross fs, fresh: link EIO at the link to the destination"),
    QStringLiteral("copy, same fs, fresh: link EEXIST at the link to the destination"),
    QStringLiteral("copy, cross fs, over other: link EPERM at the link into the trash"),
    QStringLiteral("copy, same fs, over other: killed giving the copy its hidden name"),
    QStringLiteral("move, cross fs, over other: killed before the rename to the destination"),
    QStringLiteral("move, cross fs, fresh: killed after the rename, before the source's deletion"),
    QStringLiteral("move, cross fs, over other: killed before the link into the trash"),
    QStringLiteral("move, same fs, over other: killed before the link of the .trashinfo"),
    QStringLiteral("trash, same fs, fresh: write ENOSPC writing the .trashinfo"),
    QStringLiteral("trash, same fs, fresh: killed before the rename into the trash"),
};

/// Lays out one case in the sandbox; the source and destination are relative to its root.
bool prepare(Sandbox& box, FileOperation::Kind kind, Layout layout, Scene scene, FileOperation& op, QString* why) {
    const QByteArray sourceFolder = layout == Layout::CrossFs ? "volume" : "pictures";
    if (layout == Layout::CrossFs) {
        if (!box.mountTmpfs(sourceFolder, 16 * 1024, why))
            return false;
    } else if (!box.makeFolder(sourceFolder)) {
        *why = QStringLiteral("cannot make the source folder");
        return false;
    }
    op.kind = kind;
    op.source = sourceFolder + '/' + PictureName;
    const QByteArray picture = pictureBytes(1, PictureSize);
    bool ok = box.writeFile(op.source, picture) && box.writeFile(sourceFolder + "/other.jpg", pictureBytes(2, 999));
    if (kind != FileOperation::Trash) {
        op.destination = "target/" + PictureName;
        ok = ok && box.makeFolder("target") && box.writeFile("target/bystander.jpg", pictureBytes(3, 4096));
        if (scene == Scene::ReplaceOther)
            ok = ok && box.writeFile(op.destination, pictureBytes(4, 70000), 0604);
        if (scene == Scene::ReplaceSame)
            ok = ok && box.writeFile(op.destination, picture);
    }
    if (!ok)
        *why = QStringLiteral("cannot lay out the case");
    return ok;
}

CasePaths pathsOf(const Sandbox& box, const FileOperation& op) {
    CasePaths p;
    p.root = box.root();
    p.source = box.path(op.source);
    p.sourceFolder = folderOf(p.source);
    if (!op.destination.isEmpty()) {
        p.destination = box.path(op.destination);
        p.destinationFolder = folderOf(p.destination);
    }
    return p;
}

QList<QByteArray> probeArguments(const Sandbox& box, const FileOperation& op) {
    if (op.kind == FileOperation::Trash)
        return {"trash", box.path(op.source)};
    return {op.kind == FileOperation::Copy ? "copy" : "move", box.path(op.source), box.path(op.destination)};
}

/// The injection that stands for "the move's rename answered EXDEV": the first rename of the source.
QStringList forcedCrossInjection(const QList<Syscall>& calls, const CasePaths& p) {
    return injectionAt(
        calls, Renames, [&](const Syscall& c) { return matches(Target::Source, c, p); }, Occurrence::First,
        QStringLiteral("error=EXDEV"));
}

/// The calls that touched the sandbox, readable.
QString showCalls(const QList<Syscall>& calls, const QByteArray& root) {
    QStringList lines;
    for (const Syscall& c : calls) {
        if (!c.touches(root))
            continue;
        QStringList paths;
        for (const QByteArray& path : c.paths)
            if (path.startsWith(root))
                paths << QString::fromUtf8(path.mid(root.size() + 1));
        lines << QStringLiteral("    %1 #%2 (%3) = %4")
                     .arg(QString::fromLatin1(c.name))
                     .arg(c.ordinal)
                     .arg(paths.join(QStringLiteral(", ")), QString::fromUtf8(c.result.left(60)));
    }
    return lines.join(u'\n');
}

bool wasInjected(const ProbeRun& run) {
    return run.trace.contains("(INJECTED)");
}

/// The table saveTargets is asked to write by `file_op_probe save-targets FILE NAME...`.
QByteArray expectedTargets(const QStringList& names) {
    TargetTable table;
    for (int i = 0; i < names.size(); ++i) {
        table.append(names[i]);
        table.setSlot(i, QStringLiteral("/pictures/") + names[i]);
    }
    return formatTargets(table);
}

QByteArray readFile(const QByteArray& path) {
    QFile f(QFile::decodeName(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

const QByteArray OldTargets = "\"Old cats\",\"/pictures/old cats\",\"Old dogs\",\"/pictures/old dogs\"" +
                              QByteArray(",\"\",").repeated(23) + "\r\n";
const QStringList NewTargets = {QStringLiteral("Cats"), QStringLiteral("Dogs"), QStringLiteral("Birds")};

/// How a real fault is made for a file operation.
enum class RealFault {
    FullDisk,             ///< the target folder on a small tmpfs with little room left
    FileSizeLimit,        ///< ulimit -f: the kernel sends SIGXFSZ, which ends the program
    FileSizeLimitIgnored, ///< the same with SIGXFSZ ignored, so the write fails with EFBIG
    ImmutableFolder,      ///< chattr +i on the target folder (root)
    UnwritableFolder,     ///< a target folder of root's, mode 0555, and the probe run as nobody
};

} // namespace

Q_DECLARE_METATYPE(FileOperation::Kind)
Q_DECLARE_METATYPE(Layout)
Q_DECLARE_METATYPE(Scene)
Q_DECLARE_METATYPE(Expect)
Q_DECLARE_METATYPE(RealFault)

class TestFaultInjection : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fileOperationFaults_data();
    void fileOperationFaults();
    void realFaults_data();
    void realFaults();
    void targetsFileFaults_data();
    void targetsFileFaults();
    void targetsFileLoadFaults_data();
    void targetsFileLoadFaults();

private:
    bool m_strace = false;
    QString m_why;
};

void TestFaultInjection::initTestCase() {
    m_strace = straceWorks(&m_why);
    QVERIFY2(QFile::exists(probePath()), qPrintable(probePath()));
}

void TestFaultInjection::fileOperationFaults_data() {
    QTest::addColumn<FileOperation::Kind>("kind");
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<QStringList>("injections");
    QTest::addColumn<Expect>("expect");
    QTest::addColumn<QString>("skip");
    if (!m_strace) {
        QTest::newRow("strace") << FileOperation::Copy << Layout::SameFs << Scene::Fresh << QStringList()
                                << Expect::Fail << m_why;
        return;
    }

    QStringList made;
    const auto addCase = [&](FileOperation::Kind kind, Layout layout, Scene scene) {
        const QString prefix =
            QStringLiteral("%1, %2, %3: ")
                .arg(QLatin1String(kindName(kind)), QLatin1String(layoutName(layout)), QLatin1String(sceneName(scene)));
        Sandbox box;
        FileOperation op;
        QString why;
        if (!prepare(box, kind, layout, scene, op, &why)) {
            QTest::newRow(qPrintable(prefix + QStringLiteral("cannot be laid out")))
                << kind << layout << scene << QStringList() << Expect::Fail << why;
            return;
        }
        CasePaths paths = pathsOf(box, op);
        RunOptions options;
        options.environment = box.environment();
        ProbeRun dry = runProbe(probeArguments(box, op), options);
        QStringList base;
        if (layout == Layout::ForcedCross) {
            // The same case once more in a fresh sandbox (the first run moved the picture), now on the
            // copying path.
            base << forcedCrossInjection(dry.calls, paths);
            Sandbox again;
            FileOperation same;
            if (!prepare(again, kind, layout, scene, same, &why))
                return;
            options.environment = again.environment();
            options.injections = base;
            dry = runProbe(probeArguments(again, same), options);
            paths = pathsOf(again, same);
        }
        // The fault-free run is a row of its own: it must succeed (with the forced EXDEV too).
        QTest::newRow(qPrintable(prefix + QStringLiteral("no fault")))
            << kind << layout << scene << base << Expect::Succeed << QString();
        made << prefix + QStringLiteral("no fault");
        for (const QList<FaultRow>& faultRows : {errorFaults(), crashFaults()}) {
            for (const FaultRow& fault : faultRows) {
                QStringList names = fault.syscalls;
                // The forced EXDEV already answers the source's rename; a second fault on the renames would
                // replace it, so those rows belong to the other layouts.
                if (layout == Layout::ForcedCross && names == Renames)
                    continue;
                const QStringList injection = injectionAt(
                    dry.calls, names, [&](const Syscall& c) { return matches(fault.target, c, paths); }, fault.which,
                    QLatin1String(fault.action));
                if (injection.isEmpty())
                    continue;
                const QString row = prefix + QLatin1String(fault.name);
                QTest::newRow(qPrintable(row))
                    << kind << layout << scene << (base + injection) << fault.expect << QString();
                made << row;
            }
        }
    };

    for (const Scene scene : {Scene::Fresh, Scene::ReplaceOther, Scene::ReplaceSame}) {
        for (const Layout layout : {Layout::SameFs, Layout::CrossFs}) {
            addCase(FileOperation::Copy, layout, scene);
            addCase(FileOperation::Move, layout, scene);
        }
        addCase(FileOperation::Move, Layout::ForcedCross, scene);
    }
    addCase(FileOperation::Trash, Layout::SameFs, Scene::Fresh);
    addCase(FileOperation::Trash, Layout::CrossFs, Scene::Fresh);

    for (const QString& row : RequiredRows)
        if (!made.contains(row))
            QTest::newRow(qPrintable(QStringLiteral("missing: ") + row))
                << FileOperation::Copy << Layout::SameFs << Scene::Fresh << QStringList() << Expect::Fail << QString();
}

void TestFaultInjection::fileOperationFaults() {
    QFETCH(FileOperation::Kind, kind);
    QFETCH(Layout, layout);
    QFETCH(Scene, scene);
    QFETCH(QStringList, injections);
    QFETCH(Expect, expect);
    QFETCH(QString, skip);
    if (!skip.isEmpty())
        QSKIP(qPrintable(skip));
    if (QByteArray(QTest::currentDataTag()).startsWith("missing: "))
        QFAIL("the operation no longer makes the call this required row fails; the table needs a look");

    Sandbox box;
    FileOperation op;
    QString why;
    QVERIFY2(prepare(box, kind, layout, scene, op, &why), qPrintable(why));
    const FolderState before = snapshot(box.root());
    RunOptions options;
    options.environment = box.environment();
    options.injections = injections;
    const ProbeRun run = runProbe(probeArguments(box, op), options);
    const FolderState after = snapshot(box.root());
    op.reportedOk = run.reportedOk();
    op.crashed = run.killed();
    op.unlinkFails = injections.join(u' ').contains(QLatin1String("unlink"));

    const QString context = QStringLiteral("\n  inject: %1\n  probe: %2\n  changes:\n%3\n  calls:\n%4")
                                .arg(injections.join(QStringLiteral(" ")), run.describe(),
                                     describeChanges(before, after), showCalls(run.calls, box.root()));
    QVERIFY2(run.started, qPrintable(context));
    const QStringList faults = checkFileOperation(before, after, op, box.root());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; ")) + context));
    // A call on an empty path is a step taken with a result that holds nothing (it fails with ENOENT now, but
    // it is one relative path away from acting on the wrong file).
    for (const Syscall& call : run.calls)
        QVERIFY2(!call.paths.contains(QByteArray()),
                 qPrintable(QStringLiteral("%1 on an empty path").arg(QString::fromLatin1(call.name)) + context));
    // Every failure says why, in words the window can show.
    if (run.exitCode > 0)
        QVERIFY2(!run.reportedReason().isEmpty(), qPrintable(QStringLiteral("a failure without a reason") + context));
    if (kind != FileOperation::Trash && scene != Scene::Fresh) {
        // Replacing a file is one step for its name: whatever happened, the name holds the old file or the
        // complete new one, never nothing.
        QVERIFY2(after.contains(op.destination),
                 qPrintable(QStringLiteral("nothing is left under the destination's name") + context));
    }
    if (run.killed() && scene == Scene::Fresh) {
        // A copy into a free name has no name of its own until it is complete: a crash leaves nothing.
        for (auto it = after.begin(); it != after.end(); ++it)
            QVERIFY2(before.contains(it.key()) || !it.key().contains("/.pictosort-"),
                     qPrintable(QStringLiteral("left behind by the crash: ") + QString::fromUtf8(it.key()) + context));
    }

    switch (expect) {
    case Expect::Succeed:
        QVERIFY2(run.reportedOk(), qPrintable(QStringLiteral("the operation failed") + context));
        break;
    case Expect::Fail:
        QVERIFY2(wasInjected(run), qPrintable(QStringLiteral("the fault did not happen") + context));
        QVERIFY2(!run.killed() && run.exitCode > 0,
                 qPrintable(QStringLiteral("a failed step must make the operation report failure") + context));
        break;
    case Expect::Either:
        QVERIFY2(wasInjected(run), qPrintable(QStringLiteral("the fault did not happen") + context));
        QVERIFY2(!run.killed(), qPrintable(context));
        break;
    case Expect::Crash:
        QVERIFY2(run.signal == SIGKILL, qPrintable(QStringLiteral("the probe was not killed there") + context));
        break;
    }
}

void TestFaultInjection::realFaults_data() {
    QTest::addColumn<RealFault>("fault");
    QTest::addColumn<FileOperation::Kind>("kind");
    QTest::addColumn<bool>("oldDestination");
    QTest::addColumn<bool>("crossFs");

    // GIO 2.74 publishes the partial temporary after a full disk: here the folder is left as it was.
    QTest::newRow("full disk: copy into an empty name") << RealFault::FullDisk << FileOperation::Copy << false << false;
    // Qt 6.4's QFile::rename loses the source on a full disk and reports success: here the source stays.
    QTest::newRow("full disk: move to another file system")
        << RealFault::FullDisk << FileOperation::Move << false << true;
    // coreutils 9.1 removes the old destination before a cross-device copy that then fails on a full disk:
    // here the old destination is still in place, byte for byte.
    QTest::newRow("full disk: move to another file system over an older file")
        << RealFault::FullDisk << FileOperation::Move << true << true;
    QTest::newRow("full disk: copy over an older file") << RealFault::FullDisk << FileOperation::Copy << true << false;
    QTest::newRow("full disk: delete to the full volume's trash")
        << RealFault::FullDisk << FileOperation::Trash << false << false;
    for (const RealFault fault : {RealFault::FileSizeLimit, RealFault::FileSizeLimitIgnored}) {
        const char* name = fault == RealFault::FileSizeLimit ? "ulimit -f" : "ulimit -f, SIGXFSZ ignored";
        QTest::newRow(qPrintable(QStringLiteral("%1: copy").arg(QLatin1String(name))))
            << fault << FileOperation::Copy << false << false;
        QTest::newRow(
            qPrintable(QStringLiteral("%1: move to another file system over an older file").arg(QLatin1String(name))))
            << fault << FileOperation::Move << true << true;
    }
    for (const RealFault fault : {RealFault::ImmutableFolder, RealFault::UnwritableFolder}) {
        const char* name = fault == RealFault::ImmutableFolder ? "immutable target folder"
                                                               : "unwritable target "
                                                                 "folder";
        QTest::newRow(qPrintable(QStringLiteral("%1: copy").arg(QLatin1String(name))))
            << fault << FileOperation::Copy << false << false;
        QTest::newRow(qPrintable(QStringLiteral("%1: move").arg(QLatin1String(name))))
            << fault << FileOperation::Move << false << false;
        QTest::newRow(qPrintable(QStringLiteral("%1: move over an older file").arg(QLatin1String(name))))
            << fault << FileOperation::Move << true << false;
        QTest::newRow(
            qPrintable(QStringLiteral("%1: move from another file system over an older file").arg(QLatin1String(name))))
            << fault << FileOperation::Move << true << true;
    }
}

void TestFaultInjection::realFaults() {
    QFETCH(RealFault, fault);
    QFETCH(FileOperation::Kind, kind);
    QFETCH(bool, oldDestination);
    QFETCH(bool, crossFs);

    Sandbox box;
    QString why;
    FileOperation op;
    op.kind = kind;
    const QByteArray sourceFolder = crossFs ? "volume" : "pictures";
    if (crossFs && !box.mountTmpfs(sourceFolder, 8 * 1024, &why))
        QSKIP(qPrintable(why));
    QVERIFY(box.makeFolder(sourceFolder, 0777));
    op.source = sourceFolder + '/' + PictureName;
    QVERIFY(box.writeFile(op.source, pictureBytes(10, PictureSize)));
    const QByteArray targetFolder = kind == FileOperation::Trash ? sourceFolder : QByteArray("target");
    if (kind != FileOperation::Trash)
        op.destination = targetFolder + '/' + PictureName;

    RunOptions options;
    options.trace = false;
    options.environment = box.environment();
    switch (fault) {
    case RealFault::FullDisk:
        if (kind == FileOperation::Trash) {
            // The picture itself on the small volume: its trash must be made there, on a full disk.
            op.source = "small/" + PictureName;
            QVERIFY2(box.mountTmpfs("small", 2048, &why), qPrintable(why));
            QVERIFY(box.writeFile(op.source, pictureBytes(10, 300 * 1024)));
            QVERIFY(box.fillUp("small"));
            break;
        }
        QVERIFY2(box.mountTmpfs(targetFolder, 2048, &why), qPrintable(why)); // skips only where mounting fails
        if (oldDestination)
            QVERIFY(box.writeFile(op.destination, pictureBytes(11, 64 * 1024)));
        // Room for part of the copy, so a partial temporary would have something in it.
        QVERIFY(box.fillUp(targetFolder, 300 * 1024));
        break;
    case RealFault::FileSizeLimit:
    case RealFault::FileSizeLimitIgnored:
        QVERIFY(box.makeFolder(targetFolder));
        if (oldDestination)
            QVERIFY(box.writeFile(op.destination, pictureBytes(11, 64 * 1024)));
        // 64 blocks (of 512 bytes in dash) let a .trashinfo through and stop the copy part-way.
        options.wrapper = {QStringLiteral("sh"), QStringLiteral("-c"),
                           (fault == RealFault::FileSizeLimitIgnored ? QStringLiteral("trap '' XFSZ; ") : QString()) +
                               QStringLiteral("ulimit -f 64 && exec \"$0\" \"$@\"")};
        break;
    case RealFault::ImmutableFolder:
        QVERIFY(box.makeFolder(targetFolder));
        if (oldDestination)
            QVERIFY(box.writeFile(op.destination, pictureBytes(11, 64 * 1024)));
        if (!box.makeImmutable(targetFolder, &why))
            QSKIP(qPrintable(QStringLiteral("needs root and a file system with immutable files: ") + why));
        break;
    case RealFault::UnwritableFolder:
        QVERIFY(box.makeFolder(targetFolder));
        if (oldDestination)
            QVERIFY(box.writeFile(op.destination, pictureBytes(11, 64 * 1024), 0644));
        QVERIFY(box.makeFolder(targetFolder, 0555));
        if (inUserNamespace()) {
            // Root of the test's own user namespace writes anywhere too; without capabilities it is held to
            // the permission bits like any user.
            options.wrapper = {QStringLiteral("setpriv"), QStringLiteral("--inh-caps=-all"),
                               QStringLiteral("--bounding-set=-all"), QStringLiteral("--")};
        } else if (runningAsRoot()) {
            // Root writes anywhere; the probe runs as nobody, who owns the pictures and the trash.
            for (const QByteArray& p : {sourceFolder, op.source, QByteArray("xdg")})
                QVERIFY(::chown(box.path(p).constData(), 65534, 65534) == 0);
            options.wrapper = {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                               QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"), QStringLiteral("--")};
            // The probe is copied where nobody can reach it: the build folder may be closed to others.
            const QByteArray probe = box.path("file_op_probe");
            QVERIFY(QFile::copy(probePath(), QFile::decodeName(probe)));
            QVERIFY(::chmod(probe.constData(), 0755) == 0);
            options.probe = QFile::decodeName(probe);
        }
        break;
    }

    const FolderState before = snapshot(box.root());
    const ProbeRun run = runProbe(probeArguments(box, op), options);
    const FolderState after = snapshot(box.root());
    op.reportedOk = run.reportedOk();
    op.crashed = run.killed();
    const QString context =
        QStringLiteral("\n  probe: %1\n  changes:\n%2").arg(run.describe(), describeChanges(before, after));
    QVERIFY2(run.started, qPrintable(context));
    const QStringList faults = checkFileOperation(before, after, op, box.root());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; ")) + context));

    if (fault == RealFault::FileSizeLimit) {
        QVERIFY2(run.signal == SIGXFSZ, qPrintable(QStringLiteral("the file-size limit was not met") + context));
        return;
    }
    if (kind == FileOperation::Trash) {
        // A trash on a full disk may or may not take the file; what matters is checked above.
        QVERIFY2(!run.killed(), qPrintable(context));
        return;
    }
    QVERIFY2(!run.killed() && run.exitCode > 0,
             qPrintable(QStringLiteral("the operation must report its failure") + context));
    // Stricter than the trash allows: the old destination is still where it was, and the target folder
    // holds nothing new.
    if (oldDestination)
        QVERIFY2(after.value(op.destination).sameFile(before.value(op.destination)),
                 qPrintable(QStringLiteral("the old destination left its place") + context));
    else
        QVERIFY2(!after.contains(op.destination), qPrintable(QStringLiteral("a destination appeared") + context));
    QVERIFY2(after.value(op.source).sameFile(before.value(op.source)),
             qPrintable(QStringLiteral("the source changed") + context));
}

void TestFaultInjection::targetsFileFaults_data() {
    QTest::addColumn<QStringList>("injections");
    QTest::addColumn<QString>("realFault");
    QTest::addColumn<Expect>("expect");
    QTest::addColumn<QString>("skip");

    QTest::newRow("no fault") << QStringList() << QString() << Expect::Succeed << QString();
    QTest::newRow("full disk") << QStringList() << QStringLiteral("full") << Expect::Fail << QString();
    QTest::newRow("immutable folder") << QStringList() << QStringLiteral("immutable") << Expect::Fail << QString();
    QTest::newRow("ulimit -f") << QStringList() << QStringLiteral("ulimit") << Expect::Crash << QString();
    QTest::newRow("ulimit -f, SIGXFSZ ignored")
        << QStringList() << QStringLiteral("ulimit-ignored") << Expect::Fail << QString();
    if (!m_strace) {
        QTest::newRow("strace") << QStringList() << QString() << Expect::Fail << m_why;
        return;
    }
    Sandbox box;
    QVERIFY(box.makeFolder("app"));
    QVERIFY(box.writeFile("app/targets.ini", OldTargets, 0644));
    const QByteArray file = box.path("app/targets.ini");
    const QByteArray folder = box.path("app");
    RunOptions options;
    options.environment = box.environment();
    QList<QByteArray> args{"save-targets", file};
    for (const QString& name : NewTargets)
        args << name.toUtf8();
    const ProbeRun dry = runProbe(args, options);
    const auto inFolder = [&](const Syscall& c) {
        // Opening the folder itself (to look for a crash's leftovers) is not a step of the save.
        return c.touches(folder) && !c.result.contains(QByteArray('<' + folder + '>'));
    };

    struct FaultRow {
        const char* name;
        QStringList syscalls;
        Occurrence which;
        const char* action;
        Expect expect;
        bool required;
    };
    const QList<FaultRow> faultRows = {
        {"write ENOSPC at the first write", Writes, Occurrence::First, "error=ENOSPC", Expect::Fail, true},
        {"write ENOSPC at every write", Writes, Occurrence::All, "error=ENOSPC", Expect::Fail, true},
        {"fsync EIO", Syncs, Occurrence::First, "error=EIO", Expect::Fail, true},
        {"rename EIO", Renames, Occurrence::Last, "error=EIO", Expect::Fail, true},
        {"link EIO", Links, Occurrence::First, "error=EIO", Expect::Fail, false},
        {"open ENOSPC", Opens, Occurrence::First, "error=ENOSPC", Expect::Fail, false},
        {"killed during the write", Writes, Occurrence::First, "signal=KILL", Expect::Crash, true},
        {"killed at the flush", Syncs, Occurrence::First, "signal=KILL", Expect::Crash, true},
        {"killed at the link", Links, Occurrence::First, "signal=KILL", Expect::Crash, false},
        {"killed at the rename", Renames, Occurrence::Last, "signal=KILL", Expect::Crash, true},
    };
    for (const FaultRow& fault : faultRows) {
        const QStringList injection =
            injectionAt(dry.calls, fault.syscalls, inFolder, fault.which, QLatin1String(fault.action));
        if (injection.isEmpty() && !fault.required)
            continue;
        QTest::newRow(fault.name) << injection << QString() << fault.expect
                                  << (injection.isEmpty() ? QStringLiteral("-") : QString());
    }
}

void TestFaultInjection::targetsFileFaults() {
    QFETCH(QStringList, injections);
    QFETCH(QString, realFault);
    QFETCH(Expect, expect);
    QFETCH(QString, skip);
    if (skip == QLatin1String("-"))
        QFAIL("saving the targets no longer makes this call; the table needs a look");
    if (!skip.isEmpty())
        QSKIP(qPrintable(skip));

    Sandbox box;
    QString why;
    RunOptions options;
    options.environment = box.environment();
    options.injections = injections;
    options.trace = !injections.isEmpty();
    if (realFault == QLatin1String("full")) {
        QVERIFY2(box.mountTmpfs("app", 1024, &why), qPrintable(why));
    } else {
        QVERIFY(box.makeFolder("app"));
    }
    QVERIFY(box.writeFile("app/targets.ini", OldTargets, 0644));
    if (realFault == QLatin1String("full"))
        QVERIFY(box.fillUp("app"));
    if (realFault == QLatin1String("immutable") && !box.makeImmutable("app", &why))
        QSKIP(qPrintable(QStringLiteral("needs root and a file system with immutable files: ") + why));
    if (realFault.startsWith(QLatin1String("ulimit")))
        options.wrapper = {
            QStringLiteral("sh"), QStringLiteral("-c"),
            (realFault.endsWith(QLatin1String("ignored")) ? QStringLiteral("trap '' XFSZ; ") : QString()) +
                QStringLiteral("ulimit -f 0 && exec \"$0\" \"$@\"")};

    const FolderState before = snapshot(box.path("app"));
    QList<QByteArray> args{"save-targets", box.path("app/targets.ini")};
    for (const QString& name : NewTargets)
        args << name.toUtf8();
    const ProbeRun run = runProbe(args, options);
    const FolderState after = snapshot(box.path("app"));
    const QByteArray now = readFile(box.path("app/targets.ini"));
    const QByteArray expected = expectedTargets(NewTargets);
    const QString context = QStringLiteral("\n  inject: %1\n  probe: %2\n  changes:\n%3\n  calls:\n%4")
                                .arg(injections.join(u' '), run.describe(), describeChanges(before, after),
                                     showCalls(run.calls, box.root()));

    QVERIFY2(now == OldTargets || now == expected,
             qPrintable(QStringLiteral("targets.ini is neither the old file nor the new one: ") +
                        QString::fromUtf8(now.toPercentEncoding(" \",/")) + context));
    if (run.reportedOk())
        QVERIFY2(now == expected, qPrintable(QStringLiteral("reported saved, but the file is the old one") + context));
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (before.contains(it.key()))
            continue;
        // A process killed between linking its finished temporary and renaming it over the file leaves that
        // temporary, of a name the next start (or save) removes at once; nothing ever reads it.
        if (run.killed() && isSaveLeftoverOf(it.key(), "targets.ini") &&
            readFile(box.path("app/" + it.key())) == expected) {
            qInfo("left by the killed process: %s", it.key().constData());
            continue;
        }
        QVERIFY2(false, qPrintable(QStringLiteral("left behind: ") + QString::fromUtf8(it.key()) + context));
    }
    if (now == expected)
        QCOMPARE(after.value("targets.ini").mode, mode_t(0644));

    switch (expect) {
    case Expect::Succeed:
        QVERIFY2(run.reportedOk(), qPrintable(context));
        break;
    case Expect::Fail:
        QVERIFY2(injections.isEmpty() || wasInjected(run), qPrintable(QStringLiteral("no fault") + context));
        QVERIFY2(!run.killed() && run.exitCode > 0,
                 qPrintable(QStringLiteral("a failed save must be reported") + context));
        QCOMPARE(now, OldTargets);
        break;
    case Expect::Either:
        break;
    case Expect::Crash: {
        QVERIFY2(run.killed(), qPrintable(QStringLiteral("not killed") + context));
        // The next save, at once, removes what the killed one left beside the file.
        RunOptions later;
        later.trace = false;
        later.environment = box.environment();
        later.wrapper = options.wrapper;
        if (realFault.startsWith(QLatin1String("ulimit")))
            break;
        const ProbeRun next = runProbe(args, later);
        QVERIFY2(next.reportedOk(), qPrintable(next.describe() + context));
        QCOMPARE(
            QDir(QFile::decodeName(box.path("app"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{QStringLiteral("targets.ini")});
        QCOMPARE(readFile(box.path("app/targets.ini")), expected);
        break;
    }
    }
}

void TestFaultInjection::targetsFileLoadFaults_data() {
    QTest::addColumn<QStringList>("injections");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("skip");
    QTest::newRow("no fault: loaded, then saved") << QStringList() << false << QString();
    if (!m_strace) {
        QTest::newRow("strace") << QStringList() << true << m_why;
        return;
    }
    Sandbox box;
    QVERIFY(box.makeFolder("app"));
    QVERIFY(box.writeFile("app/targets.ini", OldTargets, 0644));
    const QByteArray file = box.path("app/targets.ini");
    RunOptions options;
    options.environment = box.environment();
    const ProbeRun dry = runProbe({"load-then-save", file, "Birds"}, options);
    const auto loading = [&](const Syscall& c) { return c.paths.contains(file) && c.name != "linkat"; };
    const QStringList reads = {QStringLiteral("read"), QStringLiteral("pread64")};
    struct Row {
        const char* name;
        QStringList syscalls;
        const char* action;
    };
    // A network, FUSE or USB file system that answers the start-up's read with an error, a file of another
    // user's: the targets in it must survive the session's save.
    const QList<Row> rows = {
        {"read EIO at start-up", reads, "error=EIO"},
        {"read ETIMEDOUT at start-up", reads, "error=ETIMEDOUT"},
        {"open EIO at start-up", Opens, "error=EIO"},
        {"open EACCES at start-up", Opens, "error=EACCES"},
    };
    for (const Row& row : rows) {
        const QStringList injection =
            injectionAt(dry.calls, row.syscalls, loading, Occurrence::First, QLatin1String(row.action));
        QTest::newRow(row.name) << injection << true << (injection.isEmpty() ? QStringLiteral("-") : QString());
    }
}

void TestFaultInjection::targetsFileLoadFaults() {
    QFETCH(QStringList, injections);
    QFETCH(bool, kept);
    QFETCH(QString, skip);
    if (skip == QLatin1String("-"))
        QFAIL("loading the targets no longer makes this call; the table needs a look");
    if (!skip.isEmpty())
        QSKIP(qPrintable(skip));
    Sandbox box;
    QVERIFY(box.makeFolder("app"));
    QVERIFY(box.writeFile("app/targets.ini", OldTargets, 0644));
    RunOptions options;
    options.environment = box.environment();
    options.injections = injections;
    options.trace = !injections.isEmpty();
    const ProbeRun run = runProbe({"load-then-save", box.path("app/targets.ini"), "Birds"}, options);
    const QByteArray now = readFile(box.path("app/targets.ini"));
    const QString context = QStringLiteral("\n  inject: %1\n  probe: %2").arg(injections.join(u' '), run.describe());
    QVERIFY2(run.started && !run.killed(), qPrintable(context));
    QVERIFY2(!injections.isEmpty() == wasInjected(run), qPrintable(QStringLiteral("no fault") + context));
    if (!kept) {
        QVERIFY2(run.reportedOk(), qPrintable(context));
        TargetTable table;
        placeTargets(table, parseTargets(OldTargets));
        table.append(QStringLiteral("Birds"));
        QCOMPARE(now, formatTargets(table));
        return;
    }
    QVERIFY2(run.output.startsWith("Unreadable "), qPrintable(QStringLiteral("the load must say so") + context));
    QCOMPARE(run.exitCode, 31);
    QCOMPARE(now, OldTargets);
    QCOMPARE(QDir(QFile::decodeName(box.path("app"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("targets.ini")});
}

int main(int argc, char** argv) {
    // Unprivileged, the tmpfs rows run in a user and mount namespace of the test's own.
    enterMountNamespaceUnlessRoot(argv);
    QCoreApplication app(argc, argv);
    TestFaultInjection test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_fault_injection.moc"
