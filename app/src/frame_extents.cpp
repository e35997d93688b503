#include "frame_extents.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QWindow>

#include <poll.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace velmic {

namespace {

// A window manager that supports the request answers at once when it has a
// processor to run on; on a busy machine its answer takes a second or more,
// and a window placed without it appears off centre by the title bar. Only
// a window manager that claims the request and then ignores it makes the
// window wait this long.
constexpr int kAnswerTimeoutMs = 5000;

using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply) {
    return {reply, &std::free};
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const auto length = static_cast<std::uint16_t>(std::strlen(name));
    const auto reply = owned(xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, length, name), nullptr));
    if (!reply) return XCB_ATOM_NONE;
    return reply->atom;
}

bool supportedByWindowManager(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t wanted) {
    const xcb_atom_t supported = atom(connection, "_NET_SUPPORTED");
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i) {
        if (atoms[i] == wanted) return true;
    }
    return false;
}

std::optional<QMargins> readExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents) {
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) return std::nullopt;
    // left, right, top, bottom
    const auto* widths = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return QMargins(int(widths[0]), int(widths[2]), int(widths[1]), int(widths[3]));
}

// Waits for the window manager to write the window's frame extents.
bool awaitExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents) {
    const QDeadlineTimer deadline(kAnswerTimeoutMs);
    for (;;) {
        while (auto event = owned(xcb_poll_for_event(connection))) {
            if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) continue;
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            if (change->window == window && change->atom == extents) return true;
        }
        if (xcb_connection_has_error(connection) || deadline.hasExpired()) return false;
        pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&readable, 1, int(deadline.remainingTime()));
    }
}

// Asks the window manager on a connection of our own, so that waiting for its
// answer takes no events from Qt's.
std::optional<QMargins> askWindowManager(xcb_window_t window) {
    const Connection connection(xcb_connect(nullptr, nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(connection.get())) return std::nullopt;
    xcb_connection_t* x = connection.get();

    // The window must be found on this display, the one Qt shows it on.
    const auto attributes = owned(xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr));
    const auto geometry = owned(xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr));
    if (!attributes || !geometry) return std::nullopt;

    const xcb_atom_t request = atom(x, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(x, "_NET_FRAME_EXTENTS");
    if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE) return std::nullopt;
    if (!supportedByWindowManager(x, geometry->root, request)) return readExtents(x, window, extents);

    const std::uint32_t propertyChanges = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(x, window, XCB_CW_EVENT_MASK, &propertyChanges);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(x, 0, geometry->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(x);
    awaitExtents(x, window, extents);
    return readExtents(x, window, extents);
}

}  // namespace

QMargins frameExtents(QWindow& window) {
    if (qGuiApp->nativeInterface<QNativeInterface::QX11Application>() != nullptr) {
        if (const auto asked = askWindowManager(xcb_window_t(window.winId()))) {
            // The window manager counts device pixels, the window's geometry
            // does not when Qt scales the window.
            const qreal ratio = window.devicePixelRatio();
            return QMargins(qRound(asked->left() / ratio), qRound(asked->top() / ratio), qRound(asked->right() / ratio),
                            qRound(asked->bottom() / ratio));
        }
    }
    return window.frameMargins();
}

}  // namespace velmic
