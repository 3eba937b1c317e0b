/*
 * Turns the results of loading, saving and copying the targets file into translated text for the
 * user. The functions at the end forward to TargetsWords, whose static methods hold the wording.
 * Nothing here reads or writes the file: each message is built from the result and path passed in,
 * and an empty load message means there is nothing to tell.
 */
#include "main_window/targets_words.h"

#include <QCoreApplication>
#include <QDir>

#include <climits>

namespace {

// A class and not plain functions, because the macro gives it a tr() whose translation context is
// the class name: renaming the class cuts the existing translations off.
class TargetsWords {
    Q_DECLARE_TR_FUNCTIONS(TargetsWords)

public:
    // Gives a clause with no capital or full stop, since loadMessage() strings several together
    // inside one sentence. Targets count from 0 in the issue and from 1 for the user, so index 4
    // reads "target 5".
    static QString field(const TargetsFieldIssue& issue) {
        const QString target = QString::number(issue.target + 1);
        switch (issue.problem) {
        case TargetsFieldProblem::NotUtf8:
            return issue.folder ? tr("the folder of target %1 is not UTF-8 text").arg(target)
                                : tr("the name of target %1 is not UTF-8 text").arg(target);
        case TargetsFieldProblem::DoubleQuote:
            return issue.folder ? tr("the folder of target %1 holds a double quote").arg(target)
                                : tr("the name of target %1 holds a double quote").arg(target);
        case TargetsFieldProblem::TooLong: {
            const QString limit = QString::number(MaxTargetsFieldBytes);
            return issue.folder ? tr("the folder of target %1 is longer than %2 bytes").arg(target, limit)
                                : tr("the name of target %1 is longer than %2 bytes").arg(target, limit);
        }
        }
        // The switch has no default, so a compiler that checks enum switches can point out a new
        // problem that lacks its words.
        return QString();
    }

    // An unreadable or too large file returns before the field issues are looked at; they are
    // reported just for a file that was loaded.
    static QString loadMessage(const TargetsLoadResult& result, const QString& path) {
        const QString file = QDir::toNativeSeparators(path);
        switch (result.state) {
        case TargetsFileState::Missing:
            return QString();
        case TargetsFileState::Unreadable: {
            const QString reason = result.notRegularFile ? tr("Not a regular file") : result.errorText;
            // Both values go into one arg() call, which replaces the markers in a single pass:
            // with chained calls a "%2" in the file's name would be taken for the marker of the
            // reason.
            return tr("The targets file %1 could not be read: %2. It will not be overwritten.").arg(file, reason);
        }
        case TargetsFileState::TooLarge: {
            // The count only chooses the plural form and must fit an int, so a size of 5000000000
            // is capped at 2147483647 here, while the text shows the full number from result.size.
            const int count = int(qMin<qint64>(result.size, INT_MAX));
            return tr("The targets file %1 is too large to be read (%2 bytes). It will not be overwritten.", nullptr,
                      count)
                .arg(file, QString::number(result.size));
        }
        case TargetsFileState::Loaded:
            break;
        }
        if (result.fieldIssues.isEmpty())
            return QString();
        QStringList fields;
        for (const TargetsFieldIssue& issue : result.fieldIssues)
            fields << field(issue);
        // Two issues read, for example, "the name of target 3 holds a double quote; the folder of
        // target 7 is not UTF-8 text".
        return tr("The targets file %1 holds text the program cannot show as it is: %2. The file keeps it as it is "
                  "unless you edit those targets.")
            .arg(file, fields.join(tr("; ", "between the fields named in a list")));
    }

    static QString saveFailure(const QString& path, const TargetsSaveResult& result) {
        // A file kept because it was not read takes precedence over the error text, which is then
        // not shown.
        const QString reason = result.keptUnreadFile
                                   ? tr("The file could not be read when the program started, so it was not replaced")
                                   : result.error;
        return tr("Could not save the targets to %1: %2").arg(QDir::toNativeSeparators(path), reason);
    }

    // Names copyFailedAt, the place where the copy stopped, and not location.path, which inUse()
    // reports.
    static QString copyFailure(const TargetsLocation& location) {
        return tr("%1: %2", "a file and why it could not be copied")
            .arg(QDir::toNativeSeparators(location.copyFailedAt), location.copyReason);
    }

    static QString inUse(const TargetsLocation& location) {
        return tr("Your targets are saved in %1.").arg(QDir::toNativeSeparators(location.path));
    }
};

} // namespace

QString targetsLoadMessage(const TargetsLoadResult& result, const QString& path) {
    return TargetsWords::loadMessage(result, path);
}

QString targetsSaveFailureMessage(const QString& path, const TargetsSaveResult& result) {
    return TargetsWords::saveFailure(path, result);
}

QString targetsFileInUseText(const TargetsLocation& location) {
    return TargetsWords::inUse(location);
}

QString targetsCopyFailureText(const TargetsLocation& location) {
    return TargetsWords::copyFailure(location);
}
