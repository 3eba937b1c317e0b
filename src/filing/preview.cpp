#include "filing/preview.h"

#include "filesystem/paths.h"
#include "filing/preview_cache.h"
#include "main_window/main_window.h"
#include "main_window/picture_words.h"
#include "pictures/picture_formats.h"
#include "pictures/picture_loader.h"
#include "platform/message_box.h"
#include "registry/program_state.h"

#include "pictures/decoder_helper.h"
#include "pictures/picture_decoders.h"

#include <QEvent>
#include <QImage>
#include <QScreen>
#include <QTimer>

namespace {
/// How many of the entries that follow the shown one are decoded ahead, and how many before it. A burst of Moves
/// or target keys goes forward one picture a key, and can come faster than the decoders' pace (a 24-megapixel
/// HEIC takes one to two seconds a decoder): the pictures ready before the burst carry it while the decoders,
/// several at once, catch up.
int entriesAhead() {
    return 2 * decoderHelperCount() + 2;
}
constexpr int EntriesBehind = 2;
/// Device pixels decoded beyond the view on each side at a zoom: a pan within them needs no decode.
constexpr int PartMargin = 256;
} // namespace

Preview::Preview(MainWindow& window)
    : QObject(&window), m_window(window), m_cache(new PreviewCache(entriesAhead() + EntriesBehind + 3, this)),
      m_fullCache(new PreviewCache(3, this)), m_secondCache(new PreviewCache(2, this)),
      m_secondFullCache(new PreviewCache(2, this)), m_sizeWait(new QTimer(this)) {
    connect(&m_window, &MainWindow::zoomChanged, this, &Preview::decodeFullPicture);
    connect(&m_window, &MainWindow::zoomChanged, this, &Preview::decodeSecondFull);
    connect(&m_window, &MainWindow::secondFileChanged, this, &Preview::showSecond);
    // A window system that never gives the window the size its state asks for: the picture is not kept back.
    m_sizeWait->setSingleShot(true);
    m_sizeWait->setInterval(300);
    connect(m_sizeWait, &QTimer::timeout, this, [this] {
        if (!m_startPath.isEmpty() && m_startSize.isEmpty())
            decodeStartPicture();
    });
    connect(&m_window, &MainWindow::fileSelected, this, &Preview::showSelectedFile);
    connect(&m_window, &MainWindow::previewResized, this, &Preview::fitToView);
    connect(&m_window, &MainWindow::previewResized, this, &Preview::showSecond);
    connect(&m_window, &MainWindow::selectedFileListedAgain, this, &Preview::showAgainIfSwapped);
    // The filmstrip's small pictures wait while the pictures the user steps to next are decoded ahead. The strip
    // goes with the window's widgets, before this preview and its cache.
    m_window.setFilmstripDecodeGate([cache = m_cache] { cache->waitForIdle(); });
    // The file shown has gone: nothing is to be fitted to the view again.
    connect(&m_window, &MainWindow::previewEmptied, this, [this] {
        m_shownPath.clear();
        m_startPath.clear();
        m_startSize = QSize();
    });
    if (m_window.currentFileRow() < 0)
        return;
    // Selected while the window was built, before this preview heard of selections. It can be filed at once.
    m_startPath = joinPath(m_window.shownFolder(), m_window.currentFileName());
    m_awaitingSelection = false;
    m_window.state().sourcePath = m_startPath;
    // The decoders get ready while the window is shown.
    startDecoderHelpers();
    // The view has its size once the window is shown, and may get another while the picture is decoded.
    m_window.installEventFilter(this);
    m_windowShown = m_window.isVisible();
    if (m_windowShown)
        decodeStartPictureWhenSized();
}

bool Preview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window) {
        if (event->type() == QEvent::Show && !m_windowShown) {
            m_windowShown = true;
            decodeStartPictureWhenSized();
        } else if (event->type() == QEvent::Resize && m_windowShown && !m_startPath.isEmpty()) {
            // Looked at once the window has laid out its views at the new size.
            QMetaObject::invokeMethod(this, &Preview::startSizeChanged, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

void Preview::decodeStartPictureWhenSized() {
    // A window shown maximised or full screen gets that size from the window system after it is shown: decoded
    // at its first size, the picture would be decoded again at once for the size it is shown at, which for a
    // large HEIC doubles the time until it appears.
    const Qt::WindowStates state = m_window.windowState();
    const QScreen* screen = m_window.screen();
    bool sized = true;
    if (screen && (state & Qt::WindowFullScreen))
        sized = m_window.geometry().size() == screen->geometry().size();
    else if (screen && (state & Qt::WindowMaximized))
        sized = m_window.frameGeometry().size() == screen->availableGeometry().size();
    if (sized)
        decodeStartPicture();
    else
        m_sizeWait->start();
}

void Preview::startSizeChanged() {
    if (m_startPath.isEmpty())
        return;
    if (m_startSize.isEmpty())
        decodeStartPictureWhenSized();
    else if (m_window.previewSize() != m_startSize)
        // Asked for at a size the view no longer has: a request not started yet is dropped for this one.
        decodeStartPicture();
}

void Preview::decodeStartPicture(int again) {
    m_sizeWait->stop();
    if (m_startPath.isEmpty())
        return;
    const QSize size = m_window.previewSize();
    m_startSize = size;
    const QString path = m_startPath;
    // A selection is decoded as the file whose identity the state took; the start picture has none taken.
    std::optional<std::optional<FileIdentity>> shown;
    if (m_awaitingSelection)
        shown = m_window.state().sourceIdentity;
    m_cache->loadInBackground(
        path, size,
        [this, path, shown, size, again](const PictureLoad& load) {
            // Only the answer to the request awaited now: one for an earlier selection, or for this file in an
            // earlier state, may still come in after it was replaced.
            if (path != m_startPath || (shown && *shown != m_window.state().sourceIdentity))
                return;
            // A file another program changed since its identity was taken is taken again, a couple of times.
            if (shown && load.failure == PictureFailure::Changed && again < 2) {
                m_window.state().sourceIdentity = identifyFile(path);
                decodeStartPicture(again + 1);
                return;
            }
            showStartPicture(load, size);
        },
        shown);
}

void Preview::showStartPicture(const PictureLoad& load, QSize size) {
    // Another file was selected meanwhile (or this one again, and shown then), or none is now.
    const QString selected =
        m_window.currentFileRow() < 0 ? QString() : joinPath(m_window.shownFolder(), m_window.currentFileName());
    if (m_startPath.isEmpty() || m_startPath != selected)
        return;
    m_startPath.clear();
    m_startSize = QSize();
    show(load, size);
    prepareNeighbours(size);
    // The view may have changed its size while the picture was decoded.
    fitToView();
}

void Preview::fitToView() {
    const QSize size = m_window.previewSize();
    if (m_shownPath.isEmpty() || size == m_shownSize || m_shownPath != m_window.state().sourcePath)
        return;
    // Fitted anew from the cache when it holds the picture at this size, else in the background, as a
    // selection is: the window never waits for a decoder. The picture at the old size stays meanwhile, drawn
    // to the view; it is of the same file.
    const std::optional<FileIdentity> identity = m_window.state().sourceIdentity;
    if (identity) {
        if (std::optional<PictureLoad> load = m_cache->cached(m_shownPath, size, *identity)) {
            showFitted(*load, size);
            return;
        }
    }
    const QString path = m_shownPath;
    m_cache->loadInBackground(
        path, size,
        [this, path, identity, size](const PictureLoad& load) {
            // Shown only while the same file in the same state is shown, at the size the view still has.
            if (!load.ok() || path != m_shownPath || path != m_window.state().sourcePath ||
                identity != m_window.state().sourceIdentity || size != m_window.previewSize())
                return;
            showFitted(load, size);
        },
        identity ? std::optional<std::optional<FileIdentity>>(identity) : std::nullopt);
}

void Preview::showFitted(const PictureLoad& load, QSize size) {
    m_shownSize = size;
    // The same picture's part at full resolution stays: only the fitted one depends on the view's size.
    const QImage full = m_window.fullPicture();
    const QRect region = m_window.fullPictureRegion();
    const QSize fullSize = m_window.fullPictureSize();
    m_window.showPicture(load.image, load.fullSize.isEmpty() ? fullSize : load.fullSize);
    if (!full.isNull())
        m_window.showFullPicture(full, region, fullSize);
    prepareNeighbours(size);
    decodeFullPicture();
}

void Preview::showAgainIfSwapped() {
    const ProgramState& state = m_window.state();
    if (!m_startPath.isEmpty() || state.sourcePath.isEmpty() ||
        state.sourcePath != joinPath(m_window.shownFolder(), m_window.currentFileName()))
        return;
    if (identifyFile(state.sourcePath) != state.sourceIdentity)
        showSelectedFile();
    else
        // The entries around it may be others now (the list put in another order): those are decoded ahead.
        prepareNeighbours(m_window.previewSize(), true);
}

void Preview::showSelectedFile() {
    m_startPath.clear();
    m_startSize = QSize();
    m_sizeWait->stop();
    // Set before loading, so a file that cannot be shown can still be filed.
    ProgramState& state = m_window.state();
    state.sourcePath = joinPath(m_window.shownFolder(), m_window.currentFileName());
    // Taken before the picture is read, so a file swapped in while it is decoded is not the one filed.
    state.sourceIdentity = identifyFile(state.sourcePath);

    // Decoded at the size the view draws it, so a large photo costs a fraction of its full decode. A picture
    // decoded ahead from exactly the file whose identity was taken is shown at once: what is filed is what was
    // shown. A picture a command put back (Undo) was decoded ahead by nothing.
    const QSize size = m_window.previewSize();
    if (!m_window.selectionDecodesInBackground() && state.sourceIdentity) {
        if (std::optional<PictureLoad> load = cachedFitted(state.sourcePath, size, *state.sourceIdentity)) {
            prepareNeighbours(size);
            show(*load, size);
            return;
        }
    }
    // Any other is decoded in the background, as the start picture is, and shown when it is ready, unless
    // another file was selected by then: the window never waits for a decoder, and keys and filing go on
    // meanwhile. The preview shows no picture until then, never the one before.
    m_shownPath.clear();
    m_window.showPicture(QImage());
    m_startPath = state.sourcePath;
    m_awaitingSelection = true;
    decodeStartPicture();
    // Its neighbours are asked for once it is shown (showStartPicture()): decoded alongside it, they would make
    // the picture the user waits for later.
}

void Preview::sayOnceWhenTheDecoderModuleIsOfAnotherVersion() {
    // Known from the first picture any helper decoded, whatever its format: said then, once for every window.
    static bool said = false;
    if (said || decoderModuleState() != DecoderModuleState::OtherVersion)
        return;
    said = true;
    const QString module = displayName(decodeName(programFilePath(ProgramFile::DecoderModule)));
    messageBox(tr("The HEIF, JPEG XL and RAW decoder module (%1) is from another version; those pictures cannot be "
                  "shown until Pictosort is installed again.")
                   .arg(module),
               MessageIcon::Warning, MessageButtons::Ok, &m_window);
}

void Preview::show(const PictureLoad& load, QSize size) {
    if (load.ok()) {
        m_shownPath = m_window.state().sourcePath;
        m_shownSize = size;
        m_window.showPicture(load.image, load.fullSize);
        decodeFullPicture();
        sayOnceWhenTheDecoderModuleIsOfAnotherVersion();
        return;
    }
    // The preview never goes on showing the picture before: a double-click would file what the user did not
    // see. It says which file this is and why it cannot be shown instead; a box says so too for a file that
    // is there but is no picture the program can show (a missing or unreadable one stays silent).
    m_shownPath.clear();
    // Named as the file list shows the name: a byte that is not UTF-8 as U+FFFD.
    const QString name = displayName(m_window.currentFileName());
    const QString why = pictureFailureMessage(load, name);
    m_window.showPictureProblem(name, why);
    sayOnceWhenTheDecoderModuleIsOfAnotherVersion();
    // A picture that the module of another version would decode: the box above said so once for all of them.
    if (load.failure == PictureFailure::NotAPicture && load.problem != PictureProblem::DecoderOfAnotherVersion)
        messageBox(why, MessageIcon::None, MessageButtons::Ok, &m_window);
}

void Preview::prepareNeighbours(QSize size, bool onlyWhenOthers) {
    // The selection-advance rule makes the next selection predictable: after a Move or a Delete the entry that
    // followed takes this one's place, after filing the last entry the one before is selected, and the arrow
    // keys move by one. The entries around this one are decoded while the user looks at it, nearest first and
    // the following one before the one before at each distance, several at once; those further ahead are the
    // ones a burst of target keys reaches next. A new selection drops what was asked for the last one and has
    // not started.
    const int row = m_window.currentFileRow();
    if (row < 0)
        return;
    const QString folder = m_window.shownFolder();
    QStringList paths;
    for (int distance = 1; distance <= entriesAhead(); ++distance) {
        for (int neighbour : {row + distance, row - distance}) {
            if (neighbour < row && distance > EntriesBehind)
                continue;
            const QString name = m_window.fileName(neighbour);
            if (!name.isEmpty())
                paths << joinPath(folder, name);
        }
    }
    if (onlyWhenOthers && paths == m_neighbours)
        return;
    m_neighbours = paths;
    m_cache->prefetch(paths, size);
}

PictureRegion Preview::partWanted() const {
    const PictureZoom zoom = m_window.zoom();
    return PictureRegion{m_window.previewSize(), zoom.scale, zoom.centre, PartMargin};
}

bool Preview::partShownCovers(const PictureRegion& wanted) const {
    const QImage full = m_window.fullPicture();
    const QSize fullSize = m_window.fullPictureSize();
    if (full.isNull() || fullSize.isEmpty())
        return false;
    // A new part is asked once the view comes within half the margin of the part's edge, so that one is there
    // before the view reaches it.
    PictureRegion near = wanted;
    near.margin = PartMargin / 2;
    const QRect held = m_window.fullPictureRegion();
    return held.contains(near.rectIn(fullSize)) && full.width() + 1 >= wanted.decodedSize(held).width();
}

void Preview::decodeFullPicture() {
    if (m_window.zoom().isFitted()) {
        // Fitted again: the parts at full resolution go.
        m_fullCache->clear();
        m_window.showFullPicture(QImage());
        return;
    }
    if (m_shownPath.isEmpty())
        return;
    // The compare view's picture beside this one, when it was, may have been decoded at full size already.
    if (!m_window.hasFullPicture() && m_window.state().sourceIdentity) {
        if (std::optional<PictureLoad> full =
                m_secondFullCache->cached(m_shownPath, QSize(), *m_window.state().sourceIdentity)) {
            m_window.showFullPicture(full->image);
            return;
        }
    }
    const PictureRegion wanted = partWanted();
    // Of exactly the file whose identity the preview took, as the fitted picture is.
    const QString path = m_shownPath;
    const std::optional<FileIdentity> identity = m_window.state().sourceIdentity;
    if (!partShownCovers(wanted)) {
        // Decoded ahead (the next picture's part at the same zoom and place): shown at once.
        std::optional<PictureLoad> ready;
        if (identity)
            ready = m_fullCache->cached(path, QSize(), *identity, wanted);
        if (!ready) {
            // The view never waits for it: what is shown (the part held, the fitted picture enlarged around it)
            // stays until it comes. The next picture's part is asked for once it is shown: decoded alongside it,
            // it would make the part the user waits for later.
            m_fullCache->prefetch({}, QSize(), wanted);
            // With nothing of this picture at full resolution yet (Z), just what the view shows comes first, at a
            // fraction of the rows and blocks; the margin follows once it is shown.
            PictureRegion asked = wanted;
            if (!m_window.hasFullPicture())
                asked.margin = 0;
            m_fullCache->loadInBackground(
                path, QSize(),
                [this, path, identity, asked](const PictureLoad& load) {
                    if (!load.ok() || path != m_shownPath || identity != m_window.state().sourceIdentity ||
                        m_window.zoom().isFitted())
                        return;
                    m_window.showFullPicture(load.image, load.region, load.fullSize);
                    // The margin, or the view moved on while it was decoded.
                    if (partWanted() != asked)
                        decodeFullPicture();
                    else
                        decodeNextPart(asked);
                },
                identity ? std::optional<std::optional<FileIdentity>>(identity) : std::nullopt, asked);
            return;
        }
        m_window.showFullPicture(ready->image, ready->region, ready->fullSize);
    }
    decodeNextPart(wanted);
}

void Preview::decodeNextPart(const PictureRegion& wanted) {
    // Filing and Down show the next entry, at the same zoom and place.
    const int row = m_window.currentFileRow();
    const QString next = row < 0 ? QString() : m_window.fileName(row + 1);
    m_fullCache->prefetch(next.isEmpty() ? QStringList() : QStringList{joinPath(m_window.shownFolder(), next)}, QSize(),
                          wanted);
}

std::optional<PictureLoad> Preview::cachedFitted(const QString& path, QSize size, const FileIdentity& identity) const {
    if (std::optional<PictureLoad> picture = m_cache->cached(path, size, identity))
        return picture;
    return m_secondCache->cached(path, size, identity);
}

void Preview::showSecond() {
    const int row = m_window.secondFileRow();
    const QString path = row < 0 ? QString() : joinPath(m_window.shownFolder(), m_window.fileName(row));
    if (path.isEmpty()) {
        if (!m_secondPath.isEmpty()) {
            m_secondPath.clear();
            m_window.showSecondPicture(QImage());
        }
        // Not comparing, or nothing to compare with: what was decoded for it gives its memory back.
        m_secondCache->clear();
        m_secondFullCache->clear();
        return;
    }
    const QSize size = m_window.previewSize();
    const std::optional<FileIdentity> identity = identifyFile(path);
    if (path == m_secondPath && identity == m_secondIdentity && size == m_secondSize) {
        decodeSecondFull();
        return;
    }
    // Another file, or the same changed on disk: what was shown of it goes. The same at another size stays until
    // it comes at this one.
    if (path != m_secondPath || identity != m_secondIdentity)
        m_window.showSecondPicture(QImage());
    m_secondPath = path;
    m_secondIdentity = identity;
    m_secondSize = size;
    if (identity) {
        if (std::optional<PictureLoad> picture = cachedFitted(path, size, *identity)) {
            m_window.showSecondPicture(picture->image, picture->fullSize);
            decodeSecondFull();
            return;
        }
    }
    m_secondCache->loadInBackground(
        path, size,
        [this, path, identity, size](const PictureLoad& load) {
            if (path != m_secondPath || identity != m_secondIdentity || size != m_secondSize)
                return;
            if (load.ok()) {
                m_window.showSecondPicture(load.image, load.fullSize);
                decodeSecondFull();
            } else if (load.failure != PictureFailure::Changed) {
                // Said in its half as the selected one's is in its own, without a box: it is not the one filed.
                const QString name = displayName(path.section(u'/', -1));
                m_window.showSecondPictureProblem(name, pictureFailureMessage(load, name));
            }
        },
        identity ? std::optional<std::optional<FileIdentity>>(identity) : std::nullopt);
}

void Preview::decodeSecondFull() {
    if (m_window.zoom().isFitted()) {
        m_secondFullCache->clear();
        m_window.showSecondFullPicture(QImage());
        return;
    }
    if (m_secondPath.isEmpty() || !m_secondIdentity || m_window.hasSecondFullPicture())
        return;
    // The picture beside the selected one is decoded whole at full size for the zoom (the parts of the
    // selected one's cache are of its own view).
    if (std::optional<PictureLoad> full = m_secondFullCache->cached(m_secondPath, QSize(), *m_secondIdentity)) {
        m_window.showSecondFullPicture(full->image);
    } else {
        const QString path = m_secondPath;
        const std::optional<FileIdentity> identity = m_secondIdentity;
        m_secondFullCache->loadInBackground(
            path, QSize(),
            [this, path, identity](const PictureLoad& load) {
                if (load.ok() && path == m_secondPath && identity == m_secondIdentity && !m_window.zoom().isFitted())
                    m_window.showSecondFullPicture(load.image);
            },
            std::optional<std::optional<FileIdentity>>(identity));
    }
    // The entry after it comes beside the next selection.
    const int row = m_window.secondFileRow();
    const QString next = row < 0 || !m_window.heldFileName().isEmpty() ? QString() : m_window.fileName(row + 1);
    m_secondFullCache->prefetch(next.isEmpty() ? QStringList() : QStringList{joinPath(m_window.shownFolder(), next)},
                                QSize());
}
