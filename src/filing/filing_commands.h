#pragma once

#include "filing/filing_request.h"
#include "main_window/main_window.h"
#include "platform/message_box.h"

#include <QObject>
#include <QQueue>
#include <QSemaphore>
#include <QThread>
#include <optional>

class FilingWorker;
class QFileSystemWatcher;
class QTimer;

/// Filing the selected file into a target, deleting it, undo and redo. Each is a request fixed when the user
/// asks (FilingRequest), run by a worker of its own in the order asked, and applied to the window where the
/// user is when it ends.
class FilingCommands : public QObject {
    Q_OBJECT
public:
    explicit FilingCommands(MainWindow& window);
    ~FilingCommands() override;

    /// Requests asked and not ended yet, the running one included.
    int unfinished() const;
    /// Whether the history has been opened on the worker (the Edit menu then names its steps).
    bool historyOpened() const { return m_opened; }

private slots:
    /// Copies or moves the selected file into target `row`'s folder, as the Copy/Move choice says.
    void fileIntoTarget(int row);
    /// Moves the selected file to the trash.
    void deleteSelectedFile();
    /// Takes back the step the Edit menu names, or does the one taken back again.
    void undo();
    void redo();
    /// Sets the step the Undo item names aside (Edit › Skip This Step), so that Undo reaches the one before it.
    void skipStep();
    /// Drops the requests that wait; the running one ends as it would.
    void cancelWaiting();
    /// Another instance may have added steps meanwhile.
    void checkHistory();

private:
    void ask(FilingRequest request);
    void startNext();
    void opened(const HistoryMenu& menu, const QList<RecoveryOutcome>& recoveries,
                const QList<JournalError>& journalNotes, const QString& journalPath);
    void finished(const FilingRequest& request, const FilingReply& reply);
    void applyFiling(const FilingRequest& request, const FilingReply& reply);
    void applyHistory(const FilingRequest& request, const FilingReply& reply);
    void applySkip(const FilingReply& reply);
    /// Shows why an undo was refused, offering to set the step aside; a Skip of it then runs next.
    void offerToSkip(const HistoryResult& refused);
    /// Takes the request's picture out of the list shown, when that is its folder; the selection advances as
    /// described only when it is still on that picture.
    void dropFiled(const FilingRequest& request);
    void showMenu(const HistoryMenu& menu);
    /// The Undo and Redo items, as the history's menu and the requests not ended yet say.
    void showHistoryItems();
    /// The request asked last of those not ended, the running one included; null when all have ended.
    const FilingRequest* newestUnfinished() const;
    /// The step a File or Delete request is to make, as far as the Edit menu names it.
    static FilingStep stepToBe(const FilingRequest& request);
    void showBusy();
    void endBusy();
    /// Whether the window may end now; with requests unfinished, asks (File › Exit, the close control).
    bool mayQuit();
    QString doingText(const FilingRequest& request) const;
    /// The target's folder was not there: offers to make it, and files the picture there when the user says so.
    void offerToMakeFolder(const FilingRequest& request);
    /// A name of the capture was taken in the target (Ask): asks Replace, Keep Both or Skip, unless an answer
    /// stands for the rest of the session, and files the picture again as answered, before what waits.
    void askAboutSameName(const FilingRequest& request, const FilingReply& reply);

    MainWindow& m_window;
    QThread m_thread;
    /// Released by the worker after each request, so a request that ends within a frame is applied at once.
    QSemaphore m_done;
    FilingWorker* m_worker = nullptr;
    QQueue<FilingRequest> m_waiting;
    std::optional<FilingRequest> m_running;
    /// The step the running Undo or Redo acts on, as the Edit menu named it.
    std::optional<FilingStep> m_historyStep;
    /// The File or Delete request that ended last, and the step it made (none when it made none).
    quint64 m_filedNumber = 0;
    std::optional<FilingStep> m_filedStep;
    quint64 m_lastNumber = 0;
    HistoryMenu m_menu;
    QTimer* m_progress = nullptr;
    QFileSystemWatcher* m_journalWatch = nullptr;
    bool m_busy = false;
    bool m_opened = false;
    /// The user asked to end the program when the requests are done.
    bool m_quitWhenDone = false;
    /// Successful copies and moves since start-up, shown in the status bar.
    int m_filed = 0;
    /// The answer to a taken name given for the rest of the session; none until then, and again after a
    /// choice in the menu.
    std::optional<MessageAnswer> m_sameNameAnswer;
};
