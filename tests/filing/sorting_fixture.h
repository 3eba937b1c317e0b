#pragma once

// A main window sorting a folder of small pictures made at run time, with a trash of its own.

#include "main_window/file_list.h"
#include "main_window/main_window.h"
#include "main_window/picture_view.h"
#include "registry/program_state.h"
#include "support/main_window_fixture.h"
#include "support/message_script.h"
#include "support/scratch_fs.h"
#include "support/test_files.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace sorting {

using ::readAll;
using ::writeFile;

/// Each picture a plain colour of its own, so the preview shows which one it is.
inline QColor colourOf(int n) {
    static const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta, Qt::cyan};
    return colours[n % 6];
}

inline bool writePicture(const QString& path, const QColor& colour) {
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "JPEG", 95);
}

/// True when the preview shows (roughly: JPEG) the colour.
inline bool previewShows(const PictureView* view, const QColor& colour) {
    const QImage picture = view->picture();
    if (picture.isNull())
        return false;
    const QColor seen = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    return qAbs(seen.red() - colour.red()) < 40 && qAbs(seen.green() - colour.green()) < 40 &&
           qAbs(seen.blue() - colour.blue()) < 40;
}

inline QStringList listed(const FileList* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names.append(list->fileName(i));
    return names;
}

inline QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

struct Sorting {
    QTemporaryDir dir;
    EnvironmentOverride xdg{"XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data")))};
    MessageScript messages;
    MainWindowFixture window;

    Sorting() = default;
    /// A window whose undo history is kept in `historyFolder`, prepared by the test.
    explicit Sorting(const QString& historyFolder) : window(QString(), {}, nullptr, historyFolder) {}

    MainWindow* mainWindow() const { return window.mainWindow; }
    ProgramState& state() const { return *window.state; }
    FileList* files() const { return fileList(window.mainWindow); }
    QString pictures() const { return dir.filePath(QStringLiteral("pictures")); }
    QString picture(const QString& name) const { return pictures() + u'/' + name; }
    QString trashFiles() const { return dir.filePath(QStringLiteral("data/Trash/files")); }
    QString trashInfo() const { return dir.filePath(QStringLiteral("data/Trash/info")); }

    /// Pictures with these names in the pictures folder (colourOf(position)), listed in the file list.
    bool showPictures(const QStringList& names) {
        if (!QDir().mkpath(pictures()))
            return false;
        for (int n = 0; n < names.size(); ++n)
            if (!writePicture(picture(names[n]), colourOf(n)))
                return false;
        files()->setPath(pictures());
        return files()->count() == names.size();
    }

    /// A target named `name` whose folder slot holds `folder` (made if `make`).
    int addTarget(const QString& name, const FolderSlot& folder, bool make = true) {
        if (make && folder && !folder->isEmpty())
            QDir().mkpath(*folder);
        const int position = state().targets.count();
        state().targets.append(name);
        state().targets.setSlot(position, folder);
        return position;
    }

    QString targetFolder(const QString& name) const { return dir.filePath(QStringLiteral("targets/") + name); }

    /// Clicks entry `row` of the file list, as the user does (with `modifiers` held).
    void clickFile(int row, Qt::KeyboardModifiers modifiers = {}) {
        QListView* view = files();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                          view->visualRect(view->model()->index(row, 0)).center());
    }

    /// Clicks the entry of that name, as the user does (with `modifiers` held); false when it is not listed or
    /// not the current entry afterwards.
    bool click(const QString& name, Qt::KeyboardModifiers modifiers = {}) {
        const qsizetype row = sorting::listed(files()).indexOf(name);
        if (row < 0)
            return false;
        clickFile(int(row), modifiers);
        return files()->fileName() == name;
    }

    /// Double-clicks target `row` in the target list: the first click selects it.
    void doubleClickTarget(int row) {
        QListView* view = targetList(mainWindow());
        const QPoint centre = view->visualRect(view->model()->index(row, 0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    }
};

} // namespace sorting
