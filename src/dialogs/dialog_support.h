#pragma once

#include <QRect>
#include <QString>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

/// The look every target dialog shares: caption, a fixed single border with only a close control, the
/// dialog colours, the default font, and the client size and screen position (in twips).
void setUpDialog(QDialog* dialog, const QString& name, const QString& caption, int width, int height, int x, int y);

/// A button of a target dialog. Dialog buttons take Enter when they have the focus; only `isDefault` takes it
/// from everywhere.
QPushButton* dialogButton(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                          bool isDefault = false);

/// The controls of a dialog that asks for one name: a prompt over the name box, OK and Cancel right of them.
struct NamePrompt {
    QLabel* prompt;
    QLineEdit* nameEdit;
    QPushButton* okButton;
    QPushButton* cancelButton;
};

/// Places the controls of a 4410 × 960 twips name dialog, `promptText` in bold over the name box, OK its default
/// button, in the tab order name box, OK, Cancel, with the focus in the name box.
NamePrompt addNamePrompt(QDialog* dialog, const QString& promptText);

/// Makes the label's font smaller where its text would not fit its box otherwise.
void fitText(QLabel* label);

/// What the targets file cannot hold: a double quote ends a field and a line break ends the record, so such a
/// name or folder would not read back. Shows the warning and returns false for such a text.
bool acceptTargetText(const QString& text, QWidget* parent);

/// Tells the user that no more targets fit: the targets file holds 25.
void refuseTargetLimit(QWidget* parent);

/// Tells the user that the target a folder picker was opened for has been removed since, so the folder it
/// picked goes nowhere.
void sayTargetGone(QWidget* parent);
