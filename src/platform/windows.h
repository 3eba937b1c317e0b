#pragma once

#include <QPointer>
#include <QWidget>

/// The one open instance of a window class, or null. Each window class exists at most once; its instance is
/// destroyed when it closes, and the pointer then reads null again.
template <class Window> QPointer<Window>& openInstance() {
    static QPointer<Window> instance;
    return instance;
}

/// Shows a window modeless and brings it to the front. With an owner the window stays above that window
/// and closes with it; without one it is a free top-level window.
void showModeless(QWidget* window, QWidget* owner = nullptr);

/// Creates the window of this class if none is open (create() returns it, with WA_DeleteOnClose set here),
/// then shows it modeless and brings it to the front. An open window is only brought to the front.
template <class Window, class Create> Window* showOnce(Create create, QWidget* owner = nullptr) {
    QPointer<Window>& instance = openInstance<Window>();
    // A closed window waits for the event loop to delete it; it is gone for the user already, so a new one
    // is made rather than showing one that is about to vanish.
    if (instance && !instance->isVisible() && instance->testAttribute(Qt::WA_DeleteOnClose))
        instance = nullptr;
    if (!instance) {
        instance = create();
        instance->setAttribute(Qt::WA_DeleteOnClose);
    }
    showModeless(instance, owner);
    return instance;
}
