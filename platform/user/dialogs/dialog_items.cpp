// GetDlgItem, SendDlgItemMessage, SetDlgItemText and GetDlgItemText.
#include <windows.h>

#include "platform/user/windows/window.h"

HWND GetDlgItem(HWND hDlg, int nIDDlgItem)
{
    for (HWND child : user::ChildrenOf(hDlg)) {
        user::Window* w = user::LookUp(child);
        // The wanted id is cut to 16 bits, so -1 finds a control whose id is 0xFFFF. When ids
        // repeat, the first match in child order wins.
        if (w && !w->destroyed && w->id == static_cast<WORD>(nIDDlgItem))
            return child;
    }
    return 0;
}

LONG SendDlgItemMessage(HWND hDlg, int nIDDlgItem, WORD wMsg, WORD wParam, LONG lParam)
{
    HWND item = GetDlgItem(hDlg, nIDDlgItem);
    // A result of 0 can mean a missing item as well as the control's own answer.
    return item ? SendMessage(item, wMsg, wParam, lParam) : 0;
}

void SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCSTR lpString)
{
    if (HWND item = GetDlgItem(hDlg, nIDDlgItem))
        SetWindowText(item, lpString);
}

int GetDlgItemText(HWND hDlg, int nIDDlgItem, LPSTR lpString, int nMaxCount)
{
    if (!lpString || nMaxCount <= 0)
        return 0;
    HWND item = GetDlgItem(hDlg, nIDDlgItem);
    if (!item) {
        // A missing item still leaves a terminated, empty string in the buffer.
        lpString[0] = '\0';
        return 0;
    }
    return GetWindowText(item, lpString, nMaxCount);
}
