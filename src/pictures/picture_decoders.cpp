#include "pictures/picture_decoders.h"

#include <QByteArray>
#include <QFile>
#include <dlfcn.h>
#include <mutex>
#include <unistd.h>

namespace {
/// The module beside an installed program (its folder's ../lib/pictosort), else the one of this build. The
/// decoder helper, which opens it too, is installed in that folder itself, beside the module.
QByteArray modulePath() {
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length > 0) {
        const QByteArray exe(self, length);
        const QByteArray folder = exe.left(exe.lastIndexOf('/') + 1);
        QByteArray installed = folder + PICTOSORT_DECODERS_RELATIVE;
        if (folder.endsWith("/pictosort/"))
            installed = folder + installed.mid(installed.lastIndexOf('/') + 1);
        if (::access(installed.constData(), R_OK) == 0)
            return installed;
    }
    return QByteArrayLiteral(PICTOSORT_DECODERS_BUILT);
}
} // namespace

const PictureDecoders* pictureDecoders() {
    static const PictureDecoders* decoders = nullptr;
    static std::once_flag opened;
    std::call_once(opened, [] {
        // Never closed: the decoders stay until the program ends.
        void* module = ::dlopen(modulePath().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!module)
            return;
        using Entry = const PictureDecoders* (*)();
        if (auto entry = reinterpret_cast<Entry>(::dlsym(module, PictureDecodersEntry)))
            decoders = entry();
    });
    return decoders;
}

bool pictureDecodersInstalled() {
    return ::access(modulePath().constData(), R_OK) == 0;
}
