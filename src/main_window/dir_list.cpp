/*
 * Implements a directory list that stays empty: it reports no path, entries or selection, and
 * refuses every change.
 */
#include "main_window/dir_list.h"

DirList::DirList(QWidget* parent) : QListView(parent) {}
QString DirList::Path() const { return {}; }
FolderOpen DirList::setPath(const QString&) { return FolderOpen::Failed; }
int DirList::ListIndex() const { return -1; }
bool DirList::setListIndex(int) { return false; }
int DirList::ListCount() const { return 0; }
QString DirList::List(int) const { return {}; }
void DirList::Refresh() {}
