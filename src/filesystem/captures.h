#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

/// A capture: the files one press of the shutter made and the sidecars a photo program wrote for them, all
/// named after one base name in one folder: IMG_0001.JPG, IMG_0001.CR2, IMG_0001.HEIC, and sidecars in both
/// naming styles, IMG_0001.xmp and IMG_0001.CR2.xmp (.xmp, .pp3, .dop, .aae).
class CaptureNames {
public:
    /// `pictureExtensions` are those of the pictures shown (lower case, no dot); the camera RAW ones are known.
    explicit CaptureNames(const QStringList& pictureExtensions);

    /// The base name the files of a capture share: the name less its picture extension, or less a sidecar's
    /// extension and the picture extension before it ("IMG_0001.CR2.xmp" and "IMG_0001.xmp" are
    /// "IMG_0001"). Empty for a file that is neither a picture nor a sidecar.
    QStringView key(QStringView name) const;
    bool isRaw(QStringView name) const;

    /// Among the names of one capture, the one the file list shows: the JPEG when there is one, else a
    /// picture that is not RAW, else the first.
    int representative(const QStringList& names, int first, int last) const;
    /// The names a picture of the capture of `key` may have, and those of the sidecars of `of` (a base name or
    /// a picture's name), each extension in lower and in upper case.
    QStringList pictureCandidates(QStringView key) const;
    static QStringList sidecarCandidates(QStringView of);

private:
    static QStringView extension(QStringView name);
    bool isPictureExtension(QStringView extension) const;
    QStringList m_pictureExtensions;
};

/// The listed names with each capture shown once: where neighbouring names (the list is sorted, so the files of
/// a capture stand together) share a capture key, only the representative stays, and `companions` holds the
/// others, for each name kept.
struct CaptureListing {
    QStringList names;
    QList<QStringList> companions;
};
CaptureListing groupCaptures(const QStringList& sortedNames, const CaptureNames& captures);

/// The other files of the capture of `name` in `folder`, found in the folder as it is now, whatever the pattern
/// lists: its RAW or JPEG twin and its sidecars. Sorted; empty for a file alone.
QStringList companionFiles(const QString& folder, const QString& name, const CaptureNames& captures);
