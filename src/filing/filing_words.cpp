#include "filing/filing_words.h"

#include "filesystem/posix_io.h"
#include "filing/file_op_words.h"

#include <QDir>
#include <QLocale>

namespace {

QString fileName(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

/// The name of the folder that holds `path`, as the sentences call it ("Pictures"; "/" for the root).
QString folderName(const QString& path) {
    const QString name = fileName(path.left(path.lastIndexOf(u'/')));
    return name.isEmpty() ? QStringLiteral("/") : name;
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

/// "Move", "Copy", "Delete".
QString kindWord(StepKind kind) {
    switch (kind) {
    case StepKind::Move:
        return QStringLiteral("Move");
    case StepKind::Copy:
        return QStringLiteral("Copy");
    case StepKind::Delete:
        break;
    }
    return QStringLiteral("Delete");
}

/// "move", "copy", "delete", as inside a sentence.
QString kindNoun(StepKind kind) {
    return kindWord(kind).toLower();
}

QString pastTense(StepKind kind) {
    switch (kind) {
    case StepKind::Move:
        return QStringLiteral("moved");
    case StepKind::Copy:
        return QStringLiteral("copied");
    case StepKind::Delete:
        break;
    }
    return QStringLiteral("deleted");
}

QString gerund(StepKind kind) {
    switch (kind) {
    case StepKind::Move:
        return QStringLiteral("moving");
    case StepKind::Copy:
        return QStringLiteral("copying");
    case StepKind::Delete:
        break;
    }
    return QStringLiteral("deleting");
}

/// Where a filed file is, as the sentences name it: the target, or the trash. A step recorded without a
/// target's name names the folder it went to.
QString filedPlace(const FilingStep& step, const StepFile& file) {
    if (step.kind == StepKind::Delete)
        return QStringLiteral("the trash");
    return step.target.isEmpty() ? folderName(file.after) : step.target;
}

/// " to Cats" for a Move or Copy, nothing for a Delete: where the step's picture went.
QString toPlace(const FilingStep& step) {
    if (step.kind == StepKind::Delete || step.files.isEmpty())
        return QString();
    return QStringLiteral(" to ") + filedPlace(step, step.files.first());
}

/// "undoing the move of IMG_0017.JPG to Cats", "redoing the delete of IMG_0017.JPG".
QString undoingText(const FilingStep& step, StepOperation operation) {
    return (operation == StepOperation::Redo ? QStringLiteral("redoing the ") : QStringLiteral("undoing the ")) +
           kindNoun(step.kind) + QStringLiteral(" of ") + step.pictureName() + toPlace(step);
}

/// "IMG_0017.JPG could not be moved to Cats again: REASON."
QString notDoneAgainText(const FilingStep& step, const StepFile& file, const HistoryNote& note) {
    const QString name = fileName(file.before);
    if (step.kind == StepKind::Delete)
        return name + QStringLiteral(" could not be moved to the trash again: ") + note.trashResult.errorText + u'.';
    QString reason = fileOpReason(note.fileResult);
    if (note.fileResult.status == FileOpStatus::NotTrashed)
        reason = fileName(file.after) + QStringLiteral(" in ") + filedPlace(step, file) +
                 QStringLiteral(" could not be moved to the trash");
    else if (note.fileResult.status == FileOpStatus::SourceKept)
        reason = QStringLiteral("the original could not be removed");
    return name + QStringLiteral(" could not be ") + pastTense(step.kind) + QStringLiteral(" to ") +
           filedPlace(step, file) + QStringLiteral(" again") +
           (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason) + u'.';
}

} // namespace

QString stepText(const FilingStep& step) {
    return kindWord(step.kind) + QStringLiteral(" of ") + step.pictureName() + toPlace(step);
}

QString undoText(const std::optional<FilingStep>& step) {
    return step ? QStringLiteral("Undo ") + stepText(*step) : QStringLiteral("Undo");
}

QString redoText(const std::optional<FilingStep>& step) {
    return step ? QStringLiteral("Redo ") + stepText(*step) : QStringLiteral("Redo");
}

QString historyNoteText(const FilingStep& step, const HistoryNote& note) {
    using Code = HistoryNote::Code;
    const bool undoing = note.operation != StepOperation::Redo;
    switch (note.code) {
    case Code::OtherStep:
        return undoing ? QStringLiteral("The history changed since Undo named its step, so nothing was undone; "
                                        "Undo now names the step it takes.")
                       : QStringLiteral("The history changed since Redo named its step, so nothing was redone; "
                                        "Redo now names the step it takes.");
    case Code::UnderWay:
        return QStringLiteral("Pictosort is ") + undoingText(step, note.operation) +
               QStringLiteral(" in another window; nothing was changed.");
    default:
        break;
    }
    if (note.file < 0 || note.file >= step.files.size())
        return QString();
    const StepFile& file = step.files[note.file];
    const QString name = fileName(file.before);
    // Where the file is now: filed (an undo's checks), or back where it came from (a redo's).
    const QString place = undoing ? filedPlace(step, file) : folderName(file.before);
    const QString earlier = QStringLiteral("The earlier ") + fileName(file.after) +
                            QStringLiteral(" that was replaced in ") + filedPlace(step, file);
    switch (note.code) {
    case Code::FileGone:
        return name + QStringLiteral(" is no longer in ") + place + QStringLiteral(", so the ") + kindNoun(step.kind) +
               (undoing ? QStringLiteral(" cannot be undone; nothing was changed.")
                        : QStringLiteral(" cannot be done again; nothing was changed."));
    case Code::FileChanged:
        if (undoing)
            return name + QStringLiteral(" in ") + place + QStringLiteral(" was changed since it was ") +
                   pastTense(step.kind) + QStringLiteral("; it was left where it is.");
        return name + QStringLiteral(" in ") + place + QStringLiteral(" was changed since its ") + kindNoun(step.kind) +
               QStringLiteral(" was undone; it was left where it is.");
    case Code::PlaceTaken:
        if (undoing)
            return QStringLiteral("Something now stands at ") + shown(file.before) + QStringLiteral(", where ") + name +
                   QStringLiteral(" in ") + place + QStringLiteral(" would go back; it was left where it is.");
        return QStringLiteral("Something now stands at ") + shown(file.after) + QStringLiteral(", where ") + name +
               QStringLiteral(" would go; it was left where it is.");
    case Code::NotMovedBack: {
        const QString reason = fileOpReason(note.fileResult);
        return name + QStringLiteral(" could not be moved back to ") + folderName(file.before) +
               (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason) + u'.';
    }
    case Code::CopyNotTrashed:
        return QStringLiteral("The copy of ") + name + QStringLiteral(" in ") + filedPlace(step, file) +
               QStringLiteral(" could not be moved to the trash: ") + note.trashResult.errorText + u'.';
    case Code::NotTakenFromTrash:
        return name + QStringLiteral(" could not be taken back from the trash: ") + errorText(note.errorCode) + u'.';
    case Code::NotDoneAgain:
        return notDoneAgainText(step, file, note);
    case Code::ReplacedGone:
        return earlier + QStringLiteral(" is no longer in the trash, so it could not be put back.");
    case Code::ReplacedChanged:
        return earlier + QStringLiteral(" was changed in the trash, so it was left there.");
    case Code::ReplacedStaysInTrash:
        return earlier + QStringLiteral(" stays in the trash: ") + errorText(note.errorCode) + u'.';
    case Code::OtherStep:
    case Code::UnderWay:
        break;
    }
    return QString();
}

QString historyMessage(const HistoryResult& result) {
    QStringList sentences;
    for (const HistoryNote& note : result.notes)
        sentences.append(historyNoteText(result.step, note));
    return sentences.join(u' ');
}

QString skipOfferText() {
    return QStringLiteral("Skip This Step leaves it as it is for good, and Undo then takes the step before it.");
}

QString skippedText(const FilingStep& step) {
    return QStringLiteral("Skipped: ") + stepText(step) +
           QStringLiteral(". It stays as it is, and neither Undo nor Redo will take it again.");
}

QString skipMessage(const HistoryResult& result) {
    if (result.status != HistoryStatus::Changed || result.notes.isEmpty())
        return QString();
    if (result.notes.first().code == HistoryNote::Code::OtherStep)
        return QStringLiteral("The history changed since Undo named its step, so nothing was skipped; Undo now "
                              "names the step it takes.");
    return historyMessage(result);
}

namespace {

/// "IMG_0017.JPG is in Cats", "IMG_0017.JPG and IMG_0017.CR2 are in Cats", "IMG_0017.JPG and 2 files are in
/// Cats" (`place` with its preposition).
QString filesArePlaced(const QStringList& names, const QString& place) {
    return withCompanions(names.first(), names.mid(1)) +
           (names.size() == 1 ? QStringLiteral(" is ") : QStringLiteral(" are ")) + place;
}

} // namespace

QString recoveryText(const RecoveryOutcome& recovery) {
    const FilingStep& step = recovery.step;
    const bool undoing = recovery.operation == StepOperation::Undo;
    const QString activity = recovery.operation == StepOperation::File
                                 ? gerund(step.kind) + u' ' + step.pictureName() + toPlace(step)
                                 : undoingText(step, recovery.operation);
    // The files the operation acted on, by where each now is (those lost are named on their own).
    QStringList places;
    QList<QStringList> names;
    for (const int index : recovery.files) {
        if (index < 0 || index >= step.files.size())
            continue;
        const StepFile& file = step.files[index];
        const QString name = fileName(file.before);
        if (recovery.lost.contains(name))
            continue;
        QString place = file.filed ? QStringLiteral("in ") + filedPlace(step, file)
                                   : QStringLiteral("in ") + folderName(file.before);
        if (!file.filed && undoing)
            place = QStringLiteral("back ") + place;
        const qsizetype at = places.indexOf(place);
        if (at < 0) {
            places.append(place);
            names.append({name});
        } else {
            names[at].append(name);
        }
    }
    QString outcome;
    if (places.size() > 1) {
        QStringList parts;
        for (qsizetype i = 0; i < places.size(); ++i)
            parts.append(filesArePlaced(names[i], places[i]));
        outcome = QStringLiteral("it could not be finished or rolled back for every file: ") +
                  parts.join(QStringLiteral(", ")) + u'.';
    } else {
        const bool finished = recovery.reached == recovery.acted;
        outcome = finished ? QStringLiteral("it has been finished") : QStringLiteral("it has been rolled back");
        if (places.isEmpty())
            outcome += u'.';
        else
            outcome += QStringLiteral(", and ") + filesArePlaced(names.first(), places.first()) +
                       (finished ? QStringLiteral(".") : QStringLiteral(" as before."));
    }
    QString text = QStringLiteral("Pictosort stopped while ") + activity + QStringLiteral("; ") + outcome;
    if (!recovery.lost.isEmpty())
        text += u' ' + recovery.lost.join(QStringLiteral(", ")) +
                QStringLiteral(" could not be found where the step left it.");
    return text;
}

QString recoveryMessage(const QList<RecoveryOutcome>& recoveries) {
    QStringList lines;
    for (const RecoveryOutcome& recovery : recoveries)
        lines.append(recoveryText(recovery));
    return lines.join(u'\n');
}

namespace {
/// What a file or folder of the history is that it may not be used: "a symbolic link".
QString refusalText(JournalError::Reason reason) {
    switch (reason) {
    case JournalError::Reason::Linked:
        return QStringLiteral("a symbolic link");
    case JournalError::Reason::HardLinked:
        return QStringLiteral("shared with another name by a hard link");
    case JournalError::Reason::OtherOwner:
        return QStringLiteral("owned by another user");
    case JournalError::Reason::OpenToOthers:
        return QStringLiteral("open to other users");
    case JournalError::Reason::NotAFile:
        return QStringLiteral("not a plain file");
    case JournalError::Reason::None:
    case JournalError::Reason::TooLarge:
    case JournalError::Reason::NotAJournal:
        break;
    }
    return QStringLiteral("not one it may use");
}
} // namespace

QString journalErrorText(const JournalError& error) {
    // The reason last, so a line too short for the path still shows what it is about and why.
    const QString sessionOnly = QStringLiteral("The history is kept for this session only: ");
    switch (error.code) {
    case JournalError::Code::None:
        break;
    case JournalError::Code::CannotKeep:
        return sessionOnly + QStringLiteral("it cannot be kept in ") + shown(error.path) + QStringLiteral(" (") +
               errorText(error.errorCode) + QStringLiteral(").");
    case JournalError::Code::Refused:
        return sessionOnly + shown(error.path) + QStringLiteral(" is ") + refusalText(error.reason) + u'.';
    case JournalError::Code::CannotWrite:
        return QStringLiteral("The history cannot be written to ") + shown(error.path) + QStringLiteral(": ") +
               errorText(error.errorCode) +
               QStringLiteral(". Undo after a restart will not reach the steps from now on.");
    case JournalError::Code::SetAside:
        return (error.reason == JournalError::Reason::TooLarge
                    ? QStringLiteral("The history file was larger than 64 MB")
                    : QStringLiteral("The history file was not one Pictosort wrote")) +
               QStringLiteral("; it was set aside as ") + shown(error.path) +
               QStringLiteral(", and the history starts anew.");
    case JournalError::Code::Damaged:
        return error.count == 1
                   ? QStringLiteral("1 damaged record of the history was skipped; Undo may not reach the step it "
                                    "held.")
                   : QString::number(error.count) +
                         QStringLiteral(" damaged records of the history were skipped; Undo may not reach the "
                                        "steps they held.");
    }
    return QString();
}

QString journalNotesText(const QList<JournalError>& notes) {
    QStringList lines;
    for (const JournalError& note : notes)
        if (const QString text = journalErrorText(note); !text.isEmpty())
            lines.append(text);
    return lines.join(u'\n');
}

QString withCompanions(const QString& name, const QStringList& companions) {
    if (companions.isEmpty())
        return name;
    return name + QStringLiteral(" and ") +
           (companions.size() == 1 ? companions.first()
                                   : QString::number(companions.size()) + QStringLiteral(" files"));
}

namespace {
/// "moved to Cats", "copied to Cats", "moved to the trash".
QString doneText(StepKind kind, const QString& target) {
    switch (kind) {
    case StepKind::Move:
        return QStringLiteral("moved to ") + target;
    case StepKind::Copy:
        return QStringLiteral("copied to ") + target;
    case StepKind::Delete:
        break;
    }
    return QStringLiteral("moved to the trash");
}
} // namespace

QString filedText(StepKind kind, const QString& name, const QStringList& companions, const QString& target) {
    return withCompanions(name, companions) + u' ' + doneText(kind, target);
}

QString filedReplacingText(StepKind kind, const QString& name, const QStringList& companions, const QString& target,
                           const QStringList& replaced) {
    const QString filed = filedText(kind, name, companions, target);
    if (replaced.isEmpty())
        return filed;
    return filed + QStringLiteral("; the ") + withCompanions(replaced.first(), replaced.mid(1)) +
           (replaced.size() == 1 ? QStringLiteral(" that was there is in the trash")
                                 : QStringLiteral(" that were there are in the trash"));
}

QString filedAsText(StepKind kind, const QString& name, const QStringList& companions, const QString& target,
                    const QStringList& filedAs, const QString& taken) {
    if (filedAs.isEmpty())
        return filedText(kind, name, companions, target);
    // Every new name is said when there are two: the RAW's is the one a user may look for next.
    const QString newNames = filedAs.size() == 2 ? filedAs.first() + QStringLiteral(" and ") + filedAs.last()
                                                 : withCompanions(filedAs.first(), filedAs.mid(1));
    return filedText(kind, name, companions, target) + QStringLiteral(" as ") + newNames + QStringLiteral("; the ") +
           taken + QStringLiteral(" there was kept");
}

QString sameNameSkippedText(StepKind kind, const QString& name, const QStringList& companions, const QString& target,
                            const QString& taken) {
    const QString verb = kind == StepKind::Copy ? QStringLiteral(" copied to ") : QStringLiteral(" moved to ");
    return withCompanions(name, companions) +
           (companions.isEmpty() ? QStringLiteral(" was not") : QStringLiteral(" were not")) + verb + target +
           QStringLiteral(": the ") + taken + QStringLiteral(" there was kept.");
}

namespace {
/// "2.4 MB (2,457,600 bytes), modified 2026-03-12 14:03:22": what tells two camera files of one name apart.
QString fileFacts(qint64 size, const QDateTime& modified) {
    const QLocale locale;
    QString text = locale.formattedDataSize(size, 1, QLocale::DataSizeTraditionalFormat);
    if (size >= 1024)
        text += QStringLiteral(" (") + locale.toString(size) + QStringLiteral(" bytes)");
    if (modified.isValid())
        text += QStringLiteral(", modified ") + modified.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return text;
}
} // namespace

QString sameNameQuestion(StepKind kind, const QString& taken, const QString& target, qint64 incomingSize,
                         const QDateTime& incomingModified, qint64 existingSize, const QDateTime& existingModified,
                         const QString& keepBothName) {
    const QString verb = kind == StepKind::Copy ? QStringLiteral("copies") : QStringLiteral("moves");
    QString text = target + QStringLiteral(" already holds another ") + taken + QStringLiteral(".\n\nIn ") + target +
                   QStringLiteral(": ") + fileFacts(existingSize, existingModified) + QStringLiteral("\nThis one: ") +
                   fileFacts(incomingSize, incomingModified) + QStringLiteral("\n\nReplace puts the one in ") + target +
                   QStringLiteral(" in the trash; Keep Both ") + verb + QStringLiteral(" this one in as ");
    text += keepBothName.isEmpty() ? QStringLiteral("a numbered name") : keepBothName;
    text += QStringLiteral("; Skip leaves both where they are.");
    return text;
}

QString sameNameForSessionText() {
    return QStringLiteral("Do this for the rest of this session");
}

QString deleteFailureText(const QString& name, const TrashResult& result) {
    switch (result.status) {
    case TrashStatus::Ok:
        return QString();
    case TrashStatus::NotShownFile:
        return name + QStringLiteral(" was not deleted: it is no longer the file the preview showed.");
    case TrashStatus::NoTrash:
    case TrashStatus::Failed:
        break;
    }
    return name + QStringLiteral(" could not be moved to the trash") +
           (result.errorText.isEmpty() ? QString() : QStringLiteral(" (") + result.errorText + u')') +
           QStringLiteral(", so it was not deleted.");
}

QString captureFailureText(StepKind kind, const QString& name, const QStringList& companions, const QString& target,
                           int failedIndex, const QString& reason, bool rolledBack) {
    const QString stopped = companions.value(failedIndex - 1);
    // What the one file could not be: a Delete's file too could not be moved (to the trash).
    const QString verb = kind == StepKind::Copy ? QStringLiteral("copied") : QStringLiteral("moved");
    QString text = withCompanions(name, companions) + QStringLiteral(" were not ") + doneText(kind, target) +
                   QStringLiteral(": ") + stopped + QStringLiteral(" could not be ") + verb +
                   (reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + u')') + u'.';
    text += rolledBack ? QStringLiteral(" The files already filed were taken back; all of them are where they were.")
                       : QStringLiteral(" Some files could not be taken back and stay where they went.");
    return text;
}
