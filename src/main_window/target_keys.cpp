#include "main_window/target_keys.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace {
// The keys in target order. Each row of the keyboard is a run of consecutive xkb key numbers (the Linux
// input code plus 8): 1 … 0 are 10 … 19, Q … P are 24 … 33, A … G are 38 … 42.
constexpr char KeyLabels[] = "1234567890QWERTYUIOPASDFG";
constexpr int KeyCount = sizeof(KeyLabels) - 1;

int rowForKeyboardNumber(quint32 number) {
    if (number >= 10 && number <= 19)
        return int(number - 10);
    if (number >= 24 && number <= 33)
        return 10 + int(number - 24);
    if (number >= 38 && number <= 42)
        return 20 + int(number - 38);
    return -1;
}

int rowForQtKey(int key) {
    // The shifted digits of a US layout, for platforms that say which character a key made but not where.
    static constexpr int ShiftedDigits[] = {
        Qt::Key_Exclam,      Qt::Key_At,        Qt::Key_NumberSign, Qt::Key_Dollar,    Qt::Key_Percent,
        Qt::Key_AsciiCircum, Qt::Key_Ampersand, Qt::Key_Asterisk,   Qt::Key_ParenLeft, Qt::Key_ParenRight};
    for (int row = 0; row < 10; ++row)
        if (key == ShiftedDigits[row])
            return row;
    for (int row = 0; row < KeyCount; ++row)
        if (key == KeyLabels[row])
            return row;
    return -1;
}
} // namespace

int targetRowForKey(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode, bool keyboardNumbers) {
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier))
        return -1;
    if (keyboardNumbers && nativeScanCode != 0)
        return rowForKeyboardNumber(nativeScanCode);
    return rowForQtKey(key);
}

int targetRowForKey(const QKeyEvent& event) {
    static const bool keyboardNumbers = QGuiApplication::platformName() == QLatin1String("xcb") ||
                                        QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    return targetRowForKey(event.key(), event.modifiers(), event.nativeScanCode(), keyboardNumbers);
}

QString targetKeyLabel(int row) {
    if (row < 0 || row >= KeyCount)
        return {};
    return QString(QLatin1Char(KeyLabels[row]));
}
