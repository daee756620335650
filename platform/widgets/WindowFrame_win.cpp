#include "platform/widgets/WindowFrame.h"
#include <QWidget>
#include <QWindow>
#include <windows.h>

void LimitFrameToMoveAndClose(QWidget* Window)
{
    if (!Window)
        return;
    const HWND handle = reinterpret_cast<HWND>(Window->winId());
    const LONG_PTR style = ::GetWindowLongPtrW(handle, GWL_STYLE);
    ::SetWindowLongPtrW(handle, GWL_STYLE, style & ~LONG_PTR(WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    // The frame is drawn anew only when told that it changed.
    ::SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

// The system's own move, as from the title bar; it keeps the window under the pointer itself.
// It lasts until the system sees the left button come up: for a press it never saw go down (one
// another program sent) it would hold the window, and the program, until the next click.
bool StartSystemMove(QWidget* Window, QPoint)
{
    QWindow* window = Window ? Window->windowHandle() : nullptr;
    const int leftButton = ::GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    return window && (::GetAsyncKeyState(leftButton) & 0x8000) && window->startSystemMove();
}

// The system's move ends with the button's release: nothing to give up.
void CancelSystemMove(QWidget*)
{
}
