#pragma once

#include "filesystem/file_identity.h"
#include "pictures/picture_loader.h"

#include <QMutex>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWaitCondition>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QThread;

/// The previews of the few files the user is likely to look at next, decoded ahead in background threads while
/// the user looks at the current one, several at once (one decoder helper each), in the order asked. The
/// picture someone waits for (load(), loadInBackground()) always goes first: decodes ahead leave one thread and
/// one helper for it. Every picture is the file as loadPicture() gives it at that size;
/// a cached copy is used only while the file is still in the state it was decoded from (its FileIdentity,
/// compared with its change time), so a picture changed on disk is decoded again. Only pictures that loaded
/// are kept; a failure is always found afresh.
class PreviewCache : public QObject {
    Q_OBJECT
public:
    /// At most `capacity` pictures, decoded by `parallel` threads at once (0: as many as the decoder helper pool
    /// has).
    explicit PreviewCache(int capacity = 6, QObject* parent = nullptr, int parallel = 0);
    ~PreviewCache() override;

    /// The picture in `path` decoded to `size`, exactly as loadPicture(path, size) would give it now: from the
    /// cache when it holds the file as it is on disk, after waiting for its background decode when that is
    /// under way, and decoded here otherwise. Runs on the caller's thread. With `shown` (the identity the
    /// preview takes as the file it shows), only that file in that state is given: a file changed since fails as
    /// PictureFailure::Changed, and nothing else is read.
    ///
    /// With a `region` (and an empty size), the part of the picture it says at full resolution (see
    /// loadPictureFrom()); every call below takes one the same way, and a part is cached as what the region
    /// asked, whatever the picture's size.
    PictureLoad load(const QString& path, QSize size, const std::optional<FileIdentity>& shown = std::nullopt,
                     const PictureRegion& region = PictureRegion());

    /// The picture in `path` at `size` when the cache holds it decoded from the file in the state `identity`
    /// (its image, full size and region); never waits and never reads the file.
    std::optional<PictureLoad> cached(const QString& path, QSize size, const FileIdentity& identity,
                                      const PictureRegion& region = PictureRegion());

    /// Replaces the pictures waiting to be decoded ahead by `paths` (most likely first), at `size`: those asked
    /// before and not started yet are dropped. They are started in that order, as many at once as the threads
    /// allow but one. Pictures that are cached and unchanged are skipped; a decode under way is not interrupted.
    void prefetch(const QStringList& paths, QSize size, const PictureRegion& region = PictureRegion());

    /// Decodes the picture in `path` at `size` in the background before every picture waiting, and calls
    /// `done` on this object's thread with what load() would have given (kept in the cache when it loaded),
    /// once the event loop gets to it. prefetch() does not drop it; a load() of the same picture meanwhile
    /// waits for it, or decodes it when it had not started, and `done` then gets that. A later call replaces a
    /// request whose `done` has not been called; nothing is called after the cache is gone. With `shown` (the
    /// identity the preview takes as the file it shows), `done` gets only that file in that state: a picture or
    /// failure of the file in another state comes as PictureFailure::Changed.
    void loadInBackground(const QString& path, QSize size, std::function<void(const PictureLoad&)> done,
                          std::optional<std::optional<FileIdentity>> shown = std::nullopt,
                          const PictureRegion& region = PictureRegion());

    /// Drops every picture held and every one waiting to be decoded ahead, to give their memory back; a
    /// decode under way and a loadInBackground() request still end as they would.
    void clear();

    /// Blocks until no decode is waiting or under way in the background.
    void waitForIdle();

    /// How many pictures are held; never more than capacity().
    int count() const;
    int capacity() const { return m_capacity; }
    /// How many decodes may run at once.
    int parallel() const { return m_parallel; }
    /// How many decodes have been done, here and in the background, since creation.
    int decodes() const;

private:
    struct Job {
        QString path;
        QSize size;
        PictureRegion region;
        bool operator==(const Job&) const = default;
    };
    struct Entry {
        Job job;
        FileIdentity identity;
        QImage image;
        QSize fullSize;
        QRect region;
    };

    void run();
    /// Starts the worker threads when they are not running yet. With m_mutex held.
    void startWorker();
    /// The first job of the queue a worker may start now, or the queue's end. With m_mutex held.
    std::deque<Job>::iterator nextJob();
    bool isRunning(const Job& job) const;
    /// Hands `load` of `job`, decoded from the file in the state `decodedFrom` (an empty inner value: the file
    /// was gone; none: the file changed while it was decoded, so its state is not known), to the one waiting for
    /// it in the background, if any. With m_mutex held.
    void handOver(const Job& job, const PictureLoad& load,
                  const std::optional<std::optional<FileIdentity>>& decodedFrom);
    /// Keeps a decoded picture as the most recent one, dropping older copies of the same file and the least
    /// recently used pictures beyond the capacity. Called with m_mutex held.
    void insert(const Job& job, const FileIdentity& identity, const PictureLoad& load);
    /// The cached picture of `job` in the state `identity`, if held; it becomes the most recent. With m_mutex held.
    const Entry* find(const Job& job, const FileIdentity& identity);

    const int m_capacity;
    const int m_parallel;
    mutable QMutex m_mutex;
    QWaitCondition m_work;     // a job was queued, or the worker is to stop
    QWaitCondition m_finished; // a background decode finished, or the queue ran empty
    std::deque<Entry> m_entries;
    std::deque<Job> m_queue;
    std::vector<Job> m_running;
    /// How many of m_running are decodes ahead (not the picture handed over).
    int m_runningAhead = 0;
    // The picture whose result is handed to m_handTo, and that callback.
    std::optional<Job> m_handed;
    std::function<void(const PictureLoad&)> m_handTo;
    // The state of the file that one takes as shown (none: the file is gone), when it asked for one.
    std::optional<std::optional<FileIdentity>> m_handedShown;
    bool m_stopping = false;
    int m_decodes = 0;
    std::vector<QThread*> m_workers;
};
