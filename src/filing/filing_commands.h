#pragma once

#include "history/filing_history.h"
#include "main_window/main_window.h"

#include <QFuture>
#include <QObject>
#include <QQueue>
#include <functional>
#include <memory>

/// Filing the selected file into a target, and deleting it.
class FilingCommands : public QObject {
    Q_OBJECT
public:
    explicit FilingCommands(MainWindow& window);
    ~FilingCommands() override;

private slots:
    /// Copies or moves the selected file into target `row`'s folder, as the Copy/Move choice says.
    void fileIntoTarget(int row);
    /// Moves the selected file to the trash.
    void deleteSelectedFile();
    /// Takes back the last filing or delete, or does the last one taken back again.
    void undo();
    void redo();
    /// Puts the history's state into the Edit menu: another instance may have added steps meanwhile.
    void showHistory();

private:
    /// The selection-advance rule, shared by filing and deleting: brings the file list up to date (the file
    /// at `path`, the one filed, taken out when it is gone, else the folder read again) and selects row `row`
    /// (the selection taken before the operation) again, or the one before it when the last entry was
    /// selected. A selection that no longer exists is skipped.
    void advanceSelection(int row, const QString& path);

    void fileIntoTargetAs(int row, TransferMode mode);
    /// Runs a transfer of `bytes` to copy, and gives `finish` its outcome on this thread. A small one runs here
    /// and finishes before this returns; a larger one runs off this thread, and when it has not ended within a
    /// frame the window shows `doing` and its progress, with a busy cursor, and what the user asks meanwhile
    /// waits its turn.
    void runTransfer(std::function<FilingOutcome()> transfer, qint64 bytes, const QString& doing,
                     std::function<void(const FilingOutcome&)> finish);
    /// How many bytes filing these files has to copy: all of a Copy, what a Move takes to another file system.
    static qint64 bytesToCopy(const QList<FileTransfer>& files, bool copying);
    /// Undoes (or redoes) the step the Edit menu named when the user asked, `shown`, or none when that is no
    /// longer the step to take.
    void afterUndoOrRedo(bool undoing, const std::optional<FilingStep>& shown);
    /// The other files of the capture of the file in `row`, when they are filed with it: those the file list
    /// shows with it that are still there.
    QStringList companionsOf(int row) const;
    /// "IMG_0001.JPG and IMG_0001.CR2", "IMG_0001.JPG and 2 files".
    static QString withCompanions(const QString& name, const QStringList& companions);
    /// Why a capture was not filed: which of its files stopped it, with the OS's reason.
    static QString captureFailure(const QString& name, const QStringList& companions, int failedIndex,
                                  const QString& reason, const QString& done, bool rolledBack);

    MainWindow& m_window;
    std::unique_ptr<FilingHistory> m_history;
    QFuture<FilingOutcome> m_transfer;
    bool m_busy = false;
    QQueue<std::function<void()>> m_waiting;
    /// Successful copies and moves since start-up, shown in the status bar.
    int m_filed = 0;
    /// The steps the Undo and Redo items name, as last shown.
    std::optional<FilingStep> m_shownUndo;
    std::optional<FilingStep> m_shownRedo;
};
