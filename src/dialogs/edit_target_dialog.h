#pragma once

#include <QDialog>
#include <QPersistentModelIndex>
#include <QPointer>

class MainWindow;
class QLabel;
class QLineEdit;
class QPushButton;

/// Edit Target: changes the name and the folder of the target selected in the main window. Modeless; Enter
/// is OK, Esc is Cancel.
class EditTargetDialog : public QDialog {
    Q_OBJECT
public:
    explicit EditTargetDialog(MainWindow* window);

    /// Puts a folder into the folder box, as the folder picker's OK does.
    void setFolder(const QString& folder);

private slots:
    void storeTarget();
    void browseForFolder();

private:
    void showSelectedTarget();
    /// For a folder typed or picked here that does not exist: says so, and makes it or keeps it as the user
    /// says. False when the dialog is to stay open (Cancel, or the folder could not be made).
    bool settleMissingFolder(const QString& folder);

    QPointer<MainWindow> m_window;
    /// The target the dialog was opened for, which its folder picker picks for; it follows the target when
    /// targets before it are removed, and is invalid once the target itself (or the main window) is gone.
    QPersistentModelIndex m_target;
    /// The folder box's text when the dialog opened.
    QString m_openedFolder;
    QLabel* m_nameLabel = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QLabel* m_folderLabel = nullptr;
    QLineEdit* m_folderEdit = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_browseButton = nullptr;
};
