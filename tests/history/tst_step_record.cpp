// The journal's lines as bytes: a record is the JSON that QJsonDocument writes for it (so every version, which
// reads records with QJsonDocument, reads it alike), whatever its paths hold, and a line's checksum is the
// CRC-16 of ISO 3309 that qChecksum() computes, which the journals already written carry.

#include "history/history_journal.h"
#include "history/step_record.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Device, size and times are the same for each identity, so only the inode tells two apart. The
// test numbers them 1 to 4, and a writer that put one identity under another's key would produce
// different bytes.
FileIdentity identity(quint64 inode) {
    FileIdentity id;
    id.device = 2049;
    id.inode = inode;
    id.size = 48213;
    id.mtimeSec = 1766700000;
    id.mtimeNsec = 123456789;
    return id;
}

/// The object QJsonObject makes of a file: the reference the writer is held to.
QJsonObject referenceFile(const StepFile& file) {
    QJsonObject o;
    // Leaves out an empty text instead of writing an empty string, so a default StepFile has to
    // come out as {}. The order of these calls doesn't matter, because QJsonObject keeps its keys
    // sorted: "after" precedes "before" in the bytes, and the writer has to match that order.
    const auto put = [&](const char* key, const QString& text) {
        if (!text.isEmpty())
            o.insert(QLatin1String(key), text);
    };
    put("before", file.before);
    put("after", file.after);
    put("afterInfo", file.afterInfo);
    put("beforeId", file.beforeIdentity.toText());
    put("afterId", file.afterIdentity.toText());
    put("displaced", file.displaced.toText());
    put("replaced", file.replaced);
    put("replacedInfo", file.replacedInfo);
    put("replacedId", file.replacedIdentity.toText());
    // A flag is present only when true; false is expressed by the missing key.
    if (file.replacedSameContent)
        o.insert(QLatin1String("sameContent"), true);
    if (file.filed)
        o.insert(QLatin1String("filed"), true);
    put("temp", file.temporary);
    put("trashAs", file.trashEntry);
    return o;
}

// The caller passes the text for "r" because the type alone doesn't settle it: a Begin record is
// expected as "begin" without a lease and as "leased" with one. The operation and the kind are
// fixed texts here, so they hold only for records with StepOperation::Undo and StepKind::Move.
QByteArray referenceBytes(const StepRecord& record, const QString& type) {
    QJsonObject o;
    o.insert(QLatin1String("r"), type);
    if (!record.lease.isEmpty())
        o.insert(QLatin1String("lease"), record.lease);
    if (record.type == StepRecord::Type::Begin || record.type == StepRecord::Type::End)
        o.insert(QLatin1String("op"), QStringLiteral("undo"));
    o.insert(QLatin1String("id"), record.step.id);
    o.insert(QLatin1String("kind"), QStringLiteral("move"));
    if (!record.step.target.isEmpty())
        o.insert(QLatin1String("target"), record.step.target);
    // A count of 0 or 1 is left out; the record under test has 2, so the key is expected.
    if (record.step.pictures > 1)
        o.insert(QLatin1String("pictures"), record.step.pictures);
    QJsonArray files;
    for (const StepFile& file : record.step.files)
        files.append(referenceFile(file));
    o.insert(QLatin1String("files"), files);
    // Compact output has no line breaks or padding, which keeps a record on one journal line.
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

// QTest runs the private slots as tests and calls the slot ending in _data first, then the test
// once for each row it added. The moc file is included at the end because the Q_OBJECT class is
// defined in a .cpp file.
class TestStepRecord : public QObject {
    Q_OBJECT

private slots:
    void recordIsQtsJson_data();
    void recordIsQtsJson();
    void checksumIsQtsIso3309_data();
    void checksumIsQtsIso3309();
};

void TestStepRecord::recordIsQtsJson_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QStringLiteral("DSC_0001.JPG");
    QTest::newRow("quote and backslash") << QStringLiteral(R"(a "b" \c\.jpg)");
    // Tab and newline also delimit a journal line, so inside a record they must appear only in
    // escaped form. The letters after each escape are plain text: \fff is a form feed followed by
    // "ff".
    QTest::newRow("control characters") << QStringLiteral("tab\there\nline\rret\bbs\fff\x01\x1f.jpg");
    QTest::newRow("delete and tilde") << QStringLiteral("~old\x7f.jpg");
    QTest::newRow("slash and html") << QStringLiteral("</script>&amp;.jpg");
    QTest::newRow("accents") << QStringLiteral("Gr\u00fc\u00dfe aus K\u00f6ln.jpg");
    QTest::newRow("outside the basic plane") << QString::fromUtf8("\xf0\x9f\x93\xb7 camera.jpg");
    // A QString can hold half of a surrogate pair, but UTF-8 has no encoding for it. The row is
    // built from a QChar since a literal can't spell it.
    QTest::newRow("lone surrogate") << (QStringLiteral("broken") + QChar(0xd800) + QStringLiteral(".jpg"));
    QTest::newRow("replacement character") << QString::fromUtf8("bad\xef\xbf\xbd.jpg");
}

void TestStepRecord::recordIsQtsJson() {
    QFETCH(QString, name);
    const struct {
        StepRecord::Type type;
        const char* name;
        QString lease;
    } kinds[] = {
        {StepRecord::Type::Begin, "begin", QString()},
        {StepRecord::Type::Begin, "leased", QStringLiteral("lease-42-") + name},
        {StepRecord::Type::End, "end", QString()},
        {StepRecord::Type::State, "state", QString()},
        {StepRecord::Type::Skip, "skip", QString()},
    };
    // The same name goes into the target, the paths and, for the leased kind, the lease, so a row
    // tries its characters in each of these places. A failing QCOMPARE returns from the function,
    // so later kinds aren't tried for that row.
    for (const auto& kind : kinds) {
        StepRecord record;
        record.type = kind.type;
        record.operation = StepOperation::Undo;
        record.lease = kind.lease;
        // This is 2^32 + 5; cut to 32 bits it would be written as 5.
        record.step.id = 4294967301; // past 32 bits
        record.step.kind = StepKind::Move;
        record.step.target = QStringLiteral("Target ") + name;
        record.step.pictures = 2;
        StepFile full;
        full.before = QStringLiteral("/pictures/") + name;
        full.after = QStringLiteral("/target/") + name;
        full.afterInfo = QStringLiteral("/trash/info/") + name + QStringLiteral(".trashinfo");
        full.beforeIdentity = identity(1);
        full.afterIdentity = identity(2);
        full.displaced = identity(3);
        full.replaced = QStringLiteral("/trash/files/") + name;
        full.replacedInfo = full.afterInfo;
        full.replacedIdentity = identity(4);
        full.replacedSameContent = true;
        full.filed = true;
        full.temporary = QStringLiteral(".pictosort-") + name;
        full.trashEntry = name;
        StepFile bare; // every field left out: an empty object between two others
        StepFile one;
        one.before = name;
        record.step.files = {full, bare, one};
        const QByteArray bytes = record.toBytes();
        QCOMPARE(bytes, referenceBytes(record, QLatin1String(kind.name)));
        const std::optional<StepRecord> read = StepRecord::fromBytes(bytes);
        // Returns on an empty optional, before the lines below dereference it.
        QVERIFY(read);
        QCOMPARE(read->step.id, record.step.id);
        QCOMPARE(read->step.target, record.step.target);
        QCOMPARE(read->lease, record.lease);
        // Confirms that the empty middle object was read back as a file, and guards the indexing
        // that follows.
        QCOMPARE(read->step.files.size(), 3);
        QCOMPARE(read->step.files[0].before, full.before);
        QCOMPARE(read->step.files[0].trashEntry, full.trashEntry);
        QCOMPARE(read->step.files[2].before, one.before);
    }
}

void TestStepRecord::checksumIsQtsIso3309_data() {
    QTest::addColumn<QByteArray>("record");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte") << QByteArray("{");
    QTest::newRow("header") << journalHeader();
    // The length is given because the data holds a zero byte; without it the array would end after
    // three bytes.
    QTest::newRow("high bytes") << QByteArray("\xff\x80\x7f\x00\x01", 5);
    // The contents start undefined, but the loop below sets each byte. The fixed seed gives the
    // same noise on every run, and 70000 bytes is more than a 16-bit length could count.
    QByteArray noise(70000, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& c : noise)
        c = char(generator.bounded(256));
    QTest::newRow("70 kB of noise") << noise;
    // The checksums are written as four hex digits, leading zeros kept: one record whose sum is below 0x1000.
    QByteArray small;
    for (int i = 0; i < 100000 && qChecksum(small, Qt::ChecksumIso3309) >= 0x1000; ++i)
        small = QByteArray::number(i);
    QVERIFY(qChecksum(small, Qt::ChecksumIso3309) < 0x1000);
    QTest::newRow("a sum with leading zeros") << small;
}

void TestStepRecord::checksumIsQtsIso3309() {
    QFETCH(QByteArray, record);
    // QByteArray::number() writes lowercase hex without padding, so a sum of 0x2a gives "2a" and
    // is filled up to "002a".
    const QByteArray sum = QByteArray::number(qChecksum(record, Qt::ChecksumIso3309), 16).rightJustified(4, '0');
    QCOMPARE(HistoryJournal::frame(record), record + '\t' + sum + '\n');
    QByteArray back;
    // The newline is cut off first, as unframe() is given a line without its ending: "{" is framed
    // to 7 bytes, and 6 are passed on.
    QVERIFY(HistoryJournal::unframe(HistoryJournal::frame(record).chopped(1), back));
    QCOMPARE(back, record);
}

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestStepRecord)
#include "tst_step_record.moc"
