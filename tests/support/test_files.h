#pragma once

// Whole-file reads and writes for tests that set up and check real files; file names in the lists' order.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

/// File names as the lists order them in any language: numbers by their value (also past 64 bits), a name with
/// leading zeros before its equal without, upper case before lower, and a letter after the digits it follows.
inline QStringList namesInNaturalOrder() {
    return {"9.jpg",
            "10.jpg",
            "A.jpg",
            "a.jpg",
            "b.jpg",
            "img_1.jpg",
            "IMG_02.jpg",
            "IMG_2.jpg",
            "IMG_10.jpg",
            "IMG_10a.jpg",
            "img_10b.jpg",
            "x99999999999999999999.jpg",
            "x100000000000000000000.jpg"};
}

/// A file's bytes, or "<unreadable>" when it cannot be read, so a missing file never passes for an empty one.
inline QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArrayLiteral("<unreadable>");
}

/// The target text of the symbolic link at `path`; "<no link>" when it is not one.
inline QByteArray linkText(const QString& path) {
    char text[4096];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), text, sizeof text);
    return n < 0 ? QByteArrayLiteral("<no link>") : QByteArray(text, int(n));
}

/// Writes a whole file, creating or emptying it; true when every byte reached the file.
inline bool writeFile(const QString& path, const QByteArray& bytes = QByteArrayLiteral("x")) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

/// Rewrites a file in place with `bytes` (as long as what it held) and puts its modification time back, so only
/// its change time tells the new content from the old. Kernels with coarse timestamps give two changes within
/// one clock tick the same change time; the rewrite is repeated until the change shows. False when the file
/// could not be rewritten so, or its size would change.
inline bool rewriteKeepingSizeAndTime(const QString& path, const QByteArray& bytes) {
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    if (::stat(name.constData(), &before) != 0 || before.st_size != bytes.size())
        return false;
    const timespec times[2] = {before.st_atim, before.st_mtim};
    for (int attempt = 0; attempt < 10000; ++attempt) {
        struct stat now {};
        QFile f(path);
        if (!f.open(QIODevice::ReadWrite) || f.write(bytes) != bytes.size() || !f.flush())
            return false;
        f.close();
        if (::utimensat(AT_FDCWD, name.constData(), times, 0) != 0 || ::stat(name.constData(), &now) != 0)
            return false;
        if (now.st_ctim.tv_sec != before.st_ctim.tv_sec || now.st_ctim.tv_nsec != before.st_ctim.tv_nsec)
            return now.st_ino == before.st_ino && now.st_size == before.st_size &&
                   now.st_mtim.tv_sec == before.st_mtim.tv_sec && now.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
    }
    return false;
}
