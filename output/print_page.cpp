/* One printed page: the page scaled so that the client width fills its
   width, one job of one page. */
#include "output/print_page.h"
#include "render/render.h"

static char jobTitle[] = "Plotvue 1.0";

/* The first failure of the job's escapes is kept; the job goes on all the
   same, as a printer driver expects its document to be ended. */
static void KeepFailure(int16_t *failure, int result)
{
    if (result < 0 && *failure >= 0)
        *failure = (int16_t)result;
}

int16_t PrintPage(HDC hdc, int16_t clientWidth)
{
    POINT page;
    int16_t failure = 1;

    page.x = 0;
    page.y = 0;
    Escape(hdc, GETPHYSPAGESIZE, 0, NULL, &page);
    SetMapMode(hdc, MM_ISOTROPIC);
    SetViewportExt(hdc, page.x, page.x);
    SetWindowExt(hdc, clientWidth, clientWidth);
    SetViewportOrg(hdc, 0, 0);
    SetWindowOrg(hdc, 0, 0);
    KeepFailure(&failure, Escape(hdc, STARTDOC, lstrlen(jobTitle), jobTitle, NULL));
    DrawDiagram(hdc);
    KeepFailure(&failure, Escape(hdc, NEWFRAME, 0, NULL, NULL));
    KeepFailure(&failure, Escape(hdc, ENDDOC, 0, NULL, NULL));
    DeleteDC(hdc);
    return failure;
}
