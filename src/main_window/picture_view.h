#pragma once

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
    /// Whether a picture smaller than the view is drawn enlarged to fit it.
    void setEnlargeSmall(bool enlarge);
    /// The size in device pixels that a picture is fitted into: decode to fit this and drawing costs nothing.
    QSize pictureSize() const;
    /// Where the picture is drawn fitted, in the view's coordinates; empty without a picture.
    QRect pictureRect() const;

signals:
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ZoomedPicture m_picture;
    ZoomGestures* m_gestures;
    QString m_problem;
    bool m_enlargeSmall = false;
};
