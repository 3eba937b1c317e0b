#include "main_window/file_dates.h"

#include "filesystem/file_identity.h"
#include "filesystem/paths.h"
#include "pictures/decoder_helper.h"

#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <sys/stat.h>
#include <vector>

/// The dates already read, by path, each with the identity of the file it was read from.
struct FileDatesMemory {
    /// Enough for the largest folder the list shows; beyond it the memory starts again.
    static constexpr qsizetype MaxEntries = 250000;

    std::mutex mutex;
    QHash<QString, std::pair<FileIdentity, DateTaken>> dates;

    /// The dates of `paths` (at most ExifDateBatch), those not known for the file in its state read in one
    /// request to a helper.
    std::vector<DateTaken> datesOf(const QStringList& paths, DecodePriority priority) {
        std::vector<DateTaken> result(size_t(paths.size()));
        std::vector<struct stat> files(size_t(paths.size()));
        QStringList unknown;
        std::vector<size_t> unknownAt;
        // The files are looked at first and the memory after, under one lock: the threads that read a folder
        // would otherwise take turns at the lock for every file.
        std::vector<bool> there(size_t(paths.size()));
        for (qsizetype i = 0; i < paths.size(); ++i)
            there[size_t(i)] = ::stat(encodeName(paths[i]).constData(), &files[size_t(i)]) == 0;
        {
            const std::lock_guard lock(mutex);
            for (qsizetype i = 0; i < paths.size(); ++i) {
                if (!there[size_t(i)])
                    continue;
                const struct stat& file = files[size_t(i)];
                const auto known = dates.constFind(paths[i]);
                if (known != dates.cend() && known->first == FileIdentity::fromStat(file)) {
                    result[size_t(i)] = known->second;
                } else if (S_ISREG(file.st_mode)) {
                    unknown.append(paths[i]);
                    unknownAt.push_back(size_t(i));
                }
            }
        }
        for (qsizetype i = 0; i < paths.size(); ++i) {
            if (there[size_t(i)] && !S_ISREG(files[size_t(i)].st_mode))
                result[size_t(i)] = dateTakenOf(std::nullopt, files[size_t(i)]);
        }
        if (unknown.isEmpty())
            return result;
        const std::vector<std::optional<ExifDateText>> texts = readExifDatesInHelper(unknown, priority);
        for (size_t k = 0; k < unknownAt.size(); ++k)
            result[unknownAt[k]] = dateTakenOf(texts[k], files[unknownAt[k]]);
        const std::lock_guard lock(mutex);
        if (dates.size() >= MaxEntries)
            dates.clear();
        for (const size_t i : unknownAt)
            dates.insert(paths[qsizetype(i)], {FileIdentity::fromStat(files[i]), result[i]});
        return result;
    }
};

/// One readFolder(): its files, taken in turn by the pool's threads.
struct FileDatesRead {
    FileDatesRead(const QString& in, const QStringList& files) : folder(in), names(files) {}

    // Const, as the threads share them: a QStringList's operator[] on a list not const detaches it, and two
    // threads detaching the same list at once corrupt the heap.
    const QString folder;
    const QStringList names;
    std::vector<DateTaken> dates;
    std::atomic<qsizetype> next{0};
    std::atomic<int> running{0};
    std::atomic<bool> dropped{false};
};

FileDates::FileDates(QObject* parent)
    : QObject(parent), m_folderPool(new QThreadPool(this)), m_onePool(new QThreadPool(this)),
      m_memory(std::make_shared<FileDatesMemory>()) {
    // One thread a background helper: those are apart from the helpers that decode the shown picture.
    m_folderPool->setMaxThreadCount(backgroundHelperCount());
    m_onePool->setMaxThreadCount(1);
}

FileDates::~FileDates() {
    cancel();
    m_onePool->clear();
    m_folderPool->waitForDone();
    m_onePool->waitForDone();
}

void FileDates::cancel() {
    if (m_read)
        m_read->dropped = true;
    m_read.reset();
}

void FileDates::readFolder(const QString& folder, const QStringList& names, const QString& first) {
    cancel();
    QStringList ordered = names;
    const qsizetype at = first.isEmpty() ? -1 : names.indexOf(first);
    if (at > 0)
        std::rotate(ordered.begin(), ordered.begin() + at, ordered.begin() + at + 1);
    auto read = std::make_shared<FileDatesRead>(folder, ordered);
    read->dates.resize(size_t(read->names.size()));
    m_read = read;
    const qsizetype batches = (read->names.size() + ExifDateBatch - 1) / ExifDateBatch;
    const int threads = int(std::clamp<qsizetype>(batches, 1, m_folderPool->maxThreadCount()));
    read->running = threads;
    for (int i = 0; i < threads; ++i) {
        m_folderPool->start([this, read, memory = m_memory] {
            // A batch of files at a time: one round trip to a helper for all those not known.
            for (;;) {
                const qsizetype from = read->next.fetch_add(ExifDateBatch);
                if (from >= read->names.size() || read->dropped)
                    break;
                QStringList paths;
                for (qsizetype k = from; k < std::min(from + ExifDateBatch, read->names.size()); ++k)
                    paths.append(joinPath(read->folder, read->names[k]));
                const std::vector<DateTaken> dates = memory->datesOf(paths, DecodePriority::Background);
                std::copy(dates.begin(), dates.end(), read->dates.begin() + from);
            }
            if (--read->running > 0 || read->dropped)
                return;
            QHash<QString, DateTaken> dates;
            dates.reserve(read->names.size());
            for (qsizetype k = 0; k < read->names.size(); ++k)
                dates.insert(read->names[k], read->dates[size_t(k)]);
            // The object outlives its threads (its destructor waits for them); the result is handed over
            // through the event loop, and dropped there when another read was asked for since.
            QMetaObject::invokeMethod(
                this,
                [this, read, dates = std::move(dates)] {
                    if (m_read == read && !read->dropped) {
                        m_read.reset();
                        emit datesRead(read->folder, dates);
                    }
                },
                Qt::QueuedConnection);
        });
    }
}

void FileDates::readOne(const QString& path) {
    // Only the newest asks: a date of a picture stepped past is never read.
    m_onePool->clear();
    m_onePool->start([this, path, memory = m_memory] {
        const DateTaken date = memory->datesOf({path}, DecodePriority::Ahead).front();
        QMetaObject::invokeMethod(
            this, [this, path, date] { emit dateRead(path, date); }, Qt::QueuedConnection);
    });
}
