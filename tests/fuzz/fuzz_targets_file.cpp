// The targets-file reader meets whatever a hand edit, a cut-off write or a hostile file left in targets.ini.
// Each input is read, placed in a table, written back and read again: nothing may crash or overrun, a table
// never holds more than the file's 25 targets, and a table whose texts the file can hold (no double quote)
// comes back from its own file unchanged.
//
// Built two ways: with PICTOSORT_FUZZ as a libFuzzer target, and otherwise as a test that feeds it every
// file of the seed corpus, so the corpus and any input a fuzz run ever found stay in the ordinary suite.

#include "registry/target_table.h"
#include "registry/targets_file.h"

#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what, const QByteArray& detail = {}) {
    std::fprintf(stderr, "fuzz_targets_file: %s\n%s\n", what, detail.toHex(' ').constData());
    std::abort();
}

bool fileCanHold(const TargetTable& table) {
    for (int n = 0; n < MaxTargets; ++n)
        if (table.name(n).contains(u'"') || slotText(table.slot(n)).contains(u'"'))
            return false;
    return true;
}

void checkOne(const QByteArray& bytes) {
    const TargetsRecord record = parseTargets(bytes);
    if (record.fieldCount < 0 || record.fieldCount > TargetsFieldCount)
        fail("field count out of range", bytes);

    TargetTable table;
    placeTargets(table, record);
    if (table.count() < 0 || table.count() > MaxTargets)
        fail("the table holds more targets than the file can", bytes);

    const QByteArray written = formatTargets(table);
    if (!written.endsWith("\r\n"))
        fail("the written record does not end its line", written);
    const TargetsRecord reread = parseTargets(written);
    if (reread.fieldCount != TargetsFieldCount)
        fail("a written record does not read back as 50 fields", written);
    if (!fileCanHold(table))
        return;

    TargetTable again;
    placeTargets(again, reread);
    if (again.count() != table.count())
        fail("a written table reads back with another number of targets", written);
    for (int n = 0; n < MaxTargets; ++n) {
        if (again.name(n) != table.name(n))
            fail("a written name reads back changed", written);
        if (again.slot(n) != table.slot(n))
            fail("a written folder reads back changed", written);
    }
    if (formatTargets(again) != written)
        fail("writing a table read from its own file changes the file", written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkOne(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}

#ifndef PICTOSORT_LIBFUZZER
#include "corpus_replay.h"

// Replays the seed corpus through the fuzz target.
int main(int argc, char** argv) {
    return replayCorpus(argc, argv, [](const QString&, const QByteArray& bytes) {
        checkOne(bytes);
        return true;
    });
}
#endif
