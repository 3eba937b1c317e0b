#include "bench_baselines.h"

#include <QCollator>
#include <QFile>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <dirent.h>
#include <fnmatch.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

#include <jpeglib.h>

namespace {
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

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
    jpeg_decompress_struct info{};
    JpegError error{};
    std::vector<JSAMPLE> pixels;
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
    info.scale_num = 1;
    info.scale_denom = 8;
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    const JDIMENSION stride = info.output_width * JDIMENSION(info.output_components);
    pixels.resize(size_t(stride) * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + size_t(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    const QSize size(int(info.output_width), int(info.output_height));
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return size;
}

QStringList listFolderBaseline(const QString& folder, const QString& patterns) {
    std::vector<QByteArray> wildcards;
    for (const QString& p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        wildcards.push_back(QFile::encodeName(p));

    const QByteArray dirPath = QFile::encodeName(folder);
    DIR* dir = ::opendir(dirPath.constData());
    if (!dir)
        return {};
    QStringList names;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.')
            continue;
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat st {};
            regular = ::fstatat(::dirfd(dir), name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (!regular)
            continue;
        for (const QByteArray& w : wildcards) {
            if (::fnmatch(w.constData(), name, FNM_CASEFOLD) == 0) {
                names.push_back(QFile::decodeName(name));
                break;
            }
        }
    }
    ::closedir(dir);

    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<std::pair<QCollatorSortKey, int>> keys;
    keys.reserve(size_t(names.size()));
    for (int i = 0; i < names.size(); ++i)
        keys.emplace_back(collator.sortKey(names[i]), i);
    std::sort(keys.begin(), keys.end(), [](const auto& x, const auto& y) { return x.first.compare(y.first) < 0; });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const auto& k : keys)
        sorted.push_back(names[k.second]);
    return sorted;
}

QString libjpegVersion() {
#ifdef LIBJPEG_TURBO_VERSION
#define PICTOSORT_STR2(x) #x
#define PICTOSORT_STR(x) PICTOSORT_STR2(x)
    return QStringLiteral("libjpeg-turbo ") + QLatin1String(PICTOSORT_STR(LIBJPEG_TURBO_VERSION));
#else
    return QStringLiteral("libjpeg %1").arg(JPEG_LIB_VERSION);
#endif
}
