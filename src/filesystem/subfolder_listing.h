#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

/// How far a file list with its subfolders reaches: folders up to 8 levels below the shown one, and 100,000
/// entries in all.
inline constexpr int SubfolderDepthLimit = 8;
inline constexpr int SubfolderEntryLimit = 100000;

/// What a file list with subfolders lists, fixed when it is asked.
struct SubfolderWalk {
    QString root;     ///< the shown folder
    QString patterns; ///< matched against the file names, never against their folders
    bool groupCaptures = false;
    /// Whether the shown folder's own files are listed too; without them only its subfolders are read.
    bool withRootFiles = true;
    int entryLimit = SubfolderEntryLimit;
    int depthLimit = SubfolderDepthLimit;
};

/// One folder's share of the list. Its entries and their companions are named relative to the shown folder
/// ("101CANON/IMG_0001.JPG"), each byte of a name that is not UTF-8 kept as decodeName() reads it.
struct SubfolderPart {
    QString folder; ///< the folder read, as a full path (for the folder watch)
    QStringList names;
    /// With captures grouped, for each name the other files of its capture (filesystem/captures.h); else empty.
    QList<QStringList> companions;
};

/// How a walk ended.
struct SubfolderWalkEnd {
    bool depthReached = false;   ///< a folder at the deepest level read has subfolders that were not read
    bool entriesReached = false; ///< the entries were cut at the limit
    bool rootOpened = false;     ///< false when the shown folder could not be read
};

/// Reads the shown folder and its subfolders as one list: a folder's own files in the file list's order
/// (sortNaturally()), then each subfolder in that order, with its own subfolders before the next, so every
/// part that comes can be put at the end of what came before. Hidden folders are left out, and a link to a
/// folder is not followed (a link to a file is listed, as in any folder). Each part goes to `take` as it is
/// read; `take` returns false to end the walk there.
SubfolderWalkEnd walkSubfolders(const SubfolderWalk& walk, const std::function<bool(SubfolderPart&&)>& take);

/// Walks on a thread of its own, one walk at a time, handing the parts back through the event loop of the
/// thread it lives on. A new walk drops whatever the last one had not handed over.
class SubfolderReader : public QObject {
    Q_OBJECT
public:
    explicit SubfolderReader(QObject* parent = nullptr);
    ~SubfolderReader() override;

    void start(const SubfolderWalk& walk);
    /// Drops the running walk, if any: nothing more of it comes.
    void stop();
    bool running() const { return m_running; }
    /// The parts read since the last call, in order.
    QList<SubfolderPart> takeParts();

signals:
    /// Parts are waiting for takeParts(); raised once until they are taken.
    void partsReady();
    /// The walk has ended and every part of it has been raised by partsReady().
    void finished(const SubfolderWalkEnd& end);

private:
    struct Walk;
    void joinEnded();

    std::shared_ptr<Walk> m_walk;
    bool m_running = false;
    std::vector<std::pair<std::shared_ptr<Walk>, std::thread>> m_threads;
};
