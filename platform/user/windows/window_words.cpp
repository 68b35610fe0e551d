// GetWindowWord: the instance, parent and control id a window was created
// with. Windows here have no extra bytes, so no other index reads anything.
#include <windows.h>

#include "platform/user/windows/window.h"

WORD GetWindowWord(HWND hWnd, int nIndex)
{
    const user::Window* window = user::LookUp(hWnd);
    if (!window)
        return 0;
    switch (nIndex) {
    case GWW_HINSTANCE: return window->instance;
    case GWW_HWNDPARENT: return window->parent;
    case GWW_ID: return window->id;
    default: return 0;
    }
}
