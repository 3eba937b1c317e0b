#include "filesystem/captures.h"

#include "filesystem/paths.h"

#include <QFile>
#include <sys/stat.h>

#include <algorithm>

namespace {
// The camera makers' RAW formats, and the sidecars that photo programs write beside a picture: Adobe's and
// darktable's .xmp, RawTherapee's .pp3, DxO's .dop and Apple's .aae.
const QStringList RawExtensions{
    QStringLiteral("cr2"), QStringLiteral("cr3"), QStringLiteral("nef"), QStringLiteral("arw"), QStringLiteral("dng"),
    QStringLiteral("raf"), QStringLiteral("orf"), QStringLiteral("rw2"), QStringLiteral("pef"), QStringLiteral("srw")};
const QStringList SidecarExtensions{QStringLiteral("xmp"), QStringLiteral("pp3"), QStringLiteral("dop"),
                                    QStringLiteral("aae")};

bool isRegularFile(const QString& path) {
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool containsFolded(const QStringList& list, QStringView extension) {
    return std::any_of(list.begin(), list.end(),
                       [extension](const QString& e) { return extension.compare(e, Qt::CaseInsensitive) == 0; });
}
} // namespace

CaptureNames::CaptureNames(const QStringList& pictureExtensions) : m_pictureExtensions(pictureExtensions) {
    for (const QString& raw : RawExtensions)
        if (!m_pictureExtensions.contains(raw))
            m_pictureExtensions << raw;
}

QStringView CaptureNames::extension(QStringView name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    // A name that starts with its only dot (".xmp") has no base to share.
    return dot <= 0 ? QStringView() : name.mid(dot + 1);
}

bool CaptureNames::isPictureExtension(QStringView extension) const {
    return !extension.isEmpty() && containsFolded(m_pictureExtensions, extension);
}

QStringView CaptureNames::key(QStringView name) const {
    QStringView ext = extension(name);
    if (ext.isEmpty())
        return {};
    if (isPictureExtension(ext))
        return name.chopped(ext.size() + 1);
    if (!containsFolded(SidecarExtensions, ext))
        return {};
    QStringView base = name.chopped(ext.size() + 1);
    const QStringView inner = extension(base);
    return isPictureExtension(inner) ? base.chopped(inner.size() + 1) : base;
}

bool CaptureNames::isRaw(QStringView name) const {
    return containsFolded(RawExtensions, extension(name));
}

int CaptureNames::representative(const QStringList& names, int first, int last) const {
    int picture = -1;
    for (int i = first; i <= last; ++i) {
        const QStringView ext = extension(names[i]);
        if (ext.compare(u"jpg", Qt::CaseInsensitive) == 0 || ext.compare(u"jpeg", Qt::CaseInsensitive) == 0)
            return i;
        if (picture < 0 && !isRaw(names[i]) && isPictureExtension(ext))
            picture = i;
    }
    return picture >= 0 ? picture : first;
}

CaptureListing groupCaptures(const QStringList& sortedNames, const CaptureNames& captures) {
    CaptureListing listing;
    listing.names.reserve(sortedNames.size());
    listing.companions.reserve(sortedNames.size());
    const int count = int(sortedNames.size());
    for (int first = 0; first < count;) {
        const QStringView key = captures.key(sortedNames[first]);
        int last = first;
        while (!key.isEmpty() && last + 1 < count && captures.key(sortedNames[last + 1]) == key)
            ++last;
        const int shown = last == first ? first : captures.representative(sortedNames, first, last);
        listing.names << sortedNames[shown];
        QStringList others;
        for (int i = first; i <= last; ++i)
            if (i != shown)
                others << sortedNames[i];
        listing.companions << others;
        first = last + 1;
    }
    return listing;
}

namespace {
/// Each extension as cameras write it and as programs write it: IMG_0001.CR2, img_0001.cr2.
QStringList spellings(const QStringList& extensions) {
    QStringList spelled;
    for (const QString& extension : extensions)
        spelled << extension.toLower() << extension.toUpper();
    return spelled;
}
} // namespace

QStringList CaptureNames::pictureCandidates(QStringView key) const {
    QStringList names;
    for (const QString& extension : spellings(m_pictureExtensions))
        names << key + u'.' + extension;
    return names;
}

QStringList CaptureNames::sidecarCandidates(QStringView of) {
    QStringList names;
    for (const QString& extension : spellings(SidecarExtensions))
        names << of + u'.' + extension;
    return names;
}

QStringList companionFiles(const QString& folder, const QString& name, const CaptureNames& captures) {
    const QStringView key = captures.key(name);
    if (key.isEmpty())
        return {};
    // The possible names are looked up one by one rather than reading the folder, which in a folder of
    // 100,000 pictures would cost more than the filing itself; a companion spelled in mixed case (.Cr2) is
    // not found, and stays where it is.
    QStringList found;
    const auto look = [&](const QStringList& names) {
        for (const QString& candidate : names)
            if (!found.contains(candidate) && isRegularFile(joinPath(folder, candidate)))
                found << candidate;
    };
    look(captures.pictureCandidates(key));
    const QStringList pictures = found;
    // Sidecars named after the base name, and after each picture of the capture (IMG_0001.CR2.xmp).
    look(CaptureNames::sidecarCandidates(key));
    for (const QString& picture : pictures)
        look(CaptureNames::sidecarCandidates(picture));
    if (!pictures.contains(name))
        look(CaptureNames::sidecarCandidates(name));
    found.removeAll(name);
    found.sort();
    return found;
}
