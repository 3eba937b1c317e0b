#pragma once

#include <QByteArray>
#include <QString>

/// A folder and a name joined with one separator. The root folder "/" already ends in one, so it gets no
/// second: "/" + "a.jpg" is "/a.jpg", not "//a.jpg", which would be shown and stored as typed.
QString joinPath(const QString& folder, const QString& name);
QByteArray joinPath(const QByteArray& folder, const QByteArray& name);

/// A file name as the OS gave it, decoded into `name`. False when the decoded text does not encode back to
/// the same bytes: opening it would name another file (or none), so such a name is never listed.
bool decodeName(QByteArrayView bytes, QString& name);
