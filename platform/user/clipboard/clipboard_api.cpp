// Windows API: the clipboard.
#include <windows.h>

#include "platform/user/clipboard/clipboard.h"

using user::Clipboard;

// A null hWnd opens the clipboard without a window; EmptyClipboard then leaves it without an
// owner.
BOOL OpenClipboard(HWND hWnd)
{
    return Clipboard::instance().open(hWnd) ? TRUE : FALSE;
}

BOOL CloseClipboard(void)
{
    return Clipboard::instance().close() ? TRUE : FALSE;
}

BOOL EmptyClipboard(void)
{
    return Clipboard::instance().empty() ? TRUE : FALSE;
}

// Once this succeeds the caller must not free the handle; when it returns 0 the handle was not
// taken over.
HANDLE SetClipboardData(WORD wFormat, HANDLE hMem)
{
    return Clipboard::instance().set(wFormat, hMem);
}

HANDLE GetClipboardData(WORD wFormat)
{
    return Clipboard::instance().get(wFormat);
}

// Unlike GetClipboardData, this works without opening the clipboard.
BOOL IsClipboardFormatAvailable(WORD wFormat)
{
    return Clipboard::instance().has(wFormat) ? TRUE : FALSE;
}

HWND GetClipboardOwner(void)
{
    return Clipboard::instance().owner();
}

HWND GetOpenClipboardWindow(void)
{
    return Clipboard::instance().openWindow();
}
