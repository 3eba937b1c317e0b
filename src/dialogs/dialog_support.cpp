/*
 * Builds the frame and controls that the target dialogs have in common, and words the messages
 * they share. A dialog calls setUpDialog first and adds its controls afterwards, so that they
 * already have its font when their texts are fitted to fixed boxes. The controls are children of
 * the dialog, which deletes them; callers only borrow the pointers.
 */
#include "dialogs/dialog_support.h"

#include "platform/fitted_text.h"
#include "platform/geometry.h"
#include "platform/message_box.h"
#include "platform/solid_buttons.h"
#include "resources/dialog_style.h"
#include "resources/icons.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void setUpDialog(QDialog* dialog, const QString& name, const QString& caption, int width, int height, int x, int y) {
    dialog->setObjectName(name);
    // CustomizeWindowHint turns off the default title bar controls, leaving those named beside it.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog->setWindowTitle(caption);
    dialog->setWindowIcon(programIcon());
    dialog->setFont(sansFont(8.25));
    dialog->setPalette(dialogPalette(dialog->palette()));
    dialog->setAutoFillBackground(true);
    dialog->setFixedSize(twipsSize(width, height));
    dialog->move(twipsPoint(x, y));
}

QPushButton* dialogButton(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                          bool isDefault) {
    auto* button = place(new QPushButton(text, parent), name, geometry);
    button->setDefault(isDefault);
    useSolidFace(button);
    // A translation longer than the button is cut short, whole in the tool tip.
    if (!text.isEmpty())
        setFittedText(button, text);
    return button;
}

// Measures once, with the font, text, size and word wrap the label has now, so set these first; a
// later setText is not refitted.
void fitText(QLabel* label) {
    label->setFont(fittedFont(label->font(), label->text(), label->size(), label->wordWrap()));
}

NamePrompt addNamePrompt(QDialog* dialog, const QString& promptText) {
    NamePrompt controls{};
    controls.prompt = place(new QLabel(promptText, dialog), "promptLabel", twipsRect(45, 45, 3435, 420));
    controls.prompt->setFont(sansFont(8.25, true));
    controls.prompt->setWordWrap(true);
    controls.prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fitText(controls.prompt);
    // The box ends at 45 + 2625 = 2670 twips and the buttons start at 3510; AddTargetDialog puts
    // its key label in the gap, at 2715.
    controls.nameEdit = place(new QLineEdit(dialog), "nameEdit", twipsRect(45, 540, 2625, 330));
    // A screen reader names the box by the question above it.
    controls.nameEdit->setAccessibleName(promptText);
    // A free function has no tr(), so the translation context is named by hand.
    controls.okButton = dialogButton(dialog, "okButton", QCoreApplication::translate("TargetDialogs", "&OK"),
                                     twipsRect(3510, 90, 825, 375), true);
    controls.cancelButton =
        dialogButton(dialog, "cancelButton", QCoreApplication::translate("TargetDialogs", "&Cancel"),
                     twipsRect(3510, 540, 825, 375));

    QWidget::setTabOrder(controls.nameEdit, controls.okButton);
    QWidget::setTabOrder(controls.okButton, controls.cancelButton);
    controls.nameEdit->setFocus();
    return controls;
}

// Empty text passes, which Edit Target needs to store a target without a folder.
bool acceptTargetText(const QString& text, QWidget* parent) {
    if (!text.contains(u'"') && !text.contains(u'\r') && !text.contains(u'\n'))
        return true;
    messageBox(QCoreApplication::translate("TargetDialogs",
                                           "A target name or folder cannot contain a double quote or a line break."),
               MessageIcon::Warning, MessageButtons::Ok, parent);
    return false;
}

// The 25 is wording only: AddTargetDialog calls this once TargetTable::append has returned false.
void refuseTargetLimit(QWidget* parent) {
    messageBox(QCoreApplication::translate("TargetDialogs", "Sorry, this version only supports 25 targets."),
               MessageIcon::Warning, MessageButtons::Ok, parent);
}

// The picker emits folderChosen before it closes, so it is still open to be the parent here.
void sayTargetGone(QWidget* parent) {
    messageBox(
        QCoreApplication::translate(
            "TargetDialogs", "The target this folder was picked for has been removed meanwhile. Nothing was changed."),
        MessageIcon::Warning, MessageButtons::Ok, parent);
}
