#pragma once

#include <QFrame>
#include <QImage>

/// The preview: one picture drawn stretched over the whole view, whatever its proportions. Empty at start.
class PictureView : public QFrame {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    QImage picture() const { return m_picture; }
    /// The size in device pixels that a picture is drawn at: decode to this and drawing costs nothing.
    QSize pictureSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};
