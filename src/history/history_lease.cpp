#include "history/history_lease.h"

#include "filesystem/paths.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QLatin1String Prefix("lease-");

/// The same file as the descriptor, still under `path`.
bool stillNamed(int fd, const QByteArray& path) {
    struct stat open, named;
    return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

} // namespace

HistoryLease::~HistoryLease() {
    release();
}

bool HistoryLease::isLeaseName(const QString& name) {
    if (!name.startsWith(Prefix))
        return false;
    const QString rest = name.mid(Prefix.size());
    const qsizetype dash = rest.indexOf(u'-');
    if (dash <= 0 || dash + 1 >= rest.size())
        return false;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QChar c = rest[i];
        const bool digit = c >= u'0' && c <= u'9';
        const bool hex = digit || (c >= u'a' && c <= u'f');
        if (i == dash ? c != u'-' : !(i < dash ? digit : hex))
            return false;
    }
    return true;
}

bool HistoryLease::hold(const QByteArray& path, bool wait) {
    while (::flock(m_file.get(), LOCK_EX | (wait ? 0 : LOCK_NB)) != 0)
        if (errno != EINTR)
            return false;
    // A lease file is removed only under its flock(): when it was removed (or replaced) between the open()
    // and now, the lock taken is on a file nobody can find.
    return stillNamed(m_file.get(), path);
}

bool HistoryLease::create(const QString& folder) {
    release();
    // A few tries: a name is only lost to a remover that took the lock of a file just made, before its maker.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString name =
            Prefix + QString::number(::getpid()) + u'-' + QString::number(QRandomGenerator::system()->generate64(), 16);
        const QString path = joinPath(folder, name);
        const QByteArray native = nativePath(path);
        m_file.reset(::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!m_file.isOpen()) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        // Waiting here is for a remover that holds the new file for a moment, never for a step.
        if (hold(native, true)) {
            m_path = path;
            m_name = name;
            return true;
        }
        m_file.reset(-1);
    }
    return false;
}

HistoryLease::Probe HistoryLease::take(const QString& folder, const QString& name) {
    release();
    if (!isLeaseName(name))
        return Probe::Unusable;
    const QString path = joinPath(folder, name);
    const QByteArray native = nativePath(path);
    m_file.reset(::open(native.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!m_file.isOpen())
        return Probe::Unusable;
    if (!hold(native, false)) {
        // Held by its owner or by another instance recovering its steps; or removed just now by one that
        // ended them, which the next read of the journal shows.
        m_file.reset(-1);
        return Probe::Live;
    }
    m_path = path;
    m_name = name;
    return Probe::Taken;
}

void HistoryLease::release() {
    if (!m_file.isOpen())
        return;
    // Removed before the lock goes, so nobody finds the file unlocked in between.
    ::unlink(nativePath(m_path).constData());
    m_file.reset(-1);
    m_path.clear();
    m_name.clear();
}

void HistoryLease::removeStale(const QString& folder, const QStringList& keep) {
    const QByteArray native = nativePath(folder);
    DIR* dir = ::opendir(native.constData());
    if (!dir)
        return;
    QStringList names;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = decodeName(entry->d_name);
        if (isLeaseName(name) && !keep.contains(name))
            names.append(name);
    }
    ::closedir(dir);
    for (const QString& name : names) {
        const QByteArray path = nativePath(joinPath(folder, name));
        // Never made anew here: a file that is gone stays gone.
        FileDescriptor file(::open(path.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        if (!file.isOpen() || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0 || !stillNamed(file.get(), path))
            continue;
        ::unlink(path.constData());
    }
}
