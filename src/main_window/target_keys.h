#pragma once

#include <QString>

class QKeyEvent;

/// The keys that file into a target: targets 1–10 take 1 … 9, 0, targets 11–20 Q … P, targets 21–25 A … G,
/// the keyboard's rows from the top, so the hand learns places rather than letters.
/// The row of the target a key press files into, or -1 for a key that is not a target key. A key is known by
/// its place on the keyboard where the platform reports it (X11 and Wayland give the keyboard's own key
/// number), so Shift+2, which a US layout delivers as "@", is target 2 on every layout; elsewhere by the key
/// itself, with the shifted digits of a US layout taken as their digits. Ctrl, Alt and Meta make any key
/// not a target key; Shift does not (it chooses the other of Copy and Move).
int targetRowForKey(const QKeyEvent& event);

/// The same for a key given by its parts; `keyboardNumbers` says that `nativeScanCode` is an xkb key number.
int targetRowForKey(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode, bool keyboardNumbers);

/// The key of target `row` as it is shown beside the target's name ("1", "0", "Q"), or empty text for a row
/// without a key.
QString targetKeyLabel(int row);
