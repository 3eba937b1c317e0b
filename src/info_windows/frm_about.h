#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

/// The About window: the program's name, version, maker and support address. Owned by the main window.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* cmdOK = nullptr;

private slots:
    void cmdOK_Click();
};
