#pragma once

// Whole-file reads and writes for tests that set up and check real files.

#include <QByteArray>
#include <QFile>
#include <QString>

/// A file's bytes, or "<unreadable>" when it cannot be read, so a missing file never passes for an empty one.
inline QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArrayLiteral("<unreadable>");
}

/// Writes a whole file, creating or emptying it; true when every byte reached the file.
inline bool writeFile(const QString& path, const QByteArray& bytes = QByteArrayLiteral("x")) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}
