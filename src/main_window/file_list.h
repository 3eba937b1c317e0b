#pragma once

#include "filesystem/captures.h"
#include "filesystem/file_list_reader.h"
#include "filesystem/subfolder_listing.h"
#include "pictures/date_taken.h"

#include <QHash>
#include <QListView>
#include <QModelIndex>
#include <QSet>

struct CaptureListing;
class FileDates;
class FileNameModel;
class QFileSystemWatcher;
class QItemSelection;
class QTimer;

/// The file list: the names of the files in a folder that match a pattern, sorted as a file manager sorts
/// them. Folders and hidden files are left out.
class FileList : public QListView {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);

    /// The preset pattern.
    static QString defaultPattern();

    QString path() const;
    /// Lists another folder; the selection is then empty. A folder that cannot be read lists nothing.
    void setPath(const QString& path);

    /// ";"-separated wildcards (* and ?) matched without regard to case.
    QString pattern() const;
    /// Filters by another pattern; the selection is then empty. An empty pattern keeps the preset.
    void setPattern(const QString& pattern);

    int count() const;
    /// The selected entry, -1 when none. With several selected (Shift+click, Ctrl+click, Shift+Up/Down,
    /// Ctrl+A) the current one, which the preview shows, or when that is not selected the first selected.
    int currentRow() const;
    /// Every selected entry, in the list's order.
    QList<int> selectedRows() const;
    /// Selects an entry and raises fileSelected() exactly as a user's click does; -1 clears the selection
    /// (without the event). Fails outside -1..count-1 and leaves the selection as it was.
    bool setCurrentRow(int index);
    /// Adds entry i to the selection as Ctrl+click does (or takes it out again, unless it is the only one
    /// selected), or with `range` the entries from the current one to it as Shift+click does; it is then the
    /// current one, and fileSelected() follows. False outside 0..count-1.
    bool addToSelection(int index, bool range);
    /// The selected entry's name, empty text when none.
    QString fileName() const;
    /// The name of entry i, empty text when there is none.
    QString fileName(int index) const;

    /// Re-reads the folder. The selection is then empty.
    void reload();
    /// Re-reads the folder and keeps the selected file selected (and the others selected with it that are still
    /// listed): the entry of that name, or, when captures
    /// are grouped, the entry whose capture holds it (selected then as a click does). When the file has left
    /// the list, the entry now in its place, or the one before when it was the last, is selected as a click
    /// does; when no entry is left, selectedFileLeft() is raised.
    void refresh();
    /// Takes entry i out of the list without reading the folder, after the program moved or deleted its
    /// file. Removing the selected entry empties the selection; another selected entry stays selected.
    void removeEntry(int index);
    /// Takes the entries at `rows` out as removeEntry() does, each run of neighbouring rows at once.
    void removeEntries(QList<int> rows);

    /// Whether the list shows one entry per capture (filesystem/captures.h): IMG_0001.JPG for IMG_0001.JPG,
    /// IMG_0001.CR2 and IMG_0001.xmp, marked with how many files go along. The list is read again.
    void setGroupCaptures(bool group);
    /// The other files of entry i's capture, listed or not, as the last read of the folder found them; empty
    /// when it stands alone or captures are not grouped.
    QStringList companions(int index) const;

    /// Whether the list shows the files of the folder's subfolders too (filesystem/subfolder_listing.h), each
    /// entry named with its folder relative to the listed one ("101CANON/IMG_0001.JPG"). The folder's own files
    /// are listed at once and its subfolders' appended as a thread reads them; the list is read again.
    void setIncludeSubfolders(bool include);
    bool includesSubfolders() const { return m_subfolders; }
    /// Whether the subfolders are still being read (tests).
    bool readingSubfolders() const;
    /// Whether the entries are in the order their pictures were taken (pictures/date_taken.h), the natural order
    /// of their names where dates tie; else (the default) in the natural order of the names. The names show at
    /// once in the order known so far, and settle into date order once the dates are read, the selected entry
    /// kept selected and in its place on the screen.
    void setOrderByDateTaken(bool byDate);
    bool orderByDateTaken() const { return m_orderByDate; }
    /// Reads the dates of the list's pictures, and that of the one shown.
    FileDates* dates() const { return m_dates; }

signals:
    /// A file became selected: by a click, a keyboard move, setCurrentRow(), or refresh() moving the selection.
    void fileSelected();
    /// The selected file left the list in refresh() and no entry is left to select in its place.
    void selectedFileLeft();
    /// refresh() read the folder again and the selected file is still listed, still selected: what is under its
    /// name may be another file now (another program put one in its place).
    void selectedFileListedAgain();
    /// What the user should know of the last reading of subfolders: a limit it stopped at, folders the watch
    /// does not cover. Empty when there is nothing to say.
    void subfolderNote(const QString& text);
    /// The entries were put in date order now that the dates of the folder's files are read.
    void dateOrderSettled();

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void reread();
    /// The folder's matching files as the list shows them, captures grouped or not.
    CaptureListing readListing();
    /// Where the selected file, no longer listed by that name, is now: its capture's entry, else the entry in
    /// its place among `before` (the names listed before, `row` its row there), else -1.
    int placeOf(const QString& name, const QStringList& before, int row) const;
    /// The names of the entries selected besides `row`.
    QSet<QString> otherSelectedNames(int row) const;
    /// Adds the entries of these names to the selection, those still listed.
    void selectAlso(const QSet<QString>& names);
    /// The refresh's selection rule, applied to a listing read anew.
    void applyRefreshed(CaptureListing listing);
    /// Reads the folder's subfolders: a fresh fill that appends as it reads, or a refresh applied once read.
    void startSubfolders(bool refreshing);
    void takeSubfolderParts();
    void endSubfolders(const SubfolderWalkEnd& end);
    /// Watches exactly `folders`; says how many could not be watched.
    void watchFolders(const QStringList& folders);
    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    /// Puts the entries of `listing` (in the natural order of their names, which m_rank remembers) in date order,
    /// by the dates known; an entry whose date is not known yet goes after those known.
    void arrangeByDate(CaptureListing& listing) const;
    /// Remembers `listing`'s order as the natural one, asks for its entries' dates and arranges it by those known.
    void orderByDates(CaptureListing& listing);
    void onDatesRead(const QString& folder, const QHash<QString, DateTaken>& dates);
    /// Replaces the entries, keeping the selected one selected at the same place on the screen.
    void showInPlace(CaptureListing listing);
    /// Scrolls so that `entry` is at `top` of the viewport again, as near as the scroll bar allows.
    void keepAt(const QModelIndex& entry, int top);
    void onClicked(const QModelIndex& index);

    FileNameModel* m_model = nullptr;
    QString m_path;
    QString m_pattern;
    /// Keeps the last read, so the re-read after each filing costs little more than readdir().
    FileListReader m_reader;
    QFileSystemWatcher* m_watch = nullptr;
    QTimer* m_settle = nullptr;
    bool m_groupCaptures = false;
    bool m_subfolders = false;
    SubfolderReader* m_subfolderReader = nullptr;
    /// While the subfolders are read for a refresh, what was read so far: applied once all is read.
    bool m_subfolderRefresh = false;
    CaptureListing m_refreshed;
    /// The folders the last reading listed (for the watch), and a refresh asked while one was reading.
    QStringList m_readFolders;
    bool m_refreshAgain = false;
    /// Entries the program took out (removeEntry()), and how many when the running reading began.
    quint64 m_removals = 0;
    quint64 m_removalsAtStart = 0;
    QString m_limitNote;
    QString m_lastNote;
    bool m_orderByDate = false;
    FileDates* m_dates = nullptr;
    /// The dates of the shown folder's files as last read, by name.
    QHash<QString, DateTaken> m_datesTaken;
    /// Each listed name's place in the natural order of the names, from the last read of the folder.
    QHash<QString, int> m_rank;
    /// Set while the list changes its own selection, so only the user's moves raise fileSelected() there.
    bool m_selecting = false;
    /// Whether the last mouse press changed the selection; a press that did not (a click on the selected
    /// entry) raises fileSelected() on its release instead, as every click does.
    bool m_pressChangedSelection = false;
};
