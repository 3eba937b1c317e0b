/*
 * Gives windows an owner, shifts them by the main window's movement and brings them forward.
 */
#include "platform/windows.h"

#include "platform/geometry.h"

#include <QScreen>

void giveOwner(QWidget* window, QWidget* owner) {
    if (owner && window->parentWidget() != owner) {
        // Keep the window's own flags: setParent() would otherwise turn it into a child widget.
        const Qt::WindowFlags flags = window->windowFlags();
        window->setParent(owner, flags | Qt::Window);
    }
}

void showModeless(QWidget* window, QWidget* owner) {
    // Must precede show(), since setParent() hides the window.
    giveOwner(window, owner);
    window->show();
    window->raise();
    window->activateWindow();
}

void WindowSet::placeOverMainWindow(QWidget* window) const {
    if (!m_mainWindow)
        return;
    // With m_home (100, 100) and the main window at (300, 150), a window at (20, 30) goes to (220,
    // 80).
    const QRect moved = window->geometry().translated(m_mainWindow->pos() - m_home);
    QScreen* screen = m_mainWindow->screen();
    window->move(screen ? fitOnScreen(moved, screen->availableGeometry()).topLeft() : moved.topLeft());
}
