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

/// The step's files: each picture's names in its own folder, filed under its `filedNames` in the target folder,
/// the shown picture first.
QList<FileTransfer> transfers(const QList<StepPicture>& pictures, const QList<QStringList>& filedNames,
                              const QString& targetFolder, ExistingFile existing,
                              const std::optional<FileIdentity>& shown) {
    QList<FileTransfer> files;
    for (qsizetype p = 0; p < pictures.size(); ++p) {
        for (qsizetype i = 0; i < pictures[p].names.size(); ++i) {
            FileTransfer file{joinPath(pictures[p].folder, pictures[p].names[i]),
                              joinPath(targetFolder, filedNames[p][i])};
            file.existing = existing;
            files.append(file);
        }
    }
    if (!files.isEmpty())
        files.first().previewed = shown;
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
/// numbered names free (or holding the same bytes) and not `claimed` by another picture of the step, and no
/// other file there of that numbered base name, which would join the capture (a sidecar of another picture). 0
/// when none up to LastNumber is.
int firstFreeNumber(const StepPicture& picture, const QString& targetFolder, int from, const QSet<QString>& claimed) {
    QHash<QString, QStringList> byKey;
    QStringList present =
        QDir(targetFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    present.append(QStringList(claimed.cbegin(), claimed.cend()));
    for (const QString& name : present)
        if (const QStringView key = captureKey(name); !key.isEmpty())
            byKey[key.toString()].append(name);
    const QStringList& names = picture.names;
    for (int number = from; number <= LastNumber; ++number) {
        const QStringList candidate = numbered(names, number);
        const QSet<QString> ours(candidate.cbegin(), candidate.cend());
        bool usable = true;
        for (const QString& name : byKey.value(captureKey(candidate.first()).toString()))
            usable = usable && ours.contains(name);
        for (qsizetype i = 0; usable && i < names.size(); ++i)
            usable = !claimed.contains(candidate[i]) &&
                     freeOrSame(joinPath(picture.folder, names[i]), joinPath(targetFolder, candidate[i]));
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
    // The picture first, then the rest of its capture, then the other pictures selected with it, each with its
    // capture: all of them arrive, or none, as one step.
    const QList<StepPicture> pictures = picturesOf(request, reply);
    const bool replacing = request.sameName == SameNameChoice::Replace;
    std::optional<FileIdentity> shown = request.shown;
    for (int tries = 1;; ++tries) {
        // The names each picture goes under. Keep Both and Ask never replace a file of other content, also not
        // one that takes a free name meanwhile; and no rule lets a picture replace one its own step files (two
        // subfolders' IMG_0001.JPG): the later one takes a number.
        QList<QStringList> filedNames;
        QSet<QString> claimed;
        qsizetype clash = -1;
        qsizetype clashName = -1;
        int clashes = 0;
        qsizetype noNumber = -1;
        QString takenName;
        int renamed = 0;
        for (qsizetype p = 0; p < pictures.size(); ++p) {
            const QStringList& names = pictures[p].names;
            qsizetype taken = -1;
            qsizetype inStep = -1;
            for (qsizetype i = 0; i < names.size(); ++i) {
                if (inStep < 0 && claimed.contains(names[i]))
                    inStep = i;
                if (!replacing && taken < 0 &&
                    !freeOrSame(joinPath(pictures[p].folder, names[i]), joinPath(request.targetFolder, names[i])))
                    taken = i;
            }
            QStringList filed = names;
            if (taken >= 0 && request.sameName == SameNameChoice::Ask) {
                ++clashes;
                if (clash < 0) {
                    clash = p;
                    clashName = taken;
                }
            } else if (taken >= 0 || inStep >= 0) {
                const int number = firstFreeNumber(pictures[p], request.targetFolder, 2, claimed);
                if (number == 0) {
                    noNumber = p;
                    break;
                }
                filed = numbered(names, number);
                if (takenName.isEmpty())
                    takenName = names[taken >= 0 ? taken : inStep];
                ++renamed;
            }
            for (const QString& name : filed)
                claimed.insert(name);
            filedNames.append(filed);
        }
        if (clashes > 0) {
            // Nothing filed: what an earlier try that a name stopped did was taken back.
            reply.filing = FilingOutcome();
            reply.sameName = describeClash(pictures[clash], clashName, request.targetFolder);
            reply.sameName->pictures = clashes;
            reply.sameName->shown = shown;
            return reply;
        }
        if (noNumber >= 0) {
            // Every number is taken: said as the name being taken.
            reply.filing = FilingOutcome();
            for (qsizetype p = 0; p < noNumber; ++p)
                reply.filing.failedIndex += int(pictures[p].names.size());
            reply.filing.fileResult.status = FileOpStatus::DestinationTaken;
            reply.filing.fileResult.errorCode = EEXIST;
            reply.filing.fileResult.errorText = errorText(EEXIST);
            return reply;
        }
        const QList<FileTransfer> files = transfers(pictures, filedNames, request.targetFolder,
                                                    replacing ? ExistingFile::Replace : ExistingFile::Keep, shown);
        const int count = int(pictures.size());
        reply.filing = request.copying ? m_history->copy(files, request.target, count)
                                       : m_history->move(files, request.target, count);
        if (reply.filing.ok && renamed > 0) {
            reply.numbered = renamed;
            if (count == 1) {
                reply.takenName = takenName;
                reply.filedAs = filedNames.first();
            }
        }
        // A file took a name between the look and the filing: the names are looked for again.
        if (!stoppedByName(reply.filing) || tries == Retries)
            return reply;
        shown = shownAfterRollback(request, reply.filing);
    }
}

SameNameClash FilingWorker::describeClash(const StepPicture& picture, qsizetype taken, const QString& targetFolder) {
    SameNameClash clash;
    clash.name = picture.names[taken];
    const QFileInfo incoming(joinPath(picture.folder, clash.name));
    const QFileInfo existing(joinPath(targetFolder, clash.name));
    clash.incomingSize = incoming.size();
    clash.incomingModified = incoming.lastModified();
    clash.existingSize = existing.size();
    clash.existingModified = existing.lastModified();
    const int number = firstFreeNumber(picture, targetFolder, 2, {});
    clash.keepBothName = number == 0 ? QString() : numberedName(picture.names.first(), number);
    return clash;
}

FilingReply FilingWorker::trash(const FilingRequest& request) {
    FilingReply reply;
    QStringList paths;
    for (const StepPicture& picture : picturesOf(request, reply))
        for (const QString& name : picture.names)
            paths << joinPath(picture.folder, name);
    // Only the file the preview showed goes: one another program put under its name is left alone.
    reply.filing = m_history->trash(paths, request.shown, 1 + int(reply.others.size()));
    return reply;
}

QList<StepPicture> FilingWorker::picturesOf(const FilingRequest& request, FilingReply& reply) {
    reply.companions = companionsOf(request);
    QList<StepPicture> pictures{{request.folder, QStringList{request.name} + reply.companions}};
    if (request.others.isEmpty())
        return pictures;
    // Another selected picture that went away since the list was read is left out, as a companion is; the
    // shown one never is, so a step always has its picture. Each is in its own folder.
    for (ListedPicture other : request.others) {
        if (other.folder.isEmpty())
            other.folder = request.folder;
        if (existingFiles(other.folder, {other.name}).isEmpty())
            continue;
        pictures.append({other.folder, QStringList{other.name} + existingFiles(other.folder, other.companions)});
        reply.others << other;
    }
    for (const StepPicture& picture : pictures)
        reply.files << picture.names;
    return pictures;
}

QStringList FilingWorker::companionsOf(const FilingRequest& request) {
    // A file of the capture that went away since the list was read is left out rather than failing the step.
    return existingFiles(request.folder, request.companions);
}
