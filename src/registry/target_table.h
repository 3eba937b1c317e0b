#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <optional>

/// How many targets the program keeps: the targets file holds 25 name/folder pairs.
inline constexpr int MaxTargets = 25;

/// A target's folder: unset, or a text (a folder path, possibly empty). Unset reads as empty text.
using FolderSlot = std::optional<QString>;
inline QString slotText(const FolderSlot& slot) {
    return slot.value_or(QString());
}

/// A field of the targets file as it was read: its bytes, and the text they were read as. The file keeps those
/// bytes for as long as the field still holds that text.
template <typename Value> struct FieldAsRead {
    QByteArray bytes;
    Value value;
};

/// The targets: ordered names, the highlighted position, and 25 folder slots paired with the names by
/// position (the folder of the name at position i is slot i). It is also the model the target list shows,
/// so the window keeps no second copy of the names or the selection.
///
/// Operations on a position outside the list fail: they return false and change nothing. The model signals
/// (rows inserted and removed, data changed) follow every change of the names, so a view on it needs no
/// refresh of its own.
class TargetTable : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TargetTable(QObject* parent = nullptr);

    int count() const;
    /// The name at i; empty text for any i at or beyond count (and for negative i).
    QString name(int i) const;
    /// Replaces the name at i; at i == count the name is appended. Fails below 0, beyond count, and when
    /// appending to a table that already holds MaxTargets names.
    bool setName(int i, const QString& text);
    /// Adds a name at the end; the selection is unchanged. Fails when the table already holds MaxTargets.
    bool append(const QString& text);
    /// Removes the name at i; later names move up one, and so do their folder slots (the removed name's
    /// folder goes with it; slot 24 becomes unset). A selection after i moves up with its name; the
    /// selection of i itself is cleared.
    bool removeAt(int i);

    /// The highlighted position, or -1.
    int selected() const;
    /// Highlights i, or nothing with -1. Any other position outside 0..count-1 fails. selectedChanged is
    /// emitted only when the position actually changes.
    bool select(int i);

    /// Folder slot k (0..24); unset for k outside that range.
    FolderSlot slot(int k) const;
    /// Overwrites folder slot k; fails for k outside 0..24.
    bool setSlot(int k, const FolderSlot& value);

    /// What the targets file held for the name at position i and for folder slot k, where writing the text
    /// would not give back the same bytes (text that is not UTF-8, a hand-edited field): the file writes those
    /// bytes again as long as the name or slot still holds the text they were read as. They move with their
    /// target when one before it is removed.
    const std::optional<FieldAsRead<QString>>& nameAsRead(int i) const;
    const std::optional<FieldAsRead<FolderSlot>>& slotAsRead(int k) const;
    void setNameAsRead(int i, std::optional<FieldAsRead<QString>> field);
    void setSlotAsRead(int k, std::optional<FieldAsRead<FolderSlot>> field);

    /// The targets file at this path exists but was not read (unreadable, or too large to be a targets file):
    /// a save must not replace it unless the user chooses to. Empty when there is none.
    QString unreadFile() const;
    void setUnreadFile(const QString& path);

    /// True when a name or folder changed since the table was loaded or saved (the highlight does not count).
    bool isModified() const;
    /// Tells the table that the targets file now holds it: loading and saving call this.
    void markUnmodified();

    /// The key that files into the target at a position, as its badge shows it: the target list's items are
    /// read out as "1, Cats, /home/me/Cats" (Qt::AccessibleTextRole).
    void setKeyLabels(std::function<QString(int position)> keyLabel);

    // QAbstractListModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

signals:
    /// The highlighted position changed (by select(), or by a removal that moved or cleared it).
    void selectedChanged(int position);

private:
    void setSelected(int position);

    QStringList m_names;
    std::array<FolderSlot, MaxTargets> m_slots;
    std::array<std::optional<FieldAsRead<QString>>, MaxTargets> m_namesAsRead;
    std::array<std::optional<FieldAsRead<FolderSlot>>, MaxTargets> m_slotsAsRead;
    QString m_unreadFile;
    std::function<QString(int)> m_keyLabel;
    int m_selected = -1;
    bool m_modified = false;
};
