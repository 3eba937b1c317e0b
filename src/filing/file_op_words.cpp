#include "filing/file_op_words.h"

QString fileOpReason(const FileOpResult& result) {
    if (!result.errorText.isEmpty())
        return result.errorText;
    switch (result.reason) {
    case FileOpReason::OsError:
        break;
    case FileOpReason::NotRegularFile:
        return QStringLiteral("Not a regular file");
    case FileOpReason::AlreadyThere:
        return QStringLiteral("It is already there");
    case FileOpReason::NotPreviewedFile:
        return QStringLiteral("It is no longer the file the preview showed");
    case FileOpReason::ChangedWhileCopied:
        return QStringLiteral("It changed while it was being copied");
    case FileOpReason::ChangedWhileMoved:
        return QStringLiteral("It changed while it was being moved");
    case FileOpReason::DestinationChanged:
        return QStringLiteral("The file in the target folder changed meanwhile");
    case FileOpReason::NameTaken:
        return QStringLiteral("Another file has taken its name meanwhile");
    }
    return QString();
}

QString filingFailureMessage(Transfer transfer, const FileOpResult& result, const QString& fileName,
                             const QString& targetName) {
    const QString why = fileOpReason(result);
    const QString reason = why.isEmpty() ? QStringLiteral("Unknown error") : why;
    switch (result.status) {
    case FileOpStatus::Ok:
        return QString();
    case FileOpStatus::NotTrashed:
        return fileName + QStringLiteral(" already exists in the target folder and could not be moved to the trash. "
                                         "Nothing was filed.");
    case FileOpStatus::SourceKept:
        return fileName + QStringLiteral(" was copied to ") + targetName +
               QStringLiteral(" but could not be removed from its folder: ") + reason +
               QStringLiteral(". The picture is now in both places.");
    case FileOpStatus::SameFile:
    case FileOpStatus::NotRegularFile:
    case FileOpStatus::Failed:
    case FileOpStatus::SourceChanged:
    case FileOpStatus::NotPreviewedFile:
    case FileOpStatus::DestinationTaken:
        break;
    }
    const QString verb =
        transfer == Transfer::Copy ? QStringLiteral(" was not copied to ") : QStringLiteral(" was not moved to ");
    return fileName + verb + targetName + QStringLiteral(": ") + reason;
}
