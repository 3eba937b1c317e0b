#include "filesystem/captures.h"

#include "filesystem/folder_listing.h"
#include "filesystem/paths.h"

#include <QFile>
#include <QVarLengthArray>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {
/// An extension of up to four ASCII letters or digits, folded to lower case and packed into one number, so
/// telling a file's role costs a few comparisons however many names a folder holds; 0 for any other.
constexpr quint32 packed(const char* extension) {
    quint32 code = 0;
    for (int i = 0; extension[i]; ++i)
        code = code << 8 | quint8(extension[i]);
    return code;
}

quint32 packed(QStringView extension) {
    if (extension.isEmpty() || extension.size() > 4)
        return 0;
    quint32 code = 0;
    for (const QChar c : extension) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            code = code << 8 | quint32(u - u'A' + u'a');
        else if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9'))
            code = code << 8 | quint32(u);
        else
            return 0;
    }
    return code;
}

struct KnownExtension {
    quint32 code;
    CaptureRole role;
};

constexpr KnownExtension known(const char* extension, CaptureRole role) {
    return {packed(extension), role};
}

// The camera makers' RAW formats; the pictures a camera writes beside them; the pictures the program shows
// that no camera writes beside a RAW; and the sidecars photo programs write beside a picture: Adobe's and
// darktable's .xmp, RawTherapee's .pp3, DxO's .dop, ON1's .on1, ACDSee's .acr, Capture One's .cos, Apple's .aae.
constexpr std::array KnownExtensions = [] {
    using R = CaptureRole;
    std::array list{known("cr2", R::Raw),        known("cr3", R::Raw),        known("crw", R::Raw),
                    known("nef", R::Raw),        known("nrw", R::Raw),        known("arw", R::Raw),
                    known("srf", R::Raw),        known("sr2", R::Raw),        known("dng", R::Raw),
                    known("raf", R::Raw),        known("orf", R::Raw),        known("rw2", R::Raw),
                    known("rwl", R::Raw),        known("pef", R::Raw),        known("srw", R::Raw),
                    known("x3f", R::Raw),        known("3fr", R::Raw),        known("fff", R::Raw),
                    known("iiq", R::Raw),        known("mos", R::Raw),        known("mrw", R::Raw),
                    known("erf", R::Raw),        known("kdc", R::Raw),        known("dcr", R::Raw),
                    known("mef", R::Raw),        known("gpr", R::Raw),        known("jpg", R::Developed),
                    known("jpeg", R::Developed), known("heic", R::Developed), known("heif", R::Developed),
                    known("hif", R::Developed),  known("png", R::Picture),    known("gif", R::Picture),
                    known("bmp", R::Picture),    known("ico", R::Picture),    known("webp", R::Picture),
                    known("tif", R::Picture),    known("tiff", R::Picture),   known("avif", R::Picture),
                    known("jxl", R::Picture),    known("xmp", R::Sidecar),    known("pp3", R::Sidecar),
                    known("dop", R::Sidecar),    known("on1", R::Sidecar),    known("acr", R::Sidecar),
                    known("cos", R::Sidecar),    known("aae", R::Sidecar)};
    std::sort(list.begin(), list.end(),
              [](const KnownExtension& a, const KnownExtension& b) { return a.code < b.code; });
    return list;
}();

QStringView extension(QStringView name) {
    // From the end: an extension is a few characters, a name may be long.
    qsizetype dot = name.size() - 1;
    while (dot >= 0 && name[dot] != u'.')
        --dot;
    // A name that starts with its only dot (".xmp") has no base to share.
    return dot <= 0 ? QStringView() : name.mid(dot + 1);
}

CaptureRole roleOfExtension(QStringView ext) {
    const quint32 code = packed(ext);
    if (code == 0)
        return CaptureRole::None;
    const auto it = std::lower_bound(KnownExtensions.begin(), KnownExtensions.end(), code,
                                     [](const KnownExtension& e, quint32 c) { return e.code < c; });
    return it != KnownExtensions.end() && it->code == code ? it->role : CaptureRole::None;
}

bool isPicture(CaptureRole role) {
    return role == CaptureRole::Raw || role == CaptureRole::Developed || role == CaptureRole::Picture;
}

bool isRegularFile(const QString& path) {
    struct stat st;
    return ::stat(encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}
} // namespace

CaptureRole captureRole(QStringView name) {
    return roleOfExtension(extension(name));
}

QStringView captureKey(QStringView name) {
    const QStringView ext = extension(name);
    const CaptureRole role = roleOfExtension(ext);
    if (role == CaptureRole::None)
        return {};
    const QStringView base = name.chopped(ext.size() + 1);
    if (role != CaptureRole::Sidecar)
        return base;
    const QStringView inner = extension(base);
    return isPicture(roleOfExtension(inner)) ? base.chopped(inner.size() + 1) : base;
}

QString numberedName(QStringView name, int number) {
    qsizetype keyLength = captureKey(name).size();
    if (keyLength == 0) {
        // A leading dot starts a hidden name, not an extension.
        const qsizetype dot = name.lastIndexOf(u'.');
        keyLength = dot > 0 ? dot : name.size();
    }
    return name.left(keyLength) + QStringLiteral(" (") + QString::number(number) + u')' + name.mid(keyLength);
}

namespace {
/// The capture of each of `files`, the files of one base name in the file list's order: `leader[i]` is the
/// index of the file its capture is named by. The rule of the header, in one place.
template <typename Names, typename Leaders> void assignCaptures(const Names& files, Leaders& leader) {
    const qsizetype count = qsizetype(files.size());
    if (count == 0)
        return;
    const QStringView key = captureKey(files[0]);
    QVarLengthArray<CaptureRole, 16> roles(count);
    qsizetype firstRaw = -1, firstDeveloped = -1, firstPicture = -1;
    for (qsizetype i = 0; i < count; ++i) {
        roles[i] = captureRole(files[i]);
        qsizetype& first = roles[i] == CaptureRole::Raw         ? firstRaw
                           : roles[i] == CaptureRole::Developed ? firstDeveloped
                                                                : firstPicture;
        if (isPicture(roles[i]) && first < 0)
            first = i;
    }
    // The RAW files and the first developed picture are one capture; every other picture is one of its own.
    for (qsizetype i = 0; i < count; ++i) {
        leader[i] = i;
        if (roles[i] == CaptureRole::Raw || (firstRaw >= 0 && i == firstDeveloped))
            leader[i] = firstRaw;
    }
    const qsizetype principal = firstRaw >= 0 ? firstRaw : firstDeveloped >= 0 ? firstDeveloped : firstPicture;
    // Where the base name has no picture, its sidecars are a capture of their own.
    qsizetype baseSidecars = principal;
    const auto namedFile = [&](QStringView inner) {
        for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive})
            for (qsizetype j = 0; j < count; ++j)
                if (isPicture(roles[j]) && inner.compare(files[j], cs) == 0)
                    return j;
        return qsizetype(-1);
    };
    for (qsizetype i = 0; i < count; ++i) {
        if (roles[i] != CaptureRole::Sidecar)
            continue;
        const QStringView name = files[i];
        const QStringView inner = name.chopped(extension(name).size() + 1);
        if (inner == key) {
            if (baseSidecars < 0)
                baseSidecars = i;
            leader[i] = baseSidecars;
            continue;
        }
        const qsizetype owner = namedFile(inner);
        if (owner >= 0)
            leader[i] = leader[owner];
    }
}
} // namespace

QList<QStringList> capturesOf(QStringList files) {
    sortNaturally(files);
    QVarLengthArray<qsizetype, 16> leader(files.size());
    assignCaptures(files, leader);
    QList<QStringList> captures;
    QVarLengthArray<qsizetype, 16> place(files.size(), -1);
    for (qsizetype i = 0; i < files.size(); ++i) {
        qsizetype& p = place[leader[i]];
        if (p < 0) {
            p = captures.size();
            captures.append(QStringList());
        }
        captures[p].append(files[i]);
    }
    return captures;
}

namespace {
/// A 64-bit hash of a base name, never 0; 0 for a file in no capture. FNV-1a, then mixed (splitmix64's
/// finaliser) so that the low bits, which pick a slot of BaseNameCounts, depend on every character.
quint64 baseNameHash(const QString& name) {
    const QStringView key = captureKey(name);
    if (key.isEmpty())
        return 0;
    quint64 hash = 14695981039346656037ull;
    for (const QChar c : key)
        hash = (hash ^ c.unicode()) * 1099511628211ull;
    hash = (hash ^ (hash >> 30)) * 0xbf58476d1ce4e5b9ull;
    hash = (hash ^ (hash >> 27)) * 0x94d049bb133111ebull;
    hash ^= hash >> 31;
    return hash == 0 ? 1 : hash;
}

/// How many of a folder's files share each base name (up to 2: alone or shared), by the hashes of the names, in
/// one flat table: the file list counts a folder of 100,000 pictures at every read, and most base names have
/// one file. Two base names of one hash only make a name look shared, which the grouping by the names
/// themselves then undoes.
class BaseNameCounts {
public:
    explicit BaseNameCounts(const std::vector<quint64>& hashes) {
        size_t size = 16;
        while (size < hashes.size() * 2)
            size *= 2;
        m_slots.resize(size);
        m_mask = size - 1;
        // The hashes are worked out first and counted here in a loop of their own, so the processor fetches
        // the slots of several at once: each one a cache miss in a table of a few megabytes.
        for (const quint64 hash : hashes)
            if (hash != 0)
                if (Slot& s = slot(hash); s.count < 2)
                    ++s.count;
    }

    struct Slot {
        /// The hash's high half, never 0 in a slot in use.
        quint32 tag = 0;
        quint32 count : 2 = 0;
        /// The number of the base name among those shared by a listed file, -1 until one is.
        qint32 group : 30 = -1;
    };

    Slot& slot(quint64 hash) {
        const quint32 tag = quint32(hash >> 32) | 1;
        size_t i = size_t(hash) & m_mask;
        while (m_slots[i].tag != 0 && m_slots[i].tag != tag)
            i = (i + 1) & m_mask;
        m_slots[i].tag = tag;
        return m_slots[i];
    }

private:
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
};

/// `items` numbered by `groupOf` (-1: in none) put in order of their groups, each group's in their own order:
/// the items of group g are order[start[g]] to order[start[g + 1] - 1].
void orderByGroup(const std::vector<qint32>& groupOf, qint32 groups, std::vector<qsizetype>& start,
                  std::vector<qsizetype>& order) {
    start.assign(size_t(groups) + 1, 0);
    for (const qint32 g : groupOf)
        if (g >= 0)
            ++start[size_t(g) + 1];
    for (size_t g = 1; g < start.size(); ++g)
        start[g] += start[g - 1];
    order.assign(size_t(start.back()), 0);
    std::vector<qsizetype> next(start.begin(), start.end() - 1);
    for (size_t i = 0; i < groupOf.size(); ++i)
        if (groupOf[i] >= 0)
            order[size_t(next[size_t(groupOf[i])]++)] = qsizetype(i);
}
} // namespace

CaptureListing groupCaptures(const QStringList& listed, const QStringList& unlisted) {
    CaptureListing listing;
    // The folder's files: the listed ones first, then the others.
    const qsizetype listedCount = listed.size();
    const qsizetype count = listedCount + unlisted.size();
    const auto file = [&](qsizetype f) -> const QString& {
        return f < listedCount ? listed[f] : unlisted[f - listedCount];
    };
    std::vector<quint64> hashes(static_cast<size_t>(count));
    for (qsizetype f = 0; f < count; ++f)
        hashes[size_t(f)] = baseNameHash(file(f));
    BaseNameCounts counts(hashes);

    // The base names that a listed file shares with other files, numbered, and the files of each.
    qint32 groups = 0;
    for (qsizetype f = 0; f < listedCount; ++f) {
        if (hashes[size_t(f)] == 0)
            continue;
        BaseNameCounts::Slot& slot = counts.slot(hashes[size_t(f)]);
        if (slot.count > 1 && slot.group < 0)
            slot.group = groups++;
    }
    listing.companions.resize(listedCount);
    if (groups == 0) {
        listing.names = listed;
        return listing;
    }
    std::vector<qint32> groupOf(size_t(count), -1);
    for (qsizetype f = 0; f < count; ++f)
        if (hashes[size_t(f)] != 0)
            groupOf[size_t(f)] = counts.slot(hashes[size_t(f)]).group;
    std::vector<qsizetype> start, order;
    orderByGroup(groupOf, groups, start, order);

    std::vector<bool> hidden(size_t(listedCount), false);
    const auto rank = [](QStringView name) {
        const CaptureRole role = captureRole(name);
        return role == CaptureRole::Developed || role == CaptureRole::Picture ? 0 : role == CaptureRole::Raw ? 1 : 2;
    };
    QVarLengthArray<qsizetype, 16> rest, members, sorted, leader;
    QVarLengthArray<QStringView, 16> names;
    QStringList memberNames;
    for (qint32 g = 0; g < groups; ++g) {
        rest.clear();
        for (qsizetype k = start[size_t(g)]; k < start[size_t(g) + 1]; ++k)
            rest.append(order[size_t(k)]);
        // One base name, or more whose hashes meet: each is grouped by itself.
        while (!rest.isEmpty()) {
            const QStringView key = captureKey(file(rest[0]));
            members.clear();
            qsizetype kept = 0;
            for (const qsizetype f : rest) {
                if (captureKey(file(f)) == key)
                    members.append(f);
                else
                    rest[kept++] = f;
            }
            rest.resize(kept);
            memberNames.clear();
            for (const qsizetype f : members)
                memberNames.append(file(f));
            sorted.clear();
            for (const qsizetype at : naturalOrder(memberNames))
                sorted.append(members[at]);
            std::swap(members, sorted);
            names.clear();
            for (const qsizetype f : members)
                names.append(file(f));
            leader.resize(names.size());
            assignCaptures(names, leader);
            // A capture's entry is its listed file of the best rank (its picture, else a RAW), the first listed
            // among equals; the capture's other files go with it.
            for (qsizetype c = 0; c < members.size(); ++c) {
                if (leader[c] != c)
                    continue;
                qsizetype shown = -1;
                for (qsizetype m = 0; m < members.size(); ++m) {
                    const qsizetype f = members[m];
                    if (leader[m] != c || f >= listedCount)
                        continue;
                    if (shown < 0 || rank(listed[f]) < rank(listed[shown]) ||
                        (rank(listed[f]) == rank(listed[shown]) && f < shown))
                        shown = f;
                }
                if (shown < 0)
                    continue;
                QStringList& others = listing.companions[shown];
                for (qsizetype m = 0; m < members.size(); ++m) {
                    if (leader[m] != c || members[m] == shown)
                        continue;
                    if (members[m] < listedCount)
                        hidden[size_t(members[m])] = true;
                    others.append(file(members[m]));
                }
            }
        }
    }

    listing.names.reserve(listedCount);
    qsizetype kept = 0;
    for (qsizetype i = 0; i < listedCount; ++i) {
        if (hidden[size_t(i)])
            continue;
        listing.names.append(listed[i]);
        if (kept != i)
            listing.companions[kept] = std::move(listing.companions[i]);
        ++kept;
    }
    listing.companions.resize(kept);
    return listing;
}

QStringList existingFiles(const QString& folder, const QStringList& names) {
    QStringList found;
    for (const QString& name : names)
        if (isRegularFile(joinPath(folder, name)))
            found.append(name);
    return found;
}
