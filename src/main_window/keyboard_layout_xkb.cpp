#include "main_window/keyboard_layout_xkb.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "main_window/xcb_xkb.h"
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace {
struct ContextFree {
    void operator()(xkb_context* c) const { xkb_context_unref(c); }
};
struct KeymapFree {
    void operator()(xkb_keymap* k) const { xkb_keymap_unref(k); }
};
struct StateFree {
    void operator()(xkb_state* s) const { xkb_state_unref(s); }
};
using Context = std::unique_ptr<xkb_context, ContextFree>;
using Keymap = std::unique_ptr<xkb_keymap, KeymapFree>;
using State = std::unique_ptr<xkb_state, StateFree>;

// Names left out are xkb's defaults, never the environment's XKB_DEFAULT_*: a layout is the one named.
Context newContext() {
    return Context(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
}

QString symbolText(xkb_state* state, int row) {
    const xkb_keysym_t symbol = xkb_state_key_get_one_sym(state, xkb_keycode_t(keyboardNumberOfPlace(row)));
    const char32_t c = xkb_keysym_to_utf32(symbol);
    return c == 0 ? QString() : QString::fromUcs4(&c, 1);
}

// What each target's key types in layout `group` of `keymap`, alone and with Shift.
std::optional<KeyboardLayout> layoutOf(xkb_keymap* keymap, xkb_layout_index_t group, const QString& name) {
    State state(xkb_state_new(keymap));
    if (!state)
        return std::nullopt;
    const xkb_mod_index_t shift = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
    std::array<KeyboardLayout::KeyCaps, KeyboardLayout::PlaceCount> caps;
    xkb_state_update_mask(state.get(), 0, 0, 0, 0, 0, group);
    for (int row = 0; row < KeyboardLayout::PlaceCount; ++row)
        caps[size_t(row)].plain = symbolText(state.get(), row);
    if (shift != XKB_MOD_INVALID) {
        xkb_state_update_mask(state.get(), xkb_mod_mask_t(1) << shift, 0, 0, 0, 0, group);
        for (int row = 0; row < KeyboardLayout::PlaceCount; ++row)
            caps[size_t(row)].shifted = symbolText(state.get(), row);
    }
    return KeyboardLayout(name, caps, true);
}

xcb_connection_t* xConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The X server's keyboard events reach every native event filter of the application, Qt's own keyboard among
// the listeners: core MappingNotify for a new keymap (setxkbmap), and the keyboard extension's events for a
// new keyboard, a new map and a change of the chosen layout.
class XServerLayoutFilter : public QAbstractNativeEventFilter {
public:
    XServerLayoutFilter(QObject* owner, std::function<void()> changed) : m_owner(owner), m_changed(std::move(changed)) {
        if (xcb_connection_t* connection = xConnection()) {
            const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(connection, &xcb_xkb_id);
            if (xkb && xkb->present)
                m_xkbEvent = xkb->first_event;
        }
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || !m_owner)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const int type = event->response_type & 0x7f;
        bool layoutChanged = type == XCB_MAPPING_NOTIFY;
        if (m_xkbEvent >= 0 && type == m_xkbEvent) {
            // Every xkb event begins with the same fields; pressing Shift alone is a state change too, which
            // leaves the layout as it is.
            const auto* xkb = static_cast<const xcb_xkb_state_notify_event_t*>(message);
            layoutChanged = xkb->xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkb->xkbType == XCB_XKB_MAP_NOTIFY ||
                            (xkb->xkbType == XCB_XKB_STATE_NOTIFY && (xkb->changed & GroupParts));
        }
        if (layoutChanged && !m_pending) {
            m_pending = true;
            QTimer::singleShot(0, m_owner, [this] {
                m_pending = false;
                m_changed();
            });
        }
        return false;
    }

private:
    // Qt asks for the changes of the base, latched and locked group; the effective group follows them.
    static constexpr uint16_t GroupParts = XCB_XKB_STATE_PART_GROUP_STATE | XCB_XKB_STATE_PART_GROUP_BASE |
                                           XCB_XKB_STATE_PART_GROUP_LATCH | XCB_XKB_STATE_PART_GROUP_LOCK;
    QPointer<QObject> m_owner;
    std::function<void()> m_changed;
    int m_xkbEvent = -1;
    bool m_pending = false;
};

QString firstOf(const QString& list) {
    return list.section(u',', 0, 0).trimmed();
}
} // namespace

std::optional<KeyboardLayout> keyboardLayoutNamed(const QString& layout, const QString& variant) {
    Context context = newContext();
    if (!context)
        return std::nullopt;
    const QByteArray rules("evdev");
    const QByteArray model("pc105");
    const QByteArray layoutName = layout.toUtf8();
    const QByteArray variantName = variant.toUtf8();
    const QByteArray options;
    xkb_rule_names names{rules.constData(), model.constData(), layoutName.constData(), variantName.constData(),
                         options.constData()};
    // A layout xkb does not know makes no keymap.
    Keymap keymap(xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap || xkb_keymap_num_layouts(keymap.get()) == 0)
        return std::nullopt;
    return layoutOf(keymap.get(), 0, variant.isEmpty() ? layout : layout + u'(' + variant + u')');
}

std::optional<KeyboardLayout> keyboardLayoutOfXServer(const QByteArray& display) {
    // A connection of its own, so that this may run on any thread and never waits in Qt's.
    int screen = 0;
    struct ConnectionFree {
        void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
    };
    std::unique_ptr<xcb_connection_t, ConnectionFree> connection(
        xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screen));
    if (!connection || xcb_connection_has_error(connection.get()))
        return std::nullopt;
    if (xkb_x11_setup_xkb_extension(connection.get(), XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                    XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr) != 1)
        return std::nullopt;
    const int32_t device = xkb_x11_get_core_keyboard_device_id(connection.get());
    if (device < 0)
        return std::nullopt;
    Context context = newContext();
    if (!context)
        return std::nullopt;
    Keymap keymap(xkb_x11_keymap_new_from_device(context.get(), connection.get(), device, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return std::nullopt;
    State state(xkb_x11_state_new_from_device(keymap.get(), connection.get(), device));
    const xkb_layout_index_t group = state ? xkb_state_serialize_layout(state.get(), XKB_STATE_LAYOUT_EFFECTIVE) : 0;
    const char* name = xkb_keymap_layout_get_name(keymap.get(), group);
    return layoutOf(keymap.get(), group, QString::fromUtf8(name ? name : ""));
}

void watchXServerLayout(QObject* owner, std::function<void()> changed) {
    if (!xConnection())
        return;
    // Lives as long as the application: removed from it before it is deleted, once its owner is gone.
    auto* filter = new XServerLayoutFilter(owner, std::move(changed));
    QCoreApplication::instance()->installNativeEventFilter(filter);
    QObject::connect(owner, &QObject::destroyed, [filter] {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(filter);
        delete filter;
    });
}

std::optional<KeyboardLayout> keyboardLayoutOfSystem() {
    QString layout = firstOf(qEnvironmentVariable("XKB_DEFAULT_LAYOUT"));
    QString variant = firstOf(qEnvironmentVariable("XKB_DEFAULT_VARIANT"));
    if (layout.isEmpty()) {
        QFile file(QStringLiteral("/etc/default/keyboard"));
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            // Lines such as XKBLAYOUT="de,us", as a shell reads them.
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine()).trimmed();
                const QString value = firstOf(line.section(u'=', 1).remove(u'"').remove(u'\''));
                if (line.startsWith(QLatin1String("XKBLAYOUT=")))
                    layout = value;
                else if (line.startsWith(QLatin1String("XKBVARIANT=")))
                    variant = value;
            }
        }
    }
    if (layout.isEmpty())
        return std::nullopt;
    return keyboardLayoutNamed(layout, variant);
}
