#pragma once

#include <QDialog>
#include <QPointer>

class Form1;
class QLabel;
class QLineEdit;
class QPushButton;

/// Edit Target: changes the name and the folder of the target selected in the main window. Modeless; Enter
/// is OK, Esc does nothing.
class frmEditTarget : public QDialog {
    Q_OBJECT
public:
    explicit frmEditTarget(Form1* form);

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

private:
    QPointer<Form1> m_form;
};
