#include "filesystem/paths.h"

#include <QFile>

QString joinPath(const QString& folder, const QString& name) {
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

QByteArray joinPath(const QByteArray& folder, const QByteArray& name) {
    if (folder.endsWith('/'))
        return folder + name;
    return folder + '/' + name;
}

bool decodeName(QByteArrayView bytes, QString& name) {
    const QByteArray raw = QByteArray::fromRawData(bytes.data(), bytes.size());
    name = QFile::decodeName(raw);
    return !name.contains(QChar::ReplacementCharacter) || QFile::encodeName(name) == raw;
}
