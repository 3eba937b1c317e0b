#include "registry/targets_file.h"

#include "filesystem/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <unistd.h>

// The file is UTF-8, the locale's encoding on the systems the program runs on; it is named here rather than
// taken from the environment so that a file reads the same whatever locale the program is started in.

QString targetsFilePath(const QString& programFolder) {
    return joinPath(programFolder, QStringLiteral("targets.ini"));
}

namespace {

/// The text of a field. QString::fromUtf8() drops a byte order mark at the start of what it decodes, so a
/// name or folder beginning with U+FEFF would lose it on every load (and a target then file elsewhere);
/// only the file's own leading mark is skipped, by the reader below.
QString fieldText(const char* begin, const char* end) {
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(begin, end - begin));
}

bool isSeparator(char c) {
    return c == ',' || c == '\r' || c == '\n';
}

// Reads fields off the front of the bytes. Every loop only moves forward, so a file is read once whatever
// it holds.
class FieldReader {
public:
    explicit FieldReader(const QByteArray& bytes) : m_at(bytes.constData()), m_end(m_at + bytes.size()) {
        // A hand-edited file may start with the byte order mark some editors put before UTF-8 text.
        static constexpr char bom[] = "\xEF\xBB\xBF";
        if (m_end - m_at >= 3 && std::memcmp(m_at, bom, 3) == 0)
            m_at += 3;
    }

    bool atEnd() const { return m_at == m_end; }

    std::optional<QString> next() {
        while (m_at != m_end && *m_at == ' ')
            ++m_at;
        std::optional<QString> value;
        if (m_at != m_end && *m_at == '"') {
            ++m_at;
            // The text runs to the next quote, line ends included. Without a closing quote it runs to the
            // end of the file: our decision, so that a cut-off file still loads what it holds.
            const char* close = static_cast<const char*>(std::memchr(m_at, '"', size_t(m_end - m_at)));
            const char* textEnd = close ? close : m_end;
            value = fieldText(m_at, textEnd);
            m_at = close ? close + 1 : m_end;
            skipToSeparator();
        } else {
            const char* start = m_at;
            skipToSeparator();
            // The writer always quotes its text, so an unquoted text comes from a hand edit; our decision is
            // to read it as it stands, less the trailing spaces that an editor easily leaves before a comma.
            const char* textEnd = m_at;
            while (textEnd != start && textEnd[-1] == ' ')
                --textEnd;
            if (textEnd != start)
                value = fieldText(start, textEnd);
        }
        skipSeparator();
        return value;
    }

private:
    void skipToSeparator() {
        while (m_at != m_end && !isSeparator(*m_at))
            ++m_at;
    }

    // One comma or one line end (CR LF, CR or LF) ends a field, so a comma at the end of a line leaves an
    // empty last field, as the writer's line does when the last folder is unset.
    void skipSeparator() {
        if (m_at == m_end)
            return;
        const char c = *m_at++;
        if (c == '\r' && m_at != m_end && *m_at == '\n')
            ++m_at;
    }

    const char* m_at;
    const char* m_end;
};

QByteArray quoted(const QString& text) {
    QByteArray field = text.toUtf8();
    field.prepend('"');
    field.append('"');
    return field;
}

} // namespace

TargetsRecord parseTargets(const QByteArray& bytes) {
    TargetsRecord record;
    FieldReader reader(bytes);
    while (record.fieldCount < TargetsFieldCount && !reader.atEnd()) {
        const int n = record.fieldCount / 2;
        std::optional<QString> value = reader.next();
        if (record.fieldCount % 2 == 0)
            record.names[n] = std::move(value);
        else
            record.folders[n] = std::move(value);
        ++record.fieldCount;
    }
    return record;
}

void placeTargets(TargetTable& table, const TargetsRecord& record) {
    for (int n = 0; n < MaxTargets && 2 * n + 2 <= record.fieldCount; ++n)
        table.setSlot(n, record.folders[n]);

    // A name placed only when it is not empty would, after an empty name, land one position too early and
    // take the folder of the name before it. Our decision is to keep every name at its own position: empty
    // names before the last non-empty one are placed as empty entries, the ones after it are not placed.
    int last = -1;
    for (int n = 0; n < MaxTargets; ++n)
        if (!record.names[n].value_or(QString()).isEmpty())
            last = n;
    for (int n = 0; n <= last; ++n)
        if (!table.setName(n, record.names[n].value_or(QString())))
            return;
}

void loadTargets(TargetTable& table, const QString& path) {
    if (!QFileInfo(path).isFile())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    // A file that cannot be read to its end might have lost any part of its text; what came before the
    // failure is not trusted to hold whole names and folders.
    if (file.error() != QFileDevice::NoError)
        return;
    file.close();
    placeTargets(table, parseTargets(bytes));
}

QByteArray formatTargets(const TargetTable& table) {
    QByteArray line;
    for (int n = 0; n < MaxTargets; ++n) {
        if (n > 0)
            line += ',';
        line += quoted(table.name(n));
        line += ',';
        if (const FolderSlot folder = table.slot(n))
            line += quoted(*folder);
    }
    return line + "\r\n";
}

SaveResult saveTargets(const TargetTable& table, const QString& path) {
    return saveFileSafely(path, formatTargets(table));
}
