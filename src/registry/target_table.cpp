#include "registry/target_table.h"

#include "filesystem/paths.h"

#include <QDir>

TargetTable::TargetTable(QObject* parent) : QAbstractListModel(parent) {}

int TargetTable::count() const {
    return int(m_names.size());
}

QString TargetTable::name(int i) const {
    return i >= 0 && i < count() ? m_names.at(i) : QString();
}

bool TargetTable::setName(int i, const QString& text) {
    if (i == count())
        return append(text);
    if (i < 0 || i > count())
        return false;
    if (m_names.at(i) != text) {
        m_names[i] = text;
        m_modified = true;
        const QModelIndex changed = index(i);
        emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
    }
    return true;
}

bool TargetTable::append(const QString& text) {
    if (count() >= MaxTargets)
        return false;
    beginInsertRows(QModelIndex(), count(), count());
    m_names.append(text);
    m_modified = true;
    endInsertRows();
    return true;
}

bool TargetTable::removeAt(int i) {
    if (i < 0 || i >= count())
        return false;

    // The selection of the removed name is cleared before the row goes, so a view that follows
    // selectedChanged drops its highlight first and does not move it onto a neighbour during the removal.
    if (m_selected == i)
        setSelected(-1);

    beginRemoveRows(QModelIndex(), i, i);
    m_names.removeAt(i);
    // The removed name's folder goes with it; each later folder stays paired with its own name.
    for (int k = i; k + 1 < MaxTargets; ++k) {
        m_slots[k] = std::move(m_slots[k + 1]);
        m_namesAsRead[k] = std::move(m_namesAsRead[k + 1]);
        m_slotsAsRead[k] = std::move(m_slotsAsRead[k + 1]);
    }
    m_slots[MaxTargets - 1].reset();
    m_namesAsRead[MaxTargets - 1].reset();
    m_slotsAsRead[MaxTargets - 1].reset();
    m_modified = true;
    // A selection after i moves up with its name before the rows are announced as removed, so no listener
    // sees it point at the wrong name; the announcement of the new position waits until the view, whose
    // current row moves up by itself, has caught up.
    const bool selectionMoves = m_selected > i;
    if (selectionMoves)
        --m_selected;
    endRemoveRows();

    if (selectionMoves)
        emit selectedChanged(m_selected);
    return true;
}

int TargetTable::selected() const {
    return m_selected;
}

bool TargetTable::select(int i) {
    if (i != -1 && (i < 0 || i >= count()))
        return false;
    setSelected(i);
    return true;
}

void TargetTable::setSelected(int position) {
    if (m_selected == position)
        return;
    m_selected = position;
    emit selectedChanged(position);
}

FolderSlot TargetTable::slot(int k) const {
    return k >= 0 && k < MaxTargets ? m_slots[k] : FolderSlot();
}

bool TargetTable::setSlot(int k, const FolderSlot& value) {
    if (k < 0 || k >= MaxTargets)
        return false;
    if (m_slots[k] != value) {
        m_slots[k] = value;
        m_modified = true;
        // What a screen reader reads of the target names its folder.
        if (k < count())
            emit dataChanged(index(k), index(k), {Qt::AccessibleTextRole});
    }
    return true;
}

const std::optional<FieldAsRead<QString>>& TargetTable::nameAsRead(int i) const {
    static const std::optional<FieldAsRead<QString>> none;
    return i >= 0 && i < MaxTargets ? m_namesAsRead[i] : none;
}

const std::optional<FieldAsRead<FolderSlot>>& TargetTable::slotAsRead(int k) const {
    static const std::optional<FieldAsRead<FolderSlot>> none;
    return k >= 0 && k < MaxTargets ? m_slotsAsRead[k] : none;
}

void TargetTable::setNameAsRead(int i, std::optional<FieldAsRead<QString>> field) {
    if (i >= 0 && i < MaxTargets)
        m_namesAsRead[i] = std::move(field);
}

void TargetTable::setSlotAsRead(int k, std::optional<FieldAsRead<FolderSlot>> field) {
    if (k >= 0 && k < MaxTargets)
        m_slotsAsRead[k] = std::move(field);
}

QString TargetTable::unreadFile() const {
    return m_unreadFile;
}

void TargetTable::setUnreadFile(const QString& path) {
    m_unreadFile = path;
}

bool TargetTable::isModified() const {
    return m_modified;
}

void TargetTable::markUnmodified() {
    m_modified = false;
}

int TargetTable::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant TargetTable::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_names.at(index.row());
    if (role == Qt::AccessibleTextRole) {
        const int row = index.row();
        const QString key = m_keyLabel ? m_keyLabel(row) : QString();
        const QString folder = slotText(m_slots[row]);
        const QString name = displayName(m_names.at(row));
        if (folder.isEmpty())
            return key.isEmpty() ? tr("%1, no folder").arg(name) : tr("%1, %2, no folder").arg(key, name);
        const QString shown = QDir::toNativeSeparators(displayName(folder));
        return key.isEmpty() ? tr("%1, %2").arg(name, shown) : tr("%1, %2, %3").arg(key, name, shown);
    }
    return {};
}

void TargetTable::setKeyLabels(std::function<QString(int position)> keyLabel) {
    m_keyLabel = std::move(keyLabel);
}
