#include "pictures/decoder_files.h"

#include <QByteArrayList>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <unistd.h>

namespace {
/// The folder of the running executable, with its final '/'; empty when the system does not say.
QByteArray executableFolder() {
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0)
        return QByteArray();
    const QByteArray path(self, length);
    return path.left(path.lastIndexOf('/') + 1);
}

/// What the build-tree file beside the executable says `key` is; nothing when there is no such file (an
/// installed program, a portable copy) or it names no such key.
std::optional<QByteArray> buildTreeEntry(const QByteArray& folder, const QByteArray& key) {
    const QByteArray path = folder + "pictosort-build-tree.txt";
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return std::nullopt;
    QByteArray text(8192, '\0');
    ssize_t got;
    do
        got = ::read(fd, text.data(), size_t(text.size()));
    while (got < 0 && errno == EINTR);
    ::close(fd);
    text.truncate(got < 0 ? 0 : got);
    const QByteArray start = key + '=';
    for (const QByteArray& line : text.split('\n')) {
        if (line.startsWith(start))
            return line.mid(start.size());
    }
    return std::nullopt;
}

std::mutex givenModuleMutex;
std::optional<QByteArray> givenModule;
} // namespace

DecoderModuleVersion decoderModuleVersionOfThisBuild() {
    DecoderModuleVersion version;
    version.interface = DecoderModuleInterface;
    version.qt = QT_VERSION;
    static_assert(sizeof(PICTOSORT_VERSION) <= sizeof(version.program), "the version fits with its NUL");
    std::memcpy(version.program, PICTOSORT_VERSION, sizeof(PICTOSORT_VERSION));
    return version;
}

QByteArray programFilePath(ProgramFile file) {
    if (file == ProgramFile::DecoderModule) {
        const std::lock_guard lock(givenModuleMutex);
        if (givenModule)
            return *givenModule;
    }
    const QByteArray folder = executableFolder();
    if (folder.isEmpty())
        return QByteArray();
    const QByteArray key = file == ProgramFile::DecoderModule ? "decoder-module" : "decoder-helper";
    if (const std::optional<QByteArray> built = buildTreeEntry(folder, key))
        return *built;
    // The prefix: the folder above the executable's (which has no link in it: the system resolved them all).
    const QByteArray prefix = folder.left(folder.lastIndexOf('/', folder.size() - 2) + 1);
    return QByteArray(prefix + (file == ProgramFile::DecoderModule ? PICTOSORT_DECODERS_INSTALLED
                                                                   : PICTOSORT_DECODER_HELPER_INSTALLED));
}

void useDecoderModuleAt(const QByteArray& path) {
    const std::lock_guard lock(givenModuleMutex);
    givenModule = path;
}

bool decoderModuleInstalled() {
    const QByteArray path = programFilePath(ProgramFile::DecoderModule);
    return !path.isEmpty() && ::access(path.constData(), R_OK) == 0;
}
