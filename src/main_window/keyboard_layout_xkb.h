#pragma once

// The part of the keyboard layout that reads keymaps with libxkbcommon and listens to the X server; the rest of
// the program sees only KeyboardLayout (keyboard_layout.h).

#include "main_window/keyboard_layout.h"

#include <functional>
#include <optional>

class QObject;

/// The layout the X server's core keyboard has now (its chosen group), through Qt's connection; nothing when
/// the program does not run on X11 or the server has no keyboard extension.
std::optional<KeyboardLayout> keyboardLayoutOfXServer();

/// Calls `changed` (later, once for a burst) whenever the X server says its keymap or the chosen layout
/// changed, for as long as `owner` lives.
void watchXServerLayout(QObject* owner, std::function<void()> changed);

/// The layout named by XKB_DEFAULT_LAYOUT (and XKB_DEFAULT_VARIANT), or else by the system's keyboard
/// configuration (XKBLAYOUT in /etc/default/keyboard); its first layout where several are named.
std::optional<KeyboardLayout> keyboardLayoutOfSystem();
