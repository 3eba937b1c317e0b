#pragma once

#include "filesystem/captures.h"
#include "filing/filing_request.h"

#include <QObject>
#include <QSemaphore>
#include <QString>
#include <memory>

class FilingHistory;
class QTimer;

/// Runs the requests of one window, one at a time in the order they come, on a thread of its own, and owns
/// the history they go through: no file of a request is touched on the window's thread. It talks to the window
/// only through its queued signals and slots.
class FilingWorker : public QObject {
    Q_OBJECT
public:
    /// `historyFolder` is where the journal lives; it is opened by open(), on the worker's thread. `done` is
    /// released after each request's finished(), for a window that waits a moment for it.
    FilingWorker(const QString& historyFolder, QSemaphore& done);
    ~FilingWorker() override;

public slots:
    /// Opens the journal and recovers a step a crash cut short: after the window is shown, so start-up never
    /// waits for another instance.
    void open();
    void run(const FilingRequest& request);
    /// Reads what another instance appended to the journal; historyChanged() follows when anything did.
    void checkHistory();

signals:
    /// The history is open: its steps, what the recovery of steps a crash cut short did, what there is to say
    /// about its journal, and the journal to watch for other instances' steps (empty when it is not kept).
    void opened(const HistoryMenu& menu, const QList<RecoveryOutcome>& recoveries,
                const QList<JournalError>& journalNotes, const QString& journalPath);
    void finished(const FilingRequest& request, const FilingReply& reply);
    void historyChanged(const HistoryMenu& menu);
    /// Steps of another instance that a crash cut short, recovered since the history was opened.
    void recoveredLater(const QList<RecoveryOutcome>& recoveries);
    /// What there is to say about the journal since the history was opened (a write that failed), once.
    void journalNotedLater(const QList<JournalError>& notes);

private:
    HistoryMenu menu();
    void reportRecoveries();
    void reportJournalNotes();
    FilingReply file(const FilingRequest& request);
    FilingReply trash(const FilingRequest& request);
    /// Files the capture's `names` from the request's folder under `filedNames` in its target, as one step.
    /// `shown` is the picture's identity to check.
    FilingOutcome fileUnder(const FilingRequest& request, const QStringList& names, const QStringList& filedNames,
                            ExistingFile existing, const std::optional<FileIdentity>& shown);
    static SameNameClash describeClash(const FilingRequest& request, const QStringList& names, qsizetype taken);
    static QStringList companionsOf(const FilingRequest& request);

    QString m_folder;
    QSemaphore& m_done;
    std::unique_ptr<FilingHistory> m_history;
    /// Looks at the history again while another instance has a step under way (checkHistory()): a kill in it
    /// changes no file a watch sees.
    void watchOthers();
    QTimer* m_othersCheck = nullptr;
};
