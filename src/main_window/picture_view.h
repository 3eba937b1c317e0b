#pragma once

#include "main_window/picture_pair.h"
#include "main_window/zoomed_picture.h"

#include <QFrame>
#include <QImage>
#include <QString>

/// The preview: one picture fitted into the view with its proportions kept, centred on the view's
/// background. A picture smaller than the view keeps its size unless enlarging is on. Empty at start.
class PictureView : public QFrame {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    /// A new picture, decoded for the view, whose file gives its full size as `fullSize` (empty when not).
    void setPicture(const QImage& picture, QSize fullSize = {});
    QImage picture() const { return m_picture.picture(); }
    /// The shown picture decoded at full resolution for a zoom, whole or the part `region` of a picture of
    /// `fullSize` (ZoomedPicture::setFullPicture()).
    void setFullPicture(const QImage& full, const QRect& region = QRect(), QSize fullSize = QSize());
    QImage fullPicture() const { return m_picture.fullPicture(); }
    /// The part of the picture fullPicture() shows, in its pixels, and the picture's size at full resolution.
    QRect fullRegion() const { return m_picture.fullRegion(); }
    QSize fullSize() const { return m_picture.fullSize(); }
    void setZoom(const PictureZoom& zoom);
    /// Where the picture is drawn and how the user's zoom changes it.
    ZoomGeometry zoomGeometry() const;
    ZoomGestures* gestures() const { return m_gestures; }
    /// Shows a text instead of a picture: what the selected file is and why it cannot be shown. Setting a
    /// picture clears it.
    void setProblem(const QString& text);
    QString problem() const { return m_problem; }
    /// The compare view: a second picture beside the selected one, each in half the view at the same zoom. With
    /// PairSide::None the selected picture has the whole view and the second is not drawn.
    void setPairSide(PairSide side);
    PairSide pairSide() const { return m_side; }
    /// The second picture, decoded for its half as the selected one is, with its file's full size; and the same
    /// at full size, for a zoom.
    void setSecondPicture(const QImage& picture, QSize fullSize = {});
    QImage secondPicture() const { return m_second.picture(); }
    void setSecondFullPicture(const QImage& full);
    QImage secondFullPicture() const { return m_second.fullPicture(); }
    /// Shows a text instead of the second picture: its file's name and why it cannot be shown.
    void setSecondProblem(const QString& text);
    QString secondProblem() const { return m_secondProblem; }
    /// Where the selected picture is shown and where the second: the halves of the view in a pair.
    QRect selectedBox() const { return pairBoxes(contentsRect(), m_side).selected; }
    QRect secondBox() const { return pairBoxes(contentsRect(), m_side).second; }
    /// Whether a picture smaller than the view is drawn enlarged to fit it.
    void setEnlargeSmall(bool enlarge);
    /// The size in device pixels that a picture is fitted into (in a pair, half the view): decode to fit this and
    /// drawing costs nothing.
    QSize pictureSize() const;
    /// Where the picture is drawn fitted, in the view's coordinates; empty without a picture.
    QRect pictureRect() const;
    /// The same for the second picture of a pair.
    QRect secondPictureRect() const;

signals:
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ZoomedPicture m_picture;
    ZoomedPicture m_second;
    QString m_secondProblem;
    PairSide m_side = PairSide::None;
    ZoomGestures* m_gestures;
    QString m_problem;
    bool m_enlargeSmall = false;
};
