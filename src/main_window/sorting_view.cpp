/*
 * Paints the full-screen view: a picture or a pair on black, the targets with their keys at the
 * left and the caption line at the bottom, with the filmstrip as a child widget above that line.
 * The layout hangs on pictureBox(), worked out afresh from the size, font, targets and filmstrip;
 * targetRect(), targetAt(), lineRect() and placeFilmstrip() measure from it, so painting and
 * hit-testing agree. Painted parts follow at the next repaint, but the filmstrip has to be moved
 * by placeFilmstrip() when the box changes.
 */
#include "main_window/sorting_view.h"

#include "main_window/accessibility.h"
#include "main_window/filmstrip.h"
#include "main_window/picture_fit.h"
#include "main_window/target_key_delegate.h"
#include "main_window/target_keys.h"
#include "resources/icons.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int Margin = 8;

QLocale numberLocale() {
    // The C locale writes 2341 without a separator; a list of thousands reads better as 2,341.
    const QLocale system;
    return system.language() == QLocale::C ? QLocale(QLocale::English) : system;
}
} // namespace

SortingView::SortingView(QWidget* parent)
    : QWidget(parent), m_gestures(new ZoomGestures(this, [this] { return pictureBox(); })) {
    setObjectName(QStringLiteral("sortingView"));
    // Qt then leaves the background unpainted, so paintEvent() must fill the whole widget before
    // drawing anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // The pointer over a target turns into the target list's, to show that a double-click files there too.
    setMouseTracking(true);
    QFont font = this->font();
    font.setPointSizeF(12);
    setFont(font);
    // pictureBox() reads this pointer unchecked, so nothing may ask for the box before this line.
    // The view owns the strip as its parent.
    m_filmstrip = new Filmstrip(this);
    m_filmstrip->setAccessibleName(tr("Filmstrip"));
    m_filmstrip->hide();
    describe();
}

void SortingView::describe() {
    // A screen reader has nothing of what is painted: the view has the picture and the line as parts of its own
    // (main_window/accessibility), and is described by the targets with their keys.
    setAccessibleName(tr("Full-screen view"));
    QStringList targets;
    for (int row = 0; row < m_targets.size(); ++row)
        targets << tr("%1, %2").arg(targetKeyLabel(row), m_targets[row]);
    setAccessibleDescription(targets.isEmpty() ? tr("No targets") : tr("Targets: %1").arg(targets.join(u"; ")));
    announcePartsChanged(this);
}

void SortingView::setFilmstripShown(bool shown) {
    // isHidden() tells what was asked of the strip even before the view itself is on screen, when
    // isVisible() would still be false.
    if (shown == !m_filmstrip->isHidden())
        return;
    // The strip's state changes first, because pictureBox() leaves room for it only when it is not
    // hidden and placeFilmstrip() puts it right below that box.
    m_filmstrip->setVisible(shown);
    placeFilmstrip();
    update();
    // The picture has less room, or more, and is fitted again.
    emit resized();
}

void SortingView::placeFilmstrip() {
    const QRect box = pictureBox();
    m_filmstrip->setGeometry(box.left(), box.bottom() + 1, width() - box.left(), m_filmstrip->stripHeight());
}

void SortingView::setPicture(const QImage& picture, QSize fullSize) {
    m_picture.setPicture(picture, fullSize);
    m_problem.clear();
    describe();
    update();
}

void SortingView::setFullPicture(const QImage& full, const QRect& region, QSize fullSize) {
    m_picture.setFullPicture(full, region, fullSize);
    update();
}

void SortingView::setPairSide(PairSide side) {
    m_side = side;
    if (side == PairSide::None) {
        m_second.setPicture(QImage(), QSize());
        m_secondProblem.clear();
    }
    update();
}

void SortingView::setSecondPicture(const QImage& picture, QSize fullSize) {
    m_second.setPicture(picture, fullSize);
    m_secondProblem.clear();
    update();
}

void SortingView::setSecondProblem(const QString& text) {
    m_second.setPicture(QImage(), QSize());
    m_secondProblem = text;
    update();
}

void SortingView::setSecondFullPicture(const QImage& full) {
    m_second.setFullPicture(full);
    update();
}

void SortingView::setZoom(const PictureZoom& zoom) {
    m_picture.setZoom(zoom);
    m_second.setZoom(zoom);
    // The line names the zoom.
    describe();
    update();
}

ZoomGeometry SortingView::zoomGeometry() const {
    return m_picture.geometry(selectedBox(), fittedPictureRect(), devicePixelRatioF());
}

QRect SortingView::fittedPictureRect() const {
    const QImage& picture = m_picture.picture();
    if (picture.isNull())
        return {};
    // Enlarging is always on here, so the image's size matters for its proportions and the box
    // sets the scale.
    return fittedRect(picture.size() / picture.devicePixelRatio(), selectedBox(), true);
}

QRect SortingView::secondPictureRect() const {
    const QImage& picture = m_second.picture();
    if (picture.isNull() || m_side == PairSide::None)
        return {};
    return fittedRect(picture.size() / picture.devicePixelRatio(), secondBox(), true);
}

void SortingView::setProblem(const QString& text) {
    m_picture.setPicture(QImage(), QSize());
    m_problem = text;
    describe();
    update();
}

void SortingView::setTargets(const QStringList& names) {
    m_targets = names;
    // Going from no targets to some, or back, adds or removes the column and so moves the strip's
    // left edge.
    placeFilmstrip();
    describe();
    update();
}

void SortingView::setCaption(const QString& fileName, int row, int count, const QString& lastAction) {
    m_fileName = fileName;
    // Rows count from 0 and the text from 1: row 16 with a count of 2341 reads "17 of 2,341" in
    // English. A negative row leaves the position out.
    m_position =
        row < 0 ? QString() : tr("%1 of %2").arg(numberLocale().toString(row + 1), numberLocale().toString(count));
    m_lastAction = lastAction;
    describe();
    update();
}

QString SortingView::captionText() const {
    QStringList parts;
    const PictureZoom& zoom = m_picture.zoom();
    const QString zoomText = zoom.isFitted() ? QString() : zoomPercent(zoom.scale);
    for (const QString& part : {m_fileName, m_position, zoomText, m_lastAction})
        if (!part.isEmpty())
            parts << part;
    return parts.join(QStringLiteral("    "));
}

QRect SortingView::lineRect() const {
    const QRect box = pictureBox();
    const int strip = m_filmstrip->isHidden() ? 0 : m_filmstrip->stripHeight();
    // QRect::bottom() is the last row inside, hence the 1: in a height of 1080 with a line of 40
    // and a strip of 100 the box ends at 939, the strip starts at 940 and the line at 1040.
    return QRect(0, box.bottom() + 1 + strip, width(), height() - box.bottom() - 1 - strip);
}

QRect SortingView::pictureBox() const {
    // Between the targets' column and the right edge, above the caption line.
    const int line = fontMetrics().height() + 2 * Margin + (m_filmstrip->isHidden() ? 0 : m_filmstrip->stripHeight());
    // Sixteen letters wide, but at most a quarter of the view: with a W of 15 pixels that is 240
    // in a width of 1920 and 200 in one of 800. Without targets the picture starts at the left
    // edge.
    const int column =
        m_targets.isEmpty() ? 0 : qMin(width() / 4, fontMetrics().horizontalAdvance(QLatin1Char('W')) * 16);
    return rect().adjusted(column, 0, 0, -line);
}

QSize SortingView::pictureSize() const {
    return selectedBox().size() * devicePixelRatioF();
}

int SortingView::targetRowHeight() const {
    return fontMetrics().height() + 6;
}

QRect SortingView::targetRect(int row) const {
    if (row < 0 || row >= m_targets.size())
        return QRect();
    const int rowHeight = targetRowHeight();
    // The 4 pixels taken off the row are the gap between targets. A column of 240 gives x from 8
    // to 231, the range targetAt() accepts.
    return QRect(Margin, Margin + row * rowHeight, pictureBox().left() - 2 * Margin, rowHeight - 4);
}

int SortingView::targetAt(const QPoint& point) const {
    // The gaps between the rows belong to the row above, so a double-click between two names still files
    // into one of them rather than nowhere; the picture's side of the column is no target.
    if (point.x() < Margin || point.x() >= pictureBox().left() - Margin || point.y() < Margin)
        return -1;
    // The division rounds towards zero, so without the test for the top margin y = 3 would land in
    // row 0. With rows of 26, y = 59 gives 51 / 26 = 1, in the gap below row 1.
    const int row = (point.y() - Margin) / targetRowHeight();
    return row < m_targets.size() ? row : -1;
}

void SortingView::mouseDoubleClickEvent(QMouseEvent* event) {
    const int row = event->button() == Qt::LeftButton ? targetAt(event->position().toPoint()) : -1;
    if (row < 0) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    emit targetDoubleClicked(row);
}

void SortingView::mouseMoveEvent(QMouseEvent* event) {
    if (targetAt(event->position().toPoint()) >= 0)
        setCursor(targetCursor());
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

void SortingView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Done before the signal, so that whoever answers resized() finds the strip in place.
    placeFilmstrip();
    emit resized();
}

void SortingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QRect box = pictureBox();
    if (!m_picture.picture().isNull()) {
        m_picture.draw(painter, selectedBox(), fittedPictureRect(), devicePixelRatioF());
    } else if (!m_problem.isEmpty()) {
        painter.setPen(QColor(0xE0, 0xE0, 0xE0));
        painter.drawText(selectedBox().adjusted(Margin, Margin, -Margin, -Margin), Qt::AlignCenter | Qt::TextWordWrap,
                         m_problem);
    }
    if (m_side != PairSide::None && !m_secondProblem.isEmpty()) {
        painter.setPen(QColor(0xE0, 0xE0, 0xE0));
        painter.drawText(secondBox().adjusted(Margin, Margin, -Margin, -Margin), Qt::AlignCenter | Qt::TextWordWrap,
                         m_secondProblem);
    } else if (m_side != PairSide::None) {
        m_second.draw(painter, secondBox(), secondPictureRect(), devicePixelRatioF());
    }

    const QFontMetrics metrics = fontMetrics();
    // One badge width serves all rows, from the widest key but no less than a W, so that the names
    // line up: 30 pixels of text make a badge of 40.
    int widest = metrics.horizontalAdvance(QLatin1Char('W'));
    for (int row = 0; row < m_targets.size(); ++row)
        widest = qMax(widest, metrics.horizontalAdvance(keyText(row)));
    const int badge = widest + 10;
    painter.setRenderHint(QPainter::Antialiasing);
    for (int row = 0; row < m_targets.size(); ++row) {
        const QRect shown = targetRect(row);
        const QRect key(shown.topLeft(), QSize(badge, shown.height()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x50, 0x50, 0x50));
        painter.drawRoundedRect(key, 4, 4);
        painter.setPen(BadgeText);
        painter.setFont(badgeFont(font()));
        painter.drawText(key, Qt::AlignCenter, keyText(row));
        // Back to the font that metrics measures, or the names and the caption would be shortened
        // to the wrong width.
        painter.setFont(font());
        // The name ends a margin short of the picture box: with a column of 240 and a badge of 40,
        // key.right() is 47, so the name starts at 55 and is 177 wide, up to 231.
        const QRect name(key.right() + Margin, key.top(), box.left() - key.right() - 2 * Margin, key.height());
        painter.setPen(QColor(0xE0, 0xE0, 0xE0));
        painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(m_targets[row], Qt::ElideRight, name.width()));
    }

    const QRect line = lineRect();
    painter.setPen(QColor(0xE0, 0xE0, 0xE0));
    // Shortened in the middle, so that the start of the file name and the end of the last action
    // stay readable.
    painter.drawText(line.adjusted(Margin, 0, -Margin, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(captionText(), Qt::ElideMiddle, line.width() - 2 * Margin));
}

QString SortingView::keyText(int row) const {
    return row >= 0 && row < m_targets.size() ? targetKeyLabel(row) : QString();
}
