#include "filing/filing_commands.h"

#include "filesystem/file_ops.h"
#include "filesystem/paths.h"
#include "filesystem/test_hooks.h"
#include "filing/file_op_words.h"
#include "filing/filing_words.h"
#include "filing/filing_worker.h"
#include "main_window/main_window.h"
#include "pictures/picture_formats.h"
#include "platform/message_box.h"
#include "platform/program.h"
#include "registry/program_state.h"

#include <QApplication>
#include <QDir>
#include <QFileSystemWatcher>
#include <QTimer>
#include <algorithm>
#include <cerrno>

namespace {
/// How long the window waits for a request before it shows that it is busy and goes on answering: a request
/// that ends within a frame looks as if it had never left the window.
constexpr int FrameMilliseconds = 16;

int frameWait() {
    const int set = filingWaitForTest();
    return set < 0 ? FrameMilliseconds : set;
}

/// False for a folder that holds a NUL or another control character, which only a hand-edited targets file
/// can give: the OS would end the path at the NUL and file the picture somewhere else entirely, and a folder
/// named with control characters is far more likely a damaged line than the user's choice.
bool isUsableFolder(const QString& folder) {
    for (const QChar c : folder)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

QString folderOf(const QString& path) {
    const QString folder = path.section(u'/', 0, -2);
    return folder.isEmpty() ? QStringLiteral("/") : folder;
}

/// An entry of a list with subfolders names its folder relative to the shown one ("101CANON/IMG_0001.JPG"): the
/// request acts in that folder, on the file's own name, and its capture's files are beside it there.
/// The other pictures selected with it each act in their own folder in the same way.
void actInOwnFolder(FilingRequest& request) {
    for (ListedPicture& other : request.others) {
        const qsizetype at = other.name.lastIndexOf(u'/');
        other.folder = at < 0 ? request.folder : joinPath(request.folder, other.name.left(at));
        other.name = other.name.mid(at + 1);
        for (QString& companion : other.companions)
            companion = companion.section(u'/', -1);
    }
    const qsizetype slash = request.name.lastIndexOf(u'/');
    if (slash < 0)
        return;
    request.folder = joinPath(request.folder, request.name.left(slash));
    request.name = request.name.mid(slash + 1);
    for (QString& companion : request.companions)
        companion = companion.section(u'/', -1);
}

/// The entry the file `name` in `folder` has in a list of `shown`: its name, with its folder when that is below
/// the shown one; empty when it is elsewhere.
QString entryIn(const QString& shown, const QString& folder, const QString& name) {
    if (folder == shown)
        return name;
    const QString below = shown.endsWith(u'/') ? shown : shown + u'/';
    return folder.startsWith(below) ? folder.mid(below.size()) + u'/' + name : QString();
}

/// That the target's folder could not be made (`error`, the OS's reason), so `subject` (one picture, or
/// `several`) stayed where it was.
QString folderNotMadeText(const FilingRequest& request, const QString& error, const QString& subject, bool several) {
    const char* text =
        several
            ? (request.copying
                   ? QT_TRANSLATE_NOOP("FilingCommands", "The folder %1 could not be created: %2. %3 were not copied.")
                   : QT_TRANSLATE_NOOP("FilingCommands", "The folder %1 could not be created: %2. %3 were not moved."))
            : (request.copying
                   ? QT_TRANSLATE_NOOP("FilingCommands", "The folder %1 could not be created: %2. %3 was not copied.")
                   : QT_TRANSLATE_NOOP("FilingCommands", "The folder %1 could not be created: %2. %3 was not moved."));
    return QCoreApplication::translate("FilingCommands", text)
        .arg(QDir::toNativeSeparators(request.targetFolder), error, subject);
}

/// What a File or Delete request takes, as its sentences name it: the picture, or "12 pictures".
QString subjectOf(const FilingRequest& request) {
    return request.others.isEmpty() ? request.name : picturesText(request.pictureCount());
}
} // namespace

FilingCommands::FilingCommands(MainWindow& window)
    : QObject(&window), m_window(window),
      m_worker(new FilingWorker(window.state().historyFolder.isEmpty() ? FilingHistory::defaultFolder()
                                                                       : window.state().historyFolder,
                                m_done)),
      m_progress(new QTimer(this)) {
    m_thread.setObjectName(QStringLiteral("filing"));
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &FilingWorker::opened, this, &FilingCommands::opened);
    connect(m_worker, &FilingWorker::finished, this, &FilingCommands::finished);
    connect(m_worker, &FilingWorker::historyChanged, this, &FilingCommands::showMenu);
    connect(m_worker, &FilingWorker::recoveredLater, this,
            [this](const QList<RecoveryOutcome>& recoveries) { m_window.showLastAction(recoveryMessage(recoveries)); });
    // Said in a box: the line below would lose it to the next filing's words at once.
    connect(m_worker, &FilingWorker::journalNotedLater, this, [this](const QList<JournalError>& notes) {
        messageBox(journalNotesText(notes), MessageIcon::Warning, MessageButtons::Ok, &m_window);
    });
    m_thread.start();
    // The journal is opened, and a step a crash cut short recovered, on the worker: the window never waits for
    // another instance that holds the journal.
    QMetaObject::invokeMethod(m_worker, &FilingWorker::open, Qt::QueuedConnection);

    connect(&m_window, &MainWindow::targetActivated, this, &FilingCommands::fileIntoTarget);
    connect(&m_window, &MainWindow::deleteRequested, this, &FilingCommands::deleteSelectedFile);
    connect(&m_window, &MainWindow::undoRequested, this, &FilingCommands::undo);
    connect(&m_window, &MainWindow::redoRequested, this, &FilingCommands::redo);
    connect(&m_window, &MainWindow::skipStepRequested, this, &FilingCommands::skipStep);
    connect(&m_window, &MainWindow::cancelWaitingRequested, this, &FilingCommands::cancelWaiting);
    connect(&m_window, &MainWindow::historyShown, this, &FilingCommands::checkHistory);
    // A choice made in the menu ends an answer given for the rest of the session.
    connect(&m_window, &MainWindow::sameNameChoiceChanged, this, [this] { m_sameNameAnswer.reset(); });
    m_window.setQuitCheck([this] { return mayQuit(); });
    m_window.showHistory(undoText(std::nullopt), false, redoText(std::nullopt), false);

    m_progress->setInterval(100);
    connect(m_progress, &QTimer::timeout, this, &FilingCommands::showBusy);
}

FilingCommands::~FilingCommands() {
    // What waits never started; the running request ends (finished or rolled back) before the history goes.
    m_waiting.clear();
    m_thread.quit();
    m_thread.wait();
    if (m_busy)
        QApplication::restoreOverrideCursor();
}

int FilingCommands::unfinished() const {
    return int(m_waiting.size()) + (m_running ? 1 : 0);
}

void FilingCommands::opened(const HistoryMenu& menu, const QList<RecoveryOutcome>& recoveries,
                            const QList<JournalError>& journalNotes, const QString& journalPath) {
    m_opened = true;
    showMenu(menu);
    QStringList said;
    for (const QString& text : {recoveryMessage(recoveries), journalNotesText(journalNotes)})
        if (!text.isEmpty())
            said.append(text);
    if (!said.isEmpty())
        m_window.showLastAction(said.join(u'\n'));
    // Another instance's steps reach the Edit menu as they are appended.
    if (!journalPath.isEmpty()) {
        m_journalWatch = new QFileSystemWatcher(this);
        m_journalWatch->addPath(journalPath);
        connect(m_journalWatch, &QFileSystemWatcher::fileChanged, this, [this, journalPath] {
            // Compaction replaces the file, which ends the watch on the old one.
            if (!m_journalWatch->files().contains(journalPath))
                m_journalWatch->addPath(journalPath);
            checkHistory();
        });
    }
}

void FilingCommands::checkHistory() {
    QMetaObject::invokeMethod(m_worker, &FilingWorker::checkHistory, Qt::QueuedConnection);
}

void FilingCommands::showMenu(const HistoryMenu& menu) {
    m_menu = menu;
    showHistoryItems();
}

void FilingCommands::showHistoryItems() {
    // Skip This Step sets aside the step the Undo item names, so only while that is the history's own.
    m_window.showSkipStep(!newestUnfinished() && m_menu.undo.has_value());
    // While an Undo or Redo runs, its item names the step under way, and neither item can be pressed: a press
    // then would act on a step that no item names.
    if (m_running && (m_running->kind == FilingRequest::Kind::Undo || m_running->kind == FilingRequest::Kind::Redo)) {
        const QString doing = doingText(*m_running) + QStringLiteral("…");
        const bool undoing = m_running->kind == FilingRequest::Kind::Undo;
        m_window.showHistory(undoing ? doing : undoText(m_menu.undo), false, undoing ? redoText(m_menu.redo) : doing,
                             false);
        return;
    }
    // While this window's filings have not all ended, Undo names the step the newest of them is to make (a
    // press takes back that step once it is made, or none), and Redo none: the filing ends the redo list.
    if (const FilingRequest* newest = newestUnfinished()) {
        const bool filing = newest->kind == FilingRequest::Kind::File || newest->kind == FilingRequest::Kind::Delete;
        m_window.showHistory(filing ? undoText(stepToBe(*newest)) : undoText(m_menu.undo), filing,
                             redoText(m_menu.redo), false);
        return;
    }
    m_window.showHistory(undoText(m_menu.undo), m_menu.undo.has_value(), redoText(m_menu.redo),
                         m_menu.redo.has_value());
}

void FilingCommands::fileIntoTarget(int row) {
    if (m_window.fileCount() == 0) {
        messageBox(tr("Please Select A File To Place Into This Target"), MessageIcon::Warning, MessageButtons::Ok,
                   &m_window);
        return;
    }
    ProgramState& state = m_window.state();
    if (row < 0 || row >= MaxTargets)
        return;
    // A target without a folder would file into the root folder, and one whose folder the OS cannot take as
    // it stands into some other place; neither has a folder to file into. Nothing has happened, so the
    // selection and the preview stay as they are.
    const QString folder = slotText(state.targets.slot(row));
    if (folder.isEmpty() || !isUsableFolder(folder)) {
        messageBox(tr("This target has no folder. Choose one with Edit Target."), MessageIcon::Warning,
                   MessageButtons::Ok, &m_window);
        return;
    }
    // With entries but none selected there is no name to file under: nothing is transferred, and the status
    // line says why.
    const QString name = m_window.currentFileName();
    if (m_window.currentFileRow() < 0 || name.isEmpty()) {
        m_window.showLastAction(tr("No picture is selected."));
        return;
    }
    // Everything the filing needs is taken now, at the key press: the picture shown, the target, Copy or Move.
    FilingRequest request;
    request.kind = FilingRequest::Kind::File;
    request.folder = m_window.shownFolder();
    request.name = name;
    request.shown = state.sourceIdentity;
    request.companions = m_window.fileCompanions(m_window.currentFileRow());
    request.others = otherSelected();
    request.target = state.targets.name(row);
    request.targetFolder = folder;
    request.copying = m_window.transferMode() == TransferMode::Copy;
    actInOwnFolder(request);
    request.sameName = m_window.sameNameChoice();
    // An answer given for the rest of the session stands for the question; a Skip needs the question's check.
    if (request.sameName == SameNameChoice::Ask && m_sameNameAnswer && *m_sameNameAnswer != MessageAnswer::Skip)
        request.sameName =
            *m_sameNameAnswer == MessageAnswer::Replace ? SameNameChoice::Replace : SameNameChoice::KeepBoth;
    ask(request);
}

void FilingCommands::deleteSelectedFile() {
    const QString name = m_window.currentFileName();
    // The file is named from the list, not from the source path. With nothing selected there is no name, and
    // the folder itself must never be taken for the file.
    if (m_window.currentFileRow() < 0 || name.isEmpty()) {
        messageBox(tr("No file selected!"), MessageIcon::Warning, MessageButtons::Ok, &m_window);
        return;
    }
    FilingRequest request;
    request.kind = FilingRequest::Kind::Delete;
    request.folder = m_window.shownFolder();
    request.name = name;
    request.shown = m_window.state().sourceIdentity;
    request.companions = m_window.fileCompanions(m_window.currentFileRow());
    request.others = otherSelected();
    // One picture goes without a question, as ever; several are asked for once.
    if (!request.others.isEmpty() && messageBox(deletePicturesQuestion(request.pictureCount()), MessageIcon::Warning,
                                                MessageButtons::YesNo, &m_window) != MessageAnswer::Yes)
        return;
    actInOwnFolder(request);
    ask(request);
}

QList<ListedPicture> FilingCommands::otherSelected() const {
    QList<ListedPicture> others;
    const int current = m_window.currentFileRow();
    for (const int row : m_window.selectedFileRows())
        if (row != current)
            others.append({m_window.fileName(row), m_window.fileCompanions(row), QString()});
    return others;
}

void FilingCommands::undo() {
    FilingRequest request;
    request.kind = FilingRequest::Kind::Undo;
    request.folder = m_window.shownFolder();
    request.name = m_window.currentFileName();
    // The step the item names: the menu's, or, while this window's filings have not all ended, the one the
    // newest of them is to make (the item names no step while an Undo or Redo waits or runs).
    const FilingRequest* newest = newestUnfinished();
    if (!newest) {
        if (!m_menu.undo)
            return;
        request.step = m_menu.undo->id;
    } else if (newest->kind == FilingRequest::Kind::File || newest->kind == FilingRequest::Kind::Delete) {
        request.afterFiling = newest->number;
    } else {
        return;
    }
    ask(request);
}

void FilingCommands::redo() {
    // While this window's requests have not all ended the item names no step: a filing ends the redo list, and
    // an Undo or Redo waiting or running changes it.
    if (unfinished() > 0 || !m_menu.redo)
        return;
    FilingRequest request;
    request.kind = FilingRequest::Kind::Redo;
    request.step = m_menu.redo->id;
    request.folder = m_window.shownFolder();
    request.name = m_window.currentFileName();
    ask(request);
}

void FilingCommands::skipStep() {
    // As Redo: while this window's requests have not all ended, the Undo item may name a step to be made.
    if (unfinished() > 0 || !m_menu.undo)
        return;
    FilingRequest request;
    request.kind = FilingRequest::Kind::Skip;
    request.step = m_menu.undo->id;
    ask(request);
}

const FilingRequest* FilingCommands::newestUnfinished() const {
    if (!m_waiting.isEmpty())
        return &m_waiting.last();
    return m_running ? &*m_running : nullptr;
}

FilingStep FilingCommands::stepToBe(const FilingRequest& request) {
    FilingStep step;
    step.kind = request.kind == FilingRequest::Kind::Delete ? StepKind::Delete
                : request.copying                           ? StepKind::Copy
                                                            : StepKind::Move;
    if (request.kind == FilingRequest::Kind::File)
        step.target = request.target;
    StepFile file;
    file.before = request.path();
    step.files.append(file);
    step.pictures = request.pictureCount();
    return step;
}

void FilingCommands::ask(FilingRequest request) {
    request.number = ++m_lastNumber;
    m_waiting.enqueue(request);
    if (m_running) {
        showBusy();
        showHistoryItems();
        return;
    }
    startNext();
}

void FilingCommands::startNext() {
    if (m_running || m_waiting.isEmpty())
        return;
    FilingRequest request = m_waiting.dequeue();
    // Asked while a filing of this window had not ended: the step that filing made. When it made none (it
    // failed, or was cancelled), the request names a step no id names, so the history says that it changed
    // and undoes nothing else in its place.
    if (request.kind == FilingRequest::Kind::Undo && request.afterFiling != 0)
        request.step = m_filedNumber == request.afterFiling && m_filedStep ? m_filedStep->id : -1;
    m_running = request;
    // The step as the menu named it, for the status line and the item while it runs.
    m_historyStep.reset();
    const std::optional<FilingStep>& named = request.kind == FilingRequest::Kind::Redo ? m_menu.redo : m_menu.undo;
    if ((request.kind == FilingRequest::Kind::Undo || request.kind == FilingRequest::Kind::Redo ||
         request.kind == FilingRequest::Kind::Skip) &&
        named && named->id == request.step)
        m_historyStep = named;
    m_done.tryAcquire(m_done.available());
    QMetaObject::invokeMethod(m_worker, "run", Qt::QueuedConnection, Q_ARG(FilingRequest, request));
    // Most requests (a rename, a small copy) end within a frame: their result is applied here, at once, as if
    // they had never left this thread. A longer one lets the window paint and answer meanwhile.
    if (m_done.tryAcquire(1, frameWait()))
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    if (m_running && m_running->number == request.number && !m_busy) {
        m_busy = true;
        QApplication::setOverrideCursor(Qt::BusyCursor);
        showBusy();
        m_progress->start();
    }
    if (m_running && m_running->number == request.number)
        showHistoryItems();
}

QString FilingCommands::doingText(const FilingRequest& request) const {
    switch (request.kind) {
    case FilingRequest::Kind::File:
        return (request.copying ? tr("Copying %1 to %2") : tr("Moving %1 to %2"))
            .arg(subjectOf(request), request.target);
    case FilingRequest::Kind::Delete:
        return tr("Moving %1 to the trash").arg(subjectOf(request));
    case FilingRequest::Kind::Undo:
    case FilingRequest::Kind::Redo: {
        const bool undoing = request.kind == FilingRequest::Kind::Undo;
        if (!m_historyStep)
            return undoing ? tr("Undoing") : tr("Redoing");
        return (undoing ? tr("Undoing %1") : tr("Redoing %1")).arg(stepText(*m_historyStep));
    }
    case FilingRequest::Kind::Skip:
        return m_historyStep ? tr("Skipping %1").arg(stepText(*m_historyStep)) : tr("Skipping");
    }
    return QString();
}

void FilingCommands::showBusy() {
    if (!m_running || !m_busy)
        return;
    QString text = doingText(*m_running) + QStringLiteral("…");
    const CopyProgress copied = currentCopyProgress();
    if (copied.total > 0 && m_running->kind == FilingRequest::Kind::File)
        text += u' ' + QString::number(copied.done * 100 / copied.total) + QStringLiteral(" %");
    if (!m_waiting.isEmpty())
        text += QStringLiteral(" · ") + tr("%n waiting", nullptr, int(m_waiting.size()));
    m_window.showLastAction(text);
    m_window.showWaiting(int(m_waiting.size()));
}

void FilingCommands::endBusy() {
    if (!m_busy)
        return;
    m_busy = false;
    m_progress->stop();
    QApplication::restoreOverrideCursor();
}

void FilingCommands::cancelWaiting() {
    if (m_waiting.isEmpty())
        return;
    const qsizetype dropped = m_waiting.size();
    m_waiting.clear();
    m_window.showWaiting(0);
    showHistoryItems();
    m_window.showLastAction(
        (dropped == 1 ? tr("1 waiting filing was cancelled; nothing of it was done.")
                      : tr("%n waiting filings were cancelled; none of them was done.", nullptr, int(dropped))));
}

void FilingCommands::finished(const FilingRequest& request, const FilingReply& reply) {
    if (!m_running || m_running->number != request.number)
        return;
    m_running.reset();
    if (m_waiting.isEmpty())
        endBusy();
    if (request.kind == FilingRequest::Kind::File || request.kind == FilingRequest::Kind::Delete) {
        // The step this filing made: the newest one now, when it is new and is this filing's.
        m_filedNumber = request.number;
        m_filedStep.reset();
        const std::optional<FilingStep>& made = reply.menu.undo;
        const FilingStep asked = stepToBe(request);
        if (made && (!m_menu.undo || made->id != m_menu.undo->id) && made->kind == asked.kind &&
            made->target == asked.target && !made->files.isEmpty() &&
            made->files.first().before == asked.files.first().before)
            m_filedStep = made;
    }
    m_window.showWaiting(int(m_waiting.size()));
    showMenu(reply.menu);
    if (request.kind == FilingRequest::Kind::File || request.kind == FilingRequest::Kind::Delete)
        applyFiling(request, reply);
    else
        applyHistory(request, reply);
    // A program told to end (its message box above closed by the signal) starts none of those that wait.
    if (terminationRequested()) {
        m_waiting.clear();
    } else if (!m_waiting.isEmpty()) {
        startNext();
    } else if (m_quitWhenDone && !m_running) {
        m_quitWhenDone = false;
        m_window.resumeQuit();
    }
}

void FilingCommands::applyFiling(const FilingRequest& request, const FilingReply& reply) {
    const FilingOutcome& outcome = reply.filing;
    const QStringList& companions = reply.companions;
    const bool deleting = request.kind == FilingRequest::Kind::Delete;
    const StepKind kind = deleting ? StepKind::Delete : request.copying ? StepKind::Copy : StepKind::Move;
    // Several asked for: the target's folder missing is said for all of them, before any went.
    const bool folderProblem = reply.targetFolderMissing || !reply.makeFolderError.isEmpty();
    if (!reply.others.isEmpty() || (!request.others.isEmpty() && folderProblem)) {
        applySeveral(request, reply, kind);
        return;
    }
    if (!outcome.ok && outcome.failedIndex > 0) {
        const QString reason = deleting ? outcome.trashResult.errorText : fileOpReason(outcome.fileResult);
        messageBox(captureFailureText(kind, request.name, companions, request.target, outcome.failedIndex, reason,
                                      outcome.rolledBack),
                   MessageIcon::Warning, MessageButtons::Ok, &m_window);
        return;
    }
    if (deleting) {
        if (!outcome.ok) {
            // Gone already (another program took it): nothing to say, and its row goes as after a Delete.
            if (outcome.trashResult.status == TrashStatus::Failed && outcome.trashResult.errorCode == ENOENT &&
                !FileIdentity::of(request.path()).isValid()) {
                dropFiled(request, {});
                return;
            }
            // Not deleted for good instead, and never silently: the file stays, selected and previewed. One
            // another program put in the shown one's place is left alone as well.
            const QString text = deleteFailureText(request.name, outcome.trashResult);
            if (!text.isEmpty())
                messageBox(text, MessageIcon::Warning, MessageButtons::Ok, &m_window);
            return;
        }
        m_window.showLastAction(filedText(kind, request.name, companions, request.target));
        dropFiled(request, {});
        return;
    }
    if (reply.targetFolderMissing) {
        offerToMakeFolder(request);
        return;
    }
    if (!reply.makeFolderError.isEmpty()) {
        messageBox(folderNotMadeText(request, reply.makeFolderError, request.name, false), MessageIcon::Warning,
                   MessageButtons::Ok, &m_window);
        return;
    }
    if (reply.sameName) {
        askAboutSameName(request, reply);
        return;
    }
    if (!outcome.fileResult.ok()) {
        // Said, with the OS's reason, and nothing counted or selected anew: the picture stays in view until it
        // is filed, and a failure never passes for a success.
        messageBox(filingFailureMessage(request.copying ? Transfer::Copy : Transfer::Move, outcome.fileResult,
                                        request.name, request.target),
                   MessageIcon::Warning, MessageButtons::Ok, &m_window);
        return;
    }
    ++m_filed;
    m_window.showFiled(m_filed);
    m_window.showLastAction(
        reply.filedAs.isEmpty()
            ? filedReplacingText(kind, request.name, companions, request.target, outcome.replaced)
            : filedAsText(kind, request.name, companions, request.target, reply.filedAs, reply.takenName));
    dropFiled(request, {});
}

void FilingCommands::applySeveral(const FilingRequest& request, const FilingReply& reply, StepKind kind) {
    const FilingOutcome& outcome = reply.filing;
    const int pictures = 1 + int(reply.others.size());
    if (reply.targetFolderMissing) {
        offerToMakeFolder(request);
        return;
    }
    if (!reply.makeFolderError.isEmpty()) {
        messageBox(folderNotMadeText(request, reply.makeFolderError, picturesText(request.pictureCount()), true),
                   MessageIcon::Warning, MessageButtons::Ok, &m_window);
        return;
    }
    if (reply.sameName) {
        askAboutSameName(request, reply);
        return;
    }
    if (!outcome.ok) {
        // All of them or none, and said with the file that stopped them and the OS's reason; the selection
        // and the preview stay as they were.
        QString reason;
        if (kind != StepKind::Delete)
            reason = fileOpReason(outcome.fileResult);
        else if (outcome.trashResult.status == TrashStatus::NotShownFile)
            reason = tr("it is no longer the file the preview showed");
        else
            reason = outcome.trashResult.errorText;
        messageBox(picturesFailureText(kind, pictures, request.target, reply.files.value(outcome.failedIndex), reason,
                                       outcome.rolledBack),
                   MessageIcon::Warning, MessageButtons::Ok, &m_window);
        return;
    }
    if (kind != StepKind::Delete) {
        m_filed += pictures;
        m_window.showFiled(m_filed);
    }
    m_window.showLastAction(
        picturesFiledText(kind, pictures, request.target, int(outcome.replaced.size()), reply.numbered));
    dropFiled(request, reply.others);
}

void FilingCommands::askAboutSameName(const FilingRequest& request, const FilingReply& reply) {
    const SameNameClash& clash = *reply.sameName;
    const StepKind kind = request.copying ? StepKind::Copy : StepKind::Move;
    MessageAnswer answer = MessageAnswer::Skip;
    if (m_sameNameAnswer) {
        answer = *m_sameNameAnswer;
    } else {
        MessageCheck forSession{sameNameForSessionText()};
        // Several filed at once are asked about once, the first clash named, and the answer is for all of them.
        const int pictures = 1 + int(reply.others.size());
        const QString question =
            pictures == 1
                ? sameNameQuestion(kind, clash.name, request.target, clash.incomingSize, clash.incomingModified,
                                   clash.existingSize, clash.existingModified, clash.keepBothName)
                : sameNamePicturesQuestion(kind, pictures, clash.pictures, clash.name, request.target,
                                           clash.incomingSize, clash.incomingModified, clash.existingSize,
                                           clash.existingModified, clash.keepBothName);
        answer =
            messageBox(question, MessageIcon::Warning, MessageButtons::ReplaceKeepBothSkip, &m_window, &forSession);
        if (forSession.checked)
            m_sameNameAnswer = answer;
    }
    if (answer != MessageAnswer::Replace && answer != MessageAnswer::KeepBoth) {
        m_window.showLastAction(
            reply.others.isEmpty()
                ? sameNameSkippedText(kind, request.name, reply.companions, request.target, clash.name)
                : sameNamePicturesSkippedText(kind, 1 + int(reply.others.size()), clash.pictures, clash.name,
                                              request.target));
        return;
    }
    // The answer belongs to this filing: it goes before what the user asked since, and keeps its number, so an
    // Undo asked after it takes back the step it makes.
    FilingRequest again = request;
    again.shown = clash.shown;
    again.sameName = answer == MessageAnswer::Replace ? SameNameChoice::Replace : SameNameChoice::KeepBoth;
    m_waiting.prepend(again);
}

void FilingCommands::offerToMakeFolder(const FilingRequest& request) {
    const MessageAnswer answer = messageBox(
        (request.copying ? tr("The folder of the target %1 does not exist: %2\nCreate it and copy %3 there?")
                         : tr("The folder of the target %1 does not exist: %2\nCreate it and move %3 there?"))
            .arg(request.target, QDir::toNativeSeparators(request.targetFolder), subjectOf(request)),
        MessageIcon::Warning, MessageButtons::CreateFolderCancel, &m_window);
    if (answer != MessageAnswer::CreateFolder)
        return;
    // The answer belongs to this filing: it goes before what the user asked since, and keeps its number, so an
    // Undo asked after it takes back the step it makes.
    FilingRequest again = request;
    again.makeTargetFolder = true;
    m_waiting.prepend(again);
}

void FilingCommands::dropFiled(const FilingRequest& request, const QList<ListedPicture>& others) {
    if (!others.isEmpty()) {
        dropSeveral(request, others);
        return;
    }
    const QString entry = entryIn(m_window.shownFolder(), request.folder, request.name);
    if (entry.isEmpty())
        return;
    const int row = m_window.fileRow(entry);
    if (row < 0)
        return;
    const bool left = !request.copying || request.kind == FilingRequest::Kind::Delete;
    const int selectedRow = m_window.currentFileRow();
    const QString selected = m_window.currentFileName();
    const bool lastSelected = selectedRow + 1 == m_window.fileCount();
    // A file that left its folder leaves the list without the folder being read again; after a Copy the folder
    // is read again, so the list shows what is there.
    if (left)
        m_window.dropFile(row);
    else
        m_window.reloadFiles();
    if (selectedRow != row) {
        // The user has moved on to another picture meanwhile: the selection and the preview stay on it.
        if (!left && !selected.isEmpty())
            m_window.selectFileNamed(selected);
        return;
    }
    // The selection-advance rule: the entry now in the filed one's place (after a Copy the picture itself), or
    // the one before when the last was filed. Selecting raises fileSelected(), which previews it and makes it
    // the next source.
    m_window.selectFile(lastSelected ? row - 1 : row);
}

void FilingCommands::dropSeveral(const FilingRequest& request, const QList<ListedPicture>& others) {
    // Each found by its entry: in a list with subfolders, its folder below the shown one and its name.
    const QString shownFolder = m_window.shownFolder();
    const QString shownEntry = entryIn(shownFolder, request.folder, request.name);
    QList<int> rows;
    if (const int row = shownEntry.isEmpty() ? -1 : m_window.fileRow(shownEntry); row >= 0)
        rows.append(row);
    for (const ListedPicture& other : others) {
        const QString entry = entryIn(shownFolder, other.folder, other.name);
        if (const int row = entry.isEmpty() ? -1 : m_window.fileRow(entry); row >= 0)
            rows.append(row);
    }
    if (rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end());
    const bool left = !request.copying || request.kind == FilingRequest::Kind::Delete;
    const QString selected = m_window.currentFileName();
    const bool stillOn = !shownEntry.isEmpty() && selected == shownEntry;
    // The entry that followed the last of them is shown next.
    const QString next = m_window.fileName(rows.last() + 1);
    if (left) {
        m_window.dropFiles(rows);
    } else {
        m_window.reloadFiles();
    }
    if (!stillOn) {
        // The user has moved on meanwhile: the selection and the preview stay on what they chose.
        if (!left && !selected.isEmpty())
            m_window.selectFileNamed(selected);
        return;
    }
    if (!next.isEmpty() && m_window.selectFileNamed(next))
        return;
    // None followed them: the last entry.
    if (m_window.fileCount() > 0)
        m_window.selectFile(m_window.fileCount() - 1);
}

void FilingCommands::applyHistory(const FilingRequest& request, const FilingReply& reply) {
    const HistoryResult& result = reply.history;
    if (request.kind == FilingRequest::Kind::Skip) {
        applySkip(reply);
        return;
    }
    if (result.status == HistoryStatus::Nothing)
        return;
    if (request.kind == FilingRequest::Kind::Undo && result.status == HistoryStatus::Refused)
        offerToSkip(result);
    else if (const QString message = historyMessage(result); !message.isEmpty())
        messageBox(message, result.ok() ? MessageIcon::None : MessageIcon::Warning, MessageButtons::Ok, &m_window);
    if (result.ok())
        m_window.showLastAction((request.kind == FilingRequest::Kind::Undo ? tr("Undone: %1") : tr("Redone: %1"))
                                    .arg(reply.step ? stepText(*reply.step) : QString()));
    if (result.status == HistoryStatus::Refused || result.status == HistoryStatus::Changed)
        return;
    // The restored picture is listed, and selected again when its folder is shown and the user has not chosen
    // another picture since the undo was asked.
    const QString folder = m_window.shownFolder();
    const bool stillThere = folder == request.folder && m_window.currentFileName() == request.name;
    const QString selected = m_window.currentFileName();
    m_window.reloadFiles();
    const QString restored = result.selectPath.isEmpty()
                                 ? QString()
                                 : entryIn(folder, folderOf(result.selectPath), result.selectPath.section(u'/', -1));
    if (stillThere && !restored.isEmpty() && m_window.selectFileNamedInBackground(restored))
        return;
    if (!selected.isEmpty())
        m_window.selectFileNamed(selected);
}

void FilingCommands::offerToSkip(const HistoryResult& refused) {
    const MessageAnswer answer = messageBox(historyMessage(refused) + u'\n' + skipOfferText(), MessageIcon::Warning,
                                            MessageButtons::OkSkipStep, &m_window);
    if (answer != MessageAnswer::SkipStep)
        return;
    // The answer belongs to this undo: it goes before what the user asked since, for the step it refused (a
    // step that is no longer the newest by then is left, and that is said).
    FilingRequest skip;
    skip.kind = FilingRequest::Kind::Skip;
    skip.step = refused.step.id;
    skip.number = ++m_lastNumber;
    m_waiting.prepend(skip);
}

void FilingCommands::applySkip(const FilingReply& reply) {
    const HistoryResult& result = reply.history;
    if (result.ok()) {
        m_window.showLastAction(skippedText(result.step));
        return;
    }
    if (const QString message = skipMessage(result); !message.isEmpty())
        messageBox(message, MessageIcon::Warning, MessageButtons::Ok, &m_window);
}

bool FilingCommands::mayQuit() {
    if (unfinished() == 0)
        return true;
    if (!m_waiting.isEmpty()) {
        const qsizetype n = m_waiting.size();
        const QString text = n == 1 ? tr("1 filing is still waiting. Finish them before quitting?")
                                    : tr("%n filings are still waiting. Finish them before quitting?", nullptr, int(n));
        const MessageAnswer answer =
            messageBox(text, MessageIcon::Warning, MessageButtons::FinishCancelThemDontQuit, &m_window);
        // Not quitting after all, also when an earlier answer was Finish.
        if (answer == MessageAnswer::DontQuit) {
            m_quitWhenDone = false;
            return false;
        }
        if (answer == MessageAnswer::CancelThem)
            cancelWaiting();
    }
    // The running request is never cut short: the window stays, with its progress, until it ends, and the
    // program then ends as asked.
    m_quitWhenDone = true;
    if (!m_running)
        startNext();
    return false;
}
