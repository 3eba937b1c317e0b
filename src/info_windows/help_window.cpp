#include "info_windows/help_window.h"

#include "platform/geometry.h"
#include "platform/solid_buttons.h"
#include "resources/dialog_style.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

HelpWindow::HelpWindow(const QString& targetsFileText, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("helpWindow"));
    // A fixed single border with only a close control.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("Help"));
    setFont(sansFont(8.25));
    setPalette(dialogPalette(palette()));
    setAutoFillBackground(true);
    // Below the address and its button, a line that says which targets file is in use.
    const int targetsLineHeight = targetsFileText.isEmpty() ? 0 : twips(480);
    // Below everything, the keys that change how the picture is shown.
    const int keysLineHeight = twips(1320);
    // And how the target keys follow the keyboard layout.
    const int layoutLineHeight = twips(1080);
    // Last, how to go through the folders by keyboard alone.
    const int folderKeysHeight = twips(FolderKeysLineTwips);
    setFixedSize(twipsSize(4680, 1665) +
                 QSize(0, targetsLineHeight + keysLineHeight + layoutLineHeight + folderKeysHeight));
    move(twipsPoint(4575, 4590));

    m_addressHeading = new QLabel(tr("For help with Pictosort, send your questions and comments to :"), this);
    m_addressHeading->setObjectName(QStringLiteral("addressHeading"));
    m_addressHeading->setGeometry(twipsRect(180, 45, 4335, 690));
    m_addressHeading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_addressHeading->setWordWrap(true);
    // Smaller where needed: the layout was made for a narrower sans serif than most desktops have.
    m_addressHeading->setFont(fittedFont(sansFont(12, true), m_addressHeading->text(), m_addressHeading->size(), true));

    m_addressEdit = new QLineEdit(QStringLiteral(PICTOSORT_SUPPORT_ADDRESS), this);
    m_addressEdit->setObjectName(QStringLiteral("addressEdit"));
    m_addressEdit->setGeometry(twipsRect(1035, 810, 2625, 330));
    m_addressEdit->setReadOnly(true);
    m_addressEdit->setAccessibleName(tr("Support address"));
    // The box's frame and margins take a few pixels of its width.
    const QSize textArea = m_addressEdit->size() - QSize(10, 4);
    m_addressEdit->setFont(fittedFont(sansFont(12, true), m_addressEdit->text(), textArea, false));
    m_addressEdit->setCursorPosition(0);

    // A plain window, not a dialog: its button has neither the Enter nor the Esc role.
    m_okButton = new QPushButton(tr("&Ok"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    useSolidFace(m_okButton);
    m_okButton->setGeometry(twipsRect(1935, 1215, 825, 375));
    m_okButton->setAutoDefault(false);

    m_targetsFileLabel = new QLabel(targetsFileText, this);
    m_targetsFileLabel->setObjectName(QStringLiteral("targetsFileLabel"));
    m_targetsFileLabel->setGeometry(QRect(twips(90), twips(1665), twips(4500), targetsLineHeight));
    m_targetsFileLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_targetsFileLabel->setWordWrap(true);
    // A long path breaks anywhere rather than running out of the window.
    m_targetsFileLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_targetsFileLabel->setFont(fittedFont(sansFont(8.25), targetsFileText, m_targetsFileLabel->size(), true));
    m_targetsFileLabel->setVisible(!targetsFileText.isEmpty());

    m_keysLabel = new QLabel(tr("Z shows the picture at its actual size (100 %) and fitted again, as a "
                                "double-click on it does; there, drag it or use Shift+arrow keys to "
                                "move it, and Ctrl+plus, Ctrl+minus or Ctrl+wheel to zoom.\n"
                                "C shows the picture beside the next one; the keys file the left one. H "
                                "holds the left one: the arrow keys step the right one, which the keys "
                                "file, until H again."),
                             this);
    m_keysLabel->setObjectName(QStringLiteral("keysLabel"));
    m_keysLabel->setGeometry(QRect(twips(90), twips(1665) + targetsLineHeight, twips(4500), keysLineHeight));
    m_keysLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_keysLabel->setWordWrap(true);
    m_keysLabel->setFont(fittedFont(sansFont(8.25), m_keysLabel->text(), m_keysLabel->size(), true));

    m_layoutKeysLabel =
        new QLabel(tr("The target keys go by their place on the keyboard, and each target shows what your layout "
                      "prints on its key. Shift or Ctrl with a key files with the other of Copy and Move; where the "
                      "key shown needs Shift (the digits of a French keyboard), only Ctrl does. Ctrl+Z, Ctrl+Y, "
                      "Ctrl+A and Ctrl+plus or minus keep their own meaning."),
                   this);
    m_layoutKeysLabel->setObjectName(QStringLiteral("layoutKeysLabel"));
    m_layoutKeysLabel->setGeometry(
        QRect(twips(90), twips(1665) + targetsLineHeight + keysLineHeight, twips(4500), layoutLineHeight));
    m_layoutKeysLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_layoutKeysLabel->setWordWrap(true);
    m_layoutKeysLabel->setFont(fittedFont(sansFont(8.25), m_layoutKeysLabel->text(), m_layoutKeysLabel->size(), true));

    m_folderKeysLabel = new QLabel(tr("In a folder list, Right or Ctrl+Down opens the highlighted folder and Left or "
                                      "Backspace its parent; Alt with an underlined letter presses that button."),
                                   this);
    m_folderKeysLabel->setObjectName(QStringLiteral("folderKeysLabel"));
    m_folderKeysLabel->setGeometry(
        QRect(twips(90), m_layoutKeysLabel->geometry().bottom() + 1, twips(4500), folderKeysHeight));
    m_folderKeysLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_folderKeysLabel->setWordWrap(true);
    m_folderKeysLabel->setFont(fittedFont(sansFont(8.25), m_folderKeysLabel->text(), m_folderKeysLabel->size(), true));

    m_addressEdit->setFocus();
    connect(m_okButton, &QPushButton::clicked, this, &QWidget::close);
    // Esc closes the window as the dialogs' Esc does; Enter still does nothing here.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}
