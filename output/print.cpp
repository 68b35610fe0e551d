/* File > Print: the diagram on the default printer, one job of one page, the
   client width scaled to the page width. */
#include "shell/plotvue.h"
#include "output/printer_dc.h"
#include "output/print.h"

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
