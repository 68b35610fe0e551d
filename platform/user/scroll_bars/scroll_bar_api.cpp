// SetScrollRange, GetScrollRange, SetScrollPos, GetScrollPos on a window's
// own scroll bars. A bar whose minimum equals its maximum is hidden, as in
// Windows, and the client area grows into its place.
#include <windows.h>

#include "platform/user/widgets/frame_widget.h"
#include "platform/user/scroll_bars/scroll_bar.h"
#include "platform/user/windows/window.h"

namespace {

user::ScrollBar* BarOf(HWND hwnd, int bar)
{
    user::Window* window = user::LookUp(hwnd);
    return window && !window->destroyed ? window->scrollBar(bar) : nullptr;
}

} // namespace

void SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    (void)bRedraw;
    user::ScrollBar* bar = BarOf(hWnd, nBar);
    if (!bar)
        return;
    bool wasWanted = bar->wanted();
    bar->setRange(static_cast<int16_t>(nMinPos), static_cast<int16_t>(nMaxPos));
    if (bar->wanted() != wasWanted)
        if (user::FrameWidget* frame = user::LookUp(hWnd)->frame())
            frame->relayout();
}

void GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos)
{
    user::ScrollBar* bar = BarOf(hWnd, nBar);
    if (lpMinPos)
        *lpMinPos = bar ? bar->minimum() : 0;
    if (lpMaxPos)
        *lpMaxPos = bar ? bar->maximum() : 0;
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw)
{
    (void)bRedraw;
    user::ScrollBar* bar = BarOf(hWnd, nBar);
    return bar ? bar->setPosition(static_cast<int16_t>(nPos)) : 0;
}

int GetScrollPos(HWND hWnd, int nBar)
{
    user::ScrollBar* bar = BarOf(hWnd, nBar);
    return bar ? bar->position() : 0;
}
