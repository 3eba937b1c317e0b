#pragma once

#include <QObject>

class MainWindow;

/// Filing the selected file into a target, and deleting it.
class FilingCommands : public QObject {
    Q_OBJECT
public:
    explicit FilingCommands(MainWindow& window);

private slots:
    /// Copies or moves the selected file into target `row`'s folder, as the Copy/Move choice says.
    void fileIntoTarget(int row);
    /// Moves the selected file to the trash.
    void deleteSelectedFile();

private:
    /// The selection-advance rule, shared by filing and deleting: re-reads the file list and selects row
    /// `row` (the selection taken before the operation) again, or the one before it when the last entry was
    /// selected. A selection that no longer exists is skipped.
    void advanceSelection(int row);

    MainWindow& m_window;
    /// Successful copies and moves since start-up, shown in the status bar.
    int m_filed = 0;
};
