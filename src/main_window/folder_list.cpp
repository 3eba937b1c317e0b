#include "main_window/folder_list.h"

#include "filesystem/folder_listing.h"
#include "filesystem/paths.h"
#include "platform/program.h"
#include "resources/icons.h"

#include <QDir>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {
constexpr int DepthRole = Qt::UserRole + 1;
} // namespace

/// Indents each entry by its depth below "/", so the chain reads as a path going down: `step` pixels a level.
class FolderIndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    qreal step() const { return m_step; }
    void setStep(qreal step) { m_step = step; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem indented = option;
        indented.rect.setLeft(indented.rect.left() + indent(index));
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indent(index), 0);
    }

private:
    int indent(const QModelIndex& index) const { return qRound(index.data(DepthRole).toInt() * m_step); }

    qreal m_step = 0;
};

namespace {
QStringList chainOf(const QString& folder) {
    QStringList chain{QStringLiteral("/")};
    const QStringList parts = folder.split(u'/', Qt::SkipEmptyParts);
    QString path;
    for (const QString& part : parts) {
        path += u'/' + part;
        chain.append(path);
    }
    return chain;
}

QString absoluteClean(const QString& path) {
    return QDir::cleanPath(QDir(currentFolder()).absoluteFilePath(path));
}
} // namespace

FolderList::FolderList(QWidget* parent)
    : QListView(parent), m_model(new QStandardItemModel(this)), m_openIcon(folderIcon(true)),
      m_closedIcon(folderIcon(false)) {
    setModel(m_model);
    // The folder icons have a 32-pixel picture for large screens; the list draws them at the small size, as it
    // drew the style's, so that its rows stay as many as its height held.
    setIconSize(QSize(16, 16));
    m_indent = new FolderIndentDelegate(this);
    setItemDelegate(m_indent);
    fitIndent();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QAbstractItemView::doubleClicked, this, &FolderList::openEntry);
}

QString FolderList::path() const {
    return m_path;
}

FolderOpen FolderList::setPath(const QString& path) {
    QString folder = absoluteClean(path);
    // A drive's name stands for its current folder: the process's own where it lies on that drive.
    const QList<DriveInfo> drives = mountedDrives();
    const bool isDrive =
        std::any_of(drives.cbegin(), drives.cend(), [&folder](const DriveInfo& d) { return d.name == folder; });
    if (isDrive) {
        const QString current = currentFolder();
        if (driveOf(current) == folder)
            folder = current;
    }
    return openFolder(folder);
}

FolderOpen FolderList::openFolder(const QString& folder) {
    const QString clean = absoluteClean(folder);
    const FolderOpen opened = checkFolder(clean);
    if (opened != FolderOpen::Ok)
        return opened;
    // The file list reads the folder when pathChanged() says it was opened: both lists take this one read.
    const SharedFolderReads oneRead;
    FolderListing listing = listFolder(clean, EntryKind::Folders);
    sortNaturally(listing.names);
    const bool changed = clean != m_path;
    m_path = clean;
    m_chain = chainOf(clean);
    m_subfolders = std::move(listing.names);
    rebuild(clean);
    if (changed)
        emit pathChanged();
    return FolderOpen::Ok;
}

int FolderList::currentRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() - int(m_chain.size()) : -1;
}

bool FolderList::setCurrentRow(int index) {
    const int row = rowOf(index);
    if (row < 0)
        return false;
    setCurrentIndex(m_model->index(row, 0));
    return true;
}

int FolderList::count() const {
    return int(m_subfolders.size());
}

QString FolderList::entryPath(int index) const {
    const int row = rowOf(index);
    if (row < 0)
        return {};
    if (row < m_chain.size())
        return m_chain[row];
    const QString& name = m_subfolders[row - m_chain.size()];
    return joinPath(m_path, name);
}

void FolderList::reload() {
    if (m_path.isEmpty())
        return;
    const QString highlighted = entryPath(currentRow());
    // A folder that vanished or cannot be read keeps its chain and shows no subfolders.
    FolderListing listing = listFolder(m_path, EntryKind::Folders);
    sortNaturally(listing.names);
    m_subfolders = std::move(listing.names);
    rebuild(highlighted);
}

void FolderList::openEntry(const QModelIndex& entry) {
    if (!entry.isValid())
        return;
    // A folder that cannot be opened (gone, or on a device that went away) leaves the list as it was.
    openFolder(entryPath(entry.row() - int(m_chain.size())));
}

void FolderList::rebuild(const QString& highlight) {
    m_model->clear();
    for (qsizetype depth = 0; depth < m_chain.size(); ++depth) {
        const QString& path = m_chain[depth];
        const QString text = displayName(depth == 0 ? QDir::toNativeSeparators(path) : path.section(u'/', -1));
        auto* item = new QStandardItem(m_openIcon, text);
        item->setData(int(depth), DepthRole);
        m_model->appendRow(item);
    }
    for (const QString& name : std::as_const(m_subfolders)) {
        auto* item = new QStandardItem(m_closedIcon, displayName(name));
        item->setData(int(m_chain.size()), DepthRole);
        m_model->appendRow(item);
    }
    fitIndent();
    int row = int(m_chain.size()) - 1;
    for (int i = 0; i < m_model->rowCount(); ++i)
        if (entryPath(i - int(m_chain.size())) == highlight)
            row = i;
    if (row >= 0) {
        setCurrentIndex(m_model->index(row, 0));
        scrollTo(currentIndex());
    }
}

void FolderList::keyPressEvent(QKeyEvent* event) {
    // Going down and up the folders by keyboard alone, as a file manager's tree does; Up and Down still only
    // highlight, so stepping through the subfolders reads none of them.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    const bool open = (key == Qt::Key_Right && modifiers == Qt::NoModifier) ||
                      (key == Qt::Key_Down && modifiers == Qt::ControlModifier);
    const bool up = (key == Qt::Key_Left || key == Qt::Key_Backspace) && modifiers == Qt::NoModifier;
    if (open) {
        openEntry(currentIndex());
        event->accept();
        return;
    }
    if (up) {
        // At "/" there is no parent: the list stays as it is. The opened parent is highlighted, as after a
        // double-click on it, so a picker's OK takes the folder shown open.
        if (m_chain.size() > 1)
            openFolder(m_chain[m_chain.size() - 2]);
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void FolderList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    fitIndent();
}

void FolderList::fitIndent() {
    // Two letters a level, as long as the deepest entry still shows its first few letters: the chain starts at
    // "/", so a folder a few levels below a temporary or home folder is ten or more levels deep, and the list
    // is only some 120 pixels wide. Deeper than that, the levels share what is left, each still a little
    // further in than the one above.
    const qsizetype deepest = m_subfolders.isEmpty() ? m_chain.size() - 1 : m_chain.size();
    const int letter = fontMetrics().averageCharWidth();
    const qreal full = 2.0 * letter;
    // Beside the indent an entry has its icon and the style's margins around it and the text. The width is
    // taken as if the vertical scroll bar were there: were it taken as the bar comes and goes, a narrower indent
    // could take away the horizontal bar, the taller list the vertical one, and so on back and forth.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int width = contentsRect().width() - verticalScrollBar()->sizeHint().width();
    const int room = width - iconSize().width() - 3 * margin - ShownLetters * letter;
    qreal step = full;
    if (deepest > 0 && deepest * full > room)
        step = qMax(0, room) / qreal(deepest);
    if (step == m_indent->step())
        return;
    m_indent->setStep(step);
    scheduleDelayedItemsLayout();
    viewport()->update();
}

int FolderList::rowOf(int index) const {
    const int row = int(m_chain.size()) + index;
    return row >= 0 && row < m_model->rowCount() ? row : -1;
}
