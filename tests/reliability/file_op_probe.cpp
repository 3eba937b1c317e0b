// Runs one of the program's own file operations, the same functions the window calls, so that a test can run
// it under strace with faults injected (or under a file-size limit, or as another user) and then check the
// disk from outside. Says how it went in its exit code and one line on standard output.
//
//   file_op_probe copy SOURCE DESTINATION
//   file_op_probe move SOURCE DESTINATION
//   file_op_probe trash PATH
//   file_op_probe save-targets FILE NAME...   (targets NAME with folders /pictures/NAME)
//
// Exit code: 0 when the operation reports success, otherwise 10 + FileOpStatus, 20 + TrashStatus, or 30 for
// a failed save; 2 for a wrong command line.

#include "filesystem/file_ops.h"
#include "filesystem/trash.h"
#include "registry/target_table.h"
#include "registry/targets_file.h"

#include <QFile>
#include <cstdio>
#include <cstring>

namespace {

QString arg(char** argv, int i) {
    return QFile::decodeName(argv[i]);
}

int report(const char* status, int code, int errorCode, const QString& text) {
    std::printf("%s %d %s\n", status, errorCode, text.toUtf8().constData());
    std::fflush(stdout);
    return code;
}

int fileOp(const FileOpResult& r) {
    static const char* const names[] = {"Ok", "SameFile", "NotRegularFile", "NotTrashed", "SourceKept", "Failed"};
    const int status = int(r.status);
    return report(names[status], r.ok() ? 0 : 10 + status, r.errorCode, r.errorText);
}

} // namespace

int main(int argc, char** argv) {
    const char* command = argc > 1 ? argv[1] : "";
    if (std::strcmp(command, "copy") == 0 && argc == 4)
        return fileOp(copyFile(arg(argv, 2), arg(argv, 3)));
    if (std::strcmp(command, "move") == 0 && argc == 4)
        return fileOp(moveFile(arg(argv, 2), arg(argv, 3)));
    if (std::strcmp(command, "trash") == 0 && argc == 3) {
        static const char* const names[] = {"Ok", "NoTrash", "Failed"};
        const TrashResult r = moveToTrash(arg(argv, 2));
        const int status = int(r.status);
        return report(names[status], r.ok() ? 0 : 20 + status, r.errorCode, r.errorText);
    }
    if (std::strcmp(command, "save-targets") == 0 && argc >= 3) {
        TargetTable table;
        for (int i = 3; i < argc; ++i) {
            table.append(arg(argv, i));
            table.setSlot(i - 3, QStringLiteral("/pictures/") + arg(argv, i));
        }
        const SaveResult r = saveTargets(table, arg(argv, 2));
        return report(r.ok ? "Ok" : "Failed", r.ok ? 0 : 30, 0, r.error);
    }
    std::fprintf(stderr,
                 "usage: file_op_probe copy|move SOURCE DESTINATION | trash PATH | save-targets FILE NAME...\n");
    return 2;
}
