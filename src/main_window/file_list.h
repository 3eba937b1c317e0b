#pragma once

#include "filesystem/file_list_reader.h"
#include "pictures/date_taken.h"

#include <QHash>
#include <QListView>
#include <QModelIndex>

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
    /// The selected entry, -1 when none.
    int currentRow() const;
    /// Selects an entry and raises fileSelected() exactly as a user's click does; -1 clears the selection
    /// (without the event). Fails outside -1..count-1 and leaves the selection as it was.
    bool setCurrentRow(int index);
    /// The selected entry's name, empty text when none.
    QString fileName() const;
    /// The name of entry i, empty text when there is none.
    QString fileName(int index) const;

    /// Re-reads the folder. The selection is then empty.
    void reload();
    /// Re-reads the folder and keeps the selected file selected: the entry of that name, or, when captures
    /// are grouped, the entry whose capture holds it (selected then as a click does). When the file has left
    /// the list, the entry now in its place, or the one before when it was the last, is selected as a click
    /// does; when no entry is left, selectedFileLeft() is raised.
    void refresh();
    /// Takes entry i out of the list without reading the folder, after the program moved or deleted its
    /// file. Removing the selected entry empties the selection; another selected entry stays selected.
    void removeEntry(int index);

    /// Whether the list shows one entry per capture (filesystem/captures.h): IMG_0001.JPG for IMG_0001.JPG,
    /// IMG_0001.CR2 and IMG_0001.xmp, marked with how many files go along. The list is read again.
    void setGroupCaptures(bool group);
    /// The other files of entry i's capture, listed or not, as the last read of the folder found them; empty
    /// when it stands alone or captures are not grouped.
    QStringList companions(int index) const;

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
    /// The entries were put in date order now that the dates of the folder's files are read.
    void dateOrderSettled();

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void reread();
    /// The folder's matching files as the list shows them, captures grouped or not.
    CaptureListing readListing();
    /// Where the selected file, no longer listed by that name, is now: its capture's entry, else the entry in
    /// its place among `before` (the names listed before, `row` its row there), else -1.
    int placeOf(const QString& name, const QStringList& before, int row) const;
    /// Puts the entries of `listing` (in the natural order of their names, which m_rank remembers) in date order,
    /// by the dates known; an entry whose date is not known yet goes after those known.
    void arrangeByDate(CaptureListing& listing) const;
    void onDatesRead(const QString& folder, const QHash<QString, DateTaken>& dates);
    /// Replaces the entries, keeping the selected one selected at the same place on the screen.
    void showInPlace(CaptureListing listing);
    /// Scrolls so that `entry` is at `top` of the viewport again, as near as the scroll bar allows.
    void keepAt(const QModelIndex& entry, int top);
    void onSelectionChanged(const QItemSelection& selected);
    void onClicked(const QModelIndex& index);

    FileNameModel* m_model = nullptr;
    QString m_path;
    QString m_pattern;
    /// Keeps the last read, so the re-read after each filing costs little more than readdir().
    FileListReader m_reader;
    QFileSystemWatcher* m_watch = nullptr;
    QTimer* m_settle = nullptr;
    bool m_groupCaptures = false;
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
