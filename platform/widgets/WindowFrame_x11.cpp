#include "platform/widgets/WindowFrame.h"
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace {
// The Motif window manager hints, as window managers still read them.
struct TMotifHints {
    quint32 Flags;
    quint32 Functions;
    quint32 Decorations;
    qint32 InputMode;
    quint32 Status;
};
enum : quint32 { MWM_HINTS_FUNCTIONS = 1, MWM_HINTS_DECORATIONS = 2 };
enum : quint32 { MWM_FUNC_MOVE = 4, MWM_FUNC_CLOSE = 32 };
enum : quint32 { MWM_DECOR_BORDER = 2, MWM_DECOR_TITLE = 8, MWM_DECOR_MENU = 16 };
}

void LimitFrameToMoveAndClose(QWidget* Window)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const char* name = "_MOTIF_WM_HINTS";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr),
        &std::free);
    if (!atom)
        return;
    const TMotifHints hints {MWM_HINTS_FUNCTIONS | MWM_HINTS_DECORATIONS, MWM_FUNC_MOVE | MWM_FUNC_CLOSE,
                             MWM_DECOR_BORDER | MWM_DECOR_TITLE | MWM_DECOR_MENU, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(Window->winId()), atom->atom, atom->atom, 32,
                        sizeof(hints) / 4, &hints);
    xcb_flush(connection);
}
