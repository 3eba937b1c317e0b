// pictosort_bench_filer: another running instance's filing, for second_instance_wait. It opens the undo history
// the program opens ($XDG_STATE_HOME/pictosort) and files through it when told, so the benchmark can start the
// real program while another process has a step under way (its Begin record written, its lease held) and is
// copying.
//
// One command a line on the standard input, its fields separated by tabs; one answer a line on the standard
// output:
//   move SOURCE DESTINATION MICROSECONDS   "copying" once the copy has written its first block, then
//                                          "moved NANOSECONDS" (CLOCK_MONOTONIC when the step has ended) or
//                                          "failed WHY"; every block written is followed by a sleep that long
//   undo                                   "undone" or "failed WHY"
// "ready" once the history is open. Ends at the end of its input.

#include "filesystem/file_ops.h"
#include "filesystem/test_hooks.h"
#include "history/filing_history.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>

namespace {
void answer(const QString& line) {
    std::fputs(qUtf8Printable(line + u'\n'), stdout);
    std::fflush(stdout);
}

long long monotonicNs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    FilingHistory history;
    if (const JournalError error = history.journalError(); error.code != JournalError::Code::None) {
        answer(QStringLiteral("failed: the journal ") + error.path + QStringLiteral(" cannot be kept, errno ") +
               QString::number(error.errorCode));
        return 1;
    }
    answer(QStringLiteral("ready"));
    std::string input;
    while (std::getline(std::cin, input)) {
        const QStringList fields = QString::fromStdString(input).split(u'\t');
        if (fields.size() == 4 && fields[0] == QLatin1String("move")) {
            setCopyCheckpointForTest([] { answer(QStringLiteral("copying")); });
            setWriteDelayForTest(fields[3].toInt());
            const FilingOutcome outcome = history.move({{fields[1], fields[2]}}, QStringLiteral("Target 1"));
            const long long ended = monotonicNs();
            setWriteDelayForTest(0);
            setCopyCheckpointForTest({});
            answer(outcome.ok ? QStringLiteral("moved ") + QString::number(ended)
                              : QStringLiteral("failed ") + outcome.fileResult.errorText);
        } else if (fields.size() == 1 && fields[0] == QLatin1String("undo")) {
            const HistoryResult result = history.undo();
            answer(result.ok() ? QStringLiteral("undone")
                               : QStringLiteral("failed: undo status ") + QString::number(int(result.status)));
        } else {
            answer(QStringLiteral("failed unknown command: ") + fields.join(u' '));
        }
    }
    return 0;
}
