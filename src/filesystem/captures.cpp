#include "filesystem/captures.h"

#include "filesystem/folder_listing.h"

#include <algorithm>

namespace {
// The camera makers' RAW formats, and the sidecars that photo programs write beside a picture: Adobe's and
// darktable's .xmp, RawTherapee's .pp3, DxO's .dop and Apple's .aae.
const QStringList RawExtensions{
    QStringLiteral("cr2"), QStringLiteral("cr3"), QStringLiteral("nef"), QStringLiteral("arw"), QStringLiteral("dng"),
    QStringLiteral("raf"), QStringLiteral("orf"), QStringLiteral("rw2"), QStringLiteral("pef"), QStringLiteral("srw")};
const QStringList SidecarExtensions{QStringLiteral("xmp"), QStringLiteral("pp3"), QStringLiteral("dop"),
                                    QStringLiteral("aae")};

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

QStringList companionFiles(const QString& folder, const QString& name, const CaptureNames& captures) {
    const QStringView key = captures.key(name);
    if (key.isEmpty())
        return {};
    QStringList companions;
    for (const QString& other : listFolder(folder, EntryKind::Files).names)
        if (other != name && captures.key(other) == key)
            companions << other;
    companions.sort();
    return companions;
}
