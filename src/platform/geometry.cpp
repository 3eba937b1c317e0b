/*
 * Converts layout measures from twips to pixels, builds fonts and keeps rectangles on screen;
 * every conversion goes through twips(), which reads the primary screen's DPI anew each time.
 */
#include "platform/geometry.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {
double logicalDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}
} // namespace

int twips(int value) {
    return static_cast<int>(std::lround(value * logicalDpi() / 1440.0));
}

QRect twipsRect(int left, int top, int width, int height) {
    // Each value is rounded by itself, so edges can drift a pixel: at 96 DPI, left 100 and width
    // 100 give 7 + 7 = 14, but twips(200) is 13.
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

QSize twipsSize(int width, int height) {
    return QSize(twips(width), twips(height));
}

QPoint twipsPoint(int x, int y) {
    return QPoint(twips(x), twips(y));
}

QFont sansFont(double pointSize, bool bold) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QFont arialFont(double pointSize, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QRect fitOnScreen(const QRect& wanted, const QRect& available) {
    if (available.isEmpty())
        return wanted;
    QRect fitted(wanted.topLeft(), wanted.size().boundedTo(available.size()));
    // The size was cut down first, so the upper bound never falls below the lower, as qBound()
    // requires. QRect's right() is left + width - 1, hence the + 1.
    fitted.moveLeft(qBound(available.left(), fitted.left(), available.right() - fitted.width() + 1));
    fitted.moveTop(qBound(available.top(), fitted.top(), available.bottom() - fitted.height() + 1));
    return fitted;
}
