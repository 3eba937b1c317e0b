#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <optional>

class QKeyEvent;

/// What a keyboard layout prints on the keys that file into a target (see target_keys.h), so their badges
/// show the user's keys. The keys themselves go by their place on the keyboard, whatever the layout.
///
/// The layout's data is plain text per place: the symbol the key types alone and with Shift. Where it comes
/// from (the X server's keymap, or a keymap named by its layout, read with libxkbcommon) is behind the
/// functions at the end, so the rest of the program and the tests see no xkb type.
class KeyboardLayout {
public:
    /// The targets' places, in target order.
    static constexpr int PlaceCount = 25;

    /// What one key types alone (`plain`) and with Shift (`shifted`); empty for nothing (a dead key).
    struct KeyCaps {
        QString plain;
        QString shifted;
    };

    /// The US layout, in which the badges read 1 … 0, Q … P, A … G.
    static KeyboardLayout usQwerty();
    /// A layout from what its keys type; `fromKeymap` says the caps were read from a keymap, and so that a
    /// key event's native scan code is the xkb key number of its place.
    KeyboardLayout(const QString& name, const std::array<KeyCaps, PlaceCount>& caps, bool fromKeymap);

    QString name() const { return m_name; }
    bool fromKeymap() const { return m_fromKeymap; }
    /// Whether the layout is a guess at the user's (named by the system, not the keymap the keys come
    /// through), which what the keys type corrects (learned()).
    bool isGuess() const { return m_guess; }
    KeyboardLayout asGuess() const;
    /// The layout with what the key in target `row`'s place was seen to type, alone or with Shift.
    KeyboardLayout learned(int row, const QString& text, bool shifted) const;
    /// The badge of target `row`: the key's own symbol, a letter in upper case; where that is not a digit
    /// and Shift types a digit (the top row of a French or Czech layout), the digit. A key that types
    /// nothing shows what a US layout prints there. Empty for a row without a key.
    QString badge(int row) const;
    /// Whether typing the badge of `row` takes Shift, so that Shift with that key is no choice of the user's.
    bool shiftTypesBadge(int row) const;

    bool operator==(const KeyboardLayout& other) const;

private:
    void makeBadges();

    QString m_name;
    std::array<KeyCaps, PlaceCount> m_caps;
    std::array<QString, PlaceCount> m_badges;
    std::array<bool, PlaceCount> m_shifted{};
    bool m_fromKeymap = false;
    bool m_guess = false;
};

/// The xkb key numbers of the targets' places, in target order (the Linux input code plus 8).
int keyboardNumberOfPlace(int row);

/// The layout the badges show now: the US layout until the platform's (or a test's) is known.
const KeyboardLayout& currentKeyboardLayout();

/// Tells every open window when the layout the badges show has changed, and follows the user's layout:
/// under X11 the X server's core keyboard, read again when the server says its keymap or the chosen layout
/// changed; under Wayland, where Qt gives no keymap, the layout named by XKB_DEFAULT_LAYOUT or the system's
/// keyboard configuration (/etc/default/keyboard), corrected by what the target keys type as they are pressed;
/// elsewhere (offscreen) the US layout.
class KeyboardLayoutWatch : public QObject {
    Q_OBJECT
public:
    static KeyboardLayoutWatch* instance();
    /// Starts following the platform's layout; again does nothing.
    void follow();
    /// Reads the platform's layout again (when a window gets the focus: a change may have gone unseen).
    void refresh();
    /// Shows `layout` from now on, and stops following the platform's.
    void use(const KeyboardLayout& layout);
    /// Where the layout shown is a guess, corrects it by a key press in target `row`'s place: what it typed
    /// alone or with Shift is what the key prints.
    void learn(int row, const QKeyEvent& event);

signals:
    void changed();

private:
    KeyboardLayoutWatch() = default;
    void set(const KeyboardLayout& layout);
    bool m_following = false;
    bool m_given = false;
    bool m_guessRead = false;
    bool m_reading = false;
    bool m_readAgain = false;
};

/// A layout by its xkb names ("us", "de", "fr", "il"; variant as in setxkbmap), or nothing when xkb does not
/// know it.
std::optional<KeyboardLayout> keyboardLayoutNamed(const QString& layout, const QString& variant = {});
