/*
 * Talks to the X server over Qt's own xcb connection, to learn a window's frame before it is shown
 * and to keep a window off the taskbar. Both public functions begin with Connection and give up
 * when it returns null, then look up their atoms by name and read properties through Values. The
 * requests wait for their replies, so each lookup costs a round trip to the server.
 */
#include "platform/user/widgets/x11_window_hints.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

namespace user {
namespace {

// xcb allocates replies with malloc and leaves them to the caller, so they must go through free,
// not delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_connection_t* Connection()
{
    // On a platform other than xcb, such as Wayland or offscreen, there is no X connection to use.
    auto* app = qGuiApp;
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, std::string_view name)
{
    // The 0 asks the server to create a name it does not know yet, so XCB_ATOM_NONE here means
    // that the request failed.
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

xcb_window_t RootOf(xcb_connection_t* c)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    return it.rem ? it.data->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

// The 32-bit values of a property (at most `count`).
std::vector<uint32_t> Values(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                             uint32_t count)
{
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, count), nullptr));
    std::vector<uint32_t> out;
    if (!reply || reply->format != 32 || reply->type != type)
        return out;
    // The length is in bytes: four frame extents come as 16, which makes n = 4.
    int n = xcb_get_property_value_length(reply.get()) / 4;
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    out.assign(data, data + n);
    return out;
}

bool Contains(const std::vector<uint32_t>& values, uint32_t value)
{
    for (uint32_t v : values)
        if (v == value)
            return true;
    return false;
}

} // namespace

std::optional<QMargins> RequestFrameExtents(QWidget* window)
{
    xcb_connection_t* c = Connection();
    if (!c || !window || !window->isWindow())
        return std::nullopt;
    xcb_window_t root = RootOf(c);
    xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
    if (root == XCB_WINDOW_NONE || request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE)
        return std::nullopt;
    // A window manager that does not list the request is not asked, which saves the full wait
    // below.
    if (!Contains(Values(c, root, Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096), request))
        return std::nullopt;
    // winId() creates the native window if there is none yet, so this works before the first show.
    auto id = static_cast<xcb_window_t>(window->winId());

    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);

    double ratio = window->devicePixelRatioF() > 0 ? window->devicePixelRatioF() : 1.0;
    // The answer arrives as a property on the window, so it is polled for. Without one, the 100
    // sleeps of 2 ms block the caller for at least 200 ms.
    for (int tries = 0; tries < 100; ++tries) {
        std::vector<uint32_t> v = Values(c, id, extents, XCB_ATOM_CARDINAL, 4);
        // Whole logical pixels, rounded up: at a scale factor a frame of
        // one device pixel still takes room.
        auto logical = [ratio](uint32_t device) { return static_cast<int>(std::ceil(device / ratio)); };
        // The property holds left, right, top, bottom, while QMargins takes left, top, right,
        // bottom; hence the order 0, 2, 1, 3. A border of 3 device pixels at ratio 2 becomes 2.
        if (v.size() == 4)
            return QMargins(logical(v[0]), logical(v[2]), logical(v[1]), logical(v[3]));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::nullopt;
}

void MarkSkipTaskbar(QWidget* window)
{
    xcb_connection_t* c = Connection();
    if (!c || !window || !window->isWindow())
        return;
    auto id = static_cast<xcb_window_t>(window->winId());
    xcb_atom_t state = Atom(c, "_NET_WM_STATE");
    xcb_atom_t skip = Atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE)
        return;
    // The atom is appended to the list, so without this test a second call would enter it twice.
    if (Contains(Values(c, id, state, XCB_ATOM_ATOM, 1024), skip))
        return;
    // Qt keeps what it finds in the property when it shows the window.
    xcb_change_property(c, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &skip);
    xcb_flush(c);
}

} // namespace user
