#include "filing/filing_words.h"

QString stepText(const FilingStep& step) {
    QString text;
    switch (step.kind) {
    case StepKind::Move:
        text = QStringLiteral("Move of ");
        break;
    case StepKind::Copy:
        text = QStringLiteral("Copy of ");
        break;
    case StepKind::Delete:
        return QStringLiteral("Delete of ") + step.pictureName();
    }
    text += step.pictureName() + QStringLiteral(" to ");
    // A step recorded without a target's name names the folder it went to.
    if (!step.target.isEmpty())
        return text + step.target;
    const QString after = step.files.isEmpty() ? QString() : step.files.first().after;
    const QString folder = after.section(u'/', -2, -2);
    return text + (folder.isEmpty() ? QStringLiteral("/") : folder);
}

QString undoText(const std::optional<FilingStep>& step) {
    return step ? QStringLiteral("Undo ") + stepText(*step) : QStringLiteral("Undo");
}

QString redoText(const std::optional<FilingStep>& step) {
    return step ? QStringLiteral("Redo ") + stepText(*step) : QStringLiteral("Redo");
}
