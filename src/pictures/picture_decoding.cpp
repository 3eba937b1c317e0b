#include "pictures/picture_decoding.h"

#include <QTransform>
#include <algorithm>
#include <sys/resource.h>
#include <unistd.h>

QSize PictureRequest::outputSize(QSize upright) const {
    if (!target.isValid() || target.isEmpty() || upright.isEmpty())
        return upright;
    if (fit == PictureFit::Stretch)
        return target;
    // Never larger than it is stored: a view that wants it larger draws it so, at no cost to decode.
    if (upright.width() <= target.width() && upright.height() <= target.height())
        return upright;
    return upright.scaled(target, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage orientedImage(const QImage& stored, int orientation) {
    switch (orientation) {
    case 2:
        return stored.mirrored(true, false);
    case 3:
        return stored.mirrored(true, true);
    case 4:
        return stored.mirrored(false, true);
    case 5: // the stored rows are the picture's columns: a transpose
        return stored.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6:
        return stored.transformed(QTransform().rotate(90));
    case 7:
        return stored.transformed(QTransform().rotate(90)).mirrored(false, true);
    case 8:
        return stored.transformed(QTransform().rotate(270));
    default:
        return stored;
    }
}

QImage scaledImage(const QImage& image, QSize size) {
    if (image.isNull() || size.isEmpty() || image.size() == size)
        return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

qint64 pictureMemoryBudget() {
    static const qint64 budget = [] {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGESIZE);
        qint64 memory = pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : qint64(4) << 30;
        // A process limited to less address space or data than the machine has can hold only that.
        for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
            struct rlimit limit {};
            if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
                memory = std::min<qint64>(memory, qint64(limit.rlim_cur));
        }
        // Never below the 128 MB that Qt allows by default, which every machine it runs on can give, and never
        // above 4 GB: no photograph needs more, and a file that claims more is a fault or an attack.
        return std::clamp<qint64>(memory / 4, qint64(128) << 20, qint64(4) << 30);
    }();
    return budget;
}

bool fitsInMemoryBudget(QSize size, int bytesPerPixel) {
    if (size.isEmpty())
        return true;
    // Divided rather than multiplied: a header may claim two billion pixels each way.
    return qint64(size.width()) * size.height() <= pictureMemoryBudget() / std::max(1, bytesPerPixel);
}

PictureLoad failedLoad(PictureProblem problem, const QString& format, QSize fullSize) {
    PictureLoad load;
    load.failure = PictureFailure::NotAPicture;
    load.problem = problem;
    load.format = format;
    load.fullSize = fullSize;
    return load;
}

PictureLoad unreadableLoad(const QString& errorText, const QString& format) {
    PictureLoad load;
    load.failure = PictureFailure::Unreadable;
    load.format = format;
    load.errorText = errorText;
    return load;
}
