#pragma once

// Small files and folders for the browsing tests, made at run time.

#include "support/test_files.h"
#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

namespace fixtures {

using ::readAll;
using ::writeFile;

/// Creates a file whose name is given as raw bytes, which need not be valid UTF-8.
inline bool writeRawName(const QString& folder, const QByteArray& name) {
    const QByteArray path = QFile::encodeName(folder) + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, "x", 1) == 1;
    return ::close(fd) == 0 && ok;
}

inline bool makeFolder(const QString& path) {
    return QDir().mkpath(path);
}

/// The view-relative centre of row `row` of an item view.
inline QPoint rowCentre(QAbstractItemView* view, int row) {
    return view->visualRect(view->model()->index(row, 0)).center();
}

} // namespace fixtures
