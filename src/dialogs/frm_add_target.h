#pragma once

#include <QDialog>
#include <QPointer>

class Form1;
class QLabel;
class QLineEdit;
class QPushButton;

/// Add Target: asks for the new target's name, appends it to the main window's target list, and hands over
/// to the Browser for its folder. Modeless; Enter is OK, Esc does nothing.
class frmAddTarget : public QDialog {
    Q_OBJECT
public:
    explicit frmAddTarget(Form1* form);

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void Command1_Click();
    void Command2_Click();

private:
    QPointer<Form1> m_form;
};
