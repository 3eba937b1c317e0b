#include "main_window/file_list.h"

FileList::FileList(QWidget* parent) : QListView(parent) {}
QString FileList::defaultPattern() { return QStringLiteral("*.jpg;*bmp;*.ico;*.gif"); }
QString FileList::Path() const { return {}; }
void FileList::setPath(const QString&) {}
QString FileList::Pattern() const { return defaultPattern(); }
void FileList::setPattern(const QString&) {}
int FileList::ListCount() const { return 0; }
int FileList::ListIndex() const { return -1; }
bool FileList::setListIndex(int) { return false; }
QString FileList::FileName() const { return {}; }
QString FileList::List(int) const { return {}; }
void FileList::Refresh() {}
