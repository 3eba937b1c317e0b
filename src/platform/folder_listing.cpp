#include "platform/folder_listing.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <numeric>
#include <sys/stat.h>
#include <vector>

namespace {
// A QString that does not encode back to the same bytes would name a different file (or none) when the
// list hands it to open(), so such names are not listed.
bool decodeName(const char* bytes, QString& name) {
    const QByteArray raw = QByteArray::fromRawData(bytes, qsizetype(strlen(bytes)));
    name = QFile::decodeName(raw);
    if (!name.contains(QChar::ReplacementCharacter))
        return true;
    return QFile::encodeName(name) == raw;
}

bool kindOf(int dirFd, const dirent* entry, EntryKind kind) {
    unsigned char type = entry->d_type;
    if (type == DT_LNK || type == DT_UNKNOWN) {
        // Follow links: a link to a folder browses as a folder, a link to a file lists as a file, and a
        // dangling link is neither.
        struct stat st {};
        if (fstatat(dirFd, entry->d_name, &st, 0) != 0)
            return false;
        type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    // Pipes, sockets and devices are left out: opening a pipe to preview it would wait for a writer forever.
    return kind == EntryKind::Folders ? type == DT_DIR : type == DT_REG;
}

qsizetype charLength(QStringView text, qsizetype at) {
    return at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate() ? 2 : 1;
}

// Classic wildcard matching with one backtrack point: on a mismatch the last "*" takes one more character.
// Linear in practice, and never worse than pattern length times name length.
bool wildcardMatch(QStringView pattern, QStringView name) {
    qsizetype p = 0;
    qsizetype n = 0;
    qsizetype starP = -1;
    qsizetype starN = 0;
    while (n < name.size()) {
        if (p < pattern.size()) {
            const QChar pc = pattern[p];
            if (pc == u'*') {
                starP = ++p;
                starN = n;
                continue;
            }
            if (pc == u'?') {
                n += charLength(name, n);
                ++p;
                continue;
            }
            if (pc == name[n]) {
                ++p;
                ++n;
                continue;
            }
        }
        if (starP < 0)
            return false;
        starN += charLength(name, starN);
        n = starN;
        p = starP;
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

// A text whose plain comparison is the natural order: case folded, and each run of ASCII digits replaced by
// a marker, its length without leading zeros, and those digits, so a longer number sorts after a shorter one.
// The marker is '0' itself, so a number sorts against other characters where its first digit would.
QString naturalKey(const QString& name) {
    const QString folded = name.toCaseFolded();
    QString key;
    key.reserve(folded.size() + 4);
    const qsizetype size = folded.size();
    for (qsizetype i = 0; i < size;) {
        const QChar c = folded[i];
        if (c < u'0' || c > u'9') {
            key.append(c);
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < size && folded[end] >= u'0' && folded[end] <= u'9')
            ++end;
        qsizetype first = i;
        while (first < end && folded[first] == u'0')
            ++first;
        key.append(u'0');
        key.append(QChar(char16_t(u'0' + std::min<qsizetype>(end - first, 0xFFFF - u'0'))));
        key.append(QStringView(folded).mid(first, end - first));
        i = end;
    }
    return key;
}
} // namespace

FolderListing listFolder(const QString& folder, EntryKind kind) {
    FolderListing listing;
    DIR* dir = opendir(QFile::encodeName(QDir::cleanPath(folder)).constData());
    if (!dir) {
        listing.result = folderOpenFromErrno(errno);
        return listing;
    }
    const int fd = dirfd(dir);
    QString name;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(dir);
        if (!entry) {
            if (errno != 0)
                listing.result = folderOpenFromErrno(errno);
            break;
        }
        // Leaves out ".", ".." and every hidden entry at once.
        if (entry->d_name[0] == '.')
            continue;
        if (!kindOf(fd, entry, kind))
            continue;
        if (decodeName(entry->d_name, name))
            listing.names.append(name);
    }
    closedir(dir);
    return listing;
}

WildcardPattern::WildcardPattern(const QString& patterns) {
    const QStringList parts = patterns.split(u';');
    for (const QString& part : parts) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            m_folded.append(trimmed.toCaseFolded());
    }
}

bool WildcardPattern::matches(const QString& name) const {
    if (m_folded.isEmpty())
        return false;
    const QString folded = name.toCaseFolded();
    return std::any_of(m_folded.cbegin(), m_folded.cend(),
                       [&folded](const QString& pattern) { return wildcardMatch(pattern, folded); });
}

void sortNaturally(QStringList& names) {
    std::vector<QString> keys;
    keys.reserve(size_t(names.size()));
    for (const QString& n : std::as_const(names))
        keys.push_back(naturalKey(n));
    std::vector<qsizetype> order(size_t(names.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int byKey = QStringView(keys[size_t(a)]).compare(keys[size_t(b)]);
        if (byKey != 0)
            return byKey < 0;
        return names[a] < names[b];
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (qsizetype i : order)
        sorted.append(names[i]);
    names = std::move(sorted);
}
