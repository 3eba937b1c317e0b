/*
 * Makes the files the benchmark works on: a synthetic photo, folders full of empty files, pictures
 * put in place of some of them, one very large picture and a targets file. Pixels and file names
 * come from a seeded generator, so runs can be compared with one another. bench_main.cpp first
 * makes the photo and the folders, then lets placePicture() swap real pictures in under the
 * existing names, which keeps the list's order. Functions with an `error` parameter fill it when
 * they return false; the others report failure by their result alone.
 */
#include "bench_inputs.h"

#include "registry/targets_file.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// A small, fast generator: the inputs must be the same from run to run, not random in any deeper sense.
class XorShift {
public:
    // A state of 0 would stay 0 through every shift and xor, so seed 0 is replaced by a fixed
    // non-zero value.
    explicit XorShift(unsigned seed) : m_state(seed ? seed : 0x9E3779B9u) {}
    unsigned next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // `n` must be positive; the result lies in 0 to n - 1.
    int below(int n) { return int(next() % unsigned(n)); }

private:
    unsigned m_state;
};

int clampByte(int v) {
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}
} // namespace

// Each channel is a linear ramp, plus the waves, plus its own grain, clamped to a byte. Halfway
// across a 6000-pixel row the first ramp is at 3000 * 200 / 6000 = 100.
bool makePhoto(const QString& path, QSize size, int quality, QString& error) {
    QImage image(size, QImage::Format_RGB888);
    // An empty size ends here as well as a failed allocation, so the divisions by `w` and `h`
    // below never meet a zero.
    if (image.isNull()) {
        error = QStringLiteral("cannot allocate the photo");
        return false;
    }
    const int w = size.width(), h = size.height();
    // Separable waves stand in for the shapes of a scene; tables keep the loop cheap.
    std::vector<int> waveX(static_cast<size_t>(w)), waveY(static_cast<size_t>(h));
    for (int x = 0; x < w; ++x)
        waveX[size_t(x)] = int(40 * std::sin(x * 0.0031) + 25 * std::sin(x * 0.017));
    for (int y = 0; y < h; ++y)
        waveY[size_t(y)] = int(40 * std::cos(y * 0.0043) + 25 * std::sin(y * 0.011));
    XorShift noise(12345);
    for (int y = 0; y < h; ++y) {
        // Fetched anew for every row, because QImage pads its scan lines to 32 bits and the rows
        // need not follow one another directly.
        uchar* p = image.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const int shape = waveX[size_t(x)] + waveY[size_t(y)];
            const unsigned n = noise.next();
            // Five bits give 0 to 31, so the grain runs from -16 to 15. The other two channels
            // take the next bits of the same draw, which gives them different grain for one call
            // per pixel.
            const int grain = int(n & 31) - 16;
            *p++ = uchar(clampByte(x * 200 / w + shape + grain));
            *p++ = uchar(clampByte(y * 180 / h + 40 - shape / 2 + (int((n >> 5) & 31) - 16)));
            *p++ = uchar(clampByte(220 - (x + y) * 160 / (w + h) + shape / 3 + (int((n >> 10) & 31) - 16)));
        }
    }
    if (!image.save(path, "JPG", quality)) {
        error = QStringLiteral("cannot write ") + path;
        return false;
    }
    return true;
}

bool makeFolder(const QString& folder, int files, unsigned seed, QString& error) {
    // Weighted towards what a camera card or a download folder holds; some names match the preset pattern
    // only through its dot-less "*bmp", some not at all.
    struct Style {
        const char* prefix;
        int digits; // the number is zero-padded to this width
        const char* suffix;
    };
    // Repeated entries carry the weight: "IMG_" with ".jpg" stands here three times among 24
    // styles, so about one file in eight gets it. Changing the order or number of entries changes
    // the names every seed produces.
    static const Style styles[] = {
        {"IMG_", 5, ".jpg"},     {"IMG_", 5, ".JPG"},    {"DSC", 5, ".jpg"},     {"P", 7, ".jpg"},
        {"holiday ", 0, ".jpg"}, {"Fête (", 0, ").jpg"}, {"scan ", 0, ".bmp"},   {"scan", 0, "bmp"},
        {"icon-", 0, ".ico"},    {"anim_", 0, ".gif"},   {"frame", 0, ".png"},   {"raw_", 0, ".jpeg"},
        {"notes ", 0, ".txt"},   {"clip_", 0, ".MP4"},   {".thumb_", 0, ".jpg"}, {"readme-", 0, ""},
        {"IMG_", 5, ".jpg"},     {"DSC", 5, ".JPG"},     {"photo", 0, ".jpg"},   {"Photo ", 0, ".JPG"},
        {"20240", 0, ".jpg"},    {"img-", 0, ".GIF"},    {"IMG_", 5, ".jpg"},    {"pano-", 0, ".jpg"},
    };
    constexpr int styleCount = int(sizeof styles / sizeof styles[0]);
    XorShift pick(seed);
    const QByteArray base = QFile::encodeName(folder) + '/';
    for (int i = 0; i < files; ++i) {
        // The number is unique per file, so no two names collide whatever style they get.
        const Style& style = styles[pick.below(styleCount)];
        // Padding never cuts a number: 7 becomes "IMG_00007.jpg", while 100000 keeps its six
        // digits in a five-digit style.
        const QByteArray path =
            base + style.prefix + QByteArray::number(i + 1).rightJustified(style.digits, '0') + style.suffix;
        // O_EXCL makes a name that already exists an error, so the folder holds exactly `files`
        // new files or the call fails.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            error = QStringLiteral("cannot create a file in ") + folder;
            return false;
        }
        ::close(fd);
    }
    // These folders bear picture names, so a listing that went by the name alone would take them
    // for pictures.
    for (int i = 0; i < 12; ++i) {
        if (!QDir(folder).mkdir(QStringLiteral("album %1.jpg").arg(i))) {
            error = QStringLiteral("cannot create a subfolder in ") + folder;
            return false;
        }
    }
    return true;
}

bool placePicture(const QString& picture, const QString& path, bool copy) {
    // The old file has to go first, since neither link() nor QFile::copy() replaces an existing
    // one. Its removal is not checked: a path that did not exist is fine, and a file that stays
    // makes the copy fail.
    const QByteArray to = QFile::encodeName(path);
    ::unlink(to.constData());
    if (!copy && ::link(QFile::encodeName(picture).constData(), to.constData()) == 0)
        return true;
    return QFile::copy(picture, path);
}

bool makeLargePicture(const QString& picture, const QString& path, qint64 bytes, QString& error) {
    QFile::remove(path);
    if (!QFile::copy(picture, path)) {
        error = QStringLiteral("cannot copy the photo to ") + path;
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::Append)) {
        error = QStringLiteral("cannot write ") + path;
        return false;
    }
    const QByteArray block(1024 * 1024, '\x5a');
    // Grows in whole blocks, so the file can end up to one block over: a picture of 5.5 MiB taken
    // to 200 MiB gets 195 blocks and ends at 200.5 MiB. A picture already that large is left as
    // copied.
    while (file.size() < bytes) {
        if (file.write(block) != block.size()) {
            error = QStringLiteral("cannot write ") + path;
            return false;
        }
    }
    return true;
}

// The folder is deleted with the returned object, so the caller must hold it for as long as it
// uses the path.
std::unique_ptr<QTemporaryDir> otherFileSystem(const QString& root) {
    auto other = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/pictosort_bench_XXXXXX"));
    struct stat here, there;
    // Differing device numbers show that the two are separate file systems. With `root` itself in
    // /dev/shm they are equal, and the result is null.
    if (!other->isValid() || ::stat(QFile::encodeName(root).constData(), &here) != 0 ||
        ::stat(QFile::encodeName(other->path()).constData(), &there) != 0 || here.st_dev == there.st_dev)
        return nullptr;
    return other;
}

// Writes one comma-separated record of 50 quoted fields, name and folder in turn. The folders t2
// to t25 are only named here, not created.
bool writeTargets(const QString& programFolder, const QString& firstFolder, const QString& otherFolders) {
    QByteArray record;
    for (int n = 1; n <= 25; ++n) {
        const QString folder = n == 1 ? firstFolder : QDir(otherFolders).filePath(QStringLiteral("t%1").arg(n));
        if (n > 1)
            record += ',';
        record += "\"Target " + QByteArray::number(n) + "\",\"" + folder.toUtf8() + '"';
    }
    record += "\r\n";
    QFile file(targetsFilePath(programFolder));
    // The flush belongs to the result: without it, an error in writing out the buffered record
    // would go unnoticed.
    return file.open(QIODevice::WriteOnly) && file.write(record) == record.size() && file.flush();
}
