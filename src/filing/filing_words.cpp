/*
 * Turns the results of filing, deleting, undo, redo, skip and crash recovery, and the trouble met
 * with the history file, into the translated sentences shown to the user. Texts that differ by
 * kind go as marked literals through kindSentence() or byKind(), which pick one, translate it and
 * fill in the names. Texts about a step reach kindSentence() by way of aboutStep(), which draws
 * subject and place from the step. Short phrases without a full stop are built first and then set
 * into longer sentences, so a change to one of them shows in several messages. The functions keep
 * no state between calls, and an empty string means there is nothing to say.
 */
#include "filing/filing_words.h"

#include "filesystem/posix_io.h"
#include "filing/file_op_words.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

namespace {
/// The translation context of the filing words.
class FilingWords {
    // Gives the class a static tr() whose context is "FilingWords". The QT_TRANSLATE_NOOP literals
    // below must name the same context, or their translations are not found and the source text is
    // shown.
    Q_DECLARE_TR_FUNCTIONS(FilingWords)
};
} // namespace

// tr() puts the count in for %n and takes the plural form from the loaded translation.
QString picturesText(int count) {
    return FilingWords::tr("%n pictures", nullptr, count);
}

namespace {

// Without a slash lastIndexOf() gives -1, so mid(0) returns the whole string; with nothing after
// the last slash the result is empty, which folderName() relies on to recognise the root.
QString fileName(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

/// The name of the folder that holds `path`, as the sentences call it ("Pictures"; "/" for the root).
QString folderName(const QString& path) {
    // "/data/Pictures/a.jpg" is cut to "/data/Pictures" and gives "Pictures"; "/a.jpg" is cut to
    // an empty string and becomes "/". The path needs a slash in it: left(-1) would return the
    // whole string and the file's own name would pass for the folder.
    const QString name = fileName(path.left(path.lastIndexOf(u'/')));
    return name.isEmpty() ? QStringLiteral("/") : name;
}

// For display only. The helpers above look for '/', so a path must be split before it is converted
// here.
QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

/// The one of three texts (marked with QT_TRANSLATE_NOOP) that is for `kind`, translated.
QString byKind(StepKind kind, const char* move, const char* copy, const char* remove) {
    // Without a default, a compiler that checks enum switches can point out a kind added later.
    // Until it had a case, such a kind would get the `remove` text.
    switch (kind) {
    case StepKind::Move:
        return FilingWords::tr(move);
    case StepKind::Copy:
        return FilingWords::tr(copy);
    // Leaves the switch for the `remove` text below it. A caller may pass null for `remove` only
    // if it has dealt with Delete itself, as notDoneAgainText() does.
    case StepKind::Delete:
        break;
    }
    return FilingWords::tr(remove);
}

/// Where a filed file is, as the sentences name it: the target, or the trash. A step recorded without a
/// target's name names the folder it went to.
QString filedPlace(const FilingStep& step, const StepFile& file) {
    // Delete is answered before the target is looked at, so whatever the step holds as a target
    // never shows up as the place of a deleted file.
    if (step.kind == StepKind::Delete)
        return FilingWords::tr("the trash");
    // `file.after` is the path the file was filed to: with no target name, "/data/Cats/a.jpg" is
    // called "Cats".
    return step.target.isEmpty() ? folderName(file.after) : step.target;
}

/// Where the step's picture went (a Move's or a Copy's).
QString stepPlace(const FilingStep& step) {
    // The first file stands for the whole step. The check is needed because first() must not be
    // called on an empty list.
    return step.files.isEmpty() ? QString() : filedPlace(step, step.files.first());
}

/// What the step filed: "IMG_0017.JPG", or "12 pictures" for several at once.
QString stepSubject(const FilingStep& step) {
    // A count of 0 or 1 names the picture; from 2 on only the number is given, since one name
    // would not cover the step.
    return step.pictures > 1 ? picturesText(step.pictures) : step.pictureName();
}

/// One of three texts for `kind`, translated, with `subject` as %1 and, for a Move or Copy, `place` as %2.
QString kindSentence(StepKind kind, const char* move, const char* copy, const char* remove, const QString& subject,
                     const QString& place) {
    // The Delete text has no %2, so it gets the subject alone; a second argument would make Qt
    // warn at run time. For the others both go in with one arg() call, which replaces in a single
    // pass: a file called "a%2.jpg" keeps its name, where chained calls would put the place into
    // it.
    const QString text = byKind(kind, move, copy, remove);
    return kind == StepKind::Delete ? text.arg(subject) : text.arg(subject, place);
}

/// One of three texts for the step's kind, its subject as %1 and, for a Move or Copy, its place as %2.
QString aboutStep(const FilingStep& step, const char* move, const char* copy, const char* remove) {
    // The place is worked out for a Delete too, and kindSentence() then drops it.
    return kindSentence(step.kind, move, copy, remove, stepSubject(step), stepPlace(step));
}

/// "undoing the move of IMG_0017.JPG to Cats", "redoing the delete of IMG_0017.JPG".
QString undoingText(const FilingStep& step, StepOperation operation) {
    // Every operation but Redo is worded as an undo, so a caller that may hold a
    // StepOperation::File has to word it itself first, as recoveryText() does.
    if (operation == StepOperation::Redo)
        return aboutStep(step, QT_TRANSLATE_NOOP("FilingWords", "redoing the move of %1 to %2"),
                         QT_TRANSLATE_NOOP("FilingWords", "redoing the copy of %1 to %2"),
                         QT_TRANSLATE_NOOP("FilingWords", "redoing the delete of %1"));
    return aboutStep(step, QT_TRANSLATE_NOOP("FilingWords", "undoing the move of %1 to %2"),
                     QT_TRANSLATE_NOOP("FilingWords", "undoing the copy of %1 to %2"),
                     QT_TRANSLATE_NOOP("FilingWords", "undoing the delete of %1"));
}

/// "IMG_0017.JPG could not be moved to Cats again: REASON."
QString notDoneAgainText(const FilingStep& step, const StepFile& file, const HistoryNote& note) {
    // The file is called by the name it had before filing, the one the user knows it by; its name
    // in the target may differ.
    const QString name = fileName(file.before);
    if (step.kind == StepKind::Delete)
        return FilingWords::tr("%1 could not be moved to the trash again: %2.").arg(name, note.trashResult.errorText);
    // The general reason is fetched first and then replaced for two statuses that have words of
    // their own. NotTrashed is about the file standing in the target, so it uses the name from
    // `after`.
    QString reason = fileOpReason(note.fileResult);
    if (note.fileResult.status == FileOpStatus::NotTrashed)
        reason = FilingWords::tr("%1 in %2 could not be moved to the trash")
                     .arg(fileName(file.after), filedPlace(step, file));
    else if (note.fileResult.status == FileOpStatus::SourceKept)
        reason = FilingWords::tr("the original could not be removed");
    // Without a reason the sentence ends early, as the longer form would leave a colon with
    // nothing behind it. Passing null for the Delete text is possible here and below because
    // Delete has already returned.
    if (reason.isEmpty())
        return byKind(step.kind, QT_TRANSLATE_NOOP("FilingWords", "%1 could not be moved to %2 again."),
                      QT_TRANSLATE_NOOP("FilingWords", "%1 could not be copied to %2 again."), nullptr)
            .arg(name, filedPlace(step, file));
    return byKind(step.kind, QT_TRANSLATE_NOOP("FilingWords", "%1 could not be moved to %2 again: %3."),
                  QT_TRANSLATE_NOOP("FilingWords", "%1 could not be copied to %2 again: %3."), nullptr)
        .arg(name, filedPlace(step, file), reason);
}

} // namespace

// A noun phrase with no full stop, as it is set into other texts: "Move of a.jpg to Cats" becomes
// "Undo Move of a.jpg to Cats" in undoText() and follows "Skipped: " in skippedText().
QString stepText(const FilingStep& step) {
    return aboutStep(step, QT_TRANSLATE_NOOP("FilingWords", "Move of %1 to %2"),
                     QT_TRANSLATE_NOOP("FilingWords", "Copy of %1 to %2"),
                     QT_TRANSLATE_NOOP("FilingWords", "Delete of %1"));
}

// With no step to take back, the bare word is left as the text.
QString undoText(const std::optional<FilingStep>& step) {
    return step ? FilingWords::tr("Undo %1").arg(stepText(*step)) : FilingWords::tr("Undo");
}

QString redoText(const std::optional<FilingStep>& step) {
    return step ? FilingWords::tr("Redo %1").arg(stepText(*step)) : FilingWords::tr("Redo");
}

// Works in two stages. Codes about the whole step are answered first, as their notes need no valid
// file index; the rest name a file, so the index is checked before the second switch. The result
// is empty when the index is outside the step's files.
QString historyNoteText(const FilingStep& step, const HistoryNote& note) {
    using Code = HistoryNote::Code;
    // Anything but Redo counts as undoing, in line with undoingText().
    const bool undoing = note.operation != StepOperation::Redo;
    switch (note.code) {
    case Code::OtherStep:
        return undoing ? FilingWords::tr("The history changed since Undo named its step, so nothing was undone; "
                                         "Undo now names the step it takes.")
                       : FilingWords::tr("The history changed since Redo named its step, so nothing was redone; "
                                         "Redo now names the step it takes.");
    // The step is described as in progress, for example "Pictosort is undoing the move of a.jpg to
    // Cats in another window".
    case Code::UnderWay:
        return FilingWords::tr("Pictosort is %1 in another window; nothing was changed.")
            .arg(undoingText(step, note.operation));
    default:
        break;
    }
    // Must stay ahead of the access below: indexing a QList out of range is undefined in a release
    // build. In a step of 3 files the indexes 0 to 2 pass, while -1 and 3 give an empty text.
    if (note.file < 0 || note.file >= step.files.size())
        return QString();
    // The remaining codes are about this one file; its paths before and after filing supply both
    // names and both places.
    const StepFile& file = step.files[note.file];
    const QString name = fileName(file.before);
    // Where the file is now: filed (an undo's checks), or back where it came from (a redo's).
    const QString place = undoing ? filedPlace(step, file) : folderName(file.before);
    // A replaced file stood exactly where the filed one went, so its name is the one in `after`,
    // which need not equal `name`.
    const QString earlier = fileName(file.after);
    // Lists the codes one by one with no default, so that a compiler's enum check can report a new
    // code that has no words yet.
    switch (note.code) {
    case Code::FileGone:
        if (undoing)
            return byKind(
                       step.kind,
                       QT_TRANSLATE_NOOP("FilingWords",
                                         "%1 is no longer in %2, so the move cannot be undone; nothing was changed."),
                       QT_TRANSLATE_NOOP("FilingWords",
                                         "%1 is no longer in %2, so the copy cannot be undone; nothing was changed."),
                       QT_TRANSLATE_NOOP("FilingWords", "%1 is no longer in %2, so the delete cannot be undone; "
                                                        "nothing was changed."))
                .arg(name, place);
        // The redo form. `place` is now the folder the file came from, since a redo starts from
        // the file being back there.
        return byKind(
                   step.kind,
                   QT_TRANSLATE_NOOP("FilingWords",
                                     "%1 is no longer in %2, so the move cannot be done again; nothing was changed."),
                   QT_TRANSLATE_NOOP("FilingWords",
                                     "%1 is no longer in %2, so the copy cannot be done again; nothing was changed."),
                   QT_TRANSLATE_NOOP("FilingWords",
                                     "%1 is no longer in %2, so the delete cannot be done again; nothing was changed."))
            .arg(name, place);
    // Each kind and direction has a whole sentence of its own instead of one put together from
    // parts, which lets a translation order and inflect the words freely.
    case Code::FileChanged:
        if (undoing)
            return byKind(step.kind,
                          QT_TRANSLATE_NOOP("FilingWords", "%1 in %2 was changed since it was moved; it was left "
                                                           "where it is."),
                          QT_TRANSLATE_NOOP("FilingWords", "%1 in %2 was changed since it was copied; it was left "
                                                           "where it is."),
                          QT_TRANSLATE_NOOP("FilingWords", "%1 in %2 was changed since it was deleted; it was left "
                                                           "where it is."))
                .arg(name, place);
        return byKind(step.kind,
                      QT_TRANSLATE_NOOP("FilingWords", "%1 in %2 was changed since its move was undone; it was left "
                                                       "where it is."),
                      QT_TRANSLATE_NOOP("FilingWords", "%1 in %2 was changed since its copy was undone; it was left "
                                                       "where it is."),
                      QT_TRANSLATE_NOOP("FilingWords", "%1 in %2 was changed since its delete was undone; it was "
                                                       "left where it is."))
            .arg(name, place);
    // An undo needs `before` to be free and a redo needs `after`, so the direction decides which
    // path is shown. It is shown in full because the user has to find what stands there.
    case Code::PlaceTaken:
        if (undoing)
            return FilingWords::tr("Something now stands at %1, where %2 in %3 would go back; it was left where it is.")
                .arg(shown(file.before), name, place);
        return FilingWords::tr("Something now stands at %1, where %2 would go; it was left where it is.")
            .arg(shown(file.after), name);
    // Names the folder the file should have returned to, taken from `before`; `place` would name
    // the one it is still in.
    case Code::NotMovedBack: {
        const QString reason = fileOpReason(note.fileResult);
        if (reason.isEmpty())
            return FilingWords::tr("%1 could not be moved back to %2.").arg(name, folderName(file.before));
        return FilingWords::tr("%1 could not be moved back to %2: %3.").arg(name, folderName(file.before), reason);
    }
    // Here the copy is put in the trash, so the reason comes from trashResult and not from
    // fileResult as in the case above.
    case Code::CopyNotTrashed:
        return FilingWords::tr("The copy of %1 in %2 could not be moved to the trash: %3.")
            .arg(name, filedPlace(step, file), note.trashResult.errorText);
    // The reason is a system error number put into words by errorText(); this note's trashResult
    // and fileResult are not consulted.
    case Code::NotTakenFromTrash:
        return FilingWords::tr("%1 could not be taken back from the trash: %2.").arg(name, errorText(note.errorCode));
    case Code::NotDoneAgain:
        return notDoneAgainText(step, file, note);
    // This and the next two codes concern the file that the filing replaced, not the filed one,
    // hence `earlier`. The place is asked from filedPlace() directly, so it is the target
    // whichever way the step was going.
    case Code::ReplacedGone:
        return FilingWords::tr("The earlier %1 that was replaced in %2 is no longer in the trash, so it could not be "
                               "put back.")
            .arg(earlier, filedPlace(step, file));
    case Code::ReplacedChanged:
        return FilingWords::tr("The earlier %1 that was replaced in %2 was changed in the trash, so it was left there.")
            .arg(earlier, filedPlace(step, file));
    case Code::ReplacedStaysInTrash:
        return FilingWords::tr("The earlier %1 that was replaced in %2 stays in the trash: %3.")
            .arg(earlier, filedPlace(step, file), errorText(note.errorCode));
    // Both have returned from the first switch; they stand here only to keep the list of codes
    // complete.
    case Code::OtherStep:
    case Code::UnderWay:
        break;
    }
    return QString();
}

// One sentence for each note, in the order of the notes, all worded for the one step in the
// result. No notes give an empty string.
QString historyMessage(const HistoryResult& result) {
    QStringList sentences;
    for (const HistoryNote& note : result.notes)
        sentences.append(historyNoteText(result.step, note));
    return sentences.join(u' ');
}

// Quotes the Edit menu's Skip This Step, so the two wordings have to change together.
QString skipOfferText() {
    return FilingWords::tr("Skip This Step leaves it as it is for good, and Undo then takes the step before it.");
}

QString skippedText(const FilingStep& step) {
    return FilingWords::tr("Skipped: %1. It stays as it is, and neither Undo nor Redo will take it again.")
        .arg(stepText(step));
}

// Speaks up only for a skip that was refused as Changed and has notes; otherwise the result is
// empty and the caller must find its own words.
QString skipMessage(const HistoryResult& result) {
    if (result.status != HistoryStatus::Changed || result.notes.isEmpty())
        return QString();
    // historyNoteText() knows this code only as an undo or redo and would say that nothing was
    // undone, so a skip has its own sentence. The first note alone decides.
    if (result.notes.first().code == HistoryNote::Code::OtherStep)
        return FilingWords::tr("The history changed since Undo named its step, so nothing was skipped; Undo now "
                               "names the step it takes.");
    return historyMessage(result);
}

namespace {

/// "IMG_0017.JPG is in Cats", "IMG_0017.JPG and IMG_0017.CR2 are in Cats", "IMG_0017.JPG and 2 files are in
/// Cats" (`place` with its preposition).
QString filesArePlaced(const QStringList& names, const QString& place) {
    // `names` must hold at least one name because of first(). The verb follows the number of
    // files, while withCompanions() shortens the list: three names read "a.jpg and 2 files are in
    // Cats".
    const QString files = withCompanions(names.first(), names.mid(1));
    return (names.size() == 1 ? FilingWords::tr("%1 is %2") : FilingWords::tr("%1 are %2")).arg(files, place);
}

} // namespace

// Puts together what was going on, how it ended and which files were lost. The files are first
// grouped by where they are now, and the number of groups decides the ending: with more than one
// place the step is neither finished nor rolled back.
QString recoveryText(const RecoveryOutcome& recovery) {
    const FilingStep& step = recovery.step;
    const bool undoing = recovery.operation == StepOperation::Undo;
    // An interrupted filing is worded here because undoingText() would call it an undo.
    const QString activity = recovery.operation == StepOperation::File
                                 ? aboutStep(step, QT_TRANSLATE_NOOP("FilingWords", "moving %1 to %2"),
                                             QT_TRANSLATE_NOOP("FilingWords", "copying %1 to %2"),
                                             QT_TRANSLATE_NOOP("FilingWords", "deleting %1"))
                                 : undoingText(step, recovery.operation);
    // The files the operation acted on, by where each now is (those lost are named on their own).
    QStringList places;
    // Runs parallel to `places`: names[i] holds the files that are at places[i]. Both lists must
    // grow together.
    QList<QStringList> names;
    for (const int index : recovery.files) {
        // An index outside the step's files is passed over, as indexing the list with it would be
        // undefined.
        if (index < 0 || index >= step.files.size())
            continue;
        const StepFile& file = step.files[index];
        const QString name = fileName(file.before);
        // A lost file is at no known place. Grouping it would claim a place for it; it is named in
        // the last sentence instead.
        if (recovery.lost.contains(name))
            continue;
        // `filed` says on which side the file is now. "Back in" is kept for a file that an undo
        // has returned; after a filing or a redo, a file that is not filed is simply "in" its
        // folder.
        const QString folder = file.filed ? filedPlace(step, file) : folderName(file.before);
        const QString place =
            !file.filed && undoing ? FilingWords::tr("back in %1").arg(folder) : FilingWords::tr("in %1").arg(folder);
        // Compares the finished wording and not the paths, so files whose place reads the same
        // share one group.
        const qsizetype at = places.indexOf(place);
        if (at < 0) {
            places.append(place);
            names.append({name});
        } else {
            names[at].append(name);
        }
    }
    QString outcome;
    // For example, an undo that returned a.jpg and a.cr2 but not a.xmp has two groups and ends
    // with "a.jpg and a.cr2 are back in Pictures, a.xmp is in Cats."
    if (places.size() > 1) {
        QStringList parts;
        for (qsizetype i = 0; i < places.size(); ++i)
            parts.append(filesArePlaced(names[i], places[i]));
        outcome = FilingWords::tr("it could not be finished or rolled back for every file: %1.")
                      .arg(parts.join(QStringLiteral(", ")));
    } else {
        // Equal values mean the operation got to its end; anything else is told as a rollback.
        const bool finished = recovery.reached == recovery.acted;
        // No place is left when every file was lost or the recovery named none, so first() may be
        // called only in the other branch.
        if (places.isEmpty())
            outcome = finished ? FilingWords::tr("it has been finished.") : FilingWords::tr("it has been rolled back.");
        else
            outcome = (finished ? FilingWords::tr("it has been finished, and %1.")
                                : FilingWords::tr("it has been rolled back, and %1 as before."))
                          .arg(filesArePlaced(names.first(), places.first()));
    }
    QString text = FilingWords::tr("Pictosort stopped while %1; %2").arg(activity, outcome);
    // Added after either ending, so a step can be told as finished and still name files that were
    // not found.
    if (!recovery.lost.isEmpty())
        text += u' ' + FilingWords::tr("%1 could not be found where the step left it.")
                           .arg(recovery.lost.join(QStringLiteral(", ")));
    return text;
}

// One line per recovery, unlike historyMessage(), which runs its sentences together on one line.
QString recoveryMessage(const QList<RecoveryOutcome>& recoveries) {
    QStringList lines;
    for (const RecoveryOutcome& recovery : recoveries)
        lines.append(recoveryText(recovery));
    return lines.join(u'\n');
}

namespace {
/// What a file or folder of the history is that it may not be used: "a symbolic link".
QString refusalText(JournalError::Reason reason) {
    // The phrases complete "... is %2." in journalErrorText(), so they carry neither a capital nor
    // a full stop.
    switch (reason) {
    case JournalError::Reason::Linked:
        return FilingWords::tr("a symbolic link");
    case JournalError::Reason::HardLinked:
        return FilingWords::tr("shared with another name by a hard link");
    case JournalError::Reason::OtherOwner:
        return FilingWords::tr("owned by another user");
    case JournalError::Reason::OpenToOthers:
        return FilingWords::tr("open to other users");
    case JournalError::Reason::NotAFile:
        return FilingWords::tr("not a plain file");
    // These reasons have no phrase of their own as a refusal and get the general one below;
    // TooLarge is told apart in the SetAside text instead.
    case JournalError::Reason::None:
    case JournalError::Reason::TooLarge:
    case JournalError::Reason::NotAJournal:
        break;
    }
    return FilingWords::tr("not one it may use");
}
} // namespace

// Each code reads only its own fields of the error: the system error number, the reason or the
// count, together with the path except for Damaged. None gives an empty string, which
// journalNotesText() leaves out.
QString journalErrorText(const JournalError& error) {
    // The reason last, so a line too short for the path still shows what it is about and why.
    switch (error.code) {
    case JournalError::Code::None:
        break;
    case JournalError::Code::CannotKeep:
        return FilingWords::tr("The history is kept for this session only: it cannot be kept in %1 (%2).")
            .arg(shown(error.path), errorText(error.errorCode));
    case JournalError::Code::Refused:
        return FilingWords::tr("The history is kept for this session only: %1 is %2.")
            .arg(shown(error.path), refusalText(error.reason));
    case JournalError::Code::CannotWrite:
        return FilingWords::tr("The history cannot be written to %1: %2. Undo after a restart will not reach the "
                               "steps from now on.")
            .arg(shown(error.path), errorText(error.errorCode));
    // The path is the name the old file was given. The 64 MB is part of the wording and not taken
    // from the error, so it has to follow the limit if that changes.
    case JournalError::Code::SetAside:
        return (error.reason == JournalError::Reason::TooLarge
                    ? FilingWords::tr("The history file was larger than 64 MB; it was set aside as %1, and the "
                                      "history starts anew.")
                    : FilingWords::tr("The history file was not one Pictosort wrote; it was set aside as %1, and the "
                                      "history starts anew."))
            .arg(shown(error.path));
    // A single record has its own sentence because the source text, used when no translation is
    // loaded, has no plural forms. The count is cast since tr() takes an int.
    case JournalError::Code::Damaged:
        return error.count == 1
                   ? FilingWords::tr("1 damaged record of the history was skipped; Undo may not reach the step it "
                                     "held.")
                   : FilingWords::tr("%n damaged records of the history were skipped; Undo may not reach the "
                                     "steps they held.",
                                     nullptr, int(error.count));
    }
    return QString();
}

// Notes without a text are dropped before joining, so they leave no blank lines.
QString journalNotesText(const QList<JournalError>& notes) {
    QStringList lines;
    for (const JournalError& note : notes)
        if (const QString text = journalErrorText(note); !text.isEmpty())
            lines.append(text);
    return lines.join(u'\n');
}

// Names one companion but only counts several: a.jpg with a.cr2 and a.xmp gives "a.jpg and 2
// files", the number being that of the companions without the picture. tr() fills in %n before
// arg() adds the name, so a "%n" in a file name is left alone.
QString withCompanions(const QString& name, const QStringList& companions) {
    if (companions.isEmpty())
        return name;
    if (companions.size() == 1)
        return FilingWords::tr("%1 and %2").arg(name, companions.first());
    return FilingWords::tr("%1 and %n files", nullptr, int(companions.size())).arg(name);
}

// Has no full stop, because the functions below add clauses to it. For a Delete the target is
// ignored.
QString filedText(StepKind kind, const QString& name, const QStringList& companions, const QString& target) {
    return kindSentence(
        kind, QT_TRANSLATE_NOOP("FilingWords", "%1 moved to %2"), QT_TRANSLATE_NOOP("FilingWords", "%1 copied to %2"),
        QT_TRANSLATE_NOOP("FilingWords", "%1 moved to the trash"), withCompanions(name, companions), target);
}

QString filedReplacingText(StepKind kind, const QString& name, const QStringList& companions, const QString& target,
                           const QStringList& replaced) {
    const QString filed = filedText(kind, name, companions, target);
    // The empty list has to leave here, as first() is called on it below.
    if (replaced.isEmpty())
        return filed;
    // The replaced files are listed like a capture: two of them give "a.jpg moved to Cats; the
    // a.jpg and a.cr2 that were there are in the trash".
    return (replaced.size() == 1 ? FilingWords::tr("%1; the %2 that was there is in the trash")
                                 : FilingWords::tr("%1; the %2 that were there are in the trash"))
        .arg(filed, withCompanions(replaced.first(), replaced.mid(1)));
}

QString filedAsText(StepKind kind, const QString& name, const QStringList& companions, const QString& target,
                    const QStringList& filedAs, const QString& taken) {
    // No new names means that the capture kept its own, so the plain text is enough and `taken` is
    // not used.
    if (filedAs.isEmpty())
        return filedText(kind, name, companions, target);
    // Every new name is said when there are two: the RAW's is the one a user may look for next.
    const QString newNames = filedAs.size() == 2 ? FilingWords::tr("%1 and %2").arg(filedAs.first(), filedAs.last())
                                                 : withCompanions(filedAs.first(), filedAs.mid(1));
    return FilingWords::tr("%1 as %2; the %3 there was kept")
        .arg(filedText(kind, name, companions, target), newNames, taken);
}

// The companions decide between "was" and "were", and every kind but Copy is worded as a move, so
// this is not for a Delete.
QString sameNameSkippedText(StepKind kind, const QString& name, const QStringList& companions, const QString& target,
                            const QString& taken) {
    const QString text =
        companions.isEmpty()
            ? (kind == StepKind::Copy ? FilingWords::tr("%1 was not copied to %2: the %3 there was kept.")
                                      : FilingWords::tr("%1 was not moved to %2: the %3 there was kept."))
            : (kind == StepKind::Copy ? FilingWords::tr("%1 were not copied to %2: the %3 there was kept.")
                                      : FilingWords::tr("%1 were not moved to %2: the %3 there was kept."));
    return text.arg(withCompanions(name, companions), target, taken);
}

namespace {
/// "2.4 MB (2,457,600 bytes), modified 2026-03-12 14:03:22": what tells two camera files of one name apart.
QString fileFacts(qint64 size, const QDateTime& modified) {
    // A default QLocale, so the size and the digit grouping follow the locale the program runs
    // with.
    const QLocale locale;
    QString text = locale.formattedDataSize(size, 1, QLocale::DataSizeTraditionalFormat);
    // The rounded size counts in steps of 1024, so 1536 reads "1.5 kB (1,536 bytes)" in English.
    // Below 1024 the text already gives the exact bytes, and adding them would say the same twice.
    if (size >= 1024)
        text = FilingWords::tr("%1 (%2 bytes)").arg(text, locale.toString(size));
    // An invalid time is left out, as it would format to an empty string. The pattern is fixed and
    // goes down to the second, so two shots taken within the same minute can still be told apart.
    if (modified.isValid())
        text = FilingWords::tr("%1, modified %2").arg(text, modified.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return text;
}

/// The two files of one name side by side: the one in the target first.
QString bothFilesFacts(const QString& target, qint64 incomingSize, const QDateTime& incomingModified,
                       qint64 existingSize, const QDateTime& existingModified) {
    // The incoming file comes first in the parameters but second in the text. Both pairs have the
    // same types, so the compiler would not notice if they were swapped.
    return FilingWords::tr("In %1: %2\nThis one: %3")
        .arg(target, fileFacts(existingSize, existingModified), fileFacts(incomingSize, incomingModified));
}
} // namespace

// Builds three paragraphs: what is taken, the facts of both files, and what each answer does. The
// answers are spelled out because Replace and Keep Both act on different files.
QString sameNameQuestion(StepKind kind, const QString& taken, const QString& target, qint64 incomingSize,
                         const QDateTime& incomingModified, qint64 existingSize, const QDateTime& existingModified,
                         const QString& keepBothName) {
    const QString answers = kind == StepKind::Copy
                                ? FilingWords::tr("Replace puts the one in %1 in the trash; Keep Both copies this one "
                                                  "in as %2; Skip leaves both where they are.")
                                : FilingWords::tr("Replace puts the one in %1 in the trash; Keep Both moves this one "
                                                  "in as %2; Skip leaves both where they are.");
    // An empty keepBothName means the new name is not known, and "a numbered name" stands in so
    // that the sentence still reads whole.
    return FilingWords::tr("%1 already holds another %2.").arg(target, taken) + QStringLiteral("\n\n") +
           bothFilesFacts(target, incomingSize, incomingModified, existingSize, existingModified) +
           QStringLiteral("\n\n") +
           answers.arg(target, keepBothName.isEmpty() ? FilingWords::tr("a numbered name") : keepBothName);
}

QString sameNameForSessionText() {
    return FilingWords::tr("Do this for the rest of this session");
}

// Ok gives an empty string, so the result also tells whether there is a failure to show.
// NotShownFile has its own words, since there the file was left alone on purpose; the other
// statuses share a text, with the reason when there is one.
QString deleteFailureText(const QString& name, const TrashResult& result) {
    switch (result.status) {
    case TrashStatus::Ok:
        return QString();
    case TrashStatus::NotShownFile:
        return FilingWords::tr("%1 was not deleted: it is no longer the file the preview showed.").arg(name);
    case TrashStatus::NoTrash:
    case TrashStatus::Failed:
        break;
    }
    if (result.errorText.isEmpty())
        return FilingWords::tr("%1 could not be moved to the trash, so it was not deleted.").arg(name);
    return FilingWords::tr("%1 could not be moved to the trash (%2), so it was not deleted.")
        .arg(name, result.errorText);
}

namespace {
/// "IMG_0001.JPG and IMG_0001.CR2 were not moved to Cats", "12 pictures were not copied to Cats", "… were not
/// moved to the trash": `subject` not filed.
QString notFiledText(StepKind kind, const QString& subject, const QString& target) {
    // The verb is plural in all three texts, so the subject should be a capture with companions or
    // several pictures. The missing full stop lets a colon and the cause follow.
    return kindSentence(kind, QT_TRANSLATE_NOOP("FilingWords", "%1 were not moved to %2"),
                        QT_TRANSLATE_NOOP("FilingWords", "%1 were not copied to %2"),
                        QT_TRANSLATE_NOOP("FilingWords", "%1 were not moved to the trash"), subject, target);
}

/// `notFiled`, then which file stopped it and why, and whether what was filed was taken back.
QString stoppedByText(StepKind kind, const QString& notFiled, const QString& stopped, const QString& reason,
                      bool rolledBack) {
    // What the one file could not be: a Delete's file too could not be moved (to the trash).
    QString text;
    // With an empty reason the brackets are left out along with it.
    if (reason.isEmpty())
        text = (kind == StepKind::Copy ? FilingWords::tr("%1: %2 could not be copied.")
                                       : FilingWords::tr("%1: %2 could not be moved."))
                   .arg(notFiled, stopped);
    else
        text = (kind == StepKind::Copy ? FilingWords::tr("%1: %2 could not be copied (%3).")
                                       : FilingWords::tr("%1: %2 could not be moved (%3)."))
                   .arg(notFiled, stopped, reason);
    // The second sentence depends on `rolledBack` alone and covers the files filed before the one
    // that failed.
    return text + u' ' +
           (rolledBack ? FilingWords::tr("The files already filed were taken back; all of them are where they were.")
                       : FilingWords::tr("Some files could not be taken back and stay where they went."));
}
} // namespace

// `failedIndex` counts the whole capture, the picture being 0 and the companions starting at 1,
// hence the - 1: index 2 is the second companion. This text is for a companion that failed; for 0,
// value(-1) would give an empty name.
QString captureFailureText(StepKind kind, const QString& name, const QStringList& companions, const QString& target,
                           int failedIndex, const QString& reason, bool rolledBack) {
    return stoppedByText(kind, notFiledText(kind, withCompanions(name, companions), target),
                         companions.value(failedIndex - 1), reason, rolledBack);
}

// tr() fills in the number first and arg() the target afterwards. A Delete returns early because
// its text has no place for a target.
QString picturesFiledText(StepKind kind, int count, const QString& target) {
    if (kind == StepKind::Delete)
        return FilingWords::tr("%n pictures moved to the trash", nullptr, count);
    return (kind == StepKind::Copy ? FilingWords::tr("%n pictures copied to %1", nullptr, count)
                                   : FilingWords::tr("%n pictures moved to %1", nullptr, count))
        .arg(target);
}

// Wraps the text once per clause, each time as the new %1, and a count of 0 adds nothing. For 12
// pictures with 1 replaced and 3 numbered: "12 pictures moved to Cats; 1 file that was there is in
// the trash; 3 kept under new names".
QString picturesFiledText(StepKind kind, int count, const QString& target, int replaced, int numbered) {
    QString text = picturesFiledText(kind, count, target);
    if (replaced > 0)
        text = (replaced == 1 ? FilingWords::tr("%1; 1 file that was there is in the trash")
                              : FilingWords::tr("%1; %n files that were there are in the trash", nullptr, replaced))
                   .arg(text);
    if (numbered > 0)
        text = (numbered == 1 ? FilingWords::tr("%1; 1 kept under a new name")
                              : FilingWords::tr("%1; %n kept under new names", nullptr, numbered))
                   .arg(text);
    return text;
}

QString sameNamePicturesQuestion(StepKind kind, int count, int clashes, const QString& taken, const QString& target,
                                 qint64 incomingSize, const QDateTime& incomingModified, qint64 existingSize,
                                 const QDateTime& existingModified, const QString& keepBothName) {
    // The grammar follows the number of taken names, not that of the pictures: 1 of 12 "has a
    // name", 3 of 12 "have a name". The facts shown are those of one pair of files, the first
    // clash.
    const bool one = clashes == 1;
    const QString head =
        (one ? FilingWords::tr("%1 of the %2 has a name that %3 already holds for another file: %4.")
             : FilingWords::tr("%1 of the %2 have a name that %3 already holds for another file, the first %4."))
            .arg(QString::number(clashes), picturesText(count), target, taken);
    // The texts share the same places: %1 the target, %2 the remark on the new name, %3 the number
    // of pictures. Skip is worded for the whole selection, including the pictures whose names are
    // free.
    QString answers;
    if (kind == StepKind::Copy)
        answers = one ? FilingWords::tr("The answer is for all of them. Replace puts the one in %1 in the trash; Keep "
                                        "Both copies it in under a numbered name%2; Skip files none of the %3.")
                      : FilingWords::tr("The answer is for all of them. Replace puts the files in %1 in the trash; "
                                        "Keep Both copies each in under a numbered name%2; Skip files none of the %3.");
    else
        answers = one ? FilingWords::tr("The answer is for all of them. Replace puts the one in %1 in the trash; Keep "
                                        "Both moves it in under a numbered name%2; Skip files none of the %3.")
                      : FilingWords::tr("The answer is for all of them. Replace puts the files in %1 in the trash; "
                                        "Keep Both moves each in under a numbered name%2; Skip files none of the %3.");
    // The leading space belongs to the remark, so with no name known %2 vanishes without leaving a
    // gap before the semicolon.
    const QString thisOne = keepBothName.isEmpty() ? QString() : FilingWords::tr(" (this one as %1)").arg(keepBothName);
    return head + QStringLiteral("\n\n") +
           bothFilesFacts(target, incomingSize, incomingModified, existingSize, existingModified) +
           QStringLiteral("\n\n") + answers.arg(target, thisOne, picturesText(count));
}

QString sameNamePicturesSkippedText(StepKind kind, int count, int clashes, const QString& taken,
                                    const QString& target) {
    // Names the whole count, not just the clashes, because skipping files none of the pictures.
    const QString notFiled = notFiledText(kind, picturesText(count), target);
    if (clashes == 1)
        return FilingWords::tr("%1: the %2 there was kept.").arg(notFiled, taken);
    return FilingWords::tr("%1: %2 of their names are taken there (%3 the first); the files there were kept.")
        .arg(notFiled, QString::number(clashes), taken);
}

// Takes the name of the failed file as it is, where captureFailureText() looks it up by index; the
// rest of the wording is shared through stoppedByText().
QString picturesFailureText(StepKind kind, int count, const QString& target, const QString& failedName,
                            const QString& reason, bool rolledBack) {
    return stoppedByText(kind, notFiledText(kind, picturesText(count), target), failedName, reason, rolledBack);
}

// The number is that of the pictures selected; the companions are mentioned but not counted, so
// more files than this may go to the trash.
QString deletePicturesQuestion(int count) {
    return FilingWords::tr("Move the %n pictures selected, with the files that go along with them, to the trash?",
                           nullptr, count);
}
