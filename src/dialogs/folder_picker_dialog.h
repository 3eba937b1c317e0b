#pragma once

#include <QDialog>
#include <QPersistentModelIndex>

class DriveList;
class FolderList;
class QLabel;
class QPushButton;

/// The folder picker, captioned "Browser": a drive list and a directory list on the process's current folder, OK and
/// Cancel. It picks the folder of a target, for the add flow (the new target's folder) and for Edit Target (its folder
/// box). Modeless; Enter is OK, Esc is Cancel. Its New Folder button (or Ctrl+Shift+N) makes a folder in the opened
/// one, which it then opens, so that OK takes it.
class FolderPickerDialog : public QDialog {
    Q_OBJECT
public:
    /// Which folder OK takes.
    enum class Choice {
        /// The highlighted entry: the opened folder unless the user single-clicked another one.
        HighlightedEntry,
        /// The opened folder, whatever is highlighted.
        OpenedFolder,
    };

    /// `name` is the dialog's objectName, the name it is found by among its main window's windows.
    FolderPickerDialog(const QString& name, Choice choice, QWidget* parent = nullptr);

    /// The target whose folder is being picked, for the one who receives folderChosen(). The index follows
    /// the target when targets before it are removed, and becomes invalid when the target itself is removed.
    void setTarget(const QModelIndex& target) { m_target = target; }
    QPersistentModelIndex target() const { return m_target; }

signals:
    /// OK with a folder the targets file can hold; the dialog closes right after.
    void folderChosen(const QString& folder);

private slots:
    void chooseFolder();
    void openSelectedDrive();
    void askNewFolder();

private:
    Choice m_choice;
    QPersistentModelIndex m_target;
    QLabel* m_heading = nullptr;
    DriveList* m_driveList = nullptr;
    FolderList* m_folderList = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_newFolderButton = nullptr;
};
