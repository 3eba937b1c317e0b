#pragma once

#include <QObject>

class Form1;

/// Adding, editing and removing targets from the main window.
class TargetCommands : public QObject {
    Q_OBJECT
public:
    explicit TargetCommands(Form1& form);

private slots:
    void Command3_Click();
    void mnuTargetsItemAddTargets_Click();
    void Command1_Click();
    void mnuTargetItemEdit_Click();
    void Command2_Click();
    void mnuTargetsItemDeleteTarget_Click();

private:
    void addTarget();
    void editTarget();

    Form1& m_form;
};
