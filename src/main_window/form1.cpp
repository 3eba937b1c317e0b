/*
 * Builds the main window at fixed positions and links its controls to one another and to the
 * target table. Changes run one way through the browsing controls: a drive change is handed on
 * with Dir1, a new folder in Dir1 goes to File1, and the text in Text1 becomes File1's pattern.
 * The target table in m_module is shared between List1 and the targets file: the list shows and
 * highlights its entries, while Form_Load fills it and the Save and Exit commands write it out.
 * The constructor has to create the controls before the menus and links, and sets the first folder
 * before it connects the signals.
 */
#include "main_window/form1.h"

#include "main_window/browsing.h"
#include "main_window/dir_list.h"
#include "main_window/drive_list.h"
#include "main_window/file_list.h"
#include "main_window/picture_view.h"
#include "platform/geometry.h"
#include "platform/message_box.h"
#include "platform/program.h"
#include "registry/module1.h"
#include "registry/targets_file.h"
#include "resources/icons.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

namespace {
const QColor FormGrey(0xC0, 0xC0, 0xC0);

// Sets both roles because labels and frames are filled with Window while push buttons take their
// face from Button. Without autoFillBackground a child such as a QLabel paints no background of
// its own and its parent shows through.
void setBackground(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Button, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Item views and line edits draw on Base with Text, not on Window, so they need these roles in
// place of the ones setBackground() sets.
void setFieldColours(QWidget* w, const QColor& base, const QColor& text = Qt::black) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::Text, text);
    w->setPalette(p);
}

// Hands back the pointer with its own type, so a control can be created, placed and stored in its
// member in one expression. The geometry is relative to the widget's parent.
template <class W> W* place(W* w, const char* name, const QRect& geometry) {
    w->setObjectName(QLatin1String(name));
    w->setGeometry(geometry);
    return w;
}

QLabel* heading(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* label = place(new QLabel(text, parent), name, geometry);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(sansFont(8.25, true));
    setBackground(label, FormGrey);
    return label;
}

// A frame without a shape draws no border, so the one-pixel-high background is the line itself.
QFrame* line(QWidget* parent, const char* name, int x1, int y, int x2, const QColor& colour) {
    auto* frame = place(new QFrame(parent), name, QRect(twips(x1), twips(y), twips(x2 - x1), 1));
    setBackground(frame, colour);
    return frame;
}

// The menu owns the action it creates. An empty key sequence, the default, leaves the action
// without a shortcut.
QAction* menuItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {}) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    return action;
}
} // namespace

Form1::Form1(Module1& module, const QString& programFolder, QWidget* parent)
    : QMainWindow(parent), m_module(module), m_programFolder(programFolder) {
    setObjectName(QStringLiteral("Form1"));
    // Closing the window deletes it, so it must be created with new, and a pointer to it must not
    // be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    // A fixed single border: minimise and close, no maximise, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Pictosort"));
    setWindowIcon(programIcon());
    setFont(sansFont(8.25));
    setBackground(this, FormGrey);

    buildControls();
    buildMenus();
    linkTargetList();

    // Done before pathChanged is connected, so that this first folder does not run Dir1_Change and
    // set File1's folder ahead of its pattern.
    Dir1->setPath(currentFolder());

    connect(Drive1, &DriveList::changed, this, &Form1::Drive1_Change);
    connect(Dir1, &DirList::pathChanged, this, &Form1::Dir1_Change);
    connect(Text1, &QLineEdit::textChanged, this, &Form1::Text1_Change);
    connect(mnuFileItemSave, &QAction::triggered, this, &Form1::mnuFileItemSave_Click);
    connect(mnuFileItemRefresh, &QAction::triggered, this, &Form1::mnuFileItemRefresh_Click);
    connect(mnuFileItemExit, &QAction::triggered, this, &Form1::mnuFileItemExit_Click);

    // The menu bar has not been laid out yet, so its height is taken from the size hint.
    const int menuHeight = menuBar()->sizeHint().height();
    // The 4590 is the client area's 4350 plus the status bar's 240, and the width is the client's
    // 6885. A change to either size in buildControls() has to be made here too.
    setFixedSize(twips(6885), menuHeight + twips(4590));
    move(twipsPoint(3570, 3615));

    Form_Load();
    // The file list starts on the directory list's folder and follows it from here on. It is pointed there
    // only now: start-up sets its pattern twice, and each setting re-reads whatever folder it lists, which
    // in a folder of 100,000 pictures would be two whole listings for nothing.
    File1->setPath(Dir1->Path());
}

Form1::~Form1() = default;

// No layout is used: every control keeps the rectangle given here, measured from the client
// widget's corner. Siblings are stacked in the order they are created, the later ones on top.
void Form1::buildControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(twipsSize(6885, 4350));
    setCentralWidget(client);

    Label1 = heading(client, "Label1", QStringLiteral("Drive/Directory"), twipsRect(135, 90, 1860, 285));

    Drive1 = place(new DriveList(client), "Drive1", twipsRect(45, 315, 2055, 315));
    Drive1->setToolTip(QStringLiteral("Drive List"));
    setFieldColours(Drive1, Qt::white);

    Dir1 = place(new DirList(client), "Dir1", twipsRect(45, 720, 2055, 1440));
    Dir1->setToolTip(QStringLiteral("Directory List"));
    setFieldColours(Dir1, Qt::white, palette().color(QPalette::ButtonText));

    File1 = place(new FileList(client), "File1", twipsRect(30, 2205, 2085, 1650));
    File1->setToolTip(QStringLiteral("File List"));
    setFieldColours(File1, Qt::white);

    Text1 = place(new QLineEdit(client), "Text1", twipsRect(45, 3915, 2070, 330));
    Text1->setToolTip(QStringLiteral("File List Criteria"));
    Text1->setMaxLength(32767);
    setFieldColours(Text1, Qt::white);

    Label3 = heading(client, "Label3", QStringLiteral("Image Preview"), twipsRect(2295, 90, 2940, 285));

    Shape1 = place(new QFrame(client), "Shape1", twipsRect(2190, 315, 3090, 3045));
    setBackground(Shape1, Qt::white);

    // Drawn over Shape1's white, so the white shows wherever no picture is.
    Image1 = place(new PictureView(client), "Image1", twipsRect(2160, 315, 3120, 3075));
    Image1->setToolTip(QStringLiteral("Image Preview"));

    Frame1 =
        place(new QGroupBox(QStringLiteral("Transfer Method"), client), "Frame1", twipsRect(2205, 3465, 1455, 780));
    setBackground(Frame1, FormGrey);
    // Both buttons are children of Frame1, so their positions count from its corner. Radio buttons
    // with the same parent exclude each other, so checking one clears the other and Move is in
    // force until the user picks Copy.
    Option1 = place(new QRadioButton(QStringLiteral("Copy"), Frame1), "Option1", twipsRect(180, 225, 1005, 195));
    Option1->setToolTip(QStringLiteral("If Selected, Files Will Be Copied To The Target Directory "));
    Option2 = place(new QRadioButton(QStringLiteral("Move"), Frame1), "Option2", twipsRect(180, 495, 1005, 195));
    Option2->setToolTip(QStringLiteral("If Selected, Files Will Be Moved To The Target Directory"));
    Option2->setChecked(true);

    Command4 =
        place(new QPushButton(QStringLiteral("Delete File"), client), "Command4", twipsRect(3825, 3690, 1320, 375));
    Command4->setFont(sansFont(9.75, true));
    Command4->setToolTip(QStringLiteral("Deletes The Selected File"));
    setBackground(Command4, QColor(0xFF, 0x00, 0x00));

    Label4 = heading(client, "Label4", QStringLiteral("Targets"), twipsRect(5580, 90, 1005, 285));

    List1 = place(new QListView(client), "List1", twipsRect(5340, 315, 1500, 2790));
    List1->setToolTip(QStringLiteral("Target List"));
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view may measure one entry and use its size for all, which holds as long as the entries
    // are drawn alike.
    List1->setUniformItemSizes(true);
    // The viewport is the child that covers the area of the entries, so the cursor is set there
    // and not on the list's frame.
    List1->viewport()->setCursor(targetCursor());
    setFieldColours(List1, Qt::white, Qt::black);

    Command3 =
        place(new QPushButton(QStringLiteral("Add Target"), client), "Command3", twipsRect(5355, 3240, 1455, 285));
    // Outside a QDialog this does not make Enter in another control press the button;
    // keyPressEvent() does that.
    Command3->setDefault(true);
    Command1 =
        place(new QPushButton(QStringLiteral("Edit Target"), client), "Command1", twipsRect(5355, 3600, 1455, 285));
    Command2 =
        place(new QPushButton(QStringLiteral("Remove Target"), client), "Command2", twipsRect(5355, 3960, 1455, 285));
    for (QPushButton* b : {Command3, Command1, Command2})
        setBackground(b, FormGrey);

    // Both lines are longer than the client area is wide (8520 and 8325 against 6885). A child is
    // clipped to its parent, so they simply run to the right edge.
    Line1 = line(client, "Line1", 0, 0, 8520, QColor(0x80, 0x80, 0x80));
    Line2 = line(client, "Line2", 0, 4320, 8325, Qt::white);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(twips(240));
    // The text is kept in a label because what QStatusBar's own showMessage() shows is temporary.
    // The stretch of 1 below gives the label the bar's free width.
    m_statusLabel = new QLabel(StatusBar1);
    m_statusLabel->setObjectName(QStringLiteral("StatusBar1Text"));
    StatusBar1->addWidget(m_statusLabel, 1);
    setStatusBar(StatusBar1);

    // Each call puts its second widget directly after its first, so the pairs have to follow the
    // chain from start to end. To insert a control, split one pair into two at its place.
    QWidget::setTabOrder(Drive1, Dir1);
    QWidget::setTabOrder(Dir1, File1);
    QWidget::setTabOrder(File1, Command1);
    QWidget::setTabOrder(Command1, Command2);
    QWidget::setTabOrder(Command2, Text1);
    QWidget::setTabOrder(Text1, List1);
    QWidget::setTabOrder(List1, Command3);
    QWidget::setTabOrder(Command3, Option1);
    QWidget::setTabOrder(Option1, Option2);
    QWidget::setTabOrder(Option2, Command4);
}

void Form1::buildMenus() {
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileItemSave = menuItem(mnuFile, "mnuFileItemSave", QStringLiteral("Sa&ve Targets"), Qt::Key_F1);
    // While Text1 has the focus, Delete still edits the text: a QLineEdit claims its editing keys
    // before shortcuts are looked up.
    mnuFileImageDeleteFile =
        menuItem(mnuFile, "mnuFileImageDeleteFile", QStringLiteral("Delete Selected &File"), Qt::Key_Delete);
    mnuFileItemRefresh = menuItem(mnuFile, "mnuFileItemRefresh", QStringLiteral("&Refresh"), Qt::Key_F2);
    mnuFileItemExit = menuItem(mnuFile, "mnuFileItemExit", QStringLiteral("&Exit"));

    mnuTargets = menuBar()->addMenu(QStringLiteral("&Targets"));
    mnuTargets->setObjectName(QStringLiteral("mnuTargets"));
    mnuTargetsItemAddTargets = menuItem(mnuTargets, "mnuTargetsItemAddTargets", QStringLiteral("&Add Target"),
                                        QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    mnuTargetItemEdit = menuItem(mnuTargets, "mnuTargetItemEdit", QStringLiteral("&Edit"), Qt::Key_F3);
    mnuTargetsItemDeleteTarget = menuItem(mnuTargets, "mnuTargetsItemDeleteTarget", QStringLiteral("&Delete Target"),
                                          QKeySequence(Qt::SHIFT | Qt::Key_Delete));

    mnuFileHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuFileHelp->setObjectName(QStringLiteral("mnuFileHelp"));
    mnuFileImage = menuItem(mnuFileHelp, "mnuFileImage", QStringLiteral("Hel&p"));

    mnuAbout = menuBar()->addMenu(QStringLiteral("A&bout"));
    mnuAbout->setObjectName(QStringLiteral("mnuAbout"));
    mnuAboutItemAbout = menuItem(mnuAbout, "mnuAboutItemAbout", QStringLiteral("About &Pictosort"));
}

// Two links run in opposite directions: a new highlight in the view is written to the table, and a
// new position in the table is written to the view. It is called before Form_Load, so the view is
// already attached when the targets are loaded.
void Form1::linkTargetList() {
    // The target table is the one source of the names and the highlighted position; the view mirrors it.
    TargetTable& targets = m_module.targets;
    // Has to come before the connections below: setModel() gives the view a new selection model,
    // and a connection made to the earlier one would not hear of later changes.
    List1->setModel(&targets);
    // The table follows the highlight, not the focused row: tabbing into the list puts the focus on an entry
    // without highlighting it, and Ctrl+click or Ctrl+Space take the highlight off one, so Edit and Remove
    // never act on a target that is not highlighted.
    connect(List1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, &targets] {
        // The whole selection is read again instead of the signal's lists of what changed. With
        // single selection there is at most one row, and -1 stands for none.
        const QModelIndexList rows = List1->selectionModel()->selectedRows();
        targets.select(rows.isEmpty() ? -1 : rows.first().row());
    });
    // Key presses reach the list before the window, so the window has to filter them to act first;
    // see eventFilter().
    List1->installEventFilter(this);
    connect(&targets, &TargetTable::selectedChanged, this, [this](int position) {
        QItemSelectionModel* selection = List1->selectionModel();
        const QModelIndex index = m_module.targets.index(position);
        // Tells whether the view already agrees, which ends the round trip between the two links.
        // For position 2, row 2 must be current and something highlighted; for a position without
        // a row, such as -1, the index is invalid and there must be neither a current entry nor a
        // highlight.
        if (selection->currentIndex() == index && (index.isValid() == selection->hasSelection()))
            return;
        // clear() drops the current index along with the highlight. Were only the highlight
        // dropped, the check above would go on finding a difference for an invalid index.
        if (index.isValid())
            selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        else
            selection->clear();
    });
}

QString Form1::statusText() const {
    return m_statusLabel->text();
}

void Form1::setStatusText(const QString& text) {
    m_statusLabel->setText(text);
}

void Form1::Form_Load() {
    // The pattern is read back because the list may hold it in another form than the text it was
    // given. Where the two differ, setText() raises textChanged, and Text1_Change sets the pattern
    // a second time.
    File1->setPattern(Text1->text());
    Text1->setText(File1->Pattern());
    // Must be set before targetsFilePath() is asked below; saveTargetsOrWarn() later builds its
    // path from the same folder, so loading and saving use one file.
    m_module.AppFolder = m_programFolder;
    setStatusText(QStringLiteral("Files Moved/Copied ") + QString::number(0));
    loadTargets(m_module.targets, targetsFilePath(m_module.AppFolder));
}

void Form1::Drive1_Change() {
    openDriveWithRetry(*Drive1, *Dir1, this);
}

void Form1::Dir1_Change() {
    File1->setPath(Dir1->Path());
}

// textChanged comes with each edit, whether typed or made by setText(), so the list follows the
// pattern as it is being typed, without waiting for Enter.
void Form1::Text1_Change() {
    File1->setPattern(Text1->text());
}

// The user is told of a failure here, so a caller needs the result only to decide whether to go
// on: Exit does, while the Save command ignores it.
bool Form1::saveTargetsOrWarn() {
    const QString path = targetsFilePath(m_module.AppFolder);
    const SaveResult result = saveTargets(m_module.targets, path);
    if (!result.ok)
        messageBox(QStringLiteral("Could not save the targets to ") + QDir::toNativeSeparators(path) +
                       QStringLiteral(": ") + result.error,
                   MessageIcon::Warning, MessageButtons::Ok, this);
    return result.ok;
}

void Form1::mnuFileItemSave_Click() {
    saveTargetsOrWarn();
}

void Form1::mnuFileItemRefresh_Click() {
    // update() only schedules a repaint of what is already held. It is called on the viewport
    // because a list view paints its entries there.
    List1->viewport()->update();
    Image1->update();
    Dir1->Refresh();
    File1->Refresh();
    Drive1->Refresh();
}

void Form1::mnuFileItemExit_Click() {
    // A failed save keeps the program open, so the user's targets are not lost with it.
    if (saveTargetsOrWarn())
        endProgram();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    // With the focus on an entry that is not highlighted (just after tabbing in), the first arrow key
    // highlights that entry rather than moving past it.
    if (watched == List1 && event->type() == QEvent::KeyPress) {
        // The cast relies on the event type checked just above.
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool arrow = key->key() == Qt::Key_Down || key->key() == Qt::Key_Up;
        QItemSelectionModel* selection = List1->selectionModel();
        // With the focus on row 0 and nothing highlighted, the first Down highlights row 0 and
        // goes no further. The second Down finds a selection, is passed on, and the list moves to
        // row 1 itself. Arrows held with Shift or Ctrl are left to the list.
        if (arrow && key->modifiers() == Qt::NoModifier && !selection->hasSelection() &&
            selection->currentIndex().isValid()) {
            // This raises selectionChanged, so the table takes over the position just as it does
            // after a click.
            selection->select(selection->currentIndex(), QItemSelectionModel::ClearAndSelect);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::keyPressEvent(QKeyEvent* event) {
    // Enter runs the default button (Add Target) wherever the focus is, unless the focus is on another
    // button, which Enter then presses. Text boxes and lists pass Enter on to here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The cast gives null when nothing has the focus or the focus is on something other than a
        // push button, a radio button included; Command3 is then clicked. click() does nothing on
        // a disabled button, but the key still counts as handled.
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        (focused ? focused : Command3)->click();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}
