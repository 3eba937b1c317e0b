#include "platform/windows.h"

void showModeless(QWidget* window, QWidget* owner) {
    if (owner && window->parentWidget() != owner) {
        // Keep the window's own flags: setParent() would otherwise turn it into a child widget.
        const Qt::WindowFlags flags = window->windowFlags();
        window->setParent(owner, flags | Qt::Window);
    }
    window->show();
    window->raise();
    window->activateWindow();
}
