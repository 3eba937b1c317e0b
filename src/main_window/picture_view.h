#pragma once

#include <QFrame>
#include <QImage>
#include <QString>

/// The preview: one picture fitted into the view with its proportions kept, centred on the view's
/// background. A picture smaller than the view keeps its size unless enlarging is on. Empty at start.
class PictureView : public QFrame {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    QImage picture() const { return m_picture; }
    /// Shows a text instead of a picture: what the selected file is and why it cannot be shown. Setting a
    /// picture clears it.
    void setProblem(const QString& text);
    QString problem() const { return m_problem; }
    /// Whether a picture smaller than the view is drawn enlarged to fit it.
    void setEnlargeSmall(bool enlarge);
    /// The size in device pixels that a picture is fitted into: decode to fit this and drawing costs nothing.
    QSize pictureSize() const;
    /// Where the picture is drawn, in the view's coordinates; empty without a picture.
    QRect pictureRect() const;

signals:
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_picture;
    QString m_problem;
    bool m_enlargeSmall = false;
};
