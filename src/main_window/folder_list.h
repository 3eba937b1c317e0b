#pragma once

#include "filesystem/drives.h"

#include <QIcon>
#include <QListView>
#include <QStringList>

class FolderIndentDelegate;
class QStandardItemModel;

/// The directory list: the chain of folders from "/" down to the opened folder (indented, less a level where
/// the chain is too deep for the list's width), followed by the opened folder's subfolders, sorted. A single click
/// highlights an entry; a double click, Right or Ctrl+Down opens it; Left or Backspace opens the opened folder's
/// parent; Enter is left to the window's default button. Indexes count relative to the opened folder: -1 is the opened
/// folder, 0..n-1 its subfolders, -2 its parent, -3 the parent's parent, and so on.
class FolderList : public QListView {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);

    /// The opened folder, a full path.
    QString path() const;
    /// Opens a folder (a drive's name opens that drive's current folder). On failure nothing changes.
    /// Raises pathChanged() on every change of the opened folder.
    FolderOpen setPath(const QString& path);

    /// The highlighted entry, as an index relative to the opened folder.
    int currentRow() const;
    /// Highlights an entry without opening it; false for an index that has no entry.
    bool setCurrentRow(int index);
    /// The number of subfolders of the opened folder.
    int count() const;
    /// The full path of the entry with index i; empty text when there is none.
    QString entryPath(int index) const;

    /// Re-reads the folders from disk.
    void reload();

signals:
    void pathChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// How many letters of the deepest entry's name show, at least, without scrolling sideways.
    static constexpr int ShownLetters = 4;

    /// Sets the indentation a level so that the deepest entry shows its first letters.
    void fitIndent();
    /// Opens exactly this folder; a drive's name is not treated specially here.
    FolderOpen openFolder(const QString& folder);
    void openEntry(const QModelIndex& entry);
    void rebuild(const QString& highlight);
    int rowOf(int index) const;

    QStandardItemModel* m_model = nullptr;
    FolderIndentDelegate* m_indent = nullptr;
    QString m_path;
    /// The full paths from "/" down to the opened folder, the opened folder last.
    QStringList m_chain;
    QStringList m_subfolders;
    QIcon m_openIcon;
    QIcon m_closedIcon;
};
