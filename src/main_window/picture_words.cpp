/*
 * Turns the outcome of loading a picture, and a picture's date, into sentences in the user's
 * language. The public functions at the end forward to one class of static functions, which keeps
 * no state, so each call uses the translation in force at that moment. A failed load is sorted
 * first by its failure and then by its problem, and what has no sentence of its own falls through
 * to the one naming the supported extensions.
 */
#include "main_window/picture_words.h"

#include "pictures/picture_formats.h"

#include <QCoreApplication>

namespace {

// Gives tr() its context: the macro files the texts under the name PictureWords, so renaming the
// class cuts them off from their translations.
class PictureWords {
    Q_DECLARE_TR_FUNCTIONS(PictureWords)

public:
    /// A format's name or its decoder's as pictures/picture_formats has them, in the user's language.
    static QString formatWords(const QString& english) {
        // The English text itself is the key, looked up under the context PictureFormats rather
        // than this class's; a text without a translation comes back unchanged.
        return QCoreApplication::translate("PictureFormats", english.toUtf8().constData());
    }

    static QString extensionList(const QStringList& extensions) {
        QStringList dotted;
        for (const QString& extension : extensions)
            dotted << u'.' + extension;
        // The last extension is taken off before the rest is joined: jpg, png and srw give ".jpg;
        // .png; or .srw", two give ".jpg; or .png", one stands alone and none gives an empty text.
        if (dotted.size() < 2)
            return dotted.join(QString());
        const QString last = dotted.takeLast();
        return tr("%1; or %2", "the last of a list of file name extensions")
            .arg(dotted.join(tr("; ", "between file name extensions")), last);
    }

    static QString unsupported() {
        return tr("This file type is not supported. Please select a file with the extension %1.")
            .arg(extensionList(shownExtensions()));
    }

    static QString failure(const PictureLoad& load, const QString& fileName) {
        if (load.failure == PictureFailure::None)
            return QString();
        if (load.failure == PictureFailure::Changed)
            return tr("The file changed while it was opened.");
        if (load.failure == PictureFailure::Unreadable) {
            if (load.errorText.isEmpty())
                return tr("The file could not be read.");
            return tr("The file could not be read: %1.").arg(load.errorText);
        }
        // The problem is read only once the failures None, Changed and Unreadable are ruled out
        // above.
        switch (load.problem) {
        case PictureProblem::Empty:
            return tr("This file is empty: it holds no picture.");
        case PictureProblem::Damaged:
            return tr("This %1 picture is damaged and cannot be shown.").arg(formatWords(load.format));
        case PictureProblem::DecoderMissing:
            return tr("This picture is in the %1 format, but its decoder (%2) is not installed.")
                .arg(formatWords(load.format), formatWords(load.decoder));
        case PictureProblem::DecoderOfAnotherVersion:
            return tr("This picture is in the %1 format, but its decoder module is from another version of Pictosort.")
                .arg(formatWords(load.format));
        case PictureProblem::TooLarge:
            return fileName.isEmpty()
                       ? tr("This picture cannot be shown: it needs more memory than a picture may take.")
                       : tr("%1 cannot be shown: it needs more memory than a picture may take.").arg(fileName);
        case PictureProblem::TooSlow:
            return fileName.isEmpty() ? tr("This picture cannot be shown: its decoding would take too long.")
                                      : tr("%1 cannot be shown: its decoding would take too long.").arg(fileName);
        case PictureProblem::TimedOut:
            return fileName.isEmpty() ? tr("This picture cannot be shown: its decoding took too long.")
                                      : tr("%1 cannot be shown: its decoding took too long.").arg(fileName);
        case PictureProblem::DecoderFailed:
            return fileName.isEmpty() ? tr("This picture cannot be shown: the decoder failed.")
                                      : tr("%1 cannot be shown: the decoder failed.").arg(fileName);
        // Listed instead of a default, so that a compiler that checks enum switches points out a
        // new problem that has no sentence yet.
        case PictureProblem::None:
        case PictureProblem::UnknownFormat:
            break;
        }
        return unsupported();
    }

    static QString dateTaken(const DateTaken& date) {
        if (!date.isValid())
            return QString();
        // The same form in every language: it sorts, and reads the same in the status bars of every window.
        const QString when = date.dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // Any source other than Exif reads as "Modified".
        return date.source == DateTaken::Source::Exif ? tr("Taken %1").arg(when) : tr("Modified %1").arg(when);
    }

    static QStringList dateTakenForms() {
        // Has the 19 characters of the format in dateTaken() and must change with it, or the room
        // measured from these forms no longer fits the real text.
        const QString when = QStringLiteral("0000-00-00 00:00:00");
        return {tr("Taken %1").arg(when), tr("Modified %1").arg(when)};
    }
};

} // namespace

QString unsupportedFileMessage() {
    return PictureWords::unsupported();
}

QString pictureFailureMessage(const PictureLoad& load, const QString& fileName) {
    return PictureWords::failure(load, fileName);
}

QString dateTakenText(const DateTaken& date) {
    return PictureWords::dateTaken(date);
}

QStringList dateTakenTextForms() {
    return PictureWords::dateTakenForms();
}
