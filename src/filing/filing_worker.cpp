#include "filing/filing_worker.h"

#include "filesystem/folders.h"
#include "filesystem/paths.h"
#include "history/filing_history.h"

QString FilingRequest::path() const {
    return joinPath(folder, name);
}

FilingWorker::FilingWorker(const QString& historyFolder, QSemaphore& done) : m_folder(historyFolder), m_done(done) {
    qRegisterMetaType<FilingRequest>();
    qRegisterMetaType<FilingReply>();
    qRegisterMetaType<HistoryMenu>();
    qRegisterMetaType<QList<RecoveryOutcome>>();
    qRegisterMetaType<JournalError>();
    qRegisterMetaType<QList<JournalError>>();
}

FilingWorker::~FilingWorker() = default;

void FilingWorker::open() {
    m_history = std::make_unique<FilingHistory>(m_folder);
    // A step a crash cut short was finished or rolled back on opening the journal: said once.
    const QList<RecoveryOutcome> recovered = m_history->takeRecoveries();
    const JournalError::Code journal = m_history->journalError().code;
    const bool kept = journal != JournalError::Code::CannotKeep && journal != JournalError::Code::Refused;
    emit opened(menu(), recovered, m_history->takeJournalNotes(), kept ? m_history->journalPath() : QString());
}

HistoryMenu FilingWorker::menu() {
    return {m_history->undoStep(), m_history->redoStep()};
}

void FilingWorker::checkHistory() {
    if (m_history && m_history->refreshIfChanged())
        emit historyChanged(menu());
    reportRecoveries();
    reportJournalNotes();
}

void FilingWorker::reportRecoveries() {
    // Another instance that was killed in the middle of a step is found when this one next reads the
    // journal: what its recovery did is said then, once.
    if (!m_history)
        return;
    const QList<RecoveryOutcome> recovered = m_history->takeRecoveries();
    if (!recovered.isEmpty())
        emit recoveredLater(recovered);
}

void FilingWorker::reportJournalNotes() {
    // A journal that could not be written (a full disk), found damaged or refused since: said once, after
    // what the request that found it did.
    if (!m_history)
        return;
    const QList<JournalError> notes = m_history->takeJournalNotes();
    if (!notes.isEmpty())
        emit journalNotedLater(notes);
}

void FilingWorker::run(const FilingRequest& request) {
    FilingReply reply;
    switch (request.kind) {
    case FilingRequest::Kind::File:
        reply = file(request);
        break;
    case FilingRequest::Kind::Delete:
        reply = trash(request);
        break;
    case FilingRequest::Kind::Undo:
        reply.step = m_history->undoStep();
        reply.history = m_history->undo(request.step);
        break;
    case FilingRequest::Kind::Redo:
        reply.step = m_history->redoStep();
        reply.history = m_history->redo(request.step);
        break;
    case FilingRequest::Kind::Skip:
        reply.step = m_history->undoStep();
        reply.history = m_history->skip(request.step);
        break;
    }
    if (reply.step && reply.step->id != request.step)
        reply.step.reset();
    // Another instance may have appended meanwhile, also while this request ran.
    m_history->refreshIfChanged();
    reply.menu = menu();
    reportRecoveries();
    emit finished(request, reply);
    reportJournalNotes();
    m_done.release();
}

FilingReply FilingWorker::file(const FilingRequest& request) {
    FilingReply reply;
    // A folder that is not there (a card not in yet, a name typed for a folder still to be made) is said as
    // such, not as the picture's failure; the window asks whether to make it.
    if (request.makeTargetFolder) {
        const MakeFolderResult made = makeFolders(request.targetFolder);
        if (!made.ok()) {
            reply.makeFolderError = made.errorText;
            return reply;
        }
    } else if (folderIsMissing(request.targetFolder)) {
        reply.targetFolderMissing = true;
        return reply;
    }
    // The picture first, then the rest of its capture, then the other pictures selected with it, each with its
    // capture: all of them arrive, or none, as one step.
    const QStringList names = namesOf(request, reply);
    QList<FileTransfer> files;
    files.reserve(names.size());
    for (const QString& name : names)
        files.append({joinPath(request.folder, name), joinPath(request.targetFolder, name)});
    files.first().previewed = request.shown;
    const int pictures = 1 + int(reply.others.size());
    reply.filing = request.copying ? m_history->copy(files, request.target, pictures)
                                   : m_history->move(files, request.target, pictures);
    return reply;
}

FilingReply FilingWorker::trash(const FilingRequest& request) {
    FilingReply reply;
    QStringList paths;
    for (const QString& name : namesOf(request, reply))
        paths << joinPath(request.folder, name);
    // Only the file the preview showed goes: one another program put under its name is left alone.
    reply.filing = m_history->trash(paths, request.shown, 1 + int(reply.others.size()));
    return reply;
}

QStringList FilingWorker::namesOf(const FilingRequest& request, FilingReply& reply) {
    reply.companions = companionsOf(request);
    QStringList names{request.name};
    names << reply.companions;
    if (request.others.isEmpty())
        return names;
    // Another selected picture that went away since the list was read is left out, as a companion is; the
    // shown one never is, so a step always has its picture.
    for (const ListedPicture& other : request.others) {
        if (existingFiles(request.folder, {other.name}).isEmpty())
            continue;
        reply.others << other.name;
        names << other.name << existingFiles(request.folder, other.companions);
    }
    reply.files = names;
    return names;
}

QStringList FilingWorker::companionsOf(const FilingRequest& request) {
    // A file of the capture that went away since the list was read is left out rather than failing the step.
    return existingFiles(request.folder, request.companions);
}
