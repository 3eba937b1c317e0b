#include "platform/program_style.h"

#include <QApplication>
#include <QGroupBox>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace {
// Two chevrons pointing right, drawn on a 32-unit grid and scaled to the size asked for; turned a quarter for
// a vertical bar, mirrored for a right-to-left one.
QPixmap chevrons(int size, Qt::Orientation orientation, bool rightToLeft) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0);
    if (orientation == Qt::Vertical) {
        painter.translate(32, 0);
        painter.rotate(90);
    } else if (rightToLeft) {
        painter.translate(32, 0);
        painter.scale(-1, 1);
    }
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 3.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    for (const qreal x : {9.0, 17.0}) {
        QPainterPath chevron;
        chevron.moveTo(x, 9);
        chevron.lineTo(x + 6, 16);
        chevron.lineTo(x, 23);
        painter.drawPath(chevron);
    }
    return pixmap;
}

// Fusion's group box frame, which it draws from a PNG: a faint grey line with its corners cut. It starts below
// the title, as Fusion's does. Fusion's also shades the inside a little, darker along the line, which turned
// the Transfer Method frame's #C0C0C0 into #BEBEBE; the inside here is the box's own colour.
void drawGroupBoxFrame(QPainter* painter, const QRect& box, int top) {
    const QRect line = box.adjusted(1, top + 1, -1, -1);
    if (line.width() < 4 || line.height() < 4)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QColor(0x75, 0x75, 0x75, 0x32));
    painter->drawLine(line.left() + 2, line.top(), line.right() - 2, line.top());
    painter->drawLine(line.left() + 2, line.bottom(), line.right() - 2, line.bottom());
    painter->drawLine(line.left(), line.top() + 2, line.left(), line.bottom() - 2);
    painter->drawLine(line.right(), line.top() + 2, line.right(), line.bottom() - 2);
    // Each corner: the corner itself almost clear, its two neighbours on the line and the one inside it darker,
    // which rounds it.
    const QPoint corners[] = {line.topLeft(), line.topRight(), line.bottomLeft(), line.bottomRight()};
    const QPoint inward[] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (int i = 0; i < 4; ++i) {
        const QPoint c = corners[i];
        const QPoint in = inward[i];
        painter->setPen(QColor(0x27, 0x27, 0x27, 0x0D));
        painter->drawPoint(c);
        painter->setPen(QColor(0x5D, 0x5D, 0x5D, 0x34));
        painter->drawPoints(QPolygon{c + QPoint(in.x(), 0), c + QPoint(0, in.y())});
        painter->setPen(QColor(0x5A, 0x5A, 0x5A, 0x14));
        painter->drawPoint(c + in);
    }
    painter->restore();
}

// Qt's raster engine hands a line of 96 pixels or more, and a shaded or translucent fill of 96 spans or more, to
// worker threads, however narrow it is; a span is a run of pixels on one row, and an outline has two a row. For
// a scroll bar or the side of a group box, a few pixels wide, that costs more than the drawing: on the first
// frame it starts three threads (most of a millisecond), and every later paint hands the pixels over and waits
// for them. With a clip set, a line is drawn a row at a time, so only height counts, and what is drawn in bands
// of 40 device rows stays on the UI thread.
constexpr int bandRows = 40;
constexpr int fewestRowsHandedOver = 96;

// How many device pixels a logical one covers, when the painter only moves by whole device pixels and scales
// by a whole number, as on a screen at 100 % or 200 %; 0 otherwise, where bands would not fall on whole rows.
int wholeScale(const QPainter* painter) {
    const QTransform t = painter->deviceTransform();
    const int scale = qRound(t.m11());
    const bool whole = t.type() <= QTransform::TxScale && scale >= 1 && t.m11() == scale && t.m22() == scale &&
                       t.dx() == qRound(t.dx()) && t.dy() == qRound(t.dy());
    return whole ? scale : 0;
}

// The bands of `area`, in the painter's coordinates: just the area when it is not tall enough to be handed
// over, or when bands would not fall on whole device rows.
QList<QRect> bandsOf(const QPainter* painter, const QRect& area) {
    const int scale = wholeScale(painter);
    if (scale == 0 || area.height() * scale < fewestRowsHandedOver)
        return {area};
    const int rows = qMax(1, bandRows / scale);
    QList<QRect> bands;
    for (int top = area.top(); top <= area.bottom(); top += rows)
        bands.append(QRect(area.left(), top, area.width(), qMin(rows, area.bottom() - top + 1)));
    return bands;
}

// For the program's own drawing, which keeps to the painter's clip: each band clipped in place.
template <typename Draw> void drawClippedInBands(QPainter* painter, const QRect& area, const Draw& draw) {
    for (const QRect& band : bandsOf(painter, area)) {
        painter->save();
        painter->setClipRect(band, Qt::IntersectClip);
        draw();
        painter->restore();
    }
}

// For Fusion's, which sets clips of its own: one band clipped in place, more each drawn onto an image of its
// own, clipped to it, and then in place. Fusion paints a scroll bar opaque from edge to edge, so the pixels are
// the same.
template <typename Draw> void drawImagedInBands(QPainter* painter, const QRect& area, const Draw& draw) {
    const QList<QRect> bands = bandsOf(painter, area);
    if (bands.size() == 1) {
        painter->save();
        painter->setClipRect(area, Qt::IntersectClip);
        draw(painter);
        painter->restore();
        return;
    }
    // The band's image has the device's pixel ratio, which Fusion reads to size its cached arrows, and the
    // painter's scale on top, so its pixels are the device's.
    const int scale = wholeScale(painter);
    const qreal deviceRatio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    for (const QRect& band : bands) {
        QImage image(band.size() * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(deviceRatio);
        image.fill(Qt::transparent);
        QPainter bandPainter(&image);
        bandPainter.setRenderHints(painter->renderHints());
        bandPainter.scale(scale / deviceRatio, scale / deviceRatio);
        bandPainter.translate(-band.topLeft());
        bandPainter.setClipRect(band);
        draw(&bandPainter);
        bandPainter.end();
        painter->drawImage(QRectF(band), image, QRectF(image.rect()));
    }
}

class ProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_FrameGroupBox) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // The frame starts where Fusion starts it: below a title or a check box, 3 pixels under the top
        // without either.
        const auto* box = qobject_cast<const QGroupBox*>(widget);
        const bool bare = box && !box->isCheckable() && box->title().isEmpty();
        const int top =
            3 +
            (bare ? 0 : qMax(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget), option->fontMetrics.height()));
        drawClippedInBands(painter, option->rect, [&] { drawGroupBoxFrame(painter, option->rect, top); });
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        if (control != CC_ScrollBar) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        drawImagedInBands(painter, option->rect,
                          [&](QPainter* onto) { QProxyStyle::drawComplexControl(control, option, onto, widget); });
    }

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
        if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(icon, option, widget);
        const Qt::Orientation orientation = icon == SP_ToolBarVerticalExtensionButton ? Qt::Vertical : Qt::Horizontal;
        const bool rightToLeft = widget ? widget->isRightToLeft() : QApplication::isRightToLeft();
        QIcon drawn;
        drawn.addPixmap(chevrons(16, orientation, rightToLeft));
        drawn.addPixmap(chevrons(32, orientation, rightToLeft));
        return drawn;
    }
};
} // namespace

void useProgramStyle() {
    QApplication::setStyle(new ProgramStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
}
