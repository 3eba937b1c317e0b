#include "main_window/main_window.h"

#include "main_window/browsing.h"
#include "main_window/drive_list.h"
#include "main_window/file_list.h"
#include "main_window/folder_list.h"
#include "main_window/picture_view.h"
#include "platform/geometry.h"
#include "platform/message_box.h"
#include "platform/program.h"
#include "platform/solid_buttons.h"
#include "registry/program_state.h"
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
const QColor WindowGrey(0xC0, 0xC0, 0xC0);

void setBackground(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Button, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void setFieldColours(QWidget* w, const QColor& base, const QColor& text = Qt::black) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::Text, text);
    w->setPalette(p);
}

QLabel* heading(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* label = place(new QLabel(text, parent), name, geometry);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(sansFont(8.25, true));
    setBackground(label, WindowGrey);
    return label;
}

QFrame* line(QWidget* parent, const char* name, int x1, int y, int x2, const QColor& colour) {
    auto* frame = place(new QFrame(parent), name, QRect(twips(x1), twips(y), twips(x2 - x1), 1));
    setBackground(frame, colour);
    return frame;
}

QAction* menuItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {}) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    return action;
}
} // namespace

MainWindow::MainWindow(ProgramState& state, const QString& programFolder, QWidget* parent)
    : QMainWindow(parent), m_state(state), m_programFolder(programFolder) {
    setObjectName(QStringLiteral("mainWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A fixed single border: minimise and close, no maximise, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Pictosort"));
    setWindowIcon(programIcon());
    setFont(sansFont(8.25));
    setBackground(this, WindowGrey);

    buildControls();
    buildMenus();
    linkTargetList();
    connectIntents();

    m_folderList->setPath(currentFolder());

    connect(m_driveList, &DriveList::changed, this, &MainWindow::openSelectedDrive);
    connect(m_folderList, &FolderList::pathChanged, this, &MainWindow::listOpenedFolder);
    connect(m_patternEdit, &QLineEdit::textChanged, this, &MainWindow::applyPattern);
    connect(m_saveTargetsAction, &QAction::triggered, this, &MainWindow::saveTargetsOrWarn);
    connect(m_refreshAction, &QAction::triggered, this, &MainWindow::refresh);
    connect(m_exitAction, &QAction::triggered, this, &MainWindow::exitProgram);

    const int menuHeight = menuBar()->sizeHint().height();
    setFixedSize(twips(6885), menuHeight + twips(4590));
    move(twipsPoint(3570, 3615));

    startUp();
    // The file list starts on the directory list's folder and follows it from here on. It is pointed there
    // only now: start-up sets its pattern twice, and each setting re-reads whatever folder it lists, which
    // in a folder of 100,000 pictures would be two whole listings for nothing.
    m_fileList->setPath(m_folderList->path());
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(twipsSize(6885, 4350));
    setCentralWidget(client);

    m_driveFolderHeading =
        heading(client, "driveFolderHeading", QStringLiteral("Drive/Directory"), twipsRect(135, 90, 1860, 285));

    m_driveList = place(new DriveList(client), "driveList", twipsRect(45, 315, 2055, 315));
    m_driveList->setToolTip(QStringLiteral("Drive List"));
    setFieldColours(m_driveList, Qt::white);

    m_folderList = place(new FolderList(client), "folderList", twipsRect(45, 720, 2055, 1440));
    m_folderList->setToolTip(QStringLiteral("Directory List"));
    setFieldColours(m_folderList, Qt::white, palette().color(QPalette::ButtonText));

    m_fileList = place(new FileList(client), "fileList", twipsRect(30, 2205, 2085, 1650));
    m_fileList->setToolTip(QStringLiteral("File List"));
    setFieldColours(m_fileList, Qt::white);

    m_patternEdit = place(new QLineEdit(client), "patternEdit", twipsRect(45, 3915, 2070, 330));
    m_patternEdit->setToolTip(QStringLiteral("File List Criteria"));
    m_patternEdit->setMaxLength(32767);
    setFieldColours(m_patternEdit, Qt::white);

    m_previewHeading =
        heading(client, "previewHeading", QStringLiteral("Image Preview"), twipsRect(2295, 90, 2940, 285));

    m_previewBackground = place(new QFrame(client), "previewBackground", twipsRect(2190, 315, 3090, 3045));
    setBackground(m_previewBackground, Qt::white);

    // Drawn over m_previewBackground's white, so the white shows wherever no picture is.
    m_preview = place(new PictureView(client), "preview", twipsRect(2160, 315, 3120, 3075));
    m_preview->setToolTip(QStringLiteral("Image Preview"));

    m_transferGroup = place(new QGroupBox(QStringLiteral("Transfer Method"), client), "transferGroup",
                            twipsRect(2205, 3465, 1455, 780));
    setBackground(m_transferGroup, WindowGrey);
    m_copyOption =
        place(new QRadioButton(QStringLiteral("Copy"), m_transferGroup), "copyOption", twipsRect(180, 225, 1005, 195));
    m_copyOption->setToolTip(QStringLiteral("If Selected, Files Will Be Copied To The Target Directory "));
    m_moveOption =
        place(new QRadioButton(QStringLiteral("Move"), m_transferGroup), "moveOption", twipsRect(180, 495, 1005, 195));
    m_moveOption->setToolTip(QStringLiteral("If Selected, Files Will Be Moved To The Target Directory"));
    m_moveOption->setChecked(true);

    m_deleteFileButton = place(new QPushButton(QStringLiteral("Delete File"), client), "deleteFileButton",
                               twipsRect(3825, 3690, 1320, 375));
    m_deleteFileButton->setFont(sansFont(9.75, true));
    m_deleteFileButton->setToolTip(QStringLiteral("Deletes The Selected File"));
    setBackground(m_deleteFileButton, QColor(0xFF, 0x00, 0x00));
    useSolidFace(m_deleteFileButton);

    m_targetsHeading = heading(client, "targetsHeading", QStringLiteral("Targets"), twipsRect(5580, 90, 1005, 285));

    m_targetList = place(new QListView(client), "targetList", twipsRect(5340, 315, 1500, 2790));
    m_targetList->setToolTip(QStringLiteral("Target List"));
    m_targetList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_targetList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_targetList->setUniformItemSizes(true);
    m_targetList->viewport()->setCursor(targetCursor());
    setFieldColours(m_targetList, Qt::white, Qt::black);

    m_addTargetButton = place(new QPushButton(QStringLiteral("Add Target"), client), "addTargetButton",
                              twipsRect(5355, 3240, 1455, 285));
    m_addTargetButton->setDefault(true);
    m_editTargetButton = place(new QPushButton(QStringLiteral("Edit Target"), client), "editTargetButton",
                               twipsRect(5355, 3600, 1455, 285));
    m_removeTargetButton = place(new QPushButton(QStringLiteral("Remove Target"), client), "removeTargetButton",
                                 twipsRect(5355, 3960, 1455, 285));
    for (QPushButton* b : {m_addTargetButton, m_editTargetButton, m_removeTargetButton}) {
        setBackground(b, WindowGrey);
        useSolidFace(b);
    }

    m_topLine = line(client, "topLine", 0, 0, 8520, QColor(0x80, 0x80, 0x80));
    m_bottomLine = line(client, "bottomLine", 0, 4320, 8325, Qt::white);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    m_statusBar->setSizeGripEnabled(false);
    m_statusBar->setFixedHeight(twips(240));
    m_statusLabel = new QLabel(m_statusBar);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_statusBar->addWidget(m_statusLabel, 1);
    setStatusBar(m_statusBar);

    QWidget::setTabOrder(m_driveList, m_folderList);
    QWidget::setTabOrder(m_folderList, m_fileList);
    QWidget::setTabOrder(m_fileList, m_editTargetButton);
    QWidget::setTabOrder(m_editTargetButton, m_removeTargetButton);
    QWidget::setTabOrder(m_removeTargetButton, m_patternEdit);
    QWidget::setTabOrder(m_patternEdit, m_targetList);
    QWidget::setTabOrder(m_targetList, m_addTargetButton);
    QWidget::setTabOrder(m_addTargetButton, m_copyOption);
    QWidget::setTabOrder(m_copyOption, m_moveOption);
    QWidget::setTabOrder(m_moveOption, m_deleteFileButton);
}

void MainWindow::buildMenus() {
    m_fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    m_fileMenu->setObjectName(QStringLiteral("fileMenu"));
    m_saveTargetsAction = menuItem(m_fileMenu, "saveTargetsAction", QStringLiteral("Sa&ve Targets"), Qt::Key_F1);
    m_deleteFileAction =
        menuItem(m_fileMenu, "deleteFileAction", QStringLiteral("Delete Selected &File"), Qt::Key_Delete);
    m_refreshAction = menuItem(m_fileMenu, "refreshAction", QStringLiteral("&Refresh"), Qt::Key_F2);
    m_exitAction = menuItem(m_fileMenu, "exitAction", QStringLiteral("&Exit"));

    m_targetsMenu = menuBar()->addMenu(QStringLiteral("&Targets"));
    m_targetsMenu->setObjectName(QStringLiteral("targetsMenu"));
    m_addTargetAction = menuItem(m_targetsMenu, "addTargetAction", QStringLiteral("&Add Target"),
                                 QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    m_editTargetAction = menuItem(m_targetsMenu, "editTargetAction", QStringLiteral("&Edit"), Qt::Key_F3);
    m_removeTargetAction = menuItem(m_targetsMenu, "removeTargetAction", QStringLiteral("&Delete Target"),
                                    QKeySequence(Qt::SHIFT | Qt::Key_Delete));

    m_helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    m_helpMenu->setObjectName(QStringLiteral("helpMenu"));
    m_helpAction = menuItem(m_helpMenu, "helpAction", QStringLiteral("Hel&p"));

    m_aboutMenu = menuBar()->addMenu(QStringLiteral("A&bout"));
    m_aboutMenu->setObjectName(QStringLiteral("aboutMenu"));
    m_aboutAction = menuItem(m_aboutMenu, "aboutAction", QStringLiteral("About &Pictosort"));
}

void MainWindow::linkTargetList() {
    // The target table is the one source of the names and the highlighted position; the view mirrors it.
    TargetTable& targets = m_state.targets;
    m_targetList->setModel(&targets);
    // The table follows the highlight, not the focused row: tabbing into the list puts the focus on an entry
    // without highlighting it, and Ctrl+click or Ctrl+Space take the highlight off one, so Edit and Remove
    // never act on a target that is not highlighted.
    connect(m_targetList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, &targets] {
        const QModelIndexList rows = m_targetList->selectionModel()->selectedRows();
        targets.select(rows.isEmpty() ? -1 : rows.first().row());
    });
    m_targetList->installEventFilter(this);
    connect(&targets, &TargetTable::selectedChanged, this, [this](int position) {
        QItemSelectionModel* selection = m_targetList->selectionModel();
        const QModelIndex index = m_state.targets.index(position);
        if (selection->currentIndex() == index && (index.isValid() == selection->hasSelection()))
            return;
        if (index.isValid())
            selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        else
            selection->clear();
    });
}

void MainWindow::connectIntents() {
    connect(m_fileList, &FileList::fileSelected, this, &MainWindow::fileSelected);
    connect(m_targetList, &QListView::doubleClicked, this,
            [this] { emit targetActivated(m_state.targets.selected()); });
    connect(m_deleteFileButton, &QPushButton::clicked, this, &MainWindow::deleteRequested);
    connect(m_deleteFileAction, &QAction::triggered, this, &MainWindow::deleteRequested);
    connect(m_addTargetButton, &QPushButton::clicked, this, &MainWindow::addTargetRequested);
    connect(m_addTargetAction, &QAction::triggered, this, &MainWindow::addTargetRequested);
    connect(m_editTargetButton, &QPushButton::clicked, this, &MainWindow::editTargetRequested);
    connect(m_editTargetAction, &QAction::triggered, this, &MainWindow::editTargetRequested);
    connect(m_removeTargetButton, &QPushButton::clicked, this, [this] { emit removeTargetRequested(true); });
    connect(m_removeTargetAction, &QAction::triggered, this, [this] { emit removeTargetRequested(false); });
    connect(m_helpAction, &QAction::triggered, this, &MainWindow::helpRequested);
    connect(m_aboutAction, &QAction::triggered, this, &MainWindow::aboutRequested);
}

TransferMode MainWindow::transferMode() const {
    return m_copyOption->isChecked() ? TransferMode::Copy : TransferMode::Move;
}

QString MainWindow::shownFolder() const {
    return m_fileList->path();
}

int MainWindow::fileCount() const {
    return m_fileList->count();
}

int MainWindow::currentFileRow() const {
    return m_fileList->currentRow();
}

QString MainWindow::fileName(int row) const {
    return m_fileList->fileName(row);
}

QString MainWindow::currentFileName() const {
    return m_fileList->fileName();
}

QSize MainWindow::previewSize() const {
    return m_preview->pictureSize();
}

bool MainWindow::selectFile(int row) {
    return m_fileList->setCurrentRow(row);
}

void MainWindow::reloadFiles() {
    m_fileList->reload();
}

void MainWindow::showPicture(const QImage& picture) {
    m_preview->setPicture(picture);
}

void MainWindow::showFiled(int count) {
    setStatusText(QStringLiteral("Files Moved/Copied ") + QString::number(count));
}

QString MainWindow::statusText() const {
    return m_statusLabel->text();
}

void MainWindow::setStatusText(const QString& text) {
    m_statusLabel->setText(text);
}

void MainWindow::startUp() {
    m_fileList->setPattern(m_patternEdit->text());
    m_patternEdit->setText(m_fileList->pattern());
    m_state.programFolder = m_programFolder;
    showFiled(0);
    loadTargets(m_state.targets, targetsFilePath(m_state.programFolder));
}

void MainWindow::openSelectedDrive() {
    openDriveWithRetry(*m_driveList, *m_folderList, this);
}

void MainWindow::listOpenedFolder() {
    m_fileList->setPath(m_folderList->path());
}

void MainWindow::applyPattern() {
    m_fileList->setPattern(m_patternEdit->text());
}

bool MainWindow::saveTargetsOrWarn() {
    const QString path = targetsFilePath(m_state.programFolder);
    const SaveResult result = saveTargets(m_state.targets, path);
    if (!result.ok)
        messageBox(QStringLiteral("Could not save the targets to ") + QDir::toNativeSeparators(path) +
                       QStringLiteral(": ") + result.error,
                   MessageIcon::Warning, MessageButtons::Ok, this);
    return result.ok;
}

void MainWindow::refresh() {
    m_targetList->viewport()->update();
    m_preview->update();
    m_folderList->reload();
    m_fileList->reload();
    m_driveList->reload();
}

void MainWindow::exitProgram() {
    // A failed save keeps the program open, so the user's targets are not lost with it.
    if (saveTargetsOrWarn())
        endProgram();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // With the focus on an entry that is not highlighted (just after tabbing in), the first arrow key
    // highlights that entry rather than moving past it.
    if (watched == m_targetList && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool arrow = key->key() == Qt::Key_Down || key->key() == Qt::Key_Up;
        QItemSelectionModel* selection = m_targetList->selectionModel();
        if (arrow && key->modifiers() == Qt::NoModifier && !selection->hasSelection() &&
            selection->currentIndex().isValid()) {
            selection->select(selection->currentIndex(), QItemSelectionModel::ClearAndSelect);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Enter runs the default button (Add Target) wherever the focus is, unless the focus is on another
    // button, which Enter then presses. Text boxes and lists pass Enter on to here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        (focused ? focused : m_addTargetButton)->click();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}
