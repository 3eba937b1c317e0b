#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

/// Captures: one picture and the files that belong to it, filed, deleted and listed as one. The rule, which the
/// file list, filing, Delete and the history all take from here:
///
/// - The files of a capture share a base name in one folder, the extension spelled in any case: IMG_0001.JPG,
///   IMG_0001.Cr2, IMG_0001.xmp and IMG_0001.CR2.xmp all have the base name IMG_0001 (captureKey()).
/// - A picture shown on its own (PNG, WebP, AVIF, JPEG XL, TIFF, GIF, BMP, ICO, and every JPEG or HEIC but
///   one) is a capture by itself: two such pictures are never one capture, whatever their names.
/// - The camera RAW files of a base name are one capture, together with the base name's first developed
///   picture (a JPEG or HEIC, as a camera writes beside its RAW) in the file list's order: with IMG_0001.CR2,
///   IMG_0001.HEIC and IMG_0001.JPG, the RAW goes with IMG_0001.HEIC, and IMG_0001.JPG stands alone.
/// - A sidecar named after a file (IMG_0001.CR2.xmp, IMG_0001.JPG.pp3) goes with that file's capture. One
///   named after the base name (IMG_0001.xmp) goes with the base name's first capture: the RAW's when there is
///   a RAW, else the first developed picture's, else the first picture's. A sidecar of a file that is not
///   there goes with nothing.
///
/// The rule looks at the folder's files, never at the pattern: under "*.png" a picture's capture is the same
/// as under "*.jpg", only its entry in the file list changes.

/// What a file is to a capture, by its extension in any case.
enum class CaptureRole : quint8 {
    /// In no capture: not a picture nor a sidecar, or without a base name (".xmp").
    None,
    /// A camera RAW file: .CR2, .CR3, .NEF, .ARW, .DNG, .RAF, .ORF, .RW2, .PEF, .SRW and the rarer ones.
    Raw,
    /// A JPEG or HEIC, the picture a camera writes beside its RAW.
    Developed,
    /// Any other picture: always a capture by itself.
    Picture,
    /// A photo program's edits of a picture: .xmp, .pp3, .dop, .on1, .acr, .cos, .aae.
    Sidecar,
};

CaptureRole captureRole(QStringView name);

/// The base name the files of a capture share: the name less its picture extension, or less a sidecar's
/// extension and the picture extension before it ("IMG_0001.CR2.xmp" and "IMG_0001.xmp" are "IMG_0001").
/// Empty for a file in no capture.
QStringView captureKey(QStringView name);

/// `name` with " (N)" after its base name, so that the files of a capture renamed with one number stay one
/// capture: with 2, "IMG_0001.JPG" is "IMG_0001 (2).JPG", "IMG_0001.CR2.xmp" "IMG_0001 (2).CR2.xmp" and
/// "IMG_0001.xmp" "IMG_0001 (2).xmp". A file in no capture takes the number before its last extension
/// ("notes.txt", "notes (2).txt"), or at its end when it has none.
QString numberedName(QStringView name, int number);

/// The captures that `files` form: files of one folder that share one captureKey(), in any order. Each capture
/// is in the file list's order (sortNaturally()), and the captures in the order of their first files; every
/// file is in exactly one.
QList<QStringList> capturesOf(QStringList files);

/// The file list of a folder with one entry per capture, and for each entry the other files of its capture.
struct CaptureListing {
    QStringList names;
    QList<QStringList> companions;
};

/// Groups `listed` (the names the pattern lists, in the file list's order) by capture, `unlisted` being the
/// folder's other files in any order. A capture with any file listed has one entry: its picture when listed,
/// else its first listed RAW, else its first listed file. The entry keeps its place in the list; `companions`
/// names every other file of its capture, listed or not, in the file list's order.
CaptureListing groupCaptures(const QStringList& listed, const QStringList& unlisted);

/// Those of `names` that are still regular files in `folder`, in the same order.
QStringList existingFiles(const QString& folder, const QStringList& names);
