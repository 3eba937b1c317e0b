#include "registry/target_table.h"

TargetTable::TargetTable(QObject* parent) : QAbstractListModel(parent) {}
int TargetTable::count() const { return int(m_names.size()); }
QString TargetTable::name(int i) const { return i >= 0 && i < count() ? m_names.at(i) : QString(); }
bool TargetTable::setName(int, const QString&) { return false; }
bool TargetTable::append(const QString&) { return false; }
bool TargetTable::removeAt(int) { return false; }
int TargetTable::selected() const { return m_selected; }
bool TargetTable::select(int) { return false; }
FolderSlot TargetTable::slot(int) const { return {}; }
bool TargetTable::setSlot(int, const FolderSlot&) { return false; }
int TargetTable::rowCount(const QModelIndex&) const { return count(); }
QVariant TargetTable::data(const QModelIndex&, int) const { return {}; }
