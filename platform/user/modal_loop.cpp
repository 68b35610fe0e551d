/*
 * Runs a nested message loop that holds its caller until a flag is set, keeps the owner's
 * top-level window disabled meanwhile and hands a quit on to the outer loop.
 */
#include "platform/user/modal_loop.h"

#include "platform/user/window.h"

namespace user {

HWND TopLevelOf(HWND hwnd)
{
    Window* window = LookUp(hwnd);
    while (window && window->isChild()) {
        Window* parent = LookUp(window->parent);
        if (!parent)
            break;
        hwnd = window->parent;
        window = parent;
    }
    return window ? hwnd : 0;
}

void EndModalLoop(bool& ended)
{
    ended = true;
    PostMessage(0, WM_NULL, 0, 0L);
}

bool RunModalLoop(HWND owner, const bool& ended, const std::function<bool(MSG&)>& filter)
{
    HWND top = TopLevelOf(owner);
    // EnableWindow returns nonzero when the window was already disabled. A nested loop therefore
    // leaves it disabled, and the loop that disabled it first enables it again.
    bool reenable = top != 0 && !EnableWindow(top, FALSE);
    bool quit = false;
    MSG msg;
    while (!ended) {
        if (!GetMessage(&msg, 0, 0, 0)) {
            PostQuitMessage(static_cast<int16_t>(msg.wParam));
            quit = true;
            break;
        }
        if (filter && filter(msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // A dispatched message may have destroyed the window in the meantime.
    if (reenable && IsWindow(top))
        EnableWindow(top, TRUE);
    return !quit;
}

} // namespace user
