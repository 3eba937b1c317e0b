#pragma once

#include <QString>

class KeyboardLayout;
class QKeyEvent;

/// The keys that file into a target: targets 1–10 take the keyboard's top row (1 … 0 on a US layout),
/// targets 11–20 the row below (Q … P), targets 21–25 the first five keys of the next (A … G), so the hand
/// learns places rather than letters. Each key's badge shows what the user's layout prints on it
/// (keyboard_layout.h).
///
/// A key is known by its place on the keyboard where the platform reports it (X11 and Wayland give the
/// keyboard's own key number), so the key in target 2's place is target 2 on every layout, with or without
/// Shift; elsewhere by the key itself: a badge's character, or a shifted digit of a US layout.
struct TargetKey {
    /// The target's row, or -1 for a key that is not a target key.
    int row = -1;
    /// Whether the key asks for the other of Copy and Move: Ctrl with the key always does, Shift does
    /// where the badge's character is typed without it.
    bool otherTransfer = false;
};

/// The target key of a key press: Alt, Meta and the keypad make any key not a target key.
TargetKey targetKeyFor(const QKeyEvent& event);

/// The same for a key given by its parts on `layout`; `keyboardNumbers` says that `nativeScanCode` is an
/// xkb key number.
TargetKey targetKeyFor(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode, bool keyboardNumbers,
                       const KeyboardLayout& layout);

/// The row of targetKeyFor() with the layout the badges show.
int targetRowForKey(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode, bool keyboardNumbers);

/// The key of target `row` as its badge shows it on the current layout ("1", "0", "Q"; "A" on a French
/// layout), or empty text for a row without a key.
QString targetKeyLabel(int row);
