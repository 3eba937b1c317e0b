#include "filesystem/captures.h"

#include "filesystem/folder_listing.h"
#include "filesystem/paths.h"

#include <QFile>
#include <QHash>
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
    const qsizetype dot = name.lastIndexOf(u'.');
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
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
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

QList<QStringList> capturesOf(QStringList files) {
    sortNaturally(files);
    const qsizetype count = files.size();
    if (count == 0)
        return {};
    const QStringView key = captureKey(files.first());
    QList<CaptureRole> roles(count);
    // Each file's capture, named by the index of the file that leads it.
    QList<qsizetype> capture(count, -1);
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
        if (roles[i] == CaptureRole::Raw || (firstRaw >= 0 && i == firstDeveloped))
            capture[i] = firstRaw;
        else if (isPicture(roles[i]))
            capture[i] = i;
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
        if (isPicture(roles[i]))
            continue;
        const QStringView inner = QStringView(files[i]).chopped(extension(files[i]).size() + 1);
        if (roles[i] == CaptureRole::Sidecar && inner == key) {
            if (baseSidecars < 0)
                baseSidecars = i;
            capture[i] = baseSidecars;
            continue;
        }
        const qsizetype owner = roles[i] == CaptureRole::Sidecar ? namedFile(inner) : -1;
        capture[i] = owner >= 0 ? capture[owner] : i;
    }

    QList<QStringList> captures;
    QList<qsizetype> place(count, -1);
    for (qsizetype i = 0; i < count; ++i) {
        qsizetype& p = place[capture[i]];
        if (p < 0) {
            p = captures.size();
            captures.append(QStringList());
        }
        captures[p].append(files[i]);
    }
    return captures;
}

CaptureListing groupCaptures(const QStringList& listed, const QStringList& files) {
    CaptureListing listing;
    const qsizetype listedCount = listed.size();
    // The base names of the listed files, each numbered; then how many of the folder's files share each. Most
    // base names have one file, which is then a capture by itself and costs no more than this count.
    QHash<QStringView, qsizetype> baseNumber;
    baseNumber.reserve(listedCount);
    std::vector<qsizetype> baseOfListed(size_t(listedCount), -1);
    for (qsizetype i = 0; i < listedCount; ++i) {
        const QStringView key = captureKey(listed[i]);
        if (key.isEmpty())
            continue;
        auto it = baseNumber.find(key);
        if (it == baseNumber.end())
            it = baseNumber.insert(key, baseNumber.size());
        baseOfListed[size_t(i)] = it.value();
    }
    std::vector<qsizetype> baseOfFile(size_t(files.size()), -1);
    std::vector<qint32> sharing(size_t(baseNumber.size()), 0);
    for (qsizetype f = 0; f < files.size(); ++f) {
        const QStringView key = captureKey(files[f]);
        if (key.isEmpty())
            continue;
        const auto it = baseNumber.constFind(key);
        if (it == baseNumber.cend())
            continue;
        baseOfFile[size_t(f)] = it.value();
        ++sharing[size_t(it.value())];
    }
    QHash<qsizetype, QStringList> shared;
    for (qsizetype f = 0; f < files.size(); ++f) {
        const qsizetype base = baseOfFile[size_t(f)];
        if (base >= 0 && sharing[size_t(base)] > 1)
            shared[base].append(files[f]);
    }

    // For each base name shared by several files, its captures, and for each listed file whether it is the
    // entry of its capture (then with the capture's other files) or one of the others.
    std::vector<bool> hidden(size_t(listedCount), false);
    QHash<qsizetype, QStringList> companionsOf;
    QHash<qsizetype, std::vector<qsizetype>> listedOfBase;
    for (qsizetype i = 0; i < listedCount; ++i) {
        const qsizetype base = baseOfListed[size_t(i)];
        if (base >= 0 && shared.contains(base))
            listedOfBase[base].push_back(i);
    }
    for (auto b = listedOfBase.cbegin(); b != listedOfBase.cend(); ++b) {
        const std::vector<qsizetype>& members = b.value();
        for (const QStringList& capture : capturesOf(shared.value(b.key()))) {
            std::vector<qsizetype> inCapture;
            for (const qsizetype i : members)
                if (capture.contains(listed[i]))
                    inCapture.push_back(i);
            if (inCapture.empty())
                continue;
            const auto ranked = [&](qsizetype i) {
                const CaptureRole role = captureRole(listed[i]);
                return role == CaptureRole::Developed || role == CaptureRole::Picture ? 0
                       : role == CaptureRole::Raw                                     ? 1
                                                                                      : 2;
            };
            // The listed files are in the list's order, so the first of the best rank is the first listed.
            const qsizetype shown = *std::min_element(inCapture.begin(), inCapture.end(),
                                                      [&](qsizetype x, qsizetype y) { return ranked(x) < ranked(y); });
            for (const qsizetype i : inCapture)
                hidden[size_t(i)] = i != shown;
            QStringList others = capture;
            others.removeOne(listed[shown]);
            companionsOf.insert(shown, others);
        }
    }

    listing.names.reserve(listedCount);
    listing.companions.reserve(listedCount);
    for (qsizetype i = 0; i < listedCount; ++i) {
        if (hidden[size_t(i)])
            continue;
        listing.names.append(listed[i]);
        listing.companions.append(companionsOf.value(i));
    }
    return listing;
}

QStringList existingFiles(const QString& folder, const QStringList& names) {
    QStringList found;
    for (const QString& name : names)
        if (isRegularFile(joinPath(folder, name)))
            found.append(name);
    return found;
}
