#pragma once

#include <QListView>

/// The file list: the names of the files in a folder that match a pattern, sorted as a file manager sorts
/// them. Folders and hidden files are left out.
class FileList : public QListView {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);

    /// The preset pattern.
    static QString defaultPattern();

    QString Path() const;
    /// Lists another folder; the selection is then empty. A folder that cannot be read lists nothing.
    void setPath(const QString& path);

    /// ";"-separated wildcards (* and ?) matched without regard to case.
    QString Pattern() const;
    /// Filters by another pattern; the selection is then empty. An empty pattern keeps the preset.
    void setPattern(const QString& pattern);

    int ListCount() const;
    /// The selected entry, -1 when none.
    int ListIndex() const;
    /// Selects an entry and raises fileClicked() exactly as a user's click does; -1 clears the selection
    /// (without the event). Fails outside -1..ListCount-1 and leaves the selection as it was.
    bool setListIndex(int index);
    /// The selected entry's name, empty text when none.
    QString FileName() const;
    /// The name of entry i, empty text when there is none.
    QString List(int index) const;

    /// Re-reads the folder. The selection is then empty.
    void Refresh();

signals:
    /// A file became selected: by a click, a keyboard move, or setListIndex().
    void fileClicked();
};
