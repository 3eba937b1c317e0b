#pragma once

#include <QDialog>
#include <QPersistentModelIndex>
#include <QPointer>

class DirList;
class DriveList;
class Form1;
class QLabel;
class QPushButton;

/// The add flow's Browser: picks the folder of the target that Add Target has just appended. Modeless;
/// Enter is OK, Esc is Cancel.
class frmBrowse : public QDialog {
    Q_OBJECT
public:
    explicit frmBrowse(Form1* form);

    /// The target whose folder OK writes: the name the add flow appended last. The index follows the name
    /// when names before it are removed, and becomes invalid when the name itself is removed.
    void setTarget(const QModelIndex& target);

    QLabel* Label1 = nullptr;
    DriveList* Drive1 = nullptr;
    DirList* Dir1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

private slots:
    void Command1_Click();
    void Command2_Click();
    void Drive1_Change();

private:
    QPointer<Form1> m_form;
    QPersistentModelIndex m_target;
};
