/* The main window procedure: the view state, painting (at the zoom), the
   scroll bars, the keys, the menu commands and files dropped on the
   window. */
#include "shell/plotvue.h"
#include "shell/open_file.h"
#include "shell/view_position.h"
#include "shell/zoom.h"
#include "render/view_state.h"
#include "document/diagram.h"
#include "render/render.h"
#include "render/zoomed_drawing.h"

void ResetView(HWND hWnd)
{
    RECT rect;

    showArrows = 0;
    GetClientRect(hWnd, &rect);
    SetScrollRange(hWnd, SB_HORZ, 0, rect.right, FALSE);
    scrollX = 0;
    SetScrollRange(hWnd, SB_VERT, 0, rect.bottom, FALSE);
    scrollY = 0;
    resetWidth = rect.right;
    resetHeight = rect.bottom;
}

/* The new position for one of the scroll codes that move the view, or the
   position unchanged. A line step down stops at the end of the bar's range,
   as a line step up stops at its start. */
static int16_t ScrollPosition(HWND hWnd, int bar, WORD code, int16_t position, LONG lParam)
{
    int16_t rangeMin, rangeMax;

    switch (code) {
    case SB_LINEUP:
        position = (int16_t)(position - 1);
        if (position < 0)
            position = 0;
        break;
    case SB_LINEDOWN:
        GetScrollRange(hWnd, bar, &rangeMin, &rangeMax);
        position = (int16_t)(position + 1);
        if (position > rangeMax)
            position = rangeMax;
        break;
    case SB_PAGEUP:
        position = (int16_t)(position - 10);
        break;
    case SB_PAGEDOWN:
        position = (int16_t)(position + 10);
        break;
    case SB_THUMBPOSITION:
        position = (int16_t)LOWORD(lParam);
        break;
    }
    return position;
}

static void OpenCommand(HWND hWnd)
{
    FARPROC lpProc;
    int result;

    lpProc = MakeProcInstance((FARPROC)FILEOPENMSGPROC, hInstance);
    result = DialogBox(hInstance, "OPEN", hWnd, lpProc);
    FreeProcInstance(lpProc);
    if (result == 0)
        return;

    OpenDiagram(hWnd, fileName);
}

/* A scroll position of the zoomed view as a position at 100 %: the same
   point of the diagram at the client's edge. */
static int16_t ActualPosition(int16_t position)
{
    long n = (long)position * ZOOM_ACTUAL;

    return (int16_t)(n >= 0 ? (n + zoomPercent / 2) / zoomPercent
                            : -((-n + zoomPercent / 2) / zoomPercent));
}

/* Print, Copy_Metafile and Copy_Bitmap draw at 100 %, whatever the zoom,
   from the diagram's point at the client's top left corner; the metafile,
   which takes its text sizes from the last measured drawing, gets those of
   a 100 % drawing. */
static void OutputCommand(HWND hWnd, WORD command)
{
    int16_t x = scrollX, y = scrollY;

    if (zoomPercent != ZOOM_ACTUAL) {
        scrollX = ActualPosition(x);
        scrollY = ActualPosition(y);
    }
    switch (command) {
    case IDM_PRINT:
        PrintDiagram(hWnd);
        break;
    case IDM_COPYMETAFILE:
        MeasureAtActualSize();
        CopyMetafileToClipboard(hWnd);
        break;
    case IDM_COPYBITMAP:
        CopyBitmapToClipboard(hWnd);
        break;
    }
    scrollX = x;
    scrollY = y;
}

static void AboutCommand(HWND hWnd)
{
    FARPROC lpProc;

    lpProc = MakeProcInstance((FARPROC)ABOUTMSGPROC, hInstance);
    DialogBox(hInstance, MAKEINTRESOURCE(IDD_ABOUT), hWnd, lpProc);
    FreeProcInstance(lpProc);
}

LONG FAR PASCAL WNDPROC(HWND hWnd, WORD message, WORD wParam, LONG lParam)
{
    PAINTSTRUCT ps;
    HDC hdc;
    HFONT hFont;

    switch (message) {
    case WM_CREATE:
        ResetView(hWnd);
        return 0;

    case WM_MOVE:
    case WM_SIZE:
        return 0;

    case WM_PAINT:
        hdc = BeginPaint(hWnd, &ps);
        SetBkMode(hdc, TRANSPARENT);
        hFont = BeginZoomedDrawing(hdc);
        DrawDiagram(hdc);
        EndZoomedDrawing(hdc, hFont);
        EndPaint(hWnd, &ps);
        return 0;

    case WM_CLOSE:
        DestroyWindow(hWnd);
        if (hWnd == hwndMain)
            PostQuitMessage(0);
        return 0;

    case WM_COMMAND:
        switch (wParam) {
        case IDM_OPEN:
            OpenCommand(hWnd);
            return 0;
        case IDM_PRINT:
        case IDM_COPYMETAFILE:
        case IDM_COPYBITMAP:
            OutputCommand(hWnd, wParam);
            return 0;
        case IDM_EXIT:
            SendMessage(hWnd, WM_CLOSE, 0, 0L);
            return 0;
        case IDM_ABOUT:
            AboutCommand(hWnd);
            return 0;
        case IDM_TOGGLEARROWS:
            showArrows = showArrows ? 0 : 1;
            InvalidateRect(hWnd, NULL, TRUE);
            return 0;
        case IDM_ZOOMIN:
        case IDM_ZOOMOUT:
        case IDM_ACTUALSIZE:
        case IDM_FITWINDOW:
            ZoomCommand(hWnd, wParam);
            return 0;
        }
        break;

    case WM_KEYDOWN:
        if (ZoomByKey(hWnd, wParam) || ScrollByKey(hWnd, wParam))
            return 0;
        break;

    case WM_DROPFILES:
        OpenDroppedFile(hWnd, (HDROP)wParam);
        return 0;

    case WM_HSCROLL:
    case WM_VSCROLL: {
        int bar = message == WM_HSCROLL ? SB_HORZ : SB_VERT;
        int16_t *position = message == WM_HSCROLL ? &scrollX : &scrollY;

        if (wParam > SB_THUMBPOSITION)
            return 0;
        SetViewPosition(hWnd, bar, ScrollPosition(hWnd, bar, wParam, *position, lParam));
        return 0;
    }
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}
