#include "filesystem/file_list_reader.h"

#include "filesystem/folder_listing.h"
#include "filesystem/paths.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

void FileListReader::forget() {
    m_valid = false;
    m_names.clear();
    m_entries.clear();
    m_listed.clear();
}

QStringList FileListReader::read(const QString& folder, const QString& patterns) {
    m_reused = false;
    DIR* dir = ::opendir(QFile::encodeName(QDir::cleanPath(folder)).constData());
    if (!dir) {
        forget();
        return {};
    }
    const int fd = ::dirfd(dir);
    bool reusable = m_valid && folder == m_folder && patterns == m_patterns;
    QByteArray names;
    names.reserve(m_names.size() + 4096);
    std::vector<Entry> entries;
    entries.reserve(m_entries.size() + 64);
    // Which of the last read's entries came back. readdir() gives a directory's entries in the same order
    // from one read to the next as long as they stay, so each is looked for just after the one found before.
    std::vector<bool> found(reusable ? m_entries.size() : 0, false);
    size_t from = 0;
    for (;;) {
        // A read that fails part-way lists what it read, as listFolder() does.
        const dirent* d = ::readdir(dir);
        if (!d)
            break;
        if (d->d_name[0] == '.')
            continue;
        const size_t length = std::strlen(d->d_name);
        Entry entry{quint32(names.size()), quint32(length), d->d_type == DT_REG};
        if (d->d_type == DT_LNK || d->d_type == DT_UNKNOWN) {
            struct stat st {};
            entry.regular = ::fstatat(fd, d->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        names.append(d->d_name, qsizetype(length));
        entries.push_back(entry);
        if (!reusable)
            continue;
        size_t k = from;
        while (k < m_entries.size() &&
               !(m_entries[k].length == length &&
                 std::memcmp(m_names.constData() + m_entries[k].offset, d->d_name, length) == 0))
            ++k;
        if (k == m_entries.size() || m_entries[k].regular != entry.regular) {
            reusable = false;
            continue;
        }
        found[k] = true;
        from = k + 1;
    }
    ::closedir(dir);

    QStringList listed;
    if (reusable) {
        // Nothing is new: the list is the last one less the files that went away.
        QStringList gone;
        QString name;
        for (size_t k = 0; k < m_entries.size(); ++k) {
            const Entry& e = m_entries[k];
            if (!found[k] && e.regular && decodeName(QByteArrayView(m_names.constData() + e.offset, e.length), name))
                gone.append(name);
        }
        if (gone.isEmpty()) {
            listed = m_listed;
        } else {
            QSet<QString> goneSet;
            if (gone.size() > 1)
                goneSet = QSet<QString>(gone.cbegin(), gone.cend());
            listed.reserve(m_listed.size());
            for (const QString& n : std::as_const(m_listed))
                if (gone.size() == 1 ? n != gone.first() : !goneSet.contains(n))
                    listed.append(n);
        }
        m_reused = true;
    } else {
        const WildcardPattern pattern(patterns);
        QString name;
        for (const Entry& e : entries)
            if (e.regular && decodeName(QByteArrayView(names.constData() + e.offset, e.length), name) &&
                pattern.matches(name))
                listed.append(name);
        sortNaturally(listed);
    }
    m_folder = folder;
    m_patterns = patterns;
    m_valid = true;
    m_names = std::move(names);
    m_entries = std::move(entries);
    m_listed = listed;
    return listed;
}
