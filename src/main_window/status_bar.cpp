#include "main_window/status_bar.h"

#include "main_window/accessibility.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMetaObject>

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent), m_row(new QWidget(this)) {
    m_row->setObjectName(QStringLiteral("statusRow"));
    m_rowLayout = new QHBoxLayout(m_row);
    // Left and between as QStatusBar spaces its widgets, so the texts stand where they stood.
    m_rowLayout->setContentsMargins(2, 0, 0, 0);
    m_rowLayout->setSpacing(6);
}

void StatusBar::addToRow(QWidget* widget, int stretch) {
    m_rowLayout->addWidget(widget, stretch);
}

void StatusBar::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    m_row->setGeometry(rect());
}

StatusText::StatusText(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

void StatusText::setFullText(const QString& text) {
    if (text == m_fullText)
        return;
    m_fullText = text;
    // The whole text until the bar has laid the label out again (a resize cuts it), then cut to what it got.
    setText(text);
    setToolTip(QString());
    updateGeometry();
    QMetaObject::invokeMethod(
        this, [this] { elide(); }, Qt::QueuedConnection);
    // A screen reader hears the new text: what was just filed, or how many files were.
    announceNameChange(this);
}

QSize StatusText::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

QSize StatusText::sizeHint() const {
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(m_fullText) + margins.left() + margins.right() + 2 * margin(),
            QLabel::sizeHint().height()};
}

void StatusText::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void StatusText::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        elide();
}

void StatusText::elide() {
    const QString shown = fontMetrics().elidedText(m_fullText, Qt::ElideMiddle, contentsRect().width() - 2 * margin());
    setToolTip(shown == m_fullText ? QString() : m_fullText);
    if (shown != text())
        setText(shown);
}
