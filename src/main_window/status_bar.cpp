#include "main_window/status_bar.h"

#include <QHBoxLayout>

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
