#pragma once

#include "filesystem/posix_io.h"
#include "history/filing_history.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

/// The history's file: an append-only journal of records, one a line, each line ending in a checksum so a
/// write cut short by a crash (or a block the disk lost) is told from a record. Beside it a lock file, taken
/// with flock() by whichever instance of the program reads or writes the journal, so two never append at
/// once and none reads half a record. The lock is held only to read, to append and to compact: never while a
/// step's files are moved (a step under way is marked by its instance's lease, HistoryLease).
///
/// The journal is never edited in place: compaction writes a new one and renames it over the old, and every
/// instance notices the new file (another inode under the name) the next time it takes the lock.
///
/// Both files must be the user's own: plain files with one name each, owned by the user, in a folder of the
/// user's that nobody else may read or write, opened without following a link. Anything else (a link planted
/// to another file, a file of another user) is refused: the history is then kept for this session only. A
/// journal is only ever cut (a torn last line) or appended to once it is known to start with its header; a
/// file under its name that does not, or one above MaxSize, is set aside under another name and the history
/// starts anew.
class HistoryJournal {
public:
    /// The largest journal read; compaction keeps it far below.
    static constexpr qint64 MaxSize = 64 * 1024 * 1024;

    /// Makes `folder` (mode 0700) when missing and opens the journal and its lock there. When either cannot
    /// be opened or is refused, isOpen() is false and error() says why; every other call then does nothing.
    explicit HistoryJournal(const QString& folder);

    bool isOpen() const { return m_journal.isOpen(); }
    JournalError error() const { return m_error; }
    QString path() const { return m_path; }

    /// Takes the lock: waiting for another instance to release it, or failing at once when `wait` is false.
    bool lock(bool wait);
    void unlock();

    /// Reads the complete records appended since the last call (by this instance or another), in pieces,
    /// and hands each to `record`, oldest first. Calls `restart` first when the journal was replaced since
    /// (compacted by another instance, or set aside), so the records are all of it and what was read before
    /// no longer counts. A torn last line left by a crash is cut off, so the next record starts on a line of
    /// its own; lines whose checksum fails are skipped and counted. Call with the lock held.
    void readNew(const std::function<void()>& restart, const std::function<void(const QByteArray&)>& record);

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

    /// What there is to tell the user since the last call (JournalError's codes), each kind once.
    QList<JournalError> takeNotes();

    /// The line for a record, with its checksum, and the record of a line (false when it is not one).
    static QByteArray frame(const QByteArray& record);
    static bool unframe(const QByteArray& line, QByteArray& record);

private:
    /// What a journal's first bytes are: its header, the start of a header that a crash cut short, something
    /// else, or not read (an error of the disk).
    enum class Start { Journal, Empty, Foreign, Unreadable };

    bool reopen();
    /// Opens one of the two files, refusing one that is not the user's own plain file.
    int openOwnFile(const QString& path, int flags);
    bool checkFolder();
    Start startOf(qint64 size);
    bool setAside(JournalError::Reason reason);
    void fail(const QString& what, int errorCode);
    void refuse(const QString& what, JournalError::Reason reason);
    void failToWrite(int errorCode);
    void note(const JournalError& note);

    QString m_folder;
    QString m_path;
    JournalError m_error;
    FileDescriptor m_journal;
    FileDescriptor m_lock;
    qint64 m_offset = 0;
    bool m_locked = false;
    /// True once the open journal is known to start with its header (or to be empty): only then is it cut
    /// or appended to. m_uncheckedError is why it could not be read to know.
    bool m_checked = false;
    int m_uncheckedError = 0;
    QList<JournalError> m_notes;
    bool m_keepingSaid = false;
    bool m_writingSaid = false;
    bool m_damageSaid = false;
    qint64 m_damaged = 0;
};
