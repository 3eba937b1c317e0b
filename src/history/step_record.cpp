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

void putText(QJsonObject& object, const char* key, const QString& text) {
    if (!text.isEmpty())
        object.insert(QLatin1String(key), text);
}

void putIdentity(QJsonObject& object, const char* key, const FileIdentity& identity) {
    putText(object, key, identity.toText());
}

QJsonObject fileObject(const StepFile& file) {
    QJsonObject o;
    putText(o, "before", file.before);
    putText(o, "after", file.after);
    putText(o, "afterInfo", file.afterInfo);
    putIdentity(o, "beforeId", file.beforeIdentity);
    putIdentity(o, "afterId", file.afterIdentity);
    putIdentity(o, "displaced", file.displaced);
    putText(o, "replaced", file.replaced);
    putText(o, "replacedInfo", file.replacedInfo);
    putIdentity(o, "replacedId", file.replacedIdentity);
    if (file.replacedSameContent)
        o.insert(QLatin1String("sameContent"), true);
    if (file.filed)
        o.insert(QLatin1String("filed"), true);
    putText(o, "temp", file.temporary);
    putText(o, "trashAs", file.trashEntry);
    return o;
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
    QJsonObject o;
    const bool leased = type == Type::Begin && !lease.isEmpty();
    o.insert(QLatin1String("r"), leased ? QString(LeasedBegin) : typeName(type));
    if (leased)
        o.insert(QLatin1String("lease"), lease);
    if (type == Type::Begin || type == Type::End)
        o.insert(QLatin1String("op"), operationName(operation));
    o.insert(QLatin1String("id"), step.id);
    o.insert(QLatin1String("kind"), kindName(step.kind));
    putText(o, "target", step.target);
    if (step.pictures > 1)
        o.insert(QLatin1String("pictures"), step.pictures);
    QJsonArray files;
    for (const StepFile& file : step.files)
        files.append(fileObject(file));
    o.insert(QLatin1String("files"), files);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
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
