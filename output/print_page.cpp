/* One printed page: the page scaled so that the client width fills its
   width, one job of one page. */
#include "output/print.h"
#include "render/render.h"

static char jobTitle[] = "Plotvue 1.0";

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
