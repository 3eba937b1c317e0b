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
    /// The selection-advance rule, shared by filing and deleting: re-reads the file list and selects entry
    /// `idx` (the selection taken before the operation) again, or the one before it when the last entry was
    /// selected. A selection that no longer exists is skipped.
    void advanceSelection(int idx);
    void deleteSelectedFile();

    Form1& m_form;
    /// Successful copies and moves since start-up, shown in the status bar.
    int m_filed = 0;
};
