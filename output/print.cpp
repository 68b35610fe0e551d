/* File > Print: the diagram on the default printer, one job of one page, the
   client width scaled to the page width. */
#include "shell/plotvue.h"
#include "output/printer_dc.h"
#include "output/print.h"
#include "render/render.h"

static char jobTitle[] = "Plotvue 1.0";

void PrintDiagram(HWND hWnd)
{
    HDC hdc;
    RECT rect;

    hdc = GetPrinterDC();
    if (hdc == 0)
        return;
    GetClientRect(hWnd, &rect);
    PrintPage(hdc, rect.right);
}

void PrintPage(HDC hdc, int16_t clientWidth)
{
    POINT page;

    page.x = 0;
    page.y = 0;
    Escape(hdc, GETPHYSPAGESIZE, 0, NULL, &page);
    SetMapMode(hdc, MM_ISOTROPIC);
    SetViewportExt(hdc, page.x, page.x);
    SetWindowExt(hdc, clientWidth, clientWidth);
    SetViewportOrg(hdc, 0, 0);
    SetWindowOrg(hdc, 0, 0);
    Escape(hdc, STARTDOC, lstrlen(jobTitle), jobTitle, NULL);
    DrawDiagram(hdc);
    Escape(hdc, NEWFRAME, 0, NULL, NULL);
    Escape(hdc, ENDDOC, 0, NULL, NULL);
    DeleteDC(hdc);
}
