#include "resources/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <initializer_list>

namespace {
// Both pictures are drawn on a 32-unit grid and scaled to the size asked for, so the 16 x 16 variants are
// the same drawing and never drift apart from the large ones.
constexpr qreal Grid = 32.0;

QPixmap blank(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void beginOnGrid(QPainter& painter, int size) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / Grid, size / Grid);
}

const QColor FolderEdge(0x9A, 0x6E, 0x00);
const QColor FolderBack(0xE8, 0xB4, 0x10);
const QColor FolderFront(0xFF, 0xD8, 0x40);

QPixmap folderPicture(int size, bool open) {
    QPixmap pixmap = blank(size);
    QPainter painter(&pixmap);
    beginOnGrid(painter, size);
    painter.setPen(QPen(FolderEdge, size < 32 ? 2.0 : 1.0));
    // The back with its tab, as in the program icon.
    QPainterPath back;
    back.moveTo(2.5, 6.5);
    back.lineTo(11.5, 6.5);
    back.lineTo(14.0, 9.0);
    back.lineTo(29.5, 9.0);
    back.lineTo(29.5, 26.5);
    back.lineTo(2.5, 26.5);
    back.closeSubpath();
    painter.setBrush(FolderBack);
    painter.drawPath(back);
    painter.setBrush(FolderFront);
    if (open) {
        // The front flap folded down and forward.
        QPainterPath front;
        front.moveTo(7.5, 14.5);
        front.lineTo(31.0, 14.5);
        front.lineTo(26.5, 26.5);
        front.lineTo(2.5, 26.5);
        front.closeSubpath();
        painter.drawPath(front);
    } else {
        painter.drawRect(QRectF(2.5, 12.5, 27.0, 14.0));
    }
    return pixmap;
}

QPixmap programPicture(int size) {
    QPixmap pixmap = blank(size);
    QPainter painter(&pixmap);
    beginOnGrid(painter, size);

    // The folder: its tab and back, then the front flap a little lower, so it reads as a folder at 16 px.
    painter.setPen(QPen(FolderEdge, 1.0));
    QPainterPath back;
    back.moveTo(1.5, 6.5);
    back.lineTo(10.5, 6.5);
    back.lineTo(13.0, 9.0);
    back.lineTo(26.5, 9.0);
    back.lineTo(26.5, 25.5);
    back.lineTo(1.5, 25.5);
    back.closeSubpath();
    painter.setBrush(FolderBack);
    painter.drawPath(back);
    painter.setBrush(FolderFront);
    painter.drawRect(QRectF(1.5, 11.5, 25.0, 14.0));

    // The small window in front of the folder's lower right corner: frame, blue title bar, white client.
    const QRectF frame(13.5, 15.5, 17.0, 14.0);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.0));
    painter.setBrush(QColor(0xC0, 0xC0, 0xC0));
    painter.drawRect(frame);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x00, 0x00, 0x80));
    painter.drawRect(QRectF(14.5, 16.5, 15.0, 3.0));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(15.0, 20.5, 14.0, 8.0));
    return pixmap;
}

/// An icon of these pictures, one a size, added in this order.
QIcon iconOf(std::initializer_list<QPixmap> pictures) {
    QIcon icon;
    for (const QPixmap& picture : pictures)
        icon.addPixmap(picture);
    return icon;
}
} // namespace

QIcon programIcon() {
    const QIcon svg(programIconFile());
    // Without the engine the icon has nothing to draw.
    return svg.isNull() || svg.pixmap(QSize(32, 32)).isNull() ? paintedProgramIcon() : svg;
}

QIcon paintedProgramIcon() {
    return iconOf({programPicture(32), programPicture(16)});
}

QString programIconFile() {
    return QStringLiteral(":/icons/pictosort.svg");
}

QIcon folderIcon(bool open) {
    return iconOf({folderPicture(16, open), folderPicture(32, open)});
}

namespace {
QPixmap newFolderPicture(int size) {
    QPixmap pixmap = folderPicture(size, false);
    QPainter painter(&pixmap);
    beginOnGrid(painter, size);
    // A green plus over the folder's upper right corner, outlined so it stands out on the yellow.
    QPainterPath plus;
    plus.addRect(QRectF(20.0, 1.0, 5.0, 17.0));
    plus.addRect(QRectF(14.0, 7.0, 17.0, 5.0));
    plus.setFillRule(Qt::WindingFill);
    painter.setPen(QPen(QColor(0x00, 0x40, 0x00), size < 32 ? 2.0 : 1.0));
    painter.setBrush(QColor(0x20, 0xA0, 0x20));
    painter.drawPath(plus.simplified());
    return pixmap;
}
} // namespace

QIcon newFolderIcon() {
    return iconOf({newFolderPicture(16), newFolderPicture(32)});
}

QPixmap targetCursorPicture(int size) {
    QPixmap pixmap = blank(size);
    QPainter painter(&pixmap);
    beginOnGrid(painter, size);

    // From the outside in: a thin dark rim keeps the pointer visible on white and on yellow lists, then
    // alternating rings down to the red bull's-eye.
    const QColor yellow(0xFF, 0xE0, 0x00);
    const QColor red(0xE0, 0x00, 0x00);
    const QPointF centre(Grid / 2, Grid / 2);
    painter.setPen(QPen(QColor(0x50, 0x20, 0x00), 1.0));
    painter.setBrush(yellow);
    painter.drawEllipse(centre, 15.0, 15.0);
    painter.setPen(Qt::NoPen);
    bool isRed = true;
    for (const qreal radius : {11.0, 7.0, 3.5}) {
        painter.setBrush(isRed ? red : yellow);
        painter.drawEllipse(centre, radius, radius);
        isRed = !isRed;
    }
    return pixmap;
}

QCursor targetCursor() {
    const int size = 32;
    return QCursor(targetCursorPicture(size), size / 2, size / 2);
}
