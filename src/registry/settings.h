#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSettings>
#include <QString>

/// The Copy/Move choice of the main window.
enum class TransferOption { Copy, Move };

/// Targets › When a Same-Name File Exists: what filing does when the target folder already holds a file of
/// the picture's name (or a companion's) with other content.
enum class SameNameChoice {
    /// The old file goes to the trash first, and the picture takes its name.
    Replace,
    /// The picture and its companions are filed under the first free numbered name ("IMG_0001 (2).JPG").
    KeepBoth,
    /// The window asks each time.
    Ask,
};

/// The View menu's toggles.
enum class ViewToggle {
    /// File a picture's companions (its RAW, sidecars) together with it; on by default.
    CompanionsTogether,
    /// Show a picture smaller than the preview larger than its own size; off by default.
    EnlargeSmallPictures,
    /// Show the strip of the pictures around the current one in the full-screen view; off by default.
    Filmstrip,
    /// List the pictures of the shown folder's subfolders too; off by default.
    IncludeSubfolders,
    /// Order the file list by the date each picture was taken, not by name; off by default.
    OrderByDateTaken,
};

/// The main window's splitters.
enum class WindowSplitter {
    /// Between the lists, the preview and the target list.
    Columns,
    /// Between the folder list and the file list.
    Lists,
};

/// What the user set that the next start brings back: the last folder, the pattern, Copy/Move, the window's
/// size and place, where its splitters were left, the View toggles. Kept in "pictosort/pictosort.conf" in the user's
/// configuration folder (found through QStandardPaths, so tests with QStandardPaths::setTestModeEnabled() never touch
/// the real one), never in the targets file. What was never set reads as the fallback given, or the toggle's default.
/// Values are written out by sync() and when the object goes.
class Settings {
public:
    /// The settings of the user who runs the program.
    Settings();
    /// The settings kept in the file given.
    explicit Settings(const QString& filePath);
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    /// The user's settings file: "pictosort/pictosort.conf" in the configuration folder.
    static QString userFilePath();
    QString filePath() const;

    QString lastFolder() const;
    void setLastFolder(const QString& folder);

    QString pattern(const QString& fallback) const;
    void setPattern(const QString& pattern);

    TransferOption transferOption(TransferOption fallback) const;
    void setTransferOption(TransferOption option);

    /// The bytes of QWidget::saveGeometry(), as earlier versions kept the window; empty when never saved.
    QByteArray windowGeometry() const;
    void setWindowGeometry(const QByteArray& geometry);

    /// The main window as the user left it: its geometry when it was last neither maximised nor full screen
    /// (the client area, where it was on the screen), and whether it was maximised. Saving it drops the bytes
    /// of windowGeometry(), which it replaces. `normal` is invalid when never saved.
    struct WindowPlacement {
        QRect normal;
        bool maximized = false;
    };
    WindowPlacement windowPlacement() const;
    void setWindowPlacement(const WindowPlacement& placement);

    /// The sizes of a splitter's parts in pixels, as the user left them; empty when never saved or when what
    /// is kept is not a list of sizes.
    QList<int> splitterSizes(WindowSplitter splitter) const;
    void setSplitterSizes(WindowSplitter splitter, const QList<int>& sizes);

    /// Replace when never set, or when what is kept is not one of the choices.
    SameNameChoice sameNameChoice() const;
    void setSameNameChoice(SameNameChoice choice);

    bool viewToggle(ViewToggle toggle) const;
    void setViewToggle(ViewToggle toggle, bool on);

    /// Writes what was set to the file. True when that worked; a settings file that cannot be written loses
    /// only what this run set, and the program goes on.
    bool sync();
    /// Why the last sync() failed, as an errno value: what keeps the file's folder from taking it (found by
    /// trying, since QSettings names no reason). 0 after a sync() that worked, or when no reason was found.
    int syncErrorCode() const { return m_syncError; }

private:
    QSettings m_settings;
    int m_syncError = 0;
};
