#include "main_window/main_window.h"

#include "filesystem/drives.h"
#include "filesystem/folder_listing.h"
#include "filesystem/paths.h"
#include "filesystem/posix_io.h"
#include "main_window/accessibility.h"
#include "main_window/anchored_layout.h"
#include "main_window/browsing.h"
#include "main_window/drive_list.h"
#include "main_window/file_dates.h"
#include "main_window/file_list.h"
#include "main_window/filmstrip.h"
#include "main_window/folder_list.h"
#include "main_window/keyboard_layout.h"
#include "main_window/pane_splitter.h"
#include "main_window/picture_view.h"
#include "main_window/picture_words.h"
#include "main_window/sorting_view.h"
#include "main_window/status_bar.h"
#include "main_window/target_key_delegate.h"
#include "main_window/target_keys.h"
#include "main_window/targets_words.h"
#include "pictures/picture_formats.h"
#include "platform/fitted_text.h"
#include "platform/geometry.h"
#include "platform/message_box.h"
#include "platform/option_buttons.h"
#include "platform/program.h"
#include "platform/solid_buttons.h"
#include "registry/program_state.h"
#include "registry/settings.h"
#include "registry/targets_file.h"
#include "resources/icons.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>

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
    setFittedText(label, text);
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

MainWindow::MainWindow(ProgramState& state, const QString& programFolder, const StartPlace& start, QWidget* parent)
    : QMainWindow(parent), m_state(state), m_programFolder(programFolder), m_start(start) {
    setObjectName(QStringLiteral("mainWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Minimise, maximise and close; the window can be resized, and what it gains goes to the preview and the
    // lists.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Pictosort"));
    setWindowIcon(programIcon());
    setFont(sansFont(8.25));
    setBackground(this, WindowGrey);
    useProgramAccessibility();

    buildControls();
    buildMenus();
    linkTargetList();
    connectIntents();

    // The directory list and the file list start on the same folder, read once for both (to the end of this
    // constructor, so no later listing takes this read).
    const SharedFolderReads startListing;
    if (m_start.folder.isEmpty() || m_folderList->setPath(m_start.folder) != FolderOpen::Ok)
        m_folderList->setPath(currentFolder());
    m_driveList->setDrive(driveOf(m_folderList->path()));

    connect(m_driveList, &DriveList::changed, this, &MainWindow::openSelectedDrive);
    connect(m_folderList, &FolderList::pathChanged, this, &MainWindow::listOpenedFolder);
    connect(m_patternEdit, &QLineEdit::textChanged, this, &MainWindow::applyPattern);
    connect(m_saveTargetsAction, &QAction::triggered, this, &MainWindow::saveTargetsOrWarn);
    connect(m_refreshAction, &QAction::triggered, this, &MainWindow::refresh);
    connect(m_exitAction, &QAction::triggered, this, &MainWindow::exitProgram);

    const int menuHeight = menuBar()->sizeHint().height();
    resize(twips(6885), menuHeight + twips(4590));
    move(twipsPoint(3570, 3615));
    m_windows.setAnchor(this, twipsPoint(3570, 3615));
    restoreSettings();
    placeOnScreen();

    // Target keys are seen before the focused control handles them (the file list would take a letter for
    // its first-letter search); the filter keeps to this window's own controls.
    qApp->installEventFilter(this);

    startUp();
    // The file list starts on the directory list's folder and follows it from here on. It is pointed there
    // only now: start-up sets its pattern twice, and each setting re-reads whatever folder it lists, which
    // in a folder of 100,000 pictures would be two whole listings for nothing.
    m_fileList->setPath(m_folderList->path());
    // Selected now, before the commands are attached: the preview finds it selected and decodes it in the
    // background while the window paints.
    selectStartPicture();
}

void MainWindow::selectStartPicture() {
    const QString name = m_start.picture;
    if (name.isEmpty() || selectFileNamed(name))
        return;
    showLastAction(tr("%1 is not listed by the pattern %2").arg(name, m_fileList->pattern()));
}

void MainWindow::restoreSettings() {
    Settings* settings = m_state.settings;
    if (!settings)
        return;
    m_patternEdit->setText(settings->pattern(m_patternEdit->text()));
    const bool copy = settings->transferOption(TransferOption::Move) == TransferOption::Copy;
    (copy ? m_copyOption : m_moveOption)->setChecked(true);
    m_enlargeSmallAction->setChecked(settings->viewToggle(ViewToggle::EnlargeSmallPictures));
    m_companionsAction->setChecked(settings->viewToggle(ViewToggle::CompanionsTogether));
    m_filmstripAction->setChecked(settings->viewToggle(ViewToggle::Filmstrip));
    m_subfoldersAction->setChecked(settings->viewToggle(ViewToggle::IncludeSubfolders));
    const SameNameChoice sameName = settings->sameNameChoice();
    (sameName == SameNameChoice::KeepBoth ? m_sameNameKeepBothAction
     : sameName == SameNameChoice::Ask    ? m_sameNameAskAction
                                          : m_sameNameReplaceAction)
        ->setChecked(true);
    (settings->viewToggle(ViewToggle::OrderByDateTaken) ? m_orderByDateAction : m_orderByNameAction)->setChecked(true);
    const Settings::WindowPlacement placement = settings->windowPlacement();
    if (placement.normal.isValid()) {
        setGeometry(placement.normal);
        m_windowedGeometry = placement.normal;
        if (placement.maximized)
            setWindowState(windowState() | Qt::WindowMaximized);
    } else if (const QByteArray saved = settings->windowGeometry(); !saved.isEmpty()) {
        // As earlier versions kept it. A normal geometry as large as the screen is one a full-screen view left,
        // not the user's: the window keeps its first size then.
        const QRect first = geometry();
        restoreGeometry(saved);
        const QRect normal = normalGeometry();
        if (QScreen* shown = screen(); shown && normal.size() == shown->geometry().size()) {
            setWindowState(windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized));
            setGeometry(first);
        }
        m_windowedGeometry = normalGeometry();
    }
    m_columnSplitter->setProportions(settings->splitterSizes(WindowSplitter::Columns));
    m_listSplitter->setProportions(settings->splitterSizes(WindowSplitter::Lists));
}

bool MainWindow::rememberSettings() {
    Settings* settings = m_state.settings;
    if (!settings)
        return true;
    // The window as the user left it, not the full-screen view it may be showing.
    setSortingFullScreen(false);
    settings->setLastFolder(m_folderList->path());
    settings->setPattern(m_patternEdit->text());
    settings->setTransferOption(m_copyOption->isChecked() ? TransferOption::Copy : TransferOption::Move);
    settings->setViewToggle(ViewToggle::EnlargeSmallPictures, m_enlargeSmallAction->isChecked());
    settings->setViewToggle(ViewToggle::CompanionsTogether, m_companionsAction->isChecked());
    settings->setViewToggle(ViewToggle::Filmstrip, m_filmstripAction->isChecked());
    settings->setViewToggle(ViewToggle::IncludeSubfolders, m_subfoldersAction->isChecked());
    settings->setSameNameChoice(sameNameChoice());
    settings->setViewToggle(ViewToggle::OrderByDateTaken, m_orderByDateAction->isChecked());
    settings->setWindowPlacement({m_windowedGeometry.isValid() ? m_windowedGeometry : normalGeometry(),
                                  windowState().testFlag(Qt::WindowMaximized)});
    settings->setSplitterSizes(WindowSplitter::Columns, m_columnSplitter->proportions());
    settings->setSplitterSizes(WindowSplitter::Lists, m_listSplitter->proportions());
    return settings->sync();
}

void MainWindow::rememberSettingsOrWarn() {
    // Said once: what this session set will not come back at the next start, and nothing else is lost.
    if (rememberSettings() || m_settingsFailureSaid)
        return;
    m_settingsFailureSaid = true;
    const int error = m_state.settings->syncErrorCode();
    messageBox(
        (error != 0
             ? tr("Could not save the settings to %1: %2")
                   .arg(QDir::toNativeSeparators(m_state.settings->filePath()), errorText(error))
             : tr("Could not save the settings to %1").arg(QDir::toNativeSeparators(m_state.settings->filePath()))),
        MessageIcon::Warning, MessageButtons::Ok, this);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Filings still running or waiting end first, as the user chooses; the window stays until they have.
    if (m_mayQuit && !m_mayQuit()) {
        m_heldQuit = HeldQuit::Close;
        event->ignore();
        return;
    }
    // Targets added or changed since they were loaded or saved would be lost without a word.
    if (m_state.targets.isModified()) {
        const MessageAnswer answer =
            messageBox(tr("Save the targets?"), MessageIcon::Warning, MessageButtons::YesNoCancel, this);
        if (answer == MessageAnswer::Cancel || (answer == MessageAnswer::Yes && !saveTargetsOrWarn())) {
            event->ignore();
            return;
        }
    }
    rememberSettingsOrWarn();
    QMainWindow::closeEvent(event);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls() {
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    setCentralWidget(m_pages);
    auto* client = new QWidget(m_pages);
    m_client = client;
    client->setObjectName(QStringLiteral("client"));
    m_pages->addWidget(client);
    m_sortingView = new SortingView(m_pages);
    m_pages->addWidget(m_sortingView);

    m_driveFolderHeading = heading(client, "driveFolderHeading", tr("Drive/Directory"), twipsRect(135, 90, 1860, 285));

    m_driveList = place(new DriveList(client), "driveList", twipsRect(45, 315, 2055, 315));
    m_driveList->setToolTip(tr("Drive List"));
    setFieldColours(m_driveList, Qt::white);
    m_driveList->setAccessibleName(tr("Drive"));
    // On Linux a screen reader names a drop-down list by its label (AT-SPI's labelled-by).
    m_driveFolderHeading->setBuddy(m_driveList);

    m_folderList = place(new FolderList(client), "folderList", twipsRect(45, 720, 2055, 1440));
    m_folderList->setToolTip(tr("Directory List"));
    setFieldColours(m_folderList, Qt::white, palette().color(QPalette::ButtonText));
    m_folderList->setAccessibleName(tr("Folders"));
    m_folderList->setAccessibleDescription(
        tr("Right or Ctrl+Down opens the highlighted folder, Left or Backspace its parent."));

    m_fileList = place(new FileList(client), "fileList", twipsRect(30, 2205, 2085, 1650));
    m_fileList->setToolTip(tr("File List"));
    setFieldColours(m_fileList, Qt::white);
    m_fileList->setAccessibleName(tr("Files"));

    m_patternEdit = place(new QLineEdit(client), "patternEdit", twipsRect(45, 3915, 2070, 330));
    m_patternEdit->setToolTip(tr("File List Criteria"));
    m_patternEdit->setMaxLength(32767);
    setFieldColours(m_patternEdit, Qt::white);
    m_patternEdit->setAccessibleName(tr("File pattern"));
    m_patternEdit->setAccessibleDescription(tr("Which files the file list shows, such as *.jpg; patterns are "
                                               "separated by semicolons."));

    m_previewHeading = heading(client, "previewHeading", tr("Image Preview"), twipsRect(2295, 90, 2940, 285));

    m_previewBackground = place(new QFrame(client), "previewBackground", twipsRect(2190, 315, 3090, 3045));
    setBackground(m_previewBackground, Qt::white);
    markDecoration(m_previewBackground);

    // Drawn over m_previewBackground's white, so the white shows wherever no picture is.
    m_preview = place(new PictureView(client), "preview", twipsRect(2160, 315, 3120, 3075));
    m_preview->setToolTip(tr("Image Preview"));
    m_preview->setAccessibleName(tr("No picture"));

    m_transferGroup =
        place(new QGroupBox(tr("Transfer Method"), client), "transferGroup", twipsRect(2205, 3465, 1455, 780));
    setBackground(m_transferGroup, WindowGrey);
    m_copyOption = place(new QRadioButton(tr("&Copy"), m_transferGroup), "copyOption", twipsRect(180, 225, 1005, 195));
    m_copyOption->setToolTip(tr("If Selected, Files Will Be Copied To The Target Directory "));
    m_moveOption = place(new QRadioButton(tr("&Move"), m_transferGroup), "moveOption", twipsRect(180, 495, 1005, 195));
    m_moveOption->setToolTip(tr("If Selected, Files Will Be Moved To The Target Directory"));
    m_moveOption->setChecked(true);
    makeOneTabStop({m_copyOption, m_moveOption});

    m_deleteFileButton =
        place(new QPushButton(tr("&Delete File"), client), "deleteFileButton", twipsRect(3825, 3690, 1320, 375));
    m_deleteFileButton->setFont(sansFont(9.75, true));
    m_deleteFileButton->setToolTip(tr("Deletes The Selected File"));
    setBackground(m_deleteFileButton, QColor(0xFF, 0x00, 0x00));
    useSolidFace(m_deleteFileButton);

    m_targetsHeading = heading(client, "targetsHeading", tr("Targets"), twipsRect(5580, 90, 1005, 285));

    m_targetList = place(new QListView(client), "targetList", twipsRect(5340, 315, 1500, 2790));
    m_targetList->setToolTip(tr("Target List"));
    m_targetList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_targetList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_targetList->setUniformItemSizes(true);
    m_targetList->viewport()->setCursor(targetCursor());
    m_targetList->setItemDelegate(new TargetKeyDelegate(m_targetList));
    // The badges show what the user's keyboard layout prints on each target's key, and follow it.
    KeyboardLayoutWatch::instance()->follow();
    connect(KeyboardLayoutWatch::instance(), &KeyboardLayoutWatch::changed, this, [this] {
        m_targetList->doItemsLayout();
        m_targetList->viewport()->update();
        m_sortingView->update();
    });
    setFieldColours(m_targetList, Qt::white, Qt::black);
    m_targetList->setAccessibleName(tr("Targets"));
    m_targetList->setAccessibleDescription(tr("A target's key, or Space or Enter here, files the selected picture "
                                              "into it."));

    m_addTargetButton =
        place(new QPushButton(tr("&Add Target"), client), "addTargetButton", twipsRect(5355, 3240, 1455, 285));
    m_addTargetButton->setDefault(true);
    m_editTargetButton =
        place(new QPushButton(tr("Ed&it Target"), client), "editTargetButton", twipsRect(5355, 3600, 1455, 285));
    m_removeTargetButton =
        place(new QPushButton(tr("&Remove Target"), client), "removeTargetButton", twipsRect(5355, 3960, 1455, 285));
    for (QPushButton* b : {m_addTargetButton, m_editTargetButton, m_removeTargetButton}) {
        setBackground(b, WindowGrey);
        useSolidFace(b);
    }
    // A translation longer than the layout's first size is cut short there, whole in the tool tip.
    for (QAbstractButton* b :
         std::initializer_list<QAbstractButton*>{m_copyOption, m_moveOption, m_deleteFileButton, m_addTargetButton,
                                                 m_editTargetButton, m_removeTargetButton})
        setFittedText(b, b->text());

    m_topLine = line(client, "topLine", 0, 0, 8520, QColor(0x80, 0x80, 0x80));
    m_bottomLine = line(client, "bottomLine", 0, 4320, 8325, Qt::white);
    markDecoration(m_topLine);
    markDecoration(m_bottomLine);

    m_statusBar = new StatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    m_statusBar->setSizeGripEnabled(false);
    m_statusBar->setFixedHeight(twips(240));
    m_statusLabel = new StatusText;
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_statusLabel->setAccessibleDescription(tr("How many files were filed"));
    m_statusBar->addToRow(m_statusLabel, 1);
    m_lastActionLabel = new StatusText;
    m_lastActionLabel->setObjectName(QStringLiteral("lastActionLabel"));
    m_lastActionLabel->setAccessibleDescription(tr("What was done last"));
    m_statusBar->addToRow(m_lastActionLabel);
    // Hidden while no picture is shown; the longer of its two forms always fits.
    m_dateTakenLabel = new StatusText;
    m_dateTakenLabel->setObjectName(QStringLiteral("dateTakenLabel"));
    m_dateTakenLabel->setAccessibleDescription(tr("When the shown picture was taken"));
    int dateWidth = 0;
    for (const QString& form : dateTakenTextForms())
        dateWidth = std::max(dateWidth, m_dateTakenLabel->fontMetrics().horizontalAdvance(form));
    m_dateTakenLabel->setMinimumWidth(dateWidth + 8);
    m_dateTakenLabel->hide();
    m_statusBar->addToRow(m_dateTakenLabel);
    // Hidden while the picture is fitted, the program's usual view; the largest zoom's words always fit.
    m_zoomLabel = new StatusText;
    m_zoomLabel->setObjectName(QStringLiteral("zoomLabel"));
    m_zoomLabel->setAccessibleDescription(tr("The zoom"));
    m_zoomLabel->setMinimumWidth(
        m_zoomLabel->fontMetrics().horizontalAdvance(tr("Zoom %1").arg(QStringLiteral("400 %"))) + 8);
    m_zoomLabel->hide();
    m_statusBar->addToRow(m_zoomLabel);
    // Hidden unless comparing: the two names shown, left to right.
    m_pairLabel = new StatusText;
    m_pairLabel->setObjectName(QStringLiteral("pairLabel"));
    m_pairLabel->setAccessibleDescription(tr("The pictures shown side by side"));
    m_pairLabel->hide();
    m_statusBar->addToRow(m_pairLabel);
    setStatusBar(m_statusBar);

    // The window's columns are a splitter's panes, and the folder and file lists another's, so the user can give
    // the names or the preview more room; the controls follow the panes. The handles lie in the gaps the first
    // size leaves between the controls, and the panes are never smaller than there, so at that size nothing
    // moves. What the window gains goes to the lists and the preview, the target list keeping its width; the
    // folder and file lists share the height, and what stands below them moves down with the bottom.
    const int listsRight = twips(2115), previewLeft = twips(2160), previewRight = twips(5280);
    const int handle = qMax(2, previewLeft - listsRight);
    const int clientWidth = twips(6885), clientHeight = twips(4350);
    const int targetsLeft = previewRight + handle;
    m_columnSplitter =
        new PaneSplitter(Qt::Horizontal, {listsRight, previewRight - previewLeft, clientWidth - targetsLeft},
                         {true, true, false}, handle, client);
    m_columnSplitter->setObjectName(QStringLiteral("columnSplitter"));
    m_columnSplitter->setAccessibleName(tr("Columns"));
    // The picture is what is judged: grown, the lists take two parts of the room and the preview five (about
    // 330 pixels for the names on a screen 1280 wide), the lists only once that is more than their first width.
    m_columnSplitter->setProportions({listsRight, listsRight * 5 / 2, clientWidth - targetsLeft});
    const int foldersBottom = twips(2160), filesTop = foldersBottom + handle, filesBottom = twips(3855);
    m_listSplitter =
        new PaneSplitter(Qt::Vertical, {foldersBottom, filesBottom - filesTop}, {true, true}, handle, client);
    m_listSplitter->setObjectName(QStringLiteral("listSplitter"));
    m_listSplitter->setAccessibleName(tr("Folder and file lists"));
    // Under the controls, which are drawn over the panes; the handles show between them.
    m_listSplitter->lower();
    m_columnSplitter->lower();
    const QWidget* lists = m_columnSplitter->pane(0);
    const QWidget* pictures = m_columnSplitter->pane(1);
    const QWidget* targets = m_columnSplitter->pane(2);
    const QWidget* folders = m_listSplitter->pane(0);
    const QWidget* files = m_listSplitter->pane(1);

    using Share = AnchoredLayout::Share;
    using Follow = AnchoredLayout::Follow;
    auto* layout = new AnchoredLayout(client, QSize(clientWidth, clientHeight));
    // The splitters first: the controls after them find the panes where they have just been put.
    layout->addAnchored(m_columnSplitter, QRect(0, 0, clientWidth, clientHeight), {0, 0, 1, 1});
    layout->addPane(m_columnSplitter->pane(0), QRect(0, 0, listsRight, clientHeight));
    layout->addPane(m_columnSplitter->pane(1), QRect(previewLeft, 0, previewRight - previewLeft, clientHeight));
    layout->addPane(m_columnSplitter->pane(2), QRect(targetsLeft, 0, clientWidth - targetsLeft, clientHeight));
    layout->addAnchored(m_listSplitter, QRect(0, 0, listsRight, filesBottom), {0, 0, 0, 1}, {lists}, {});
    layout->addPane(m_listSplitter->pane(0), QRect(0, 0, listsRight, foldersBottom));
    layout->addPane(m_listSplitter->pane(1), QRect(0, filesTop, listsRight, filesBottom - filesTop));
    const Follow keepsWidth{pictures, false};
    const std::initializer_list<std::tuple<QWidget*, Share, Follow, Follow>> places{
        {m_driveFolderHeading, {}, {lists}, {}},
        {m_driveList, {}, {lists}, {}},
        {m_folderList, {}, {lists}, {folders}},
        {m_fileList, {}, {lists}, {files}},
        {m_patternEdit, {0, 1, 0, 0}, {lists}, {}},
        {m_previewHeading, {}, {pictures}, {}},
        {m_previewBackground, {0, 0, 0, 1}, {pictures}, {}},
        {m_preview, {0, 0, 0, 1}, {pictures}, {}},
        {m_transferGroup, {0, 1, 0, 0}, keepsWidth, {}},
        {m_deleteFileButton, {0, 1, 0, 0}, keepsWidth, {}},
        {m_targetsHeading, {}, {targets}, {}},
        {m_targetList, {0, 0, 0, 1}, {targets}, {}},
        {m_addTargetButton, {0, 1, 0, 0}, {targets}, {}},
        {m_editTargetButton, {0, 1, 0, 0}, {targets}, {}},
        {m_removeTargetButton, {0, 1, 0, 0}, {targets}, {}},
        {m_topLine, {0, 0, 1, 0}, {}, {}},
        {m_bottomLine, {0, 1, 1, 0}, {}, {}},
    };
    for (const auto& [widget, share, column, row] : places)
        layout->addAnchored(widget, widget->geometry(), share, column, row);

    // A picture is decoded again for a new size only once the size has settled, not at every step of a drag.
    m_resizeSettled = new QTimer(this);
    m_resizeSettled->setSingleShot(true);
    m_resizeSettled->setInterval(150);
    connect(m_resizeSettled, &QTimer::timeout, this, &MainWindow::previewResized);
    connect(m_preview, &PictureView::resized, m_resizeSettled, qOverload<>(&QTimer::start));
    connect(m_sortingView, &SortingView::resized, m_resizeSettled, qOverload<>(&QTimer::start));

    for (ZoomGestures* gestures : {m_preview->gestures(), m_sortingView->gestures()}) {
        connect(gestures, &ZoomGestures::toggleRequested, this, [this](QPointF position) { toggleZoom(position); });
        connect(gestures, &ZoomGestures::panRequested, this,
                [this](QPointF delta) { setZoom(shownZoomGeometry().panned(delta)); });
        connect(gestures, &ZoomGestures::stepRequested, this,
                [this](int direction) { setZoom(shownZoomGeometry().stepped(direction)); });
    }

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
    m_fileMenu = menuBar()->addMenu(tr("&File"));
    m_fileMenu->setObjectName(QStringLiteral("fileMenu"));
    m_saveTargetsAction = menuItem(m_fileMenu, "saveTargetsAction", tr("Sa&ve Targets"), Qt::Key_F1);
    m_deleteFileAction = menuItem(m_fileMenu, "deleteFileAction", tr("Delete Selected &File"), Qt::Key_Delete);
    m_refreshAction = menuItem(m_fileMenu, "refreshAction", tr("&Refresh"), Qt::Key_F2);
    m_exitAction = menuItem(m_fileMenu, "exitAction", tr("&Exit"));

    m_editMenu = menuBar()->addMenu(tr("&Edit"));
    m_editMenu->setObjectName(QStringLiteral("editMenu"));
    m_undoAction = menuItem(m_editMenu, "undoAction", tr("&Undo"), QKeySequence::Undo);
    m_redoAction = menuItem(m_editMenu, "redoAction", tr("&Redo"));
    m_redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    m_undoAction->setEnabled(false);
    m_redoAction->setEnabled(false);
    m_skipStepAction = menuItem(m_editMenu, "skipStepAction", tr("&Skip This Step"));
    m_skipStepAction->setEnabled(false);
    m_editMenu->addSeparator();
    m_cancelWaitingAction = menuItem(m_editMenu, "cancelWaitingAction", tr("&Cancel Waiting Filings"));
    m_cancelWaitingAction->setEnabled(false);
    connect(m_editMenu, &QMenu::aboutToShow, this, &MainWindow::historyShown);

    m_targetsMenu = menuBar()->addMenu(tr("&Targets"));
    m_targetsMenu->setObjectName(QStringLiteral("targetsMenu"));
    m_addTargetAction =
        menuItem(m_targetsMenu, "addTargetAction", tr("&Add Target"), QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    m_newTargetFromFolderAction =
        menuItem(m_targetsMenu, "newTargetFromFolderAction", tr("New Target from &Folder\u2026"));
    m_editTargetAction = menuItem(m_targetsMenu, "editTargetAction", tr("&Edit"), Qt::Key_F3);
    m_removeTargetAction =
        menuItem(m_targetsMenu, "removeTargetAction", tr("&Delete Target"), QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    m_targetsMenu->addSeparator();
    QMenu* sameName = m_targetsMenu->addMenu(tr("When a &Same-Name File Exists"));
    sameName->setObjectName(QStringLiteral("sameNameMenu"));
    auto* sameNameGroup = new QActionGroup(this);
    for (auto [action, name, caption] :
         {std::tuple{&m_sameNameReplaceAction, "sameNameReplaceAction", QT_TR_NOOP("&Replace")},
          std::tuple{&m_sameNameKeepBothAction, "sameNameKeepBothAction", QT_TR_NOOP("&Keep Both")},
          std::tuple{&m_sameNameAskAction, "sameNameAskAction", QT_TR_NOOP("&Ask")}}) {
        *action = menuItem(sameName, name, tr(caption));
        (*action)->setCheckable(true);
        sameNameGroup->addAction(*action);
        connect(*action, &QAction::triggered, this, &MainWindow::sameNameChoiceChanged);
    }
    m_sameNameReplaceAction->setChecked(true);

    m_viewMenu = menuBar()->addMenu(tr("&View"));
    m_viewMenu->setObjectName(QStringLiteral("viewMenu"));
    m_sortFullScreenAction = menuItem(m_viewMenu, "sortFullScreenAction", tr("Sort &Full Screen"), Qt::Key_F11);
    m_sortFullScreenAction->setCheckable(true);
    m_enlargeSmallAction = menuItem(m_viewMenu, "enlargeSmallAction", tr("&Enlarge Small Pictures"));
    m_enlargeSmallAction->setCheckable(true);
    m_companionsAction = menuItem(m_viewMenu, "companionsAction", tr("File &Companion Files Together"));
    m_companionsAction->setCheckable(true);
    m_companionsAction->setChecked(true);
    m_actualSizeAction = menuItem(m_viewMenu, "actualSizeAction", tr("&Actual Size"), Qt::Key_Z);
    m_actualSizeAction->setCheckable(true);
    connect(m_actualSizeAction, &QAction::toggled, this, [this](bool on) {
        if (on == m_zoom.isFitted())
            toggleZoom(std::nullopt);
    });
    m_compareAction = menuItem(m_viewMenu, "compareAction", tr("&Compare With Next"), Qt::Key_C);
    m_compareAction->setCheckable(true);
    connect(m_compareAction, &QAction::toggled, this, &MainWindow::setComparing);
    m_holdAction = menuItem(m_viewMenu, "holdAction", tr("&Hold This Picture"), Qt::Key_H);
    m_holdAction->setCheckable(true);
    connect(m_holdAction, &QAction::toggled, this, &MainWindow::setHolding);
    m_fileList->setGroupCaptures(true);
    connect(m_companionsAction, &QAction::toggled, m_fileList, &FileList::setGroupCaptures);
    m_subfoldersAction = menuItem(m_viewMenu, "subfoldersAction", tr("&Include Subfolders"));
    m_subfoldersAction->setCheckable(true);
    connect(m_subfoldersAction, &QAction::toggled, m_fileList, &FileList::setIncludeSubfolders);
    connect(m_fileList, &FileList::subfolderNote, this, [this](const QString& text) {
        if (!text.isEmpty())
            showLastAction(text);
    });
    m_orderByNameAction = menuItem(m_viewMenu, "orderByNameAction", tr("Order by &Name"));
    m_orderByDateAction = menuItem(m_viewMenu, "orderByDateAction", tr("Order by Date &Taken"));
    auto* order = new QActionGroup(this);
    for (QAction* action : {m_orderByNameAction, m_orderByDateAction}) {
        action->setCheckable(true);
        order->addAction(action);
    }
    m_orderByNameAction->setChecked(true);
    connect(m_orderByDateAction, &QAction::toggled, m_fileList, &FileList::setOrderByDateTaken);
    connect(m_sortFullScreenAction, &QAction::toggled, this, &MainWindow::setSortingFullScreen);
    connect(m_enlargeSmallAction, &QAction::toggled, m_preview, &PictureView::setEnlargeSmall);
    m_filmstripAction = menuItem(m_viewMenu, "filmstripAction", tr("Film&strip"));
    m_filmstripAction->setCheckable(true);
    m_sortingView->filmstrip()->setFileList(m_fileList);
    connect(m_filmstripAction, &QAction::toggled, m_sortingView, &SortingView::setFilmstripShown);
    // A click on a picture of the strip selects its entry as a click in the file list does.
    connect(m_sortingView->filmstrip(), &Filmstrip::entryClicked, m_fileList, &FileList::setCurrentRow);
    connect(m_sortingView->filmstrip(), &Filmstrip::entryAddedToSelection, m_fileList, &FileList::addToSelection);

    // The menu bar is hidden in the sorting view; the window's own copy of each item keeps its key working
    // there.
    addActions({m_saveTargetsAction, m_deleteFileAction, m_refreshAction, m_undoAction, m_redoAction, m_addTargetAction,
                m_editTargetAction, m_removeTargetAction, m_sortFullScreenAction, m_actualSizeAction, m_compareAction,
                m_holdAction});

    m_helpMenu = menuBar()->addMenu(tr("&Help"));
    m_helpMenu->setObjectName(QStringLiteral("helpMenu"));
    m_helpAction = menuItem(m_helpMenu, "helpAction", tr("Hel&p"));

    m_aboutMenu = menuBar()->addMenu(tr("A&bout"));
    m_aboutMenu->setObjectName(QStringLiteral("aboutMenu"));
    m_aboutAction = menuItem(m_aboutMenu, "aboutAction", tr("About &Pictosort"));
}

void MainWindow::linkTargetList() {
    // The target table is the one source of the names and the highlighted position; the view mirrors it.
    TargetTable& targets = m_state.targets;
    targets.setKeyLabels(targetKeyLabel);
    m_targetList->setModel(&targets);
    // The table follows the highlight, not the focused row: tabbing into the list puts the focus on an entry
    // without highlighting it, and Ctrl+click or Ctrl+Space take the highlight off one, so Edit and Remove
    // never act on a target that is not highlighted.
    connect(m_targetList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, &targets] {
        const QModelIndexList rows = m_targetList->selectionModel()->selectedRows();
        targets.select(rows.isEmpty() ? -1 : rows.first().row());
    });
    m_targetList->installEventFilter(this);
    for (auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&targets, changed, this, &MainWindow::updateSortingView);
    connect(&targets, &QAbstractItemModel::dataChanged, this, &MainWindow::updateSortingView);
    connect(&targets, &QAbstractItemModel::modelReset, this, &MainWindow::updateSortingView);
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
    // The full-screen view's targets answer a double-click as the target list does: highlighted, then filed into.
    connect(m_sortingView, &SortingView::targetDoubleClicked, this, [this](int row) { activateTarget(row, false); });
    connect(m_fileList, &FileList::fileSelected, this, &MainWindow::updateSortingView);
    // After the preview has shown the selected picture: the one beside it follows.
    connect(m_fileList, &FileList::fileSelected, this, &MainWindow::followPair);
    connect(m_fileList->model(), &QAbstractItemModel::modelReset, this, &MainWindow::followPair);
    for (auto changed : {&QAbstractItemModel::rowsRemoved, &QAbstractItemModel::rowsInserted})
        connect(m_fileList->model(), changed, this, &MainWindow::followPair);
    connect(m_fileList, &FileList::selectedFileLeft, this, &MainWindow::showNoPicture);
    connect(m_fileList, &FileList::selectedFileListedAgain, this, &MainWindow::selectedFileListedAgain);
    // The same selection in a list read again or put in another order: the entry beside it and its place in
    // the list may be others now.
    connect(m_fileList, &FileList::selectedFileListedAgain, this, &MainWindow::updateSortingView);
    connect(m_fileList, &FileList::selectedFileListedAgain, this, &MainWindow::followPair);
    // The date the shown picture was taken, read in the background; a date of another picture than the one
    // selected by then is not shown.
    for (auto selected : {&FileList::fileSelected, &FileList::selectedFileListedAgain})
        connect(m_fileList, selected, this, [this] {
            // The preview may have shown the picture already (decoded ahead): only its name is set here.
            m_previewName = displayName(currentFileName());
            showDateTaken(QString());
            if (m_fileList->currentRow() >= 0)
                m_fileList->dates()->readOne(joinPath(m_fileList->path(), m_fileList->fileName()));
        });
    connect(m_fileList->dates(), &FileDates::dateRead, this, [this](const QString& path, const DateTaken& date) {
        if (m_fileList->currentRow() >= 0 && path == joinPath(m_fileList->path(), m_fileList->fileName()))
            showDateTaken(dateTakenText(date));
    });
    // The selection may stay while other entries come and go: the sorting view's place in the list follows.
    connect(m_fileList->model(), &QAbstractItemModel::modelReset, this, &MainWindow::updateSortingView);
    connect(m_fileList->model(), &QAbstractItemModel::rowsInserted, this, &MainWindow::updateSortingView);
    connect(m_deleteFileButton, &QPushButton::clicked, this, &MainWindow::deleteRequested);
    connect(m_deleteFileAction, &QAction::triggered, this, &MainWindow::deleteRequested);
    connect(m_addTargetButton, &QPushButton::clicked, this, &MainWindow::addTargetRequested);
    connect(m_addTargetAction, &QAction::triggered, this, &MainWindow::addTargetRequested);
    connect(m_newTargetFromFolderAction, &QAction::triggered, this, &MainWindow::newTargetFromFolderRequested);
    connect(m_editTargetButton, &QPushButton::clicked, this, &MainWindow::editTargetRequested);
    connect(m_editTargetAction, &QAction::triggered, this, &MainWindow::editTargetRequested);
    connect(m_removeTargetButton, &QPushButton::clicked, this, [this] { emit removeTargetRequested(true); });
    connect(m_removeTargetAction, &QAction::triggered, this, [this] { emit removeTargetRequested(false); });
    connect(m_undoAction, &QAction::triggered, this, &MainWindow::undoRequested);
    connect(m_redoAction, &QAction::triggered, this, &MainWindow::redoRequested);
    connect(m_skipStepAction, &QAction::triggered, this, &MainWindow::skipStepRequested);
    connect(m_cancelWaitingAction, &QAction::triggered, this, &MainWindow::cancelWaitingRequested);
    connect(m_helpAction, &QAction::triggered, this, &MainWindow::helpRequested);
    connect(m_aboutAction, &QAction::triggered, this, &MainWindow::aboutRequested);
}

TransferMode MainWindow::transferMode() const {
    return m_copyOption->isChecked() != m_otherTransfer ? TransferMode::Copy : TransferMode::Move;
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

QList<int> MainWindow::selectedFileRows() const {
    return m_fileList->selectedRows();
}

QString MainWindow::fileName(int row) const {
    return m_fileList->fileName(row);
}

QString MainWindow::currentFileName() const {
    return m_fileList->fileName();
}

QSize MainWindow::previewSize() const {
    return isSortingFullScreen() ? m_sortingView->pictureSize() : m_preview->pictureSize();
}

SameNameChoice MainWindow::sameNameChoice() const {
    if (m_sameNameKeepBothAction->isChecked())
        return SameNameChoice::KeepBoth;
    return m_sameNameAskAction->isChecked() ? SameNameChoice::Ask : SameNameChoice::Replace;
}

bool MainWindow::companionsTogether() const {
    return m_companionsAction->isChecked();
}

QStringList MainWindow::fileCompanions(int row) const {
    return companionsTogether() ? m_fileList->companions(row) : QStringList();
}

bool MainWindow::isSortingFullScreen() const {
    return m_pages->currentWidget() == m_sortingView;
}

bool MainWindow::selectFile(int row) {
    return m_fileList->setCurrentRow(row);
}

void MainWindow::reloadFiles() {
    m_fileList->reload();
}

void MainWindow::dropFile(int row) {
    dropFiles({row});
}

void MainWindow::dropFiles(const QList<int>& rows) {
    m_fileList->removeEntries(rows);
    if (m_fileList->count() == 0)
        showNoPicture();
    updateSortingView();
}

int MainWindow::fileRow(const QString& name) const {
    for (int row = 0; row < m_fileList->count(); ++row)
        if (m_fileList->fileName(row) == name)
            return row;
    return -1;
}

void MainWindow::showWaiting(int count) {
    m_cancelWaitingAction->setEnabled(count > 0);
}

void MainWindow::setQuitCheck(std::function<bool()> mayQuit) {
    m_mayQuit = std::move(mayQuit);
}

void MainWindow::resumeQuit() {
    const HeldQuit held = std::exchange(m_heldQuit, HeldQuit::None);
    if (held == HeldQuit::Exit)
        exitProgram();
    else if (held == HeldQuit::Close)
        close();
}

bool MainWindow::selectFileNamedInBackground(const QString& name) {
    m_selectingInBackground = true;
    const bool selected = selectFileNamed(name);
    m_selectingInBackground = false;
    return selected;
}

bool MainWindow::selectFileNamed(const QString& name) {
    for (int row = 0; row < m_fileList->count(); ++row)
        if (m_fileList->fileName(row) == name)
            return selectFile(row);
    for (int row = 0; row < m_fileList->count(); ++row)
        if (fileCompanions(row).contains(name))
            return selectFile(row);
    return false;
}

void MainWindow::showHistory(const QString& undoText, bool canUndo, const QString& redoText, bool canRedo) {
    // A file name with "&" would otherwise underline the next letter.
    m_undoAction->setText(QString(undoText).replace(u'&', QStringLiteral("&&")));
    m_undoAction->setEnabled(canUndo);
    m_redoAction->setText(QString(redoText).replace(u'&', QStringLiteral("&&")));
    m_redoAction->setEnabled(canRedo);
}

void MainWindow::showSkipStep(bool canSkip) {
    m_skipStepAction->setEnabled(canSkip);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // The layout may have changed while another window had the keyboard.
        KeyboardLayoutWatch::instance()->refresh();
        emit historyShown();
    }
    if (event->type() == QEvent::KeyboardLayoutChange)
        KeyboardLayoutWatch::instance()->refresh();
}

void MainWindow::setFilmstripDecodeGate(std::function<void()> gate) {
    m_sortingView->filmstrip()->setDecodeGate(std::move(gate));
}

void MainWindow::showPicture(const QImage& picture, QSize fullSize) {
    m_previewProblem.clear();
    m_previewFullSize = picture.isNull() ? QSize() : fullSize;
    describePreview();
    m_preview->setPicture(picture, fullSize);
    m_sortingView->setPicture(picture, fullSize);
}

void MainWindow::showFullPicture(const QImage& full, const QRect& region, QSize fullSize) {
    m_preview->setFullPicture(full, region, fullSize);
    m_sortingView->setFullPicture(full, region, fullSize);
}

QRect MainWindow::fullPictureRegion() const {
    return m_preview->fullRegion();
}

QSize MainWindow::fullPictureSize() const {
    return m_preview->fullSize();
}

bool MainWindow::hasFullPicture() const {
    return !m_preview->fullPicture().isNull();
}

QImage MainWindow::fullPicture() const {
    return m_preview->fullPicture();
}

void MainWindow::setZoom(const PictureZoom& zoom) {
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    m_preview->setZoom(zoom);
    m_sortingView->setZoom(zoom);
    {
        const QSignalBlocker blocker(m_actualSizeAction);
        m_actualSizeAction->setChecked(!zoom.isFitted());
    }
    m_zoomLabel->setFullText(zoom.isFitted() ? QString() : tr("Zoom %1").arg(zoomPercent(zoom.scale)));
    m_zoomLabel->setVisible(!zoom.isFitted());
    // At a zoom the picture is there to be dragged (the full-screen view's cursor marks its targets).
    if (zoom.isFitted())
        m_preview->unsetCursor();
    else
        m_preview->setCursor(Qt::OpenHandCursor);
    emit zoomChanged();
}

ZoomGeometry MainWindow::shownZoomGeometry() const {
    return isSortingFullScreen() ? m_sortingView->zoomGeometry() : m_preview->zoomGeometry();
}

void MainWindow::toggleZoom(std::optional<QPointF> position) {
    QWidget* view = isSortingFullScreen() ? static_cast<QWidget*>(m_sortingView) : m_preview;
    if (!position) {
        const QPoint pointer = view->mapFromGlobal(QCursor::pos());
        if (view->rect().contains(pointer))
            position = pointer;
    }
    // Over the second picture of a pair: the same place of the selected one, which both then show.
    const QRect second = isSortingFullScreen() ? m_sortingView->secondBox() : m_preview->secondBox();
    if (position && second.contains(position->toPoint())) {
        const QRect selected = isSortingFullScreen() ? m_sortingView->selectedBox() : m_preview->selectedBox();
        *position += QPointF(selected.topLeft() - second.topLeft());
    }
    setZoom(shownZoomGeometry().toggled(position));
}

bool MainWindow::handleZoomKey(int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers == Qt::ShiftModifier && !m_zoom.isFitted()) {
        // A tenth of the view a press.
        const QSize step = (isSortingFullScreen() ? m_sortingView->size() : m_preview->size()) / 10;
        QPointF delta;
        switch (key) {
        case Qt::Key_Left:
            delta = QPointF(step.width(), 0);
            break;
        case Qt::Key_Right:
            delta = QPointF(-step.width(), 0);
            break;
        case Qt::Key_Up:
            delta = QPointF(0, step.height());
            break;
        case Qt::Key_Down:
            delta = QPointF(0, -step.height());
            break;
        default:
            return false;
        }
        setZoom(shownZoomGeometry().panned(delta));
        return true;
    }
    // Ctrl+plus is Ctrl+= on many layouts, and Ctrl+Shift+= on a US one.
    if ((modifiers & ~Qt::ShiftModifier) == Qt::ControlModifier) {
        if (key == Qt::Key_Plus || key == Qt::Key_Equal) {
            setZoom(shownZoomGeometry().stepped(1));
            return true;
        }
        if (key == Qt::Key_Minus) {
            setZoom(shownZoomGeometry().stepped(-1));
            return true;
        }
    }
    return false;
}

void MainWindow::setComparing(bool on) {
    if (on == m_comparing)
        return;
    {
        const QSignalBlocker blocker(m_compareAction);
        m_compareAction->setChecked(on);
    }
    m_comparing = on;
    if (!on) {
        m_heldName.clear();
        m_heldFolder.clear();
        const QSignalBlocker blocker(m_holdAction);
        m_holdAction->setChecked(false);
    }
    showPair();
    // The selected picture has half the view now, or all of it again: it is fitted anew.
    emit previewResized();
    emit secondFileChanged();
}

void MainWindow::setHolding(bool on) {
    if (on == !m_heldName.isEmpty())
        return;
    const QSignalBlocker blocker(m_holdAction);
    if (!on) {
        m_holdAction->setChecked(false);
        m_heldName.clear();
        m_heldFolder.clear();
        // The selection stays: it and the entry after it are the pair now.
        showPair();
        emit secondFileChanged();
        return;
    }
    const int row = currentFileRow();
    if (row < 0 || row + 1 >= fileCount()) {
        m_holdAction->setChecked(false);
        showLastAction(row < 0 ? tr("No picture is selected to hold")
                               : tr("No picture follows %1 to compare it with").arg(currentFileName()));
        return;
    }
    m_holdAction->setChecked(true);
    setComparing(true);
    m_heldName = currentFileName();
    m_heldFolder = shownFolder();
    // The held picture goes to the left; the selection, and every key, to the one beside it.
    selectFile(row + 1);
}

bool MainWindow::stepPastHeld(int step) {
    const int held = fileRow(m_heldName);
    int row = currentFileRow() + step;
    if (held < 0 || row != held)
        return false;
    row += step;
    if (row >= 0 && row < fileCount())
        selectFile(row);
    return true;
}

void MainWindow::followPair() {
    if (!m_heldName.isEmpty() &&
        (shownFolder() != m_heldFolder || fileRow(m_heldName) < 0 || currentFileName() == m_heldName)) {
        const QSignalBlocker blocker(m_holdAction);
        m_holdAction->setChecked(false);
        m_heldName.clear();
        m_heldFolder.clear();
    }
    if (!m_comparing)
        return;
    showPair();
    emit secondFileChanged();
}

int MainWindow::secondFileRow() const {
    if (!m_comparing)
        return -1;
    if (!m_heldName.isEmpty())
        return fileRow(m_heldName);
    const int row = currentFileRow();
    return row >= 0 && row + 1 < fileCount() ? row + 1 : -1;
}

QString MainWindow::pairText() const {
    if (!m_comparing)
        return QString();
    const QString selected = currentFileName();
    const int second = secondFileRow();
    const QString other = second < 0 ? QString() : fileName(second);
    if (!m_heldName.isEmpty())
        return tr("Held %1  |  %2").arg(other, selected);
    return selected + QStringLiteral("  |  ") + other;
}

void MainWindow::showPair() {
    const PairSide side = !m_comparing ? PairSide::None : m_heldName.isEmpty() ? PairSide::Right : PairSide::Left;
    if (m_preview->pairSide() != side) {
        m_preview->setPairSide(side);
        m_sortingView->setPairSide(side);
    }
    m_pairLabel->setFullText(pairText());
    m_pairLabel->setVisible(m_comparing);
    updateSortingView();
}

void MainWindow::showSecondPicture(const QImage& picture, QSize fullSize) {
    m_preview->setSecondPicture(picture, fullSize);
    m_sortingView->setSecondPicture(picture, fullSize);
}

void MainWindow::showSecondFullPicture(const QImage& full) {
    m_preview->setSecondFullPicture(full);
    m_sortingView->setSecondFullPicture(full);
}

void MainWindow::showSecondPictureProblem(const QString& fileName, const QString& why) {
    const QString text = fileName + QStringLiteral("\n\n") + why;
    m_preview->setSecondProblem(text);
    m_sortingView->setSecondProblem(text);
}

bool MainWindow::hasSecondFullPicture() const {
    return !m_preview->secondFullPicture().isNull();
}

void MainWindow::showDateTaken(const QString& text) {
    m_previewDate = text;
    describePreview();
    m_dateTakenLabel->setFullText(text);
    m_dateTakenLabel->setVisible(!text.isEmpty());
}

void MainWindow::showNoPicture() {
    m_previewName.clear();
    m_previewFullSize = QSize();
    m_previewProblem.clear();
    showDateTaken(QString());
    m_preview->setPicture(QImage());
    m_sortingView->setPicture(QImage());
    updateSortingView();
    emit previewEmptied();
}

void MainWindow::showPictureProblem(const QString& fileName, const QString& why) {
    const QString text = fileName + QStringLiteral("\n\n") + why;
    m_previewName = fileName;
    m_previewProblem = why;
    describePreview();
    m_preview->setProblem(text);
    m_sortingView->setProblem(text);
}

void MainWindow::describePreview() {
    // What a screen reader says of the preview: the file it stands for, then its size and when it was taken, or
    // why it cannot be shown. It follows the selection at once, before the picture is decoded.
    m_preview->setAccessibleName(m_previewName.isEmpty() ? tr("No picture") : m_previewName);
    QString description;
    if (!m_previewProblem.isEmpty())
        description = m_previewProblem;
    else if (m_previewFullSize.isValid() && !m_previewDate.isEmpty())
        description =
            tr("%1 × %2 pixels, %3").arg(m_previewFullSize.width()).arg(m_previewFullSize.height()).arg(m_previewDate);
    else if (m_previewFullSize.isValid())
        description = tr("%1 × %2 pixels").arg(m_previewFullSize.width()).arg(m_previewFullSize.height());
    else
        description = m_previewDate;
    m_preview->setAccessibleDescription(description);
}

void MainWindow::showFiled(int count) {
    setStatusText(tr("Files Moved/Copied %1").arg(count));
}

void MainWindow::showLastAction(const QString& text) {
    m_lastActionLabel->setFullText(text);
    updateSortingView();
}

QString MainWindow::lastAction() const {
    return m_lastActionLabel->fullText();
}

QString MainWindow::statusText() const {
    return m_statusLabel->fullText();
}

void MainWindow::setStatusText(const QString& text) {
    m_statusLabel->setFullText(text);
}

void MainWindow::startUp() {
    m_fileList->setPattern(m_patternEdit->text());
    m_patternEdit->setText(m_fileList->pattern());
    // The pattern is longer than its box: its start, where the first extensions are, is what shows.
    m_patternEdit->setCursorPosition(0);
    m_state.programFolder = m_programFolder;
    showFiled(0);
    TargetsLocation& location = m_state.targetsLocation;
    if (location.path.isEmpty())
        location.path = location.loadPath = targetsFilePath(m_state.programFolder);
    const TargetsLoadResult loaded = loadTargets(m_state.targets, location.loadPath);
    // Said once: a file that could not be read is kept as it is, and a field the format cannot hold is named.
    const QString said = targetsLoadMessage(loaded, location.loadPath);
    if (!said.isEmpty())
        messageBox(said, MessageIcon::Warning, MessageButtons::Ok, this);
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
    const TargetsLocation& location = m_state.targetsLocation;
    TargetsSaveResult result = saveTargets(m_state.targets, location);
    // A file that could not be read at start-up is replaced only when the user says so.
    if (result.keptUnreadFile &&
        messageBox(tr("The targets file %1 could not be read at start-up. Replace it with the targets shown now?")
                       .arg(QDir::toNativeSeparators(location.path)),
                   MessageIcon::Warning, MessageButtons::YesNo, this) == MessageAnswer::Yes)
        result = saveTargets(m_state.targets, location, TargetsOverwrite::ReplaceUnreadFile);
    if (!result.ok)
        messageBox(targetsSaveFailureMessage(location.path, result), MessageIcon::Warning, MessageButtons::Ok, this);
    else
        showLastAction(
            tr("Targets saved to %1").arg(QDir::toNativeSeparators(QFileInfo(location.path).absoluteFilePath())));
    return result.ok;
}

void MainWindow::refresh() {
    m_targetList->viewport()->update();
    m_preview->update();
    m_folderList->reload();
    // The selected file stays selected and in view; one that has gone meanwhile gives way to its neighbour.
    m_fileList->refresh();
    m_driveList->reload();
}

void MainWindow::exitProgram() {
    if (m_mayQuit && !m_mayQuit()) {
        m_heldQuit = HeldQuit::Exit;
        return;
    }
    // After a failed save the user decides: the program stays open unless the targets may be left unsaved,
    // so they are never lost without a word, and the program can always be left.
    if (saveTargetsOrWarn() || messageBox(tr("End Pictosort without saving the targets?"), MessageIcon::Warning,
                                          MessageButtons::YesNo, this) == MessageAnswer::Yes) {
        rememberSettingsOrWarn();
        endProgram();
    }
}

void MainWindow::endWithoutSaving() {
    rememberSettings();
    endProgram();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // A target key is never a menu item's shortcut: on a layout where the key in a target's place types Z it
    // files, as that place does on every layout, rather than toggling Actual Size. With Ctrl it is the other way
    // round: a Ctrl shortcut the user knows keeps its meaning (ctrlKeyIsTaken()).
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() && watched != m_patternEdit &&
        static_cast<QWidget*>(watched)->window() == this && isTargetKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        // A key press travels up from the control it was sent to, to the window, and each step passes here;
        // the pattern box types every key it is given, and whatever it leaves goes on up.
        if (watched != m_patternEdit && handleKey(static_cast<QKeyEvent*>(event)))
            return true;
    }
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

bool MainWindow::ctrlKeyIsTaken(const QKeyEvent& event) const {
    if (!(event.modifiers() & Qt::ControlModifier))
        return false;
    // The menus' shortcuts (Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z), also while their item is unavailable: Ctrl+Z with
    // nothing to undo must not file a picture.
    const QKeySequence pressed(event.keyCombination());
    for (const QAction* action : findChildren<QAction*>())
        for (const QKeySequence& shortcut : action->shortcuts())
            if (shortcut.matches(pressed) == QKeySequence::ExactMatch)
                return true;
    // The zoom's Ctrl+plus and Ctrl+minus, and Select All in the file list.
    const int key = event.key();
    const bool zoom = (event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::ControlModifier &&
                      (key == Qt::Key_Plus || key == Qt::Key_Equal || key == Qt::Key_Minus);
    return zoom || event.matches(QKeySequence::SelectAll);
}

bool MainWindow::isTargetKey(const QKeyEvent& event) const {
    return targetKeyFor(event).row >= 0 && !ctrlKeyIsTaken(event);
}

bool MainWindow::handleKey(QKeyEvent* event) {
    // The pattern box types every key it is given.
    if (focusWidget() == m_patternEdit)
        return false;
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;

    // Esc drops the filings that wait behind a slow one (the busy status line says how many).
    if (key == Qt::Key_Escape && modifiers == Qt::NoModifier && m_cancelWaitingAction->isEnabled()) {
        emit cancelWaitingRequested();
        return true;
    }

    if (isTargetKey(*event)) {
        // Where the layout shown is a guess, the key's text corrects it before its badge decides Copy or Move.
        KeyboardLayoutWatch::instance()->learn(targetKeyFor(*event).row, *event);
        const TargetKey target = targetKeyFor(*event);
        // A held key would file one picture after another: only a fresh press files.
        if (event->isAutoRepeat())
            return true;
        if (target.row >= m_state.targets.count()) {
            showLastAction(tr("No target has the key %1").arg(targetKeyLabel(target.row)));
            return true;
        }
        activateTarget(target.row, target.otherTransfer);
        return true;
    }

    if (handleZoomKey(key, modifiers))
        return true;

    // The arrow keys that step the selection: in the file list, and in the full-screen view.
    if (!m_heldName.isEmpty() && modifiers == Qt::NoModifier) {
        const bool inList = focusWidget() == m_fileList && !isSortingFullScreen();
        const bool back = (inList && key == Qt::Key_Up) || (isSortingFullScreen() && key == Qt::Key_Left);
        const bool on = (inList && key == Qt::Key_Down) || (isSortingFullScreen() && key == Qt::Key_Right);
        if ((back || on) && stepPastHeld(back ? -1 : 1))
            return true;
    }

    if (focusWidget() == m_targetList && modifiers == Qt::NoModifier &&
        (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && m_state.targets.selected() >= 0) {
        if (!event->isAutoRepeat())
            emit targetActivated(m_state.targets.selected());
        return true;
    }

    if (!isSortingFullScreen() || modifiers != Qt::NoModifier)
        return false;
    const int current = m_fileList->currentRow();
    switch (key) {
    case Qt::Key_Escape:
        m_sortFullScreenAction->setChecked(false);
        return true;
    case Qt::Key_Left:
        if (current > 0)
            selectFile(current - 1);
        return true;
    case Qt::Key_Right:
        if (current + 1 < fileCount())
            selectFile(current + 1);
        return true;
    case Qt::Key_Home:
        if (fileCount() > 0)
            selectFile(0);
        return true;
    case Qt::Key_End:
        if (fileCount() > 0)
            selectFile(fileCount() - 1);
        return true;
    default:
        return false;
    }
}

void MainWindow::activateTarget(int row, bool otherTransfer) {
    // As a double-click does: the target is highlighted, then filed into.
    m_state.targets.select(row);
    m_otherTransfer = otherTransfer;
    emit targetActivated(row);
    m_otherTransfer = false;
}

void MainWindow::setSortingFullScreen(bool on) {
    if (on == isSortingFullScreen())
        return;
    const QSignalBlocker blocker(m_sortFullScreenAction);
    m_sortFullScreenAction->setChecked(on);
    if (on) {
        // Full screen is a state the window system gives and takes back, on the screen the window is on: the
        // window is never resized to the screen here, which would end that state at once under an X11 window
        // manager and, from a maximised window, break a Wayland compositor's rule for its size.
        m_maximizedBeforeSorting = windowState().testFlag(Qt::WindowMaximized);
        updateSortingView();
        menuBar()->hide();
        m_statusBar->hide();
        m_pages->setCurrentWidget(m_sortingView);
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
        m_sortingView->setFocus();
    } else {
        m_pages->setCurrentWidget(m_client);
        menuBar()->show();
        m_statusBar->show();
        // Back to maximised, or to normal, where the window system gives back the size it had.
        Qt::WindowStates state = windowState() & ~Qt::WindowFullScreen;
        if (m_maximizedBeforeSorting)
            state |= Qt::WindowMaximized;
        setWindowState(state);
        m_fileList->setFocus();
    }
}

void MainWindow::updateSortingView() {
    if (!isSortingFullScreen() && !m_sortFullScreenAction->isChecked())
        return;
    QStringList names;
    for (int row = 0; row < m_state.targets.count(); ++row)
        names << m_state.targets.name(row);
    m_sortingView->setTargets(names);
    m_sortingView->setCaption(m_comparing ? pairText() : currentFileName(), currentFileRow(), fileCount(),
                              lastAction());
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Once shown the platform may know the frame around the window, which must fit on the screen too.
    if (!m_shownOnce) {
        m_shownOnce = true;
        placeOnScreen();
    }
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    noteWindowedGeometry();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    noteWindowedGeometry();
}

void MainWindow::noteWindowedGeometry() {
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized) || isSortingFullScreen())
        return;
    // A window manager may give a maximised window its size before it says it is maximised: a frame that
    // fills the screen's free area is never taken as the size the user gave.
    if (QScreen* shown = screen()) {
        const QSize frame = frameGeometry().size();
        const QSize free = shown->availableGeometry().size();
        if (frame.width() >= free.width() && frame.height() >= free.height())
            return;
    }
    m_windowedGeometry = geometry();
}

void MainWindow::placeOnScreen() {
    // Never off the screen, whatever its size and scale: a window that does not fit is made smaller. The
    // frame counts, title bar and all, wherever the platform knows it. A maximised or full-screen window is
    // the window system's to place.
    QScreen* shown = screen();
    if (!shown || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect frame = frameGeometry();
    const QRect fitted = fitOnScreen(frame, shown->availableGeometry());
    if (fitted.size() != frame.size())
        resize(size() - (frame.size() - fitted.size()));
    if (fitted.topLeft() != frame.topLeft())
        move(fitted.topLeft());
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
