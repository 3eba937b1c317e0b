/*
 * Gives a test a folder on a separate file system, and a temporary change of an environment
 * variable, both undone by destructors. The folder is a fresh tmpfs if mounting works, else
 * optionally one in /dev/shm; failing both, the object stays invalid.
 */
#include "support/scratch_fs.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {
bool otherDevice(const QString& a, const QString& b) {
    struct stat sa, sb;
    // A path that cannot be examined counts as not different, so the fallback is refused.
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
           sa.st_dev != sb.st_dev;
}
} // namespace

ScratchFileSystem::ScratchFileSystem(qint64 sizeBytes, bool allowShm) {
    const QByteArray options = "size=" + QByteArray::number(sizeBytes) + ",mode=0755";
    if (m_mountPoint.isValid() && ::mount("tmpfs", QFile::encodeName(m_mountPoint.path()).constData(), "tmpfs",
                                          MS_NOSUID | MS_NODEV, options.constData()) == 0) {
        m_mounted = true;
        m_valid = true;
        return;
    }
    m_reason = "cannot mount a tmpfs here: " + QByteArray(std::strerror(errno));
    if (!allowShm)
        return;
    m_shm = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/pictosort-test-XXXXXX"));
    if (m_shm->isValid() && otherDevice(m_shm->path(), QDir::tempPath())) {
        m_valid = true;
        return;
    }
    m_shm.reset();
    m_reason += ", and /dev/shm is not another file system than " + QFile::encodeName(QDir::tempPath());
}

ScratchFileSystem::~ScratchFileSystem() {
    // A lazy unmount detaches even while files are open there, and comes before the member's
    // destructor removes the folder.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_mountPoint.path()).constData(), MNT_DETACH);
}

QString ScratchFileSystem::path() const {
    return m_shm ? m_shm->path() : m_mountPoint.path();
}

EnvironmentOverride::EnvironmentOverride(const char* name, const QByteArray& value)
    : m_name(name), m_old(qgetenv(name)), m_wasSet(qEnvironmentVariableIsSet(name)) {
    qputenv(name, value);
}

EnvironmentOverride::~EnvironmentOverride() {
    // An empty value and an unset variable both read as empty, so the flag decides which to
    // restore.
    if (m_wasSet)
        qputenv(m_name.constData(), m_old);
    else
        qunsetenv(m_name.constData());
}
