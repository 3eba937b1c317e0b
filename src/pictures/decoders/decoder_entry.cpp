#include "pictures/decoders/exif_date.h"
#include "pictures/decoders/heif_decoder.h"
#include "pictures/decoders/jxl_decoder.h"
#include "pictures/decoders/raw_decoder.h"
#include "pictures/picture_decoders.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT const PictureDecoders* pictosortPictureDecoders() {
    static const PictureDecoders decoders{decodeHeif, decodeJxl, decodeRaw, readExifDate};
    return &decoders;
}
