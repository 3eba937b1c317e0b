#pragma once

#include <QString>

class QAbstractButton;
class QLabel;

/// Shows `text` on a one-line label or a button of a fixed size: whole where it fits, else cut short with "…"
/// and the whole text as its tool tip (before a tool tip of its own). Done again whenever the control's size or
/// font changes, so it follows a layout that grows the control. A translation may make a text longer than the
/// room the layout gives it; this keeps it readable instead of clipped. An access key ("&Keep") stays when its
/// letter is still shown.
void setFittedText(QLabel* label, const QString& text);
void setFittedText(QAbstractButton* button, const QString& text);

/// The whole text given to setFittedText(); the control's own text when none was.
QString fullText(const QLabel* label);
QString fullText(const QAbstractButton* button);
