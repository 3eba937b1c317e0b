#pragma once

#include <QMainWindow>

class DirList;
class DriveList;
class FileList;
class PictureView;
struct Module1;
class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QRadioButton;
class QStatusBar;

/// The main window. Its controls and menu items are public: the filing, target and information commands act
/// on them directly, each connecting its own handlers (see app/pictosort.cpp). The handlers of the window's
/// own commands (start-up, the browsing links, Save Targets, Refresh, Exit) live here.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    /// Creates the window and runs its start-up (Form_Load) before it is shown. `module` is the program-wide
    /// state and must outlive the window; `programFolder` is the folder that holds the program.
    Form1(Module1& module, const QString& programFolder, QWidget* parent = nullptr);
    ~Form1() override;

    Module1& module() const { return m_module; }

    /// The status bar's single text.
    QString statusText() const;
    void setStatusText(const QString& text);

    QLabel* Label1 = nullptr;
    DriveList* Drive1 = nullptr;
    DirList* Dir1 = nullptr;
    FileList* File1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label3 = nullptr;
    QFrame* Shape1 = nullptr;
    PictureView* Image1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QPushButton* Command4 = nullptr;
    QLabel* Label4 = nullptr;
    QListView* List1 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QFrame* Line1 = nullptr;
    QFrame* Line2 = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    QMenu* mnuFile = nullptr;
    QAction* mnuFileItemSave = nullptr;
    QAction* mnuFileImageDeleteFile = nullptr;
    QAction* mnuFileItemRefresh = nullptr;
    QAction* mnuFileItemExit = nullptr;
    QMenu* mnuTargets = nullptr;
    QAction* mnuTargetsItemAddTargets = nullptr;
    QAction* mnuTargetItemEdit = nullptr;
    QAction* mnuTargetsItemDeleteTarget = nullptr;
    QMenu* mnuFileHelp = nullptr;
    QAction* mnuFileImage = nullptr;
    QMenu* mnuAbout = nullptr;
    QAction* mnuAboutItemAbout = nullptr;

    /// Writes the targets file; on failure warns with the file and the OS's reason. True when saved.
    bool saveTargetsOrWarn();

private slots:
    void Form_Load();
    void Drive1_Change();
    void Dir1_Change();
    void Text1_Change();
    void mnuFileItemSave_Click();
    void mnuFileItemRefresh_Click();
    void mnuFileItemExit_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void linkTargetList();

    Module1& m_module;
    QString m_programFolder;
    QLabel* m_statusLabel = nullptr;
};
