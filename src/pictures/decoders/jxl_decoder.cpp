#include "pictures/decoders/jxl_decoder.h"

#include <QFile>
#include <jxl/decode.h>
#include <jxl/resizable_parallel_runner.h>
#include <memory>
#include <vector>

namespace {
const QString JpegXl = QStringLiteral("JPEG XL");

// The file is handed to libjxl a piece at a time, so the size in its header is checked before the rest is read.
constexpr qint64 ChunkBytes = 1 << 20;

// A read that failed is the file's fault, whatever libjxl made of what it got.
PictureLoad jxlFailure(QFile& file, PictureProblem problem, QSize fullSize = QSize()) {
    if (file.error() != QFileDevice::NoError)
        return unreadableLoad(file.errorString(), JpegXl);
    return failedLoad(problem, JpegXl, fullSize);
}
} // namespace

PictureLoad decodeJxl(QFile& file, const PictureRequest& request) {
    if (!file.seek(0))
        return unreadableLoad(file.errorString(), JpegXl);
    const std::unique_ptr<JxlDecoder, decltype(&JxlDecoderDestroy)> decoder(JxlDecoderCreate(nullptr),
                                                                            JxlDecoderDestroy);
    const std::unique_ptr<void, decltype(&JxlResizableParallelRunnerDestroy)> runner(
        JxlResizableParallelRunnerCreate(nullptr), JxlResizableParallelRunnerDestroy);
    if (!decoder || !runner ||
        JxlDecoderSubscribeEvents(decoder.get(), JXL_DEC_BASIC_INFO | JXL_DEC_FULL_IMAGE) != JXL_DEC_SUCCESS ||
        JxlDecoderSetParallelRunner(decoder.get(), JxlResizableParallelRunner, runner.get()) != JXL_DEC_SUCCESS)
        return jxlFailure(file, PictureProblem::TooLarge);

    // Four channels whether or not the picture has alpha: rows of four bytes a pixel are what QImage holds,
    // and an opaque picture's as RGBX, which Qt scales without converting it first.
    const JxlPixelFormat pixelFormat{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    QImage::Format imageFormat = QImage::Format_RGBA8888;
    std::vector<uint8_t> input;
    bool endOfFile = false;
    QSize upright;
    QImage image;
    for (;;) {
        const JxlDecoderStatus status = JxlDecoderProcessInput(decoder.get());
        switch (status) {
        case JXL_DEC_NEED_MORE_INPUT: {
            if (endOfFile)
                return jxlFailure(file, PictureProblem::Damaged, upright);
            const size_t unused = JxlDecoderReleaseInput(decoder.get());
            input.erase(input.begin(), input.end() - qsizetype(unused));
            const size_t kept = input.size();
            input.resize(kept + ChunkBytes);
            const qint64 got = file.read(reinterpret_cast<char*>(input.data() + kept), ChunkBytes);
            if (got < 0)
                return unreadableLoad(file.errorString(), JpegXl);
            input.resize(kept + size_t(got));
            endOfFile = got < ChunkBytes;
            if (JxlDecoderSetInput(decoder.get(), input.data(), input.size()) != JXL_DEC_SUCCESS)
                return jxlFailure(file, PictureProblem::Damaged, upright);
            if (endOfFile)
                JxlDecoderCloseInput(decoder.get());
            break;
        }
        case JXL_DEC_BASIC_INFO: {
            JxlBasicInfo info;
            if (JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS)
                return jxlFailure(file, PictureProblem::Damaged);
            // libjxl turns the picture upright itself (JxlDecoderSetKeepOrientation is left off).
            const QSize stored(int(qMin<uint32_t>(info.xsize, INT_MAX)), int(qMin<uint32_t>(info.ysize, INT_MAX)));
            upright = info.orientation >= JXL_ORIENT_TRANSPOSE ? stored.transposed() : stored;
            if (info.alpha_bits == 0)
                imageFormat = QImage::Format_RGBX8888;
            // Its own planes in floating point and the copy for the screen are in memory at once.
            if (!fitsInMemoryBudget(upright, 16))
                return failedLoad(PictureProblem::TooLarge, JpegXl, upright);
            JxlResizableParallelRunnerSetThreads(runner.get(),
                                                 JxlResizableParallelRunnerSuggestThreads(info.xsize, info.ysize));
            break;
        }
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
            size_t bytes = 0;
            if (JxlDecoderImageOutBufferSize(decoder.get(), &pixelFormat, &bytes) != JXL_DEC_SUCCESS)
                return jxlFailure(file, PictureProblem::Damaged, upright);
            image = QImage(upright, imageFormat);
            if (image.isNull())
                return failedLoad(PictureProblem::TooLarge, JpegXl, upright);
            if (size_t(image.sizeInBytes()) != bytes ||
                JxlDecoderSetImageOutBuffer(decoder.get(), &pixelFormat, image.bits(), bytes) != JXL_DEC_SUCCESS)
                return jxlFailure(file, PictureProblem::Damaged, upright);
            break;
        }
        case JXL_DEC_FULL_IMAGE: {
            // The first frame is the picture; an animation's later frames are not looked at.
            PictureLoad load;
            load.format = JpegXl;
            load.fullSize = upright;
            load.image = scaledImage(image, request.outputSize(upright));
            load.image.convertTo(imageFormat == QImage::Format_RGBX8888 ? QImage::Format_RGB32
                                                                        : QImage::Format_ARGB32_Premultiplied);
            return load;
        }
        case JXL_DEC_SUCCESS:
        case JXL_DEC_ERROR:
        default:
            return jxlFailure(file, PictureProblem::Damaged, upright);
        }
    }
}
