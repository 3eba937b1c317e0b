#include "filesystem/folder_listing.h"

#include "filesystem/paths.h"

#include <QCollator>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <numeric>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

FolderScan::Kind kindOf(int dirFd, const dirent* entry) {
    unsigned char type = entry->d_type;
    if (type == DT_LNK || type == DT_UNKNOWN) {
        // Follow links: a link to a folder browses as a folder, a link to a file lists as a file, and a
        // dangling link is neither.
        struct stat st {};
        if (fstatat(dirFd, entry->d_name, &st, 0) != 0)
            return FolderScan::Kind::Other;
        type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    // Pipes, sockets and devices are neither: opening a pipe to preview it would wait for a writer forever.
    return type == DT_DIR   ? FolderScan::Kind::Folder
           : type == DT_REG ? FolderScan::Kind::File
                            : FolderScan::Kind::Other;
}

// Reads the entries of an open folder into `scan` and closes it.
void readEntries(DIR* dir, FolderScan& scan) {
    scan.opened = true;
    const int fd = dirfd(dir);
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(dir);
        if (!entry) {
            if (errno != 0)
                scan.result = folderOpenFromErrno(errno);
            break;
        }
        // Leaves out ".", ".." and every hidden entry at once.
        if (entry->d_name[0] == '.')
            continue;
        const size_t length = std::strlen(entry->d_name);
        scan.entries.push_back(FolderScan::Entry{quint32(scan.names.size()), quint32(length), kindOf(fd, entry)});
        scan.names.append(entry->d_name, qsizetype(length));
    }
    closedir(dir);
}

std::shared_ptr<FolderScan> readFolder(const QString& folder) {
    auto scan = std::make_shared<FolderScan>();
    DIR* dir = opendir(encodeName(folder).constData());
    if (!dir) {
        scan->result = folderOpenFromErrno(errno);
        return scan;
    }
    readEntries(dir, *scan);
    return scan;
}

// The reads made on this thread since its outermost SharedFolderReads began, by folder.
struct SharedReads {
    int depth = 0;
    std::vector<std::pair<QString, std::shared_ptr<const FolderScan>>> reads;
};

SharedReads& sharedReads() {
    thread_local SharedReads shared;
    return shared;
}

// The case-folded code point at `at`, and how many UTF-16 units it took. ASCII, nearly every file name, is
// folded without a table look-up.
char32_t foldedAt(QStringView text, qsizetype at, qsizetype& length) {
    const char16_t c = text[at].unicode();
    length = 1;
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char32_t(c + 32) : char32_t(c);
    if (QChar::isHighSurrogate(c) && at + 1 < text.size() && QChar::isLowSurrogate(text[at + 1].unicode())) {
        length = 2;
        return QChar::toCaseFolded(QChar::surrogateToUcs4(c, text[at + 1].unicode()));
    }
    return QChar::toCaseFolded(char32_t(c));
}

std::u32string folded(QStringView text) {
    std::u32string result;
    qsizetype length = 1;
    for (qsizetype i = 0; i < text.size(); i += length)
        result.push_back(foldedAt(text, i, length));
    return result;
}

// Classic wildcard matching with one backtrack point: on a mismatch the last "*" takes one more character.
// Linear in practice, and never worse than pattern length times name length. The name is folded as it is
// read, so matching a folder allocates nothing per name.
bool wildcardMatch(const std::u32string& pattern, QStringView name) {
    size_t p = 0;
    qsizetype n = 0;
    size_t starP = std::u32string::npos;
    qsizetype starN = 0;
    qsizetype length = 1;
    while (n < name.size()) {
        if (p < pattern.size()) {
            const char32_t pc = pattern[p];
            if (pc == U'*') {
                starP = ++p;
                starN = n;
                continue;
            }
            const char32_t nc = foldedAt(name, n, length);
            if (pc == U'?' || pc == nc) {
                ++p;
                n += length;
                continue;
            }
        }
        if (starP == std::u32string::npos)
            return false;
        foldedAt(name, starN, length);
        starN += length;
        n = starN;
        p = starP;
    }
    while (p < pattern.size() && pattern[p] == U'*')
        ++p;
    return p == pattern.size();
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// Bytes whose plain comparison (memcmp) is the natural order: case folded, in UTF-8 so that byte order is
// code point order, and each run of ASCII digits replaced by a marker, its length without leading zeros and
// those digits, so a longer number sorts after a shorter one. The marker is '0' itself, so a number sorts
// against other characters where its first digit would. Short names fit in std::string's own buffer.
std::string naturalKey(QStringView name) {
    std::string key;
    qsizetype length = 1;
    for (qsizetype i = 0; i < name.size();) {
        const char32_t c = foldedAt(name, i, length);
        if (c < U'0' || c > U'9') {
            appendUtf8(key, c);
            i += length;
            continue;
        }
        qsizetype end = i;
        while (end < name.size() && name[end] >= u'0' && name[end] <= u'9')
            ++end;
        qsizetype first = i;
        while (first < end && name[first] == u'0')
            ++first;
        key.push_back('0');
        key.push_back(char(std::min<qsizetype>(end - first, 255)));
        for (qsizetype d = first; d < end; ++d)
            key.push_back(char(name[d].unicode()));
        i = end;
    }
    return key;
}
} // namespace

std::shared_ptr<const FolderScan> scanFolder(const QString& folder) {
    const QString clean = QDir::cleanPath(folder);
    SharedReads& shared = sharedReads();
    if (shared.depth == 0)
        return readFolder(clean);
    for (const auto& [path, scan] : shared.reads)
        if (path == clean)
            return scan;
    std::shared_ptr<const FolderScan> scan = readFolder(clean);
    shared.reads.emplace_back(clean, scan);
    return scan;
}

std::shared_ptr<const FolderScan> scanFolderAt(int parentFd, const QByteArray& name, int* folderFd) {
    *folderFd = -1;
    auto scan = std::make_shared<FolderScan>();
    const int fd = openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        scan->result = folderOpenFromErrno(errno);
        return scan;
    }
    // The descriptor the entries are read through is closed with them; the caller gets one of its own.
    *folderFd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    DIR* dir = fdopendir(fd);
    if (!dir) {
        scan->result = folderOpenFromErrno(errno);
        close(fd);
        return scan;
    }
    readEntries(dir, *scan);
    return scan;
}

SharedFolderReads::SharedFolderReads() {
    ++sharedReads().depth;
}

SharedFolderReads::~SharedFolderReads() {
    SharedReads& shared = sharedReads();
    if (--shared.depth == 0)
        shared.reads.clear();
}

FolderListing listFolder(const QString& folder, EntryKind kind) {
    const std::shared_ptr<const FolderScan> scan = scanFolder(folder);
    FolderListing listing;
    listing.result = scan->result;
    const FolderScan::Kind wanted = kind == EntryKind::Folders ? FolderScan::Kind::Folder : FolderScan::Kind::File;
    for (const FolderScan::Entry& entry : scan->entries)
        if (entry.kind == wanted)
            listing.names.append(decodeName(scan->name(entry)));
    return listing;
}

WildcardPattern::WildcardPattern(const QString& patterns) {
    const QStringList parts = patterns.split(u';');
    for (const QString& part : parts) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            m_folded.push_back(folded(trimmed));
    }
}

bool WildcardPattern::matches(const QString& name) const {
    return std::any_of(m_folded.cbegin(), m_folded.cend(),
                       [&name](const std::u32string& pattern) { return wildcardMatch(pattern, name); });
}

namespace {
// The locale the names are collated by: none chosen means the user's. Each thread keeps a collator of its
// own (a QCollator may not be used by two threads at once), made again when the choice changes.
std::mutex chosenCollationLock;
std::optional<QLocale> chosenCollation;
std::atomic<int> collationGeneration{0};

class NameCollation {
public:
    static const NameCollation& forThisThread() {
        thread_local std::optional<NameCollation> mine;
        thread_local int generation = -1;
        const int now = collationGeneration.load(std::memory_order_acquire);
        if (!mine || generation != now) {
            mine.emplace(chosenLocale());
            generation = now;
        }
        return *mine;
    }

    /// The name's place in the order, as a key that is compared with another of the same collation.
    class Key {
    public:
        int compare(const Key& other) const {
            return m_collated ? m_collated->compare(*other.m_collated) : m_natural.compare(other.m_natural);
        }

    private:
        friend class NameCollation;
        std::string m_natural;
        std::optional<QCollatorSortKey> m_collated;
    };

    explicit NameCollation(const QLocale& locale) {
        // Qt's collator in the C locale compares code units and ignores case folding and numbers alike.
        if (locale.language() == QLocale::C)
            return;
        m_collator.emplace(locale);
        m_collator->setNumericMode(true);
        // Case decides nothing here: names that differ in case alone are ordered by their bytes below, as in
        // the C locale, so "A.jpg" comes before "a.jpg" in every language.
        m_collator->setCaseSensitivity(Qt::CaseInsensitive);
    }

    Key key(const QString& name) const {
        Key key;
        if (m_collator)
            key.m_collated.emplace(m_collator->sortKey(name));
        else
            key.m_natural = naturalKey(name);
        return key;
    }

private:
    static QLocale chosenLocale() {
        const std::lock_guard<std::mutex> lock(chosenCollationLock);
        return chosenCollation ? *chosenCollation : QLocale::system().collation();
    }

    std::optional<QCollator> m_collator;
};

// Names whose keys tie (letter case, characters the collation ignores) in the order of their bytes, which
// differ for any two names of one folder.
bool bytesBefore(QStringView a, QStringView b) {
    return encodeName(a.toString()) < encodeName(b.toString());
}
} // namespace

void setNameCollation(const QLocale& locale) {
    {
        const std::lock_guard<std::mutex> lock(chosenCollationLock);
        chosenCollation = locale;
    }
    collationGeneration.fetch_add(1, std::memory_order_release);
}

QList<qsizetype> naturalOrder(const QStringList& names) {
    const NameCollation& collation = NameCollation::forThisThread();
    std::vector<NameCollation::Key> keys;
    keys.reserve(size_t(names.size()));
    for (const QString& name : names)
        keys.push_back(collation.key(name));
    QList<qsizetype> order(names.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int byKey = keys[size_t(a)].compare(keys[size_t(b)]);
        return byKey != 0 ? byKey < 0 : bytesBefore(names[a], names[b]);
    });
    return order;
}

void sortNaturally(QStringList& names) {
    const QList<qsizetype> order = naturalOrder(names);
    QStringList sorted;
    sorted.reserve(names.size());
    for (const qsizetype i : order)
        sorted.append(std::move(names[i]));
    names = std::move(sorted);
}
