#include "dialogs/dialog_support.h"

#include "main_window/dir_list.h"
#include "main_window/drive_list.h"
#include "platform/geometry.h"
#include "platform/message_box.h"
#include "platform/program.h"
#include "resources/dialog_style.h"
#include "resources/icons.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

void setUpDialog(QDialog* dialog, const char* name, const QString& caption, int width, int height, int x, int y) {
    dialog->setObjectName(QLatin1String(name));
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
    return button;
}

void fitText(QLabel* label) {
    label->setFont(fittedFont(label->font(), label->text(), label->size(), label->wordWrap()));
}

bool acceptTargetText(const QString& text, QWidget* parent) {
    if (!text.contains(u'"') && !text.contains(u'\r') && !text.contains(u'\n'))
        return true;
    messageBox(QStringLiteral("A target name or folder cannot contain a double quote or a line break."),
               MessageIcon::Warning, MessageButtons::Ok, parent);
    return false;
}

void refuseTargetLimit(QWidget* parent) {
    messageBox(QStringLiteral("Sorry, this version only supports 25 targets."), MessageIcon::Warning,
               MessageButtons::Ok, parent);
}

BrowserControls buildBrowser(QDialog* dialog, const char* name) {
    setUpDialog(dialog, name, QStringLiteral("Browser"), 2055, 3780, 5550, 3555);

    BrowserControls c;
    c.Label1 = place(new QLabel(QStringLiteral("Drive/Directory"), dialog), "Label1", twipsRect(120, 120, 1815, 255));
    c.Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    c.Label1->setFont(sansFont(8.25, true));
    fitText(c.Label1);
    c.Drive1 = place(new DriveList(dialog), "Drive1", twipsRect(0, 360, 2055, 315));
    c.Dir1 = place(new DirList(dialog), "Dir1", twipsRect(0, 720, 2055, 2565));
    c.Command1 = dialogButton(dialog, "Command1", QStringLiteral("OK"), twipsRect(120, 3360, 735, 375), true);
    c.Command2 = dialogButton(dialog, "Command2", QStringLiteral("Cancel"), twipsRect(1200, 3360, 735, 375));

    // Each Browser starts where the process is, like the main window's lists.
    c.Dir1->setPath(currentFolder());

    QWidget::setTabOrder(c.Dir1, c.Drive1);
    QWidget::setTabOrder(c.Drive1, c.Command1);
    QWidget::setTabOrder(c.Command1, c.Command2);
    c.Dir1->setFocus();
    return c;
}
