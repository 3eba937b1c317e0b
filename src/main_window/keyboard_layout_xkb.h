#pragma once

// The part of the keyboard layout that reads keymaps with libxkbcommon and listens to the X server; the rest of
// the program sees only KeyboardLayout (keyboard_layout.h).

#include "main_window/keyboard_layout.h"

#include <QByteArray>
#include <functional>
#include <optional>

class QObject;

/// The layout the core keyboard of the X server on `display` (as in DISPLAY; empty for DISPLAY itself) has
/// now, in its chosen group; nothing when the server cannot be reached or has no keyboard extension. Takes a
/// few round trips to the server, on a connection of its own: may run on any thread.
std::optional<KeyboardLayout> keyboardLayoutOfXServer(const QByteArray& display);

/// Calls `changed` (later, once for a burst) whenever the X server says its keymap or the chosen layout
/// changed, for as long as `owner` lives.
void watchXServerLayout(QObject* owner, std::function<void()> changed);

/// The layout named by XKB_DEFAULT_LAYOUT (and XKB_DEFAULT_VARIANT), or else by the system's keyboard
/// configuration (XKBLAYOUT in /etc/default/keyboard); its first layout where several are named.
std::optional<KeyboardLayout> keyboardLayoutOfSystem();
