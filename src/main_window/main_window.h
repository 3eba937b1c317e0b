#pragma once

#include "main_window/picture_fit.h"
#include "platform/windows.h"

#include <QMainWindow>
#include <functional>

class DriveList;
class FileList;
class FolderList;
class PaneSplitter;
class PictureView;
struct ProgramState;
class QAction;
class QFrame;
class QGroupBox;
class QImage;
class QLabel;
class StatusText;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimer;
class SortingView;
class StatusBar;

enum class SameNameChoice;

/// What filing does with the picture: the Copy/Move choice on the window.
enum class TransferMode { Copy, Move };

/// Where the main window starts: a folder, and a picture in it to select and show.
struct StartPlace {
    /// The folder the lists open on; empty: the folder the program was started from.
    QString folder;
    /// The name of a file in `folder` to select at start; empty: none.
    QString picture;
};

/// The main window: the file picker, the preview, the target list and the buttons. Its widgets are its own;
/// the commands attached to it (filing, the target dialogs, Help and About; see app/pictosort.cpp) hear what
/// the user asks for through its signals, read what they need through its queries, and show their results
/// through its actions. The window's own commands (start-up, the browsing links, Save Targets, Refresh, Exit)
/// live here.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    /// Creates the window and runs its start-up before it is shown. `state` is the program-wide state and
    /// must outlive the window; `programFolder` is the folder that holds the program.
    MainWindow(ProgramState& state, const QString& programFolder, const StartPlace& start = {},
               QWidget* parent = nullptr);
    ~MainWindow() override;

    ProgramState& state() const { return m_state; }
    /// The windows that exist at most once for this main window: the target dialogs, Help and About.
    WindowSet& windows() { return m_windows; }

    /// The Copy/Move choice.
    TransferMode transferMode() const;
    /// The folder the file list shows.
    QString shownFolder() const;
    /// How many files the file list shows.
    int fileCount() const;
    /// The selected file's row (the one shown, when several are selected), -1 when none.
    int currentFileRow() const;
    /// Every selected row, in the list's order; the current one alone when one is selected.
    QList<int> selectedFileRows() const;
    /// The name of the file in `row`, empty text when there is none.
    QString fileName(int row) const;
    /// The selected file's name, empty text when none.
    QString currentFileName() const;
    /// The size in device pixels that the shown view (the preview, or the full-screen sorting view) fits a
    /// picture into.
    QSize previewSize() const;
    /// Whether the full-screen sorting view is shown instead of the window's controls.
    bool isSortingFullScreen() const;
    /// Targets › When a Same-Name File Exists.
    SameNameChoice sameNameChoice() const;
    /// View › File Companion Files Together: a picture's RAW files and sidecars are filed with it.
    bool companionsTogether() const;
    /// The other files of the capture of the file in `row`, as the file list shows them (they are filed and
    /// deleted with it); empty when it stands alone or companions are not filed together.
    QStringList fileCompanions(int row) const;

    /// Selects the file in `row` exactly as a click does (fileSelected() follows); -1 clears the selection.
    /// False for a row that does not exist, and the selection stays as it was.
    bool selectFile(int row);
    /// Reads the shown folder again; nothing is selected after it.
    void reloadFiles();
    /// Takes the file in `row` out of the file list after it was moved or deleted, without reading the
    /// folder again. When it was the selected one nothing is selected after it; another selected file stays
    /// selected and shown. When it was the last entry the preview is emptied, since what it showed is gone.
    void dropFile(int row);
    /// The same for the files in `rows`, each run of neighbouring rows taken out at once.
    void dropFiles(const QList<int>& rows);
    /// Selects the file of that name as a click does, or the entry of its capture when the file goes with
    /// another (IMG_0001.CR2 with IMG_0001.JPG); false when neither is listed.
    bool selectFileNamed(const QString& name);
    /// The same for a file a command has just put back (Undo): its picture, which nothing decoded ahead, is
    /// decoded in the background and shown when ready, so the window goes on answering meanwhile.
    bool selectFileNamedInBackground(const QString& name);
    /// True while such a selection is being made: the preview decodes the picture in the background.
    bool selectionDecodesInBackground() const { return m_selectingInBackground; }
    /// The row of the file of that name, -1 when it is not listed.
    int fileRow(const QString& name) const;
    /// How many filings wait behind the running one: Edit › Cancel Waiting Filings (and Esc) drop them.
    void showWaiting(int count);
    /// Asked before File › Exit or the close control end the program; false keeps it running (the check
    /// then calls resumeQuit() once the program may end).
    void setQuitCheck(std::function<bool()> mayQuit);
    /// Ends the program as the File › Exit or close that the quit check held back.
    void resumeQuit();
    /// The Edit menu's items: what Undo and Redo would do, and whether they can.
    void showHistory(const QString& undoText, bool canUndo, const QString& redoText, bool canRedo);
    /// Whether Edit › Skip This Step can set aside the step the Undo item names.
    void showSkipStep(bool canSkip);
    /// Shows a picture in the preview, decoded for the shown view; its file gives its full size as `fullSize`
    /// (empty when it does not).
    void showPicture(const QImage& picture, QSize fullSize = {});
    /// Shows the shown picture decoded at full resolution, for the zoom: whole, or the part `region` of a
    /// picture of `fullSize` pixels; a new picture drops it.
    void showFullPicture(const QImage& full, const QRect& region = QRect(), QSize fullSize = QSize());
    /// Whether the shown picture at full resolution is there (whole or a part).
    bool hasFullPicture() const;
    QImage fullPicture() const;
    /// The part of the shown picture fullPicture() is, in the picture's pixels (all of it when it is whole;
    /// empty without one), and the picture's size at full resolution as far as it is known.
    QRect fullPictureRegion() const;
    QSize fullPictureSize() const;
    /// View › Actual Size (Z): fitted, or a scale and a place; kept from one picture to the next.
    PictureZoom zoom() const { return m_zoom; }
    void setZoom(const PictureZoom& zoom);
    /// View › Compare (C): the selected picture beside the next entry, both in half the view at the same zoom; with
    /// View › Hold (H), beside the entry held then, the selection stepping on while it stays.
    bool isComparing() const { return m_comparing; }
    /// The entry H holds, empty when none is.
    QString heldFileName() const { return m_heldName; }
    /// The row of the entry shown beside the selected one (the held one, else the next); -1 when none is.
    int secondFileRow() const;
    /// Shows the picture of secondFileRow() beside the selected one, decoded for its half as the selected one is
    /// (an empty picture: none yet); and the same at full size, for a zoom.
    void showSecondPicture(const QImage& picture, QSize fullSize = {});
    void showSecondFullPicture(const QImage& full);
    bool hasSecondFullPicture() const;
    /// Shows in place of the second picture its file's name and why it cannot be shown.
    void showSecondPictureProblem(const QString& fileName, const QString& why);
    /// What the filmstrip's worker calls before each of its decodes (Filmstrip::setDecodeGate()).
    void setFilmstripDecodeGate(std::function<void()> gate);
    /// Shows in the preview, instead of a picture, the selected file's name and why it cannot be shown.
    void showPictureProblem(const QString& fileName, const QString& why);
    /// Shows in the status bar how many files were filed since start-up.
    void showFiled(int count);
    /// Names what was just done ("IMG_0017.JPG moved to Cats"), beside the count and in the sorting view.
    void showLastAction(const QString& text);
    QString lastAction() const;
    /// Shows the full-screen sorting view, or the window as it was before it.
    void setSortingFullScreen(bool on);

    /// The status bar's single text.
    QString statusText() const;
    void setStatusText(const QString& text);

    /// Writes the targets file; on failure warns with the file and the OS's reason. True when saved.
    bool saveTargetsOrWarn();
    /// Ends the program as Exit does once the targets are saved, without saving them and without a question:
    /// the settings are remembered and every window goes (a termination signal).
    void endWithoutSaving();

signals:
    /// A file became selected: by a click, a key, or selectFile(); also when the file list, read again, puts
    /// the selection on another file because the selected one has gone.
    void fileSelected();
    /// The shown file left the file list and no entry is left to show: the preview is empty.
    void previewEmptied();
    /// The file list was read again (by its watch on the folder or by Refresh) and kept the selected file:
    /// what is under its name may be another file now.
    void selectedFileListedAgain();
    /// File the selected file into target `row`: a double-click on the highlighted target (or on a target in
    /// the full-screen view), Space or Enter in the target list, or the target's key. During the signal transferMode()
    /// answers for this one filing (Shift with a key chooses the other of Copy and Move).
    void targetActivated(int row);
    /// Delete File, by the button or the menu.
    void deleteRequested();
    /// Add Target, by the button or the menu.
    void addTargetRequested();
    /// Targets › New Target from Folder: a target made from a folder chosen (or made) first.
    void newTargetFromFolderRequested();
    /// Edit Target, by the button or the menu.
    void editTargetRequested();
    /// Remove Target. The button (`selectNeighbour`) highlights the target before the removed one afterwards;
    /// the menu's Delete Target only removes.
    void removeTargetRequested(bool selectNeighbour);
    /// The user chose another item of Targets › When a Same-Name File Exists.
    void sameNameChoiceChanged();
    /// Edit › Undo and Edit › Redo, by the menu or their keys.
    void undoRequested();
    void redoRequested();
    /// Edit › Skip This Step: the step the Undo item names is to be set aside.
    void skipStepRequested();
    /// Edit › Cancel Waiting Filings, or Esc while filings wait.
    void cancelWaitingRequested();
    /// The Edit menu is about to open, or the window became active: the history may have changed elsewhere.
    void historyShown();
    void helpRequested();
    void aboutRequested();
    /// The shown view changed its size and has kept it a moment: a picture decoded for the old size may be
    /// decoded again for the new one.
    void previewResized();
    /// The zoom changed (fitted or not, the scale or the place): a picture shown at a scale wants the part of
    /// it the view shows at full resolution.
    void zoomChanged();
    /// The entry shown beside the selected one may be another now (secondFileRow()): compare or hold turned on or
    /// off, the selection moved, or the list changed.
    void secondFileChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void startUp();
    void openSelectedDrive();
    void listOpenedFolder();
    void applyPattern();
    void refresh();
    void exitProgram();

private:
    bool handleKey(QKeyEvent* event);
    /// Whether a Ctrl key press is one the window already gives a meaning: a menu item's shortcut, a zoom key
    /// or Select All. Such a key is no target key, so the target in its place takes Shift for the other of
    /// Copy and Move.
    bool ctrlKeyIsTaken(const QKeyEvent& event) const;
    bool isTargetKey(const QKeyEvent& event) const;
    /// The zoom keys: Z is the Actual Size item's; Shift+arrows pan; Ctrl+plus and Ctrl+minus step.
    /// The status bar's date taken of the shown picture; hidden when empty.
    void showDateTaken(const QString& text);
    bool handleZoomKey(int key, Qt::KeyboardModifiers modifiers);
    ZoomGeometry shownZoomGeometry() const;
    /// Between fitted and 100 % around the picture's point under `position` in the shown view, or under the
    /// pointer when none is given.
    void toggleZoom(std::optional<QPointF> position);
    void setComparing(bool on);
    void setHolding(bool on);
    /// After the selection moved or the list changed: the hold ends when the held entry has left the list or is
    /// selected itself, and the pair shown follows.
    void followPair();
    /// The views' halves and the status line's words for the pair.
    void showPair();
    /// "IMG_1.JPG | IMG_2.JPG", left to right, the held one marked; empty when not comparing.
    QString pairText() const;
    /// In a hold, an arrow key's step that would select the held entry passes over it.
    bool stepPastHeld(int step);
    void selectStartPicture();
    void restoreSettings();
    /// Writes the settings; false when they could not be saved.
    bool rememberSettings();
    /// rememberSettings(), and when they could not be saved, says so (once).
    void rememberSettingsOrWarn();
    void activateTarget(int row, bool otherTransfer);
    void showNoPicture();
    /// The preview's accessible name and description, from what it shows.
    void describePreview();
    void updateSortingView();
    void placeOnScreen();
    /// Takes the window's geometry as its windowed one when it is in no state of the window system's.
    void noteWindowedGeometry();
    void buildControls();
    void buildMenus();
    void linkTargetList();
    void connectIntents();

    ProgramState& m_state;
    QString m_programFolder;
    StartPlace m_start;
    WindowSet m_windows;

    QLabel* m_driveFolderHeading = nullptr;
    DriveList* m_driveList = nullptr;
    FolderList* m_folderList = nullptr;
    FileList* m_fileList = nullptr;
    QLineEdit* m_patternEdit = nullptr;
    QLabel* m_previewHeading = nullptr;
    QFrame* m_previewBackground = nullptr;
    PictureView* m_preview = nullptr;
    QGroupBox* m_transferGroup = nullptr;
    QRadioButton* m_copyOption = nullptr;
    QRadioButton* m_moveOption = nullptr;
    QPushButton* m_deleteFileButton = nullptr;
    QLabel* m_targetsHeading = nullptr;
    QListView* m_targetList = nullptr;
    QPushButton* m_addTargetButton = nullptr;
    QPushButton* m_editTargetButton = nullptr;
    QPushButton* m_removeTargetButton = nullptr;
    QFrame* m_topLine = nullptr;
    QFrame* m_bottomLine = nullptr;
    StatusBar* m_statusBar = nullptr;
    StatusText* m_statusLabel = nullptr;
    StatusText* m_lastActionLabel = nullptr;
    StatusText* m_zoomLabel = nullptr;
    StatusText* m_pairLabel = nullptr;
    /// When the shown picture was taken.
    StatusText* m_dateTakenLabel = nullptr;
    /// What the preview shows, for a screen reader: the file's name, its full size, its date, or why not.
    QString m_previewName;
    QSize m_previewFullSize;
    QString m_previewDate;
    QString m_previewProblem;
    PictureZoom m_zoom;
    bool m_comparing = false;
    /// The entry held and the folder it is in.
    QString m_heldName;
    QString m_heldFolder;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_client = nullptr;
    PaneSplitter* m_columnSplitter = nullptr;
    PaneSplitter* m_listSplitter = nullptr;
    SortingView* m_sortingView = nullptr;
    QTimer* m_resizeSettled = nullptr;
    bool m_shownOnce = false;
    bool m_selectingInBackground = false;
    /// Set while targetActivated() runs for Shift with a target key.
    bool m_otherTransfer = false;
    /// Settings that could not be saved were said: once a run.
    bool m_settingsFailureSaid = false;
    /// Whether the window was maximised before the sorting view, to give back on leaving it.
    bool m_maximizedBeforeSorting = false;
    /// The window's geometry when it was last neither maximised, full screen nor minimised: what is saved as
    /// its size, so a size the window system gave for a state is never taken as the user's.
    QRect m_windowedGeometry;

    QMenu* m_fileMenu = nullptr;
    QAction* m_saveTargetsAction = nullptr;
    QAction* m_deleteFileAction = nullptr;
    QAction* m_refreshAction = nullptr;
    QAction* m_exitAction = nullptr;
    QMenu* m_editMenu = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    QAction* m_skipStepAction = nullptr;
    QAction* m_cancelWaitingAction = nullptr;
    std::function<bool()> m_mayQuit;
    /// How the user asked to end the program while the quit check held it back.
    enum class HeldQuit { None, Exit, Close } m_heldQuit = HeldQuit::None;
    QMenu* m_targetsMenu = nullptr;
    QAction* m_addTargetAction = nullptr;
    QAction* m_newTargetFromFolderAction = nullptr;
    QAction* m_editTargetAction = nullptr;
    QAction* m_removeTargetAction = nullptr;
    QAction* m_sameNameReplaceAction = nullptr;
    QAction* m_sameNameKeepBothAction = nullptr;
    QAction* m_sameNameAskAction = nullptr;
    QMenu* m_viewMenu = nullptr;
    QAction* m_sortFullScreenAction = nullptr;
    QAction* m_enlargeSmallAction = nullptr;
    QAction* m_companionsAction = nullptr;
    QAction* m_subfoldersAction = nullptr;
    QAction* m_actualSizeAction = nullptr;
    QAction* m_filmstripAction = nullptr;
    QAction* m_compareAction = nullptr;
    QAction* m_holdAction = nullptr;
    QAction* m_orderByNameAction = nullptr;
    QAction* m_orderByDateAction = nullptr;
    QMenu* m_helpMenu = nullptr;
    QAction* m_helpAction = nullptr;
    QMenu* m_aboutMenu = nullptr;
    QAction* m_aboutAction = nullptr;
};
