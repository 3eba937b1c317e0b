#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

/// Reads the file list of a folder again and again, each time from disk. It gives what listFolder() (Files),
/// filtered by a WildcardPattern and put in order by sortNaturally(), gives, but remembers the entries of the
/// last read: when the folder and the pattern are the same and the directory's entries are the ones read last
/// time less some (each Move or Delete while sorting takes one file out), the new list is the last one less
/// those names, and re-reading 100,000 entries costs little more than the readdir() itself. Any entry that is
/// new, or came back as another kind of entry (a folder where a file was), or a link that now leads elsewhere,
/// makes it list the folder afresh. Only names and kinds matter to the list, so a file replaced by another
/// of the same name is still the same entry.
class FileListReader {
public:
    /// The sorted names of the regular, non-hidden files in `folder` that match `patterns`. A folder that
    /// cannot be read lists nothing (a read that fails part-way lists what it read).
    QStringList read(const QString& folder, const QString& patterns);

    /// Whether the last read could reuse the one before it (tests).
    bool lastReadReused() const { return m_reused; }

private:
    struct Entry {
        quint32 offset; ///< where its name starts in m_names
        quint32 length;
        bool regular; ///< a regular file, or a link that led to one
    };

    void forget();

    QString m_folder;
    QString m_patterns;
    bool m_valid = false;
    bool m_reused = false;
    QByteArray m_names;           ///< the names of the last read's entries, back to back, in readdir order
    std::vector<Entry> m_entries; ///< the last read's entries, hidden ones left out
    QStringList m_listed;         ///< the last read's result
};
