#include "pictures/picture_decoders.h"

#include <QByteArray>
#include <atomic>
#include <dlfcn.h>
#include <mutex>

namespace {
std::atomic<int> openedState{int(DecoderModuleState::Unknown)};
std::atomic<bool> helperMetOtherVersion{false};
} // namespace

const PictureDecoders* pictureDecoders() {
    static const PictureDecoders* decoders = nullptr;
    static std::once_flag opened;
    std::call_once(opened, [] {
        openedState = int(DecoderModuleState::Missing);
        const QByteArray path = programFilePath(ProgramFile::DecoderModule);
        // Never closed: the decoders stay until the program ends.
        void* module = path.isEmpty() ? nullptr : ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!module)
            return;
        // A module without the entry is from before the version check; one with it refuses another version
        // itself. Nothing else of a module of another version is called: its PictureDecoders may not be ours.
        const auto entry = reinterpret_cast<PictureDecodersEntryFunction>(::dlsym(module, PictureDecodersEntry));
        const DecoderModuleVersion version = decoderModuleVersionOfThisBuild();
        decoders = entry ? entry(&version) : nullptr;
        openedState = int(decoders ? DecoderModuleState::Opened : DecoderModuleState::OtherVersion);
    });
    return decoders;
}

DecoderModuleState decoderModuleState() {
    if (helperMetOtherVersion)
        return DecoderModuleState::OtherVersion;
    return DecoderModuleState(openedState.load());
}

void noteHelpersDecoderModule(DecoderModuleState state) {
    if (state == DecoderModuleState::OtherVersion)
        helperMetOtherVersion = true;
}
