#include "pictures/decoders/exif_date.h"
#include "pictures/decoders/heif_decoder.h"
#include "pictures/decoders/jxl_decoder.h"
#include "pictures/decoders/raw_decoder.h"
#include "pictures/picture_decoders.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT const PictureDecoders* pictosortDecoderModule(const DecoderModuleVersion* program) {
    static const PictureDecoders decoders{decodeHeif, decodeJxl, decodeRaw, readExifDate};
    // Only the program of this build gets the decoders: the version, the interface and Qt must all be the same.
    if (!program || !(*program == decoderModuleVersionOfThisBuild()))
        return nullptr;
    return &decoders;
}
