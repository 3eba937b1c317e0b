/*
 * Decodes JPEGs through libjpeg and lists folders through readdir, doing little beyond what those
 * libraries need. Both decoders route libjpeg's fatal errors through one handler that jumps back
 * into the decoding function, which then frees the decoder and returns an empty result. The two
 * listings share the wildcard matching, the collation keys and the sort: names are collected in
 * directory order next to (key, index) pairs, and the pairs are what gets sorted. The tree listing
 * applies this folder by folder and recurses, appending to one shared output list.
 */
#include "bench_baselines.h"

#include <QCollator>
#include <QFile>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <jpeglib.h>

namespace {
// The manager must stay the first member: libjpeg hands back a pointer to it, and onJpegError()
// casts that pointer to the whole struct to reach the jump buffer.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return to it. The jump makes setjmp() in the decoding
// function return a second time, now with 1, which leads into its clean-up branch.
[[noreturn]] void onJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
} // namespace

QSize decodeJpegEighth(const QString& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(QFile::encodeName(path).constData(), "rb"));
    if (!file)
        return {};
    // Zeroed, so that jpeg_destroy_decompress() in the failure branch finds no memory manager to
    // free if jpeg_create_decompress() itself fails.
    jpeg_decompress_struct info{};
    JpegError error{};
    std::vector<JSAMPLE> pixels;
    // jpeg_std_error() fills in all the default handlers, among them an error_exit that ends the
    // process, so the replacement has to come after it.
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = onJpegError;
    // Declared before the jump target, so a failure skips no destructor.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file.get());
    jpeg_read_header(&info, TRUE);
    // The scale has to be set between reading the header, which resets it to 1/1, and starting the
    // decoder, which computes the output size from it. Sizes round up: 4000 x 3000 gives 500 x
    // 375, and a width of 100 gives 13.
    info.scale_num = 1;
    info.scale_denom = 8;
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    // BGRX has four bytes a pixel, so an output width of 500 makes rows of 2000 bytes. The output
    // fields are valid only once the decoder has started.
    const JDIMENSION stride = info.output_width * JDIMENSION(info.output_components);
    pixels.resize(size_t(stride) * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + size_t(info.output_scanline) * stride;
        // Each call advances output_scanline by the rows it delivered, which is what ends the
        // loop.
        jpeg_read_scanlines(&info, &row, 1);
    }
    const QSize size(int(info.output_width), int(info.output_height));
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return size;
}

namespace {
// The n of the n/8 scaling that gives at least `cover`: the picture is never shown larger than stored, so n
// is at most 8.
unsigned coveringScale(JDIMENSION width, JDIMENSION height, QSize cover) {
    // Adding 7 before dividing by 8 rounds up as libjpeg does. For 6000 x 4000 and a cover of 1600
    // x 1000, n = 2 gives 1500 x 1000, too narrow, and n = 3 gives 2250 x 1500, so 3 is returned.
    // A negative cover, as in a default QSize, turns into a huge unsigned number and ends at 8.
    for (unsigned n = 1; n < 8; ++n)
        if ((width * n + 7) / 8 >= JDIMENSION(cover.width()) && (height * n + 7) / 8 >= JDIMENSION(cover.height()))
            return n;
    return 8;
}

// The caller supplies only the step that attaches the input, so files and memory share the same
// set-up, scaling and error path.
QImage decodeCovering(const std::function<void(jpeg_decompress_struct&)>& setSource, QSize cover) {
    jpeg_decompress_struct info{};
    JpegError error{};
    QImage image;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = onJpegError;
    // Declared before the jump target, so a failure skips no destructor.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return QImage();
    }
    jpeg_create_decompress(&info);
    // The source can be attached only now, because jpeg_create_decompress() clears the struct.
    setSource(info);
    jpeg_read_header(&info, TRUE);
    info.scale_num = coveringScale(info.image_width, info.image_height, cover);
    info.scale_denom = 8;
    // The byte order of QImage::Format_RGB32 on a little-endian machine.
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    // The picture is allocated after the start, when the scaled size is known, and libjpeg writes
    // straight into its rows without a buffer in between.
    image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}
} // namespace

QImage decodeJpegCovering(const QString& path, QSize cover) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(QFile::encodeName(path).constData(), "rb"));
    if (!file)
        return QImage();
    return decodeCovering([&file](jpeg_decompress_struct& info) { jpeg_stdio_src(&info, file.get()); }, cover);
}

QImage decodeJpegCovering(const QByteArray& data, QSize cover) {
    return decodeCovering(
        [&data](jpeg_decompress_struct& info) {
            // jpeg_mem_src() keeps a pointer and copies nothing. The bytes stay valid because the
            // caller's array outlives the whole decode.
            jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()), (unsigned long)data.size());
        },
        cover);
}

namespace {
// The file list's order: the benchmark's language's collation, letter case ignored, runs of digits by their
// value, ties by the name. A collation key is made once per name.
QCollatorSortKey sortKey(const char* raw) {
    // Set up on the first call and then shared, so later names pay only for their key. With
    // numeric mode IMG_2 comes before IMG_10.
    static const QCollator collator = [] {
        QCollator c(benchCollation());
        c.setNumericMode(true);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.sortKey(QString::fromUtf8(raw));
}

/// The wildcards of a pattern list ("*.jpg;*.png"), as the file names' bytes are matched with them.
std::vector<QByteArray> wildcardsOf(const QString& patterns) {
    std::vector<QByteArray> wildcards;
    // Empty pieces are dropped and blanks around a pattern trimmed, so "*.jpg; *.png;" gives two
    // wildcards.
    for (const QString& p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        wildcards.push_back(QFile::encodeName(p.trimmed()));
    return wildcards;
}

// An empty wildcard list matches nothing. Case folding is left to fnmatch(), so "*.jpg" also takes
// IMG_1.JPG.
bool matchesAny(const char* name, const std::vector<QByteArray>& wildcards) {
    for (const QByteArray& w : wildcards)
        if (::fnmatch(w.constData(), name, FNM_CASEFOLD) == 0)
            return true;
    return false;
}

/// Puts the (sort key, index into `names`) pairs in the list's order: by key, then by name.
void sortByKey(std::vector<std::pair<QCollatorSortKey, int>>& keys, const QStringList& names) {
    std::sort(keys.begin(), keys.end(), [&names](const auto& x, const auto& y) {
        // Names that differ only in letter case have equal keys; comparing the names themselves
        // then keeps the order independent of what readdir returned.
        const int byKey = x.first.compare(y.first);
        return byKey != 0 ? byKey < 0 : names[x.second] < names[y.second];
    });
}
} // namespace

QStringList listFolderBaseline(const QString& folder, const QString& patterns) {
    const std::vector<QByteArray> wildcards = wildcardsOf(patterns);

    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return {};
    QStringList names;
    std::vector<std::pair<QCollatorSortKey, int>> keys;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        // This drops "." and ".." along with the hidden files.
        if (name[0] == '.')
            continue;
        bool regular = entry->d_type == DT_REG;
        // Most entries are settled by d_type without a system call. Some file systems report no
        // type, and a link has to be followed: flags of 0 make fstatat() look at its target, so a
        // link to a folder or to nothing is left out.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat st {};
            regular = ::fstatat(::dirfd(dir), name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (!regular)
            continue;
        if (matchesAny(name, wildcards)) {
            // The index is taken before the name is appended, so it is the position the name is
            // about to get.
            keys.emplace_back(sortKey(name), int(names.size()));
            names.push_back(QFile::decodeName(name));
        }
    }
    ::closedir(dir);

    sortByKey(keys, names);
    QStringList sorted;
    sorted.reserve(names.size());
    // Each index occurs once in the keys, so no name is read again after it was moved out. The
    // sort, which still compares names, has to be finished by now.
    for (const auto& k : keys)
        sorted.push_back(std::move(names[k.second]));
    return sorted;
}

namespace {
// `path` is the folder to open, in file system bytes, and `prefix` is its name relative to the
// root, ending in a slash unless empty. For DCIM/100 below the root the prefix is "DCIM/100/". A
// folder that cannot be opened adds nothing, and the walk goes on.
void listTreeFolder(const QByteArray& path, const std::vector<QByteArray>& wildcards, const QString& prefix,
                    QStringList& out) {
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return;
    QStringList names;
    std::vector<std::pair<QCollatorSortKey, int>> keys;
    std::vector<std::pair<QCollatorSortKey, QByteArray>> folders;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.')
            continue;
        unsigned char type = entry->d_type;
        struct stat st {};
        // Links are not followed here, so a link to a folder is typed as a link and not as a
        // folder. A failed call gives 0, which the checks below skip.
        if (type == DT_UNKNOWN)
            type = ::fstatat(::dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) == 0 ? (S_ISDIR(st.st_mode)   ? DT_DIR
                                                                                   : S_ISLNK(st.st_mode) ? DT_LNK
                                                                                   : S_ISREG(st.st_mode) ? DT_REG
                                                                                                         : 0)
                                                                                : 0;
        // Only real folders are descended into, so a link pointing back up the tree cannot make
        // the recursion endless.
        if (type == DT_DIR) {
            folders.emplace_back(sortKey(name), QByteArray(name));
            continue;
        }
        if (type == DT_LNK && !(::fstatat(::dirfd(dir), name, &st, 0) == 0 && S_ISREG(st.st_mode)))
            continue;
        if (type != DT_REG && type != DT_LNK)
            continue;
        if (matchesAny(name, wildcards)) {
            keys.emplace_back(sortKey(name), int(names.size()));
            names.push_back(QFile::decodeName(name));
        }
    }
    ::closedir(dir);
    // The directory is already closed, so the recursion below holds no open directory for each
    // level.
    sortByKey(keys, names);
    for (const auto& k : keys)
        out.push_back(prefix + names[k.second]);
    // The pairs compare by key first and by the name's bytes on a tie.
    std::sort(folders.begin(), folders.end());
    for (const auto& [key, name] : folders)
        listTreeFolder(path + '/' + name, wildcards, prefix + QFile::decodeName(name) + u'/', out);
}
} // namespace

QStringList listTreeBaseline(const QString& root, const QString& patterns) {
    const std::vector<QByteArray> wildcards = wildcardsOf(patterns);
    QStringList out;
    listTreeFolder(QFile::encodeName(root), wildcards, QString(), out);
    return out;
}

QString libjpegVersion() {
#ifdef LIBJPEG_TURBO_VERSION
// Two steps are needed: # turns its argument into text unexpanded, so the outer macro lets the
// version macro expand first.
#define PICTOSORT_STR2(x) #x
#define PICTOSORT_STR(x) PICTOSORT_STR2(x)
    return QStringLiteral("libjpeg-turbo ") + QLatin1String(PICTOSORT_STR(LIBJPEG_TURBO_VERSION));
#else
    return QStringLiteral("libjpeg %1").arg(JPEG_LIB_VERSION);
#endif
}
