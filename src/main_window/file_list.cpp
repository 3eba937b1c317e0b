#include "main_window/file_list.h"

#include "filesystem/captures.h"
#include "filesystem/paths.h"
#include "main_window/file_dates.h"
#include "main_window/listing_words.h"
#include "pictures/picture_formats.h"

#include <QAbstractListModel>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>

/// The listed names, read-only. One model reset per re-read: a view over a plain list costs nothing per
/// entry, where an item per file would cost an allocation each in a folder of 100,000 pictures.
class FileNameModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    /// `companions`, when not empty, holds for each name the other files of its capture.
    void setNames(QStringList names, QList<QStringList> companions = {}) {
        beginResetModel();
        m_names = std::move(names);
        m_companions = std::move(companions);
        endResetModel();
    }
    /// Puts `names` after the listed ones; `companions` as for setNames().
    void appendNames(const QStringList& names, const QList<QStringList>& companions) {
        if (names.isEmpty())
            return;
        beginInsertRows({}, int(m_names.size()), int(m_names.size() + names.size()) - 1);
        if (!companions.isEmpty())
            m_companions.resize(m_names.size());
        m_names.append(names);
        m_companions.append(companions);
        endInsertRows();
    }
    const QStringList& names() const { return m_names; }
    const QList<QStringList>& companions() const { return m_companions; }

    void removeRowRange(int first, int last) {
        beginRemoveRows({}, first, last);
        m_names.remove(first, last - first + 1);
        if (first < m_companions.size())
            m_companions.remove(first, qMin<qsizetype>(last + 1, m_companions.size()) - first);
        endRemoveRows();
    }
    QStringList companions(int row) const {
        return row >= 0 && row < m_companions.size() ? m_companions[row] : QStringList();
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_names.size()); }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= m_names.size())
            return {};
        // A name that is not UTF-8 is shown with a replacement mark for each byte that is none; the list keeps
        // it as decodeName() read it, so it is filed under its own bytes.
        if (role == Qt::DisplayRole)
            return displayName(m_names[index.row()]);
        const QStringList others = companions(index.row());
        if (others.isEmpty())
            return {};
        if (role == Qt::ToolTipRole) {
            // Named as in their folder: an entry of a subfolder names its folder once, in the list itself.
            QStringList names;
            for (const QString& other : others)
                names << other.section(u'/', -1);
            return QCoreApplication::translate("FileList", "Filed together with %1")
                .arg(displayName(names.join(QStringLiteral(", "))));
        }
        if (role == CompanionMarkRole)
            return QString(QStringLiteral("+") + QString::number(others.size()));
        return {};
    }

    static constexpr int CompanionMarkRole = Qt::UserRole + 1;

private:
    QStringList m_names;
    QList<QStringList> m_companions;
};

/// Draws an entry that stands for a capture with a mark at its end, "+1" for IMG_0001.JPG when
/// IMG_0001.CR2 goes along.
class CompanionMarkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        const QString mark = index.data(FileNameModel::CompanionMarkRole).toString();
        if (mark.isEmpty())
            return;
        painter->save();
        painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                   : QPalette::PlaceholderText));
        painter->drawText(option.rect.adjusted(0, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, mark);
        painter->restore();
    }
};

FileList::FileList(QWidget* parent) : QListView(parent), m_model(new FileNameModel(this)), m_pattern(defaultPattern()) {
    setModel(m_model);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                onSelectionChanged(selected, deselected);
            });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) { onClicked(index); });
    setItemDelegate(new CompanionMarkDelegate(this));

    // What other programs do in the shown folder shows without a Refresh, once the folder has been quiet for
    // a moment: a burst of changes (a card being copied in) costs one read.
    m_watch = new QFileSystemWatcher(this);
    m_settle = new QTimer(this);
    m_settle->setSingleShot(true);
    m_settle->setInterval(300);
    connect(m_watch, &QFileSystemWatcher::directoryChanged, m_settle, qOverload<>(&QTimer::start));
    connect(m_settle, &QTimer::timeout, this, &FileList::refresh);

    m_subfolderReader = new SubfolderReader(this);
    connect(m_subfolderReader, &SubfolderReader::partsReady, this, &FileList::takeSubfolderParts);
    connect(m_subfolderReader, &SubfolderReader::finished, this, &FileList::endSubfolders);
    m_dates = new FileDates(this);
    connect(m_dates, &FileDates::datesRead, this, &FileList::onDatesRead);
}

void FileList::removeEntry(int index) {
    removeEntries({index});
}

void FileList::removeEntries(QList<int> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([this](int row) { return row < 0 || row >= count(); });
    if (rows.isEmpty())
        return;
    // Another entry that is selected stays so (the user moved on while the removed one was filed); the one
    // removed takes the selection with it.
    const bool wasSelected = rows.contains(currentRow());
    ++m_removals;
    m_selecting = true;
    // Each run of neighbouring rows at once, from the end, so the rows before it still name their entries.
    for (qsizetype end = rows.size(); end > 0;) {
        qsizetype start = end - 1;
        while (start > 0 && rows[start - 1] == rows[start] - 1)
            --start;
        m_model->removeRowRange(rows[start], rows[end - 1]);
        end = start;
    }
    if (wasSelected)
        selectionModel()->clear();
    m_selecting = false;
}

void FileList::refresh() {
    if (m_subfolders) {
        // Read in the background and applied once complete; one asked while a reading runs follows it.
        if (m_subfolderReader->running())
            m_refreshAgain = true;
        else
            startSubfolders(true);
        return;
    }
    applyRefreshed(readListing());
}

void FileList::applyRefreshed(CaptureListing listing) {
    const QStringList before = m_model->names();
    const int row = currentRow();
    const QString selected = fileName(row);
    const QSet<QString> alsoSelected = otherSelectedNames(row);
    if (listing.names == before && listing.companions == m_model->companions()) {
        if (row >= 0)
            emit selectedFileListedAgain();
        return;
    }
    std::optional<int> rowTop;
    if (row >= 0)
        rowTop = visualRect(m_model->index(row)).top();
    m_selecting = true;
    m_model->setNames(std::move(listing.names), std::move(listing.companions));
    selectionModel()->clear();
    int now = selected.isEmpty() ? -1 : int(m_model->names().indexOf(selected));
    // The same file stays selected, and is not shown again for it; any other entry selected is shown.
    const bool moved = now < 0 && row >= 0;
    if (moved)
        now = placeOf(selected, before, row);
    if (now >= 0) {
        const QModelIndex entry = m_model->index(now);
        selectionModel()->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect);
        // The file that stays selected stays where it was on the screen, however the entries before it changed.
        if (!moved && rowTop)
            keepAt(entry, *rowTop);
        scrollTo(entry);
        // The others selected with it stay selected, those still listed.
        if (!moved)
            selectAlso(alsoSelected);
    }
    m_selecting = false;
    if (moved && now >= 0)
        emit fileSelected();
    else if (moved)
        emit selectedFileLeft();
    else if (now >= 0)
        emit selectedFileListedAgain();
}

QSet<QString> FileList::otherSelectedNames(int row) const {
    QSet<QString> names;
    for (const int other : selectedRows())
        if (other != row)
            names.insert(fileName(other));
    return names;
}

void FileList::selectAlso(const QSet<QString>& names) {
    if (names.isEmpty())
        return;
    // One pass over the list, and runs of neighbouring rows selected as one range: Ctrl+A over a large folder
    // is read again without a look-up of each name in the whole list.
    QItemSelection selection;
    const QStringList& listed = m_model->names();
    for (int first = 0; first < listed.size(); ++first) {
        if (!names.contains(listed[first]))
            continue;
        int last = first;
        while (last + 1 < listed.size() && names.contains(listed[last + 1]))
            ++last;
        selection.select(m_model->index(first), m_model->index(last));
        first = last;
    }
    selectionModel()->select(selection, QItemSelectionModel::Select);
}

int FileList::placeOf(const QString& name, const QStringList& before, int row) const {
    const QStringList& names = m_model->names();
    for (int i = 0; i < names.size(); ++i)
        if (m_model->companions(i).contains(name))
            return i;
    if (names.isEmpty())
        return -1;
    // The list keeps its order, so the entry in the file's place is the one right after the nearest entry
    // before it that is still listed: the one that followed it, or what another program renamed it to, even
    // when other files came or went meanwhile. With none of those left, the first.
    QHash<QString, int> rows;
    rows.reserve(names.size());
    for (int i = 0; i < names.size(); ++i)
        rows.insert(names[i], i);
    int place = 0;
    for (int i = row - 1; i >= 0; --i) {
        const auto found = rows.constFind(before[i]);
        if (found != rows.cend()) {
            place = *found + 1;
            break;
        }
    }
    // The file was the last: the one before it.
    return qMin(place, int(names.size()) - 1);
}

void FileList::setGroupCaptures(bool group) {
    if (group == m_groupCaptures)
        return;
    m_groupCaptures = group;
    refresh();
}

QStringList FileList::companions(int index) const {
    return m_model->companions(index);
}

QString FileList::defaultPattern() {
    return defaultFilePattern();
}

QString FileList::path() const {
    return m_path;
}

void FileList::setPath(const QString& path) {
    m_path = path.isEmpty() ? QString() : QDir::cleanPath(path);
    if (!m_watch->directories().isEmpty())
        m_watch->removePaths(m_watch->directories());
    if (!m_path.isEmpty())
        m_watch->addPath(m_path);
    m_datesTaken.clear();
    reread();
}

QString FileList::pattern() const {
    return m_pattern;
}

void FileList::setPattern(const QString& pattern) {
    m_pattern = pattern.isEmpty() ? defaultPattern() : pattern;
    reread();
}

int FileList::count() const {
    return int(m_model->names().size());
}

int FileList::currentRow() const {
    const QModelIndex current = selectionModel()->currentIndex();
    if (current.isValid() && selectionModel()->isSelected(current))
        return current.row();
    const QList<int> rows = selectedRows();
    return rows.isEmpty() ? -1 : rows.first();
}

QList<int> FileList::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool FileList::setCurrentRow(int index) {
    if (index < -1 || index >= count())
        return false;
    m_selecting = true;
    if (index == -1) {
        selectionModel()->clear();
    } else {
        const QModelIndex entry = m_model->index(index);
        selectionModel()->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect);
        scrollTo(entry);
    }
    m_selecting = false;
    if (index >= 0)
        emit fileSelected();
    return true;
}

bool FileList::addToSelection(int index, bool range) {
    if (index < 0 || index >= count())
        return false;
    const QModelIndex entry = m_model->index(index);
    QItemSelectionModel* selection = selectionModel();
    m_selecting = true;
    if (range) {
        const int from = currentRow() < 0 ? index : currentRow();
        selection->select(QItemSelection(m_model->index(qMin(from, index)), m_model->index(qMax(from, index))),
                          QItemSelectionModel::Select);
        selection->setCurrentIndex(entry, QItemSelectionModel::NoUpdate);
    } else if (!selection->isSelected(entry)) {
        selection->setCurrentIndex(entry, QItemSelectionModel::Select);
    } else if (selection->selectedIndexes().size() > 1) {
        selection->select(entry, QItemSelectionModel::Deselect);
        selection->setCurrentIndex(m_model->index(currentRow()), QItemSelectionModel::NoUpdate);
    }
    scrollTo(selection->currentIndex());
    m_selecting = false;
    emit fileSelected();
    return true;
}

QString FileList::fileName() const {
    return fileName(currentRow());
}

QString FileList::fileName(int index) const {
    return index >= 0 && index < count() ? m_model->names()[index] : QString();
}

void FileList::reload() {
    if (m_subfolders && m_subfolderReader->running() && !m_subfolderRefresh) {
        // The list is still filling in: what changed comes with a refresh once it has read everything.
        m_refreshAgain = true;
        return;
    }
    if (m_subfolders) {
        // Read at once, as the folder alone is: the caller selects in what it lists next. A refresh still
        // reading is older than this.
        m_subfolderReader->stop();
        m_subfolderRefresh = false;
        m_refreshed = {};
        m_refreshAgain = false;
        SubfolderWalk walk{m_path, m_pattern, m_groupCaptures};
        CaptureListing listing;
        QStringList folders;
        const SubfolderWalkEnd end = walkSubfolders(walk, [&](SubfolderPart&& part) {
            folders << part.folder;
            listing.names.append(part.names);
            listing.companions.append(part.companions);
            return true;
        });
        if (m_orderByDate)
            orderByDates(listing);
        m_selecting = true;
        m_model->setNames(std::move(listing.names), std::move(listing.companions));
        selectionModel()->clear();
        m_selecting = false;
        m_readFolders = folders;
        m_limitNote = subfolderLimitText(end, walk);
        watchFolders(folders);
        return;
    }
    reread();
}

bool FileList::readingSubfolders() const {
    return m_subfolderReader->running();
}

void FileList::setIncludeSubfolders(bool include) {
    if (include == m_subfolders)
        return;
    m_subfolders = include;
    m_refreshAgain = false;
    if (include) {
        // The folder's own files are listed already: the subfolders' come after them, and the selection stays.
        startSubfolders(false);
        return;
    }
    m_subfolderReader->stop();
    m_subfolderRefresh = false;
    m_refreshed = {};
    m_readFolders.clear();
    m_limitNote.clear();
    m_lastNote.clear();
    watchFolders(m_path.isEmpty() ? QStringList() : QStringList{m_path});
    applyRefreshed(readListing());
}

void FileList::startSubfolders(bool refreshing) {
    m_subfolderRefresh = refreshing;
    m_removalsAtStart = m_removals;
    m_refreshed = {};
    m_readFolders.clear();
    SubfolderWalk walk{m_path, m_pattern, m_groupCaptures};
    walk.withRootFiles = refreshing;
    if (!refreshing) {
        m_lastNote.clear();
        // The folder's own files are listed already.
        m_readFolders << m_path;
        walk.entryLimit = qMax(0, SubfolderEntryLimit - count());
    }
    if (m_path.isEmpty()) {
        m_subfolderReader->stop();
        return;
    }
    m_subfolderReader->start(walk);
}

void FileList::takeSubfolderParts() {
    const QList<SubfolderPart> parts = m_subfolderReader->takeParts();
    QStringList names;
    QList<QStringList> companions;
    QStringList folders;
    for (const SubfolderPart& part : parts) {
        folders << part.folder;
        names.append(part.names);
        companions.append(part.companions);
    }
    m_readFolders.append(folders);
    if (m_subfolderRefresh) {
        m_refreshed.names.append(names);
        m_refreshed.companions.append(companions);
        return;
    }
    // Each part belongs after the ones before it, so the rows the user sees and the selection stay. In date
    // order too: the part's dates are not known yet, and those come after the known ones; the list settles into
    // date order once every folder is read and dated.
    if (m_orderByDate)
        for (const QString& name : names)
            m_rank.insert(name, int(m_rank.size()));
    m_model->appendNames(names, companions);
    if (!folders.isEmpty())
        m_watch->addPaths(folders);
}

void FileList::endSubfolders(const SubfolderWalkEnd& end) {
    SubfolderWalk walk{m_path, m_pattern, m_groupCaptures};
    m_limitNote = subfolderLimitText(end, walk);
    if (m_subfolderRefresh) {
        m_subfolderRefresh = false;
        CaptureListing listing = std::exchange(m_refreshed, {});
        // A file the program moved or deleted while the folders were read may be in what was read: applied, it
        // would come back into the list for a moment. It is read again instead.
        if (m_removals != m_removalsAtStart) {
            startSubfolders(true);
            return;
        }
        if (m_orderByDate)
            orderByDates(listing);
        applyRefreshed(std::move(listing));
    } else if (m_orderByDate) {
        // Only the folder's own files were asked to be dated when the list was read: now all of them are.
        m_dates->readFolder(m_path, m_model->names(), fileName());
    }
    watchFolders(m_readFolders);
    if (std::exchange(m_refreshAgain, false))
        startSubfolders(true);
}

void FileList::watchFolders(const QStringList& folders) {
    const QStringList watched = m_watch->directories();
    const QSet<QString> wanted(folders.cbegin(), folders.cend());
    const QSet<QString> had(watched.cbegin(), watched.cend());
    QStringList gone;
    for (const QString& folder : watched)
        if (!wanted.contains(folder))
            gone << folder;
    QStringList added;
    for (const QString& folder : folders)
        if (!had.contains(folder))
            added << folder;
    if (!gone.isEmpty())
        m_watch->removePaths(gone);
    // The system's watches are few (inotify's per-user limit, which other programs share): a folder that cannot
    // be watched is still listed, and the user is told that its changes show only after a Refresh.
    int unwatched = 0;
    if (!added.isEmpty())
        for (const QString& folder : m_watch->addPaths(added))
            if (QFileInfo(folder).isDir())
                ++unwatched;
    if (!m_subfolders)
        return;
    QString note = m_limitNote;
    if (unwatched > 0)
        note += (note.isEmpty() ? QString() : QStringLiteral(" ")) +
                (unwatched == 1
                     ? tr("Changes in 1 folder show only after a Refresh: the system allows no more folder watches.")
                     : tr("Changes in %n folders show only after a Refresh: the system allows no more folder watches.",
                          nullptr, unwatched));
    // Said when it changes: a refresh that reaches the same limit again says nothing over the last action.
    if (note != std::exchange(m_lastNote, note))
        emit subfolderNote(note);
}

CaptureListing FileList::readListing() {
    // A folder that vanished or cannot be read simply lists nothing.
    QStringList names = m_reader.read(m_path, m_pattern);
    CaptureListing listing;
    if (m_groupCaptures)
        listing = groupCaptures(names, m_reader.unlisted());
    else
        listing.names = std::move(names);
    if (m_orderByDate)
        orderByDates(listing);
    return listing;
}

void FileList::orderByDates(CaptureListing& listing) {
    m_rank.clear();
    m_rank.reserve(listing.names.size());
    for (int i = 0; i < listing.names.size(); ++i)
        m_rank.insert(listing.names[i], i);
    // Every read asks for the dates again: a file rewritten under its name may hold another (each known one
    // costs a stat()). An entry of a subfolder is named by its path from the listed folder, so it is dated in
    // its own folder.
    m_dates->readFolder(m_path, listing.names, fileName());
    arrangeByDate(listing);
}

void FileList::arrangeByDate(CaptureListing& listing) const {
    const qsizetype count = listing.names.size();
    constexpr qint64 NotKnown = std::numeric_limits<qint64>::max();
    struct Key {
        qint64 taken;
        int rank;
        qsizetype index;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        const auto date = m_datesTaken.constFind(listing.names[i]);
        const bool known = date != m_datesTaken.cend() && date->isValid();
        keys.push_back({known ? date->microseconds : NotKnown, m_rank.value(listing.names[i], int(count)), i});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return a.taken != b.taken ? a.taken < b.taken : a.rank < b.rank;
    });
    CaptureListing arranged;
    arranged.names.reserve(count);
    const bool companions = listing.companions.size() == count;
    for (const Key& key : keys) {
        arranged.names.append(std::move(listing.names[key.index]));
        if (companions)
            arranged.companions.append(std::move(listing.companions[key.index]));
    }
    listing = std::move(arranged);
}

void FileList::setOrderByDateTaken(bool byDate) {
    if (byDate == m_orderByDate)
        return;
    m_orderByDate = byDate;
    if (!byDate) {
        m_dates->cancel();
        m_datesTaken.clear();
    }
    refresh();
}

void FileList::onDatesRead(const QString& folder, const QHash<QString, DateTaken>& dates) {
    if (!m_orderByDate || folder != m_path)
        return;
    m_datesTaken = dates;
    CaptureListing listing;
    listing.names = m_model->names();
    listing.companions = m_model->companions();
    arrangeByDate(listing);
    if (listing.names != m_model->names())
        showInPlace(std::move(listing));
    // The subfolders still being read are dated once all are listed: the order settles then.
    if (!m_subfolderReader->running())
        emit dateOrderSettled();
}

void FileList::showInPlace(CaptureListing listing) {
    const int row = currentRow();
    const QString selected = fileName(row);
    const QSet<QString> alsoSelected = otherSelectedNames(row);
    const int rowTop = row >= 0 ? visualRect(m_model->index(row)).top() : 0;
    const int scrolled = verticalScrollBar()->value();
    m_selecting = true;
    m_model->setNames(std::move(listing.names), std::move(listing.companions));
    selectionModel()->clear();
    const int now = selected.isEmpty() ? -1 : int(m_model->names().indexOf(selected));
    if (now >= 0) {
        const QModelIndex entry = m_model->index(now);
        selectionModel()->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect);
        keepAt(entry, rowTop);
        scrollTo(entry);
        // The others selected with it stay selected: the pictures a key files are the ones the user chose.
        selectAlso(alsoSelected);
    } else {
        verticalScrollBar()->setValue(scrolled);
    }
    m_selecting = false;
    // The entries around it are others now: the filmstrip and what is decoded ahead follow.
    if (now >= 0)
        emit selectedFileListedAgain();
}

void FileList::reread() {
    CaptureListing listing = readListing();
    m_selecting = true;
    m_model->setNames(std::move(listing.names), std::move(listing.companions));
    selectionModel()->clear();
    m_selecting = false;
    // The folder's own files are listed now, as without subfolders; its subfolders' follow as they are read.
    if (m_subfolders) {
        m_refreshAgain = false;
        startSubfolders(false);
    }
}

void FileList::keepAt(const QModelIndex& entry, int top) {
    const QRect place = visualRect(entry);
    int by = place.top() - top;
    // Scrolled by entries, the scroll bar counts entries, not pixels.
    if (verticalScrollMode() == QAbstractItemView::ScrollPerItem)
        by = place.height() > 0 ? by / place.height() : 0;
    verticalScrollBar()->setValue(verticalScrollBar()->value() + by);
}

QItemSelectionModel::SelectionFlags FileList::selectionCommand(const QModelIndex& index, const QEvent* event) const {
    // One entry is always selected together with the current one: Ctrl+click does not deselect the last one,
    // and a press selects, so the release has nothing left to do.
    if (!index.isValid())
        return QListView::selectionCommand(index, event);
    if (event && event->type() == QEvent::MouseButtonRelease)
        return QItemSelectionModel::NoUpdate;
    // Several at once: Shift+click and Shift+Up/Down select the range from the anchor (as the view does),
    // Ctrl+click adds or takes out the one entry.
    Qt::KeyboardModifiers modifiers;
    if (event && event->type() == QEvent::MouseButtonPress)
        modifiers = static_cast<const QMouseEvent*>(event)->modifiers();
    else if (event && event->type() == QEvent::KeyPress)
        modifiers = static_cast<const QKeyEvent*>(event)->modifiers() & ~Qt::KeypadModifier;
    if (modifiers & Qt::ShiftModifier)
        return QListView::selectionCommand(index, event);
    if (modifiers == Qt::ControlModifier && event->type() == QEvent::MouseButtonPress) {
        const bool onlySelected =
            selectionModel()->isSelected(index) && selectionModel()->selectedIndexes().size() == 1;
        return onlySelected ? QItemSelectionModel::NoUpdate : QItemSelectionModel::Toggle;
    }
    return QItemSelectionModel::ClearAndSelect;
}

void FileList::mousePressEvent(QMouseEvent* event) {
    const int before = currentRow();
    QListView::mousePressEvent(event);
    m_pressChangedSelection = currentRow() != before;
}

void FileList::mouseMoveEvent(QMouseEvent* event) {
    // A drag with no key held takes the one selection along, as it did before several could be selected: a
    // range is Shift+click's.
    if ((event->buttons() & Qt::LeftButton) && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid() && (index.row() != currentRow() || selectedRows().size() > 1))
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        event->accept();
        return;
    }
    QListView::mouseMoveEvent(event);
}

void FileList::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first click of a double click raised fileSelected(); the second one's release does not again.
    QListView::mouseDoubleClickEvent(event);
    m_pressChangedSelection = true;
}

void FileList::keyPressEvent(QKeyEvent* event) {
    // Tabbing into a list with nothing selected makes the first entry current without selecting it; the
    // first arrow key then selects that entry rather than skipping past it.
    const bool arrow = event->key() == Qt::Key_Down || event->key() == Qt::Key_Up;
    if (arrow && event->modifiers() == Qt::NoModifier && currentRow() == -1 && currentIndex().isValid()) {
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void FileList::onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    // An entry taken out of several selected (Ctrl+click) may be the shown one: the current one is shown then.
    if (!m_selecting && (!selected.isEmpty() || (!deselected.isEmpty() && currentRow() >= 0)))
        emit fileSelected();
}

void FileList::onClicked(const QModelIndex& index) {
    if (!m_pressChangedSelection && index.isValid() && index.row() == currentRow())
        emit fileSelected();
}
