#include "main_window/target_keys.h"

#include "main_window/keyboard_layout.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace {
int rowForKeyboardNumber(quint32 number) {
    for (int row = 0; row < KeyboardLayout::PlaceCount; ++row)
        if (number == quint32(keyboardNumberOfPlace(row)))
            return row;
    return -1;
}

int rowForQtKey(int key, const KeyboardLayout& layout) {
    // Qt names a letter's key by its upper case, as the badges show it.
    for (int row = 0; row < KeyboardLayout::PlaceCount; ++row) {
        const auto points = layout.badge(row).toUcs4();
        if (points.size() == 1 && key == int(points.front()))
            return row;
    }
    if (layout.fromKeymap())
        return -1;
    // The shifted digits of a US layout, for platforms that say which character a key made but not where.
    static constexpr int ShiftedDigits[] = {
        Qt::Key_Exclam,      Qt::Key_At,        Qt::Key_NumberSign, Qt::Key_Dollar,    Qt::Key_Percent,
        Qt::Key_AsciiCircum, Qt::Key_Ampersand, Qt::Key_Asterisk,   Qt::Key_ParenLeft, Qt::Key_ParenRight};
    for (int row = 0; row < 10; ++row)
        if (key == ShiftedDigits[row])
            return row;
    return -1;
}
} // namespace

TargetKey targetKeyFor(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode, bool keyboardNumbers,
                       const KeyboardLayout& layout) {
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier))
        return {};
    const int row =
        keyboardNumbers && nativeScanCode != 0 ? rowForKeyboardNumber(nativeScanCode) : rowForQtKey(key, layout);
    if (row < 0)
        return {};
    // Where the badge's character takes Shift (a digit on a French layout), Shift is how the user types it:
    // only Ctrl then asks for the other of Copy and Move.
    const bool shift = (modifiers & Qt::ShiftModifier) && !layout.shiftTypesBadge(row);
    return {row, bool(modifiers & Qt::ControlModifier) || shift};
}

TargetKey targetKeyFor(const QKeyEvent& event) {
    static const bool platformNumbers = QGuiApplication::platformName() == QLatin1String("xcb") ||
                                        QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    const KeyboardLayout& layout = currentKeyboardLayout();
    return targetKeyFor(event.key(), event.modifiers(), event.nativeScanCode(), platformNumbers || layout.fromKeymap(),
                        layout);
}

int targetRowForKey(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode, bool keyboardNumbers) {
    return targetKeyFor(key, modifiers, nativeScanCode, keyboardNumbers, currentKeyboardLayout()).row;
}

QString targetKeyLabel(int row) {
    return currentKeyboardLayout().badge(row);
}
