/* The About box, centred over the main window's client area. */
#include "dialogs/about.h"
#include "dialogs/dialogs.h"

// Places a dialog over the main window and runs the About box's messages. WM_INITDIALOG centres
// the box through CenterDialog, which reads hwndMain, so that must be set before the box opens.
HWND hwndMain = 0;

void CenterDialog(HWND hDlg, int16_t yOffset)
{
    RECT rect;
    POINT pt;
    int16_t width, height;

    GetWindowRect(hDlg, &rect);
    width = (int16_t)(rect.right - rect.left);
    height = (int16_t)(rect.bottom - rect.top);
    GetClientRect(hwndMain, &rect);
    pt.x = (int16_t)((rect.right - rect.left) / 2);
    pt.y = (int16_t)((rect.bottom - rect.top) / 2);
    // The centre is relative to the client area until here, while MoveWindow needs screen
    // coordinates for the dialog.
    ClientToScreen(hwndMain, &pt);
    pt.x = (int16_t)(pt.x - width / 2);
    pt.y = (int16_t)(pt.y - height / 2);
    if (yOffset != 0)
        pt.y = (int16_t)(pt.y + yOffset);
    MoveWindow(hDlg, pt.x, pt.y, width, height, FALSE);
}

BOOL FAR PASCAL ABOUTMSGPROC(HWND hDlg, WORD message, WORD wParam, LONG lParam)
{
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG:
        CenterDialog(hDlg, 0);
        return TRUE;
    case WM_CLOSE:
        // Closing takes the same path as Cancel, so both end with 0.
        PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0L);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK)
            EndDialog(hDlg, 1);
        else if (wParam == IDCANCEL)
            EndDialog(hDlg, 0);
        return TRUE;
    }
    return FALSE;
}
