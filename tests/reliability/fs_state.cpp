/*
 * Records a folder tree as facts per relative path, and judges from the records before and after a
 * copy, move or trash whether anything was lost, damaged or left behind. snapshot() walks the tree
 * through directory descriptors, and factsAt() describes an entry, with contentHash() for regular
 * files. checkFileOperation() compares two such records and returns one text per broken rule, so
 * an empty list means that it found none. The .trashinfo texts are not in the records: it reads
 * them from the disk under rootPath, so it has to run while the tree is still as the second
 * snapshot saw it.
 */
#include "fs_state.h"

#include <QCryptographicHash>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owns one descriptor and closes it at the end of the scope. A negative value, from an open that
// failed, may be stored too and is not closed. Copies are deleted because two owners would close
// the same number twice, the second time perhaps after it had been given to another file.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Sockets and devices fall under 'o'. The mark '-' does not come from here: factsAt() sets it for
// an entry it could not examine.
char typeOf(mode_t mode) {
    if (S_ISREG(mode))
        return 'f';
    if (S_ISLNK(mode))
        return 'l';
    if (S_ISDIR(mode))
        return 'd';
    if (S_ISFIFO(mode))
        return 'p';
    return 'o';
}

EntryFacts factsAt(int dirFd, const char* name) {
    EntryFacts facts;
    struct stat st;
    // A link is described itself, not what it points to. Any failure gives '-', which
    // checkFileOperation() takes as absent.
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        facts.type = '-';
        return facts;
    }
    facts.type = typeOf(st.st_mode);
    facts.size = st.st_size;
    // Keeps the permission bits with set-user-ID, set-group-ID and sticky, and drops the file
    // type: 0100644 becomes 0644.
    facts.mode = st.st_mode & 07777;
    facts.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    facts.blocks = st.st_blocks;
    facts.device = st.st_dev;
    facts.inode = st.st_ino;
    if (facts.type == 'f') {
        // If the entry was replaced since fstatat(), O_NOFOLLOW refuses a link and O_NONBLOCK
        // keeps the open from waiting for a writer on a FIFO.
        Fd fd(::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        facts.hash = fd.get() >= 0 ? contentHash(fd.get(), st.st_size) : QByteArray("unreadable");
    } else if (facts.type == 'l') {
        char target[PATH_MAX];
        // readlinkat() adds no terminating zero, so the length has to come from n. The "link:"
        // prefix keeps a target's text from equalling a file's hex digest.
        const ssize_t n = ::readlinkat(dirFd, name, target, sizeof target);
        facts.hash = QByteArray("link:") + QByteArray(target, n > 0 ? qsizetype(n) : 0);
    }
    return facts;
}

// Adds everything below dirFd to state, keyed by the path from the folder where the walk began. A
// subfolder that cannot be opened is still recorded, without its contents.
void walk(int dirFd, const QByteArray& prefix, FolderState& state) {
    // closedir() closes the descriptor given to fdopendir(), while dirFd is still needed below for
    // factsAt() and openat(), so the stream gets a duplicate. Both share one read position, so a
    // second listing through the same dirFd would start where this one ended.
    const int listFd = ::dup(dirFd);
    if (listFd < 0)
        return;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    QList<QByteArray> names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(dir);
    // The names were collected and the stream closed first, so that a deep tree does not hold an
    // open stream per level during the recursion.
    for (const QByteArray& name : names) {
        const QByteArray path = prefix.isEmpty() ? name : prefix + '/' + name;
        const EntryFacts facts = factsAt(dirFd, name.constData());
        state.insert(path, facts);
        if (facts.type == 'd') {
            Fd sub(::openat(dirFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (sub.get() >= 0)
                walk(sub.get(), path, state);
        }
    }
}

// ".Trash-1000" passes because "1000" is a number; ".Trash-" and ".Trash-old" do not. A plain
// ".Trash" is left to trashPart(), since there the trash proper is the numbered folder inside it.
bool isTrashRootName(const QByteArray& component) {
    if (component == "Trash")
        return true;
    if (!component.startsWith(".Trash-"))
        return false;
    bool ok = false;
    component.mid(7).toUInt(&ok);
    return ok;
}

/// The part of `path` from its trash folder on: "files/NAME", "info/NAME.trashinfo", "", or "files" (with
/// `root` set to the trash's own path), or a null array when the path is not in a trash.
QByteArray trashPart(const QByteArray& path, QByteArray* root = nullptr) {
    const QList<QByteArray> parts = path.split('/');
    const auto isNumber = [](const QByteArray& text) {
        bool ok = false;
        text.toUInt(&ok);
        return ok;
    };
    // The leftmost trash folder counts. For ".Trash/1000/files/a.jpg", rest is 2, so root becomes
    // ".Trash/1000" and the result is "files/a.jpg".
    for (int i = 0; i < parts.size(); ++i) {
        int rest = -1;
        if (isTrashRootName(parts[i]))
            rest = i + 1;
        else if (parts[i] == ".Trash" && i + 1 < parts.size() && isNumber(parts[i + 1]))
            rest = i + 2;
        if (rest < 0)
            continue;
        if (root)
            *root = parts.mid(0, rest).join('/');
        // The trash folder itself gives an empty but not null array, which lets callers tell it
        // from a path outside any trash.
        return rest >= parts.size() ? QByteArray("") : parts.mid(rest).join('/');
    }
    return QByteArray();
}

// For the destination "out/a.jpg", "out/.pictosort-1" matches, but "out/sub/.pictosort-1" does
// not: the temporary must stand directly in the destination's folder. A destination without a
// slash lies in the root, where the folder prefix is empty.
bool isTemporaryOf(const QByteArray& path, const QByteArray& destination) {
    const qsizetype slash = destination.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray() : destination.left(slash + 1);
    if (!path.startsWith(folder))
        return false;
    const QByteArray name = path.mid(folder.size());
    return name.startsWith(".pictosort-") && !name.contains('/');
}

// Percent-encoding keeps a name with a line break or invalid UTF-8 readable on one line of a
// report.
QString show(const QByteArray& path) {
    return QString::fromUtf8(path.toPercentEncoding("/ -_.,'"));
}

// Inode, device and block count are left out, since a copy is a new file and may be allocated
// differently.
bool completeCopy(const EntryFacts& copy, const EntryFacts& original) {
    return copy.type == 'f' && copy.hash == original.hash && copy.size == original.size && copy.mode == original.mode &&
           copy.mtimeNs == original.mtimeNs;
}

} // namespace

QByteArray contentHash(int fd, qint64 size) {
    // The hash is of the logical content, block by block, with an all-zero block counted the same whether it
    // is a hole or written zeros: a sparse original and a copy that filled its holes compare equal here
    // (sparseness is checked by its own test), and a 2 GB hole costs no reading.
    constexpr qint64 Block = 64 * 1024;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // A zero block adds the same mark whatever its length, so without the size, files of 10 and 20
    // zero bytes would hash alike.
    hash.addData(QByteArray::number(size));
    std::unique_ptr<char[]> buffer(new char[Block]);
    static const char zeros[Block] = {};
    qint64 nextData = -1;
    for (qint64 block = 0; block < size; block += Block) {
        const qint64 length = std::min(Block, size - block);
        if (nextData < block) {
            // nextData is where the next data begins, and is looked up again only when the loop
            // has passed it. With a hole over the first 1048576 bytes, one lseek() covers 16
            // blocks. ENXIO means no data up to the end, so the rest counts as a hole; after any
            // other error the block is simply read.
            const off_t data = ::lseek(fd, block, SEEK_DATA);
            nextData = data < 0 ? (errno == ENXIO ? size : block) : data;
        }
        if (nextData >= block + length) {
            hash.addData(QByteArrayView("Z", 1));
            continue;
        }
        qint64 done = 0;
        // pread() may return less than asked, so it is repeated until the block is full. An error
        // or an early end of the file gives "unreadable" instead of a digest.
        while (done < length) {
            const ssize_t n = ::pread(fd, buffer.get() + done, size_t(length - done), off_t(block + done));
            if (n <= 0)
                return QByteArray("unreadable");
            done += n;
        }
        if (std::memcmp(buffer.get(), zeros, size_t(length)) == 0) {
            hash.addData(QByteArrayView("Z", 1));
        } else {
            hash.addData(QByteArrayView("D", 1));
            hash.addData(QByteArrayView(buffer.get(), length));
        }
    }
    return hash.result().toHex();
}

// The root itself gets no entry, and a root that cannot be opened gives an empty state.
FolderState snapshot(const QByteArray& root) {
    FolderState state;
    Fd fd(::open(root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        walk(fd.get(), QByteArray(), state);
    return state;
}

EntryFacts factsOf(const QByteArray& path) {
    return factsAt(AT_FDCWD, path.constData());
}

// Accepts direct children of files/ alone: "Trash/files/a.jpg" gives "a.jpg", while
// "Trash/files/dir/b.jpg", inside a trashed folder, gives a null array. trashRoot is set for any
// path in a trash, even when no name is returned.
QByteArray trashedName(const QByteArray& path, QByteArray* trashRoot) {
    const QByteArray part = trashPart(path, trashRoot);
    if (!part.startsWith("files/"))
        return QByteArray();
    const QByteArray name = part.mid(6);
    return name.contains('/') ? QByteArray() : name;
}

// Lines are split before decoding, so an encoded line break in a name stays part of the path:
// "Path=/pics/a%20b.jpg" gives "/pics/a b.jpg".
QByteArray trashInfoPath(const QByteArray& trashInfo) {
    for (const QByteArray& line : trashInfo.split('\n'))
        if (line.startsWith("Path="))
            return QByteArray::fromPercentEncoding(line.mid(5));
    return QByteArray();
}

QString describeChanges(const FolderState& before, const FolderState& after) {
    QStringList lines;
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (!after.contains(it.key()))
            lines << QStringLiteral("  gone:    ") + show(it.key());
        else if (it->type != 'd' && !it->sameFile(after.value(it.key())))
            lines << QStringLiteral("  changed: ") + show(it.key());
    }
    for (auto it = after.begin(); it != after.end(); ++it)
        if (!before.contains(it.key()))
            lines << QStringLiteral("  new:     ") + show(it.key()) +
                         QStringLiteral(" (%1, %2 bytes)").arg(QChar::fromLatin1(it->type)).arg(it->size);
    return lines.isEmpty() ? QStringLiteral("  (no change)") : lines.join(u'\n');
}

// The paths in op are relative to the root, like the keys of both states. rootPath is the root's
// absolute path without a final slash, as it is joined to them with '/' and compared with the
// paths in .trashinfo files.
QStringList checkFileOperation(const FolderState& before, const FolderState& after, const FileOperation& op,
                               const QByteArray& rootPath) {
    QStringList faults;
    EntryFacts none;
    none.type = '-';
    const EntryFacts source = before.value(op.source, none);
    const EntryFacts oldDestination = op.destination.isEmpty() ? none : before.value(op.destination, none);
    const EntryFacts sourceAfter = after.value(op.source, none);
    const EntryFacts destinationAfter = op.destination.isEmpty() ? none : after.value(op.destination, none);
    // A folder at the destination is not counted as an old file that could be replaced or trashed;
    // oldStays below handles it.
    const bool hasOldDestination = oldDestination.type != '-' && oldDestination.type != 'd';

    // Everything else must be exactly as it was (folders may only gain entries).
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (it.key() == op.source || it.key() == op.destination)
            continue;
        const EntryFacts now = after.value(it.key(), none);
        if (it->type == 'd' ? now.type != 'd' : !it->sameFile(now))
            faults << QStringLiteral("a bystander changed or went: ") + show(it.key());
    }

    // New entries: the destination, the trash and its new entries, and after a crash the temporary.
    QList<QByteArray> trashedFiles;
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (before.contains(it.key()) || it.key() == op.destination)
            continue;
        const QByteArray part = trashPart(it.key());
        if (part.isNull()) {
            if (op.crashed && !op.destination.isEmpty() && isTemporaryOf(it.key(), op.destination))
                continue;
            faults << QStringLiteral("left behind: ") + show(it.key());
            continue;
        }
        if (part.isEmpty() || part == "files" || part == "info")
            continue;
        const QByteArray name = trashedName(it.key());
        if (!name.isEmpty()) {
            trashedFiles << it.key();
            continue;
        }
        if (part.startsWith("info/") && part.endsWith(".trashinfo") && !part.mid(5).contains('/')) {
            QByteArray root;
            trashPart(it.key(), &root);
            // Cuts "info/" and the 10 characters of ".trashinfo": "info/a.jpg.trashinfo" belongs
            // to "files/a.jpg" in the same trash.
            const QByteArray file = root + "/files/" + part.mid(5).chopped(10);
            // The .trashinfo is made before the file is moved in, so an operation cut short may
            // leave one alone.
            if (!after.contains(file) && !op.crashed && !op.unlinkFails)
                faults << QStringLiteral("a .trashinfo without its file: ") + show(it.key());
            continue;
        }
        faults << QStringLiteral("unexpected entry in the trash: ") + show(it.key());
    }

    // Each new trashed file must be one the operation may trash, whole, with its .trashinfo naming it.
    bool sourceInTrash = false;
    bool oldDestinationInTrash = false;
    for (const QByteArray& path : std::as_const(trashedFiles)) {
        QByteArray root;
        const QByteArray name = trashedName(path, &root);
        const QByteArray infoKey = root + "/info/" + name + ".trashinfo";
        QByteArray infoText;
        if (after.contains(infoKey)) {
            const QByteArray full = rootPath + '/' + infoKey;
            const int fd = ::open(full.constData(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                char text[8192];
                const ssize_t n = ::read(fd, text, sizeof text);
                ::close(fd);
                infoText = QByteArray(text, n > 0 ? qsizetype(n) : 0);
            }
        } else {
            faults << QStringLiteral("a trashed file without its .trashinfo: ") + show(path);
        }
        const QByteArray original = trashInfoPath(infoText);
        // A trash on another volume stores the path relative to that volume's top folder, which is
        // not known here, so a relative path matches as a suffix of whole components: "pics/a.jpg"
        // fits "/mnt/pics/a.jpg", but "ics/a.jpg" does not.
        const auto names = [&](const QByteArray& relative) {
            const QByteArray absolute = rootPath + '/' + relative;
            return original == absolute || (!original.startsWith('/') && absolute.endsWith(QByteArray('/' + original)));
        };
        const EntryFacts trashed = after.value(path);
        // The .trashinfo must name the file and the facts must match as well. The source is
        // accepted in the trash just for a trash operation; a copy or move may put the old
        // destination there.
        if (op.kind == FileOperation::Trash && names(op.source) && trashed.sameFile(source)) {
            sourceInTrash = true;
        } else if (hasOldDestination && names(op.destination) && trashed.sameFile(oldDestination)) {
            oldDestinationInTrash = true;
        } else if (infoText.isEmpty()) {
            faults << QStringLiteral("a trashed file that is not the operation's: ") + show(path);
        } else {
            faults << QStringLiteral("a trashed file whose .trashinfo names %1, or whose content is not that "
                                     "of the file it names: ")
                              .arg(show(original)) +
                          show(path);
        }
    }

    const bool sourceKept = source.sameFile(sourceAfter);
    const bool copied = completeCopy(destinationAfter, source);
    if (op.kind == FileOperation::Trash) {
        if (!sourceKept && !sourceInTrash)
            faults << QStringLiteral("the picture is neither where it was nor whole in the trash");
        if (op.reportedOk && !(sourceAfter.type == '-' && sourceInTrash))
            faults << QStringLiteral("reported success, but the file is not in the trash");
        return faults;
    }

    // This holds whatever the operation reported, also after a crash: one whole picture must exist
    // at one end or the other.
    if (!sourceKept && !copied)
        faults << QStringLiteral("the picture is neither whole at its source nor complete at the destination");
    if (sourceAfter.type != '-' && !sourceKept)
        faults << QStringLiteral("the source changed");
    if (op.kind == FileOperation::Copy && !sourceKept)
        faults << QStringLiteral("a copy did not leave the source as it was");
    const bool oldStays = oldDestination.type == 'd' ? destinationAfter.type == 'd'
                                                     : hasOldDestination && destinationAfter.sameFile(oldDestination);
    if (destinationAfter.type != '-' && !copied && !oldStays)
        faults << QStringLiteral("the destination is neither its old file nor a complete copy (content, mode, "
                                 "modification time)");
    // An old destination with the same content as the source may vanish without going to the
    // trash, since its content survives in the source or the copy.
    if (hasOldDestination && oldDestination.hash != source.hash && !destinationAfter.sameFile(oldDestination) &&
        !oldDestinationInTrash)
        faults << QStringLiteral("the old destination, with other content, is lost");
    // A success report is held to more than the rules above. A failure report beside a finished
    // copy is not counted as a fault.
    if (op.reportedOk) {
        if (!copied)
            faults << QStringLiteral("reported success, but the destination is not a complete copy");
        if (op.kind == FileOperation::Move && sourceAfter.type != '-')
            faults << QStringLiteral("reported a move as done, but the source is still there");
    }
    return faults;
}
