#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

/// A folder and a name joined with one separator. The root folder "/" already ends in one, so it gets no
/// second: "/" + "a.jpg" is "/a.jpg", not "//a.jpg", which would be shown and stored as typed.
QString joinPath(const QString& folder, const QString& name);
QByteArray joinPath(const QByteArray& folder, const QByteArray& name);

/// A file name or path as the OS gave it, as text that encodeName() turns back into exactly the same bytes.
/// UTF-8 is decoded as UTF-8; each byte that is not part of a UTF-8 character becomes a lone low surrogate
/// (U+DC80 to U+DCFF for the bytes 0x80 to 0xFF), which no UTF-8 text can hold, so no two byte strings give
/// the same text. Every path the program reads from the OS or from its files goes through here, and every
/// path it hands to the OS through encodeName(): a name that is not UTF-8 is listed and filed under its own
/// bytes. (QFile::decodeName() turns such bytes into U+FFFD, which names another file or none.)
QString decodeName(QByteArrayView bytes);
/// The bytes decodeName() read `name` from; text of any other kind as UTF-8.
QByteArray encodeName(const QString& name);
/// `name` as it is shown: each byte decodeName() could not read as UTF-8 becomes the replacement mark U+FFFD.
QString displayName(const QString& name);
