/*
 * Turns what each of the 25 target keys types into the badge shown for it, and holds the one
 * current layout that every reader shares. Layout values are not edited in place: asGuess() and
 * learned() return changed copies, and set() swaps the current one and emits changed(). follow()
 * must run before refresh() has any effect. Under xcb, refresh() reads the layout on a separate
 * thread and posts the result back; under Wayland it takes one guess, which learn() then corrects
 * key by key.
 */
#include "main_window/keyboard_layout.h"

#include "main_window/keyboard_layout_xkb.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <thread>
#include <utility>

namespace {
constexpr char UsKeys[] = "1234567890QWERTYUIOPASDFG";
constexpr char UsShifted[] = "!@#$%^&*()";
static_assert(sizeof(UsKeys) - 1 == KeyboardLayout::PlaceCount);

// Gives 0 for empty text and for more than one code point, so callers can treat 0 as "not a single
// symbol".
char32_t firstCodePoint(const QString& text) {
    const auto points = text.toUcs4();
    return points.size() == 1 ? points.front() : 0;
}

bool isDigit(const QString& text) {
    const char32_t c = firstCodePoint(text);
    return c != 0 && QChar::isDigit(c);
}

// A letter in upper case, code point by code point, so a letter without a single upper-case code point
// (ß) stays as it is rather than becoming two.
QString shown(const QString& text) {
    const char32_t c = firstCodePoint(text);
    if (c == 0 || !QChar::isPrint(c) || QChar::isSpace(c))
        return {};
    const char32_t upper = QChar::toUpper(c);
    return QString::fromUcs4(&upper, 1);
}

KeyboardLayout& current() {
    static KeyboardLayout layout = KeyboardLayout::usQwerty();
    return layout;
}
} // namespace

// Key numbers run on within a keyboard row but jump between rows: targets 0–9 give 10–19, 10–19
// give 24–33 and 20–24 give 38–42.
int keyboardNumberOfPlace(int row) {
    if (row < 0 || row >= KeyboardLayout::PlaceCount)
        return -1;
    if (row < 10)
        return 10 + row;
    if (row < 20)
        return 24 + row - 10;
    return 38 + row - 20;
}

KeyboardLayout::KeyboardLayout(const QString& name, const std::array<KeyCaps, PlaceCount>& caps, bool fromKeymap)
    : m_name(name), m_caps(caps), m_fromKeymap(fromKeymap) {
    makeBadges();
}

void KeyboardLayout::makeBadges() {
    for (int row = 0; row < PlaceCount; ++row) {
        const KeyCaps& key = m_caps[size_t(row)];
        // Cleared first because learned() runs this on a copy that still holds the flags of the
        // old caps.
        m_shifted[size_t(row)] = false;
        // A key typing & alone and 1 with Shift gets badge 1 and the Shift flag; the US key typing
        // 1 and ! fails the first test and keeps its plain 1.
        if (!isDigit(key.plain) && isDigit(key.shifted)) {
            m_badges[size_t(row)] = key.shifted;
            m_shifted[size_t(row)] = true;
        } else if (const QString plain = shown(key.plain); !plain.isEmpty()) {
            m_badges[size_t(row)] = plain;
        } else {
            m_badges[size_t(row)] = QString(QLatin1Char(UsKeys[row]));
        }
    }
}

KeyboardLayout KeyboardLayout::usQwerty() {
    std::array<KeyCaps, PlaceCount> caps;
    for (int row = 0; row < PlaceCount; ++row) {
        const QChar key = QLatin1Char(UsKeys[row]);
        // UsShifted has only ten symbols, so the row test also keeps its index in range.
        caps[size_t(row)] = {row < 10 ? QString(key) : QString(key.toLower()),
                             row < 10 ? QString(QLatin1Char(UsShifted[row])) : QString(key)};
    }
    return KeyboardLayout(QStringLiteral("us"), caps, false);
}

QString KeyboardLayout::badge(int row) const {
    return row >= 0 && row < PlaceCount ? m_badges[size_t(row)] : QString();
}

bool KeyboardLayout::shiftTypesBadge(int row) const {
    return row >= 0 && row < PlaceCount && m_shifted[size_t(row)];
}

KeyboardLayout KeyboardLayout::asGuess() const {
    KeyboardLayout guess(*this);
    guess.m_guess = true;
    return guess;
}

KeyboardLayout KeyboardLayout::learned(int row, const QString& text, bool shifted) const {
    KeyboardLayout corrected(*this);
    if (row >= 0 && row < PlaceCount) {
        (shifted ? corrected.m_caps[size_t(row)].shifted : corrected.m_caps[size_t(row)].plain) = text;
        corrected.makeBadges();
    }
    return corrected;
}

// Name and raw caps are left out, so set() sees no change between layouts that differ only in
// those.
bool KeyboardLayout::operator==(const KeyboardLayout& other) const {
    return m_badges == other.m_badges && m_shifted == other.m_shifted && m_fromKeymap == other.m_fromKeymap &&
           m_guess == other.m_guess;
}

const KeyboardLayout& currentKeyboardLayout() {
    return current();
}

KeyboardLayoutWatch* KeyboardLayoutWatch::instance() {
    static auto* watch = new KeyboardLayoutWatch;
    return watch;
}

void KeyboardLayoutWatch::follow() {
    if (m_following || m_given)
        return;
    // Set before refresh() is called, which returns at once while this is false.
    m_following = true;
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        watchXServerLayout(this, [this] { refresh(); });
    refresh();
}

void KeyboardLayoutWatch::refresh() {
    if (m_given || !m_following)
        return;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        // Read on a thread of its own: the round trips to the server would hold up the window's first frame.
        // A change announced during a read is read again after it.
        if (m_reading) {
            // However many requests arrive during a read, they lead to one more read.
            m_readAgain = true;
            return;
        }
        m_reading = true;
        std::thread([display = qgetenv("DISPLAY")] {
            std::optional<KeyboardLayout> layout = keyboardLayoutOfXServer(display);
            // Queued to the watch's own thread, so the reading thread touches neither the flags
            // nor the current layout.
            QMetaObject::invokeMethod(instance(), [layout = std::move(layout)] {
                KeyboardLayoutWatch* watch = instance();
                watch->m_reading = false;
                // A failed read keeps the layout shown, and one given through use() meanwhile
                // wins.
                if (layout && !watch->m_given)
                    watch->set(*layout);
                // The flag is cleared as it is tested; left set, each read would start another.
                if (std::exchange(watch->m_readAgain, false))
                    watch->refresh();
            });
        }).detach();
    } else if (platform.startsWith(QLatin1String("wayland"))) {
        // Read once: again would undo what the keys have taught since.
        if (!m_guessRead)
            if (std::optional<KeyboardLayout> layout = keyboardLayoutOfSystem())
                set(layout->asGuess());
        // Set even when no layout was found, so the search is not repeated.
        m_guessRead = true;
    }
}

// With a guessed US layout, a press of key 24 that types "a" turns the badge of target 10 from Q
// to A.
void KeyboardLayoutWatch::learn(int row, const QKeyEvent& event) {
    const KeyboardLayout& shown = current();
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    // Only a key known by its place teaches anything: one known by its text is found by the badges themselves.
    if (!shown.isGuess() || event.nativeScanCode() != quint32(keyboardNumberOfPlace(row)) ||
        (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier))
        return;
    // One printable character: a dead key or a control character says nothing of what the key prints.
    const QString text = event.text();
    // The size test comes first because at(0) needs text that is not empty.
    if (text.toUcs4().size() != 1 || !text.at(0).isPrint() || text.at(0).isSpace())
        return;
    set(shown.learned(row, text, modifiers == Qt::ShiftModifier));
}

void KeyboardLayoutWatch::use(const KeyboardLayout& layout) {
    m_given = true;
    set(layout);
}

void KeyboardLayoutWatch::set(const KeyboardLayout& layout) {
    if (layout == current())
        return;
    // Assigned before the signal, so handlers that call currentKeyboardLayout() get the new
    // layout.
    current() = layout;
    emit changed();
}
