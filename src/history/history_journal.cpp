#include "history/history_journal.h"

#include "filesystem/paths.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char JournalName[] = "history.journal";
const char LockName[] = "history.lock";

QByteArray checksum(const QByteArray& record) {
    return QByteArray::number(qChecksum(record, Qt::ChecksumIso3309), 16).rightJustified(4, '0');
}

} // namespace

HistoryJournal::HistoryJournal(const QString& folder) : m_folder(folder), m_path(joinPath(folder, JournalName)) {
    const QByteArray native = nativePath(folder);
    if (!makeFolders(native)) {
        fail(folder, errno);
        return;
    }
    m_lock.reset(::open(nativePath(joinPath(folder, LockName)).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!m_lock.isOpen()) {
        fail(joinPath(folder, LockName), errno);
        return;
    }
    reopen();
}

void HistoryJournal::fail(const QString& what, int errorCode) {
    m_error = {JournalError::Code::CannotKeep, what, errorCode};
    m_journal.reset(-1);
}

void HistoryJournal::failToWrite(int errorCode) {
    m_error = {JournalError::Code::CannotWrite, m_path, errorCode};
}

bool HistoryJournal::reopen() {
    // O_APPEND: every record lands at the end, wherever this instance last read.
    m_journal.reset(::open(nativePath(m_path).constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
    m_offset = 0;
    if (!m_journal.isOpen()) {
        fail(m_path, errno);
        return false;
    }
    // A journal just made: its name must reach the disk too, or a power cut could take the whole file with
    // the records flushed into it.
    struct stat st;
    if (::fstat(m_journal.get(), &st) == 0 && st.st_size == 0)
        syncFolder(nativePath(m_folder));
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
    if (::stat(nativePath(m_path).constData(), &named) != 0 || ::fstat(m_journal.get(), &open) != 0)
        return true;
    return named.st_ino != open.st_ino || named.st_dev != open.st_dev || open.st_size != m_offset;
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

QList<QByteArray> HistoryJournal::readNew(bool& restarted) {
    restarted = false;
    QList<QByteArray> records;
    if (!isOpen())
        return records;
    struct stat named, open;
    if (::stat(nativePath(m_path).constData(), &named) != 0 || ::fstat(m_journal.get(), &open) != 0 ||
        named.st_ino != open.st_ino || named.st_dev != open.st_dev) {
        // Replaced by a compaction (or removed by hand): what is under the name now is the whole history.
        if (!reopen())
            return records;
        restarted = true;
        if (::fstat(m_journal.get(), &open) != 0)
            return records;
    }
    if (open.st_size < m_offset) {
        // Shorter than what was read: cut by hand. Read it all again.
        m_offset = 0;
        restarted = true;
    }
    if (open.st_size == m_offset)
        return records;
    QByteArray data(qsizetype(open.st_size - m_offset), Qt::Uninitialized);
    const ssize_t n = readFully(m_journal.get(), data.data(), size_t(data.size()), off_t(m_offset));
    if (n < 0)
        return records;
    data.truncate(n);
    qsizetype start = 0;
    for (qsizetype end; (end = data.indexOf('\n', start)) >= 0; start = end + 1) {
        QByteArray record;
        if (unframe(data.mid(start, end - start), record))
            records.append(record);
    }
    m_offset += start;
    if (start < data.size() && m_locked) {
        // A line without its end: an append that a crash cut short (every append is made under the lock,
        // which is held now, so nobody is writing it). Its record was never flushed, so its operation never
        // started; cut it off so the next record is not glued to it.
        if (::ftruncate(m_journal.get(), off_t(m_offset)) != 0)
            m_offset += data.size() - start;
    }
    return records;
}

bool HistoryJournal::append(const QByteArray& record, bool sync) {
    if (!isOpen())
        return false;
    const QByteArray line = frame(record);
    struct stat st;
    if (::fstat(m_journal.get(), &st) != 0)
        return false;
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
    return true;
}
