#include "history/history_journal.h"

#include "filesystem/paths.h"
#include "history/step_record.h"

#include <QDateTime>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

const char JournalName[] = "history.journal";
const char LockName[] = "history.lock";

/// The journal is read this much at a time, and a line longer than MaxLine is taken for damage: no record
/// comes near it, and reading one never holds more than that.
constexpr qint64 PieceSize = 1024 * 1024;
constexpr qsizetype MaxLine = 16 * 1024 * 1024;
/// A header of any format fits in this much of the file's start.
constexpr qsizetype MaxHeader = 4096;

/// The CRC-16 of ISO 3309 (reflected, polynomial 0x8408), as qChecksum(Qt::ChecksumIso3309) computes it, a
/// byte a step through a table of 256 entries: Qt's takes half a byte a step, which for a step of a hundred
/// files (a record of some 30 kB, written twice) was a tenth of the step's time.
struct Iso3309Table {
    quint16 entries[256];
    constexpr Iso3309Table() : entries() {
        for (unsigned byte = 0; byte < 256; ++byte) {
            unsigned crc = byte;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 1) != 0 ? (crc >> 1) ^ 0x8408 : crc >> 1;
            entries[byte] = quint16(crc);
        }
    }
};
constexpr Iso3309Table Iso3309;

quint16 iso3309(const QByteArray& data) {
    unsigned crc = 0xffff;
    for (const char c : data)
        crc = (crc >> 8) ^ Iso3309.entries[(crc ^ uchar(c)) & 0xff];
    return quint16(~crc);
}

QByteArray checksum(const QByteArray& record) {
    return QByteArray::number(iso3309(record), 16).rightJustified(4, '0');
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_dev == b.st_dev;
}

} // namespace

HistoryJournal::HistoryJournal(const QString& folder) : m_folder(folder), m_path(joinPath(folder, JournalName)) {
    if (!makeFolders(nativePath(folder))) {
        fail(folder, errno);
        return;
    }
    if (!checkFolder())
        return;
    m_lock.reset(openOwnFile(joinPath(folder, LockName), O_RDWR));
    if (!m_lock.isOpen())
        return;
    reopen();
}

void HistoryJournal::note(const JournalError& note) {
    m_notes.append(note);
}

void HistoryJournal::fail(const QString& what, int errorCode) {
    m_error = {JournalError::Code::CannotKeep, what, errorCode};
    m_journal.reset(-1);
    if (!std::exchange(m_keepingSaid, true))
        note(m_error);
}

void HistoryJournal::refuse(const QString& what, JournalError::Reason reason) {
    m_error = {JournalError::Code::Refused, what, 0, reason};
    m_journal.reset(-1);
    if (!std::exchange(m_keepingSaid, true))
        note(m_error);
}

void HistoryJournal::failToWrite(int errorCode) {
    m_error = {JournalError::Code::CannotWrite, m_path, errorCode};
    if (!std::exchange(m_writingSaid, true))
        note(m_error);
}

QList<JournalError> HistoryJournal::takeNotes() {
    return std::exchange(m_notes, {});
}

bool HistoryJournal::checkFolder() {
    // The folder itself may be reached through a link the user made (a state folder on another disk); what
    // it is matters: the user's own, closed to everyone else, so nobody else can put a link or a file of
    // theirs under the journal's names.
    FileDescriptor dir(::open(nativePath(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st;
    if (!dir.isOpen() || ::fstat(dir.get(), &st) != 0) {
        fail(m_folder, errno);
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        refuse(m_folder, JournalError::Reason::OtherOwner);
        return false;
    }
    if ((st.st_mode & 077) != 0) {
        refuse(m_folder, JournalError::Reason::OpenToOthers);
        return false;
    }
    return true;
}

int HistoryJournal::openOwnFile(const QString& path, int flags) {
    // O_NOFOLLOW: a link under the name is refused (ELOOP), and a dangling one does not make its target.
    const int fd = ::open(nativePath(path).constData(), flags | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == ELOOP)
            refuse(path, JournalError::Reason::Linked);
        else
            fail(path, errno);
        return -1;
    }
    struct stat st;
    JournalError::Reason refusal = JournalError::Reason::None;
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        fail(path, error);
        return -1;
    }
    if (!S_ISREG(st.st_mode))
        refusal = JournalError::Reason::NotAFile;
    else if (st.st_nlink > 1)
        refusal = JournalError::Reason::HardLinked;
    else if (st.st_uid != ::geteuid())
        refusal = JournalError::Reason::OtherOwner;
    if (refusal != JournalError::Reason::None) {
        ::close(fd);
        refuse(path, refusal);
        return -1;
    }
    return fd;
}

bool HistoryJournal::reopen() {
    // O_APPEND: every record lands at the end, wherever this instance last read.
    const int fd = openOwnFile(m_path, O_RDWR | O_APPEND);
    m_journal.reset(fd);
    m_offset = 0;
    m_checked = false;
    if (fd < 0)
        return false;
    // A journal just made: its name must reach the disk too, or a power cut could take the whole file with
    // the records flushed into it.
    struct stat st;
    if (::fstat(m_journal.get(), &st) == 0 && st.st_size == 0) {
        syncFolder(nativePath(m_folder));
        m_checked = true;
    }
    return true;
}

bool HistoryJournal::lock(bool wait) {
    if (!m_lock.isOpen())
        return false;
    while (::flock(m_lock.get(), LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
        if (errno != EINTR)
            return false;
    }
    m_locked = true;
    return true;
}

void HistoryJournal::unlock() {
    if (m_locked)
        ::flock(m_lock.get(), LOCK_UN);
    m_locked = false;
}

bool HistoryJournal::changedSinceRead() const {
    if (!isOpen())
        return false;
    struct stat named, open;
    if (::lstat(nativePath(m_path).constData(), &named) != 0 || ::fstat(m_journal.get(), &open) != 0)
        return true;
    return !sameFile(named, open) || open.st_size != m_offset;
}

QByteArray HistoryJournal::frame(const QByteArray& record) {
    return record + '\t' + checksum(record) + '\n';
}

bool HistoryJournal::unframe(const QByteArray& line, QByteArray& record) {
    const qsizetype tab = line.lastIndexOf('\t');
    if (tab < 0)
        return false;
    record = line.left(tab);
    return line.mid(tab + 1) == checksum(record);
}

HistoryJournal::Start HistoryJournal::startOf(qint64 size) {
    // Only the first line is read: a journal's header of any format, a record with its checksum whose type
    // is "journal".
    QByteArray start(qsizetype(qMin<qint64>(size, MaxHeader)), Qt::Uninitialized);
    const ssize_t n = readFully(m_journal.get(), start.data(), size_t(start.size()), 0);
    if (n < 0) {
        m_uncheckedError = errno;
        return Start::Unreadable;
    }
    start.truncate(n);
    const qsizetype end = start.indexOf('\n');
    QByteArray header;
    if (end >= 0 && unframe(start.left(end), header) && header.startsWith("{\"r\":\"journal\""))
        return Start::Journal;
    // The start of this version's own header and nothing more: its first append, cut short by a crash.
    if (end < 0 && qint64(n) == size && frame(journalHeader()).startsWith(start))
        return Start::Empty;
    return Start::Foreign;
}

bool HistoryJournal::setAside(JournalError::Reason reason) {
    // Kept under a name of its own beside the journal, for the user to look at; never read again.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = m_path + QStringLiteral(".set-aside-") + stamp;
    for (int n = 1; n <= 100; ++n) {
        const QString name = n == 1 ? base : base + u'-' + QString::number(n);
        if (renameNoReplace(nativePath(m_path), nativePath(name))) {
            syncFolder(nativePath(m_folder));
            note({JournalError::Code::SetAside, name, 0, reason});
            return reopen();
        }
        if (errno != EEXIST)
            break;
    }
    fail(m_path, errno);
    return false;
}

void HistoryJournal::readNew(const std::function<void()>& restart,
                             const std::function<void(const QByteArray&)>& record) {
    if (!isOpen())
        return;
    struct stat named, open;
    if (::lstat(nativePath(m_path).constData(), &named) != 0 || ::fstat(m_journal.get(), &open) != 0 ||
        !sameFile(named, open)) {
        // Replaced by a compaction (or removed by hand): what is under the name now is the whole history.
        if (!reopen())
            return;
        restart();
        if (::fstat(m_journal.get(), &open) != 0)
            return;
    }
    if (open.st_size < m_offset) {
        // Shorter than what was read: cut by hand. Read it all again.
        m_offset = 0;
        restart();
    }
    if (m_offset == 0 && open.st_size == 0)
        m_checked = true;
    if (m_offset == 0 && open.st_size > 0) {
        // Before a byte of it counts (or is cut, or added to): a journal, and one of a size that is read in a
        // moment.
        const Start start = open.st_size > MaxSize ? Start::Foreign : startOf(open.st_size);
        if (start == Start::Unreadable)
            return;
        if (start == Start::Empty && m_locked && ::ftruncate(m_journal.get(), 0) == 0) {
            m_checked = true;
            return;
        }
        if (start != Start::Journal) {
            if (m_locked &&
                setAside(open.st_size > MaxSize ? JournalError::Reason::TooLarge : JournalError::Reason::NotAJournal))
                restart();
            return;
        }
        m_checked = true;
    }
    // In pieces, so that memory holds one piece and one line at a time, whatever the journal's size.
    QByteArray piece(qsizetype(PieceSize), Qt::Uninitialized);
    QByteArray line;
    bool overlong = false;
    qint64 damaged = 0;
    qint64 at = m_offset;
    qint64 lineEnd = m_offset; // just after the last complete line
    bool complete = true;
    while (at < open.st_size) {
        const ssize_t n =
            readFully(m_journal.get(), piece.data(), size_t(qMin<qint64>(PieceSize, open.st_size - at)), off_t(at));
        if (n <= 0) {
            complete = false;
            break;
        }
        const char* data = piece.constData();
        qsizetype start = 0;
        while (start < n) {
            const void* found = std::memchr(data + start, '\n', size_t(n - start));
            const qsizetype end = found ? qsizetype(static_cast<const char*>(found) - data) : qsizetype(n);
            if (!overlong) {
                line.append(data + start, end - start);
                if (line.size() > MaxLine) {
                    overlong = true;
                    line = QByteArray();
                }
            }
            if (!found)
                break;
            QByteArray bytes;
            if (!overlong && unframe(line, bytes))
                record(bytes);
            else
                ++damaged;
            line.clear();
            overlong = false;
            lineEnd = at + end + 1;
            start = end + 1;
        }
        at += n;
    }
    m_offset = lineEnd;
    if (complete && lineEnd < open.st_size && m_locked) {
        // A line without its end: an append that a crash cut short (every append is made under the lock,
        // which is held now, so nobody is writing it). Its record was never flushed, so its operation never
        // started; cut it off so the next record is not glued to it.
        if (::ftruncate(m_journal.get(), off_t(m_offset)) != 0)
            m_offset = open.st_size;
    }
    m_damaged += damaged;
    if (m_damaged > 0 && !std::exchange(m_damageSaid, true))
        note({JournalError::Code::Damaged, m_path, 0, JournalError::Reason::None, m_damaged});
}

bool HistoryJournal::append(const QByteArray& record, bool sync) {
    if (!isOpen())
        return false;
    if (!m_checked) {
        // Not read under the lock since it was opened (the lock failed, or the disk): nothing is added to a
        // file not known to be a journal.
        failToWrite(m_uncheckedError != 0 ? m_uncheckedError : ENOLCK);
        return false;
    }
    const QByteArray line = frame(record);
    struct stat st;
    if (::fstat(m_journal.get(), &st) != 0) {
        failToWrite(errno);
        return false;
    }
    // One write() of the whole line: with O_APPEND it lands in one piece at the end.
    const ssize_t n = ::write(m_journal.get(), line.constData(), size_t(line.size()));
    if (n != line.size()) {
        const int error = n < 0 ? errno : ENOSPC;
        // Take back a partial line, so the next record starts on its own.
        if (n > 0 && ::ftruncate(m_journal.get(), st.st_size) != 0)
            m_offset = st.st_size + n;
        failToWrite(error);
        return false;
    }
    if (st.st_size == m_offset)
        m_offset += n;
    if (sync && ::fdatasync(m_journal.get()) != 0) {
        failToWrite(errno);
        return false;
    }
    return true;
}

bool HistoryJournal::rewrite(const QList<QByteArray>& records) {
    if (!isOpen())
        return false;
    QByteArray data;
    for (const QByteArray& record : records)
        data += frame(record);
    QByteArray temporary = nativePath(joinPath(m_folder, QStringLiteral(".history-XXXXXX")));
    FileDescriptor out(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!out.isOpen())
        return false;
    if (!writeFully(out.get(), data.constData(), size_t(data.size()), 0) || ::fchmod(out.get(), 0600) != 0 ||
        ::fsync(out.get()) != 0 || !out.close() ||
        ::rename(temporary.constData(), nativePath(m_path).constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    syncFolder(nativePath(m_folder));
    if (!reopen())
        return false;
    m_offset = data.size();
    m_checked = true;
    return true;
}
