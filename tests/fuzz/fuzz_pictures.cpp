// The picture decoders meet whatever a card, a download or an attacker puts in a file. Each input is decoded as
// the decoder helper decodes a picture (decodeAsHelper(), from a descriptor, at a preview's size, and a part of
// it at 100 %, as a zoomed view asks, which a JPEG decodes by cropping and skipping), and its date taken read as
// the helper reads it (readExifDateAsHelper(), Exiv2): nothing may crash, overrun, hang past the helper's time
// limit or allocate beyond the memory budget (the fuzzer's own limits stand for the helper's); a picture that
// loads is no larger than asked for, and one that does not says why.
//
// Built two ways: with PICTOSORT_FUZZ as a libFuzzer target, and otherwise as a test that feeds it every
// file of the seed corpus (small pictures of each format), so any input a fuzz run ever found stays in the
// ordinary suite.

#include "pictures/date_taken.h"
#include "pictures/decoder_helper.h"
#include "pictures/picture_loader.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {

const QSize Target(160, 120);
/// A view of 64 x 48 device pixels at 100 %, right of the middle and below it, with a margin of 8.
const PictureRegion Part{QSize(64, 48), 1, QPointF(0.7, 0.6), 8};
/// The most a part may be: the view and its margin, a JPEG's widened by blocks of at most 32 pixels.
constexpr int PartMost = 64 + 16 + 32;

[[noreturn]] void fail(const char* what, const PictureLoad& load) {
    std::fprintf(stderr, "fuzz_pictures: %s (failure %d, problem %d, image %dx%d)\n", what, int(load.failure),
                 int(load.problem), load.image.width(), load.image.height());
    std::abort();
}

/// The input in a file as the program hands it to a helper: a memfd.
int fileOf(const QByteArray& bytes) {
    const int fd = ::memfd_create("fuzz-picture", MFD_CLOEXEC);
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::lseek(fd, 0, SEEK_SET))
        std::abort();
    return fd;
}

/// The date taken as the helper reads it; a date the reader found is a date.
std::optional<DateTaken> checkDate(const QByteArray& bytes) {
    const int fd = fileOf(bytes);
    const std::optional<ExifDateText> text = readExifDateAsHelper(fd);
    ::close(fd);
    return text ? dateTakenFromExif(*text) : std::nullopt;
}

PictureLoad checkOne(const QByteArray& bytes, const PictureRegion& region) {
    // Named as a camera names its pictures, so that content in no format is taken for a damaged JPEG.
    const PictureLoad load = decodeAsHelper(fileOf(bytes), QStringLiteral("IMG_0001.JPG"),
                                            region.isNull() ? Target : QSize(), PictureFit::KeepProportions, region);
    if (load.ok()) {
        if (load.image.isNull())
            fail("a picture that loaded has no pixels", load);
        if (region.isNull() && (load.image.width() > Target.width() || load.image.height() > Target.height()))
            fail("a picture is larger than asked for", load);
        if (!region.isNull() &&
            (load.image.width() > PartMost || load.image.height() > PartMost ||
             !QRect(QPoint(0, 0), load.fullSize).contains(load.region) || load.image.size() != load.region.size()))
            fail("a part is not the part asked for", load);
    } else {
        if (!load.image.isNull())
            fail("a picture that failed has pixels", load);
        if (load.failure == PictureFailure::NotAPicture && load.problem == PictureProblem::None)
            fail("a picture that failed does not say why", load);
    }
    return load;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Qt finds its image plugins through the application, as the helper does.
    static QCoreApplication* app = new QCoreApplication(*argc, *argv);
    Q_UNUSED(app);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkOne(bytes, PictureRegion());
    checkOne(bytes, Part);
    checkDate(bytes);
    return 0;
}

#ifndef PICTOSORT_LIBFUZZER
#include "corpus_replay.h"

// Replays the seed corpus through the fuzz target. The seeds named marker* are good pictures of each format,
// which must load: a decoder missing from the replay would check nothing.
int main(int argc, char** argv) {
    LLVMFuzzerInitialize(&argc, &argv);
    return replayCorpus(argc, argv, [](const QString& name, const QByteArray& bytes) {
        // The seeds named marker_dated* hold a date taken, which must be read.
        if (!checkDate(bytes) && name.startsWith(QLatin1String("marker_dated"))) {
            std::fprintf(stderr, "the date taken of %s was not read\n", qPrintable(name));
            return false;
        }
        for (const PictureRegion& region : {PictureRegion(), Part}) {
            const PictureLoad load = checkOne(bytes, region);
            if (name.startsWith(QLatin1String("marker")) && !load.ok()) {
                std::fprintf(stderr, "the good picture %s did not load%s (failure %d, problem %d)\n", qPrintable(name),
                             region.isNull() ? "" : " as a part", int(load.failure), int(load.problem));
                return false;
            }
        }
        return true;
    });
}
#endif
