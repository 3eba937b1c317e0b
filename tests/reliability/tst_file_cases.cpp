// The odd files a user's folders hold, one row each, through the program's own copy, move and trash (run in
// a process of their own, so a hang is caught and ended): one file through every spelling of its path and
// through links, destinations that are folders or links, sources that are not files or are gone, a 2 GB
// sparse file, a path longer than PATH_MAX, and names with every awkward character. After each operation the
// disk is checked as after a fault: every picture whole where the operation allows, nothing else touched.

#include "filesystem/file_ops.h"
#include "filesystem/trash.h"
#include "fs_state.h"
#include "sandbox.h"
#include "traced_run.h"

#include <QFile>
#include <QStringDecoder>
#include <QTest>
#include <climits>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// operations() turns each value into its own demand on the probe's report. The disk check by
// checkFileOperation or checkLinkSource runs first whatever the value, so Either still fails when
// something is lost.
enum class Outcome {
    Unchanged, ///< refused at once: not one entry changes
    Done,      ///< succeeds, and the disk shows it did
    Either,    ///< may succeed or fail; either way nothing is lost
};

using Setup = std::function<bool(Sandbox&, FileOperation&)>;
/// A further check after the operation; returns what went wrong, empty when nothing did.
using Check = std::function<QString(const Sandbox&, const FolderState& before, const FolderState& after)>;

// One row of the table. The rows are aggregates filled in member order, so a new member belongs at
// the end with a default, or the initialisers in cases() shift.
struct FileCase {
    QString name;
    FileOperation::Kind kind;
    Outcome outcome;
    // Lays out the files and fills in op.source and op.destination, both relative to the sandbox
    // root. Returning false fails the row before the probe is started.
    Setup setup;
    // May be empty. It runs after the general check and the outcome check have passed, so it can
    // rely on the operation having gone as the row expects.
    Check check;
    /// Replaces the general check where the source is a link (the picture is the link's file, not the link).
    bool linkSource = false;
    /// A folder to mount a tmpfs on before the setup: a second file system.
    QByteArray tmpfs = {};
};

// The content of the source in nearly every row. The other files in the sandbox are made with
// other arguments, so a mix-up between two files shows in their content.
const QByteArray Picture = pictureBytes(1, 300000);

/// The usual folders: the picture d/a.jpg and the empty target folder t.
bool basic(Sandbox& box) {
    // The folders come before the files in them, and && stops at the first failure. The neighbour
    // takes part in no operation; it is there to show damage to bystanders.
    return box.makeFolder("d") && box.makeFolder("t") && box.writeFile("d/a.jpg", Picture) &&
           box.writeFile("d/neighbour.jpg", pictureBytes(2, 5000));
}

bool symlinkAt(Sandbox& box, const QByteArray& target, const QByteArray& relative) {
    // The target is stored as text and resolved from the folder the link lies in, not from the
    // sandbox root: "a.jpg" in d/link.jpg means d/a.jpg, and a link in t needs "../third.jpg" to
    // reach the root.
    return ::symlink(target.constData(), box.path(relative).constData()) == 0;
}

// Builds a setup with d/a.jpg as the source and the given destination. `extra` runs after basic(),
// because it adds links or files to the folders made there; leaving it empty is allowed.
Setup sameFile(const QByteArray& destination, const std::function<bool(Sandbox&)>& extra = {}) {
    // Captures by value: the setup is stored in the table and runs long after the arguments of
    // this call are gone.
    return [=](Sandbox& box, FileOperation& op) {
        op.source = "d/a.jpg";
        op.destination = destination;
        return basic(box) && (!extra || extra(box));
    };
}

/// Makes a chain of folders below the root whose path is longer than PATH_MAX; `relative` gets its path.
bool makeDeepFolder(Sandbox& box, QByteArray& relative) {
    // The kernel refuses a single path longer than PATH_MAX, so the chain is made one level at a
    // time, each relative to a descriptor of its parent.
    int fd = ::open(box.root().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // 200 bytes stay below the usual limit of 255 for one name, so only the whole path is too
    // long, not a part of it.
    const QByteArray level(200, 'n');
    relative = "deep";
    if (::mkdirat(fd, "deep", 0755) != 0)
        return false;
    // The child is opened before the parent is closed, since the parent's descriptor is the only
    // way to reach it.
    int next = ::openat(fd, "deep", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    fd = next;
    // Each pass adds 201 bytes, a separator and a name. With PATH_MAX at 4096 the path starts at 4
    // bytes and must reach 4196, which takes 21 passes and ends at 4225. The path is too long even
    // without the root in front.
    while (relative.size() < PATH_MAX + 100 && fd >= 0) {
        // Leaving the loop here keeps fd open on the last folder reached; it is closed at the end
        // of the function.
        if (::mkdirat(fd, level.constData(), 0755) != 0)
            break;
        next = ::openat(fd, level.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
        relative += '/' + level;
    }
    // Both halves are needed: a failed mkdirat leaves a valid fd but a path that is too short, and
    // a failed openat leaves a path that was still lengthened but no fd.
    const bool ok = fd >= 0 && relative.size() > PATH_MAX;
    if (ok) {
        // Created through the descriptor for the same reason as the folders. One row uses this
        // file as its source; in the row with the deep destination it lies beside the b.jpg to be
        // made.
        const int file = ::openat(fd, "a.jpg", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // A short write counts as a failure, so no row starts from a truncated picture.
        const bool written = file >= 0 && ::write(file, Picture.constData(), size_t(Picture.size())) == Picture.size();
        if (file >= 0)
            ::close(file);
        ::close(fd);
        return written;
    }
    if (fd >= 0)
        ::close(fd);
    return false;
}

/// 2 GB with three small islands of data: the start, the middle and the last bytes.
bool writeSparse(Sandbox& box, const QByteArray& relative) {
    // The first island: the whole picture, written as an ordinary file before the size is
    // stretched.
    if (!box.writeFile(relative, Picture))
        return false;
    // Opened without O_TRUNC, which would throw away the picture just written.
    const int fd = ::open(box.path(relative).constData(), O_WRONLY | O_CLOEXEC);
    // A 64-bit type, because twice this value is 2147483648, one more than a 32-bit int holds.
    const qint64 gigabyte = 1024 * 1024 * 1024;
    // Writing beyond the end extends the file and leaves a hole in between. The last three bytes
    // go to offset 2147483645, so the size comes to exactly 2147483648.
    bool ok = fd >= 0 && ::pwrite(fd, "middle", 6, gigabyte) == 6 && ::pwrite(fd, "end", 3, 2 * gigabyte - 3) == 3;
    // The first entry is the access time, the second the modification time. The 5 nanoseconds
    // would be lost by a copy that keeps whole seconds only.
    const timespec times[2] = {{1614834367, 0}, {1614834367, 5}};
    // Set after the last write, since each write moves the modification time.
    ok = ok && ::futimens(fd, times) == 0;
    // close() stands first so that it runs even when an earlier step failed. With no open file it
    // fails on -1, and the result is false as well.
    return ::close(fd) == 0 && ok;
}

/// The content is compared by the general check; here the size and the holes.
QString sparseCopied(const EntryFacts& source, const EntryFacts& copy) {
    // `source` comes from the snapshot before the operation, as a move leaves nothing to measure
    // afterwards. The allowance below is a fixed amount, not a ratio: a source of 700 blocks lets
    // the copy have up to 2748.
    if (copy.size != source.size)
        return QStringLiteral("the copy has another size");
    // The data blocks, and a little for the file systems' own rounding.
    if (copy.blocks > source.blocks + 2048)
        return QStringLiteral("the copy filled the holes: %1 blocks against %2").arg(copy.blocks).arg(source.blocks);
    return QString();
}

/// The picture names a camera, a phone or a hand will give.
QList<QPair<QString, QByteArray>> awkwardNames() {
    // Names are raw bytes, as the file system stores them; the two accent rows look alike but
    // differ in bytes. 251 + 4 = 255 bytes is the longest name common file systems take, so
    // ".trashinfo", 10 bytes more, no longer fits behind it. The accents take 125 * 2 + 4 = 254
    // bytes: shortened to 245 with the extension kept, 241 bytes remain for two-byte characters,
    // so a cut by bytes alone would split one.
    return {
        {QStringLiteral("spaces"), "my holiday  photo .jpg"},
        {QStringLiteral("leading dash"), "-rf.jpg"},
        {QStringLiteral("quotes"), "it's a \"photo\".jpg"},
        {QStringLiteral("commas"), "a,b,,c.jpg"},
        {QStringLiteral("percent"), "100% %20 %zz.jpg"},
        {QStringLiteral("tab"), "tab\there.jpg"},
        {QStringLiteral("newline"), "line\nbreak.jpg"},
        {QStringLiteral("NFC accent"), "caf\xc3\xa9.jpg"},
        {QStringLiteral("NFD accent"), "cafe\xcc\x81.jpg"},
        {QStringLiteral("emoji"), "\xf0\x9f\x93\xb7\xf0\x9f\x90\x88.jpg"},
        {QStringLiteral("255 bytes"), QByteArray(251, 'x') + ".jpg"},
        {QStringLiteral("254 bytes of accents"), QByteArray("\xc3\xa9").repeated(125) + ".jpg"},
        {QStringLiteral("backslash"), "C:\\PICS\\a.jpg"},
    };
}

/// After a trash: the .trashinfo gives the picture's path back byte for byte, and the program's restore puts
/// it back whole.
QString restoresFromTrash(const Sandbox& box, const FolderState& before, const FolderState& after,
                          const QByteArray& source) {
    // The probe runs in another process and the name in the trash may differ from the original, so
    // the trashed file is found by comparing snapshots: the first entry inside a trash that was
    // not there before. That one decides the result.
    for (auto it = after.begin(); it != after.end(); ++it) {
        QByteArray trash;
        // Also fills `trash` with the trash folder the entry lies in, from which the place of the
        // info file follows.
        const QByteArray name = trashedName(it.key(), &trash);
        if (name.isEmpty() || before.contains(it.key()))
            continue;
        // Only the error state is of interest, so the decoded text is dropped. A name shortened in
        // the middle of a character shows up here.
        QStringDecoder utf8(QStringDecoder::Utf8);
        (void)utf8.decode(name);
        if (utf8.hasError())
            return QStringLiteral("the trash name is not valid UTF-8 (a character was cut): ") +
                   QString::fromLatin1(name.toPercentEncoding());
        // Files and their records pair up by name: files/NAME belongs to info/NAME.trashinfo in
        // the same trash.
        const QByteArray info = box.path(trash + "/info/" + name + ".trashinfo");
        QFile f(QFile::decodeName(info));
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("no .trashinfo for the trashed file");
        const QByteArray text = f.readAll();
        const QByteArray original = box.path(source);
        // Compared as bytes with the absolute path in the sandbox, so a newline, a percent sign or
        // an NFD accent has to survive the encoding in the record.
        if (trashInfoPath(text) != original)
            return QStringLiteral(".trashinfo names another path: ") + QString::fromUtf8(text);
        // Rebuilt from what lies on the disk, since the result the probe got ended with its
        // process.
        TrashResult trashed;
        trashed.trashedFile = QFile::decodeName(box.path(it.key()));
        trashed.infoFile = QFile::decodeName(info);
        if (!restoreFromTrash(trashed, QFile::decodeName(original)))
            return QStringLiteral("the restore failed");
        // Read afresh from the disk: `after` was taken before the restore and still shows the file
        // in the trash.
        if (!factsOf(original).sameFile(before.value(source)))
            return QStringLiteral("restored, but not as it was");
        if (QFile::exists(trashed.infoFile))
            return QStringLiteral("the .trashinfo stayed after the restore");
        return QString();
    }
    // Reached when the loop met no new entry, for example when the file was deleted instead of
    // trashed.
    return QStringLiteral("nothing new in the trash");
}

/// The identity of the file at `relative` as the probe's --previewed takes it.
QByteArray previewOf(Sandbox& box, const QByteArray& relative) {
    // Has to run while the file is still the previewed one; previewedThen() calls it before its
    // change.
    const std::optional<FileIdentity> id = identifyFile(QFile::decodeName(box.path(relative)));
    if (!id)
        return QByteArray();
    // Five numbers joined by colons: device, inode, size, modification time and change time. Both
    // times are whole nanoseconds, so 7 s and 5 ns become 7000000005.
    return QByteArray::number(quint64(id->device)) + ':' + QByteArray::number(quint64(id->inode)) + ':' +
           QByteArray::number(id->size) + ':' + QByteArray::number(id->mtimeSec * 1000000000 + id->mtimeNsec) + ':' +
           QByteArray::number(id->ctimeSec * 1000000000 + id->ctimeNsec);
}

/// The picture d/a.jpg previewed, then `change` made before it is filed into t.
Setup previewedThen(const std::function<bool(Sandbox&)>& change) {
    // An empty `change` gives the plain case, in which the file is still the previewed one and
    // filing has to succeed.
    return [change](Sandbox& box, FileOperation& op) {
        op.source = "d/a.jpg";
        op.destination = "t/a.jpg";
        // The private file is laid out in every one of these rows, though only the planted link
        // leads to it. It exists before the first snapshot, so it is no change in itself.
        if (!basic(box) || !box.makeFolder("private", 0700) || !box.writeFile("private/secret", "secret", 0600))
            return false;
        // The order matters: an identity taken after the change would match the changed file, and
        // the refusals would have nothing to notice.
        op.previewed = previewOf(box, op.source);
        // An empty identity has to fail the setup, because probeArguments() would then leave out
        // --previewed and the row would test an ordinary copy or move.
        return !op.previewed.isEmpty() && (!change || change(box));
    };
}

// Builds the whole table without touching the disk, as the setups only run in operations(). It is
// called once for the row names and again for every row, so the order must be the same each time:
// rows are looked up by index.
QList<FileCase> cases() {
    QList<FileCase> table;
    for (const FileOperation::Kind kind : {FileOperation::Copy, FileOperation::Move}) {
        const QString k = kind == FileOperation::Copy ? QStringLiteral("copy: ") : QStringLiteral("move: ");
        // Captures by reference, which holds because it is used only within this pass of the loop.
        // It leaves linkSource and tmpfs at their defaults; rows that need those append to the
        // table directly.
        const auto add = [&](const QString& name, Outcome outcome, const Setup& setup, const Check& check = {}) {
            table.append({k + name, kind, outcome, setup, check});
        };

        // One file, many spellings: never copied onto itself, and a move deletes nothing.
        add(QStringLiteral("same path"), Outcome::Unchanged, sameFile("d/a.jpg"));
        add(QStringLiteral("./ spelling"), Outcome::Unchanged, sameFile("d/./a.jpg"));
        add(QStringLiteral("d/../d spelling"), Outcome::Unchanged, sameFile("d/../d/a.jpg"));
        add(QStringLiteral("doubled separator"), Outcome::Unchanged, sameFile("d//a.jpg"));
        // Relies on t being there: the system resolves t before it goes back up through "..".
        add(QStringLiteral("through another folder and back"), Outcome::Unchanged, sameFile("t/../d/a.jpg"));
        add(QStringLiteral("a symbolic link to the file"), Outcome::Unchanged,
            sameFile("d/link.jpg", [](Sandbox& box) { return symlinkAt(box, "a.jpg", "d/link.jpg"); }));
        add(QStringLiteral("an absolute symbolic link to the file"), Outcome::Unchanged,
            sameFile("d/link.jpg", [](Sandbox& box) { return symlinkAt(box, box.path("d/a.jpg"), "d/link.jpg"); }));
        // Two names of one inode, so comparing resolved paths does not reveal it. rename() between
        // two such names does nothing and yet reports success, which this row would show as a
        // wrong report.
        add(QStringLiteral("a hard link to the file"), Outcome::Unchanged, sameFile("d/hard.jpg", [](Sandbox& box) {
                return ::link(box.path("d/a.jpg").constData(), box.path("d/hard.jpg").constData()) == 0;
            }));
        // Here the last part of the destination is a plain file and the link is further up, so
        // looking only at the last part would miss that both paths mean one file.
        add(QStringLiteral("target folder a link to the source folder"), Outcome::Unchanged,
            sameFile("dlink/a.jpg", [](Sandbox& box) { return symlinkAt(box, "d", "dlink"); }));
        // The reverse of the link rows above. Renaming the link over its file would destroy the
        // picture and leave a link that points to itself.
        add(QStringLiteral("source a link, destination its file"), Outcome::Unchanged,
            [](Sandbox& box, FileOperation& op) {
                op.source = "d/link.jpg";
                op.destination = "d/a.jpg";
                return basic(box) && symlinkAt(box, "a.jpg", "d/link.jpg");
            });

        // Destinations that are not a plain old file.
        add(QStringLiteral("destination a folder"), Outcome::Unchanged,
            sameFile("t/a.jpg", [](Sandbox& box) { return box.makeFolder("t/a.jpg"); }));
        // Opening the destination for writing would follow the link and overwrite third.jpg, which
        // has to keep its content.
        add(QStringLiteral("destination a symbolic link (replaced, not written through)"), Outcome::Done,
            sameFile("t/a.jpg", [](Sandbox& box) {
                return box.writeFile("third.jpg", pictureBytes(3, 7000)) && symlinkAt(box, "../third.jpg", "t/a.jpg");
            }));
        // A test for existence that follows links calls this name free, although the link occupies
        // it.
        add(QStringLiteral("destination a dangling symbolic link"), Outcome::Done,
            sameFile("t/a.jpg", [](Sandbox& box) { return symlinkAt(box, "nowhere.jpg", "t/a.jpg"); }));
        // Writing into the existing file would change third.jpg too, as both names share one
        // inode. Only a new file put in its place leaves the third one alone.
        add(QStringLiteral("destination a hard link to a third file (left unchanged)"), Outcome::Done,
            sameFile("t/a.jpg", [](Sandbox& box) {
                return box.writeFile("third.jpg", pictureBytes(3, 7000)) &&
                       ::link(box.path("third.jpg").constData(), box.path("t/a.jpg").constData()) == 0;
            }));
        // Replacing a name needs write permission on the folder, not on the file, so mode 0444 is
        // no obstacle.
        add(QStringLiteral("read-only existing destination"), Outcome::Done,
            sameFile("t/a.jpg", [](Sandbox& box) { return box.writeFile("t/a.jpg", pictureBytes(4, 8000), 0444); }));
        add(QStringLiteral("existing destination with the same content"), Outcome::Done,
            sameFile("t/a.jpg", [](Sandbox& box) { return box.writeFile("t/a.jpg", Picture, 0600); }));

        // Sources that are not (or no longer) a file: refused at once.
        add(QStringLiteral("source a FIFO (no hang)"), Outcome::Unchanged, [](Sandbox& box, FileOperation& op) {
            op.source = "d/a.jpg";
            op.destination = "t/a.jpg";
            return box.makeFolder("d") && box.makeFolder("t") && ::mkfifo(box.path(op.source).constData(), 0644) == 0;
        });
        // The picture inside makes it visible if the folder is moved or emptied; a bare rename()
        // would move a folder as readily as a file.
        add(QStringLiteral("source a folder swapped in after listing"), Outcome::Unchanged,
            [](Sandbox& box, FileOperation& op) {
                op.source = "d/a.jpg";
                op.destination = "t/a.jpg";
                return box.makeFolder("d") && box.makeFolder("t") && box.makeFolder("d/a.jpg") &&
                       box.writeFile("d/a.jpg/inside.jpg", Picture);
            });
        // d/gone.jpg is not created at all, but an older file waits at the destination. It has to
        // stay there: setting it aside before finding the source gone would change the disk.
        add(QStringLiteral("source deleted after listing"), Outcome::Unchanged, [](Sandbox& box, FileOperation& op) {
            op.source = "d/gone.jpg";
            op.destination = "t/gone.jpg";
            return basic(box) && box.writeFile("t/gone.jpg", pictureBytes(5, 100));
        });
        // Appended directly because linkSource is the last value set: true selects
        // checkLinkSource(). The empty braces before it are the absent extra check.
        table.append({k + QStringLiteral("source a symbolic link to a picture"),
                      kind,
                      Outcome::Done,
                      [](Sandbox& box, FileOperation& op) {
                          op.source = "d/link.jpg";
                          op.destination = "t/link.jpg";
                          return basic(box) && symlinkAt(box, "a.jpg", "d/link.jpg");
                      },
                      {},
                      true});

        // Filing checks that the file is the one the preview showed.
        add(QStringLiteral("the previewed file"), Outcome::Done, previewedThen({}));
        // The path is the same as in the preview but now leads to private/secret, whose content
        // must not land in t.
        add(QStringLiteral("a link to a private file planted after the preview"), Outcome::Unchanged,
            previewedThen([](Sandbox& box) {
                return ::unlink(box.path("d/a.jpg").constData()) == 0 && symlinkAt(box, "../private/secret", "d/a.jpg");
            }));
        // The new file has the same 300000 bytes as the old one, so the size alone does not give
        // it away.
        add(QStringLiteral("another file renamed over the previewed one"), Outcome::Unchanged,
            previewedThen([](Sandbox& box) {
                return box.writeFile("d/other.jpg", pictureBytes(12, 300000)) &&
                       ::rename(box.path("d/other.jpg").constData(), box.path("d/a.jpg").constData()) == 0;
            }));
        // One byte longer than the previewed picture, so the size differs even if the times were
        // too coarse to.
        add(QStringLiteral("the previewed file edited since"), Outcome::Unchanged,
            previewedThen([](Sandbox& box) { return box.writeFile("d/a.jpg", pictureBytes(13, 300001)); }));

        // Size and depth.
        for (const bool otherFs : {false, true}) {
            // In the second pass the source lies on its own file system while t stays on the
            // sandbox's, so a move cannot be a rename and has to copy the data.
            const QByteArray folder = otherFs ? "vol" : "d";
            FileCase sparse{k +
                                (otherFs ? QStringLiteral("a 2 GB sparse file from another file system")
                                         : QStringLiteral("a 2 GB sparse file")) +
                                QStringLiteral(" (copied equal, stays sparse)"),
                            kind, Outcome::Done,
                            [folder](Sandbox& box, FileOperation& op) {
                                op.source = folder + "/sparse.jpg";
                                op.destination = "t/sparse.jpg";
                                return basic(box) && writeSparse(box, op.source);
                            },
                            [folder](const Sandbox&, const FolderState& before, const FolderState& after) {
                                // The source is looked up in `before`, as a successful move has
                                // removed it from `after`.
                                return sparseCopied(before.value(folder + "/sparse.jpg"), after.value("t/sparse.jpg"));
                            }};
            // operations() mounts on the folder named here before it runs the setup.
            if (otherFs)
                sparse.tmpfs = folder;
            table.append(sparse);
        }
        // Either result is accepted because the system refuses such a path when it is passed
        // whole. The general check still has to find the picture intact.
        add(QStringLiteral("destination path longer than PATH_MAX"), Outcome::Either,
            [](Sandbox& box, FileOperation& op) {
                QByteArray deep;
                op.source = "d/a.jpg";
                if (!basic(box) || !makeDeepFolder(box, deep))
                    return false;
                op.destination = deep + "/b.jpg";
                return true;
            });
        add(QStringLiteral("source path longer than PATH_MAX"), Outcome::Either, [](Sandbox& box, FileOperation& op) {
            QByteArray deep;
            op.destination = "t/a.jpg";
            if (!basic(box) || !makeDeepFolder(box, deep))
                return false;
            op.source = deep + "/a.jpg";
            return true;
        });

        for (const auto& [label, name] : awkwardNames()) {
            // A copy for the lambda: the list of names is gone when the setup runs, and a
            // structured binding cannot be captured before C++20.
            const QByteArray fileName = name;
            add(QStringLiteral("name with ") + label, Outcome::Done, [fileName](Sandbox& box, FileOperation& op) {
                op.source = "d/" + fileName;
                op.destination = "t/" + fileName;
                return basic(box) && box.writeFile(op.source, Picture);
            });
        }
        // The older file goes to the trash first: its trash name and .trashinfo must fit too.
        for (const auto& [label, name] : awkwardNames()) {
            const QByteArray fileName = name;
            add(QStringLiteral("over an older file, name with ") + label, Outcome::Done,
                [fileName](Sandbox& box, FileOperation& op) {
                    op.source = "d/" + fileName;
                    op.destination = "t/" + fileName;
                    // The older file has content of its own, so it can be told from the new
                    // picture wherever it ends up.
                    return basic(box) && box.writeFile(op.source, Picture) &&
                           box.writeFile(op.destination, pictureBytes(9, 3000));
                });
        }
        // The accent is the bytes c3 a9 in one name and an e followed by cc 81 in the other. Code
        // that normalises names would take the twin in d for the source, or the one in t for an
        // older file to replace.
        add(QStringLiteral("NFC name beside its NFD twin"), Outcome::Done, [](Sandbox& box, FileOperation& op) {
            op.source = "d/caf\xc3\xa9.jpg";
            op.destination = "t/caf\xc3\xa9.jpg";
            return basic(box) && box.writeFile(op.source, Picture) &&
                   box.writeFile("d/cafe\xcc\x81.jpg", pictureBytes(6, 4000)) &&
                   box.writeFile("t/cafe\xcc\x81.jpg", pictureBytes(7, 4000));
        });
    }

    // Outside the loop over copy and move, since a trash has no destination. The check takes each
    // name there and back again.
    for (const auto& [label, name] : awkwardNames()) {
        const QByteArray fileName = name;
        table.append({QStringLiteral("trash: name with ") + label, FileOperation::Trash, Outcome::Done,
                      [fileName](Sandbox& box, FileOperation& op) {
                          op.source = "d/" + fileName;
                          return basic(box) && box.writeFile(op.source, Picture);
                      },
                      [fileName](const Sandbox& box, const FolderState& before, const FolderState& after) {
                          return restoresFromTrash(box, before, after, "d/" + fileName);
                      }});
    }
    table.append({QStringLiteral("trash: a symbolic link goes as the link, its file stays"), FileOperation::Trash,
                  Outcome::Done,
                  [](Sandbox& box, FileOperation& op) {
                      op.source = "d/link.jpg";
                      return basic(box) && symlinkAt(box, "a.jpg", "d/link.jpg");
                  },
                  [](const Sandbox& box, const FolderState& before, const FolderState& after) {
                      return restoresFromTrash(box, before, after, "d/link.jpg");
                  }});
    // Both the file and its record exist beforehand, so the new entry needs another name. The old
    // one is part of the first snapshot, and restoresFromTrash() passes over it.
    table.append({QStringLiteral("trash: a name already in the trash"), FileOperation::Trash, Outcome::Done,
                  [](Sandbox& box, FileOperation& op) {
                      op.source = "d/a.jpg";
                      return basic(box) && box.makeFolder("xdg/Trash", 0700) &&
                             box.makeFolder("xdg/Trash/files", 0700) && box.makeFolder("xdg/Trash/info", 0700) &&
                             box.writeFile("xdg/Trash/files/a.jpg", pictureBytes(8, 100)) &&
                             box.writeFile("xdg/Trash/info/a.jpg.trashinfo", "[Trash Info]\nPath=/elsewhere/a.jpg\n");
                  },
                  [](const Sandbox& box, const FolderState& before, const FolderState& after) {
                      return restoresFromTrash(box, before, after, "d/a.jpg");
                  }});
    table.append({QStringLiteral("trash: a folder is refused"),
                  FileOperation::Trash,
                  Outcome::Unchanged,
                  [](Sandbox& box, FileOperation& op) {
                      op.source = "d";
                      return basic(box);
                  },
                  {}});
    return table;
}

// Paths are handed over as raw bytes below the sandbox root, without a shell, so awkward names
// need no quoting.
QList<QByteArray> probeArguments(const Sandbox& box, const FileOperation& op) {
    if (op.kind == FileOperation::Trash)
        return {"trash", box.path(op.source)};
    QList<QByteArray> args;
    // Left out when no preview was taken; the option and its value come before the command word.
    if (!op.previewed.isEmpty())
        args << "--previewed" << op.previewed;
    return args << (op.kind == FileOperation::Copy ? "copy" : "move") << box.path(op.source)
                << box.path(op.destination);
}

/// The general check for a source that is a link: the link's file is the picture.
QStringList checkLinkSource(const FolderState& before, const FolderState& after, const FileOperation& op,
                            bool reportedOk) {
    QStringList faults;
    // Fixed to d/a.jpg, so a row with linkSource set must have its link point there.
    const EntryFacts file = before.value("d/a.jpg");
    const EntryFacts copy = after.value(op.destination);
    if (!after.value("d/a.jpg").sameFile(file))
        faults << QStringLiteral("the link's file changed");
    // The destination must be a regular file, not another link, and carry the content, mode and
    // modification time of the link's file. A reported failure owes no copy.
    if (reportedOk &&
        !(copy.type == 'f' && copy.hash == file.hash && copy.mode == file.mode && copy.mtimeNs == file.mtimeNs))
        faults << QStringLiteral("the destination is not a complete copy of the link's file");
    const bool linkStays = after.value(op.source).sameFile(before.value(op.source));
    if (op.kind == FileOperation::Copy && !linkStays)
        faults << QStringLiteral("a copy removed the link");
    // A move takes away the link only; the check above already requires its file to stay. After a
    // reported failure the link may remain.
    if (op.kind == FileOperation::Move && reportedOk && after.contains(op.source))
        faults << QStringLiteral("a move left the link");
    return faults;
}

} // namespace

class TestFileCases : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void operations_data();
    void operations();
};

void TestFileCases::initTestCase() {
    // A failure here makes Qt Test skip the rows, which gives one clear message instead of one for
    // each row.
    QVERIFY2(QFile::exists(probePath()), qPrintable(probePath()));
}

void TestFileCases::operations_data() {
    // The index stands in for the row, as a test column needs a type known to Qt's meta-type
    // system and FileCase is not registered there.
    QTest::addColumn<int>("index");
    const QList<FileCase> table = cases();
    for (int i = 0; i < table.size(); ++i)
        QTest::newRow(qPrintable(table[i].name)) << i;
}

void TestFileCases::operations() {
    QFETCH(int, index);
    const FileCase c = cases().at(index);
    // A new sandbox for each row, so no row sees what another left behind.
    Sandbox box;
    FileOperation op;
    op.kind = c.kind;
    QString why;
    // Before the setup: files written first would be hidden beneath the mount. A system that does
    // not allow the mount skips the row instead of failing it.
    if (!c.tmpfs.isEmpty() && !box.mountTmpfs(c.tmpfs, 64 * 1024, &why))
        QSKIP(qPrintable(why));
    QVERIFY2(c.setup(box, op), "could not lay out the case");

    // Taken after the setup, so the links, folders and older files laid out there count as the
    // starting state.
    const FolderState before = snapshot(box.root());
    RunOptions options;
    options.trace = false;
    options.environment = box.environment();
    const ProbeRun run = runProbe(probeArguments(box, op), options);
    const FolderState after = snapshot(box.root());
    // Needed before the checks below, which get the report through `op` and judge the disk by it.
    op.reportedOk = run.reportedOk();
    const QString context =
        QStringLiteral("\n  probe: %1\n  changes:\n%2").arg(run.describe(), describeChanges(before, after));
    // Comes before the disk checks, so that a hang is reported as a hang and not as whatever it
    // left behind.
    QVERIFY2(run.started && !run.killed(), qPrintable(context));

    const QStringList faults = c.linkSource ? checkLinkSource(before, after, op, run.reportedOk())
                                            : checkFileOperation(before, after, op, box.root());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; ")) + context));
    // Every refusal says why, in words the window can show.
    if (run.exitCode > 0)
        QVERIFY2(!run.reportedReason().isEmpty(), qPrintable(QStringLiteral("a failure without a reason") + context));
    switch (c.outcome) {
    case Outcome::Unchanged:
        QVERIFY2(!run.reportedOk(), qPrintable(QStringLiteral("reported success") + context));
        // Compares with the exact text describeChanges() gives for equal snapshots, leading spaces
        // included; a change of wording there must be made here too.
        QVERIFY2(describeChanges(before, after) == QLatin1String("  (no change)"),
                 qPrintable(QStringLiteral("a refused operation changed something") + context));
        break;
    case Outcome::Done:
        QVERIFY2(run.reportedOk(), qPrintable(QStringLiteral("the operation failed") + context));
        break;
    case Outcome::Either:
        break;
    }
    if (c.check) {
        // Last, because a check may alter the disk: restoresFromTrash() puts the file back.
        // `after` was taken earlier and does not see that.
        const QString problem = c.check(box, before, after);
        QVERIFY2(problem.isEmpty(), qPrintable(problem + context));
    }
}

// Written out in place of Qt Test's own macro, because the namespace has to be entered before the
// application object exists: Linux lets a process into a new user namespace only while it has a
// single thread.
int main(int argc, char** argv) {
    // Unprivileged, the rows on a second file system run in a user and mount namespace of the test's own.
    enterMountNamespaceUnlessRoot(argv);
    QCoreApplication app(argc, argv);
    TestFileCases test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_file_cases.moc"
