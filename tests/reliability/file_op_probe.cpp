// Runs one of the program's own file operations, the same functions the window calls, so that a test can run
// it under strace with faults injected (or under a file-size limit, or as another user) and then check the
// disk from outside. Says how it went in its exit code and one line on standard output.
//
//   file_op_probe [OPTIONS] copy SOURCE DESTINATION
//   file_op_probe [OPTIONS] move SOURCE DESTINATION
//   file_op_probe trash PATH
//   file_op_probe save-targets FILE NAME...   (targets NAME with folders /pictures/NAME)
//   file_op_probe load-then-save FILE NAME... (as a session does: the file loaded at start-up, NAME added, and
//                                              the table saved at exit; prints the load's state first)
//
// Options for copy and move:
//   --previewed DEV:INO:SIZE:MTIMENS:CTIMENS file only the file with this identity (as a preview took it)
//   --announce                         print "started" (and flush) just before the operation begins
//   --named-temporaries                make named temporaries only, as on a file system without O_TMPFILE
//   --clock-ahead SECONDS              judge leftovers as if the clock were that much later
//
// Exit code: 0 when the operation reports success, otherwise 10 + FileOpStatus, 20 + TrashStatus, 30 for a
// failed save, or 31 for a save that kept a file it could not read at start-up; 2 for a wrong command line.

#include "filesystem/file_ops.h"
#include "filesystem/pending_file.h"
#include "filesystem/test_hooks.h"
#include "filesystem/trash.h"
#include "filing/file_op_words.h"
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
    static const char* const names[] = {"Ok",         "SameFile", "NotRegularFile", "NotTrashed",
                                        "SourceKept", "Failed",   "SourceChanged",  "NotPreviewedFile"};
    const int status = int(r.status);
    return report(names[status], r.ok() ? 0 : 10 + status, r.errorCode, fileOpReason(r));
}

std::optional<FileIdentity> parseIdentity(const char* text) {
    const QList<QByteArray> parts = QByteArray(text).split(':');
    if (parts.size() != 5)
        return std::nullopt;
    FileIdentity identity;
    identity.device = parts[0].toULongLong();
    identity.inode = parts[1].toULongLong();
    identity.size = parts[2].toLongLong();
    const qint64 modifiedNs = parts[3].toLongLong();
    identity.mtimeSec = modifiedNs / 1000000000;
    identity.mtimeNsec = modifiedNs % 1000000000;
    const qint64 changedNs = parts[4].toLongLong();
    identity.ctimeSec = changedNs / 1000000000;
    identity.ctimeNsec = changedNs % 1000000000;
    return identity;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<FileIdentity> previewed;
    bool announce = false;
    int first = 1;
    while (first < argc && std::strncmp(argv[first], "--", 2) == 0) {
        const char* option = argv[first++];
        if (std::strcmp(option, "--previewed") == 0 && first < argc) {
            previewed = parseIdentity(argv[first++]);
            if (!previewed)
                return 2;
        } else if (std::strcmp(option, "--announce") == 0) {
            announce = true;
        } else if (std::strcmp(option, "--named-temporaries") == 0) {
            setUnnamedFilesForTest(false);
        } else if (std::strcmp(option, "--clock-ahead") == 0 && first < argc) {
            setClockAheadForTest(QByteArray(argv[first++]).toLongLong());
        } else {
            std::fprintf(stderr, "file_op_probe: unknown option %s\n", option);
            return 2;
        }
    }
    argc -= first - 1;
    argv += first - 1;
    const char* command = argc > 1 ? argv[1] : "";
    const bool transfer = std::strcmp(command, "copy") == 0 || std::strcmp(command, "move") == 0;
    if (transfer && argc == 4) {
        if (announce) {
            std::printf("started\n");
            std::fflush(stdout);
        }
        return fileOp(std::strcmp(command, "copy") == 0 ? copyFile(arg(argv, 2), arg(argv, 3), previewed)
                                                        : moveFile(arg(argv, 2), arg(argv, 3), previewed));
    }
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
    if (std::strcmp(command, "load-then-save") == 0 && argc >= 3) {
        static const char* const states[] = {"Loaded", "Missing", "Unreadable", "TooLarge"};
        TargetTable table;
        const TargetsLoadResult loaded = loadTargets(table, arg(argv, 2));
        report(states[int(loaded.state)], 0, 0, loaded.errorText);
        for (int i = 3; i < argc; ++i)
            table.append(arg(argv, i));
        const TargetsSaveResult r = saveTargets(table, arg(argv, 2));
        return report(r.ok               ? "Ok"
                      : r.keptUnreadFile ? "Kept"
                                         : "Failed",
                      r.ok               ? 0
                      : r.keptUnreadFile ? 31
                                         : 30,
                      0, r.error);
    }
    std::fprintf(stderr, "usage: file_op_probe [OPTIONS] copy|move SOURCE DESTINATION | trash PATH | save-targets FILE "
                         "NAME...\n");
    return 2;
}
