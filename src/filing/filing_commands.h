#pragma once

#include <QObject>

class Form1;

/// Filing the selected file into a target, and deleting it.
class FilingCommands : public QObject {
    Q_OBJECT
public:
    explicit FilingCommands(Form1& form);

private slots:
    void List1_DblClick();
    void Command4_Click();
    void mnuFileImageDeleteFile_Click();

private:
    Form1& m_form;
};
