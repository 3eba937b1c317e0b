#pragma once

#include <QDialog>

class DirList;
class DriveList;
class QLabel;
class QPushButton;

/// The edit flow's Browser: puts the opened folder into the Edit Target dialog's folder box. It does not close
/// with that dialog. Modeless; Enter is OK, Esc is Cancel.
class frmBrowseEdit : public QDialog {
    Q_OBJECT
public:
    frmBrowseEdit();

    QLabel* Label1 = nullptr;
    DriveList* Drive1 = nullptr;
    DirList* Dir1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

private slots:
    void Command1_Click();
    void Command2_Click();
    void Drive1_Change();
};
