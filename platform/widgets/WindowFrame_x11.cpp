/*
 * Talks to the X server directly through Qt's own connection, to limit a window's frame and to
 * have the window manager move a window. A frame limit is a property written on the window; a move
 * or its cancelling is a client message sent to the root window. A move is requested only after
 * the root's properties show a running manager that supports it. Without an X11 connection, the
 * frame limit and the cancelling do nothing, and a move falls back on Qt's own request.
 */
#include "platform/widgets/WindowFrame.h"
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace {
// The Motif window manager hints, as window managers still read them.
struct TMotifHints {
    // These five 32-bit fields are sent as they lie in memory, so their order and size must not
    // change.
    quint32 Flags;
    quint32 Functions;
    quint32 Decorations;
    qint32 InputMode;
    quint32 Status;
};
enum : quint32 { MWM_HINTS_FUNCTIONS = 1, MWM_HINTS_DECORATIONS = 2 };
enum : quint32 { MWM_FUNC_MOVE = 4, MWM_FUNC_CLOSE = 32 };
enum : quint32 { MWM_DECOR_BORDER = 2, MWM_DECOR_TITLE = 8, MWM_DECOR_MENU = 16 };

// The window manager's move requests.
enum : quint32 { NET_WM_MOVERESIZE_MOVE = 8, NET_WM_MOVERESIZE_CANCEL = 11 };
enum : quint32 { SOURCE_APPLICATION = 1 };

// xcb allocates replies with malloc, so they are released with free, which each TReply must be
// given as its deleter.
template <typename T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;

// Null when there is no application object or Qt runs on another platform than X11.
xcb_connection_t* X11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The 0 asks the server to create the name if it is new, so XCB_ATOM_NONE comes back only when the
// request fails. Each call waits for the server's answer.
xcb_atom_t Atom(xcb_connection_t* Connection, const char* Name)
{
    const TReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(Connection, xcb_intern_atom(Connection, 0, std::strlen(Name), Name), nullptr),
        &std::free);
    return atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The first value of a window's property of one type; none when it has none.
std::optional<quint32> FirstValue(xcb_connection_t* Connection, xcb_window_t Window, xcb_atom_t Property,
                                  xcb_atom_t Type)
{
    // The length asked for is counted in 32-bit units: 1 means four bytes.
    const TReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(Connection, xcb_get_property(Connection, 0, Window, Property, Type, 0, 1), nullptr),
        &std::free);
    // A missing property or one of another type fails these tests, since no value of that type
    // comes back; the value length is in bytes.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const quint32*>(xcb_get_property_value(reply.get()));
}

// A window manager is running (its check window names itself) and says it moves windows on request.
bool WindowManagerMoves(xcb_connection_t* Connection, xcb_window_t Root, xcb_atom_t MoveResize)
{
    const xcb_atom_t check = Atom(Connection, "_NET_SUPPORTING_WM_CHECK");
    const std::optional<quint32> manager = FirstValue(Connection, Root, check, XCB_ATOM_WINDOW);
    // The window named by the root must carry the same property with its own id. This rules out an
    // id left behind by a manager that has ended: its window is gone or no longer says so.
    if (!manager || FirstValue(Connection, *manager, check, XCB_ATOM_WINDOW) != manager)
        return false;
    const xcb_atom_t supported = Atom(Connection, "_NET_SUPPORTED");
    // Reads at most 4096 atoms; an entry beyond that would count as unsupported.
    const TReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(Connection, xcb_get_property(Connection, 0, Root, supported, XCB_ATOM_ATOM, 0, 4096),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // Bytes to atoms: a value of 240 bytes holds 60.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, atoms + count, MoveResize) != atoms + count;
}

// Asks the server, as a display may have several screens, each with its own root.
xcb_window_t RootOf(xcb_connection_t* Connection, xcb_window_t Window)
{
    const TReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(Connection, xcb_query_tree(Connection, Window), nullptr), &std::free);
    return tree ? tree->root : xcb_window_t(XCB_WINDOW_NONE);
}

void SendMoveResize(xcb_connection_t* Connection, xcb_window_t Root, xcb_window_t Window, xcb_atom_t MoveResize,
                    QPoint At, quint32 Direction)
{
    // Zeroed first, so that fields not set below go out as 0.
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = Window;
    message.type = MoveResize;
    message.data.data32[0] = quint32(At.x());
    message.data.data32[1] = quint32(At.y());
    message.data.data32[2] = Direction;
    message.data.data32[3] = XCB_BUTTON_INDEX_1;
    message.data.data32[4] = SOURCE_APPLICATION;
    // The message names the window to move but goes to the root, where these two masks deliver it
    // to the window manager.
    xcb_send_event(Connection, 0, Root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // xcb buffers requests; without the flush this one could wait until something else is sent.
    xcb_flush(Connection);
}

// Screen coordinates as the X server counts them: Qt scales them about each screen's origin.
QPoint NativePoint(const QWidget* Window, QPoint Point)
{
    const QScreen* screen = Window->screen();
    if (!screen)
        return Point;
    // With an origin of (1920, 0) and a ratio of 2, the point (2020, 50) lies (100, 50) into the
    // screen and becomes (2120, 100).
    const QPoint origin = screen->geometry().topLeft();
    return origin + ((Point - origin) * screen->devicePixelRatio());
}
}

void LimitFrameToMoveAndClose(QWidget* Window)
{
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return;
    const xcb_atom_t atom = Atom(connection, "_MOTIF_WM_HINTS");
    if (atom == XCB_ATOM_NONE)
        return;
    // The first field tells which of the others count: functions and decorations here, so the last
    // two stay 0.
    const TMotifHints hints {MWM_HINTS_FUNCTIONS | MWM_HINTS_DECORATIONS, MWM_FUNC_MOVE | MWM_FUNC_CLOSE,
                             MWM_DECOR_BORDER | MWM_DECOR_TITLE | MWM_DECOR_MENU, 0, 0};
    // The property's type is the same atom as its name, and its length is given in 32-bit items, 5
    // here.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(Window->winId()), atom, atom, 32,
                        sizeof(hints) / 4, &hints);
    xcb_flush(connection);
}

// Qt's own request carries the pointer's last place rather than the press's, so that a window
// handed over after the pointer has moved would lag behind it.
bool StartSystemMove(QWidget* Window, QPoint PressedAt)
{
    xcb_connection_t* connection = X11Connection();
    if (!connection) {
        QWindow* window = Window->windowHandle();
        return window && window->startSystemMove();
    }
    const xcb_window_t window = xcb_window_t(Window->winId());
    const xcb_window_t root = RootOf(connection, window);
    const xcb_atom_t moveResize = Atom(connection, "_NET_WM_MOVERESIZE");
    if (root == XCB_WINDOW_NONE || moveResize == XCB_ATOM_NONE || !WindowManagerMoves(connection, root, moveResize))
        return false;
    // The window manager takes the pointer over: the press's own grab must go first.
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    // Sent over the same connection as the ungrab, so the server handles it second.
    SendMoveResize(connection, root, window, moveResize, NativePoint(Window, PressedAt), NET_WM_MOVERESIZE_MOVE);
    // True means that the request was sent; the window manager gives no answer to it.
    return true;
}

void CancelSystemMove(QWidget* Window)
{
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return;
    const xcb_window_t window = xcb_window_t(Window->winId());
    const xcb_window_t root = RootOf(connection, window);
    const xcb_atom_t moveResize = Atom(connection, "_NET_WM_MOVERESIZE");
    // A cancel needs no position, hence the null point, and the manager's support is not checked
    // again.
    if (root != XCB_WINDOW_NONE && moveResize != XCB_ATOM_NONE)
        SendMoveResize(connection, root, window, moveResize, {}, NET_WM_MOVERESIZE_CANCEL);
}
