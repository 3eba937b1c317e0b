/*
 * Turns the outcome of a copy or move into translated text for the user. fileOpReason() picks the
 * cause, and filingFailureMessage() builds a full sentence around it from the status. Both only
 * read their arguments and keep no state.
 */
#include "filing/file_op_words.h"

#include <QCoreApplication>

namespace {
/// The translation context of the words about copying and moving.
class FileOpWords {
    // Gives the free functions below a static tr(). The class name is the lookup key, so renaming
    // it would orphan existing translations.
    Q_DECLARE_TR_FUNCTIONS(FileOpWords)
};
} // namespace

QString fileOpReason(const FileOpResult& result) {
    // The OS's words win over whatever reason is set.
    if (!result.errorText.isEmpty())
        return result.errorText;
    switch (result.reason) {
    // Reached only when the OS gave no text, so the result is empty.
    case FileOpReason::OsError:
        break;
    case FileOpReason::NotRegularFile:
        return FileOpWords::tr("Not a regular file");
    case FileOpReason::AlreadyThere:
        return FileOpWords::tr("It is already there");
    case FileOpReason::NotPreviewedFile:
        return FileOpWords::tr("It is no longer the file the preview showed");
    case FileOpReason::ChangedWhileCopied:
        return FileOpWords::tr("It changed while it was being copied");
    case FileOpReason::ChangedWhileMoved:
        return FileOpWords::tr("It changed while it was being moved");
    case FileOpReason::DestinationChanged:
        return FileOpWords::tr("The file in the target folder changed meanwhile");
    case FileOpReason::NameTaken:
        return FileOpWords::tr("Another file has taken its name meanwhile");
    }
    return QString();
}

QString filingFailureMessage(Transfer transfer, const FileOpResult& result, const QString& fileName,
                             const QString& targetName) {
    const QString why = fileOpReason(result);
    // Keeps the sentence from ending in a bare colon.
    const QString reason = why.isEmpty() ? FileOpWords::tr("Unknown error") : why;
    switch (result.status) {
    case FileOpStatus::Ok:
        return QString();
    case FileOpStatus::NotTrashed:
        return FileOpWords::tr("%1 already exists in the target folder and could not be moved to the trash. "
                               "Nothing was filed.")
            .arg(fileName);
    case FileOpStatus::SourceKept:
        return FileOpWords::tr("%1 was copied to %2 but could not be removed from its folder: %3. The picture is "
                               "now in both places.")
            .arg(fileName, targetName, reason);
    // These share one sentence; only the reason tells them apart.
    case FileOpStatus::SameFile:
    case FileOpStatus::NotRegularFile:
    case FileOpStatus::Failed:
    case FileOpStatus::SourceChanged:
    case FileOpStatus::NotPreviewedFile:
    case FileOpStatus::DestinationTaken:
        break;
    }
    // One arg() call fills all places in a single pass, so a file named "a%2.jpg" keeps its "%2".
    return (transfer == Transfer::Copy ? FileOpWords::tr("%1 was not copied to %2: %3")
                                       : FileOpWords::tr("%1 was not moved to %2: %3"))
        .arg(fileName, targetName, reason);
}
