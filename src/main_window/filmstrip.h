#pragma once

#include <QCache>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class FileList;
class QTimer;
class ThumbnailWorker;

/// A strip of small pictures of the file list's entries around the selected one, the selected one in the middle
/// and framed, an entry that stands for a capture marked with how many files go along ("+1"). It follows the
/// list: an entry filed, deleted or put back comes and goes with it, and a click on a picture selects its entry
/// (Ctrl+click and Shift+click select several, as in the list; the others selected are framed thinly).
///
/// Only the entries that fit in the strip are looked at, so a folder of 10,000 pictures costs what one of ten
/// does. Each picture is decoded small on a worker thread of the lowest priority through the decoder helpers
/// (a JPEG at a fraction of its size by libjpeg's scaling, a RAW from its embedded preview), asked only after
/// the list has settled on its selection, so the selected picture's own decode comes first; a picture no longer
/// in the strip when its turn comes is not decoded. The last pictures decoded are kept (least recently used
/// first to go), so stepping back and forth decodes nothing again.
class Filmstrip : public QWidget {
    Q_OBJECT
public:
    explicit Filmstrip(QWidget* parent = nullptr);
    ~Filmstrip() override;

    /// The list whose entries the strip shows.
    void setFileList(const FileList* list);

    /// The height the strip takes.
    int stripHeight() const;
    /// How many entries the strip has room for: an odd number, so the selected one is in the middle.
    int slotCount() const;
    /// The rows of the list in the strip's slots, left to right; -1 for an empty slot (before the first entry,
    /// after the last).
    QList<int> shownRows() const { return m_rows; }
    /// The slot of the selected entry (the middle one), -1 when none is selected.
    int currentSlot() const;
    /// Where slot `slot` is drawn, in the strip's coordinates.
    QRect slotRect(int slot) const;
    /// The small picture of slot `slot`; null while it is being decoded, for an empty slot, or when the file is
    /// no picture the program can show.
    QImage thumbnail(int slot) const;
    /// Called on the strip's worker before each of its decodes, to wait there while the pictures the user steps
    /// to next are being decoded: the strip's decodes then never hold a decoder helper those need.
    void setDecodeGate(std::function<void()> gate);
    /// How many files go along with the entry of slot `slot` (its capture's mark).
    int companionCount(int slot) const { return slot >= 0 && slot < m_companions.size() ? m_companions[slot] : 0; }
    /// How many small pictures are kept.
    static constexpr int CacheCapacity = 96;

signals:
    /// The user clicked the picture of list entry `row`.
    void entryClicked(int row);
    /// The user clicked it with Ctrl (`range` false: it joins the selection or leaves it) or Shift held (`range`:
    /// the entries from the current one to it join the selection).
    void entryAddedToSelection(int row, bool range);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    /// Reads the entries around the selection again, soon: once the event that changed the list is done.
    void scheduleSync();
    void sync();
    QString pathOf(int row) const;
    /// What the small picture of the file at `path` is kept under.
    static QString keyOf(const QString& path);
    QSize thumbnailSize() const;
    void thumbnailDecoded(const QString& key, const QImage& image);

    const FileList* m_list = nullptr;
    QTimer* m_syncTimer = nullptr;
    /// The rows shown, their small pictures' keys and how many files go along with each.
    QList<int> m_rows;
    QStringList m_keys;
    QList<int> m_companions;
    int m_currentRow = -1;
    /// The last row selected, where the strip stays centred while nothing is selected.
    int m_centreRow = -1;
    /// Decoded small pictures by key; a null image for a file that gave none.
    mutable QCache<QString, QImage> m_thumbnails;
    std::unique_ptr<ThumbnailWorker> m_worker;
    /// When and where the last press that selected was, to know the second press of a double-click.
    qint64 m_lastPress = -1;
    QPoint m_lastPressAt;
};
