#include "qt/X11FrameExtents.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

template <class Reply> std::unique_ptr<Reply, void (*)(void*)> Owned(Reply* reply)
{
    return {reply, std::free};
}

} // namespace

std::optional<QMargins> FrameExtentsBeforeMapping(QWidget& window)
{
    // Other platforms may offer the X11 interface too (offscreen does), without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const auto intern = [connection](std::string_view name) {
        return xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    };
    // Sent together, answered together: one round trip.
    const auto requestCookie = intern("_NET_REQUEST_FRAME_EXTENTS");
    const auto extentsCookie = intern("_NET_FRAME_EXTENTS");
    const auto supportedCookie = intern("_NET_SUPPORTED");
    const auto geometryCookie = xcb_get_geometry(connection, id);
    const auto request = Owned(xcb_intern_atom_reply(connection, requestCookie, nullptr));
    const auto extents = Owned(xcb_intern_atom_reply(connection, extentsCookie, nullptr));
    const auto supported = Owned(xcb_intern_atom_reply(connection, supportedCookie, nullptr));
    const auto geometry = Owned(xcb_get_geometry_reply(connection, geometryCookie, nullptr));
    if (!request || !extents || !supported || !geometry)
        return std::nullopt;

    const xcb_window_t root = geometry->root;
    const auto list = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported->atom, XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    if (!list)
        return std::nullopt;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(list.get()));
    const auto* atomsEnd =
        atoms + xcb_get_property_value_length(list.get()) / static_cast<int>(sizeof(xcb_atom_t));
    if (std::find(atoms, atomsEnd, request->atom) == atomsEnd)
        return std::nullopt;

    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request->atom;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);

    // The answer is a property on the window. A window manager answers within a few
    // milliseconds; one that offers the request and never answers (fluxbox) must not hold up
    // the first frame for long, so past the deadline the window is fitted once the frame shows.
    const QDeadlineTimer deadline(40);
    do {
        const auto answer = Owned(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, id, extents->atom, XCB_ATOM_CARDINAL, 0, 4),
            nullptr));
        if (answer && answer->format == 32 && xcb_get_property_value_length(answer.get()) == 16) {
            const auto* sides =
                static_cast<const std::uint32_t*>(xcb_get_property_value(answer.get()));
            // left, right, top, bottom
            return QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]),
                            static_cast<int>(sides[1]), static_cast<int>(sides[3]));
        }
        QThread::msleep(1);
    } while (!deadline.hasExpired());
    return std::nullopt;
}
