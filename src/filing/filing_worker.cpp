#include "filing/filing_worker.h"

#include "filesystem/folders.h"
#include "filesystem/paths.h"
#include "filesystem/posix_io.h"
#include "history/filing_history.h"
#include "history/history_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTimer>
#include <cerrno>
#include <sys/stat.h>

namespace {

/// The numbers Keep Both tries before it gives up, and how often it looks again for a free one when a file
/// took the name it chose between its look and the filing.
constexpr int LastNumber = 9999;
constexpr int Retries = 16;

/// Whether the target may take `source` under `destination` by the rules of today's filing alone: nothing is
/// there, or a file with the same bytes (which is simply replaced, or kept by a copy).
bool freeOrSame(const QString& source, const QString& destination) {
    struct stat st;
    if (::lstat(nativePath(destination).constData(), &st) != 0)
        return errno == ENOENT;
    return sameBytes(source, destination);
}

/// The capture's files filed under `filedNames` in the target folder (the same order as `names`), the picture
/// first.
QList<FileTransfer> transfers(const FilingRequest& request, const QStringList& names, const QStringList& filedNames,
                              ExistingFile existing, const std::optional<FileIdentity>& shown) {
    QList<FileTransfer> files;
    for (qsizetype i = 0; i < names.size(); ++i) {
        FileTransfer file{joinPath(request.folder, names[i]), joinPath(request.targetFolder, filedNames[i])};
        if (i == 0)
            file.previewed = shown;
        file.existing = existing;
        files.append(file);
    }
    return files;
}

/// True when a filing stopped at a name that a file of other content holds, and nothing of it stayed filed.
bool stoppedByName(const FilingOutcome& outcome) {
    return !outcome.ok && outcome.rolledBack && outcome.fileResult.status == FileOpStatus::DestinationTaken;
}

/// The identity of the shown picture after a filing that a companion stopped: taking the picture back changed
/// its change time, which the preview's identity holds, and nothing else. Another file there, or this one
/// changed, keeps the identity the preview took, so that it is not filed.
std::optional<FileIdentity> shownAfterRollback(const FilingRequest& request, const FilingOutcome& outcome) {
    if (!request.shown || outcome.failedIndex <= 0)
        return request.shown;
    const FileIdentity now = FileIdentity::of(request.path());
    return now.isValid() && now.sameFileAndContent(*request.shown) ? std::optional<FileIdentity>(now) : request.shown;
}

QStringList numbered(const QStringList& names, int number) {
    QStringList result;
    for (const QString& name : names)
        result.append(numberedName(name, number));
    return result;
}

/// The first number from `from` on under which the whole capture can go into the target folder: each of its
/// numbered names free (or holding the same bytes), and no other file there of that numbered base name, which
/// would join the capture (a sidecar of another picture). 0 when none up to LastNumber is.
int firstFreeNumber(const FilingRequest& request, const QStringList& names, int from) {
    QHash<QString, QStringList> byKey;
    const QStringList present =
        QDir(request.targetFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : present)
        if (const QStringView key = captureKey(name); !key.isEmpty())
            byKey[key.toString()].append(name);
    for (int number = from; number <= LastNumber; ++number) {
        const QStringList candidate = numbered(names, number);
        const QSet<QString> ours(candidate.cbegin(), candidate.cend());
        bool usable = true;
        for (const QString& name : byKey.value(captureKey(candidate.first()).toString()))
            usable = usable && ours.contains(name);
        for (qsizetype i = 0; usable && i < names.size(); ++i)
            usable = freeOrSame(joinPath(request.folder, names[i]), joinPath(request.targetFolder, candidate[i]));
        if (usable)
            return number;
    }
    return 0;
}

} // namespace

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
    watchOthers();
}

void FilingWorker::watchOthers() {
    if (!m_history || !m_history->stepsOfOthersUnderWay())
        return;
    if (!m_othersCheck) {
        m_othersCheck = new QTimer(this);
        m_othersCheck->setSingleShot(true);
        m_othersCheck->setInterval(1000);
        connect(m_othersCheck, &QTimer::timeout, this, &FilingWorker::checkHistory);
    }
    if (!m_othersCheck->isActive())
        m_othersCheck->start();
}

HistoryMenu FilingWorker::menu() {
    return {m_history->undoStep(), m_history->redoStep()};
}

void FilingWorker::checkHistory() {
    if (m_history && m_history->refreshIfChanged())
        emit historyChanged(menu());
    reportRecoveries();
    reportJournalNotes();
    watchOthers();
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
    // The picture first, then the rest of its capture: all of them arrive, or none.
    reply.companions = companionsOf(request);
    const QStringList names = QStringList{request.name} + reply.companions;
    if (request.sameName == SameNameChoice::Replace) {
        reply.filing = fileUnder(request, names, names, ExistingFile::Replace, request.shown);
        return reply;
    }
    std::optional<FileIdentity> shown = request.shown;
    // Keep Both and Ask never replace a file of other content, also not one that takes a free name meanwhile.
    qsizetype taken = -1;
    for (qsizetype i = 0; taken < 0 && i < names.size(); ++i)
        if (!freeOrSame(joinPath(request.folder, names[i]), joinPath(request.targetFolder, names[i])))
            taken = i;
    if (taken < 0) {
        reply.filing = fileUnder(request, names, names, ExistingFile::Keep, shown);
        if (!stoppedByName(reply.filing))
            return reply;
        taken = qMax(0, reply.filing.failedIndex);
        shown = shownAfterRollback(request, reply.filing);
    }
    if (request.sameName == SameNameChoice::Ask) {
        reply.filing = FilingOutcome();
        reply.sameName = describeClash(request, names, taken);
        reply.sameName->shown = shown;
        return reply;
    }
    reply.takenName = names[taken];
    for (int number = 2, tries = 0;; ++number) {
        number = firstFreeNumber(request, names, number);
        if (number == 0)
            break;
        const QStringList filedNames = numbered(names, number);
        reply.filing = fileUnder(request, names, filedNames, ExistingFile::Keep, shown);
        if (reply.filing.ok)
            reply.filedAs = filedNames;
        // A file took the name between the look and the filing: the next free number, looked for again.
        if (!stoppedByName(reply.filing) || ++tries == Retries)
            return reply;
        shown = shownAfterRollback(request, reply.filing);
    }
    // Every number is taken: said as the name being taken.
    reply.filing = FilingOutcome();
    reply.filing.failedIndex = 0;
    reply.filing.fileResult.status = FileOpStatus::DestinationTaken;
    reply.filing.fileResult.errorCode = EEXIST;
    reply.filing.fileResult.errorText = errorText(EEXIST);
    return reply;
}

FilingOutcome FilingWorker::fileUnder(const FilingRequest& request, const QStringList& names,
                                      const QStringList& filedNames, ExistingFile existing,
                                      const std::optional<FileIdentity>& shown) {
    const QList<FileTransfer> files = transfers(request, names, filedNames, existing, shown);
    return request.copying ? m_history->copy(files, request.target) : m_history->move(files, request.target);
}

SameNameClash FilingWorker::describeClash(const FilingRequest& request, const QStringList& names, qsizetype taken) {
    SameNameClash clash;
    clash.name = names[taken];
    const QFileInfo incoming(joinPath(request.folder, clash.name));
    const QFileInfo existing(joinPath(request.targetFolder, clash.name));
    clash.incomingSize = incoming.size();
    clash.incomingModified = incoming.lastModified();
    clash.existingSize = existing.size();
    clash.existingModified = existing.lastModified();
    const int number = firstFreeNumber(request, names, 2);
    clash.keepBothName = number == 0 ? QString() : numberedName(request.name, number);
    return clash;
}

FilingReply FilingWorker::trash(const FilingRequest& request) {
    FilingReply reply;
    reply.companions = companionsOf(request);
    QStringList paths{request.path()};
    for (const QString& companion : reply.companions)
        paths << joinPath(request.folder, companion);
    // Only the file the preview showed goes: one another program put under its name is left alone.
    reply.filing = m_history->trash(paths, request.shown);
    return reply;
}

QStringList FilingWorker::companionsOf(const FilingRequest& request) {
    // A file of the capture that went away since the list was read is left out rather than failing the step.
    return existingFiles(request.folder, request.companions);
}
