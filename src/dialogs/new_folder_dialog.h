#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

/// New Folder: asks the name of a folder to make in the folder a folder picker shows, and makes it. A window of
/// its own over the picker, which it blocks while it is open (the main window stays usable). Enter is OK, Esc is
/// Cancel. A name that cannot be a folder's is refused before anything is tried; a folder the OS does not make is
/// said with the OS's reason; either way the dialog stays open with the name, to be changed.
class NewFolderDialog : public QDialog {
    Q_OBJECT
public:
    /// `parentFolder` is the folder the new one is made in, as the picker shows it; `picker` is the window it
    /// belongs to.
    NewFolderDialog(const QString& parentFolder, QWidget* picker);

    /// Why `name` cannot name a new folder, whatever the OS would say: empty text for a name worth trying.
    static QString refusal(const QString& name);

signals:
    /// The folder was made; its full path.
    void folderMade(const QString& folder);

private slots:
    void createFolder();

private:
    QString m_parentFolder;
    QLabel* m_promptLabel = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
