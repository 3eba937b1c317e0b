#include "info_windows/frm_help.h"

#include "platform/geometry.h"
#include "resources/dialog_style.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmHelp::frmHelp(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmHelp"));
    // A fixed single border with only a close control.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Help"));
    setFont(sansFont(8.25));
    setPalette(dialogPalette(palette()));
    setAutoFillBackground(true);
    setFixedSize(twipsSize(4680, 1665));
    move(twipsPoint(4575, 4590));

    Label1 = new QLabel(QStringLiteral("For help with Pictosort, send your questions and comments to :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(180, 45, 4335, 690));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(true);
    // Smaller where needed: the layout was made for a narrower sans serif than most desktops have.
    Label1->setFont(fittedFont(sansFont(12, true), Label1->text(), Label1->size(), true));

    Text1 = new QLineEdit(QStringLiteral(PICTOSORT_SUPPORT_ADDRESS), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twipsRect(1035, 810, 2625, 330));
    Text1->setReadOnly(true);
    // The box's frame and margins take a few pixels of its width.
    const QSize textArea = Text1->size() - QSize(10, 4);
    Text1->setFont(fittedFont(sansFont(12, true), Text1->text(), textArea, false));
    Text1->setCursorPosition(0);

    // A plain window, not a dialog: its button has neither the Enter nor the Esc role.
    Command1 = new QPushButton(QStringLiteral("Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipsRect(1935, 1215, 825, 375));
    Command1->setAutoDefault(false);

    Text1->setFocus();
    connect(Command1, &QPushButton::clicked, this, &frmHelp::Command1_Click);
}

void frmHelp::Command1_Click() {
    close();
}
