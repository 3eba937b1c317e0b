#include "filing/preview.h"

#include "filesystem/paths.h"
#include "filing/preview_cache.h"
#include "main_window/main_window.h"
#include "pictures/picture_formats.h"
#include "pictures/picture_loader.h"
#include "platform/message_box.h"
#include "registry/program_state.h"

#include <QEvent>
#include <QImage>

Preview::Preview(MainWindow& window) : QObject(&window), m_window(window), m_cache(new PreviewCache(6, this)) {
    connect(&m_window, &MainWindow::fileSelected, this, &Preview::showSelectedFile);
    connect(&m_window, &MainWindow::previewResized, this, &Preview::fitToView);
    connect(&m_window, &MainWindow::selectedFileListedAgain, this, &Preview::showAgainIfSwapped);
    // The file shown has gone: nothing is to be fitted to the view again.
    connect(&m_window, &MainWindow::previewEmptied, this, [this] {
        m_shownPath.clear();
        m_startPath.clear();
    });
    if (m_window.currentFileRow() < 0)
        return;
    // Selected while the window was built, before this preview heard of selections. It can be filed at once.
    m_startPath = joinPath(m_window.shownFolder(), m_window.currentFileName());
    m_window.state().sourcePath = m_startPath;
    // The view has its size once the window is shown.
    if (m_window.isVisible())
        decodeStartPicture();
    else
        m_window.installEventFilter(this);
}

bool Preview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window && event->type() == QEvent::Show) {
        m_window.removeEventFilter(this);
        decodeStartPicture();
    }
    return QObject::eventFilter(watched, event);
}

void Preview::decodeStartPicture() {
    if (m_startPath.isEmpty())
        return;
    const QSize size = m_window.previewSize();
    m_cache->loadInBackground(m_startPath, size, [this, path = m_startPath, size](const PictureLoad& load) {
        // Only the answer to the request awaited now, not one for a selection since.
        if (path == m_startPath)
            showStartPicture(load, size);
    });
}

void Preview::showStartPicture(const PictureLoad& load, QSize size) {
    // Another file was selected meanwhile (or this one again, and shown then), or none is now.
    const QString selected =
        m_window.currentFileRow() < 0 ? QString() : joinPath(m_window.shownFolder(), m_window.currentFileName());
    if (m_startPath.isEmpty() || m_startPath != selected)
        return;
    m_startPath.clear();
    show(load, size);
    prepareNeighbours(size);
    // The view may have changed its size while the picture was decoded.
    fitToView();
}

void Preview::fitToView() {
    const QSize size = m_window.previewSize();
    if (m_shownPath.isEmpty() || size == m_shownSize || m_shownPath != m_window.state().sourcePath)
        return;
    const PictureLoad load = m_cache->load(m_shownPath, size);
    if (!load.ok())
        return;
    m_shownSize = size;
    m_window.showPicture(load.image);
    prepareNeighbours(size);
}

void Preview::showAgainIfSwapped() {
    const ProgramState& state = m_window.state();
    if (!m_startPath.isEmpty() || state.sourcePath.isEmpty() ||
        state.sourcePath != joinPath(m_window.shownFolder(), m_window.currentFileName()))
        return;
    if (identifyFile(state.sourcePath) != state.sourceIdentity)
        showSelectedFile();
}

void Preview::showSelectedFile() {
    m_startPath.clear();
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
        if (std::optional<QImage> picture = m_cache->cached(state.sourcePath, size, *state.sourceIdentity)) {
            PictureLoad load;
            load.image = std::move(*picture);
            prepareNeighbours(size);
            show(load, size);
            return;
        }
    }
    // Any other is decoded in the background, as the start picture is, and shown when it is ready, unless
    // another file was selected by then: the window never waits for a decoder, and keys and filing go on
    // meanwhile. The preview shows no picture until then, never the one before.
    m_shownPath.clear();
    m_window.showPicture(QImage());
    m_startPath = state.sourcePath;
    decodeSelected(size, 0);
    prepareNeighbours(size);
}

void Preview::decodeSelected(QSize size, int again) {
    const QString path = m_startPath;
    const std::optional<FileIdentity> identity = m_window.state().sourceIdentity;
    m_cache->loadInBackground(
        path, size,
        [this, path, identity, size, again](const PictureLoad& load) {
            // Only the answer to the request awaited now: one for an earlier selection, or for this file in an
            // earlier state, may still come in after it was replaced.
            if (path != m_startPath || identity != m_window.state().sourceIdentity)
                return;
            // A file another program changed since its identity was taken is taken again, a couple of times.
            if (load.failure == PictureFailure::Changed && again < 2) {
                m_window.state().sourceIdentity = identifyFile(path);
                decodeSelected(size, again + 1);
                return;
            }
            showStartPicture(load, size);
        },
        std::make_optional(identity));
}

void Preview::show(const PictureLoad& load, QSize size) {
    if (load.ok()) {
        m_shownPath = m_window.state().sourcePath;
        m_shownSize = size;
        m_window.showPicture(load.image);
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
    if (load.failure == PictureFailure::NotAPicture)
        messageBox(why, MessageIcon::None, MessageButtons::Ok, &m_window);
}

void Preview::prepareNeighbours(QSize size) {
    // The selection-advance rule makes the next selection predictable: after a Move or a Delete the entry that
    // followed takes this one's place, after filing the last entry the one before is selected, and the arrow
    // keys move by one. Those two are decoded while the user looks at this picture, the following one first.
    const int row = m_window.currentFileRow();
    if (row < 0)
        return;
    const QString folder = m_window.shownFolder();
    QStringList paths;
    for (int neighbour : {row + 1, row - 1}) {
        const QString name = m_window.fileName(neighbour);
        if (!name.isEmpty())
            paths << joinPath(folder, name);
    }
    m_cache->prefetch(paths, size);
}
