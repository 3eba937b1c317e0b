#pragma once

#include <QDialog>
#include <QPointer>

class MainWindow;
class QLabel;
class QLineEdit;
class QPushButton;

/// Add Target: asks for the new target's name, appends it to the main window's target list, and hands over
/// to the folder picker for its folder. Modeless; Enter is OK, Esc does nothing.
class AddTargetDialog : public QDialog {
    Q_OBJECT
public:
    explicit AddTargetDialog(MainWindow* window);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void addTarget();

private:
    QPointer<MainWindow> m_window;
    QLabel* m_promptLabel = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
