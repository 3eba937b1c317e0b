#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

/// Shows a window modeless and brings it to the front. With an owner the window is that window's transient
/// child: the window system keeps it above the owner and places it over it, and it closes with it; without one
/// it is a free top-level window.
void showModeless(QWidget* window, QWidget* owner = nullptr);

/// Makes `owner` the window's owner, as showModeless() does, without showing it.
void giveOwner(QWidget* window, QWidget* owner);

/// The windows that exist at most once each for one main window, each under a name of its own (its
/// objectName). A window is destroyed when it closes, and its name then finds nothing again. Belonging to one
/// main window, a set never hands a second main window a dialog bound to the first.
class WindowSet {
public:
    /// The main window the set belongs to, and the place it opens at. A window is made at its own place
    /// moved by as much as the main window has moved from `home`, so it opens over the main window, and
    /// never off the screen.
    void setAnchor(QWidget* mainWindow, QPoint home) {
        m_mainWindow = mainWindow;
        m_home = home;
    }

    /// The open window under `name`, or null.
    template <class Window> Window* find(const QString& name) const {
        return qobject_cast<Window*>(m_windows.value(name).data());
    }

    /// Creates the window under `name` if none is open (create() returns it, with WA_DeleteOnClose set here),
    /// then shows it modeless and brings it to the front. An open window is only brought to the front. Its
    /// owner is `owner`, or else the main window: every window of the set is a transient child of a window of
    /// the program, never one that a click on the main window hides behind it.
    template <class Window, class Create>
    Window* showOnce(const QString& name, Create create, QWidget* owner = nullptr) {
        if (!owner)
            owner = m_mainWindow;
        QPointer<QWidget>& instance = m_windows[name];
        // A closed window waits for the event loop to delete it; it is gone for the user already, so a new one
        // is made rather than showing one that is about to vanish.
        if (instance && !instance->isVisible() && instance->testAttribute(Qt::WA_DeleteOnClose))
            instance = nullptr;
        if (!instance) {
            Window* window = create();
            window->setAttribute(Qt::WA_DeleteOnClose);
            giveOwner(window, owner);
            placeOverMainWindow(window);
            instance = window;
        }
        showModeless(instance, owner);
        return qobject_cast<Window*>(instance.data());
    }

private:
    void placeOverMainWindow(QWidget* window) const;

    QHash<QString, QPointer<QWidget>> m_windows;
    QPointer<QWidget> m_mainWindow;
    QPoint m_home;
};
