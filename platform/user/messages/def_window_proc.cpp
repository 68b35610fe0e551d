// DefWindowProc: what a window does with a message its procedure leaves.
#include <windows.h>

#include "platform/user/menus/menu_keyboard.h"
#include "platform/user/windows/window.h"

LONG DefWindowProc(HWND hWnd, WORD wMsg, WORD wParam, LONG lParam)
{
    user::Window* window = user::LookUp(hWnd);
    if (!window)
        return 0;
    switch (wMsg) {
    case WM_ERASEBKGND: {
        HBRUSH brush = window->cls ? window->cls->background : 0;
        if (brush == 0)
            return 0;
        // A class background of COLOR_n + 1 stands for the system colour n.
        HBRUSH temporary = 0;
        if (brush <= COLOR_BTNHIGHLIGHT + 1)
            brush = temporary = CreateSolidBrush(GetSysColor(brush - 1));
        RECT client;
        GetClientRect(hWnd, &client);
        FillRect(static_cast<HDC>(wParam), &client, brush);
        if (temporary)
            DeleteObject(temporary);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (BeginPaint(hWnd, &ps))
            EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessage(hWnd, WM_CLOSE, 0, 0L); break;
        case SC_MINIMIZE: ShowWindow(hWnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hWnd, SW_SHOWMAXIMIZED); break;
        case SC_RESTORE: ShowWindow(hWnd, SW_RESTORE); break;
        case SC_KEYMENU: user::EnterMenuKeyboard(hWnd); break;
        }
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the window the Windows way.
        if (wParam == VK_F4 && (static_cast<DWORD>(lParam) & 0x20000000u) && !window->isChild())
            PostMessage(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0L);
        // F10 (first press, not a repeat) goes to the menu bar. Alt pressed
        // and released alone reaches the bar without a message.
        else if (wParam == VK_F10 && !(static_cast<DWORD>(lParam) & 0x40000000u) && !window->isChild())
            SendMessage(hWnd, WM_SYSCOMMAND, SC_KEYMENU, 0L);
        return 0;
    case WM_GETTEXTLENGTH: return static_cast<LONG>(window->text.size());
    }
    return 0;
}
