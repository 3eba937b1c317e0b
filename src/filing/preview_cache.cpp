#include "filing/preview_cache.h"

#include "filesystem/test_hooks.h"
#include "pictures/decoder_helper.h"

#include <QThread>
#include <algorithm>

PreviewCache::PreviewCache(int capacity, QObject* parent, int parallel)
    : QObject(parent), m_capacity(std::max(1, capacity)),
      m_parallel(std::max(1, parallel > 0 ? parallel : decoderHelperCount())) {}

PreviewCache::~PreviewCache() {
    {
        QMutexLocker lock(&m_mutex);
        m_stopping = true;
        m_queue.clear();
        m_work.wakeAll();
    }
    // A decode under way is not interrupted; it takes a fraction of a second at preview size.
    for (QThread* worker : m_workers) {
        worker->wait();
        delete worker;
    }
}

namespace {
PictureLoad loadOf(const QImage& image, QSize fullSize, const QRect& region) {
    PictureLoad load;
    load.image = image;
    load.fullSize = fullSize;
    load.region = region;
    return load;
}
} // namespace

PictureLoad PreviewCache::load(const QString& path, QSize size, const std::optional<FileIdentity>& shown,
                               const PictureRegion& region) {
    const Job job{path, size, region};
    std::optional<FileIdentity> before;
    {
        QMutexLocker lock(&m_mutex);
        m_queue.erase(std::remove(m_queue.begin(), m_queue.end(), job), m_queue.end());
        // Decoding the same picture twice at once would only make both late.
        while (isRunning(job))
            m_finished.wait(&m_mutex);
        lock.unlock();
        before = identifyFile(path);
        lock.relock();
        if (shown && before != shown) {
            PictureLoad changed;
            changed.failure = PictureFailure::Changed;
            return changed;
        }
        if (before) {
            if (const Entry* entry = find(job, *before)) {
                const PictureLoad hit = loadOf(entry->image, entry->fullSize, entry->region);
                handOver(job, hit, std::make_optional(before));
                return hit;
            }
        }
    }
    const PictureLoad load =
        loadPictureInHelper(path, size, PictureFit::KeepProportions, shown, DecodePriority::Shown, region);
    if (load.failure == PictureFailure::Changed)
        return load;
    const std::optional<FileIdentity> after = identifyFile(path);
    QMutexLocker lock(&m_mutex);
    ++m_decodes;
    // Kept only when the file stayed as it was for the whole decode, so the copy is of one state of it.
    if (load.ok() && before && after == before)
        insert(job, *before, load);
    handOver(job, load, after == before ? std::make_optional(before) : std::nullopt);
    return load;
}

std::optional<PictureLoad> PreviewCache::cached(const QString& path, QSize size, const FileIdentity& identity,
                                                const PictureRegion& region) {
    QMutexLocker lock(&m_mutex);
    if (const Entry* entry = find(Job{path, size, region}, identity))
        return loadOf(entry->image, entry->fullSize, entry->region);
    return std::nullopt;
}

void PreviewCache::loadInBackground(const QString& path, QSize size, std::function<void(const PictureLoad&)> done,
                                    std::optional<std::optional<FileIdentity>> shown, const PictureRegion& region) {
    QMutexLocker lock(&m_mutex);
    if (m_stopping)
        return;
    const Job job{path, size, region};
    m_handed = job;
    m_handTo = std::move(done);
    m_handedShown = std::move(shown);
    m_queue.erase(std::remove(m_queue.begin(), m_queue.end(), job), m_queue.end());
    if (!isRunning(job))
        m_queue.push_front(job);
    startWorker();
    m_work.wakeAll();
}

void PreviewCache::handOver(const Job& job, const PictureLoad& load,
                            const std::optional<std::optional<FileIdentity>>& decodedFrom) {
    if (!m_handed || *m_handed != job)
        return;
    m_handed.reset();
    PictureLoad given = load;
    // What another state of the file gave is not said of the one shown, be it a picture or a failure.
    if (m_handedShown && (!decodedFrom || *decodedFrom != *m_handedShown)) {
        given = PictureLoad();
        given.failure = PictureFailure::Changed;
    }
    m_handedShown.reset();
    // Called from the event loop of this object's thread, and dropped with the object.
    QMetaObject::invokeMethod(
        this, [done = std::move(m_handTo), given] { done(given); }, Qt::QueuedConnection);
    m_handTo = nullptr;
}

void PreviewCache::startWorker() {
    if (!m_workers.empty())
        return;
    for (int i = 0; i < m_parallel; ++i) {
        QThread* worker = QThread::create([this] { run(); });
        worker->setObjectName(QStringLiteral("PreviewCache"));
        worker->start();
        m_workers.push_back(worker);
    }
}

bool PreviewCache::isRunning(const Job& job) const {
    return std::find(m_running.begin(), m_running.end(), job) != m_running.end();
}

std::deque<PreviewCache::Job>::iterator PreviewCache::nextJob() {
    // One thread is always left for the picture someone waits for.
    const int aheadLimit = std::max(1, m_parallel - 1);
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        if (m_handed && *m_handed == *it)
            return it;
        if (m_runningAhead < aheadLimit)
            return it;
    }
    return m_queue.end();
}

void PreviewCache::prefetch(const QStringList& paths, QSize size, const PictureRegion& region) {
    QMutexLocker lock(&m_mutex);
    if (m_stopping)
        return;
    m_queue.clear();
    // A picture someone waits for stays first.
    if (m_handed && !isRunning(*m_handed))
        m_queue.push_back(*m_handed);
    for (const QString& path : paths) {
        const Job job{path, size, region};
        if (!path.isEmpty() && !isRunning(job) && std::find(m_queue.begin(), m_queue.end(), job) == m_queue.end())
            m_queue.push_back(job);
    }
    if (m_queue.empty())
        return;
    startWorker();
    m_work.wakeAll();
}

void PreviewCache::clear() {
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
    std::erase_if(m_queue, [this](const Job& job) { return !(m_handed && *m_handed == job); });
}

void PreviewCache::waitForIdle() {
    QMutexLocker lock(&m_mutex);
    while (!m_queue.empty() || !m_running.empty())
        m_finished.wait(&m_mutex);
}

int PreviewCache::count() const {
    QMutexLocker lock(&m_mutex);
    return int(m_entries.size());
}

int PreviewCache::decodes() const {
    QMutexLocker lock(&m_mutex);
    return m_decodes;
}

void PreviewCache::run() {
    QMutexLocker lock(&m_mutex);
    while (!m_stopping) {
        const auto next = nextJob();
        if (next == m_queue.end()) {
            if (m_queue.empty() && m_running.empty())
                m_finished.wakeAll();
            m_work.wait(&m_mutex);
            continue;
        }
        // Running from the moment it leaves the queue, so load() waits for it rather than decoding it too.
        const Job job = *next;
        m_queue.erase(next);
        const bool shown = m_handed && *m_handed == job;
        m_running.push_back(job);
        if (!shown)
            ++m_runningAhead;
        lock.unlock();
        const std::optional<FileIdentity> before = identifyFile(job.path);
        PictureLoad load;
        bool decoded = false;
        bool cached = false;
        lock.relock();
        if (before) {
            if (const Entry* entry = find(job, *before)) {
                load = loadOf(entry->image, entry->fullSize, entry->region);
                cached = true;
            }
        }
        // A file that is gone is only worth decoding (to find out why) for the one waiting for it.
        const bool wanted = m_handed && *m_handed == job;
        // The one waiting for it gets only the file it takes as shown: the helper is given no other.
        const std::optional<FileIdentity> shownState =
            wanted && m_handedShown && *m_handedShown == before ? before : std::nullopt;
        lock.unlock();
        if (!cached && (before || wanted)) {
            load = loadPictureInHelper(job.path, job.size, PictureFit::KeepProportions, shownState,
                                       shown ? DecodePriority::Shown : DecodePriority::Ahead, job.region);
            decoded = true;
            callAfterBackgroundDecode(job.path);
        }
        const std::optional<FileIdentity> after = decoded ? identifyFile(job.path) : std::nullopt;
        // The state the picture is of: the one before, unless the file changed while it was decoded.
        const bool stayed = !decoded || after == before;

        lock.relock();
        m_running.erase(std::find(m_running.begin(), m_running.end(), job));
        if (!shown)
            --m_runningAhead;
        if (decoded) {
            ++m_decodes;
            if (load.ok() && before && stayed)
                insert(job, *before, load);
        }
        if (decoded || cached)
            handOver(job, load, stayed ? std::make_optional(before) : std::nullopt);
        else if (m_handed && *m_handed == job)
            // Asked for after this worker found the file gone and skipped it: the one waiting gets a decode.
            m_queue.push_front(job);
        m_finished.wakeAll();
        // A place for another decode ahead is free.
        m_work.wakeAll();
    }
    m_finished.wakeAll();
}

void PreviewCache::insert(const Job& job, const FileIdentity& identity, const PictureLoad& load) {
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.job == job; }),
                    m_entries.end());
    m_entries.push_front(Entry{job, identity, load.image, load.fullSize, load.region});
    while (int(m_entries.size()) > m_capacity)
        m_entries.pop_back();
}

const PreviewCache::Entry* PreviewCache::find(const Job& job, const FileIdentity& identity) {
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&](const Entry& e) { return e.job == job && e.identity == identity; });
    if (it == m_entries.end())
        return nullptr;
    if (it != m_entries.begin()) {
        Entry entry = std::move(*it);
        m_entries.erase(it);
        m_entries.push_front(std::move(entry));
    }
    return &m_entries.front();
}
