#include "history/step_record.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Records are compact JSON objects: the paths are stored as text, escaped by JSON, and the identities as
// "device:inode:size:seconds:nanoseconds" strings (FileIdentity::toText(), without the change time), since a
// JSON number would round an inode past 2^53. Empty and default fields are left out, which keeps a Move's
// record to a few hundred bytes.
//
// "r" says what a record is: "begin", "end" or "state", and "leased": the Begin of a step whose instance holds
// a lease, named in its field "lease" ("lease-PID-RANDOM", a file beside the journal). A Begin of that kind
// is a record of its own name because an older version, which knows only "begin", takes a begun step it reads
// for one a crash cut short (its steps held the journal's lock from Begin to End) and would "recover" a step
// still under way; it skips a record it does not know, and still reads every End and State, so both versions
// share the steps they complete. The journal's header stays format 1: every record of the older version
// still reads as it did.
//
// "skip" sets a done step aside. An older version skips it as a record it does not know and so still offers
// that step to Undo, where its checks refuse it as before; nothing of the step's files depends on the record.
//
// A Begin may name, for each file, the hidden temporary ("temp") and the trash entry ("trashAs") its operation
// may leave on the way, for the recovery after a crash; an older version skips those fields, as every field
// it does not know.
//
// "pictures" counts the pictures of a step that filed several at once (left out for one). An older version
// skips it and names such a step after its first picture; the files are the same either way.

namespace {

const QLatin1String LeasedBegin("leased");

QString typeName(StepRecord::Type type) {
    switch (type) {
    case StepRecord::Type::Begin:
        return QStringLiteral("begin");
    case StepRecord::Type::End:
        return QStringLiteral("end");
    case StepRecord::Type::Skip:
        return QStringLiteral("skip");
    case StepRecord::Type::State:
        break;
    }
    return QStringLiteral("state");
}

QString operationName(StepRecord::Operation operation) {
    switch (operation) {
    case StepRecord::Operation::File:
        return QStringLiteral("file");
    case StepRecord::Operation::Undo:
        return QStringLiteral("undo");
    case StepRecord::Operation::Redo:
        break;
    }
    return QStringLiteral("redo");
}

QString kindName(StepKind kind) {
    switch (kind) {
    case StepKind::Move:
        return QStringLiteral("move");
    case StepKind::Copy:
        return QStringLiteral("copy");
    case StepKind::Delete:
        break;
    }
    return QStringLiteral("delete");
}

/// A record's JSON, written straight into its bytes: what QJsonDocument::toJson(Compact) makes of the same
/// object (its keys in sorted order, as QJsonObject keeps them), without building the object first, which took
/// most of a step's time for a step of a hundred files. QJsonDocument still reads every record.
class RecordWriter {
public:
    explicit RecordWriter(QByteArray& out) : m_out(out) {}

    void open() {
        m_out += '{';
        m_first = true;
    }
    /// An object ends; it was a value, so what follows it in its container follows a comma.
    void close() {
        m_out += '}';
        m_first = false;
    }
    /// A key and the separators before its value; keys are ASCII and need no escaping.
    void key(const char* name) {
        if (!m_first)
            m_out += ',';
        m_first = false;
        m_out += '"';
        m_out += name;
        m_out += "\":";
    }
    void text(const char* name, const QString& value) {
        if (value.isEmpty())
            return;
        key(name);
        string(value);
    }
    void number(const char* name, qint64 value) {
        key(name);
        m_out += QByteArray::number(value);
    }
    /// An identity as FileIdentity::toText() gives it, its digits written straight in.
    void identity(const char* name, const FileIdentity& id) {
        if (!id.isValid())
            return;
        key(name);
        m_out += '"';
        m_out += QByteArray::number(id.device);
        m_out += ':';
        m_out += QByteArray::number(id.inode);
        m_out += ':';
        m_out += QByteArray::number(id.size);
        m_out += ':';
        m_out += QByteArray::number(id.mtimeSec);
        m_out += ':';
        m_out += QByteArray::number(id.mtimeNsec);
        m_out += '"';
    }
    void flag(const char* name, bool value) {
        if (!value)
            return;
        key(name);
        m_out += "true";
    }
    /// A JSON string. ASCII is escaped here as Qt does; any other text, rare in a path, is left to Qt, so that
    /// every character (a lone surrogate among them) is written as QJsonDocument writes it.
    void string(const QString& value) {
        bool ascii = true;
        for (const QChar c : value)
            ascii = ascii && c.unicode() < 0x80;
        if (!ascii) {
            const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
            m_out.append(array.constData() + 1, array.size() - 2);
            return;
        }
        static const char hex[] = "0123456789abcdef";
        m_out += '"';
        for (const QChar c : value) {
            const char ch = char(c.unicode());
            switch (ch) {
            case '"':
                m_out += "\\\"";
                break;
            case '\\':
                m_out += "\\\\";
                break;
            case '\b':
                m_out += "\\b";
                break;
            case '\f':
                m_out += "\\f";
                break;
            case '\n':
                m_out += "\\n";
                break;
            case '\r':
                m_out += "\\r";
                break;
            case '\t':
                m_out += "\\t";
                break;
            default:
                if (ch < 0x20) {
                    m_out += "\\u00";
                    m_out += hex[ch >> 4];
                    m_out += hex[ch & 15];
                } else {
                    m_out += ch;
                }
            }
        }
        m_out += '"';
    }

private:
    QByteArray& m_out;
    bool m_first = true;
};

void writeFile(RecordWriter& w, const StepFile& file) {
    w.open();
    w.text("after", file.after);
    w.identity("afterId", file.afterIdentity);
    w.text("afterInfo", file.afterInfo);
    w.text("before", file.before);
    w.identity("beforeId", file.beforeIdentity);
    w.identity("displaced", file.displaced);
    w.flag("filed", file.filed);
    w.text("replaced", file.replaced);
    w.identity("replacedId", file.replacedIdentity);
    w.text("replacedInfo", file.replacedInfo);
    w.flag("sameContent", file.replacedSameContent);
    w.text("temp", file.temporary);
    w.text("trashAs", file.trashEntry);
    w.close();
}

StepFile fileFrom(const QJsonObject& o) {
    StepFile file;
    file.before = o.value(QLatin1String("before")).toString();
    file.after = o.value(QLatin1String("after")).toString();
    file.afterInfo = o.value(QLatin1String("afterInfo")).toString();
    file.beforeIdentity = FileIdentity::fromText(o.value(QLatin1String("beforeId")).toString());
    file.afterIdentity = FileIdentity::fromText(o.value(QLatin1String("afterId")).toString());
    file.displaced = FileIdentity::fromText(o.value(QLatin1String("displaced")).toString());
    file.replaced = o.value(QLatin1String("replaced")).toString();
    file.replacedInfo = o.value(QLatin1String("replacedInfo")).toString();
    file.replacedIdentity = FileIdentity::fromText(o.value(QLatin1String("replacedId")).toString());
    file.replacedSameContent = o.value(QLatin1String("sameContent")).toBool();
    file.filed = o.value(QLatin1String("filed")).toBool();
    file.temporary = o.value(QLatin1String("temp")).toString();
    file.trashEntry = o.value(QLatin1String("trashAs")).toString();
    return file;
}

} // namespace

QByteArray StepRecord::toBytes() const {
    QByteArray out;
    out.reserve(200 + 300 * step.files.size());
    RecordWriter w(out);
    const bool leased = type == Type::Begin && !lease.isEmpty();
    w.open();
    w.key("files");
    out += '[';
    for (qsizetype i = 0; i < step.files.size(); ++i) {
        if (i > 0)
            out += ',';
        writeFile(w, step.files[i]);
    }
    out += ']';
    w.number("id", step.id);
    w.text("kind", kindName(step.kind));
    if (leased)
        w.text("lease", lease);
    if (type == Type::Begin || type == Type::End)
        w.text("op", operationName(operation));
    if (step.pictures > 1)
        w.number("pictures", step.pictures);
    w.text("r", leased ? QString(LeasedBegin) : typeName(type));
    w.text("target", step.target);
    w.close();
    return out;
}

std::optional<StepRecord> StepRecord::fromBytes(const QByteArray& bytes) {
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject o = document.object();
    StepRecord record;
    const QString type = o.value(QLatin1String("r")).toString();
    if (type == typeName(Type::Begin)) {
        record.type = Type::Begin;
    } else if (type == LeasedBegin) {
        record.type = Type::Begin;
        record.lease = o.value(QLatin1String("lease")).toString();
        // A leased Begin without its lease would pass for a step of the older kind.
        if (record.lease.isEmpty())
            return std::nullopt;
    } else if (type == typeName(Type::End)) {
        record.type = Type::End;
    } else if (type == typeName(Type::State)) {
        record.type = Type::State;
    } else if (type == typeName(Type::Skip)) {
        record.type = Type::Skip;
    } else {
        return std::nullopt;
    }
    const QString operation = o.value(QLatin1String("op")).toString();
    if (record.type == Type::Begin || record.type == Type::End) {
        if (operation == operationName(Operation::File))
            record.operation = Operation::File;
        else if (operation == operationName(Operation::Undo))
            record.operation = Operation::Undo;
        else if (operation == operationName(Operation::Redo))
            record.operation = Operation::Redo;
        else
            return std::nullopt;
    }
    const QString kind = o.value(QLatin1String("kind")).toString();
    if (kind == kindName(StepKind::Move))
        record.step.kind = StepKind::Move;
    else if (kind == kindName(StepKind::Copy))
        record.step.kind = StepKind::Copy;
    else if (kind == kindName(StepKind::Delete))
        record.step.kind = StepKind::Delete;
    else
        return std::nullopt;
    record.step.id = qint64(o.value(QLatin1String("id")).toDouble());
    record.step.target = o.value(QLatin1String("target")).toString();
    for (const QJsonValue& file : o.value(QLatin1String("files")).toArray())
        record.step.files.append(fileFrom(file.toObject()));
    if (record.step.id <= 0 || record.step.files.isEmpty())
        return std::nullopt;
    record.step.pictures = qBound(1, o.value(QLatin1String("pictures")).toInt(1), int(record.step.files.size()));
    return record;
}

QByteArray journalHeader() {
    return QByteArrayLiteral("{\"r\":\"journal\",\"format\":1}");
}
