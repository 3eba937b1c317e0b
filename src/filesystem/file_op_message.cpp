/*
 * Turns the outcome of a copy or move into the text shown for it, empty on success: some statuses
 * have wording of their own, and the others share one sentence ending in the reason.
 */
#include "filesystem/file_op_message.h"

QString filingFailureMessage(Transfer transfer, const FileOpResult& result, const QString& fileName,
                             const QString& targetName) {
    const QString reason = result.errorText.isEmpty() ? QStringLiteral("Unknown error") : result.errorText;
    switch (result.status) {
    case FileOpStatus::Ok:
        return QString();
    case FileOpStatus::NotTrashed:
        return fileName + QStringLiteral(" already exists in the target folder and could not be moved to the trash. "
                                         "Nothing was filed.");
    // The copy is already in place here, so the shared "was not moved" sentence would be untrue.
    case FileOpStatus::SourceKept:
        return fileName + QStringLiteral(" was copied to ") + targetName +
               QStringLiteral(" but could not be removed from its folder: ") + reason +
               QStringLiteral(". The picture is now in both places.");
    case FileOpStatus::SameFile:
    case FileOpStatus::NotRegularFile:
    case FileOpStatus::Failed:
    case FileOpStatus::SourceChanged:
    case FileOpStatus::NotPreviewedFile:
        break;
    }
    // For example, a failed move of a.jpg to Trip with the reason "Disk full" gives "a.jpg was not
    // moved to Trip: Disk full".
    const QString verb =
        transfer == Transfer::Copy ? QStringLiteral(" was not copied to ") : QStringLiteral(" was not moved to ");
    return fileName + verb + targetName + QStringLiteral(": ") + reason;
}
