#include "filesystem/paths.h"

#include <QStringDecoder>

namespace {
constexpr char16_t EscapeBase = 0xDC00; // + a byte from 0x80 to 0xFF

bool isEscape(const QString& text, qsizetype i) {
    const char16_t c = text[i].unicode();
    return c >= EscapeBase + 0x80 && c <= EscapeBase + 0xFF && (i == 0 || !text[i - 1].isHighSurrogate());
}

/// The length of the UTF-8 character at `at`, 0 when the bytes there are none (a stray continuation byte,
/// an overlong form, a surrogate, beyond U+10FFFF or cut short).
qsizetype utf8Length(const unsigned char* at, const unsigned char* end) {
    const unsigned char c = at[0];
    qsizetype length;
    unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0)
            low = 0xA0;
        else if (c == 0xED)
            high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0)
            low = 0x90;
        else if (c == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (end - at < length || at[1] < low || at[1] > high)
        return 0;
    for (qsizetype k = 2; k < length; ++k)
        if ((at[k] & 0xC0) != 0x80)
            return 0;
    return length;
}

QString utf8(QByteArrayView bytes) {
    // Stateless and ConvertInitialBom: a name that starts with U+FEFF keeps it.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}
} // namespace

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

QString decodeName(QByteArrayView bytes) {
    const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = begin + bytes.size();
    QString name;
    const unsigned char* run = begin; // the start of the UTF-8 not yet decoded
    for (const unsigned char* at = begin; at != end;) {
        const qsizetype length = utf8Length(at, end);
        if (length > 0) {
            at += length;
            continue;
        }
        name += utf8(QByteArrayView(run, at - run));
        name += QChar(char16_t(EscapeBase + *at));
        run = ++at;
    }
    if (run == begin)
        return utf8(bytes);
    name += utf8(QByteArrayView(run, end - run));
    return name;
}

QByteArray encodeName(const QString& name) {
    QByteArray bytes;
    qsizetype run = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isEscape(name, i))
            continue;
        bytes += QStringView(name).mid(run, i - run).toUtf8();
        bytes += char(name[i].unicode() - EscapeBase);
        run = i + 1;
    }
    if (run == 0)
        return name.toUtf8();
    bytes += QStringView(name).mid(run).toUtf8();
    return bytes;
}

QString displayName(const QString& name) {
    QString shown = name;
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (isEscape(name, i))
            shown[i] = QChar::ReplacementCharacter;
    return shown;
}
