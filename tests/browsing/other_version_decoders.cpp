// A decoder module as another install of the program leaves it beside a newer one: its entry has this interface's
// name, but it is of another version of the program, and refuses this one as every module does.

#include "pictures/picture_decoders.h"

#include <QtGlobal>
#include <cstring>

extern "C" Q_DECL_EXPORT const PictureDecoders* pictosortDecoderModule(const DecoderModuleVersion* program) {
    DecoderModuleVersion own = decoderModuleVersionOfThisBuild();
    std::strncpy(own.program, "0.9.0", sizeof(own.program));
    // Never handed out: a program of version 0.9.0 does not exist.
    static const PictureDecoders none{};
    return program && *program == own ? &none : nullptr;
}
