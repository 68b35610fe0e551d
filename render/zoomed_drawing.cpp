/* The window's zoom as a mapping of the device context, and the text-size
   caches refilled at 100 % after a zoomed drawing. */
#include "render/zoomed_drawing.h"
#include "render/render.h"
#include "render/view_state.h"

/* 1 when the caches were last filled through a zoomed drawing. */
static int16_t sizesZoomed = 0;

HFONT BeginZoomedDrawing(HDC hdc)
{
    LOGFONT lf;
    HFONT hFont;

    sizesZoomed = (int16_t)(zoomPercent != ZOOM_ACTUAL);
    if (zoomPercent == ZOOM_ACTUAL)
        return 0;
    /* device = (logical - windowOrg) * zoom / 100 + viewportOrg. The
       renderer draws x - scrollX; a window origin of -scrollX gives back
       x, which lands at x * zoom / 100 - scrollX on the screen. */
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowExt(hdc, ZOOM_ACTUAL, ZOOM_ACTUAL);
    SetViewportExt(hdc, zoomPercent, zoomPercent);
    SetWindowOrg(hdc, (int16_t)-scrollX, (int16_t)-scrollY);
    SetViewportOrg(hdc, (int16_t)-scrollX, (int16_t)-scrollY);

    GetObject(GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
    hFont = CreateFontIndirect(&lf);
    if (hFont)
        SelectObject(hdc, hFont);
    return hFont;
}

void EndZoomedDrawing(HDC hdc, HFONT hFont)
{
    if (hFont == 0)
        return;
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    DeleteObject(hFont);
}

void MeasureAtActualSize(void)
{
    HDC hdc;

    if (!sizesZoomed)
        return;
    hdc = CreateCompatibleDC(0);
    if (hdc == 0)
        return;
    DrawDiagram(hdc);
    DeleteDC(hdc);
    sizesZoomed = 0;
}
