#pragma once

#include <QString>
#include <QStringList>
#include <memory>

struct FolderScan;

/// Reads the file list of a folder again and again, each time from disk. It gives what listFolder() (Files),
/// filtered by a WildcardPattern and put in order by sortNaturally(), gives, but remembers the entries of the
/// last read: when the folder and the pattern are the same and the directory's entries are the ones read last
/// time less some (each Move or Delete while sorting takes one file out), the new list is the last one less
/// those names, and re-reading 100,000 entries costs little more than the readdir() itself. Any entry that is
/// new, or came back as another kind of entry (a folder where a file was), or a link that now leads elsewhere,
/// makes it list the folder afresh. Only names and kinds matter to the list, so a file replaced by another
/// of the same name is still the same entry. The folder is read through scanFolder(), so while a
/// SharedFolderReads exists it takes the read the directory list made of the same folder.
class FileListReader {
public:
    FileListReader();
    ~FileListReader();

    /// The sorted names of the regular, non-hidden files in `folder` that match `patterns`. A folder that
    /// cannot be read lists nothing (a read that fails part-way lists what it read).
    QStringList read(const QString& folder, const QString& patterns);

    /// The regular, non-hidden files the last read found that the pattern left out, in no particular order:
    /// with the listed ones, what the files of a listed picture's capture are looked up in.
    const QStringList& unlisted() const { return m_unlisted; }

    /// Whether the last read could reuse the one before it (tests).
    bool lastReadReused() const { return m_reused; }

private:
    void forget();

    QString m_folder;
    QString m_patterns;
    bool m_reused = false;
    std::shared_ptr<const FolderScan> m_last; ///< the last read's entries; none when it failed
    QStringList m_listed;                     ///< the last read's result
    QStringList m_unlisted;                   ///< the last read's files that the pattern left out
};
