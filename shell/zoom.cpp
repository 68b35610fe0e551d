/* Zoom and fit: the zoom the window paints at (zoomPercent), chosen from
   the browsers' steps or fitted to the client area, and the scroll ranges
   in screen pixels that go with it. */
#include "shell/zoom.h"
#include "shell/plotvue.h"
#include "shell/view_position.h"
#include "render/render.h"
#include "render/view_state.h"

int16_t resetWidth = 0;
int16_t resetHeight = 0;

static const int16_t zoomSteps[] = {25,  33,  50,  67,  75,  80,  90,  100,
                                    110, 125, 150, 175, 200, 250, 300, 400};
#define ZOOM_STEP_COUNT ((int)(sizeof(zoomSteps) / sizeof(zoomSteps[0])))

/* 1 after Fit_Window, until another zoom is chosen: an Open fits again. */
static int16_t fitted = 0;

/* a * zoom / 100, rounded as the mapping rounds (halves away from 0). */
static long Zoomed(long a, int zoom)
{
    long n = a * zoom;

    return n >= 0 ? (n + 50) / 100 : -((-n + 50) / 100);
}

static int16_t Clamp16(long v)
{
    return (int16_t)(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
}

/* The box of the whole diagram at 100 % and scroll 0, its right and bottom
   edges exclusive: one drawing on a memory device context that keeps the
   bounds of what is drawn. FALSE when nothing is drawn. */
static BOOL DiagramBox(RECT *box)
{
    HDC hdc;
    int16_t savedX = scrollX, savedY = scrollY;
    UINT state;

    hdc = CreateCompatibleDC(0);
    if (hdc == 0)
        return FALSE;
    scrollX = 0;
    scrollY = 0;
    SetBoundsRect(hdc, NULL, DCB_ENABLE | DCB_RESET);
    DrawDiagram(hdc);
    state = GetBoundsRect(hdc, box, 0);
    DeleteDC(hdc);
    scrollX = savedX;
    scrollY = savedY;
    return (state & DCB_SET) == DCB_SET && box->right > box->left && box->bottom > box->top;
}

/* The range of one bar at the zoom: from 0 to where the zoomed diagram's
   right (bottom) edge and margin meet the client's, 0 when it fits. */
static void SetZoomRange(HWND hWnd, int bar, const RECT *box)
{
    RECT client;
    long max;

    GetClientRect(hWnd, &client);
    if (bar == SB_HORZ)
        max = Zoomed(box->right, zoomPercent) + ZOOM_MARGIN - client.right;
    else
        max = Zoomed(box->bottom, zoomPercent) + ZOOM_MARGIN - client.bottom;
    SetScrollRange(hWnd, bar, 0, Clamp16(max < 0 ? 0 : max), FALSE);
}

/* The ranges for the zoom: at 100 % the client size of the last reset;
   otherwise each bar's, measured on the client area that the other bar's
   range leaves (a bar hidden or shown changes it): horizontal, vertical,
   then horizontal again. */
static void SetZoomRanges(HWND hWnd)
{
    RECT box;

    if (zoomPercent == ZOOM_ACTUAL) {
        SetScrollRange(hWnd, SB_HORZ, 0, resetWidth, FALSE);
        SetScrollRange(hWnd, SB_VERT, 0, resetHeight, FALSE);
        return;
    }
    if (!DiagramBox(&box)) {
        SetScrollRange(hWnd, SB_HORZ, 0, 0, FALSE);
        SetScrollRange(hWnd, SB_VERT, 0, 0, FALSE);
        return;
    }
    SetZoomRange(hWnd, SB_HORZ, &box);
    SetZoomRange(hWnd, SB_VERT, &box);
    SetZoomRange(hWnd, SB_HORZ, &box);
}

/* The client area with both scroll bars shown: the fitted diagram fits
   it whichever bars its ranges then show, and a fit made again gives the
   same zoom. */
static void ClientWithBars(HWND hWnd, RECT *client)
{
    int16_t low, high;

    GetClientRect(hWnd, client);
    GetScrollRange(hWnd, SB_VERT, &low, &high);
    if (low == high)
        client->right = (int16_t)(client->right - GetSystemMetrics(SM_CXVSCROLL));
    GetScrollRange(hWnd, SB_HORZ, &low, &high);
    if (low == high)
        client->bottom = (int16_t)(client->bottom - GetSystemMetrics(SM_CYHSCROLL));
}

/* The largest zoom, ZOOM_MIN to ZOOM_MAX, at which the diagram with
   ZOOM_MARGIN pixels around it fits the client area with both bars shown,
   and the positions that put its top left corner and margin at the
   client's. */
static void FitZoom(HWND hWnd, int16_t *x, int16_t *y)
{
    RECT box, client;
    long zoomX, zoomY, zoom;

    *x = 0;
    *y = 0;
    if (!DiagramBox(&box)) {
        zoomPercent = ZOOM_ACTUAL;
        return;
    }
    ClientWithBars(hWnd, &client);
    zoomX = (client.right - 2L * ZOOM_MARGIN) * 100 / (box.right - box.left);
    zoomY = (client.bottom - 2L * ZOOM_MARGIN) * 100 / (box.bottom - box.top);
    zoom = zoomX < zoomY ? zoomX : zoomY;
    if (zoom < ZOOM_MIN)
        zoom = ZOOM_MIN;
    if (zoom > ZOOM_MAX)
        zoom = ZOOM_MAX;
    zoomPercent = (int16_t)zoom;
    *x = Clamp16(Zoomed(box.left, zoomPercent) - ZOOM_MARGIN);
    *y = Clamp16(Zoomed(box.top, zoomPercent) - ZOOM_MARGIN);
}

/* The next step above (up) or below the zoom; the zoom itself at the end
   of the steps. */
static int16_t NextStep(int16_t zoom, BOOL up)
{
    int i;

    if (up) {
        for (i = 0; i < ZOOM_STEP_COUNT; i++)
            if (zoomSteps[i] > zoom)
                return zoomSteps[i];
    } else {
        for (i = ZOOM_STEP_COUNT - 1; i >= 0; i--)
            if (zoomSteps[i] < zoom)
                return zoomSteps[i];
    }
    return zoom;
}

/* A position that keeps the point at offset half of the client in place
   from zoom old to zoom new, within the new range (above, only while
   zoomed: at 100 % the range, the client size of the last reset, does not
   bound the view). */
static int16_t KeepCentre(HWND hWnd, int bar, int16_t position, int half, int16_t old)
{
    int16_t low, high;
    long centre = (long)position + half;
    long moved = (centre * zoomPercent + (centre >= 0 ? old / 2 : -(old / 2))) / old - half;

    GetScrollRange(hWnd, bar, &low, &high);
    if (zoomPercent != ZOOM_ACTUAL && moved > high)
        moved = high;
    if (moved < 0)
        moved = 0;
    return Clamp16(moved);
}

/* Fit_Window's zoom and ranges. */
static void FitWindow(HWND hWnd, int16_t *x, int16_t *y)
{
    FitZoom(hWnd, x, y);
    SetZoomRanges(hWnd);
}

void ZoomCommand(HWND hWnd, WORD command)
{
    RECT client;
    int16_t old = zoomPercent;
    int16_t x = scrollX, y = scrollY;

    switch (command) {
    case IDM_ZOOMIN:
        zoomPercent = NextStep(zoomPercent, TRUE);
        break;
    case IDM_ZOOMOUT:
        zoomPercent = NextStep(zoomPercent, FALSE);
        break;
    case IDM_ACTUALSIZE:
        zoomPercent = ZOOM_ACTUAL;
        break;
    case IDM_FITWINDOW:
        FitWindow(hWnd, &x, &y);
        break;
    default:
        return;
    }
    fitted = (int16_t)(command == IDM_FITWINDOW);
    if (command != IDM_FITWINDOW && zoomPercent == old)
        return;

    if (command != IDM_FITWINDOW) {
        SetZoomRanges(hWnd);
        GetClientRect(hWnd, &client);
        x = KeepCentre(hWnd, SB_HORZ, scrollX, client.right / 2, old);
        y = KeepCentre(hWnd, SB_VERT, scrollY, client.bottom / 2, old);
    }
    scrollX = x;
    SetScrollPos(hWnd, SB_HORZ, x, TRUE);
    SetViewPosition(hWnd, SB_VERT, y);
}

void ZoomLoadedDiagram(HWND hWnd)
{
    if (fitted)
        FitWindow(hWnd, &scrollX, &scrollY);
    else if (zoomPercent != ZOOM_ACTUAL)
        SetZoomRanges(hWnd);
}

BOOL ZoomByKey(HWND hWnd, WORD key)
{
    WORD command;

    if (GetKeyState(VK_CONTROL) >= 0)
        return FALSE;
    switch (key) {
    case VK_OEM_PLUS:
    case VK_ADD:
        command = IDM_ZOOMIN;
        break;
    case VK_OEM_MINUS:
    case VK_SUBTRACT:
        command = IDM_ZOOMOUT;
        break;
    case '0':
        command = IDM_ACTUALSIZE;
        break;
    default:
        return FALSE;
    }
    ZoomCommand(hWnd, command);
    return TRUE;
}
