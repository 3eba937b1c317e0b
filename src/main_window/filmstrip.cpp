#include "main_window/filmstrip.h"

#include "filesystem/file_identity.h"
#include "filesystem/paths.h"
#include "main_window/file_list.h"
#include "main_window/picture_fit.h"
#include "pictures/decoder_helper.h"

#include <QApplication>
#include <QMouseEvent>
#include <QMutex>
#include <QPainter>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>
#include <algorithm>
#include <deque>
#include <functional>
#include <optional>

namespace {
constexpr int ThumbnailWidth = 108;
constexpr int ThumbnailHeight = 72;
constexpr int Gap = 8;
constexpr int CellWidth = ThumbnailWidth + Gap;
} // namespace

/// Decodes small pictures one at a time on a thread of its own, at the lowest priority. What is asked replaces
/// what was waiting: the strip asks for what it shows now, and what it showed before is no longer wanted.
class ThumbnailWorker {
public:
    /// A file to decode, and the key its small picture is kept under.
    struct Job {
        QString path;
        QString key;
    };
    using Done = std::function<void(const QString& key, const QImage& image)>;

    explicit ThumbnailWorker(Done done) : m_done(std::move(done)) {}

    void setGate(std::function<void()> gate) {
        const QMutexLocker lock(&m_mutex);
        m_gate = std::move(gate);
    }

    ~ThumbnailWorker() {
        {
            const QMutexLocker lock(&m_mutex);
            m_stopping = true;
            m_queue.clear();
        }
        m_work.wakeAll();
        if (m_thread) {
            m_thread->wait();
            delete m_thread;
        }
    }

    void request(const QList<Job>& jobs, QSize size) {
        {
            const QMutexLocker lock(&m_mutex);
            m_queue.assign(jobs.begin(), jobs.end());
            m_size = size;
            if (!m_thread && !m_queue.empty()) {
                m_thread = QThread::create([this] { run(); });
                m_thread->setObjectName(QStringLiteral("thumbnails"));
                m_thread->start(QThread::LowestPriority);
            }
        }
        m_work.wakeOne();
    }

private:
    void run() {
        QMutexLocker lock(&m_mutex);
        for (;;) {
            while (!m_stopping && m_queue.empty())
                m_work.wait(&m_mutex);
            if (m_stopping)
                return;
            if (m_gate) {
                const std::function<void()> gate = m_gate;
                lock.unlock();
                gate();
                lock.relock();
                // What is wanted may have changed while the gate held.
                if (m_stopping || m_queue.empty())
                    continue;
            }
            const Job job = m_queue.front();
            m_queue.pop_front();
            const QSize size = m_size;
            lock.unlock();
            // In a helper process, as the preview is: the strip meets every file of the folder, hostile ones too.
            const PictureLoad load = loadPictureInHelper(job.path, size, PictureFit::KeepProportions);
            // A file that could not be read may be away for a moment only (being moved, or put back by an Undo
            // as it was, under the same key): it is asked for again when the strip next shows it. Only content
            // that cannot be shown is kept as such.
            if (load.failure != PictureFailure::Unreadable && load.failure != PictureFailure::Changed)
                m_done(job.key, load.ok() ? load.image : QImage());
            lock.relock();
        }
    }

    const Done m_done;
    std::function<void()> m_gate;
    QMutex m_mutex;
    QWaitCondition m_work;
    std::deque<Job> m_queue;
    QSize m_size;
    bool m_stopping = false;
    QThread* m_thread = nullptr;
};

Filmstrip::Filmstrip(QWidget* parent) : QWidget(parent), m_thumbnails(CacheCapacity) {
    setObjectName(QStringLiteral("filmstrip"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    m_syncTimer = new QTimer(this);
    m_syncTimer->setSingleShot(true);
    m_syncTimer->setInterval(0);
    connect(m_syncTimer, &QTimer::timeout, this, &Filmstrip::sync);
    m_worker = std::make_unique<ThumbnailWorker>([this](const QString& key, const QImage& image) {
        // Handed to the window's thread; dropped by Qt when the strip is gone by then.
        QMetaObject::invokeMethod(
            this, [this, key, image] { thumbnailDecoded(key, image); }, Qt::QueuedConnection);
    });
}

Filmstrip::~Filmstrip() {
    // The worker ends before the strip it hands its pictures to.
    m_worker.reset();
}

void Filmstrip::setDecodeGate(std::function<void()> gate) {
    m_worker->setGate(std::move(gate));
}

void Filmstrip::setFileList(const FileList* list) {
    m_list = list;
    const QAbstractItemModel* model = list->model();
    connect(list, &FileList::fileSelected, this, &Filmstrip::scheduleSync);
    // Read again with the same names: a picture may have changed under its name.
    connect(list, &FileList::selectedFileListedAgain, this, &Filmstrip::scheduleSync);
    connect(model, &QAbstractItemModel::modelReset, this, &Filmstrip::scheduleSync);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &Filmstrip::scheduleSync);
    connect(model, &QAbstractItemModel::rowsInserted, this, &Filmstrip::scheduleSync);
    connect(model, &QAbstractItemModel::layoutChanged, this, &Filmstrip::scheduleSync);
    connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this, &Filmstrip::scheduleSync);
    scheduleSync();
}

int Filmstrip::stripHeight() const {
    return ThumbnailHeight + 2 * Gap;
}

int Filmstrip::slotCount() const {
    const int fit = std::max(1, width() / CellWidth);
    return fit % 2 == 1 ? fit : fit - 1;
}

int Filmstrip::currentSlot() const {
    const int slot = int(m_rows.indexOf(m_currentRow));
    return m_currentRow < 0 ? -1 : slot;
}

QRect Filmstrip::slotRect(int slot) const {
    const int left = (width() - slotCount() * CellWidth) / 2 + Gap / 2;
    return QRect(left + slot * CellWidth, Gap, ThumbnailWidth, ThumbnailHeight);
}

QImage Filmstrip::thumbnail(int slot) const {
    if (slot < 0 || slot >= m_keys.size() || m_keys[slot].isEmpty())
        return QImage();
    const QImage* image = m_thumbnails.object(m_keys[slot]);
    return image ? *image : QImage();
}

QString Filmstrip::pathOf(int row) const {
    return joinPath(m_list->path(), m_list->fileName(row));
}

QString Filmstrip::keyOf(const QString& path) {
    // The file as it is now: a picture changed or replaced under its name is decoded again. Not the change time,
    // which a move sets: a picture Undo puts back is the one decoded before.
    const FileIdentity file = FileIdentity::of(path);
    return path + u'\n' +
           QStringLiteral("%1:%2:%3:%4.%5")
               .arg(file.device)
               .arg(file.inode)
               .arg(file.size)
               .arg(file.mtimeSec)
               .arg(file.mtimeNsec);
}

QSize Filmstrip::thumbnailSize() const {
    return QSize(ThumbnailWidth, ThumbnailHeight) * devicePixelRatioF();
}

void Filmstrip::scheduleSync() {
    if (isVisible())
        m_syncTimer->start();
}

void Filmstrip::sync() {
    if (!m_list || !isVisible())
        return;
    const int count = m_list->count();
    m_currentRow = m_list->currentRow();
    if (m_currentRow >= 0)
        m_centreRow = m_currentRow;
    const int centre = count == 0 ? -1 : std::clamp(m_centreRow, 0, count - 1);
    const int slotTotal = slotCount();
    QStringList paths;
    m_rows.clear();
    m_keys.clear();
    m_companions.clear();
    for (int slot = 0; slot < slotTotal; ++slot) {
        const int row = centre < 0 ? -1 : centre - slotTotal / 2 + slot;
        const bool listed = row >= 0 && row < count;
        m_rows << (listed ? row : -1);
        paths << (listed ? pathOf(row) : QString());
        m_keys << (listed ? keyOf(paths.back()) : QString());
        m_companions << (listed ? int(m_list->companions(row).size()) : 0);
    }
    // The nearest first: the ones the user steps to next.
    QList<int> order;
    for (int slot = 0; slot < slotTotal; ++slot)
        order << slot;
    std::stable_sort(order.begin(), order.end(),
                     [slotTotal](int a, int b) { return std::abs(a - slotTotal / 2) < std::abs(b - slotTotal / 2); });
    QList<ThumbnailWorker::Job> wanted;
    for (int slot : order)
        if (!m_keys[slot].isEmpty() && !m_thumbnails.object(m_keys[slot]))
            wanted.append({paths[slot], m_keys[slot]});
    m_worker->request(wanted, thumbnailSize());
    update();
}

void Filmstrip::thumbnailDecoded(const QString& key, const QImage& image) {
    m_thumbnails.insert(key, new QImage(image));
    if (m_keys.contains(key))
        update();
}

void Filmstrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    scheduleSync();
}

void Filmstrip::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    scheduleSync();
}

void Filmstrip::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Out of sight, nothing more is decoded for it.
    m_syncTimer->stop();
    m_worker->request({}, thumbnailSize());
}

void Filmstrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // The second press of a double-click: the first selected the picture and the strip has moved it to the
    // middle since, so what is under the pointer now is another picture, which the user did not click.
    const bool secondOfDouble =
        m_lastPress >= 0 && event->timestamp() >= quint64(m_lastPress) &&
        event->timestamp() - quint64(m_lastPress) < quint64(QApplication::doubleClickInterval()) &&
        (event->position().toPoint() - m_lastPressAt).manhattanLength() <= QApplication::startDragDistance();
    m_lastPress = secondOfDouble ? -1 : qint64(event->timestamp());
    m_lastPressAt = event->position().toPoint();
    if (secondOfDouble)
        return;
    for (int slot = 0; slot < m_rows.size(); ++slot)
        if (m_rows[slot] >= 0 &&
            slotRect(slot).adjusted(-Gap / 2, -Gap, Gap / 2, Gap).contains(event->position().toPoint())) {
            emit entryClicked(m_rows[slot]);
            return;
        }
}

void Filmstrip::mouseDoubleClickEvent(QMouseEvent* event) {
    // Not another press: its press came before it (and was let go, above).
    event->accept();
}

void Filmstrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x18, 0x18, 0x18));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int current = currentSlot();
    const QFontMetrics metrics = fontMetrics();
    for (int slot = 0; slot < m_rows.size(); ++slot) {
        if (m_rows[slot] < 0)
            continue;
        const QRect box = slotRect(slot);
        const QImage image = thumbnail(slot);
        if (image.isNull()) {
            painter.fillRect(box, QColor(0x30, 0x30, 0x30));
        } else {
            painter.setOpacity(slot == current ? 1.0 : 0.8);
            painter.drawImage(fittedRect(image.size() / image.devicePixelRatio(), box, true), image);
            painter.setOpacity(1.0);
        }
        if (m_companions[slot] > 0) {
            const QString mark = QStringLiteral("+") + QString::number(m_companions[slot]);
            QRect badge(0, 0, metrics.horizontalAdvance(mark) + 8, metrics.height() + 2);
            badge.moveBottomRight(box.bottomRight() - QPoint(2, 2));
            painter.fillRect(badge, QColor(0, 0, 0, 0xC0));
            painter.setPen(QColor(0xE0, 0xE0, 0xE0));
            painter.drawText(badge, Qt::AlignCenter, mark);
        }
        if (slot == current) {
            painter.setPen(QPen(Qt::white, 3));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box.adjusted(-3, -3, 2, 2));
        }
    }
}
