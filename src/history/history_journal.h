#pragma once

#include "filesystem/posix_io.h"
#include "history/filing_history.h"

#include <QByteArray>
#include <QList>
#include <QString>

/// The history's file: an append-only journal of records, one a line, each line ending in a checksum so a
/// write cut short by a crash (or a block the disk lost) is told from a record. Beside it a lock file, taken
/// with flock() by whichever instance of the program reads or writes the journal, so two never append at
/// once and none reads half a record. The lock is held only to read, to append and to compact: never while a
/// step's files are moved (a step under way is marked by its instance's lease, HistoryLease).
///
/// The journal is never edited in place: compaction writes a new one and renames it over the old, and every
/// instance notices the new file (another inode under the name) the next time it takes the lock.
class HistoryJournal {
public:
    /// Makes `folder` (mode 0700) when missing and opens the journal and its lock there. When either cannot
    /// be opened, isOpen() is false and error() says why; every other call then does nothing.
    explicit HistoryJournal(const QString& folder);

    bool isOpen() const { return m_journal.isOpen(); }
    JournalError error() const { return m_error; }
    QString path() const { return m_path; }

    /// Takes the lock: waiting for another instance to release it, or failing at once when `wait` is false.
    bool lock(bool wait);
    void unlock();

    /// The complete records appended since the last call (by this instance or another), oldest first. Sets
    /// `restarted` when the journal was replaced since (compacted by another instance), so the records are
    /// all of it and what was read before no longer counts. A torn last line left by a crash is cut off, so
    /// the next record starts on a line of its own; lines whose checksum fails are skipped. Call with the lock
    /// held.
    QList<QByteArray> readNew(bool& restarted);

    /// Appends one record (it must not hold a line break), flushed to the disk with fdatasync when `sync`.
    /// Call with the lock held, after readNew(), so the record is counted as read.
    bool append(const QByteArray& record, bool sync);

    /// Replaces the journal with one that holds `records` (compaction): written beside it, flushed, renamed
    /// over it. Call with the lock held.
    bool rewrite(const QList<QByteArray>& records);

    /// The journal's size in bytes as last read or written.
    qint64 size() const { return m_offset; }

    /// True when the file under the journal's name is not the one last read to its end: another instance
    /// appended to it, or compacted it. Looks at its size and inode only, without the lock, so it is cheap
    /// enough to ask often.
    bool changedSinceRead() const;

    /// The line for a record, with its checksum, and the record of a line (false when it is not one).
    static QByteArray frame(const QByteArray& record);
    static bool unframe(const QByteArray& line, QByteArray& record);

private:
    bool reopen();
    void fail(const QString& what, int errorCode);
    void failToWrite(int errorCode);

    QString m_folder;
    QString m_path;
    JournalError m_error;
    FileDescriptor m_journal;
    FileDescriptor m_lock;
    qint64 m_offset = 0;
    bool m_locked = false;
};
