#pragma once

#include <QDialog>
#include <QPointer>
#include <optional>

class MainWindow;
class QLabel;
class QLineEdit;
class QPushButton;

/// Add Target: asks for the new target's name, appends it to the main window's target list, and hands over
/// to the folder picker for its folder. Modeless; Enter is OK, Esc is Cancel.
///
/// For a folder already chosen (New Target from Folder) it is a row taller: the name box starts with the
/// folder's name, the folder and the key the new target will have are shown, and OK adds the target with that
/// folder in one step, with no picker after it.
class AddTargetDialog : public QDialog {
    Q_OBJECT
public:
    explicit AddTargetDialog(MainWindow* window);
    AddTargetDialog(MainWindow* window, const QString& folder);

    /// The folder the target is to have (the dialog for a folder already chosen); the name box takes its name.
    void setFolder(const QString& folder);

private slots:
    void addTarget();

private:
    void showNextKey();

    QPointer<MainWindow> m_window;
    /// The folder already chosen; unset for the add flow that asks for it after the name.
    std::optional<QString> m_folder;
    QLabel* m_keyLabel = nullptr;
    QLabel* m_folderLabel = nullptr;
    QLabel* m_promptLabel = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
