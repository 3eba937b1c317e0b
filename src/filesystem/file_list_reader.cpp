/*
 * Lists a folder's files that match the patterns and keeps the result to shorten the next read.
 * Each read scans the folder. If folder and patterns are the same and the scan holds nothing new,
 * the vanished names are taken out of the kept lists; otherwise the names are decoded, matched and
 * sorted afresh. The kept scan, lists, folder and patterns must all describe the same read.
 */
#include "filesystem/file_list_reader.h"

#include "filesystem/folder_listing.h"
#include "filesystem/paths.h"

#include <QSet>

#include <cstring>

namespace {
bool isFile(const FolderScan::Entry& entry) {
    return entry.kind == FolderScan::Kind::File;
}

// Each offset counts within its own scan's name buffer. Comparing the raw bytes spares decoding
// names that did not change.
bool sameName(const FolderScan& a, const FolderScan::Entry& x, const FolderScan& b, const FolderScan::Entry& y) {
    return x.length == y.length &&
           std::memcmp(a.names.constData() + x.offset, b.names.constData() + y.offset, x.length) == 0;
}
} // namespace

FileListReader::FileListReader() = default;
FileListReader::~FileListReader() = default;

// The folder and patterns may stay, since without a last scan nothing is reused.
void FileListReader::forget() {
    m_last.reset();
    m_listed.clear();
    m_unlisted.clear();
}

QStringList FileListReader::read(const QString& folder, const QString& patterns) {
    m_reused = false;
    const std::shared_ptr<const FolderScan> scan = scanFolder(folder);
    if (!scan->opened) {
        forget();
        return {};
    }
    bool reusable = m_last && folder == m_folder && patterns == m_patterns;
    // Which of the last read's entries came back. readdir() gives a directory's entries in the same order
    // from one read to the next as long as they stay, so each is looked for just after the one found before.
    std::vector<bool> found(reusable ? m_last->entries.size() : 0, false);
    if (reusable) {
        const FolderScan& last = *m_last;
        // The search never turns back. With A, B, C before and A, C now, it finds 0 and 2 and
        // leaves B unmarked; with B, A now, A is sought from 2 on, is not found, and the full read
        // follows.
        size_t from = 0;
        for (const FolderScan::Entry& entry : scan->entries) {
            size_t k = from;
            while (k < last.entries.size() && !sameName(last, last.entries[k], *scan, entry))
                ++k;
            // A name that turned from folder into file, or the reverse, also changes the lists, so
            // it counts as new.
            if (k == last.entries.size() || isFile(last.entries[k]) != isFile(entry)) {
                reusable = false;
                break;
            }
            found[k] = true;
            from = k + 1;
        }
    }

    QStringList listed;
    QStringList unlisted;
    if (reusable) {
        // Nothing is new: the list is the last one less the files that went away.
        QStringList gone;
        for (size_t k = 0; k < m_last->entries.size(); ++k) {
            const FolderScan::Entry& e = m_last->entries[k];
            if (!found[k] && isFile(e))
                gone.append(decodeName(m_last->name(e)));
        }
        if (gone.isEmpty()) {
            listed = m_listed;
            unlisted = m_unlisted;
        } else {
            QSet<QString> goneSet;
            if (gone.size() > 1)
                goneSet = QSet<QString>(gone.cbegin(), gone.cend());
            const auto stayed = [&](const QString& n) {
                return gone.size() == 1 ? n != gone.first() : !goneSet.contains(n);
            };
            // Taking names out keeps the order, so the list needs no new sorting.
            listed.reserve(m_listed.size());
            for (const QString& n : std::as_const(m_listed))
                if (stayed(n))
                    listed.append(n);
            for (const QString& n : std::as_const(m_unlisted))
                if (stayed(n))
                    unlisted.append(n);
        }
        m_reused = true;
    } else {
        const WildcardPattern pattern(patterns);
        for (const FolderScan::Entry& e : scan->entries) {
            if (!isFile(e))
                continue;
            QString name = decodeName(scan->name(e));
            (pattern.matches(name) ? listed : unlisted).append(std::move(name));
        }
        sortNaturally(listed);
    }
    m_folder = folder;
    m_patterns = patterns;
    // The new scan replaces the last one even after a reuse: a file that went away and returns
    // must count as new.
    m_last = scan;
    m_listed = listed;
    m_unlisted = std::move(unlisted);
    return listed;
}
