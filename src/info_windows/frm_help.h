#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

/// The Help window: where to send questions. Modeless and without an owner, so it outlives the main window.
class frmHelp : public QWidget {
    Q_OBJECT
public:
    explicit frmHelp(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;

private slots:
    void Command1_Click();
};
