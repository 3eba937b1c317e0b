#pragma once

#include "main_window/picture_pair.h"
#include "main_window/zoomed_picture.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

class Filmstrip;

/// The full-screen sorting view: the picture as large as the screen allows, in its proportions on black;
/// the targets with their keys down the left edge, each filed into by a double-click on it as in the window's
/// target list; and along the bottom a line with the picture's name, its place in the list and the last thing
/// done, with the filmstrip above it when it is shown. The line and the targets stay clear of the picture's
/// middle.
class SortingView : public QWidget {
    Q_OBJECT
public:
    explicit SortingView(QWidget* parent = nullptr);

    /// A new picture fitted to the view, whose file gives its full size as `fullSize` (empty when not).
    void setPicture(const QImage& picture, QSize fullSize = {});
    QImage picture() const { return m_picture.picture(); }
    /// The shown picture decoded at full resolution for a zoom, whole or the part `region` of a picture of
    /// `fullSize` (ZoomedPicture::setFullPicture()).
    void setFullPicture(const QImage& full, const QRect& region = QRect(), QSize fullSize = QSize());
    /// The zoom, also named in the line at the bottom.
    void setZoom(const PictureZoom& zoom);
    ZoomGeometry zoomGeometry() const;
    ZoomGestures* gestures() const { return m_gestures; }
    /// Where the picture is shown: right of the targets, above the line at the bottom.
    QRect pictureBox() const;
    /// The compare view, as PictureView's: a second picture beside the selected one, each in half the box.
    void setPairSide(PairSide side);
    PairSide pairSide() const { return m_side; }
    void setSecondPicture(const QImage& picture, QSize fullSize = {});
    QImage secondPicture() const { return m_second.picture(); }
    void setSecondFullPicture(const QImage& full);
    /// Shows a text instead of the second picture.
    void setSecondProblem(const QString& text);
    /// The halves of the picture box in a pair: the selected picture's and the second's.
    QRect selectedBox() const { return pairBoxes(pictureBox(), m_side).selected; }
    QRect secondBox() const { return pairBoxes(pictureBox(), m_side).second; }
    /// Shows a text instead of a picture; setting a picture clears it.
    void setProblem(const QString& text);
    /// The targets' names in key order.
    void setTargets(const QStringList& names);
    /// The line at the bottom: the picture's name, "17 of 2,341", and the last action.
    void setCaption(const QString& fileName, int row, int count, const QString& lastAction);
    QString captionText() const;
    /// Where the line is drawn.
    QRect lineRect() const;
    /// The shown file's name, and the text shown instead of its picture (empty while a picture is shown).
    QString fileName() const { return m_fileName; }
    QString problem() const { return m_problem; }
    /// The size in device pixels that the view fits a picture into (in a pair, half the box).
    QSize pictureSize() const;
    /// Where target `row` (its key and its name) is drawn; empty for a row that is not there.
    QRect targetRect(int row) const;
    /// The key drawn in front of target `row`, as the user's layout prints it; empty for a row that is not there.
    QString keyText(int row) const;
    /// The strip of the pictures around the current one, between the picture and the line; hidden until
    /// setFilmstripShown(true).
    Filmstrip* filmstrip() const { return m_filmstrip; }
    void setFilmstripShown(bool shown);

signals:
    void resized();
    /// Target `row` was double-clicked.
    void targetDoubleClicked(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QRect fittedPictureRect() const;
    QRect secondPictureRect() const;
    int targetAt(const QPoint& point) const;
    int targetRowHeight() const;
    void placeFilmstrip();
    /// The accessible name and description, from what the view shows.
    void describe();

    ZoomedPicture m_picture;
    ZoomedPicture m_second;
    QString m_secondProblem;
    PairSide m_side = PairSide::None;
    ZoomGestures* m_gestures;
    QString m_problem;
    QStringList m_targets;
    QString m_fileName;
    QString m_position;
    QString m_lastAction;
    Filmstrip* m_filmstrip = nullptr;
};
