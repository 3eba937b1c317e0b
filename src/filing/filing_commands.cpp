#include "filing/filing_commands.h"

#include "filesystem/captures.h"
#include "filesystem/file_op_message.h"
#include "filesystem/file_ops.h"
#include "filesystem/folders.h"
#include "filesystem/paths.h"
#include "filesystem/trash.h"
#include "history/filing_history.h"
#include "main_window/main_window.h"
#include "platform/message_box.h"
#include "platform/program.h"
#include "registry/program_state.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QThread>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <sys/stat.h>

namespace {
/// How long a transfer may take before the window shows that it is busy and goes on answering.
constexpr qint64 FrameMilliseconds = 16;
/// How many bytes a copy must have before it may take longer than that (a slow card writes a few MB/s).
constexpr qint64 LongCopyBytes = 4 * 1024 * 1024;

/// False for a folder that holds a NUL or another control character, which only a hand-edited targets file
/// can give: the OS would end the path at the NUL and file the picture somewhere else entirely, and a folder
/// named with control characters is far more likely a damaged line than the user's choice.
bool isUsableFolder(const QString& folder) {
    for (const QChar c : folder)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

/// A target's folder that is not there (a card not in yet, a name typed for a folder still to be made): said
/// as such, not as the picture's failure, and made when the user asks. True when the folder is there now.
bool offerToMakeFolder(const QString& folder, const QString& target, const QString& name, bool copying,
                       QWidget* parent) {
    const QString shown = QDir::toNativeSeparators(folder);
    const MessageAnswer answer =
        messageBox(QStringLiteral("The folder of the target ") + target + QStringLiteral(" does not exist: ") + shown +
                       (copying ? QStringLiteral("\nCreate it and copy ") : QStringLiteral("\nCreate it and move ")) +
                       name + QStringLiteral(" there?"),
                   MessageIcon::Warning, MessageButtons::CreateFolderCancel, parent);
    if (answer != MessageAnswer::CreateFolder)
        return false;
    const MakeFolderResult made = makeFolders(folder);
    if (!made.ok())
        messageBox(QStringLiteral("The folder ") + shown + QStringLiteral(" could not be created: ") + made.errorText +
                       QStringLiteral(". ") + name +
                       (copying ? QStringLiteral(" was not copied.") : QStringLiteral(" was not moved.")),
                   MessageIcon::Warning, MessageButtons::Ok, parent);
    return made.ok();
}
} // namespace

FilingCommands::FilingCommands(MainWindow& window)
    : QObject(&window), m_window(window),
      m_history(std::make_unique<FilingHistory>(
          window.state().historyFolder.isEmpty() ? FilingHistory::defaultFolder() : window.state().historyFolder)) {
    connect(&m_window, &MainWindow::targetActivated, this, &FilingCommands::fileIntoTarget);
    connect(&m_window, &MainWindow::deleteRequested, this, &FilingCommands::deleteSelectedFile);
    connect(&m_window, &MainWindow::undoRequested, this, &FilingCommands::undo);
    connect(&m_window, &MainWindow::redoRequested, this, &FilingCommands::redo);
    connect(&m_window, &MainWindow::historyShown, this, &FilingCommands::showHistory);
    showHistory();
    // A step a crash cut short was finished or rolled back on opening the journal: said once, after the
    // window is up.
    const QString recovered = m_history->takeRecoveryMessage();
    const QString journalError = m_history->journalError();
    for (const QString& text : {recovered, journalError})
        if (!text.isEmpty())
            m_window.showLastAction(text);
}

FilingCommands::~FilingCommands() {
    // The history belongs to this object: a transfer still running must end before it goes.
    if (m_transfer.isRunning())
        m_transfer.waitForFinished();
}

void FilingCommands::showHistory() {
    // The history is the running transfer's until it ends.
    if (m_busy)
        return;
    m_shownUndo = m_history->undoStep();
    m_shownRedo = m_history->redoStep();
    m_window.showHistory(FilingHistory::undoTextOf(m_shownUndo), m_shownUndo.has_value(),
                         FilingHistory::redoTextOf(m_shownRedo), m_shownRedo.has_value());
}

void FilingCommands::undo() {
    // The step the item names now, when the user pressed it, is the one to undo, even when it waits its turn.
    const std::optional<FilingStep> shown = m_shownUndo;
    if (m_busy) {
        m_waiting.enqueue([this, shown] { afterUndoOrRedo(true, shown); });
        return;
    }
    afterUndoOrRedo(true, shown);
}

void FilingCommands::redo() {
    const std::optional<FilingStep> shown = m_shownRedo;
    if (m_busy) {
        m_waiting.enqueue([this, shown] { afterUndoOrRedo(false, shown); });
        return;
    }
    afterUndoOrRedo(false, shown);
}

void FilingCommands::afterUndoOrRedo(bool undoing, const std::optional<FilingStep>& shown) {
    const QString step = undoing ? FilingHistory::undoTextOf(shown) : FilingHistory::redoTextOf(shown);
    const qint64 expected = shown ? shown->id : 0;
    const HistoryResult result = undoing ? m_history->undo(expected) : m_history->redo(expected);
    if (result.status == HistoryStatus::Nothing) {
        showHistory();
        return;
    }
    if (!result.message.isEmpty())
        messageBox(result.message, result.ok() ? MessageIcon::None : MessageIcon::Warning, MessageButtons::Ok,
                   &m_window);
    if (result.ok())
        m_window.showLastAction((undoing ? QStringLiteral("Undone: ") : QStringLiteral("Redone: ")) +
                                step.section(u' ', 1));
    // The restored picture is listed and selected when its folder is the one shown, so the user sees it again.
    const QString selectedBefore = m_window.currentFileName();
    m_window.reloadFiles();
    const QString folder = result.selectPath.section(u'/', 0, -2);
    const QString name = result.selectPath.section(u'/', -1);
    // A picture the pattern leaves out is back but not listed: the selection stays where it was.
    const bool restoredSelected = !result.selectPath.isEmpty() &&
                                  (folder.isEmpty() ? QStringLiteral("/") : folder) == m_window.shownFolder() &&
                                  m_window.selectFileNamed(name);
    if (!restoredSelected && !selectedBefore.isEmpty())
        m_window.selectFileNamed(selectedBefore);
    showHistory();
}

void FilingCommands::fileIntoTarget(int row) {
    // While a transfer runs, what the user asks next waits its turn, with the Copy/Move choice of its moment.
    if (m_busy) {
        const TransferMode mode = m_window.transferMode();
        m_waiting.enqueue([this, row, mode] { fileIntoTargetAs(row, mode); });
        return;
    }
    fileIntoTargetAs(row, m_window.transferMode());
}

void FilingCommands::fileIntoTargetAs(int row, TransferMode mode) {
    const int fileRow = m_window.currentFileRow();
    if (m_window.fileCount() == 0) {
        messageBox(QStringLiteral("Please Select A File To Place Into This Target"), MessageIcon::Warning,
                   MessageButtons::Ok, &m_window);
        return;
    }
    ProgramState& state = m_window.state();
    if (row < 0 || row >= MaxTargets)
        return;
    // A target without a folder would file into the root folder, and one whose folder the OS cannot take as
    // it stands into some other place; neither has a folder to file into. Nothing has happened yet, so the
    // selection and the preview stay as they are.
    const QString folder = slotText(state.targets.slot(row));
    if (folder.isEmpty() || !isUsableFolder(folder)) {
        messageBox(QStringLiteral("This target has no folder. Choose one with Edit Target."), MessageIcon::Warning,
                   MessageButtons::Ok, &m_window);
        return;
    }

    // With entries but none selected there is no name to file under: nothing is transferred, the status line
    // says why, and the rule still runs, as after any other transfer.
    const QString name = m_window.currentFileName();
    if (fileRow < 0 || name.isEmpty()) {
        m_window.showLastAction(QStringLiteral("No picture is selected."));
        advanceSelection(fileRow, QString());
        return;
    }
    const bool copying = mode == TransferMode::Copy;
    if (folderIsMissing(folder) && !offerToMakeFolder(folder, state.targets.name(row), name, copying, &m_window))
        return;
    const QString destination = joinPath(folder, name);
    // The picture first, then the rest of its capture: all of them arrive, or none.
    QList<FileTransfer> files{{state.sourcePath, destination, state.sourceIdentity}};
    const QStringList companions = companionsOf(fileRow);
    for (const QString& companion : companions)
        files.append({joinPath(m_window.shownFolder(), companion), joinPath(folder, companion)});
    const QString target = state.targets.name(row);
    const QString source = state.sourcePath;
    FilingHistory* history = m_history.get();
    runTransfer(
        [history, files, target, copying] {
            return copying ? history->copy(files, target) : history->move(files, target);
        },
        bytesToCopy(files, copying),
        (copying ? QStringLiteral("Copying ") : QStringLiteral("Moving ")) + name + QStringLiteral(" to ") + target,
        [this, fileRow, name, companions, target, copying, source](const FilingOutcome& outcome) {
            const FileOpResult& result = outcome.fileResult;
            showHistory();
            if (!outcome.ok && outcome.failedIndex > 0) {
                messageBox(
                    captureFailure(name, companions, outcome.failedIndex, result.errorText,
                                   (copying ? QStringLiteral("copied to ") : QStringLiteral("moved to ")) + target,
                                   outcome.rolledBack),
                    MessageIcon::Warning, MessageButtons::Ok, &m_window);
                return;
            }
            if (!result.ok()) {
                // Said, with the OS's reason, and nothing counted or selected anew: the picture stays in view
                // until it is filed, and a failure never passes for a success.
                messageBox(filingFailureMessage(copying ? Transfer::Copy : Transfer::Move, result, name, target),
                           MessageIcon::Warning, MessageButtons::Ok, &m_window);
                return;
            }
            ++m_filed;
            m_window.showFiled(m_filed);
            m_window.showLastAction(withCompanions(name, companions) +
                                    (copying ? QStringLiteral(" copied to ") : QStringLiteral(" moved to ")) + target);
            advanceSelection(fileRow, source);
        });
}

qint64 FilingCommands::bytesToCopy(const QList<FileTransfer>& files, bool copying) {
    qint64 bytes = 0;
    for (const FileTransfer& file : files) {
        struct stat source;
        // A Move within one file system is a rename, whatever the size.
        if (::stat(QFile::encodeName(file.source).constData(), &source) != 0 ||
            (!copying && moveIsRename(file.source, file.destination)))
            continue;
        bytes += source.st_size;
    }
    return bytes;
}

void FilingCommands::runTransfer(std::function<FilingOutcome()> transfer, qint64 bytes, const QString& doing,
                                 std::function<void(const FilingOutcome&)> finish) {
    // A rename or a small copy is done at once, here; only a copy that may take a while leaves this thread, so
    // the window paints and answers meanwhile.
    if (bytes < LongCopyBytes) {
        finish(transfer());
        return;
    }
    m_transfer = QtConcurrent::run(std::move(transfer));
    // Most transfers (a rename, a small copy) end within a frame: they finish here, as if they had never left
    // this thread. A longer one lets the window paint and answer meanwhile.
    QElapsedTimer waited;
    waited.start();
    while (!m_transfer.isFinished() && waited.elapsed() < FrameMilliseconds)
        QThread::usleep(200);
    if (m_transfer.isFinished()) {
        finish(m_transfer.result());
        return;
    }
    m_busy = true;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    auto* progress = new QTimer(this);
    const auto showProgress = [this, doing] {
        const CopyProgress copied = currentCopyProgress();
        QString text = doing + QStringLiteral("…");
        if (copied.total > 0)
            text += QStringLiteral(" ") + QString::number(copied.done * 100 / copied.total) + QStringLiteral(" %");
        m_window.showLastAction(text);
    };
    showProgress();
    connect(progress, &QTimer::timeout, this, showProgress);
    progress->start(100);
    auto* watcher = new QFutureWatcher<FilingOutcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, progress, finish] {
        progress->deleteLater();
        watcher->deleteLater();
        QApplication::restoreOverrideCursor();
        m_busy = false;
        finish(watcher->result());
        // What waited, in the order it was asked; each may start a transfer of its own, and the rest wait again.
        // A program told to end (its message box above closed by the signal) starts none of them.
        while (!m_busy && !m_waiting.isEmpty() && !terminationRequested())
            m_waiting.dequeue()();
    });
    watcher->setFuture(m_transfer);
}

QStringList FilingCommands::companionsOf(int row) const {
    // The capture the user sees is the one filed: the list works it out from its read of the whole folder
    // (a mixed-case IMG_0001.Cr2 included), which the folder's watch keeps up to date. A file that went away
    // since is left out rather than failing the filing.
    return existingFiles(m_window.shownFolder(), m_window.fileCompanions(row));
}

QString FilingCommands::withCompanions(const QString& name, const QStringList& companions) {
    if (companions.isEmpty())
        return name;
    return name + QStringLiteral(" and ") +
           (companions.size() == 1 ? companions.first()
                                   : QString::number(companions.size()) + QStringLiteral(" files"));
}

QString FilingCommands::captureFailure(const QString& name, const QStringList& companions, int failedIndex,
                                       const QString& reason, const QString& done, bool rolledBack) {
    const QString stopped = companions.value(failedIndex - 1);
    QString text = withCompanions(name, companions) + QStringLiteral(" were not ") + done + QStringLiteral(": ") +
                   stopped + QStringLiteral(" could not be") + QStringLiteral(" ") + done.section(u' ', 0, 0) +
                   (reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + u')') + u'.';
    text += rolledBack ? QStringLiteral(" The files already filed were taken back; all of them are where they were.")
                       : QStringLiteral(" Some files could not be taken back and stay where they went.");
    return text;
}

void FilingCommands::advanceSelection(int row, const QString& path) {
    const bool lastSelected = m_window.currentFileRow() + 1 == m_window.fileCount();
    // A file that left its folder leaves the list without the folder being read again; anything else (a copy,
    // a failure, a Move that kept its source) reads the folder again, so the list shows what is there.
    struct stat st;
    if (row >= 0 && !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT)
        m_window.dropFile(row);
    else
        m_window.reloadFiles();
    // Selecting raises fileSelected(), which previews the entry and makes it the next source.
    m_window.selectFile(lastSelected ? row - 1 : row);
}

void FilingCommands::deleteSelectedFile() {
    if (m_busy) {
        m_waiting.enqueue([this] { deleteSelectedFile(); });
        return;
    }
    const int row = m_window.currentFileRow();
    const QString name = m_window.currentFileName();
    // The file is named from the list, not from the source path. With nothing selected there is no name, and
    // the folder itself must never be taken for the file.
    TrashResult result;
    result.status = TrashStatus::Failed;
    QStringList companions;
    if (!name.isEmpty()) {
        companions = companionsOf(row);
        QStringList paths{joinPath(m_window.shownFolder(), name)};
        for (const QString& companion : companions)
            paths << joinPath(m_window.shownFolder(), companion);
        const FilingOutcome outcome = m_history->trash(paths);
        result = outcome.trashResult;
        showHistory();
        if (!outcome.ok && outcome.failedIndex > 0) {
            messageBox(captureFailure(name, companions, outcome.failedIndex, result.errorText,
                                      QStringLiteral("moved to the trash"), outcome.rolledBack),
                       MessageIcon::Warning, MessageButtons::Ok, &m_window);
            return;
        }
    }

    if (!result.ok() && m_window.currentFileRow() == -1) {
        messageBox(QStringLiteral("No file selected!"), MessageIcon::Warning, MessageButtons::Ok, &m_window);
        return;
    }
    if (result.status == TrashStatus::NoTrash) {
        // Not deleted for good instead: the file stays, selected and previewed.
        messageBox(name + QStringLiteral(" could not be moved to the trash, so it was not deleted."),
                   MessageIcon::Warning, MessageButtons::Ok, &m_window);
        return;
    }
    if (result.ok())
        m_window.showLastAction(withCompanions(name, companions) + QStringLiteral(" moved to the trash"));
    // When the last picture has gone nothing is left to select, and the status line has said what was done.
    advanceSelection(row, name.isEmpty() ? QString() : joinPath(m_window.shownFolder(), name));
}
