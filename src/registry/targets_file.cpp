#include "registry/targets_file.h"

#include "filesystem/paths.h"
#include "filesystem/pending_file.h"
#include "filesystem/posix_io.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The file is UTF-8, the locale's encoding on the systems the program runs on; it is named here rather than
// taken from the environment so that a file reads the same whatever locale the program is started in.

QString targetsFilePath(const QString& programFolder) {
    return joinPath(programFolder, QStringLiteral("targets.ini"));
}

namespace {

/// A save's temporary that a crash left behind is this old at least: a save takes milliseconds.
constexpr qint64 StaleSaveTemporaryAge = 10 * 60;

bool isSeparator(char c) {
    return c == ',' || c == '\r' || c == '\n';
}

/// One field as the reader met it.
struct Field {
    std::optional<QString> value;
    /// Everything from the field's start to its separator, as it stands in the file.
    QByteArray bytes;
    /// False for a quote that no other closes: the text ran to the end of the file, over separators, and
    /// written back as it stands it would take the fields after it along.
    bool closed = true;
    bool notUtf8 = false;
    bool doubleQuote = false;
    bool tooLong = false;
};

/// The text of a field, at most MaxTargetsFieldBytes of it in UTF-8 (cut where no character is split). The
/// cap is on the text, not on the bytes read: a byte that is not UTF-8 becomes U+FFFD, three bytes long, and a
/// text written back longer than the cap would read back cut.
/// QString::fromUtf8() drops a byte order mark at the start of what it decodes, so a name or folder beginning
/// with U+FEFF would lose it on every load (and a target then file elsewhere); only the file's own leading
/// mark is skipped, by the reader below.
/// A folder is a path: read with decodeName(), so that a folder whose name is not UTF-8 is the folder it
/// names (its bytes) and not the one named with U+FFFD in their place.
QString fieldText(const char* begin, const char* end, Field& field, bool path) {
    const auto decode = [path](QByteArrayView bytes, bool* failed) {
        QStringDecoder decoder(QStringDecoder::Utf8,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        QString text = decoder.decode(bytes);
        if (failed)
            *failed = decoder.hasError();
        return path ? decodeName(bytes) : text;
    };
    const QString text = decode(QByteArrayView(begin, end - begin), &field.notUtf8);
    QByteArray utf8 = path ? encodeName(text) : text.toUtf8();
    if (utf8.size() <= MaxTargetsFieldBytes)
        return text;
    field.tooLong = true;
    qsizetype cut = MaxTargetsFieldBytes;
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
        --cut;
    return decode(QByteArrayView(utf8.constData(), cut), nullptr);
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

    Field next(bool path) {
        Field field;
        const char* fieldStart = m_at;
        while (m_at != m_end && *m_at == ' ')
            ++m_at;
        if (m_at != m_end && *m_at == '"') {
            ++m_at;
            // The text runs to the next quote, line ends included. Without a closing quote it runs to the
            // end of the file: our decision, so that a cut-off file still loads what it holds.
            const char* close = static_cast<const char*>(std::memchr(m_at, '"', size_t(m_end - m_at)));
            const char* textEnd = close ? close : m_end;
            field.value = fieldText(m_at, textEnd, field, path);
            field.closed = close != nullptr;
            m_at = close ? close + 1 : m_end;
            const char* rest = m_at;
            skipToSeparator();
            // Text after the closing quote is a name or folder that had a quote in it (a hand edit); what
            // came after the quote is not part of the text.
            for (const char* c = rest; c != m_at; ++c)
                if (*c != ' ')
                    field.doubleQuote = true;
        } else {
            const char* start = m_at;
            skipToSeparator();
            // The writer always quotes its text, so an unquoted text comes from a hand edit; our decision is
            // to read it as it stands, less the trailing spaces that an editor easily leaves before a comma.
            const char* textEnd = m_at;
            while (textEnd != start && textEnd[-1] == ' ')
                --textEnd;
            if (textEnd != start) {
                field.value = fieldText(start, textEnd, field, path);
                field.doubleQuote = std::memchr(start, '"', size_t(textEnd - start)) != nullptr;
            }
        }
        field.bytes = QByteArray(fieldStart, m_at - fieldStart);
        skipSeparator();
        return field;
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

QByteArray quoted(QByteArray field) {
    field.prepend('"');
    field.append('"');
    return field;
}

QByteArray writtenName(const QString& name) {
    return quoted(name.toUtf8());
}

QByteArray writtenFolder(const FolderSlot& folder) {
    return folder ? quoted(encodeName(*folder)) : QByteArray();
}

/// The bytes to keep for a field: its own, unless the writer writes the same from its text, or they cannot be
/// written back as that field of a line (an unclosed quote; at the very start of the file, a byte order mark,
/// which the reader takes for the file's own).
std::optional<QByteArray> bytesToKeep(const Field& field, const QByteArray& written, bool first) {
    if (!field.closed || field.bytes == written || (first && field.bytes.startsWith("\xEF\xBB\xBF")))
        return std::nullopt;
    return field.bytes;
}

void noteIssues(const Field& field, int target, bool folder, QList<TargetsFieldIssue>& issues) {
    if (field.notUtf8)
        issues.append({target, folder, TargetsFieldProblem::NotUtf8});
    if (field.doubleQuote)
        issues.append({target, folder, TargetsFieldProblem::DoubleQuote});
    if (field.tooLong)
        issues.append({target, folder, TargetsFieldProblem::TooLong});
}

TargetsLoadResult unread(TargetsFileState state, int error = 0) {
    TargetsLoadResult result;
    result.state = state;
    result.errorText = error ? errorText(error) : QString();
    return result;
}

/// Reads the whole file, or says why not. A FIFO or device of that name is never read: it could block, or
/// never end.
TargetsLoadResult readTargetsFile(const QString& path, QByteArray& bytes) {
    FileDescriptor fd(::open(nativePath(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.isOpen()) {
        // ENOTDIR: the program's folder is not a folder; no file can be there either.
        if (errno == ENOENT || errno == ENOTDIR)
            return unread(TargetsFileState::Missing);
        return unread(TargetsFileState::Unreadable, errno);
    }
    struct stat st;
    if (::fstat(fd.get(), &st) != 0)
        return unread(TargetsFileState::Unreadable, errno);
    if (S_ISDIR(st.st_mode))
        return unread(TargetsFileState::Unreadable, EISDIR);
    if (!S_ISREG(st.st_mode)) {
        TargetsLoadResult notRegular = unread(TargetsFileState::Unreadable);
        notRegular.notRegularFile = true;
        return notRegular;
    }
    TargetsLoadResult tooLarge = unread(TargetsFileState::TooLarge);
    tooLarge.size = st.st_size;
    if (st.st_size > MaxTargetsFileSize)
        return tooLarge;
    // One byte more than the limit, to see a file that grew since the fstat.
    bytes.resize(MaxTargetsFileSize + 1);
    const ssize_t n = readFully(fd.get(), bytes.data(), size_t(bytes.size()), 0);
    // A file that cannot be read to its end might have lost any part of its text; what came before the
    // failure is not trusted to hold whole names and folders.
    if (n < 0)
        return unread(TargetsFileState::Unreadable, errno);
    if (n > MaxTargetsFileSize) {
        tooLarge.size = n;
        return tooLarge;
    }
    bytes.truncate(n);
    return unread(TargetsFileState::Loaded);
}

bool samePath(const QString& a, const QString& b) {
    return QDir::cleanPath(QDir::current().absoluteFilePath(a)) == QDir::cleanPath(QDir::current().absoluteFilePath(b));
}

} // namespace

bool isSaveTemporaryOf(const QByteArray& name, const QByteArray& fileName) {
    if (name.size() != fileName.size() + 7 || !name.startsWith(fileName) || name[fileName.size()] != '.')
        return false;
    bool lower = false, laterUpper = false;
    for (qsizetype i = fileName.size() + 1; i < name.size(); ++i) {
        const char c = name[i];
        if (c >= 'a' && c <= 'z')
            lower = true;
        else if (c >= 'A' && c <= 'Z')
            laterUpper |= i > fileName.size() + 1;
        else
            return false;
    }
    return lower && laterUpper;
}

TargetsRecord parseTargets(const QByteArray& bytes) {
    TargetsRecord record;
    FieldReader reader(bytes);
    while (record.fieldCount < TargetsFieldCount && !reader.atEnd()) {
        const int n = record.fieldCount / 2;
        const bool folder = record.fieldCount % 2 == 1;
        Field field = reader.next(folder);
        noteIssues(field, n, folder, record.issues);
        if (folder) {
            record.folderBytes[n] = bytesToKeep(field, writtenFolder(field.value), false);
            record.folders[n] = std::move(field.value);
        } else {
            record.nameBytes[n] = bytesToKeep(field, writtenName(field.value.value_or(QString())), n == 0);
            record.names[n] = std::move(field.value);
        }
        ++record.fieldCount;
    }
    return record;
}

void placeTargets(TargetTable& table, const TargetsRecord& record) {
    for (int n = 0; n < MaxTargets && 2 * n + 2 <= record.fieldCount; ++n) {
        table.setSlot(n, record.folders[n]);
        if (record.folderBytes[n])
            table.setSlotAsRead(n, FieldAsRead<FolderSlot>{*record.folderBytes[n], record.folders[n]});
    }

    // A name placed only when it is not empty would, after an empty name, land one position too early and
    // take the folder of the name before it. Our decision is to keep every name at its own position: empty
    // names before the last non-empty one are placed as empty entries, the ones after it are not placed.
    int last = -1;
    for (int n = 0; n < MaxTargets; ++n)
        if (!record.names[n].value_or(QString()).isEmpty())
            last = n;
    for (int n = 0; n <= last; ++n) {
        const QString name = record.names[n].value_or(QString());
        if (!table.setName(n, name))
            return;
        if (record.nameBytes[n])
            table.setNameAsRead(n, FieldAsRead<QString>{*record.nameBytes[n], name});
    }
}

TargetsLoadResult loadTargets(TargetTable& table, const QString& path) {
    // A save killed in its last moment left its complete temporary beside the file: it goes at once.
    removeSaveLeftovers(path);
    QByteArray bytes;
    TargetsLoadResult result = readTargetsFile(path, bytes);
    table.setUnreadFile(result.fileKept() ? path : QString());
    if (result.state == TargetsFileState::Loaded) {
        const TargetsRecord record = parseTargets(bytes);
        placeTargets(table, record);
        result.fieldIssues = record.issues;
    }
    table.markUnmodified();
    return result;
}

QByteArray formatTargets(const TargetTable& table) {
    QByteArray line;
    for (int n = 0; n < MaxTargets; ++n) {
        if (n > 0)
            line += ',';
        const QString name = table.name(n);
        const auto& nameAsRead = table.nameAsRead(n);
        line += nameAsRead && nameAsRead->value == name ? nameAsRead->bytes : writtenName(name);
        line += ',';
        const FolderSlot folder = table.slot(n);
        const auto& folderAsRead = table.slotAsRead(n);
        line += folderAsRead && folderAsRead->value == folder ? folderAsRead->bytes : writtenFolder(folder);
    }
    return line + "\r\n";
}

TargetsSaveResult saveTargets(TargetTable& table, const QString& path, TargetsOverwrite overwrite) {
    TargetsSaveResult result;
    const bool unreadHere = !table.unreadFile().isEmpty() && samePath(table.unreadFile(), path);
    if (unreadHere && overwrite == TargetsOverwrite::KeepUnreadFile) {
        result.keptUnreadFile = true;
        return result;
    }
    const QByteArray file = nativePath(path);
    QByteArray folder, name;
    splitPath(file, folder, name);
    removeStaleLeftovers(
        folder, [&](const QByteArray& entry) { return isSaveTemporaryOf(entry, name); }, StaleSaveTemporaryAge);
    removeSaveLeftovers(path);
    static_cast<SaveResult&>(result) = saveFileSafely(path, formatTargets(table));
    if (result.ok) {
        if (unreadHere)
            table.setUnreadFile(QString());
        table.markUnmodified();
    }
    return result;
}
