#include "filesystem/subfolder_listing.h"

#include "filesystem/captures.h"
#include "filesystem/folder_listing.h"
#include "filesystem/paths.h"

#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Subfolder {
    QString name; ///< as decodeName() reads it
    QByteArray bytes;
};

class Walker {
public:
    Walker(const SubfolderWalk& walk, const std::function<bool(SubfolderPart&&)>& take)
        : m_walk(walk), m_take(take), m_pattern(walk.patterns) {}

    SubfolderWalkEnd end;

    /// Lists one folder read into `scan` (open as `fd`) and then its subfolders; false once the walk is to end.
    bool visit(const FolderScan& scan, int fd, const QString& path, const QString& prefix, int depth, bool listFiles) {
        if (listFiles && !listPart(scan, path, prefix))
            return false;
        std::vector<Subfolder> subfolders;
        for (const FolderScan::Entry& entry : scan.entries)
            if (entry.kind == FolderScan::Kind::Folder)
                subfolders.push_back({decodeName(scan.name(entry)), scan.name(entry).toByteArray()});
        if (subfolders.empty() || fd < 0)
            return true;
        if (depth >= m_walk.depthLimit) {
            // Said only for a folder that would have been read: a link to a folder is not one.
            for (const Subfolder& sub : subfolders) {
                struct stat st {};
                if (fstatat(fd, sub.bytes.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
                    end.depthReached = true;
                    break;
                }
            }
            return true;
        }
        QStringList names;
        names.reserve(qsizetype(subfolders.size()));
        for (const Subfolder& sub : subfolders)
            names.append(sub.name);
        for (const qsizetype at : naturalOrder(names)) {
            const Subfolder& sub = subfolders[size_t(at)];
            int subFd = -1;
            // Opened without following a link, so a link to a folder is never read (nor a loop walked), and a
            // folder that went meanwhile is simply not listed.
            const std::shared_ptr<const FolderScan> subScan = scanFolderAt(fd, sub.bytes, &subFd);
            if (!subScan->opened)
                continue;
            const bool go = visit(*subScan, subFd, joinPath(path, sub.name), prefix + sub.name + u'/', depth + 1, true);
            if (subFd >= 0)
                close(subFd);
            if (!go)
                return false;
        }
        return true;
    }

private:
    bool listPart(const FolderScan& scan, const QString& path, const QString& prefix) {
        QStringList listed;
        QStringList unlisted;
        for (const FolderScan::Entry& entry : scan.entries) {
            if (entry.kind != FolderScan::Kind::File)
                continue;
            QString name = decodeName(scan.name(entry));
            (m_pattern.matches(name) ? listed : unlisted).append(std::move(name));
        }
        sortNaturally(listed);
        SubfolderPart part;
        part.folder = path;
        if (m_walk.groupCaptures) {
            CaptureListing captures = groupCaptures(listed, unlisted);
            part.names = std::move(captures.names);
            part.companions = std::move(captures.companions);
        } else {
            part.names = std::move(listed);
        }
        if (!prefix.isEmpty()) {
            for (QString& name : part.names)
                name.prepend(prefix);
            for (QStringList& others : part.companions)
                for (QString& name : others)
                    name.prepend(prefix);
        }
        const qsizetype room = qMax<qsizetype>(0, m_walk.entryLimit - m_listed);
        if (part.names.size() > room) {
            part.names.resize(room);
            if (part.companions.size() > room)
                part.companions.resize(room);
            end.entriesReached = true;
        }
        m_listed += part.names.size();
        return m_take(std::move(part)) && !end.entriesReached;
    }

    const SubfolderWalk& m_walk;
    const std::function<bool(SubfolderPart&&)>& m_take;
    const WildcardPattern m_pattern;
    qsizetype m_listed = 0;
};

} // namespace

SubfolderWalkEnd walkSubfolders(const SubfolderWalk& walk, const std::function<bool(SubfolderPart&&)>& take) {
    Walker walker(walk, take);
    const std::shared_ptr<const FolderScan> scan = scanFolder(walk.root);
    if (!scan->opened)
        return walker.end;
    walker.end.rootOpened = true;
    // The shown folder itself may be a link (the user opened it); below it, none is followed.
    const int fd = open(encodeName(walk.root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    walker.visit(*scan, fd, walk.root, QString(), 0, walk.withRootFiles);
    if (fd >= 0)
        close(fd);
    return walker.end;
}

struct SubfolderReader::Walk {
    std::atomic<bool> dropped{false};
    std::atomic<bool> ended{false};
    std::mutex mutex;
    QList<SubfolderPart> parts;
    bool notified = false;
};

SubfolderReader::SubfolderReader(QObject* parent) : QObject(parent) {}

SubfolderReader::~SubfolderReader() {
    stop();
    // Nothing of a walk may come once this is gone: each thread ends at its next folder.
    for (auto& [walk, thread] : m_threads)
        thread.join();
}

void SubfolderReader::stop() {
    if (m_walk)
        m_walk->dropped = true;
    m_walk.reset();
    m_running = false;
}

void SubfolderReader::joinEnded() {
    for (auto it = m_threads.begin(); it != m_threads.end();) {
        if (it->first->ended) {
            it->second.join();
            it = m_threads.erase(it);
        } else {
            ++it;
        }
    }
}

void SubfolderReader::start(const SubfolderWalk& walk) {
    stop();
    // A dropped walk stuck on a slow folder is not waited for here: it ends on its own, and nothing of it is
    // handed over.
    joinEnded();
    auto state = std::make_shared<Walk>();
    m_walk = state;
    m_running = true;
    std::thread thread([this, state, walk] {
        const SubfolderWalkEnd end = walkSubfolders(walk, [this, &state](SubfolderPart&& part) {
            if (state->dropped)
                return false;
            bool notify = false;
            {
                const std::lock_guard<std::mutex> lock(state->mutex);
                state->parts.append(std::move(part));
                notify = !std::exchange(state->notified, true);
            }
            // One notice for all the parts that come before the window takes them, however many.
            if (notify)
                QMetaObject::invokeMethod(
                    this,
                    [this, state] {
                        if (state == m_walk)
                            emit partsReady();
                    },
                    Qt::QueuedConnection);
            return !state->dropped;
        });
        QMetaObject::invokeMethod(
            this,
            [this, state, end] {
                if (state != m_walk)
                    return;
                // Every notice of this walk came before this (one thread, one receiver, in order); a part still
                // waiting is handed over before the end is told.
                bool waiting = false;
                {
                    const std::lock_guard<std::mutex> lock(state->mutex);
                    waiting = !state->parts.isEmpty();
                }
                if (waiting)
                    emit partsReady();
                if (state != m_walk)
                    return;
                m_running = false;
                emit finished(end);
            },
            Qt::QueuedConnection);
        state->ended = true;
    });
    m_threads.emplace_back(state, std::move(thread));
}

QList<SubfolderPart> SubfolderReader::takeParts() {
    if (!m_walk)
        return {};
    const std::lock_guard<std::mutex> lock(m_walk->mutex);
    m_walk->notified = false;
    return std::exchange(m_walk->parts, {});
}
