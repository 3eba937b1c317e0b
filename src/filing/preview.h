#pragma once

#include "filesystem/file_identity.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

class QTimer;

class MainWindow;
class PreviewCache;
struct PictureLoad;
struct PictureRegion;

/// Shows the file selected in the main window's file list and records it as the source of the next
/// transfer. While the user looks at a picture, the entries that can be selected next are decoded ahead in
/// the background (see PreviewCache), so filing one picture shows the next one at once; a picture that was not
/// decoded ahead is decoded in the background too, the preview empty meanwhile, so the window never waits for
/// a decoder. A file the window
/// selected before the preview was attached (the picture named on the command line) is its source at once,
/// and is decoded in the background from the moment the window is shown, so the window paints first and the
/// picture follows as soon as it is decoded.
class Preview : public QObject {
    Q_OBJECT
public:
    explicit Preview(MainWindow& window);

public slots:
    void showSelectedFile();
    /// Decodes the shown picture again when the view's size changed since, quietly (a file that cannot be
    /// shown said so when it was selected), and in the background unless the cache holds it at that size.
    void fitToView();
    /// Shows the selected file again when what is under its name is no longer the file shown (another
    /// program replaced it or changed it): a filing takes only the file the preview showed, so without this
    /// every filing would be refused until the user selected the file again.
    void showAgainIfSwapped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Shows `load`, the shown picture fitted anew at `size`, keeping the picture at full size.
    void showFitted(const PictureLoad& load, QSize size);
    /// Asks for the start picture at the view's size once that size is the one the window settles at.
    void decodeStartPictureWhenSized();
    /// Asks for the picture awaited in the background (m_startPath) at the view's size now, in place of an
    /// earlier request.
    /// A selection's picture (m_awaitingSelection) is asked for as the file whose identity the state holds;
    /// `again` counts the times that file had changed meanwhile.
    void decodeStartPicture(int again = 0);
    /// The window's size changed while the picture it is to show first is awaited.
    void startSizeChanged();
    void showStartPicture(const PictureLoad& load, QSize size);
    /// Shows what loading the selected file at `size` gave: the picture, or why there is none.
    void show(const PictureLoad& load, QSize size);
    /// Says once in the program's run, when the decoders have met a decoder module of another version, that its
    /// formats cannot be shown.
    void sayOnceWhenTheDecoderModuleIsOfAnotherVersion();
    /// With `onlyWhenOthers`, nothing is asked when the entries around the selection are those last asked for.
    void prepareNeighbours(QSize size, bool onlyWhenOthers = false);
    /// At a zoom: the part of the shown picture the view shows (and a margin) decoded at full resolution in
    /// the background when the part shown does not hold it, shown when it comes, and the same part of the next
    /// one decoded ahead.
    void decodeFullPicture();
    /// The next entry's part `wanted` decoded ahead.
    void decodeNextPart(const PictureRegion& wanted);
    /// The part of a picture the view wants at the zoom now.
    PictureRegion partWanted() const;
    /// Whether the part shown now holds what `wanted` needs of the view (with half its margin), sharp enough.
    bool partShownCovers(const PictureRegion& wanted) const;
    /// In the compare view: the picture beside the selected one (MainWindow::secondFileRow()), from the decode
    /// ahead when it holds it (the next entry is always decoded ahead), else decoded in the background; at a zoom
    /// its full-size decode too.
    void showSecond();
    void decodeSecondFull();
    /// The picture of `path` at `size` decoded from the file in the state `identity`, held by a cache of the
    /// fitted pictures.
    std::optional<PictureLoad> cachedFitted(const QString& path, QSize size, const FileIdentity& identity) const;

    MainWindow& m_window;
    PreviewCache* m_cache;
    /// The entries around the selection last asked to be decoded ahead.
    QStringList m_neighbours;
    /// The parts of pictures decoded at full resolution for a zoom: the shown one's and the next one's.
    PreviewCache* m_fullCache;
    /// The compare view's picture beside the selected one when the decode ahead did not hold it, fitted and at
    /// full size.
    PreviewCache* m_secondCache;
    PreviewCache* m_secondFullCache;
    /// The file shown beside the selected one, the state it was in and the size asked for; empty when none is.
    QString m_secondPath;
    std::optional<FileIdentity> m_secondIdentity;
    QSize m_secondSize;
    /// The file shown and the size it was decoded for.
    QString m_shownPath;
    QSize m_shownSize;
    /// The file selected at start or since, while its background decode is awaited; cleared by any selection
    /// since and by a picture shown from the decode ahead.
    QString m_startPath;
    /// Whether m_startPath is a selection since the start, rather than the start picture.
    bool m_awaitingSelection = false;
    /// The size m_startPath was asked for, empty while it waits for the window's final size.
    QSize m_startSize;
    /// Whether the window has been shown, and the longest the start picture waits for the window's final size.
    bool m_windowShown = false;
    QTimer* m_sizeWait;
};
